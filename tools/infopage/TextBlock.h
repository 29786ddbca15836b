#pragma once

// One paragraph of the page, broken into lines of a fixed measure with a fixed line pitch,
// so that every column of the page keeps one baseline rhythm.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

struct TextStyle {
    QFont font;
    QColor color;
    qreal lineHeight = 0; // pixels from one baseline to the next
};

// The text may mark words as bold with *asterisks* and join words with ~ (a no-break
// space); nothing else is interpreted.
class TextBlock {
public:
    TextBlock(const QString& markup, const TextStyle& style, qreal width);
    ~TextBlock();

    qreal height() const { return height_; }
    // The widest line, to check that nothing pokes out of its column.
    qreal widestLine() const;
    void draw(QPainter& painter, QPointF topLeft) const;

private:
    std::unique_ptr<QTextLayout> layout_;
    TextStyle style_;
    qreal width_ = 0;
    qreal height_ = 0;
};
