/*
 * Makes the figure's fonts, sized in pixels rather than points, and the pens of its lines:
 * LineWidth wide, flat caps, round joins, and for TStroke::Path a single dash longer than any
 * line.
 */
#include "ChartLooks.h"

namespace wimmelfeld::charts {

QFont PixelFont(int Pixels, bool Bold) {
    QFont Font(QtText(FontFamily));
    Font.setPixelSize(Pixels);
    Font.setBold(Bold);
    return Font;
}

QPen LinePen(const QColor& Colour, TStroke Stroke) {
    QPen Pen(Colour, LineWidth);
    if (Stroke == TStroke::Path)
        Pen.setDashPattern({1e6, 1});
    Pen.setCapStyle(Qt::FlatCap);
    Pen.setJoinStyle(Qt::RoundJoin);
    return Pen;
}

} // namespace wimmelfeld::charts
