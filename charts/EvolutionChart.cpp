#include "EvolutionChart.h"

#include "ChartScale.h"
#include "SeedSummary.h"

#include <QAreaSeries>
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
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using wimmelfeld::TStatisticsRow;
using wimmelfeld::charts::GroupedNumber;
using wimmelfeld::charts::TickStep;
using wimmelfeld::charts::TSeedSummary;
using wimmelfeld::charts::TTickSummary;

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
// The band of the middle half of the seeds, in its line's colour: light enough that six
// overlapping bands of the turns leave the lines readable, dark enough to see one on white.
constexpr qreal BandOpacity = 0.22;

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
// replaces points in existing series instead of adding series to the chart. Bands, made only
// for the rows of several seeds, likewise.
struct TLine {
    QString Name;
    QColor Colour;
    QList<QLineSeries*> Pieces;
    QScatterSeries* Dots = nullptr;
    QList<QAreaSeries*> Bands;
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
        // The labelled values are ticks, beasts and percent: whole numbers, none below 0.
        for (double Value = std::ceil(Min / Step) * Step; Value <= Max; Value += Step)
            Axis->append(GroupedNumber(std::uint64_t(std::llround(Value))), Value);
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
    // The bands of several seeds, in a chart of their own beneath Chart, made when first
    // needed: a chart stacks its series in the order they come, and the bands, which come
    // and grow later, must not veil the lines. Its axes are not drawn; they follow X and Y.
    QChart* BandChart = nullptr;
    QValueAxis* BandX = nullptr;
    QValueAxis* BandY = nullptr;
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

// Puts Series on Panel's chart and axes. The chart stacks its series in the order they come,
// the last on top.
void AttachSeries(TPanelChart& Panel, QAbstractSeries* Series) {
    Panel.Chart->addSeries(Series);
    Series->attachAxis(Panel.X.Axis);
    Series->attachAxis(Panel.Y.Axis);
}

// After AttachSeries, which gives a series the theme's looks.
void StyleDots(const TLine& Line) {
    Line.Dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    Line.Dots->setMarkerSize(DotSize);
    Line.Dots->setColor(Line.Colour);
    Line.Dots->setBorderColor(Line.Colour);
}

void AddPieces(TPanelChart& Panel, TLine& Line, qsizetype Count,
               TStroke Stroke = TStroke::Segments) {
    while (Line.Pieces.size() < Count) {
        auto* Piece = new QLineSeries;
        Piece->setName(Line.Name);
        AttachSeries(Panel, Piece);
        // After addSeries, which gives the series the theme's pen.
        Piece->setPen(LinePen(Line.Colour, Stroke));
        Line.Pieces.push_back(Piece);
    }
}

// Grows Line's bands to Count, on the panel's band chart.
void AddBands(TPanelChart& Panel, TLine& Line, qsizetype Count) {
    while (Line.Bands.size() < Count) {
        auto* Upper = new QLineSeries;
        auto* Lower = new QLineSeries;
        auto* Band = new QAreaSeries(Upper, Lower);
        Upper->setParent(Band); // the area does not own its edges
        Lower->setParent(Band);
        Band->setName(Line.Name);
        Panel.BandChart->addSeries(Band);
        Band->attachAxis(Panel.BandX);
        Band->attachAxis(Panel.BandY);
        QColor Fill = Line.Colour;
        Fill.setAlphaF(BandOpacity);
        Band->setBrush(Fill);
        Band->setPen(Qt::NoPen); // the band is the spread, its edges are no lines of their own
        Line.Bands.push_back(Band);
    }
}

// A chart that draws only its series and axes: no background, margin or animation.
void SetUpChart(QChart& Chart) {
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
}

// Gives the band chart Chart's place and axis ranges.
void AlignBandChart(TPanelChart& Panel) {
    if (!Panel.BandChart)
        return;
    Panel.BandChart->setGeometry(Panel.Chart->geometry());
    Panel.BandChart->setPlotArea(Panel.Chart->plotArea());
    Panel.BandX->setRange(Panel.X.Min, Panel.X.Max);
    Panel.BandY->setRange(Panel.Y.Min, Panel.Y.Max);
    Panel.BandChart->layout()->setGeometry(Panel.BandChart->contentsRect());
}

void MakeBandChart(QGraphicsScene& Scene, TPanelChart& Panel) {
    Panel.BandChart = new QChart;
    SetUpChart(*Panel.BandChart);
    Panel.BandChart->legend()->setVisible(false);
    Panel.BandX = new QValueAxis;
    Panel.BandY = new QValueAxis;
    Panel.BandChart->addAxis(Panel.BandX, Qt::AlignBottom);
    Panel.BandChart->addAxis(Panel.BandY, Qt::AlignLeft);
    Panel.BandX->setVisible(false);
    Panel.BandY->setVisible(false);
    Scene.addItem(Panel.BandChart);
    Panel.BandChart->setZValue(Panel.Chart->zValue() - 1);
    AlignBandChart(Panel);
}

TPanelChart MakePanel(QGraphicsScene& Scene, const QString& Title, const QString& YTitle,
                      const std::vector<std::pair<QString, QColor>>& Lines) {
    TPanelChart Panel;
    Panel.Chart = new QChart;
    QChart& Chart = *Panel.Chart;
    SetUpChart(Chart);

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
        AttachSeries(Panel, Line.Dots);
        StyleDots(Line);
    }

    Scene.addItem(Panel.Chart);
    Panel.Title = Scene.addSimpleText(Title, PixelFont(TitlePixels, true));
    Panel.Title->setBrush(Black);
    return Panel;
}

// Shows Count points on Line, Point(I) giving the I-th in tick order or none for a gap: runs of
// two points or more as pieces of line, lone points as dots.
template <typename TPoint>
void ShowLine(TPanelChart& Panel, TLine& Line, std::size_t Count, TPoint Point) {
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
    for (std::size_t I = 0; I < Count; ++I) {
        if (const std::optional<QPointF> At = Point(I)) {
            if (Run.isEmpty())
                Run.reserve(qsizetype(Count));
            Run.append(*At);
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

// Shows the band of Series on Line over the ticks where two seeds or more give a value, one
// area per stretch of such ticks. A lone tick between gaps has a band of no width and is left
// out; its median shows as a dot. An empty Ticks clears the bands.
void ShowBand(TPanelChart& Panel, TLine& Line, std::span<const TTickSummary> Ticks,
              std::size_t Series) {
    std::vector<std::pair<QList<QPointF>, QList<QPointF>>> Stretches;
    QList<QPointF> Lower, Upper;
    const auto EndStretch = [&] {
        if (Lower.size() > 1)
            Stretches.emplace_back(std::move(Lower), std::move(Upper));
        Lower = {}, Upper = {};
    };
    for (const TTickSummary& At : Ticks) {
        const wimmelfeld::charts::TSpread& Spread = At.Series[Series];
        if (Spread.Seeds < 2) {
            EndStretch();
            continue;
        }
        Lower.append(QPointF(double(At.Tick), Spread.Lower));
        Upper.append(QPointF(double(At.Tick), Spread.Upper));
    }
    EndStretch();

    AddBands(Panel, Line, qsizetype(Stretches.size()));
    for (qsizetype I = 0; I < Line.Bands.size(); ++I) {
        QAreaSeries* Band = Line.Bands[I];
        if (I < qsizetype(Stretches.size())) {
            Band->lowerSeries()->replace(Stretches[std::size_t(I)].first);
            Band->upperSeries()->replace(Stretches[std::size_t(I)].second);
        } else if (Band->upperSeries()->count() > 0) {
            Band->lowerSeries()->clear();
            Band->upperSeries()->clear();
        }
    }
}

} // namespace

struct TEvolutionChart::TPanels {
    QGraphicsScene Scene;
    std::array<TPanelChart, 3> Charts;
    TLegend PopulationLegend;
    TLegend TurnLegend; // the garden's and the field's, which share their colours
    // Over the top plot's right end, for the rows of several seeds: what the lines and the
    // bands show and of how many seeds. Hidden for one seed.
    QGraphicsSimpleTextItem* Note = nullptr;

    TPanelChart& operator[](TPanel Panel) { return Charts[std::size_t(Panel)]; }
    const TPanelChart& operator[](TPanel Panel) const { return Charts[std::size_t(Panel)]; }

    // The figure's line of series S (SeedSummary.h's numbering).
    std::pair<TPanelChart*, TLine*> SeriesLine(std::size_t S);

    void Layout(QSizeF Size);
    void PlaceNote();
    void SetStroke(TStroke Stroke);
    void SetAxes(double First, double Last, int Most);
    void ShowRows(std::span<const TStatisticsRow> Rows);
    void ShowSummary(const TSeedSummary& Summary);
};

std::pair<TPanelChart*, TLine*> TEvolutionChart::TPanels::SeriesLine(std::size_t S) {
    using namespace wimmelfeld::charts;
    TPanelChart& Panel = S < GardenSeries  ? (*this)[TPanel::Population]
                         : S < FieldSeries ? (*this)[TPanel::Garden]
                                           : (*this)[TPanel::Field];
    const std::size_t Line = S < GardenSeries  ? S
                             : S < FieldSeries ? S - GardenSeries
                                               : S - FieldSeries;
    return {&Panel, &Panel.Lines[Line]};
}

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
    PlaceNote();

    // Qt Charts lays out its axes when its layout gets a geometry, which a resized chart asks
    // for by a posted event: give it now, so that a render straight after sees the new layout.
    for (TPanelChart& Panel : Charts) {
        Panel.Chart->layout()->setGeometry(Panel.Chart->contentsRect());
        AlignBandChart(Panel);
    }
}

void TEvolutionChart::TPanels::PlaceNote() {
    // On the title's line, flush with the plot's right edge: a remark on the whole figure,
    // read after its first title.
    const QRectF Plot = Charts[0].Chart->plotArea();
    const QRectF Box = Note->boundingRect();
    Note->setPos(Plot.right() - Box.width(), TitleBand - Box.height() - 6);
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
    P.Note = P.Scene.addSimpleText(QString(), PixelFont(LabelPixels));
    P.Note->setBrush(Black);
    P.Note->setVisible(false);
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
    if (wimmelfeld::charts::SeveralSeeds(Rows)) {
        P.ShowSummary(wimmelfeld::charts::SummariseSeeds(Rows));
        return;
    }
    P.ShowRows(Rows);
}

// The same tick range First..Last in every panel, so that a tick lies at one x all the way
// down; a count axis that holds Most beasts.
void TEvolutionChart::TPanels::SetAxes(double First, double Last, int Most) {
    if (Last <= First)
        Last = First + 10; // a single row, or none: a short axis rather than an empty one
    const double XStep = TickStep(Last - First, TickSteps);
    for (TPanelChart& Panel : Charts)
        Panel.X.Set(First, Last, XStep);

    const double CountStep = TickStep(std::max(Most, 10), CountSteps);
    (*this)[TPanel::Population].Y.Set(0, std::ceil(std::max(Most, 1) / CountStep) * CountStep,
                                      CountStep);
    (*this)[TPanel::Garden].Y.Set(0, PercentTop, PercentStep);
    (*this)[TPanel::Field].Y.Set(0, PercentTop, PercentStep);
    for (TPanelChart& Panel : Charts)
        AlignBandChart(Panel);
}

void TEvolutionChart::TPanels::ShowRows(std::span<const TStatisticsRow> Rows) {
    int Most = 0;
    for (const TStatisticsRow& Row : Rows)
        Most = std::max(Most, Row.Stats.Population);
    SetAxes(Rows.empty() ? 0 : double(Rows.front().Tick),
            Rows.empty() ? 0 : double(Rows.back().Tick), Most);

    for (std::size_t S = 0; S < wimmelfeld::charts::SeriesCount; ++S) {
        auto [Panel, Line] = SeriesLine(S);
        ShowLine(*Panel, *Line, Rows.size(), [&Rows, S](std::size_t I) -> std::optional<QPointF> {
            if (const auto Value = wimmelfeld::charts::SeriesValue(Rows[I], S))
                return QPointF(double(Rows[I].Tick), *Value);
            return std::nullopt;
        });
        ShowBand(*Panel, *Line, {}, S); // none of several seeds shown before
    }
    Note->setVisible(false);
}

void TEvolutionChart::TPanels::ShowSummary(const TSeedSummary& Summary) {
    for (TPanelChart& Panel : Charts)
        if (!Panel.BandChart)
            MakeBandChart(Scene, Panel);
    const std::vector<TTickSummary>& Ticks = Summary.Ticks;
    // The axis holds the bands: a seed far above the others' upper quartile is off the band,
    // and its peak would squeeze the figure.
    double Most = 0;
    for (const TTickSummary& At : Ticks)
        for (std::size_t S :
             {wimmelfeld::charts::PopulationSeries, wimmelfeld::charts::InGardenSeries})
            Most = std::max(Most, At.Series[S].Upper);
    SetAxes(Ticks.empty() ? 0 : double(Ticks.front().Tick),
            Ticks.empty() ? 0 : double(Ticks.back().Tick), int(std::ceil(Most)));

    for (std::size_t S = 0; S < wimmelfeld::charts::SeriesCount; ++S) {
        auto [Panel, Line] = SeriesLine(S);
        ShowLine(*Panel, *Line, Ticks.size(), [&Ticks, S](std::size_t I) -> std::optional<QPointF> {
            const wimmelfeld::charts::TSpread& Spread = Ticks[I].Series[S];
            if (Spread.Seeds == 0)
                return std::nullopt;
            return QPointF(double(Ticks[I].Tick), Spread.Median);
        });
        ShowBand(*Panel, *Line, Ticks, S);
    }
    Note->setText(QStringLiteral("Linien: Median von %1 Läufen, Bänder: 1. bis 3. Quartil")
                      .arg(Summary.Seeds));
    Note->setVisible(true);
    PlaceNote();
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

QList<TEvolutionChart::TBand> TEvolutionChart::BandPieces(TPanel Panel, int Line) const {
    QList<TBand> Result;
    for (const QAreaSeries* Band : (*Panels)[Panel].Lines.at(std::size_t(Line)).Bands)
        if (Band->upperSeries()->count() > 0)
            Result.append(TBand{Band->lowerSeries()->points(), Band->upperSeries()->points()});
    return Result; // in tick order: stretches are filled in that order, the pool from its start
}

QString TEvolutionChart::SummaryNote() const {
    return Panels->Note->isVisible() ? Panels->Note->text() : QString();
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
