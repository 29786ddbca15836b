/*
 * Shows the statistics of a run in a graphics view whose scene belongs to a separately allocated
 * TPanels, which the view owns and replaces whole when the panel set changes. SetRows chooses the
 * path: rows of one seed are drawn as they are, rows of several seeds are first summarised into
 * medians and quartile bands. SetTurnView either changes the view in place or rebuilds the panels.
 * Render lays the scene out at a target's size for one drawing and then restores the view's
 * layout. The remaining accessors read back what is drawn (pieces of lines and bands, the note,
 * titles, legends) for tests.
 */
#include "EvolutionChart.h"

#include "ChartPanel.h"
#include "ChartScale.h"
#include "EvolutionPanels.h"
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
#include <tuple>
#include <utility>
#include <vector>

TEvolutionChart::TEvolutionChart(QWidget* Parent) : QGraphicsView(Parent), Panels(new TPanels) {
    // The panels are made before the scene is set on the view; the figure then starts with no
    // rows, laid out at the viewport's size.
    Panels->Make();
    setScene(&Panels->Scene);
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetRows({});
    Panels->Layout(viewport()->size());
}

TEvolutionChart::~TEvolutionChart() {
    // The scene is a member of TPanels, so the view lets go of it before the panels and their
    // scene are destroyed.
    setScene(nullptr);
    delete Panels;
}

void TEvolutionChart::SetRows(std::span<const wimmelfeld::TStatisticsRow> Rows) {
    TPanels& P = *Panels;
    // A span of one seed's rows, or an empty one, takes the plain path.
    if (wimmelfeld::charts::SeveralSeeds(Rows))
        P.ShowSummary(wimmelfeld::charts::SummariseSeeds(Rows, P.View));
    else
        P.ShowRows(Rows);
}

void TEvolutionChart::SetTurnView(TTurnView View) {
    if (View == Panels->View)
        return;
    // The same pooling keeps the same panels, so the new view is applied to the figure as it
    // stands.
    if (View.Pooled == Panels->View.Pooled) {
        Panels->View = View;
        Panels->ApplyView(false);
        Panels->Layout(viewport()->size(), isVisible());
        return;
    }
    // A panel more or less: the figure is made anew. Qt Charts fits an axis' labels to its
    // plot, and a plot that shrinks under labels made for a taller one shows them as "...".
    const std::vector<std::uint64_t> Markers = Panels->MarkerTicks;
    const std::vector<QString> Names = Panels->MarkerNames;
    const std::vector<std::uint64_t> Coalescences = Panels->CoalescenceTicks;
    setScene(nullptr);
    delete Panels;
    Panels = new TPanels;
    Panels->View = View;
    Panels->Make();
    Panels->MarkerTicks = Markers;
    Panels->MarkerNames = Names;
    Panels->CoalescenceTicks = Coalescences;
    setScene(&Panels->Scene);
    // Rows shown before are not carried over: the rebuilt figure is empty until SetRows is called
    // again.
    SetRows({});
    Panels->Layout(viewport()->size(), isVisible());
}

TTurnView TEvolutionChart::TurnView() const {
    return Panels->View;
}

void TEvolutionChart::TPanels::ShowRows(std::span<const TStatisticsRow> Rows) {
    const TRowsExtent Extent = RowsExtent(Rows);
    SetAxes(Extent.FirstTick, Extent.LastTick, Extent.MostCount);

    ApplyView(false);
    // The values the page shows too (PanelValues); the angle panel's only with pooled turns.
    for (std::size_t P = 0; P < ShownPanels(); ++P) {
        const auto Panel = TFigurePanel(P);
        TPanelChart& Chart = Charts[P];
        const std::vector<std::vector<double>> Values = PanelValues(Rows, Panel, View);
        // Under Shares the garden and field panels are drawn stacked instead of as lines, so this
        // panel's line loop is skipped.
        if (View.Measure == TTurnMeasure::Shares &&
            (Panel == TFigurePanel::Garden || Panel == TFigurePanel::Field)) {
            ShowStackedRows(Scene, Chart, Rows, Values);
            continue;
        }
        for (std::size_t K = 0; K < Chart.Lines.size(); ++K) {
            TLine& Line = Chart.Lines[K];
            ShowLine(Chart, Line, Rows.size(),
                     [&Rows, &Values, K](std::size_t I) -> std::optional<QPointF> {
                         // A line with no values, or a NaN at a row, gives no point there: a gap
                         // in the line.
                         if (K >= Values.size() || std::isnan(Values[K][I]))
                             return std::nullopt;
                         return QPointF(double(Rows[I].Tick), Values[K][I]);
                     });
            // Empty ticks clear any band left from an earlier summary.
            ShowBand(Chart, Line, {}, 0); // none of several seeds shown before
        }
    }
    // The angles come from the last row only; with no rows there are none.
    if (Rows.empty())
        LastAngles.reset();
    else
        LastAngles.emplace(RegionAngle(Rows.back(), TRegion::Garden),
                           RegionAngle(Rows.back(), TRegion::Field));
    FitAngleTitle();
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
    // No ticks give a tick axis from 0 to 0.
    SetAxes(Ticks.empty() ? 0 : double(Ticks.front().Tick),
            Ticks.empty() ? 0 : double(Ticks.back().Tick), int(std::ceil(Most)));

    ApplyView(true);
    for (std::size_t S = 0; S < wimmelfeld::charts::SeriesCount; ++S) {
        // Stacked series are drawn below by ShowStackedSummary; hidden ones are not drawn.
        if (IsStacked(S) || IsHidden(S))
            continue;
        auto [Panel, Line] = SeriesLine(S);
        ShowLine(*Panel, *Line, Ticks.size(), [&Ticks, S](std::size_t I) -> std::optional<QPointF> {
            const wimmelfeld::charts::TSpread& Spread = Ticks[I].Series[S];
            // A tick where no seed has the series gives a gap in the median line.
            if (Spread.Seeds == 0)
                return std::nullopt;
            return QPointF(double(Ticks[I].Tick), Spread.Median);
        });
        ShowBand(*Panel, *Line, Ticks, S);
    }
    if (View.Measure == TTurnMeasure::Shares) {
        ShowStackedSummary(Scene, (*this)[TPanel::Garden], TRegion::Garden, View, Ticks);
        ShowStackedSummary(Scene, (*this)[TPanel::Field], TRegion::Field, View, Ticks);
    }
    // Several seeds have no single last row, so no angles are kept.
    LastAngles.reset();
    FitAngleTitle();
    Note->setText(QtText(wimmelfeld::figure::SummaryNote(Summary.Seeds)));
    Note->setVisible(true);
    PlaceNote();
}

QList<QRectF> TEvolutionChart::TickLabelBoxes() const {
    // The labels stand centred on their values (AxisLabelsPositionOnValue) under the plot.
    const TPanelChart& Panel = Panels->Charts[0];
    const QRectF Plot = Panel.Chart->plotArea();
    const double Span = Panel.X.Max - Panel.X.Min;
    const QFontMetricsF Metrics(PixelFont(LabelPixels));
    QList<QRectF> Boxes;
    for (const QString& Label : Panel.X.Axis->categoriesLabels()) {
        const double Value = Panel.X.Axis->endValue(Label);
        // A span of zero or less would divide by zero; labels outside the axis range are not
        // shown.
        if (Span <= 0 || Value < Panel.X.Min || Value > Panel.X.Max)
            continue;
        // With the axis from 0 to 1000 and a plot at left 40, 400 wide, the value 250 stands at x
        // = 40 + 0.25 * 400 = 140.
        const qreal X = Plot.left() + (Value - Panel.X.Min) / Span * Plot.width();
        const qreal Width = Metrics.horizontalAdvance(Label);
        Boxes.append(QRectF(X - Width / 2, Plot.bottom() + 4, Width, Metrics.height()));
    }
    return Boxes;
}

void TEvolutionChart::Render(QPainter& Painter, const QRectF& Target) {
    // Laid out at the target's size in 96-dpi pixels, so that the text keeps its size against
    // the plots whatever the device's resolution; the view's layout comes back afterwards.
    const QPaintDevice* Device = Painter.device();
    // At 192 dpi the scale is 0.5, so an 800 by 600 target is laid out as a 400 by 300 figure;
    // without a device or dpi the scale is 1.
    const qreal Scale = Device && Device->logicalDpiX() > 0 ? 96.0 / Device->logicalDpiX() : 1;
    const QSizeF Figure = Target.size() * Scale;
    const QRectF Before = Panels->Scene.sceneRect();
    Panels->Layout(Figure);
    // Lines are drawn as paths only for this rendering; the view goes back to segments straight
    // after.
    Panels->SetStroke(TStroke::Path);
    Panels->Scene.render(&Painter, Target, QRectF(QPointF(0, 0), Figure), Qt::IgnoreAspectRatio);
    Panels->SetStroke(TStroke::Segments);
    // The layout is restored at the scene's earlier size, without the visibility flag that the
    // view's own layouts pass.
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
    // A hidden note, as after rows of one seed, reads as empty.
    return Panels->Note->isVisible() ? Panels->Note->text() : QString();
}

QString TEvolutionChart::Title(TPanel Panel) const {
    return (*Panels)[Panel].Title->text();
}

bool TEvolutionChart::Shown(TPanel Panel) const {
    return (*Panels)[Panel].Chart->isVisible();
}

QStringList TEvolutionChart::LegendNames(TPanel Panel) const {
    const TPanels& P = *Panels;
    const TLegend& Legend = Panel == TPanel::Population ? P.PopulationLegend
                            : Panel == TPanel::Angle    ? P.AngleLegend
                                                        : P.TurnLegend;
    QStringList Names;
    // Only the first Shown entries of the legend count; the rest are not read.
    for (std::size_t I = 0; I < Legend.Shown; ++I)
        Names << Legend.Entries[I].second->text();
    return Names;
}

QList<QList<QPointF>> TEvolutionChart::LinePieces(TPanel Panel, int Line) const {
    return ShownPieces((*Panels)[Panel].Lines.at(std::size_t(Line)));
}

void TEvolutionChart::showEvent(QShowEvent* Event) {
    QGraphicsView::showEvent(Event);
    // Laid out while hidden, the value axes kept every label: now they fit the plots.
    Panels->Layout(viewport()->size(), true);
}

void TEvolutionChart::resizeEvent(QResizeEvent* Event) {
    QGraphicsView::resizeEvent(Event);
    // Every resize lays the panels out again at the viewport's new size.
    Panels->Layout(viewport()->size(), isVisible());
}
