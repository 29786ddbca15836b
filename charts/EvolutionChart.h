// The figure of a run's history: three panels over one tick axis. Top, the population (all
// beasts and those in the garden); middle, the mean turn chances of the garden's beasts;
// bottom, those of the open field's beasts. The window's history and the plotting program
// draw the same figure. Rows of several seeds (runs side by side) it draws summed up: each
// line the median across the seeds, in a band from the first to the third quartile. Another
// view of the turns (TurnView.h) shows the habit shares stacked to 100 % in the two turn
// panels, or the pooled mirror turns with a fourth panel below, the mean turning angle.
#pragma once

#include "ChartNames.h"
#include "Statistics.h"

#include <QGraphicsView>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

class TEvolutionChart : public QGraphicsView {
    Q_OBJECT

public:
    explicit TEvolutionChart(QWidget* Parent = nullptr);
    ~TEvolutionChart() override;

    // Shows Rows, ordered by tick; an empty span shows empty panels. A mean that a row leaves
    // undefined (a region without beasts) is a gap in its line. Rows of two seeds or more, at
    // most one row per seed and tick, show as the median and quartiles of SeedSummary.h with
    // a note of the seed count over the figure.
    void SetRows(std::span<const wimmelfeld::TStatisticsRow> Rows);
    // Draws a thin vertical line through the three plots after each of Ticks (the changes of a
    // run's conditions), where it lies within the rows' ticks; an empty span draws none. Names,
    // where given, say what changed at each: the lines' tooltips.
    void SetMarkers(std::span<const std::uint64_t> Ticks, const QStringList& Names = {});
    const std::vector<std::uint64_t>& Markers() const;
    // Draws a thin dashed line through the population plot at each of Ticks (the rows at which
    // the living's most recent common ancestor changed: a line took over), where it lies within
    // the rows' ticks, with a note beside the legend while one is drawn; an empty span draws
    // none.
    // Marks that would stand closer than a few pixels are thinned, the newest kept.
    void SetCoalescences(std::span<const std::uint64_t> Ticks);
    const std::vector<std::uint64_t>& Coalescences() const;
    // Where the coalescence marks are drawn (scene x, in tick order), the tooltips of the
    // change lines drawn, and where the tick axis's labels stand (in the top plot's chart),
    // for tests.
    QList<qreal> CoalescencePlaces() const;
    QStringList MarkerToolTips() const;
    QList<QRectF> TickLabelBoxes() const;
    // What the turn panels show from the next SetRows on: the mean chances (the default) or
    // the habit shares, of six turns or of the pooled four with the angle panel.
    void SetTurnView(wimmelfeld::charts::TTurnView View);
    wimmelfeld::charts::TTurnView TurnView() const;

    // Draws the whole figure into Target on Painter, as vectors where the painter allows
    // (SVG, PDF), independent of the view's own size and scroll position.
    void Render(QPainter& Painter, const QRectF& Target);

    // What the panels draw, for tests. Population: line 0 "alle", 1 "im Garten"; Garden and
    // Field: lines 0 to 5, the turns of 60 to 360 degrees (pooled: lines 0 to 3; shares: the
    // top of each layer); Angle: line 0 the garden, 1 the open field. A line's pieces in tick
    // order: each run of two rows or more between gaps is a line, a lone row between gaps a
    // dot. Bands: for shares, the layers.
    enum class TPanel { Population, Garden, Field, Angle };
    QList<QList<QPointF>> LinePieces(TPanel Panel, int Line) const;
    // A line's bands, for tests, in tick order: each stretch of two ticks or more where two
    // seeds or more give a value, its first quartiles and its third. None for one seed.
    struct TBand {
        QList<QPointF> Lower, Upper;
    };
    QList<TBand> BandPieces(TPanel Panel, int Line) const;
    // The note over the figure of several seeds' rows; empty for one seed.
    QString SummaryNote() const;
    // A panel's title, whether it is shown, and its legend's names as shown, for tests.
    QString Title(TPanel Panel) const;
    bool Shown(TPanel Panel) const;
    QStringList LegendNames(TPanel Panel) const;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    struct TPanels;
    TPanels* Panels;
};
