// A filled rectangle with an outline, painted on its parent like a label: Shape2, the brown
// backdrop of the simulation screen.
#pragma once

#include <QColor>
#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)

public:
    explicit TShape(QWidget* Parent = nullptr);

    QColor brushColor() const { return Brush; }
    void setBrushColor(const QColor& Colour);
    QColor penColor() const { return Pen; }
    void setPenColor(const QColor& Colour);
    // Outline width in logical pixels, drawn inside the shape's rectangle; 0 draws no outline.
    int penWidth() const { return Width; }
    void setPenWidth(int Pixels);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QColor Brush = Qt::white;
    QColor Pen = Qt::black;
    int Width = 1;
};
