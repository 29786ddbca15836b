#include "EvolutionChart.h"

#include "ChartScale.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPaintDevice>
#include <QPainter>
#include <QResizeEvent>
#include <QScatterSeries>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using wimmelfeld::TStatisticsRow;
using wimmelfeld::charts::GroupedNumber;
using wimmelfeld::charts::TickStep;

// The layout in pixels at 96 dpi (the figure's own unit; Render scales it to its target).
constexpr qreal LeftBand = 78;     // y labels and the rotated y title
constexpr qreal RightBand = 118;   // the legends' column
constexpr qreal TitleBand = 30;    // a panel's title above its plot
constexpr qreal PanelGap = 14;     // below the plots whose tick labels are left to the bottom one
constexpr qreal BottomBand = 50;   // the bottom plot's tick labels and the "Takt" title
constexpr qreal LegendInset = 14;  // from a plot's right edge to its legend
constexpr qreal LegendRow = 20;    // height of one legend entry
constexpr qreal LegendSample = 22; // length of a legend's stretch of line
constexpr qreal LeastPlotHeight = 40;
constexpr qreal LeastPlotWidth = 80;
constexpr qreal DotSize = 4; // a lone point between gaps, in px
constexpr qreal LineWidth = 1.5;

// Ticks along x: at most this many steps, so that labels such as "1 000 000" keep apart.
constexpr int TickSteps = 8;
constexpr int CountSteps = 5;
// Turn chances span nearly the whole range in a long run (a favoured turn passes 80 %), so
// the axis is fixed at 0 to 100: the garden and the field panels compare at a glance, and a
// live view does not jump when a line climbs.
constexpr double PercentTop = 100;
constexpr double PercentStep = 20;

const QString FontFamily = QStringLiteral("Liberation Sans");
constexpr int TitlePixels = 15;
constexpr int AxisTitlePixels = 13;
constexpr int LabelPixels = 12;

// Okabe-Ito: distinguishable for colour-blind readers. Yellow is left out, being too faint on
// white; black is kept for the population of all beasts.
const QColor Black(0x00, 0x00, 0x00);
const QColor Orange(0xE6, 0x9F, 0x00);
const QColor SkyBlue(0x56, 0xB4, 0xE9);
const QColor BluishGreen(0x00, 0x9E, 0x73);
const QColor Blue(0x00, 0x72, 0xB2);
const QColor Vermillion(0xD5, 0x5E, 0x00);
const QColor ReddishPurple(0xCC, 0x79, 0xA7);
const QColor GridGrey(0xDD, 0xDD, 0xDD);
// The turns in order 60 to 360 degrees; neighbours differ in hue and lightness.
const std::array<QColor, wimmelfeld::GeneCount> TurnColours{Orange,     SkyBlue, BluishGreen,
                                                            Vermillion, Blue,    ReddishPurple};

QFont PixelFont(int Pixels, bool Bold = false) {
    QFont Font(FontFamily);
    Font.setPixelSize(Pixels);
    Font.setBold(Bold);
    return Font;
}

// Qt Charts draws a solid line as one drawLine per pair of points: fast on screen (20 ms for
// the figure of 2048 rows), but 8 000 separate lines in an SVG of 600 rows. A dashed line it
// draws as a single path, which a vector file holds in a tenth of the bytes, but which the
// screen strokes ten times slower. So the view draws solid lines, and Render, for a file,
// lines that look solid but are a dash longer than any line (a million line widths).
enum class TStroke { Segments, Path };

QPen LinePen(const QColor& Colour, TStroke Stroke) {
    QPen Pen(Colour, LineWidth);
    if (Stroke == TStroke::Path)
        Pen.setDashPattern({1e6, 1});
    Pen.setCapStyle(Qt::FlatCap);
    Pen.setJoinStyle(Qt::RoundJoin);
    return Pen;
}

// One line: pieces between gaps, kept in a pool that only grows, so that a new set of rows
// replaces points in existing series instead of adding series to the chart.
struct TLine {
    QString Name;
    QColor Colour;
    QList<QLineSeries*> Pieces;
    QScatterSeries* Dots = nullptr;
};

// Numbered ticks on a category axis, so that their labels can be grouped in threes; the
// ticks are rebuilt only when the range or the step changes.
struct TTicks {
    QCategoryAxis* Axis = nullptr;
    double Min = 0, Max = -1, Step = 0;

    void Set(double NewMin, double NewMax, double NewStep) {
        if (NewMin == Min && NewMax == Max && NewStep == Step)
            return;
        Min = NewMin, Max = NewMax, Step = NewStep;
        for (const QString& Label : Axis->categoriesLabels())
            Axis->remove(Label);
        // A label sits at a category's end; the first category starts one step before the
        // range so that a tick at Min gets its label too.
        Axis->setStartValue(std::ceil(Min / Step) * Step - Step);
        for (double Value = std::ceil(Min / Step) * Step; Value <= Max; Value += Step)
            Axis->append(GroupedNumber(Value), Value);
        Axis->setRange(Min, Max);
    }
};

// Names of lines beside the plots: a short stretch of each line and its name, one below the
// other, in the lines' order.
struct TLegend {
    std::vector<std::pair<QGraphicsLineItem*, QGraphicsSimpleTextItem*>> Entries;

    void Make(QGraphicsScene& Scene, const std::vector<TLine>& Lines) {
        for (const TLine& Line : Lines) {
            QPen Pen(Line.Colour, 2 * LineWidth); // bolder than the lines, to show the colour
            Pen.setCapStyle(Qt::FlatCap);
            QGraphicsLineItem* Sample = Scene.addLine(0, 0, LegendSample, 0, Pen);
            QGraphicsSimpleTextItem* Label = Scene.addSimpleText(Line.Name, PixelFont(LabelPixels));
            Label->setBrush(Black);
            Entries.emplace_back(Sample, Label);
        }
    }
    qreal Height() const { return LegendRow * qreal(Entries.size()); }
    void Place(QPointF TopLeft) {
        for (auto& [Sample, Label] : Entries) {
            const qreal Middle = TopLeft.y() + LegendRow / 2;
            Sample->setPos(TopLeft.x(), Middle);
            Label->setPos(TopLeft.x() + LegendSample + 6,
                          Middle - Label->boundingRect().height() / 2);
            TopLeft.ry() += LegendRow;
        }
    }
};

struct TPanelChart {
    QChart* Chart = nullptr;
    QGraphicsSimpleTextItem* Title = nullptr;
    TTicks X, Y;
    std::vector<TLine> Lines;
};

QCategoryAxis* MakeAxis(const QString& Title) {
    auto* Axis = new QCategoryAxis;
    Axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    Axis->setLabelsFont(PixelFont(LabelPixels));
    Axis->setLabelsColor(Black);
    Axis->setLinePen(QPen(Black, 1));
    Axis->setGridLinePen(QPen(GridGrey, 1));
    Axis->setMinorGridLineVisible(false);
    Axis->setShadesVisible(false);
    Axis->setTitleText(Title);
    Axis->setTitleFont(PixelFont(AxisTitlePixels));
    Axis->setTitleBrush(Black);
    return Axis;
}

void AddPieces(TPanelChart& Panel, TLine& Line, qsizetype Count,
               TStroke Stroke = TStroke::Segments) {
    while (Line.Pieces.size() < Count) {
        auto* Piece = new QLineSeries;
        Piece->setName(Line.Name);
        Panel.Chart->addSeries(Piece);
        Piece->attachAxis(Panel.X.Axis);
        Piece->attachAxis(Panel.Y.Axis);
        // After addSeries, which gives the series the theme's pen.
        Piece->setPen(LinePen(Line.Colour, Stroke));
        Line.Pieces.push_back(Piece);
    }
}

TPanelChart MakePanel(QGraphicsScene& Scene, const QString& Title, const QString& YTitle,
                      const std::vector<std::pair<QString, QColor>>& Lines) {
    TPanelChart Panel;
    Panel.Chart = new QChart;
    QChart& Chart = *Panel.Chart;
    Chart.setAnimationOptions(QChart::NoAnimation);
    Chart.setBackgroundVisible(false); // the scene's white shows through, one for the figure
    Chart.setDropShadowEnabled(false);
    Chart.setMargins(QMargins());
    Chart.layout()->setContentsMargins(0, 0, 0, 0);
    Chart.setBackgroundRoundness(0);
    // Under a fixed plot area (Layout sets one) Qt Charts moves the axes to a new geometry only
    // while the plot area's background is visible: it is, but draws nothing.
    Chart.setPlotAreaBackgroundVisible(true);
    Chart.setPlotAreaBackgroundBrush(Qt::NoBrush);
    Chart.setPlotAreaBackgroundPen(Qt::NoPen);

    Panel.X.Axis = MakeAxis(QStringLiteral("Takt"));
    Panel.Y.Axis = MakeAxis(YTitle);
    Chart.addAxis(Panel.X.Axis, Qt::AlignBottom);
    Chart.addAxis(Panel.Y.Axis, Qt::AlignLeft);

    // The figure draws its own legends (TLegend): one may serve two charts.
    Chart.legend()->setVisible(false);

    for (const auto& [Name, Colour] : Lines) {
        TLine Line;
        Line.Name = Name;
        Line.Colour = Colour;
        Panel.Lines.push_back(Line);
    }
    for (TLine& Line : Panel.Lines)
        AddPieces(Panel, Line, 1);
    for (TLine& Line : Panel.Lines) {
        Line.Dots = new QScatterSeries;
        Line.Dots->setName(Line.Name);
        Chart.addSeries(Line.Dots);
        Line.Dots->attachAxis(Panel.X.Axis);
        Line.Dots->attachAxis(Panel.Y.Axis);
        Line.Dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        Line.Dots->setMarkerSize(DotSize);
        Line.Dots->setColor(Line.Colour);
        Line.Dots->setBorderColor(Line.Colour);
    }

    Scene.addItem(Panel.Chart);
    Panel.Title = Scene.addSimpleText(Title, PixelFont(TitlePixels, true));
    Panel.Title->setBrush(Black);
    return Panel;
}

// Splits the rows into runs where Defined holds and shows them on Line: runs of two rows or
// more as pieces of line, lone rows as dots. Value and Defined take a row.
template <typename TValue, typename TDefined>
void ShowLine(TPanelChart& Panel, TLine& Line, std::span<const TStatisticsRow> Rows, TValue Value,
              TDefined Defined) {
    std::vector<QList<QPointF>> Runs;
    QList<QPointF> Dots;
    QList<QPointF> Run;
    const auto EndRun = [&] {
        if (Run.size() == 1)
            Dots.append(Run.front());
        else if (Run.size() > 1)
            Runs.push_back(std::move(Run));
        Run = {};
    };
    for (const TStatisticsRow& Row : Rows) {
        if (Defined(Row)) {
            if (Run.isEmpty())
                Run.reserve(qsizetype(Rows.size()));
            Run.append(QPointF(double(Row.Tick), Value(Row)));
        } else {
            EndRun();
        }
    }
    EndRun();

    AddPieces(Panel, Line, qsizetype(Runs.size()));
    for (qsizetype I = 0; I < Line.Pieces.size(); ++I) {
        QLineSeries* Piece = Line.Pieces[I];
        if (I < qsizetype(Runs.size()))
            Piece->replace(Runs[std::size_t(I)]); // in bulk: one redraw, not one per point
        else if (Piece->count() > 0)
            Piece->clear();
    }
    if (!Dots.isEmpty() || Line.Dots->count() > 0)
        Line.Dots->replace(Dots);
}

} // namespace

struct TEvolutionChart::TPanels {
    QGraphicsScene Scene;
    std::array<TPanelChart, 3> Charts;
    TLegend PopulationLegend;
    TLegend TurnLegend; // the garden's and the field's, which share their colours

    TPanelChart& operator[](TPanel Panel) { return Charts[std::size_t(Panel)]; }
    const TPanelChart& operator[](TPanel Panel) const { return Charts[std::size_t(Panel)]; }

    void Layout(QSizeF Size);
    void SetStroke(TStroke Stroke);
};

void TEvolutionChart::TPanels::SetStroke(TStroke Stroke) {
    for (TPanelChart& Panel : Charts)
        for (TLine& Line : Panel.Lines)
            for (QLineSeries* Piece : Line.Pieces)
                Piece->setPen(LinePen(Line.Colour, Stroke));
}

void TEvolutionChart::TPanels::Layout(QSizeF Size) {
    const qreal Width = std::max(Size.width(), LeftBand + LeastPlotWidth + RightBand);
    const qreal PlotWidth = Width - LeftBand - RightBand;
    const qreal PlotHeight =
        std::max((Size.height() - 3 * TitleBand - 2 * PanelGap - BottomBand) / 3, LeastPlotHeight);
    const qreal Pitch = TitleBand + PlotHeight + PanelGap;
    Scene.setSceneRect(0, 0, Width, 3 * Pitch - PanelGap + BottomBand);

    for (std::size_t I = 0; I < Charts.size(); ++I) {
        TPanelChart& Panel = Charts[I];
        const qreal Top = qreal(I) * Pitch;
        const qreal Below = I + 1 < Charts.size() ? PanelGap : BottomBand;
        Panel.Chart->setGeometry(QRectF(0, Top, Width, TitleBand + PlotHeight + Below));
        Panel.Chart->setPlotArea(QRectF(LeftBand, TitleBand, PlotWidth, PlotHeight));
        // Titles stand left-aligned over their plots, as panel titles do in a printed figure.
        const QRectF TitleBox = Panel.Title->boundingRect();
        Panel.Title->setPos(LeftBand, Top + TitleBand - TitleBox.height() - 6);
    }

    // The population's legend beside its plot's top; the turns' legend, shared by the garden
    // and the field, beside the middle of the two plots.
    const qreal LegendLeft = LeftBand + PlotWidth + LegendInset;
    PopulationLegend.Place(QPointF(LegendLeft, TitleBand));
    const qreal Middle = Pitch + TitleBand + PlotHeight + PanelGap / 2; // between the two plots
    TurnLegend.Place(QPointF(LegendLeft, Middle - TurnLegend.Height() / 2));

    // Qt Charts lays out its axes when its layout gets a geometry, which a resized chart asks
    // for by a posted event: give it now, so that a render straight after sees the new layout.
    for (TPanelChart& Panel : Charts)
        Panel.Chart->layout()->setGeometry(Panel.Chart->contentsRect());
}

TEvolutionChart::TEvolutionChart(QWidget* Parent) : QGraphicsView(Parent), Panels(new TPanels) {
    std::vector<std::pair<QString, QColor>> Turns;
    for (int K = 0; K < wimmelfeld::GeneCount; ++K)
        Turns.emplace_back(QStringLiteral("%1 Grad").arg(60 * (K + 1)), TurnColours[K]);
    TPanels& P = *Panels;
    P[TPanel::Population] =
        MakePanel(P.Scene, QStringLiteral("Bestand"), QStringLiteral("Anzahl"),
                  {{QStringLiteral("alle"), Black}, {QStringLiteral("im Garten"), BluishGreen}});
    P[TPanel::Garden] = MakePanel(P.Scene, QStringLiteral("Drehungen im Garten"),
                                  QStringLiteral("Anteil in %"), Turns);
    P[TPanel::Field] = MakePanel(P.Scene, QStringLiteral("Drehungen auf dem offenen Feld"),
                                 QStringLiteral("Anteil in %"), Turns);
    // One tick axis read at the bottom: the panels above keep its grid but not its numbers.
    for (TPanel Upper : {TPanel::Population, TPanel::Garden}) {
        P[Upper].X.Axis->setLabelsVisible(false);
        P[Upper].X.Axis->setTitleVisible(false);
    }
    P.PopulationLegend.Make(P.Scene, P[TPanel::Population].Lines);
    P.TurnLegend.Make(P.Scene, P[TPanel::Garden].Lines);
    P.Scene.setBackgroundBrush(Qt::white);

    setScene(&P.Scene);
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetRows({});
    P.Layout(viewport()->size());
}

TEvolutionChart::~TEvolutionChart() {
    setScene(nullptr);
    delete Panels;
}

void TEvolutionChart::SetRows(std::span<const wimmelfeld::TStatisticsRow> Rows) {
    TPanels& P = *Panels;
    // The same tick range in every panel, so that a tick lies at one x all the way down.
    double First = 0, Last = 0;
    if (!Rows.empty()) {
        First = double(Rows.front().Tick);
        Last = double(Rows.back().Tick);
    }
    if (Last <= First)
        Last = First + 10; // a single row, or none: a short axis rather than an empty one
    const double XStep = TickStep(Last - First, TickSteps);
    for (TPanelChart& Panel : P.Charts)
        Panel.X.Set(First, Last, XStep);

    int Most = 0;
    for (const TStatisticsRow& Row : Rows)
        Most = std::max(Most, Row.Stats.Population);
    const double CountStep = TickStep(std::max(Most, 10), CountSteps);
    P[TPanel::Population].Y.Set(0, std::ceil(std::max(Most, 1) / CountStep) * CountStep, CountStep);
    P[TPanel::Garden].Y.Set(0, PercentTop, PercentStep);
    P[TPanel::Field].Y.Set(0, PercentTop, PercentStep);

    using TRow = const TStatisticsRow&;
    TPanelChart& Population = P[TPanel::Population];
    const auto Always = [](TRow) { return true; };
    ShowLine(
        Population, Population.Lines[0], Rows, [](TRow R) { return R.Stats.Population; }, Always);
    ShowLine(
        Population, Population.Lines[1], Rows, [](TRow R) { return R.Stats.InGarden; }, Always);
    for (std::size_t K = 0; K < wimmelfeld::GeneCount; ++K) {
        ShowLine(
            P[TPanel::Garden], P[TPanel::Garden].Lines[K], Rows,
            [K](TRow R) { return R.Stats.GardenTurnMean[K]; },
            [](TRow R) { return R.Stats.InGarden > 0; });
        ShowLine(
            P[TPanel::Field], P[TPanel::Field].Lines[K], Rows,
            [K](TRow R) { return R.Stats.FieldTurnMean[K]; },
            [](TRow R) { return R.Stats.OnField() > 0; });
    }
}

void TEvolutionChart::Render(QPainter& Painter, const QRectF& Target) {
    // Laid out at the target's size in 96-dpi pixels, so that the text keeps its size against
    // the plots whatever the device's resolution; the view's layout comes back afterwards.
    const QPaintDevice* Device = Painter.device();
    const qreal Scale = Device && Device->logicalDpiX() > 0 ? 96.0 / Device->logicalDpiX() : 1;
    const QSizeF Figure = Target.size() * Scale;
    const QRectF Before = Panels->Scene.sceneRect();
    Panels->Layout(Figure);
    Panels->SetStroke(TStroke::Path);
    Panels->Scene.render(&Painter, Target, QRectF(QPointF(0, 0), Figure), Qt::IgnoreAspectRatio);
    Panels->SetStroke(TStroke::Segments);
    Panels->Layout(Before.size());
}

QList<QList<QPointF>> TEvolutionChart::LinePieces(TPanel Panel, int Line) const {
    const TLine& Shown = (*Panels)[Panel].Lines.at(std::size_t(Line));
    // Pieces and dots merged in tick order: a dot lies in a gap between pieces.
    QList<QList<QPointF>> Result;
    for (const QLineSeries* Piece : Shown.Pieces)
        if (Piece->count() > 0)
            Result.append(Piece->points());
    for (const QPointF& Dot : Shown.Dots->points())
        Result.append(QList<QPointF>{Dot});
    std::sort(Result.begin(), Result.end(),
              [](const QList<QPointF>& A, const QList<QPointF>& B) { return A[0].x() < B[0].x(); });
    return Result;
}

void TEvolutionChart::resizeEvent(QResizeEvent* Event) {
    QGraphicsView::resizeEvent(Event);
    Panels->Layout(viewport()->size());
}
