#include "OverlayLegend.h"

#include "ChartScale.h"
#include "OverlayColours.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int Swatch = 12;      // pixels, a habit's square
constexpr int Gap = 6;          // pixels between an entry's parts
constexpr int EntryGap = 10;    // pixels between entries
constexpr int ScaleWidth = 80;  // pixels, the heat map's colour bar

QColor QtColour(wimmelfeld::TColor Colour) {
    return QColor(wimmelfeld::RedOf(Colour), wimmelfeld::GreenOf(Colour),
                  wimmelfeld::BlueOf(Colour));
}

// The legend's heading, which names the unit once: "60 Grad" at each of seven swatches made
// the legend wider than the history window at its least width.
const QString Heading = QStringLiteral("Gewohnheit in Grad:");

// The habits' turns in degrees, and the tie's name.
QString HabitName(int Habit) {
    return Habit == 0 ? QStringLiteral("unentschieden") : QString::number(60 * Habit);
}

} // namespace

TOverlayLegend::TOverlayLegend(QWidget* Parent) : QWidget(Parent) {
    setVisible(false);
}

void TOverlayLegend::SetPart(TPart Part) {
    FPart = Part;
    setVisible(Shown());
    updateGeometry();
}

bool TOverlayLegend::Shown() const {
    return FPart == TPart::Habits ? FOn.Colours : FOn.Heat;
}

void TOverlayLegend::ShowOverlays(wimmelfeld::TOverlayOptions On,
                                  const wimmelfeld::TFieldOverlays* Overlays) {
    FOn = On;
    FOverlays = Overlays;
    setVisible(Shown());
    updateGeometry();
    update();
}

QSize TOverlayLegend::sizeHint() const {
    const QFontMetrics Metrics = fontMetrics();
    int Width = 0;
    if (FPart == TPart::Habits) {
        Width += Metrics.horizontalAdvance(Heading) + Gap;
        for (int Habit = 1; Habit <= wimmelfeld::GeneCount + 1; ++Habit)
            Width += Swatch + Gap + Metrics.horizontalAdvance(HabitName(Habit % 7)) + EntryGap;
    } else
        Width += Metrics.horizontalAdvance(QStringLiteral("Aufenthalt: 1 ")) + ScaleWidth +
                 Metrics.horizontalAdvance(QStringLiteral(" 9 999 999"));
    return {Width, std::max(Metrics.height(), Swatch) + 4};
}

void TOverlayLegend::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    const QFontMetrics Metrics = fontMetrics();
    const int Middle = height() / 2;
    const int Baseline = Middle + (Metrics.ascent() - Metrics.descent()) / 2;
    int X = 0;
    const auto Text = [&](const QString& Words) {
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(X, Baseline, Words);
        X += Metrics.horizontalAdvance(Words);
    };
    if (FPart == TPart::Habits) {
        Text(Heading);
        X += Gap;
        // The six turns in the chart's order, then the tie.
        for (int Entry = 1; Entry <= wimmelfeld::GeneCount + 1; ++Entry) {
            const int Habit = Entry % 7;
            Painter.fillRect(X, Middle - Swatch / 2, Swatch, Swatch,
                             QtColour(wimmelfeld::HabitColour(Habit)));
            X += Swatch + Gap;
            Text(HabitName(Habit));
            X += EntryGap;
        }
    } else {
        const std::uint32_t Most = FOverlays ? FOverlays->Heat().Max() : 0;
        Text(QStringLiteral("Aufenthalt: 1 "));
        QLinearGradient Scale(X, 0, X + ScaleWidth, 0);
        for (std::size_t Step = 0; Step < wimmelfeld::HeatPalette.size(); ++Step)
            Scale.setColorAt(double(Step) / double(wimmelfeld::HeatPalette.size() - 1),
                             QtColour(wimmelfeld::HeatPalette[Step]));
        Painter.fillRect(X, Middle - Swatch / 2, ScaleWidth, Swatch, Scale);
        X += ScaleWidth;
        // Visits per pixel, logarithmic as the field's colours (FieldOverlays.cpp): the bar's
        // middle is the square root of the most. The unit is in the tooltip, for room.
        Text(QStringLiteral(" ") +
             wimmelfeld::charts::GroupedNumber(std::max<std::uint32_t>(Most, 1)));
    }
}
