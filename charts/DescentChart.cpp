#include "DescentChart.h"

#include "ChartPanel.h"
#include "ChartScale.h"

#include <QMouseEvent>
#include <QPainter>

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
    return {240, 160};
}

void TDescentChart::SetDescent(std::optional<wimmelfeld::TDescent> NewLine, std::uint64_t NewNow) {
    Line = std::move(NewLine);
    Now = Line ? std::max(NewNow, Line->Steps.back().Origin) : NewNow;
    Hovered.reset();
    Drawn = QPixmap();
    update();
}

QRectF TDescentChart::Plot() const {
    return QRectF(Left, Top, std::max(1.0, width() - Left - Right),
                  std::max(1.0, height() - Top - Bottom));
}

double TDescentChart::LastTick() const {
    const double First = Line ? double(Line->Steps.front().Origin) : 0;
    return std::max(double(Now), First + 10);
}

// The ticks from the seeded beast's birth to Now; a line of one tick a short axis of ten.
qreal TDescentChart::XOf(double Tick) const {
    const QRectF Area = Plot();
    const double First = Line ? double(Line->Steps.front().Origin) : 0;
    return Area.left() + (Tick - First) / (LastTick() - First) * Area.width();
}

std::optional<std::size_t> TDescentChart::StepAt(qreal X) const {
    const QRectF Area = Plot();
    if (!Line || X < Area.left() || X > Area.right())
        return std::nullopt;
    // The births are in tick order: the last one at or left of X, found by halving, so that a
    // mouse move costs a few dozen comparisons however long the line.
    const auto After = std::upper_bound(Line->Steps.begin(), Line->Steps.end(), X,
                                        [this](qreal At, const wimmelfeld::TDescentStep& Step) {
                                            return At < XOf(double(Step.Origin));
                                        });
    return After == Line->Steps.begin() ? 0 : std::size_t(After - Line->Steps.begin() - 1);
}

std::vector<TDescentChart::TTickLabel> TDescentChart::TickLabels() const {
    const QRectF Area = Plot();
    const QFontMetricsF Metrics(PixelFont(LabelPixels));
    const double First = Line ? double(Line->Steps.front().Origin) : 0;
    const double Last = LastTick();
    // No more labels than keep half a label's width between them, a label pushed in from
    // the plot's end included: the widest is the last one's.
    const qreal Widest =
        Metrics.horizontalAdvance(wimmelfeld::charts::GroupedNumber(std::uint64_t(Last)));
    const int Most = std::clamp(int(Area.width() / (1.5 * Widest)), 1, MostTickSteps);
    const double Step = TickStep(Last - First, Most);
    std::vector<TTickLabel> Labels;
    // Counted from the first rather than summed, so that a step below the doubles' spacing
    // cannot stand still.
    const double Start = std::ceil(First / Step) * Step;
    for (double K = 0, Tick = Start; Tick <= Last; Tick = Start + ++K * Step) {
        TTickLabel Label;
        Label.X = std::round(XOf(Tick)) + 0.5;
        Label.Text = wimmelfeld::charts::GroupedNumber(std::uint64_t(Tick));
        const qreal Width = Metrics.horizontalAdvance(Label.Text);
        Label.Box = QRectF(std::clamp(Label.X - Width / 2, 0.0, width() - Width), Area.bottom() + 4,
                           Width, Metrics.height());
        Labels.push_back(Label);
    }
    return Labels;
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
        update(); // the line's picture is kept: only the marker moves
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
    const qreal Ratio = devicePixelRatioF();
    if (Drawn.isNull() || Drawn.size() != size() * Ratio || Drawn.devicePixelRatio() != Ratio)
        PaintLine();
    QPainter Painter(this);
    Painter.drawPixmap(0, 0, Drawn);
    if (!Line)
        return;
    if (const auto Shown = Marked()) {
        const QRectF Area = Plot();
        const qreal At = std::round(XOf(double(Line->Steps[*Shown].Origin))) + 0.5;
        Painter.setPen(QPen(MarkerQColour, MarkerWidth));
        Painter.drawLine(QPointF(At, Area.top()), QPointF(At, Area.bottom()));
    }
}

namespace {

// The pixel column of the plot that x lies in.
int ColumnOf(qreal X) {
    return int(std::floor(X));
}

} // namespace

std::vector<QPointF> TDescentChart::TurnPoints(int Turn) const {
    std::vector<QPointF> Points;
    if (!Line)
        return Points;
    const QRectF Area = Plot();
    const auto YOf = [&Area](int Percent) {
        return Area.bottom() - Percent / PercentTop * Area.height();
    };
    const std::vector<wimmelfeld::TDescentStep>& Steps = Line->Steps;
    const std::size_t Count = Steps.size();
    const auto Chance = [&Steps, Turn](std::size_t I) {
        return Steps[I].Chances[std::size_t(Turn)];
    };
    // Steps: each chance level from its birth to the next, the last to Now. The births within
    // one pixel column become its first level, its lowest, its highest and its last, which is
    // all that the column can show of them.
    Points.reserve(std::min<std::size_t>(Count, std::size_t(Area.width()) + 2) *
                   MostPointsPerColumn);
    std::optional<int> Before; // the level that holds up to this column
    for (std::size_t I = 0; I < Count;) {
        const qreal X = XOf(double(Steps[I].Origin));
        const int Column = ColumnOf(X);
        int Lowest = Chance(I), Highest = Chance(I);
        std::size_t J = I + 1;
        qreal LastX = X;
        for (; J < Count; ++J) {
            const qreal Next = XOf(double(Steps[J].Origin));
            if (ColumnOf(Next) != Column)
                break;
            Lowest = std::min(Lowest, Chance(J));
            Highest = std::max(Highest, Chance(J));
            LastX = Next;
        }
        if (Before)
            Points.emplace_back(X, YOf(*Before));
        Points.emplace_back(X, YOf(Chance(I)));
        if (J - I > 1) {
            Points.emplace_back(LastX, YOf(Highest));
            Points.emplace_back(LastX, YOf(Lowest));
            Points.emplace_back(LastX, YOf(Chance(J - 1)));
        }
        Before = Chance(J - 1);
        I = J;
    }
    Points.emplace_back(XOf(LastTick()), YOf(*Before));
    return Points;
}

void TDescentChart::PaintLine() {
    const qreal Ratio = devicePixelRatioF();
    Drawn = QPixmap(size() * Ratio);
    Drawn.setDevicePixelRatio(Ratio);
    QPainter Painter(&Drawn);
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
    const double Last = LastTick();
    for (const TTickLabel& Label : TickLabels()) {
        Painter.setPen(QPen(GridGrey, 1));
        Painter.drawLine(QPointF(Label.X, Area.top()), QPointF(Label.X, Area.bottom()));
        Painter.setPen(Black);
        Painter.drawText(QPointF(Label.Box.left(), Label.Box.top() + Metrics.ascent()), Label.Text);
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
    // many for lines through the plot. A pixel column with births in both shows both, the
    // garden's above.
    for (std::size_t I = 0; I < Steps.size();) {
        const qreal From = XOf(double(Steps[I].Origin));
        const int Column = ColumnOf(From);
        bool Garden = Steps[I].Garden, Field = !Steps[I].Garden;
        std::size_t J = I + 1;
        for (; J < Steps.size() && ColumnOf(XOf(double(Steps[J].Origin))) == Column; ++J) {
            Garden = Garden || Steps[J].Garden;
            Field = Field || !Steps[J].Garden;
        }
        const qreal To = XOf(J < Steps.size() ? double(Steps[J].Origin) : Last);
        if (Garden && Field) {
            Painter.fillRect(QRectF(Column, StripTop, 1, StripHeight / 2), GardenBorn);
            Painter.fillRect(QRectF(Column, StripTop + StripHeight / 2, 1, StripHeight / 2),
                             FieldBorn);
            Painter.fillRect(
                QRectF(Column + 1, StripTop, std::max(To - Column - 1, 0.0), StripHeight),
                Steps[J - 1].Garden ? GardenBorn : FieldBorn);
        } else
            Painter.fillRect(QRectF(From, StripTop, std::max(To - From, 0.5), StripHeight),
                             Garden ? GardenBorn : FieldBorn);
        I = J;
    }
    Painter.setClipRect(Area);
    Painter.setRenderHint(QPainter::Antialiasing);
    for (int K = 0; K < wimmelfeld::GeneCount; ++K) {
        const std::vector<QPointF> Points = TurnPoints(K);
        Painter.setPen(LinePen(TurnColours[std::size_t(K)], TStroke::Segments));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawPolyline(Points.data(), int(Points.size()));
    }
}
