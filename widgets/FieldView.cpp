#include "FieldView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <bit>

// A TColor $00BBGGRR lies in memory as the bytes R, G, B, 0 on a little-endian machine, which is
// QImage::Format_RGBX8888; that format paints its fourth byte as opaque, whatever it holds.
static_assert(std::endian::native == std::endian::little,
              "the field view wraps TColor memory as bytes R, G, B, X");
static_assert(sizeof(wimmelfeld::TColor) == 4);

TFieldView::TFieldView(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers the whole view
}

void TFieldView::ShowRaster(const wimmelfeld::TColor* Pixels) {
    // The const-data constructor never writes to the memory; only reading it is needed.
    Wrapped = QImage(reinterpret_cast<const uchar*>(Pixels), wimmelfeld::FieldWidth,
                     wimmelfeld::FieldHeight, wimmelfeld::FieldWidth * 4, QImage::Format_RGBX8888);
    update();
}

void TFieldView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    if (Wrapped.isNull()) {
        Painter.fillRect(Event->rect(), palette().window());
        return;
    }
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
