/*
 * Makes a panel's Qt Charts series and fills them with the figure's points. MakePanel builds one
 * chart with two axes, plus one line series and one scatter series for each line. ShowLine,
 * ShowBand and the stacked views then grow each line's pools of pieces and bands as needed,
 * rewrite their points in place and clear what is left over. Bands live on a second chart beneath
 * the main one, so AlignBandChart must follow each layout of the main chart to keep both plot
 * areas and axis ranges equal. SetTurnView renames and recolours the existing lines instead of
 * rebuilding them.
 */
#include "ChartPanel.h"

#include <QGraphicsLayout>
#include <QLegend>

#include <algorithm>
#include <cmath>

namespace wimmelfeld::charts {

// The chart must already hold Panel's X and Y axes (MakePanel adds them) before the series is tied
// to them.
void AttachSeries(TPanelChart& Panel, QAbstractSeries* Series) {
    Panel.Chart->addSeries(Series);
    Series->attachAxis(Panel.X.Axis);
    Series->attachAxis(Panel.Y.Axis);
}

// The border takes the fill colour, so each dot is one solid disc of DotSize.
void StyleDots(const TLine& Line) {
    Line.Dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    Line.Dots->setMarkerSize(DotSize);
    Line.Dots->setColor(Line.Colour);
    Line.Dots->setBorderColor(Line.Colour);
}

// The pool only grows: a Count at or below its size adds nothing, so repeated ShowLine calls reuse
// the same series.
void AddPieces(TPanelChart& Panel, TLine& Line, qsizetype Count, TStroke Stroke) {
    while (Line.Pieces.size() < Count) {
        auto* Piece = new QLineSeries;
        Piece->setName(Line.Name);
        AttachSeries(Panel, Piece);
        // After addSeries, which gives the series the theme's pen.
        Piece->setPen(LinePen(Line.Colour, Stroke));
        Line.Pieces.push_back(Piece);
    }
}

// New bands go on BandChart, never on Chart, so the loop needs Panel.BandChart (MakeBandChart)
// whenever Count exceeds the pool. The BandOpacity brush set here is replaced by ShowAreas when it
// fills a stacked layer.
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

void SetUpChart(QChart& Chart) {
    Chart.setAnimationOptions(QChart::NoAnimation);
    Chart.setBackgroundVisible(false); // the scene's white shows through, one for the figure
    Chart.setDropShadowEnabled(false);
    // With no margins, the plot area that Layout sets is exactly where the series draw.
    Chart.setMargins(QMargins());
    Chart.layout()->setContentsMargins(0, 0, 0, 0);
    Chart.setBackgroundRoundness(0);
    // Under a fixed plot area (Layout sets one) Qt Charts moves the axes to a new geometry only
    // while the plot area's background is visible: it is, but draws nothing.
    Chart.setPlotAreaBackgroundVisible(true);
    Chart.setPlotAreaBackgroundBrush(Qt::NoBrush);
    Chart.setPlotAreaBackgroundPen(Qt::NoPen);
}

// The copy runs in order: Chart's geometry, then its plot area, then X's and Y's ranges. The
// layout is then given its geometry at once, so the hidden axes, and with them the bands, match
// the visible ones right away.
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
    // One z step below Chart puts every band beneath every line of the panel.
    Panel.BandChart->setZValue(Panel.Chart->zValue() - 1);
    AlignBandChart(Panel);
}

// Every panel's x axis carries TickAxisTitle, and its title is a separate scene item that the
// figure's layout places.
TPanelChart MakePanel(QGraphicsScene& Scene, const QString& Title, const QString& YTitle,
                      const std::vector<TLineLooks>& Lines) {
    TPanelChart Panel;
    Panel.Chart = new QChart;
    QChart& Chart = *Panel.Chart;
    SetUpChart(Chart);

    Panel.X.Axis = MakeAxis(QtText(TickAxisTitle));
    Panel.Y.Axis = MakeAxis(YTitle);
    Chart.addAxis(Panel.X.Axis, Qt::AlignBottom);
    Chart.addAxis(Panel.Y.Axis, Qt::AlignLeft);

    // The figure draws its own legends (TLegend): one may serve two charts.
    Chart.legend()->setVisible(false);

    for (const TLineLooks& Looks : Lines) {
        TLine Line;
        Line.Name = QtText(Looks.Name);
        Line.Colour = QtColour(Looks.Colour);
        Panel.Lines.push_back(Line);
    }
    // Each line gets one piece at once, so even an empty line has a series with its name and pen.
    for (TLine& Line : Panel.Lines)
        AddPieces(Panel, Line, 1);
    // All dots come after all first pieces, so they stack above those pieces.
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

namespace {

using TStretches = std::vector<std::pair<QList<QPointF>, QList<QPointF>>>;

// Fills Line's areas with Stretches (lower and upper edges), in its colour at Opacity; the
// areas left over are cleared.
void ShowAreas(TPanelChart& Panel, TLine& Line, const TStretches& Stretches, qreal Opacity) {
    // With 3 stretches and 5 bands, bands 0 to 2 are filled and 3 and 4 are cleared.
    AddBands(Panel, Line, qsizetype(Stretches.size()));
    QColor Fill = Line.Colour;
    Fill.setAlphaF(Opacity);
    for (qsizetype I = 0; I < Line.Bands.size(); ++I) {
        QAreaSeries* Band = Line.Bands[I];
        if (I < qsizetype(Stretches.size())) {
            if (Band->brush() != QBrush(Fill)) // a band before, a layer now, or the other way
                Band->setBrush(Fill);
            Band->lowerSeries()->replace(Stretches[std::size_t(I)].first);
            Band->upperSeries()->replace(Stretches[std::size_t(I)].second);
        } else if (Band->upperSeries()->count() > 0) {
            Band->lowerSeries()->clear();
            Band->upperSeries()->clear();
        }
    }
}

// Edges(I) gives the I-th tick's lower and upper edge, or none for a gap: the stretches of two
// ticks or more between gaps.
template <typename TEdges> TStretches StretchesOf(std::size_t Count, TEdges Edges) {
    // A run of a single tick is dropped, because an area of one point has no width. For example,
    // edges at ticks 0, 1, gap, 3, gap, 5, 6, 7 give two stretches: ticks 0 to 1 and ticks 5 to 7.
    TStretches Stretches;
    QList<QPointF> Lower, Upper;
    const auto EndStretch = [&] {
        if (Lower.size() > 1)
            Stretches.emplace_back(std::move(Lower), std::move(Upper));
        // Both lists are reset even when nothing was moved, so a dropped lone tick does not start
        // the next stretch.
        Lower = {}, Upper = {};
    };
    for (std::size_t I = 0; I < Count; ++I) {
        const std::optional<std::pair<QPointF, QPointF>> At = Edges(I);
        if (!At) {
            EndStretch();
            continue;
        }
        Lower.append(At->first);
        Upper.append(At->second);
    }
    EndStretch();
    return Stretches;
}

// A turn panel's stacked shares at each tick: the tick and the tops of the first Count layers,
// none for a gap.
using TTops = std::vector<std::optional<std::pair<double, TTurnValues>>>;

// Line K shows the top of layer K as its line, and as its area the span from the top of layer K-1
// up to its own. Lines at K >= Count get only gaps, which clears their pieces, dots and areas. A
// tick with no tops is a gap on every line.
void ShowStacked(QGraphicsScene& Scene, TPanelChart& Panel, std::size_t Count, const TTops& Tops) {
    if (!Panel.BandChart)
        MakeBandChart(Scene, Panel);
    const std::size_t Ticks = Tops.size();
    for (std::size_t K = 0; K < Panel.Lines.size(); ++K) {
        TLine& Line = Panel.Lines[K];
        ShowLine(Panel, Line, Ticks, [&Tops, K, Count](std::size_t I) -> std::optional<QPointF> {
            if (K >= Count || !Tops[I])
                return std::nullopt;
            return QPointF(Tops[I]->first, Tops[I]->second[K]);
        });
        const TStretches Layers = StretchesOf(
            Ticks, [&Tops, K, Count](std::size_t I) -> std::optional<std::pair<QPointF, QPointF>> {
                if (K >= Count || !Tops[I])
                    return std::nullopt;
                // Layer 0 starts at 0. With tops 20, 55 and 100, layer 1 fills from 20 to 55.
                const double Below = K == 0 ? 0 : Tops[I]->second[K - 1];
                return std::pair{QPointF(Tops[I]->first, Below),
                                 QPointF(Tops[I]->first, Tops[I]->second[K])};
            });
        ShowAreas(Panel, Line, Layers, StackOpacity);
    }
}

// Unchanged looks return early, so repeated SetTurnView calls leave the series alone.
void SetLineLooks(TLine& Line, const QString& Name, const QColor& Colour) {
    if (Line.Name == Name && Line.Colour == Colour)
        return;
    Line.Name = Name;
    Line.Colour = Colour;
    for (QLineSeries* Piece : Line.Pieces) {
        Piece->setName(Name);
        // Pieces get the screen's Segments pen.
        Piece->setPen(LinePen(Colour, TStroke::Segments));
    }
    Line.Dots->setName(Name);
    StyleDots(Line);
    for (QAreaSeries* Band : Line.Bands)
        Band->setName(Name); // the brush follows when the band is filled (ShowAreas)
}

} // namespace

// A tick where fewer than two seeds give Series counts as a gap. At every other tick the area
// spans the spread's Lower to Upper.
void ShowBand(TPanelChart& Panel, TLine& Line, std::span<const TTickSummary> Ticks,
              std::size_t Series) {
    const TStretches Stretches =
        StretchesOf(Ticks.size(),
                    [&Ticks, Series](std::size_t I) -> std::optional<std::pair<QPointF, QPointF>> {
                        const TSpread& Spread = Ticks[I].Series[Series];
                        if (Spread.Seeds < 2)
                            return std::nullopt;
                        const double Tick = double(Ticks[I].Tick);
                        return std::pair{QPointF(Tick, Spread.Lower), QPointF(Tick, Spread.Upper)};
                    });
    ShowAreas(Panel, Line, Stretches, BandOpacity);
}

// Values[K][I] is the top of layer K at row I, and Count is the number of layers. Each Values[K]
// needs at least Rows.size() entries, and Count must fit in TTurnValues. A Count of 0 makes every
// tick a gap and so clears the panel.
void ShowStackedRows(QGraphicsScene& Scene, TPanelChart& Panel,
                     std::span<const TStatisticsRow> Rows,
                     const std::vector<std::vector<double>>& Values) {
    const std::size_t Count = Values.size();
    TTops Tops(Rows.size());
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        // Only the first layer is tested for NaN, and a NaN there makes the whole row a gap.
        if (Count == 0 || std::isnan(Values[0][I]))
            continue; // the region empty, the habits unknown
        TTurnValues Layers{};
        for (std::size_t K = 0; K < Count; ++K)
            Layers[K] = Values[K][I];
        Tops[I].emplace(double(Rows[I].Tick), Layers);
    }
    ShowStacked(Scene, Panel, Count, Tops);
}

void ShowStackedSummary(QGraphicsScene& Scene, TPanelChart& Panel, TRegion Region, TTurnView View,
                        std::span<const TTickSummary> Ticks) {
    // The region's series are consecutive: layer K's median and mean are read at First + K.
    const std::size_t First = Region == TRegion::Garden ? GardenSeries : FieldSeries;
    const std::size_t Count = TurnLineCount(View);
    TTops Tops(Ticks.size());
    for (std::size_t I = 0; I < Ticks.size(); ++I) {
        const TTickSummary& At = Ticks[I];
        // The shares of a tick come from the same rows: seeds whose region holds beasts with
        // known habits.
        if (At.Series[First].Seeds == 0)
            continue;
        TTurnValues Medians{}, Means{};
        for (std::size_t K = 0; K < Count; ++K) {
            Medians[K] = At.Series[First + K].Median;
            Means[K] = At.Series[First + K].Mean;
        }
        // StackedShares receives the Count medians and means and gives the stacked tops drawn at
        // this tick.
        Tops[I].emplace(double(At.Tick), StackedShares(Medians, Count, Means));
    }
    ShowStacked(Scene, Panel, Count, Tops);
}

namespace {

// The panel makers only choose a TFigurePanel; the title, the axis title and the lines all come
// from the figure's tables.
TPanelChart MakeFigurePanel(QGraphicsScene& Scene, TFigurePanel Panel) {
    return MakePanel(Scene, QtText(PanelTitle(Panel, {})), QtText(PanelAxisTitle(Panel, {})),
                     PanelLines(Panel, {}));
}

} // namespace

TPanelChart MakePopulationPanel(QGraphicsScene& Scene) {
    return MakeFigurePanel(Scene, TFigurePanel::Population);
}

// TRegion::Garden maps to the garden panel, and any other region maps to the field panel.
TPanelChart MakeTurnPanel(QGraphicsScene& Scene, TRegion Region) {
    return MakeFigurePanel(Scene,
                           Region == TRegion::Garden ? TFigurePanel::Garden : TFigurePanel::Field);
}

TPanelChart MakeAnglePanel(QGraphicsScene& Scene) {
    return MakeFigurePanel(Scene, TFigurePanel::Angle);
}

// Panel must come from MakePanel and hold at least as many lines as TurnLines(View) returns.
void SetTurnView(TPanelChart& Panel, TRegion Region, TTurnView View, bool Medians) {
    Panel.Title->setText(QtText(TurnTitle(Region, View, Medians)));
    Panel.Y.Axis->setTitleText(QtText(TurnAxisTitle(View)));
    const std::vector<TLineLooks> Lines = TurnLines(View);
    for (std::size_t K = 0; K < Lines.size(); ++K)
        SetLineLooks(Panel.Lines[K], QtText(Lines[K].Name), QtColour(Lines[K].Colour));
}

QList<QList<QPointF>> ShownPieces(const TLine& Line) {
    // A dot lies in a gap between pieces.
    QList<QList<QPointF>> Result;
    // Pieces with no points are skipped.
    for (const QLineSeries* Piece : Line.Pieces)
        if (Piece->count() > 0)
            Result.append(Piece->points());
    for (const QPointF& Dot : Line.Dots->points())
        Result.append(QList<QPointF>{Dot});
    // Each entry holds at least one point, so A[0] exists. Sorting by first x interleaves the
    // pieces with the dots, for example a piece from 0 to 4, then a dot at 6, then a piece from 8.
    std::sort(Result.begin(), Result.end(),
              [](const QList<QPointF>& A, const QList<QPointF>& B) { return A[0].x() < B[0].x(); });
    return Result;
}

} // namespace wimmelfeld::charts
