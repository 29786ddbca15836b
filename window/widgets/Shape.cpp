#include "Shape.h"

#include <QPainter>

TShape::TShape(QWidget* Parent) : QWidget(Parent) {
    // Every pixel is painted below, so nothing of the parent needs to show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::setBrushColor(const QColor& Colour) {
    Brush = Colour;
    update();
}

void TShape::setPenColor(const QColor& Colour) {
    Pen = Colour;
    update();
}

void TShape::setPenWidth(int Pixels) {
    Width = qMax(0, Pixels);
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    // The outline is a ring of Width pixels along the edge, the fill everything inside it.
    Painter.fillRect(rect(), Pen);
    Painter.fillRect(rect().adjusted(Width, Width, -Width, -Width), Brush);
}
