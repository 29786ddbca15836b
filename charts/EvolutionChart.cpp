#include "EvolutionChart.h"

#include "ChartPanel.h"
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
#include <tuple>
#include <utility>
#include <vector>

using namespace wimmelfeld::charts;
using wimmelfeld::TStatisticsRow;

namespace {

// The panels in their order from the top; the angle panel is shown with the pooled turns only.
constexpr std::size_t PanelCount = 4;

} // namespace

struct TEvolutionChart::TPanels {
    QGraphicsScene Scene;
    std::array<TPanelChart, PanelCount> Charts;
    TLegend PopulationLegend;
    TLegend TurnLegend; // the garden's and the field's, which share their colours
    TLegend AngleLegend;
    TTurnView View;
    // Over the top plot's right end, for the rows of several seeds: what the lines and the
    // bands show and of how many seeds. Hidden for one seed.
    QGraphicsSimpleTextItem* Note = nullptr;
    // SetMarkers' ticks, and a pool of lines, three for each (one per plot), that only grows.
    std::vector<std::uint64_t> MarkerTicks;
    std::vector<QString> MarkerNames; // what changed at each, the lines' tooltips
    std::vector<QGraphicsLineItem*> MarkerLines;
    // SetCoalescences' ticks, their lines in the population plot (a pool that only grows) and
    // the legend's entry for them, shown while one of the lines is.
    std::vector<std::uint64_t> CoalescenceTicks;
    std::vector<QGraphicsLineItem*> CoalescenceLines;
    std::size_t CoalescencesShown = 0; // the first lines of the pool that are drawn
    qreal PlotWidth = 0;               // the plots' width as last laid out, pixels
    QGraphicsLineItem* CoalescenceSample = nullptr;
    QGraphicsSimpleTextItem* CoalescenceName = nullptr;

    TPanelChart& operator[](TPanel Panel) { return Charts[std::size_t(Panel)]; }
    const TPanelChart& operator[](TPanel Panel) const { return Charts[std::size_t(Panel)]; }

    // The figure's line of series S (SeedSummary.h's numbering).
    std::pair<TPanelChart*, TLine*> SeriesLine(std::size_t S);

    std::size_t ShownPanels() const { return View.Pooled ? PanelCount : PanelCount - 1; }
    // The angle panel's lines while it is hidden: a panel more or less makes the figure anew
    // (SetTurnView), so they need no points.
    bool IsHidden(std::size_t S) const { return !View.Pooled && S >= GardenAngleSeries; }
    bool IsStacked(std::size_t S) const {
        return View.Measure == TTurnMeasure::Shares && S >= GardenSeries && S < GardenAngleSeries;
    }
    // The panels, legends and note, shown as View has them.
    void Make();
    void ApplyView(bool Medians);
    // FitValues: the value axes' steps follow the plots' height. Only the view's: Qt Charts
    // draws a value axis's changed labels after its next layout, which a figure rendered for a
    // file at once would miss; a file's figure is tall enough for every label.
    void Layout(QSizeF Size, bool FitValues = false);
    void PlaceNote();
    void PlaceMarkers();
    void PlaceCoalescences();
    void SetStroke(TStroke Stroke);
    void SetAxes(double First, double Last, int Most);
    // The angle panel's title with LastAngles (none: without angles), shortened where the
    // figure is too narrow for it: the regions' short names, then the title alone.
    void FitAngleTitle();
    std::optional<std::pair<std::optional<double>, std::optional<double>>> LastAngles;
    // The value axes for the plots' height and the largest count, MostCount.
    void SetValueAxes();
    int MostCount = 0;
    qreal ShownPlotHeight = 0; // the plots' height as the view last showed them, pixels
    // The steps of the tick axis for a range up to Last: at most TickSteps, and no more than
    // keep the labels apart at the plots' width.
    int TickAxisSteps(double Last) const;
    void ShowRows(std::span<const TStatisticsRow> Rows);
    void ShowSummary(const TSeedSummary& Summary);
};

std::pair<TPanelChart*, TLine*> TEvolutionChart::TPanels::SeriesLine(std::size_t S) {
    using namespace wimmelfeld::charts;
    TPanelChart& Panel = S < GardenSeries        ? (*this)[TPanel::Population]
                         : S < FieldSeries       ? (*this)[TPanel::Garden]
                         : S < GardenAngleSeries ? (*this)[TPanel::Field]
                                                 : (*this)[TPanel::Angle];
    const std::size_t Line = S < GardenSeries        ? S
                             : S < FieldSeries       ? S - GardenSeries
                             : S < GardenAngleSeries ? S - FieldSeries
                                                     : S - GardenAngleSeries;
    return {&Panel, &Panel.Lines[Line]};
}

void TEvolutionChart::TPanels::SetStroke(TStroke Stroke) {
    for (TPanelChart& Panel : Charts)
        for (TLine& Line : Panel.Lines)
            for (QLineSeries* Piece : Line.Pieces)
                Piece->setPen(LinePen(Line.Colour, Stroke));
}

// Shows the panels, titles, axes and legends of View. Medians: the rows are several seeds'.
void TEvolutionChart::TPanels::ApplyView(bool Medians) {
    wimmelfeld::charts::SetTurnView((*this)[TPanel::Garden], TRegion::Garden, View, Medians);
    wimmelfeld::charts::SetTurnView((*this)[TPanel::Field], TRegion::Field, View, Medians);
    TurnLegend.Show((*this)[TPanel::Garden].Lines, TurnLineCount(View));
    // The tick axis is numbered under the lowest panel shown.
    TPanelChart& Field = (*this)[TPanel::Field];
    Field.X.Axis->setLabelsVisible(!View.Pooled);
    Field.X.Axis->setTitleVisible(!View.Pooled);
    TPanelChart& Angle = (*this)[TPanel::Angle];
    if (Angle.Chart->isVisible() != View.Pooled) {
        Angle.Chart->setVisible(View.Pooled);
    }
    Angle.Title->setVisible(View.Pooled);
    if (Angle.BandChart)
        Angle.BandChart->setVisible(View.Pooled);
    AngleLegend.Show(Angle.Lines, View.Pooled ? Angle.Lines.size() : 0);
}

void TEvolutionChart::TPanels::Layout(QSizeF Size, bool FitValues) {
    const std::size_t Count = ShownPanels();
    const qreal Width = std::max(Size.width(), LeftBand + LeastPlotWidth + RightBand);
    PlotWidth = Width - LeftBand - RightBand;
    // Fewer tick labels in a narrow figure, so that they never run together.
    for (TPanelChart& Panel : Charts)
        if (Panel.X.Max > Panel.X.Min)
            Panel.X.Set(Panel.X.Min, Panel.X.Max,
                        TickStep(Panel.X.Max - Panel.X.Min, TickAxisSteps(Panel.X.Max)));
    const qreal PlotHeight = std::max(
        (Size.height() - qreal(Count) * TitleBand - qreal(Count - 1) * PanelGap - BottomBand) /
            qreal(Count),
        LeastPlotHeight);
    if (FitValues) {
        ShownPlotHeight = PlotHeight;
        SetValueAxes();
    }
    FitAngleTitle();
    const qreal Pitch = TitleBand + PlotHeight + PanelGap;
    Scene.setSceneRect(0, 0, Width, qreal(Count) * Pitch - PanelGap + BottomBand);

    for (std::size_t I = 0; I < Count; ++I) {
        TPanelChart& Panel = Charts[I];
        const qreal Top = qreal(I) * Pitch;
        // Qt Charts cuts the y labels of a chart that ends a gap below its plot to "..." (in
        // the pooled view's four panels, and in the three of a window of 1366 x 768): each
        // chart reaches down as far as the lowest, over its neighbour's title, where it draws
        // nothing.
        const qreal Below = BottomBand;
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
    AngleLegend.Place(QPointF(LegendLeft, 3 * Pitch + TitleBand)); // beside the angle's plot
    PlaceNote();
    PlaceMarkers();
    PlaceCoalescences();

    // Qt Charts lays out its axes when its layout gets a geometry, which a resized chart asks
    // for by a posted event: give it now, so that a render straight after sees the new layout.
    for (std::size_t I = 0; I < Count; ++I) {
        TPanelChart& Panel = Charts[I];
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

void TEvolutionChart::TPanels::PlaceMarkers() {
    std::size_t Used = 0;
    for (std::size_t M = 0; M < MarkerTicks.size(); ++M) {
        const std::uint64_t Tick = MarkerTicks[M];
        for (std::size_t I = 0; I < ShownPanels(); ++I) {
            TPanelChart& Panel = Charts[I];
            const double Span = Panel.X.Max - Panel.X.Min;
            if (double(Tick) < Panel.X.Min || double(Tick) > Panel.X.Max || Span <= 0)
                continue;
            if (Used == MarkerLines.size()) {
                // Above the lines, which show through it: a change is read against the curves.
                QPen Pen(MarkerQColour, MarkerWidth);
                Pen.setCapStyle(Qt::FlatCap);
                MarkerLines.push_back(Scene.addLine(QLineF(), Pen));
                MarkerLines.back()->setZValue(Panel.Chart->zValue() + 1);
            }
            const QRectF Plot = Panel.Chart->plotArea().translated(Panel.Chart->pos());
            // On a pixel's middle, so that the line stays one pixel wide at 1:1.
            const qreal X =
                std::floor(Plot.left() + (double(Tick) - Panel.X.Min) / Span * Plot.width()) + 0.5;
            QGraphicsLineItem* Line = MarkerLines[Used++];
            Line->setLine(X, Plot.top(), X, Plot.bottom());
            Line->setToolTip(M < MarkerNames.size() ? MarkerNames[M] : QString());
            Line->setVisible(true);
        }
    }
    for (; Used < MarkerLines.size(); ++Used)
        MarkerLines[Used]->setVisible(false);
}

void TEvolutionChart::TPanels::PlaceCoalescences() {
    TPanelChart& Panel = (*this)[TPanel::Population];
    const double Span = Panel.X.Max - Panel.X.Min;
    const QRectF Plot = Panel.Chart->plotArea().translated(Panel.Chart->pos());
    // Marks closer than MarkGap pixels run together into a bar: from the newest back, a mark
    // is drawn only where it stands that far from the last one drawn.
    constexpr qreal MarkGap = 4;
    std::size_t Used = 0;
    qreal Drawn = HUGE_VAL;
    for (auto Each = CoalescenceTicks.rbegin(); Each != CoalescenceTicks.rend(); ++Each) {
        const std::uint64_t Tick = *Each;
        if (double(Tick) < Panel.X.Min || double(Tick) > Panel.X.Max || Span <= 0)
            continue;
        const qreal X =
            std::floor(Plot.left() + (double(Tick) - Panel.X.Min) / Span * Plot.width()) + 0.5;
        if (Drawn - X < MarkGap)
            continue;
        Drawn = X;
        if (Used == CoalescenceLines.size()) {
            // Dashed, so as not to be taken for a change of the conditions.
            QPen Pen(MarkerQColour, MarkerWidth, Qt::CustomDashLine);
            Pen.setDashPattern({MarkerDash, MarkerGap});
            Pen.setCapStyle(Qt::FlatCap);
            CoalescenceLines.push_back(Scene.addLine(QLineF(), Pen));
            CoalescenceLines.back()->setZValue(Panel.Chart->zValue() + 1);
        }
        QGraphicsLineItem* Line = CoalescenceLines[Used++];
        Line->setLine(X, Plot.top(), X, Plot.bottom());
        Line->setVisible(true);
    }
    CoalescencesShown = Used;
    const bool Any = Used > 0;
    for (; Used < CoalescenceLines.size(); ++Used)
        CoalescenceLines[Used]->setVisible(false);
    // Under the population's legend, in its column.
    const QPointF Below(Plot.right() + LegendInset, Plot.top() + PopulationLegend.Height() + 6);
    CoalescenceSample->setLine(Below.x(), Below.y() + 2, Below.x(),
                               Below.y() + 2 + 3 * LegendRow / 2);
    CoalescenceName->setPos(Below.x() + 8, Below.y());
    CoalescenceSample->setVisible(Any);
    CoalescenceName->setVisible(Any);
}

void TEvolutionChart::TPanels::Make() {
    TPanels& P = *this;
    P[TPanel::Population] = MakePopulationPanel(P.Scene);
    P[TPanel::Garden] = MakeTurnPanel(P.Scene, TRegion::Garden);
    P[TPanel::Field] = MakeTurnPanel(P.Scene, TRegion::Field);
    P[TPanel::Angle] = MakeAnglePanel(P.Scene);
    // One tick axis read at the bottom: the panels above keep its grid but not its numbers.
    for (TPanel Upper : {TPanel::Population, TPanel::Garden}) {
        P[Upper].X.Axis->setLabelsVisible(false);
        P[Upper].X.Axis->setTitleVisible(false);
    }
    P.PopulationLegend.Make(P.Scene, P[TPanel::Population].Lines);
    P.TurnLegend.Make(P.Scene, P[TPanel::Garden].Lines);
    {
        QPen Pen(MarkerQColour, MarkerWidth, Qt::CustomDashLine);
        Pen.setDashPattern({MarkerDash, MarkerGap});
        Pen.setCapStyle(Qt::FlatCap);
        P.CoalescenceSample = P.Scene.addLine(QLineF(), Pen);
        P.CoalescenceName = P.Scene.addSimpleText(QtText(wimmelfeld::figure::CoalescenceName),
                                                  PixelFont(LabelPixels));
        P.CoalescenceName->setBrush(Black);
        P.CoalescenceSample->setVisible(false);
        P.CoalescenceName->setVisible(false);
    }
    P.AngleLegend.Make(P.Scene, P[TPanel::Angle].Lines);
    P.ApplyView(false);
    P.Note = P.Scene.addSimpleText(QString(), PixelFont(LabelPixels));
    P.Note->setBrush(Black);
    P.Note->setVisible(false);
    P.Scene.setBackgroundBrush(Qt::white);
}

TEvolutionChart::TEvolutionChart(QWidget* Parent) : QGraphicsView(Parent), Panels(new TPanels) {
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
    setScene(nullptr);
    delete Panels;
}

void TEvolutionChart::SetRows(std::span<const wimmelfeld::TStatisticsRow> Rows) {
    TPanels& P = *Panels;
    if (wimmelfeld::charts::SeveralSeeds(Rows))
        P.ShowSummary(wimmelfeld::charts::SummariseSeeds(Rows, P.View));
    else
        P.ShowRows(Rows);
}

void TEvolutionChart::SetTurnView(TTurnView View) {
    if (View == Panels->View)
        return;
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
    SetRows({});
    Panels->Layout(viewport()->size(), isVisible());
}

TTurnView TEvolutionChart::TurnView() const {
    return Panels->View;
}

void TEvolutionChart::TPanels::FitAngleTitle() {
    QGraphicsSimpleTextItem* Title = (*this)[TPanel::Angle].Title;
    const QFontMetricsF Metrics(Title->font());
    const qreal Room = std::max(PlotWidth + RightBand, qreal(LeastPlotWidth));
    for (const TTitleLength Length : {TTitleLength::Full, TTitleLength::Short}) {
        const QString Text = QtText(
            LastAngles ? AngleTitle(LastAngles->first, LastAngles->second, Length) : AngleTitle());
        if (PlotWidth <= 0 || Metrics.horizontalAdvance(Text) <= Room) {
            Title->setText(Text);
            return;
        }
    }
    Title->setText(QtText(AngleTitle()));
}

void TEvolutionChart::TPanels::SetValueAxes() {
    const TValueAxes Axes = ValueAxes(MostCount, ShownPlotHeight);
    (*this)[TPanel::Population].Y.Set(0, Axes.CountTop, Axes.CountStep);
    (*this)[TPanel::Garden].Y.Set(0, PercentTop, Axes.PercentStep);
    (*this)[TPanel::Field].Y.Set(0, PercentTop, Axes.PercentStep);
    (*this)[TPanel::Angle].Y.Set(0, AngleTop, Axes.AngleStep);
}

int TEvolutionChart::TPanels::TickAxisSteps(double Last) const {
    const QFontMetricsF Metrics(PixelFont(LabelPixels));
    return wimmelfeld::figure::TickAxisSteps(
        PlotWidth, Metrics.horizontalAdvance(
                       wimmelfeld::charts::GroupedNumber(std::uint64_t(std::max(Last, 0.0)))));
}

// The same tick range First..Last in every panel, so that a tick lies at one x all the way
// down; a count axis that holds Most beasts.
void TEvolutionChart::TPanels::SetAxes(double First, double Last, int Most) {
    std::tie(First, Last) = TickRange(First, Last);
    const double XStep = TickStep(Last - First, TickAxisSteps(Last));
    for (TPanelChart& Panel : Charts)
        Panel.X.Set(First, Last, XStep);

    MostCount = Most;
    SetValueAxes();
    for (TPanelChart& Panel : Charts)
        AlignBandChart(Panel);
    PlaceMarkers();
    PlaceCoalescences();
}

void TEvolutionChart::TPanels::ShowRows(std::span<const TStatisticsRow> Rows) {
    int Most = 0;
    for (const TStatisticsRow& Row : Rows)
        Most = std::max(Most, Row.Stats.Population);
    SetAxes(Rows.empty() ? 0 : double(Rows.front().Tick),
            Rows.empty() ? 0 : double(Rows.back().Tick), Most);

    ApplyView(false);
    for (std::size_t S = 0; S < wimmelfeld::charts::SeriesCount; ++S) {
        if (IsStacked(S) || IsHidden(S))
            continue;
        auto [Panel, Line] = SeriesLine(S);
        ShowLine(*Panel, *Line, Rows.size(),
                 [&Rows, S, this](std::size_t I) -> std::optional<QPointF> {
                     if (const auto Value = wimmelfeld::charts::SeriesValue(Rows[I], S, View))
                         return QPointF(double(Rows[I].Tick), *Value);
                     return std::nullopt;
                 });
        ShowBand(*Panel, *Line, {}, S); // none of several seeds shown before
    }
    if (View.Measure == TTurnMeasure::Shares) {
        ShowStackedRows(Scene, (*this)[TPanel::Garden], TRegion::Garden, View, Rows);
        ShowStackedRows(Scene, (*this)[TPanel::Field], TRegion::Field, View, Rows);
    }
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
    SetAxes(Ticks.empty() ? 0 : double(Ticks.front().Tick),
            Ticks.empty() ? 0 : double(Ticks.back().Tick), int(std::ceil(Most)));

    ApplyView(true);
    for (std::size_t S = 0; S < wimmelfeld::charts::SeriesCount; ++S) {
        if (IsStacked(S) || IsHidden(S))
            continue;
        auto [Panel, Line] = SeriesLine(S);
        ShowLine(*Panel, *Line, Ticks.size(), [&Ticks, S](std::size_t I) -> std::optional<QPointF> {
            const wimmelfeld::charts::TSpread& Spread = Ticks[I].Series[S];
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
    LastAngles.reset();
    FitAngleTitle();
    Note->setText(QtText(wimmelfeld::figure::SummaryNote(Summary.Seeds)));
    Note->setVisible(true);
    PlaceNote();
}

void TEvolutionChart::SetMarkers(std::span<const std::uint64_t> Ticks, const QStringList& Names) {
    Panels->MarkerTicks.assign(Ticks.begin(), Ticks.end());
    Panels->MarkerNames.assign(Names.begin(), Names.end());
    Panels->PlaceMarkers();
}

const std::vector<std::uint64_t>& TEvolutionChart::Markers() const {
    return Panels->MarkerTicks;
}

void TEvolutionChart::SetCoalescences(std::span<const std::uint64_t> Ticks) {
    Panels->CoalescenceTicks.assign(Ticks.begin(), Ticks.end());
    Panels->PlaceCoalescences();
}

const std::vector<std::uint64_t>& TEvolutionChart::Coalescences() const {
    return Panels->CoalescenceTicks;
}

QList<qreal> TEvolutionChart::CoalescencePlaces() const {
    QList<qreal> Places;
    for (std::size_t I = Panels->CoalescencesShown; I-- > 0;)
        Places.append(Panels->CoalescenceLines[I]->line().x1());
    return Places;
}

QStringList TEvolutionChart::MarkerToolTips() const {
    QStringList Tips;
    for (const QGraphicsLineItem* Line : Panels->MarkerLines)
        if (Line->isVisible())
            Tips << Line->toolTip();
    return Tips;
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
        if (Span <= 0 || Value < Panel.X.Min || Value > Panel.X.Max)
            continue;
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
    Panels->Layout(viewport()->size(), isVisible());
}
