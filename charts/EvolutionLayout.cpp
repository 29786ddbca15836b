#include "EvolutionPanels.h"

#include "ChartScale.h"

#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <tuple>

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
