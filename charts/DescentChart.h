// The small chart of a beast's line of descent: the six turn chances of each of its ancestors
// at birth, over the ticks of their births, as steps in the turn colours of the evolution
// chart (a chance holds from one birth to the next, the beast's own up to the tick shown);
// above them a strip of the region each was born in (green the garden, grey the open field),
// whose changes of colour mark where the line moved between the two; and a line at the
// ancestor under the mouse.
//
// A line of 10^5 generations has far more births than the plot has pixel columns: the chart
// draws each column's first, lowest, highest and last chance (what a pixel can show of them),
// keeps the picture of the line until the line or the size changes, and repaints only the
// marker over it when the mouse moves.
#pragma once

#include "Descent.h"

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class TDescentChart : public QWidget {
    Q_OBJECT

public:
    explicit TDescentChart(QWidget* Parent = nullptr);

    // Shows Line up to tick Now (at or after the beast's birth); none shows an empty plot.
    void SetDescent(std::optional<wimmelfeld::TDescent> Line, std::uint64_t Now);
    const std::optional<wimmelfeld::TDescent>& Descent() const { return Line; }
    // The step of the line whose chances hold at x (widget pixels): the last birth at or
    // before the tick there; none outside the plot or without a line.
    std::optional<std::size_t> StepAt(qreal X) const;
    // The step marked by a line, that of the mouse, or, while the mouse is elsewhere, the
    // beast's own.
    std::optional<std::size_t> Marked() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The points of the path that draws turn Turn (0..5) at the chart's present size: at most
    // MostPointsPerColumn in any pixel column of the plot, which keeps the column's extremes.
    std::vector<QPointF> TurnPoints(int Turn) const;
    static constexpr int MostPointsPerColumn = 5;
    // The labels of the tick axis: each tick's x, its text and where the text stands. Fewer in
    // a narrow chart, so that they never run together.
    struct TTickLabel {
        qreal X = 0;
        QString Text;
        QRectF Box;
    };
    std::vector<TTickLabel> TickLabels() const;

signals:
    // The marked step changed.
    void Marking(std::size_t Step);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    QRectF Plot() const;
    qreal XOf(double Tick) const;
    // The last tick of the axis: Now, or ten ticks past the first birth for a line of one tick.
    double LastTick() const;
    void Mark(std::optional<std::size_t> Step);
    // Everything but the marker, at the present size, into Drawn.
    void PaintLine();

    std::optional<wimmelfeld::TDescent> Line;
    std::uint64_t Now = 0;
    std::optional<std::size_t> Hovered;
    QPixmap Drawn; // the chart without its marker; null when out of date
};
