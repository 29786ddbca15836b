#include "TextBlock.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// Splits "*bold*" markup into plain text and the ranges to set in bold; "~" becomes a
// no-break space, which keeps a number with its unit ("40~Energie") on one line.
QString parseMarkup(const QString& markup, QList<QTextLayout::FormatRange>* ranges) {
    QString plain;
    plain.reserve(markup.size());
    int boldStart = -1;
    for (const QChar c : markup) {
        if (c == u'~') {
            plain.append(QChar(0x00A0));
            continue;
        }
        if (c != u'*') {
            plain.append(c);
            continue;
        }
        if (boldStart < 0) {
            boldStart = int(plain.size());
        } else {
            QTextLayout::FormatRange range;
            range.start = boldStart;
            range.length = int(plain.size()) - boldStart;
            range.format.setFontWeight(QFont::Bold);
            ranges->append(range);
            boldStart = -1;
        }
    }
    Q_ASSERT(boldStart < 0); // an unpaired asterisk is a typing error in the page text
    return plain;
}

} // namespace

TextBlock::TextBlock(const QString& markup, const TextStyle& style, qreal width)
    : style_(style), width_(width) {
    QList<QTextLayout::FormatRange> ranges;
    const QString plain = parseMarkup(markup, &ranges);

    layout_ = std::make_unique<QTextLayout>(plain, style.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setAlignment(Qt::AlignLeft);
    layout_->setTextOption(option);
    layout_->setFormats(ranges);
    layout_->setCacheEnabled(true);

    // Lines sit on a fixed pitch; the first baseline lies one ascent below the top, so a
    // block's top edge is where its capitals begin, near enough.
    const QFontMetricsF metrics(style.font);
    layout_->beginLayout();
    int index = 0;
    for (;;) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const qreal baseline = std::round(metrics.ascent()) + index * style.lineHeight;
        line.setPosition(QPointF(0, baseline - line.ascent()));
        ++index;
    }
    layout_->endLayout();
    height_ = std::round(metrics.ascent()) + metrics.descent() + (index - 1) * style.lineHeight;
}

TextBlock::~TextBlock() = default;

qreal TextBlock::widestLine() const {
    qreal widest = 0;
    for (int i = 0; i < layout_->lineCount(); ++i)
        widest = std::max(widest, layout_->lineAt(i).naturalTextWidth());
    return widest;
}

void TextBlock::draw(QPainter& painter, QPointF topLeft) const {
    painter.save();
    painter.setPen(style_.color);
    // Whole-pixel baselines keep the hinted glyphs sharp at 1:1.
    layout_->draw(&painter, QPointF(std::round(topLeft.x()), std::round(topLeft.y())));
    painter.restore();
}
