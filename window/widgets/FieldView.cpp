#include "FieldView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

// The raster's words are 0xFFRRGGBB, which is QImage::Format_RGB32 on every machine: the
// screen's own form, so painting copies the pixels without converting them.
static_assert(sizeof(wimmelfeld::TNativePixel) == 4);
static_assert(wimmelfeld::NativeOf(wimmelfeld::RGB(0x12, 0x34, 0x56)) == 0xFF123456u);

TFieldView::TFieldView(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers the whole view
}

void TFieldView::ShowRaster(const wimmelfeld::TNativePixel* Pixels) {
    // The const-data constructor never writes to the memory; only reading it is needed.
    Wrapped = QImage(reinterpret_cast<const uchar*>(Pixels), wimmelfeld::FieldWidth,
                     wimmelfeld::FieldHeight, wimmelfeld::FieldWidth * 4, QImage::Format_RGB32);
    update();
}

void TFieldView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    if (Wrapped.isNull()) {
        Painter.fillRect(Event->rect(), palette().window());
        return;
    }
    if (BeforePaint)
        BeforePaint();
    // One field pixel per logical pixel; only the exposed part is drawn.
    const QRect Area = Event->rect();
    Painter.drawImage(Area.topLeft(), Wrapped, Area);
}

void TFieldView::mouseMoveEvent(QMouseEvent* Event) {
    const QPointF At = Event->position();
    emit MouseMoved(qFloor(At.x()), qFloor(At.y()));
}

void TFieldView::mousePressEvent(QMouseEvent* Event) {
    const QPointF At = Event->position();
    emit MousePressed(Event->button(), qFloor(At.x()), qFloor(At.y()));
}
