#include "Page.h"

#include "TextBlock.h"

#include "FieldPicture.h"
#include "WindowLooks.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace {

// Colours. The page sits on the window's dark field blue, so it is a light paper with dark
// text; its accents are the window's blue and the beasts' yellow.
const QColor Paper(248, 245, 238);
const QColor Ink(33, 37, 45);
const QColor SoftInk(92, 98, 110);
// The window's and the field's own; NativeOf gives them as 0xFFRRGGBB, Qt's QRgb.
const QColor WindowBlue = QColor::fromRgb(wimmelfeld::NativeOf(wimmelfeld::WindowFrameColor));
const QColor FieldBlue = QColor::fromRgb(wimmelfeld::NativeOf(wimmelfeld::FieldColor));
const QColor BeastYellow = QColor::fromRgb(wimmelfeld::NativeOf(wimmelfeld::BeastColor));
const QColor FoodGrey = QColor::fromRgb(wimmelfeld::NativeOf(wimmelfeld::FoodColor));
const QColor Tint(232, 236, 243); // WindowBlue thinned on the paper, for boxes
const QColor Rule(196, 203, 216);

// The grid of the page, in pixels.
constexpr int Margin = 56;
constexpr int ContentWidth = PageWidth - 2 * Margin;
constexpr int BandHeight = 104;
constexpr int Gutter = 32;
constexpr int RightWidth = 236;
constexpr int LeftWidth = ContentWidth - Gutter - RightWidth;
constexpr int LeftX = Margin;
constexpr int RightX = Margin + LeftWidth + Gutter;
constexpr int FooterTop = PageHeight - 52; // the rule above the closing lines

// Type sizes in pixels, for reading at 1:1 on screen.
constexpr int TitleSize = 50;
constexpr int SubtitleSize = 18;
constexpr int LeadSize = 17;
constexpr int HeadingSize = 18;
constexpr int BodySize = 14;
constexpr int SmallSize = 13;

constexpr int BodyPitch = 19;
constexpr int SectionGap = 14; // above each heading
constexpr int HeadingGap = 8;  // between heading and its first line
constexpr int ParagraphGap = 4;

QFont pageFont(int pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    // Vertical hinting snaps stems to whole rows without squeezing letter widths, which
    // keeps the grey of the text even at 15 pixels.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

TextStyle bodyStyle() {
    return {pageFont(BodySize), Ink, BodyPitch};
}

// The page is drawn as stacked blocks in two columns; each column remembers how far down
// it has got, and every block checks that it stays inside its column.
class Column {
public:
    Column(QPainter& painter, QStringList* problems, QString name, int x, int width, qreal top)
        : painter_(painter), problems_(problems), name_(std::move(name)), x_(x), width_(width),
          y_(top) {}

    QPainter& painter() const { return painter_; }
    int x() const { return x_; }
    qreal y() const { return y_; }
    void skip(qreal pixels) { y_ += pixels; }

    void text(const QString& markup, const TextStyle& style, int indent = 0) {
        TextBlock block(markup, style, width_ - indent);
        check(block, width_ - indent);
        block.draw(painter_, QPointF(x_ + indent, y_));
        y_ += block.height();
    }

    void heading(const QString& title) {
        y_ += SectionGap;
        text(title, {pageFont(HeadingSize, QFont::Bold), WindowBlue, 24});
        y_ += HeadingGap;
    }

    // A term in bold beside its explanation, as in a glossary.
    void entry(const QString& term, const QString& explanation, int termWidth) {
        const TextStyle style = bodyStyle();
        TextBlock termBlock(QStringLiteral("*") + term + QStringLiteral("*"), style, termWidth);
        TextBlock textBlock(explanation, style, width_ - termWidth);
        check(termBlock, termWidth);
        check(textBlock, width_ - termWidth);
        termBlock.draw(painter_, QPointF(x_, y_));
        textBlock.draw(painter_, QPointF(x_ + termWidth, y_));
        y_ += std::max(termBlock.height(), textBlock.height());
    }

    // Reports the column's end; the footer begins at `limit`.
    void finish(qreal limit) const {
        if (y_ <= limit)
            std::fprintf(stderr, "infopage: %s column: %.0f px to spare\n", qPrintable(name_),
                         limit - y_);
        else
            problems_->append(
                QStringLiteral("%1 column ends at %2, below %3").arg(name_).arg(y_).arg(limit));
    }

private:
    void check(const TextBlock& block, qreal width) {
        if (block.widestLine() > width + 0.5)
            problems_->append(QStringLiteral("%1 column: a line of %2 px in %3 px")
                                  .arg(name_)
                                  .arg(block.widestLine())
                                  .arg(width));
    }

    QPainter& painter_;
    QStringList* problems_;
    QString name_;
    int x_;
    int width_;
    qreal y_;
};

// The band at the top: the title on the window's blue, beside a corner of the world at
// twice its size: food scattered thinly, a rich disc of it, and a few beasts.
void drawBand(QPainter& p) {
    p.fillRect(QRect(0, 0, PageWidth, BandHeight), WindowBlue);

    constexpr int Scale = 2; // page pixels per field pixel in the band
    // A fixed seed: the page must come out the same on every run of the generator.
    QRandomGenerator random(7);
    const QRect titleZone(Margin - 10, 6, 410, 92);
    for (int i = 0; i < 260; ++i) {
        const int x = random.bounded(PageWidth / Scale) * Scale;
        const int y = random.bounded(BandHeight / Scale) * Scale;
        // Thin out towards the title on the left, and keep the title itself clear.
        if (random.bounded(PageWidth) > x || titleZone.contains(x, y))
            continue;
        p.fillRect(QRect(x, y, Scale, Scale), FoodGrey);
    }
    // The disc: the radius drawn uniformly, so the food thickens towards the middle, as it
    // does in the garden.
    const QPointF garden(728, 52);
    for (int i = 0; i < 400; ++i) {
        const double a = random.generateDouble() * 2 * std::numbers::pi;
        const double r = random.bounded(46.0);
        const int x = int(std::lround((garden.x() + r * std::sin(a)) / Scale)) * Scale;
        const int y = int(std::lround((garden.y() + r * std::cos(a)) / Scale)) * Scale;
        p.fillRect(QRect(x, y, Scale, Scale), FoodGrey);
    }
    static const QPoint beasts[] = {{704, 34}, {748, 64}, {722, 78}, {760, 30},
                                    {596, 24}, {640, 86}, {812, 94}};
    for (const QPoint& at : beasts)
        p.fillRect(QRect(at, QSize(2 * Scale, 2 * Scale)), BeastYellow);

    p.setPen(Qt::white);
    p.setFont(pageFont(TitleSize, QFont::Bold));
    p.drawText(QPoint(Margin - 3, 61), QStringLiteral("Wimmelfeld"));
    p.setPen(BeastYellow);
    p.setFont(pageFont(SubtitleSize));
    p.drawText(QPoint(Margin, 88),
               QStringLiteral("Natürliche Auslese auf einem Feld voller Tiere"));
}

// A beast and its six steps, enlarged: one cell is one field pixel. A beast is the 2 × 2
// square whose lower-right pixel is its position, and a step moves that position by
// (0,−2), (+2,−1), (+2,+1), (0,+2), (−2,+1) or (−2,−1); drawn to scale, the six squares
// it can reach close around it in a honeycomb.
void drawStepDiagram(QPainter& p, const QRect& box) {
    constexpr int Cell = 18; // pixels per field pixel
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(box), 8, 8);
    p.fillPath(tile, FieldBlue);
    p.setClipPath(tile);

    // The beast's position (a pixel corner in this drawing: the centre of its square).
    // Left of the middle, to leave room for the turning arrow on the right.
    const QPoint centre = box.center() + QPoint(-14, 1);
    const int left = centre.x() - ((centre.x() - box.left()) / Cell + 1) * Cell;
    const int top = centre.y() - ((centre.y() - box.top()) / Cell + 1) * Cell;

    // The field's pixels as a faint grid.
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    for (int x = left; x <= box.right() + Cell; x += Cell)
        p.drawLine(QPointF(x + 0.5, box.top()), QPointF(x + 0.5, box.bottom() + 1));
    for (int y = top; y <= box.bottom() + Cell; y += Cell)
        p.drawLine(QPointF(box.left(), y + 0.5), QPointF(box.right() + 1, y + 0.5));

    static const QPoint steps[6] = {{0, -2}, {2, -1}, {2, 1}, {0, 2}, {-2, 1}, {-2, -1}};
    const QFont numberFont = pageFont(17, QFont::Bold);
    p.setFont(numberFont);
    for (int k = 0; k < 6; ++k) {
        const QPoint c = centre + steps[k] * Cell;
        const QRectF square(c.x() - Cell + 0.5, c.y() - Cell + 0.5, 2 * Cell - 1, 2 * Cell - 1);
        p.fillRect(square, QColor(255, 255, 255, 30));
        QPen outline(QColor(255, 255, 255, 170), 1, Qt::DashLine);
        p.setPen(outline);
        p.drawRect(square);
        p.setPen(Qt::white);
        p.drawText(square, Qt::AlignCenter, QString::number(k + 1));
    }

    // One turn of 60 degrees, from step 2 to step 3: an arc round the honeycomb with its
    // arrowhead on the clockwise end. The angles are the steps' own directions on screen.
    {
        const qreal radius = 3.6 * Cell;
        const qreal from = std::atan2(1.0, 2.0) * 180.0 / std::numbers::pi; // step 2
        const qreal to = -from;                                             // step 3
        const QRectF orbit(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        const QColor arrow(255, 255, 255, 200);
        p.setPen(QPen(arrow, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.arcMoveTo(orbit, from - 6);
        arc.arcTo(orbit, from - 6, -(from - to - 12));
        p.drawPath(arc);
        const qreal end = (to + 6) * std::numbers::pi / 180.0;
        const QPointF tip = centre + QPointF(radius * std::cos(end), -radius * std::sin(end));
        // The tangent of a clockwise arc at angle a points along (sin a, cos a) on screen.
        const QPointF along(std::sin(end), std::cos(end));
        const QPointF across(along.y(), -along.x());
        QPolygonF head;
        head << tip + along * 5 << tip - along * 3 + across * 4 << tip - along * 3 - across * 4;
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        p.drawPolygon(head);
        p.setPen(BeastYellow);
        p.setFont(pageFont(13, QFont::Bold));
        const qreal mid = (from + to) / 2 * std::numbers::pi / 180.0;
        const QPointF label =
            centre + QPointF((radius + 20) * std::cos(mid), -(radius + 20) * std::sin(mid));
        p.drawText(QRectF(label.x() - 35, label.y() - 10, 70, 20), Qt::AlignCenter,
                   QStringLiteral("60 Grad"));
    }

    // The beast, its four pixels shown as four cells.
    p.fillRect(QRect(centre.x() - Cell, centre.y() - Cell, 2 * Cell, 2 * Cell), BeastYellow);
    p.setPen(QPen(QColor(150, 130, 0), 1));
    p.drawLine(QPointF(centre.x(), centre.y() - Cell), QPointF(centre.x(), centre.y() + Cell));
    p.drawLine(QPointF(centre.x() - Cell, centre.y()), QPointF(centre.x() + Cell, centre.y()));

    p.restore();
}

// A numbered instruction: the number in a small blue disc, the text beside it.
void drawStep(Column& column, int number, const QString& text) {
    constexpr int Indent = 30;
    const qreal top = column.y();
    QPainter& p = column.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(WindowBlue);
    p.drawEllipse(QRectF(column.x(), top - 1, 20, 20));
    p.setPen(Qt::white);
    p.setFont(pageFont(12, QFont::Bold));
    p.drawText(QRectF(column.x(), top - 1, 20, 20), Qt::AlignCenter, QString::number(number));
    p.restore();
    column.text(text, bodyStyle(), Indent);
}

// The history window and the time-lapse, across both columns at the foot of the page: the
// heading, then what the window shows and what to look for in it, the conditions and the
// views, each a paragraph across both columns.
qreal drawHistory(QPainter& p, QStringList* problems, qreal top) {
    Column heading(p, problems, QStringLiteral("history"), LeftX, ContentWidth, top);
    heading.heading(QStringLiteral("Verlauf und Zeitraffer"));
    Column shows(p, problems, QStringLiteral("history shows"), LeftX, ContentWidth, heading.y());
    shows.text(QStringLiteral("Die Schaltfläche „Verlauf“ oder F2 öffnet ein Fenster mit drei "
                              "Diagrammen über den Takten seit „Neu“: die Anzahl der Tiere, "
                              "auch im Garten, und die mittleren Drehchancen im Garten und auf "
                              "dem offenen Feld. F3 schaltet den Zeitraffer ein und aus: Eine "
                              "Million Takte vergehen in Sekunden. Achten Sie darauf, wie Garten "
                              "und Feld auseinanderdriften: Draußen wächst oft der Anteil von "
                              "360~Grad, im Garten der Anteil enger Drehungen. Doch jeder Lauf "
                              "geht anders."),
               bodyStyle());
    // The conditions, across both columns: where to change them, and when a change counts.
    Column conditions(p, problems, QStringLiteral("conditions"), LeftX, ContentWidth,
                      shows.y() + ParagraphGap);
    conditions.text(QStringLiteral("*Bedingungen:* Futter, Garten, Energie, Teilung und Mutation "
                                   "stellt „Bedingungen~…“ im Verlauf oder F4 ein, auch mit "
                                   "Voreinstellungen. Eine Änderung gilt vom nächsten Takt an, "
                                   "die der neuen Welt ab „Neu“."),
                    bodyStyle());
    // Last, across both columns: what else the history window shows and keeps, and the key.
    Column views(p, problems, QStringLiteral("views"), LeftX, ContentWidth,
                 conditions.y() + ParagraphGap);
    views.text(QStringLiteral("*Mehr im Verlauf:* „Farben“ färbt jedes Tier nach seiner "
                              "wahrscheinlichsten Drehung, „Spuren“ zeigt die Wege der letzten "
                              "200~Takte, „Aufenthalt“, wo die Tiere waren. „Film aufnehmen~…“ "
                              "hält das Feld als Film fest, „Stammbaum speichern~…“ die "
                              "Abstammung der lebenden Tiere. Die Leertaste wirkt wie „Weiter“ "
                              "und „Pause“."),
               bodyStyle());
    return views.y() - top;
}

// The section's height, measured by drawing it once out of sight.
qreal historyHeight() {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter sp(&scratch);
    QStringList ignored; // the real drawing reports the same faults
    return drawHistory(sp, &ignored, 0);
}

} // namespace

QImage drawInformationPage(QStringList* problems, int scale) {
    QImage page(PageWidth * scale, PageHeight * scale, QImage::Format_RGB32);
    page.fill(Paper);
    QPainter p(&page);
    // Everything below is laid out in the page's own 840 x 1011 units; the line breaks are
    // measured on a 1:1 scratch picture, so both sizes break their lines alike.
    p.scale(scale, scale);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    const QFontInfo resolved(pageFont(BodySize));
    if (resolved.family() != QStringLiteral("Liberation Sans"))
        problems->append(QStringLiteral("font resolved to %1, not Liberation Sans; install "
                                        "fonts-liberation2")
                             .arg(resolved.family()));

    drawBand(p);

    // The lead runs across both columns.
    Column lead(p, problems, QStringLiteral("lead"), Margin, ContentWidth, BandHeight + 16);
    lead.text(QStringLiteral("Auf einem Feld von 800~×~600~Bildpunkten wimmeln kleine gelbe "
                             "Tiere. Wie sie sich bewegen, erben sie – und über viele "
                             "Generationen setzt sich durch, was zum Ort passt."),
              {pageFont(LeadSize), Ink, 26});

    const qreal columnsTop = lead.y() + 2;
    const qreal footerLimit = FooterTop - 16;
    // The history section sits on the footer, so both columns must end above its top.
    const qreal historyTop = footerLimit - historyHeight();

    // Left: the rules.
    Column left(p, problems, QStringLiteral("left"), LeftX, LeftWidth, columnsTop);
    left.heading(QStringLiteral("Leben und Sterben"));
    constexpr int TermWidth = 82;
    left.entry(QStringLiteral("Bewegen"),
               QStringLiteral("In jedem Takt dreht sich das Tier um ein Vielfaches von "
                              "60~Grad und macht dann einen Schritt auf einen der sechs "
                              "Nachbarplätze im Bild rechts."),
               TermWidth);
    left.skip(ParagraphGap);
    left.entry(QStringLiteral("Fressen"),
               QStringLiteral("Landet es auf einer Bakterie, einem grauen Bildpunkt, bekommt "
                              "es 40~Energie. Jeder Schritt ohne Futter kostet 1~Energie; mehr "
                              "als 1\u202F500~Energie speichert kein Tier."),
               TermWidth);
    left.skip(ParagraphGap);
    left.entry(QStringLiteral("Teilen"),
               QStringLiteral("Ist es älter als 800~Takte und hat mehr als 800~Energie, "
                              "teilt es sich in zwei Hälften mit je halber Energie."),
               TermWidth);
    left.skip(ParagraphGap);
    left.entry(QStringLiteral("Sterben"),
               QStringLiteral("Sinkt seine Energie auf null, stirbt es. Die Tiere einer "
                              "neuen Welt beginnen mit 200~Energie; wer kein Futter findet, "
                              "ist nach 200~Schritten verhungert."),
               TermWidth);

    left.heading(QStringLiteral("Sechs Bewegungs-Gene"));
    left.text(QStringLiteral("Sechs Gene bestimmen, wie wahrscheinlich die sechs Drehungen "
                             "sind: um 60, 120, 180, 240, 300 und 360~Grad im Uhrzeigersinn. "
                             "Bei 360~Grad läuft das Tier geradeaus weiter, bei 180~Grad "
                             "kehrt es um. Zu Beginn sind alle sechs Chancen gleich, je 17~%."),
              bodyStyle());
    left.skip(ParagraphGap);
    left.text(QStringLiteral("Beide Hälften erben die Gene. Die erste ändert dabei den "
                             "Genwert eines zufälligen Gens um +1, 0 oder −1; die zweite ist "
                             "eine Kopie der schon veränderten ersten und ändert eines ihrer "
                             "Gene ebenso. So kann sie vom Tier vor der Teilung in zwei Genen "
                             "abweichen oder in einem um~2."),
              bodyStyle());

    left.heading(QStringLiteral("Was sich durchsetzt"));
    left.text(QStringLiteral("Auf dem offenen Feld ist das Futter karg und weit verstreut: "
                             "Hier setzen sich Tiere durch, die weit und geradeaus laufen. Im "
                             "*Garten* dagegen, der kleinen, reichen Scheibe nahe der linken "
                             "oberen Ecke, gewinnen Tiere, die im Kreis laufen – so bleiben "
                             "sie, wo das Futter dicht liegt."),
              bodyStyle());

    left.finish(historyTop);

    // Right: the diagram, the food rain, then how to look at one beast.
    Column right(p, problems, QStringLiteral("right"), RightX, RightWidth, columnsTop);
    right.skip(SectionGap + 4);
    const QRect diagram(RightX, int(right.y()), RightWidth, 116);
    drawStepDiagram(p, diagram);
    right.skip(diagram.height() + 10);
    right.text(QStringLiteral("Ein Tier und seine sechs Schritte, je 60~Grad "
                              "voneinander."),
               {pageFont(SmallSize), SoftInk, 17});

    right.heading(QStringLiteral("Futterregen"));
    right.text(QStringLiteral("Ständig regnen Bakterien zufällig herab: je Takt zwei "
                              "aufs Feld und vier in den Garten. Eine neue Welt beginnt mit dem "
                              "Futter von 16\u202F000 Schauern und 20~Tieren."),
               bodyStyle());

    // The box is drawn behind its text once the text's height is known: draw the text into
    // a scratch column first to measure, then paint the box and the text for real.
    right.skip(SectionGap);
    const qreal boxTop = right.y();
    constexpr int Padding = 16;
    auto fillBox = [&](Column& c) {
        c.text(QStringLiteral("Ein Tier betrachten"),
               {pageFont(HeadingSize, QFont::Bold), WindowBlue, 24});
        c.skip(HeadingGap + 2);
        drawStep(c, 1, QStringLiteral("Drücken Sie „Pause“."));
        c.skip(4);
        drawStep(c, 2, QStringLiteral("Setzen Sie das Fadenkreuz auf ein Tier."));
        c.skip(4);
        drawStep(c, 3, QStringLiteral("Drücken Sie die linke Maustaste."));
        c.skip(ParagraphGap);
        c.text(QStringLiteral("Rechts erscheinen Generation, Alter, Energie und die sechs "
                              "Chancen; „Schließen“ blendet sie aus."),
               bodyStyle());
    };
    {
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter sp(&scratch);
        QStringList ignored;
        Column measure(sp, &ignored, QStringLiteral("measure"), RightX + Padding,
                       RightWidth - 2 * Padding, boxTop + Padding);
        fillBox(measure);
        const qreal boxHeight = measure.y() - boxTop + Padding;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Tint);
        p.drawRoundedRect(QRectF(RightX, boxTop, RightWidth, boxHeight), 8, 8);
        p.restore();
    }
    Column box(p, problems, QStringLiteral("box"), RightX + Padding, RightWidth - 2 * Padding,
               boxTop + Padding);
    fillBox(box);
    right.skip(box.y() - boxTop + Padding);
    right.finish(historyTop);

    drawHistory(p, problems, historyTop);

    // The closing lines: where the idea comes from.
    p.fillRect(QRect(Margin, FooterTop, ContentWidth, 1), Rule);
    Column footer(p, problems, QStringLiteral("footer"), Margin, ContentWidth, FooterTop + 14);
    footer.text(QStringLiteral("Die Idee zu diesem Programm stammt aus der Kolumne einer "
                               "populärwissenschaftlichen Zeitschrift der 1980er Jahre."),
                {pageFont(SmallSize, QFont::Normal, true), SoftInk, 18});
    footer.finish(PageHeight - 20);

    p.end();
    return page;
}
