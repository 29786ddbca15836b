#include "ComparisonChart.h"

#include "ChartPanel.h"
#include "ChartScale.h"
#include "SeedSummary.h"

#include <QAreaSeries>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPaintDevice>
#include <QPainter>
#include <QScatterSeries>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

using namespace wimmelfeld::charts;

namespace {

static_assert(ComparisonBands == LeftBand + RightBand,
              "the figure's width counts the bands of the figure of one combination");

// A column's name: one line per condition, centred over its plots.
constexpr int NameLinePixels = 20;
constexpr qreal NameGap = 8; // between the names and the top panel's title line
// Tick labels along a column's 400 pixels: "1 000 000" takes some 55 of them.
constexpr int ColumnTickSteps = 5;

} // namespace

struct TComparisonChart::TFigure {
    struct TColumn {
        std::array<TPanelChart, 4> Charts; // the angle panel with the pooled turns only
        QGraphicsSimpleTextItem* Name = nullptr;
        QGraphicsSimpleTextItem* Note = nullptr; // hidden for one seed
        TSeedSummary Summary;

        TPanelChart& operator[](TPanel Panel) { return Charts[std::size_t(Panel)]; }
        const TPanelChart& operator[](TPanel Panel) const { return Charts[std::size_t(Panel)]; }
    };

    QGraphicsScene Scene;
    std::vector<TColumn> Columns;
    TLegend PopulationLegend;
    TLegend TurnLegend;
    TLegend AngleLegend;
    int NameLines = 1;
    TTurnView View;

    TFigure(std::span<const TChartColumn> Shown, TTurnView View);
    std::size_t ShownPanels() const { return View.Pooled ? 4 : 3; }
    void MakeColumn(TColumn& Column, bool First);
    void SetAxes();
    void ShowSummary(TColumn& Column);
    void SetStroke(TStroke Stroke);
    void Layout(QSizeF Size);
};

namespace {

// The line of series S (SeedSummary.h's numbering) in a column's panels.
std::pair<TPanelChart*, TLine*> SeriesLine(std::array<TPanelChart, 4>& Charts, std::size_t S) {
    const std::size_t Panel = S < GardenSeries        ? 0
                              : S < FieldSeries       ? 1
                              : S < GardenAngleSeries ? 2
                                                      : 3;
    const std::size_t Line = S < GardenSeries        ? S
                             : S < FieldSeries       ? S - GardenSeries
                             : S < GardenAngleSeries ? S - FieldSeries
                                                     : S - GardenAngleSeries;
    return {&Charts[Panel], &Charts[Panel].Lines[Line]};
}

} // namespace

TComparisonChart::TFigure::TFigure(std::span<const TChartColumn> Shown, TTurnView TurnView)
    : View(TurnView) {
    assert(!Shown.empty());
    Columns.resize(Shown.size());
    for (std::size_t C = 0; C < Shown.size(); ++C) {
        TColumn& Column = Columns[C];
        MakeColumn(Column, C == 0);
        const QString Name = QString::fromStdString(Shown[C].Name);
        NameLines = std::max(NameLines, int(Name.count(u'\n')) + 1);
        Column.Name = Scene.addSimpleText(Name, PixelFont(TitlePixels, true));
        Column.Name->setBrush(Black);
        Column.Summary = SummariseSeeds(Shown[C].Rows, View);
    }
    // The titles hold for the row of panels: medians where any column sums up several seeds.
    const bool Medians = std::any_of(Columns.begin(), Columns.end(), [](const TColumn& Column) {
        return Column.Summary.Seeds > 1;
    });
    for (TColumn& Column : Columns) {
        SetTurnView(Column[TPanel::Garden], TRegion::Garden, View, Medians);
        SetTurnView(Column[TPanel::Field], TRegion::Field, View, Medians);
    }
    PopulationLegend.Make(Scene, Columns[0][TPanel::Population].Lines);
    TurnLegend.Make(Scene, Columns[0][TPanel::Garden].Lines);
    TurnLegend.Show(Columns[0][TPanel::Garden].Lines, TurnLineCount(View));
    AngleLegend.Make(Scene, Columns[0][TPanel::Angle].Lines);
    AngleLegend.Show(Columns[0][TPanel::Angle].Lines, View.Pooled ? 2 : 0);
    Scene.setBackgroundBrush(Qt::white);
    SetAxes();
    for (TColumn& Column : Columns)
        ShowSummary(Column);
}

void TComparisonChart::TFigure::MakeColumn(TColumn& Column, bool First) {
    // The panels of the history figure, with its titles and lines (EvolutionChart.cpp).
    Column[TPanel::Population] = MakePopulationPanel(Scene);
    Column[TPanel::Garden] = MakeTurnPanel(Scene, TRegion::Garden);
    Column[TPanel::Field] = MakeTurnPanel(Scene, TRegion::Field);
    Column[TPanel::Angle] = MakeAnglePanel(Scene);
    // The tick axis is numbered under the lowest panel shown.
    const TPanel Lowest = View.Pooled ? TPanel::Angle : TPanel::Field;
    for (TPanel Upper : {TPanel::Population, TPanel::Garden, TPanel::Field, TPanel::Angle}) {
        if (Upper == Lowest)
            continue;
        Column[Upper].X.Axis->setLabelsVisible(false);
        Column[Upper].X.Axis->setTitleVisible(false);
    }
    Column[TPanel::Angle].Chart->setVisible(View.Pooled);
    Column[TPanel::Angle].Title->setVisible(View.Pooled);
    // The panels' titles and the y axes' numbers hold for the whole row of panels: read once,
    // at its left; the other columns keep the grid.
    if (!First)
        for (TPanelChart& Panel : Column.Charts) {
            Panel.Title->setVisible(false);
            Panel.Y.Axis->setLabelsVisible(false);
            Panel.Y.Axis->setTitleVisible(false);
        }
    Column.Note = Scene.addSimpleText(QString(), PixelFont(LabelPixels));
    Column.Note->setBrush(Black);
    Column.Note->setVisible(false);
}

// The same ranges in every column: the ticks from the earliest to the latest of all, the
// counts up to the highest upper quartile of all (as the figure of one combination takes its
// own, EvolutionChart.cpp), the turns from 0 to 100 %.
void TComparisonChart::TFigure::SetAxes() {
    double First = HUGE_VAL, Last = -HUGE_VAL, Most = 0;
    for (const TColumn& Column : Columns) {
        const std::vector<TTickSummary>& Ticks = Column.Summary.Ticks;
        if (Ticks.empty())
            continue;
        First = std::min(First, double(Ticks.front().Tick));
        Last = std::max(Last, double(Ticks.back().Tick));
        for (const TTickSummary& At : Ticks)
            for (std::size_t S : {PopulationSeries, InGardenSeries})
                Most = std::max(Most, At.Series[S].Upper);
    }
    if (First > Last)
        First = Last = 0; // no rows at all
    if (Last <= First)
        Last = First + std::max(10.0, 64 * (std::nextafter(First, HUGE_VAL) - First));
    const double XStep = TickStep(Last - First, ColumnTickSteps);
    const int Count = int(std::ceil(Most));
    const double CountStep = TickStep(std::max(Count, 10), CountSteps);
    for (TColumn& Column : Columns) {
        for (TPanelChart& Panel : Column.Charts)
            Panel.X.Set(First, Last, XStep);
        Column[TPanel::Population].Y.Set(0, std::ceil(std::max(Count, 1) / CountStep) * CountStep,
                                         CountStep);
        Column[TPanel::Garden].Y.Set(0, PercentTop, PercentStep);
        Column[TPanel::Field].Y.Set(0, PercentTop, PercentStep);
        Column[TPanel::Angle].Y.Set(0, AngleTop, AngleStep);
    }
}

void TComparisonChart::TFigure::ShowSummary(TColumn& Column) {
    const std::vector<TTickSummary>& Ticks = Column.Summary.Ticks;
    const bool Several = Column.Summary.Seeds > 1;
    const std::size_t Panels = ShownPanels();
    if (Several)
        for (std::size_t I = 0; I < Panels; ++I)
            MakeBandChart(Scene, Column.Charts[I]);
    const bool Stacked = View.Measure == TTurnMeasure::Shares;
    for (std::size_t S = 0; S < SeriesCount; ++S) {
        if (Stacked && S >= GardenSeries && S < GardenAngleSeries)
            continue; // below
        if (!View.Pooled && S >= GardenAngleSeries)
            continue; // no angle panel
        auto [Panel, Line] = SeriesLine(Column.Charts, S);
        ShowLine(*Panel, *Line, Ticks.size(), [&Ticks, S](std::size_t I) -> std::optional<QPointF> {
            const TSpread& Spread = Ticks[I].Series[S];
            if (Spread.Seeds == 0)
                return std::nullopt;
            return QPointF(double(Ticks[I].Tick), Spread.Median);
        });
        if (Several)
            ShowBand(*Panel, *Line, Ticks, S);
    }
    if (Stacked) {
        ShowStackedSummary(Scene, Column[TPanel::Garden], TRegion::Garden, View, Ticks);
        ShowStackedSummary(Scene, Column[TPanel::Field], TRegion::Field, View, Ticks);
    }
    if (Several) {
        Column.Note->setText(
            QStringLiteral("Linien: Median von %1 Läufen, Bänder: 1. bis 3. Quartil")
                .arg(Column.Summary.Seeds));
        Column.Note->setVisible(true);
    }
}

void TComparisonChart::TFigure::SetStroke(TStroke Stroke) {
    for (TColumn& Column : Columns)
        for (TPanelChart& Panel : Column.Charts)
            for (TLine& Line : Panel.Lines)
                for (QLineSeries* Piece : Line.Pieces)
                    Piece->setPen(LinePen(Line.Colour, Stroke));
}

void TComparisonChart::TFigure::Layout(QSizeF Size) {
    const qreal Count = qreal(Columns.size());
    const qreal PlotWidth =
        std::max((Size.width() - LeftBand - RightBand - (Count - 1) * ComparisonColumnGap) / Count,
                 LeastPlotWidth);
    const qreal NameBand = NameLines * NameLinePixels + NameGap;
    const std::size_t Panels = ShownPanels();
    const qreal PlotHeight = std::max((Size.height() - NameBand - qreal(Panels) * TitleBand -
                                       qreal(Panels - 1) * PanelGap - BottomBand) /
                                          qreal(Panels),
                                      LeastPlotHeight);
    const qreal Pitch = TitleBand + PlotHeight + PanelGap;
    const qreal ColumnPitch = PlotWidth + ComparisonColumnGap;
    const qreal Width = LeftBand + Count * ColumnPitch - ComparisonColumnGap + RightBand;
    Scene.setSceneRect(0, 0, Width, NameBand + qreal(Panels) * Pitch - PanelGap + BottomBand);

    for (std::size_t C = 0; C < Columns.size(); ++C) {
        TColumn& Column = Columns[C];
        const qreal Left = LeftBand + qreal(C) * ColumnPitch; // the plots' left edge
        for (std::size_t I = 0; I < Panels; ++I) {
            TPanelChart& Panel = Column.Charts[I];
            const qreal Top = NameBand + qreal(I) * Pitch;
            const qreal Below = I + 1 < Panels ? PanelGap : BottomBand;
            // Each chart reaches from the y axis band left of its plot to the legends' band
            // right of it; neighbours overlap there, drawing nothing but their labels.
            Panel.Chart->setGeometry(QRectF(Left - LeftBand, Top, LeftBand + PlotWidth + RightBand,
                                            TitleBand + PlotHeight + Below));
            Panel.Chart->setPlotArea(QRectF(LeftBand, TitleBand, PlotWidth, PlotHeight));
            const QRectF TitleBox = Panel.Title->boundingRect();
            Panel.Title->setPos(Left, Top + TitleBand - TitleBox.height() - 6);
        }
        const QRectF NameBox = Column.Name->boundingRect();
        Column.Name->setPos(Left + (PlotWidth - NameBox.width()) / 2,
                            NameBand - NameGap - NameBox.height());
        // On the top panel's title line, flush with the plot's right edge, as in the figure of
        // one combination.
        const QRectF NoteBox = Column.Note->boundingRect();
        Column.Note->setPos(Left + PlotWidth - NoteBox.width(),
                            NameBand + TitleBand - NoteBox.height() - 6);
    }

    const qreal LegendLeft = Width - RightBand + LegendInset;
    PopulationLegend.Place(QPointF(LegendLeft, NameBand + TitleBand));
    const qreal Middle = NameBand + Pitch + TitleBand + PlotHeight + PanelGap / 2;
    TurnLegend.Place(QPointF(LegendLeft, Middle - TurnLegend.Height() / 2));
    AngleLegend.Place(QPointF(LegendLeft, NameBand + 3 * Pitch + TitleBand));

    // As in the figure of one combination: Qt Charts lays out its axes when its layout gets
    // a geometry, which it would otherwise ask for by a posted event.
    for (TColumn& Column : Columns)
        for (std::size_t I = 0; I < Panels; ++I) {
            TPanelChart& Panel = Column.Charts[I];
            Panel.Chart->layout()->setGeometry(Panel.Chart->contentsRect());
            AlignBandChart(Panel);
        }
}

TComparisonChart::TComparisonChart(std::span<const TChartColumn> Columns, TTurnView View)
    : Figure(std::make_unique<TFigure>(Columns, View)) {
    Figure->Layout(QSizeF(ComparisonChartWidth(Columns.size()), ChartFileHeight));
}

TComparisonChart::~TComparisonChart() = default;

void TComparisonChart::Render(QPainter& Painter, const QRectF& Target) {
    // As TEvolutionChart::Render: laid out in 96-dpi pixels, so that the text keeps its size
    // against the plots whatever the device's resolution.
    const QPaintDevice* Device = Painter.device();
    const qreal Scale = Device && Device->logicalDpiX() > 0 ? 96.0 / Device->logicalDpiX() : 1;
    const QSizeF Size = Target.size() * Scale;
    Figure->Layout(Size);
    Figure->SetStroke(TStroke::Path);
    Figure->Scene.render(&Painter, Target, QRectF(QPointF(0, 0), Size), Qt::IgnoreAspectRatio);
}

QList<QList<QPointF>> TComparisonChart::LinePieces(std::size_t Column, TPanel Panel,
                                                   int Line) const {
    return ShownPieces(Figure->Columns.at(Column)[Panel].Lines.at(std::size_t(Line)));
}

QList<TComparisonChart::TBand> TComparisonChart::BandPieces(std::size_t Column, TPanel Panel,
                                                            int Line) const {
    QList<TBand> Result;
    for (const QAreaSeries* Band :
         Figure->Columns.at(Column)[Panel].Lines.at(std::size_t(Line)).Bands)
        if (Band->upperSeries()->count() > 0)
            Result.append(TBand{Band->lowerSeries()->points(), Band->upperSeries()->points()});
    return Result;
}

TComparisonChart::TRanges TComparisonChart::Ranges(std::size_t Column, TPanel Panel) const {
    const TPanelChart& Shown = Figure->Columns.at(Column)[Panel];
    return {Shown.X.Axis->min(), Shown.X.Axis->max(), Shown.Y.Axis->min(), Shown.Y.Axis->max()};
}

QString TComparisonChart::ColumnName(std::size_t Column) const {
    return Figure->Columns.at(Column).Name->text();
}

QString TComparisonChart::SummaryNote(std::size_t Column) const {
    const QGraphicsSimpleTextItem* Note = Figure->Columns.at(Column).Note;
    return Note->isVisible() ? Note->text() : QString();
}

bool TComparisonChart::Shown(std::size_t Column, TPanel Panel) const {
    return Figure->Columns.at(Column)[Panel].Chart->isVisible();
}
