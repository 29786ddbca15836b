#include "DescentChart.h"

#include "ChartPanel.h"
#include "ChartScale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace wimmelfeld::charts;

namespace {

// The layout in pixels: room for the percent labels on the left, the tick labels, the axis
// title and two rows of legend below.
constexpr qreal Left = 36;
constexpr qreal Right = 12;
constexpr qreal Top = 22; // the strip of the region at birth above the plot
constexpr qreal StripTop = 6;
constexpr qreal StripHeight = 10;
constexpr qreal Bottom = 76;
constexpr qreal LegendRowHeight = 17;
constexpr int MostTickSteps = 4; // labels such as "300 000" keep apart in a narrow plot

// Born in the garden: the garden's colour in the population panel; on the open field a grey
// between the grid's and the axes'.
inline const QColor GardenBorn = BluishGreen;
inline const QColor FieldBorn(0xAA, 0xAA, 0xAA);

} // namespace

TDescentChart::TDescentChart(QWidget* Parent) : QWidget(Parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TDescentChart::sizeHint() const {
    return {320, 300};
}

QSize TDescentChart::minimumSizeHint() const {
    return {240, 200};
}

void TDescentChart::SetDescent(std::optional<wimmelfeld::TDescent> NewLine, std::uint64_t NewNow) {
    Line = std::move(NewLine);
    Now = Line ? std::max(NewNow, Line->Steps.back().Origin) : NewNow;
    Hovered.reset();
    update();
}

QRectF TDescentChart::Plot() const {
    return QRectF(Left, Top, std::max(1.0, width() - Left - Right),
                  std::max(1.0, height() - Top - Bottom));
}

// The ticks from the seeded beast's birth to Now; a line of one tick a short axis of ten.
qreal TDescentChart::XOf(double Tick) const {
    const QRectF Area = Plot();
    const double First = Line ? double(Line->Steps.front().Origin) : 0;
    const double Last = std::max(double(Now), First + 10);
    return Area.left() + (Tick - First) / (Last - First) * Area.width();
}

std::optional<std::size_t> TDescentChart::StepAt(qreal X) const {
    const QRectF Area = Plot();
    if (!Line || X < Area.left() || X > Area.right())
        return std::nullopt;
    // The births are in tick order: the last one at or left of X.
    const auto After = std::upper_bound(Line->Steps.begin(), Line->Steps.end(), X,
                                        [this](qreal At, const wimmelfeld::TDescentStep& Step) {
                                            return At < XOf(double(Step.Origin));
                                        });
    return After == Line->Steps.begin() ? 0 : std::size_t(After - Line->Steps.begin() - 1);
}

std::optional<std::size_t> TDescentChart::Marked() const {
    if (Hovered)
        return Hovered;
    if (Line)
        return Line->Steps.size() - 1;
    return std::nullopt;
}

void TDescentChart::Mark(std::optional<std::size_t> Step) {
    const std::optional<std::size_t> Before = Marked();
    Hovered = Step;
    if (Marked() != Before) {
        update();
        if (const auto Shown = Marked())
            emit Marking(*Shown);
    }
}

void TDescentChart::mouseMoveEvent(QMouseEvent* Event) {
    Mark(StepAt(Event->position().x()));
    QWidget::mouseMoveEvent(Event);
}

void TDescentChart::leaveEvent(QEvent* Event) {
    Mark(std::nullopt);
    QWidget::leaveEvent(Event);
}

void TDescentChart::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::white);
    Painter.setFont(PixelFont(LabelPixels));
    const QRectF Area = Plot();
    const QFontMetricsF Metrics(Painter.font());

    // Percent: 0 to 100 as in the evolution chart's turn panels, so the two compare.
    for (double Percent = 0; Percent <= PercentTop; Percent += PercentStep) {
        const qreal Y = std::round(Area.bottom() - Percent / PercentTop * Area.height()) + 0.5;
        Painter.setPen(QPen(GridGrey, 1));
        Painter.drawLine(QPointF(Area.left(), Y), QPointF(Area.right(), Y));
        Painter.setPen(Black);
        const QString Label = QString::number(int(Percent));
        Painter.drawText(QPointF(Area.left() - 5 - Metrics.horizontalAdvance(Label),
                                 Y + Metrics.capHeight() / 2),
                         Label);
    }
    const double First = Line ? double(Line->Steps.front().Origin) : 0;
    const double Last = std::max(double(Now), First + 10);
    const double Step = TickStep(Last - First, MostTickSteps);
    for (double Tick = std::ceil(First / Step) * Step; Tick <= Last; Tick += Step) {
        const qreal X = std::round(XOf(Tick)) + 0.5;
        Painter.setPen(QPen(GridGrey, 1));
        Painter.drawLine(QPointF(X, Area.top()), QPointF(X, Area.bottom()));
        Painter.setPen(Black);
        const QString Label = GroupedNumber(std::uint64_t(Tick));
        const qreal Width = Metrics.horizontalAdvance(Label);
        Painter.drawText(QPointF(std::clamp(X - Width / 2, 0.0, width() - Width),
                                 Area.bottom() + 4 + Metrics.ascent()),
                         Label);
    }
    Painter.setPen(QPen(Black, 1));
    Painter.drawRect(Area.adjusted(0.5, 0.5, -0.5, -0.5));
    Painter.setFont(PixelFont(AxisTitlePixels));
    const QString XTitle = QStringLiteral("Takt der Geburt");
    Painter.drawText(QRectF(Area.left(), Area.bottom() + 20, Area.width(), 18), Qt::AlignHCenter,
                     XTitle);

    // Legend: the six turns in their colours, then the two regions of birth.
    Painter.setFont(PixelFont(LabelPixels));
    const qreal LegendTop = Area.bottom() + 40;
    qreal X = Area.left();
    for (int K = 0; K < wimmelfeld::GeneCount; ++K) {
        const QString Name = QString::number(60 * (K + 1));
        Painter.setPen(QPen(TurnColours[std::size_t(K)], 3));
        Painter.drawLine(QPointF(X, LegendTop + 8), QPointF(X + 10, LegendTop + 8));
        Painter.setPen(Black);
        Painter.drawText(QPointF(X + 13, LegendTop + 8 + Metrics.capHeight() / 2), Name);
        X += 17 + Metrics.horizontalAdvance(Name);
    }
    Painter.drawText(QPointF(X, LegendTop + 8 + Metrics.capHeight() / 2), QStringLiteral("Grad"));
    const qreal RegionTop = LegendTop + LegendRowHeight;
    X = Area.left();
    for (const bool Garden : {true, false}) {
        Painter.fillRect(QRectF(X, RegionTop + 3, 10, 10), Garden ? GardenBorn : FieldBorn);
        const QString Name =
            Garden ? QStringLiteral("im Garten geboren") : QStringLiteral("auf dem Feld");
        Painter.drawText(QPointF(X + 14, RegionTop + 8 + Metrics.capHeight() / 2), Name);
        X += 26 + Metrics.horizontalAdvance(Name);
    }
    if (!Line)
        return;

    const std::vector<wimmelfeld::TDescentStep>& Steps = Line->Steps;
    // The region at birth in a strip above the plot: where its colour changes, the line moved
    // between the garden and the open field. A move every few generations is common, too
    // many for lines through the plot.
    for (std::size_t I = 0; I < Steps.size(); ++I) {
        const qreal From = XOf(double(Steps[I].Origin));
        const qreal To = XOf(I + 1 < Steps.size() ? double(Steps[I + 1].Origin) : Last);
        Painter.fillRect(QRectF(From, StripTop, std::max(To - From, 0.5), StripHeight),
                         Steps[I].Garden ? GardenBorn : FieldBorn);
    }
    Painter.setClipRect(Area);
    Painter.setRenderHint(QPainter::Antialiasing);
    const auto YOf = [&Area](int Percent) {
        return Area.bottom() - Percent / PercentTop * Area.height();
    };
    // Steps: each chance level from its birth to the next, the last to Now.
    for (int K = 0; K < wimmelfeld::GeneCount; ++K) {
        QPainterPath Path;
        for (std::size_t I = 0; I < Steps.size(); ++I) {
            const qreal Y = YOf(Steps[I].Chances[std::size_t(K)]);
            const QPointF From(XOf(double(Steps[I].Origin)), Y);
            if (I == 0)
                Path.moveTo(From);
            else
                Path.lineTo(From);
            Path.lineTo(XOf(I + 1 < Steps.size() ? double(Steps[I + 1].Origin) : Last), Y);
        }
        Painter.setPen(LinePen(TurnColours[std::size_t(K)], TStroke::Segments));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawPath(Path);
    }
    if (const auto Shown = Marked()) {
        const qreal At = std::round(XOf(double(Steps[*Shown].Origin))) + 0.5;
        Painter.setRenderHint(QPainter::Antialiasing, false);
        Painter.setPen(QPen(MarkerColour, MarkerWidth));
        Painter.drawLine(QPointF(At, Area.top()), QPointF(At, Area.bottom()));
    }
}
