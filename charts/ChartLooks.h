// The history figure's looks in Qt's terms: its colours as QColor (figure/FigureColours.h and
// the turns' of OverlayColours.h), its texts as QString, the fonts in pixels and the pens of its
// lines. For the charts of this folder only.
#pragma once

#include "ChartNames.h"
#include "FieldPicture.h"
#include "OverlayColours.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

#include <array>
#include <string_view>

namespace wimmelfeld::charts {

inline QColor QtColour(wimmelfeld::TColor Colour, int Alpha = 255) {
    return QColor(wimmelfeld::RedOf(Colour), wimmelfeld::GreenOf(Colour),
                  wimmelfeld::BlueOf(Colour), Alpha);
}
inline const QColor Black = QtColour(figure::AxisColour);
inline const QColor GridGrey = QtColour(figure::GridColour);
inline const QColor BluishGreen = QtColour(wimmelfeld::TurnColours[2]);
inline const QColor Blue = QtColour(wimmelfeld::TurnColours[4]);
inline const QColor MarkerQColour = QtColour(figure::MarkerColour, figure::MarkerAlpha);
// The turns in order 60 to 360 degrees (OverlayColours.h, shared with the field).
inline const std::array<QColor, GeneCount> TurnColours{
    QtColour(wimmelfeld::TurnColours[0]), QtColour(wimmelfeld::TurnColours[1]),
    QtColour(wimmelfeld::TurnColours[2]), QtColour(wimmelfeld::TurnColours[3]),
    QtColour(wimmelfeld::TurnColours[4]), QtColour(wimmelfeld::TurnColours[5])};

// Texts of the figure (UTF-8) as Qt's.
inline QString QtText(std::string_view Text) {
    return QString::fromUtf8(Text.data(), qsizetype(Text.size()));
}

QFont PixelFont(int Pixels, bool Bold = false);

// Qt Charts draws a solid line as one drawLine per pair of points: fast on screen (20 ms for
// the figure of 2048 rows), but 8 000 separate lines in an SVG of 600 rows. A dashed line it
// draws as a single path, which a vector file holds in a tenth of the bytes, but which the
// screen strokes ten times slower. So the view draws solid lines, and Render, for a file,
// lines that look solid but are a dash longer than any line (a million line widths).
enum class TStroke { Segments, Path };

QPen LinePen(const QColor& Colour, TStroke Stroke);

} // namespace wimmelfeld::charts
