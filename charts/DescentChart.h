// The small chart of a beast's line of descent: the six turn chances of each of its ancestors
// at birth, over the ticks of their births, as steps in the turn colours of the evolution
// chart (a chance holds from one birth to the next, the beast's own up to the tick shown);
// above them a strip of the region each was born in (green the garden, grey the open field),
// whose changes of colour mark where the line moved between the two; and a line at the
// ancestor under the mouse.
#pragma once

#include "Descent.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <optional>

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
    void Mark(std::optional<std::size_t> Step);

    std::optional<wimmelfeld::TDescent> Line;
    std::uint64_t Now = 0;
    std::optional<std::size_t> Hovered;
};
