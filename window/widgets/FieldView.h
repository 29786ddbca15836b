// Image1: shows the world's field picture 1:1 in logical pixels straight from the world's raster
// (no copy), and reports the mouse in field pixels.
#pragma once

#include "FieldPicture.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TFieldView : public QWidget {
    Q_OBJECT

public:
    explicit TFieldView(QWidget* Parent = nullptr);

    // Shows Pixels, FieldWidth x FieldHeight native words row by row (TFieldPicture's
    // NativeData), without copying them. The memory must stay valid while the view shows it;
    // after it changes, call update().
    void ShowRaster(const wimmelfeld::TNativePixel* Pixels);
    // The wrapper over the shown raster (null before ShowRaster).
    const QImage& Picture() const { return Wrapped; }
    // Called at the start of each paint, before the raster is drawn: the owner of a raster that
    // is painted for showing (the overlays) paints it only as often as the screen shows it.
    // None by default.
    void SetBeforePaint(std::function<void()> Prepare) { BeforePaint = std::move(Prepare); }

signals:
    // Positions are field pixels: column X, row Y. While a button is held the view keeps the
    // mouse, so moves also report points outside 0..FieldWidth-1 x 0..FieldHeight-1.
    void MouseMoved(int X, int Y);
    void MousePressed(Qt::MouseButton Button, int X, int Y);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    QImage Wrapped;
    std::function<void()> BeforePaint;
};
