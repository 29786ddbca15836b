#include "Pictures.h"

#include "FieldPicture.h"
#include "WindowLooks.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// The window's and the field's colours; NativeOf gives them as 0xFFRRGGBB, Qt's QRgb.
const QColor WindowBlue = QColor::fromRgb(wimmelfeld::NativeOf(wimmelfeld::WindowFrameColor));
const QColor FieldColor = QColor::fromRgb(wimmelfeld::NativeOf(wimmelfeld::FieldColor));

// ---- cursor -------------------------------------------------------------------------

constexpr int RingRadius = 5; // pixels from the hot spot to the ring
constexpr int ArmOuter = 14;  // the crosshair spans pixels 2..30 both ways

// The ring as the midpoint circle algorithm draws it: one pixel thick, no corner pixels
// doubled, the same in all eight octants. Returns the first octant, from (0, r) on.
QList<QPoint> ringOctant(int r) {
    QList<QPoint> points;
    int x = 0;
    int y = r;
    int d = 1 - r;
    while (x <= y) {
        points.append(QPoint(x, y));
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    return points;
}

// The white strokes: the four arms of the cross, the ring around the hot spot and the hot
// spot itself. Everything is symmetric about the hot spot.
bool isCursorStroke(int x, int y) {
    const int dx = x - wimmelfeld::CrossHotSpotX;
    const int dy = y - wimmelfeld::CrossHotSpotY;
    if (dx == 0 && dy == 0)
        return true; // the dot that marks the exact point
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    if ((ax == 0 && ay > RingRadius && ay <= ArmOuter) ||
        (ay == 0 && ax > RingRadius && ax <= ArmOuter))
        return true;
    static const QList<QPoint> octant = ringOctant(RingRadius);
    for (const QPoint& p : octant) {
        if ((ax == p.x() && ay == p.y()) || (ax == p.y() && ay == p.x()))
            return true;
    }
    return false;
}

// ---- icon ---------------------------------------------------------------------------

// The creature is drawn at eight times the icon's size and averaged down, which gives
// clean edges at every size; for the window's icon its colours then go into a palette.
constexpr int Supersample = 8;

// The one drawing of the creature, on a square of IconSize × IconSize units of u pixels each:
// every icon, in every size and as SVG, comes from here.
void drawCreature(QPainter& p, qreal u) {
    p.setRenderHint(QPainter::Antialiasing, true);

    // Ground: the window's blue, a little lighter towards the top.
    QLinearGradient ground(0, 0, 0, IconSize * u);
    ground.setColorAt(0, WindowBlue.lighter(125));
    ground.setColorAt(1, FieldColor);
    p.fillRect(QRectF(0, 0, IconSize * u, IconSize * u), ground);

    const QColor yellow(255, 230, 0);
    const QColor yellowEdge(160, 120, 0);
    const QPointF centre(14.5 * u, 17.5 * u);
    const qreal radius = 11.5 * u;
    const qreal jaw = 38.0; // half the mouth's opening, in degrees

    // Feet and feelers first, so the body overlaps their roots.
    p.setPen(QPen(QColor(215, 170, 0), 1.6 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11 * u, 4.5 * u), QPointF(12.5 * u, 8 * u));
    p.drawLine(QPointF(17.5 * u, 3.5 * u), QPointF(16.5 * u, 7.5 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(yellow);
    p.drawEllipse(QPointF(11 * u, 4.5 * u), 1.6 * u, 1.6 * u);
    p.drawEllipse(QPointF(17.5 * u, 3.5 * u), 1.6 * u, 1.6 * u);
    p.setBrush(yellowEdge);
    p.drawEllipse(QPointF(9.5 * u, 28.8 * u), 3.0 * u, 1.6 * u);
    p.drawEllipse(QPointF(18.0 * u, 29.2 * u), 3.0 * u, 1.6 * u);

    // The body: a disc with a wedge cut out for the open mouth, facing right.
    QPainterPath body;
    body.moveTo(centre);
    body.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), jaw,
               360.0 - 2 * jaw);
    body.closeSubpath();
    QRadialGradient shade(centre - QPointF(4 * u, 5 * u), radius * 1.5);
    shade.setColorAt(0, QColor(255, 250, 150));
    shade.setColorAt(0.55, yellow);
    shade.setColorAt(1, QColor(230, 170, 0));
    p.setPen(QPen(yellowEdge, 0.9 * u));
    p.setBrush(shade);
    p.drawPath(body);

    // Inside of the mouth.
    QPainterPath mouth;
    mouth.moveTo(centre);
    mouth.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -jaw,
                2 * jaw);
    mouth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 16, 28));
    p.drawPath(mouth);

    // Teeth along both jaws, pointing into the mouth.
    auto along = [&](qreal degrees, qreal r) {
        const qreal a = degrees * std::numbers::pi / 180.0;
        return centre + QPointF(r * std::cos(a), -r * std::sin(a));
    };
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(150, 150, 160), 0.35 * u));
    const qreal toothHalf = 1.7 * u; // half a tooth's base along the jaw
    for (int side : {+1, -1}) {
        const qreal edge = side * jaw;
        for (qreal r : {4.8 * u, 7.8 * u, 10.6 * u}) {
            const QPointF base = along(edge, r);
            const QPointF dir = (along(edge, r + 1) - along(edge, r)); // one pixel along
            const QPointF unit = dir / std::hypot(dir.x(), dir.y());
            // Across the jaw, towards the middle of the mouth.
            const QPointF inward =
                side > 0 ? QPointF(unit.y(), -unit.x()) * -1.0 : QPointF(unit.y(), -unit.x());
            QPolygonF tooth;
            tooth << base - unit * toothHalf << base + unit * toothHalf
                  << base + inward * (3.0 * u * (r / (10.6 * u) * 0.4 + 0.6));
            p.drawPolygon(tooth);
        }
    }

    // The eye, above the mouth.
    p.setPen(QPen(QColor(60, 40, 0), 0.6 * u));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16.5 * u, 11 * u), 2.9 * u, 2.9 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(17.6 * u, 11.2 * u), 1.45 * u, 1.45 * u);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(18.1 * u, 10.5 * u), 0.5 * u, 0.5 * u);
}

// The creature at Size × Size pixels, true colour: drawn at Supersample times that size and
// each Supersample × Supersample block averaged, an exact box filter independent of Qt's
// scaler.
QImage drawCreatureImage(int Size) {
    QImage large(Size * Supersample, Size * Supersample, QImage::Format_RGB32);
    {
        QPainter p(&large);
        // Exact for the window's 32 × 32: u is then Supersample, as the icon was first drawn.
        drawCreature(p, qreal(Size) * Supersample / IconSize);
    }
    QImage small(Size, Size, QImage::Format_RGB32);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < Supersample; ++sy) {
                for (int sx = 0; sx < Supersample; ++sx) {
                    const QRgb c = large.pixel(x * Supersample + sx, y * Supersample + sy);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            constexpr int n = Supersample * Supersample;
            small.setPixel(x, y, qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
        }
    }
    return small;
}

// Puts an opaque image into a palette of exactly 256 entries. The icon has few colours
// besides the blends along its edges; if they do not fit, channels are coarsened step by
// step until they do, which costs nothing visible at this size.
QImage toPalette(const QImage& rgb) {
    for (int shift = 0; shift < 8; ++shift) {
        const int step = 1 << shift;
        auto reduce = [step](QRgb c) {
            auto q = [step](int v) { return std::min(255, (v + step / 2) / step * step); };
            return qRgb(q(qRed(c)), q(qGreen(c)), q(qBlue(c)));
        };
        QHash<QRgb, int> index;
        QList<QRgb> table;
        for (int y = 0; y < rgb.height(); ++y) {
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb c = reduce(rgb.pixel(x, y));
                if (!index.contains(c)) {
                    index.insert(c, int(table.size()));
                    table.append(c);
                }
            }
        }
        if (table.size() > 256)
            continue;
        // The unused entries are a grey ramp: a full 256-colour table, and one that no
        // reader can mistake for a greyscale image.
        for (int i = int(table.size()); i < 256; ++i)
            table.append(qRgb(i, i, i));
        QImage indexed(rgb.size(), QImage::Format_Indexed8);
        indexed.setColorTable(table);
        for (int y = 0; y < rgb.height(); ++y) {
            uchar* line = indexed.scanLine(y);
            for (int x = 0; x < rgb.width(); ++x)
                line[x] = uchar(index.value(reduce(rgb.pixel(x, y))));
        }
        return indexed;
    }
    Q_UNREACHABLE(); // one level per channel always fits
}

} // namespace

QImage drawCrosshairCursor() {
    QImage cursor(CursorSize, CursorSize, QImage::Format_ARGB32);
    cursor.fill(Qt::transparent);
    for (int y = 0; y < CursorSize; ++y) {
        for (int x = 0; x < CursorSize; ++x) {
            if (isCursorStroke(x, y)) {
                cursor.setPixel(x, y, qRgb(255, 255, 255));
                continue;
            }
            // A black edge around every white stroke keeps the cursor visible on the
            // yellow beasts as well as on the dark field.
            bool edge = false;
            for (int ny = y - 1; ny <= y + 1 && !edge; ++ny)
                for (int nx = x - 1; nx <= x + 1 && !edge; ++nx)
                    edge = isCursorStroke(nx, ny);
            if (edge)
                cursor.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return cursor;
}

QImage drawMainIcon() {
    return toPalette(drawCreatureImage(IconSize));
}

QImage drawThemeIcon(int Size) {
    return drawCreatureImage(Size).convertToFormat(QImage::Format_ARGB32);
}

QByteArray drawScalableIcon() {
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(IconSize, IconSize));
    generator.setViewBox(QRect(0, 0, IconSize, IconSize));
    generator.setTitle(QStringLiteral("Wimmelfeld"));
    generator.setDescription(QStringLiteral("A yellow beast with an open, toothed mouth"));
    {
        QPainter p(&generator);
        drawCreature(p, 1.0); // one unit of the view box per pixel of the window's icon
    }
    return svg.data();
}

QImage drawEmptyField() {
    QImage field(wimmelfeld::FieldWidth, wimmelfeld::FieldHeight, QImage::Format_RGB888);
    field.fill(FieldColor);
    return field;
}
