// A row of controls that wraps onto further lines when the window is too narrow for it, each
// control at its own preferred size, so that no text is cut at any width: the history
// window's rows of toggles and buttons. Items marked as pushed right (a spacer's job in a
// box layout) start the line's right-aligned part.
#pragma once

#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout {
public:
    // Spacing between controls on a line and between lines, pixels.
    explicit TFlowLayout(QWidget* Parent, int Spacing = 10, int LineSpacing = 6);
    ~TFlowLayout() override;

    // Widget after the widgets added so far; Right puts it, and those after it on its line,
    // at the line's right end.
    void AddWidget(QWidget* Widget, bool Right = false);

    void addItem(QLayoutItem* Item) override;
    int count() const override;
    QLayoutItem* itemAt(int Index) const override;
    QLayoutItem* takeAt(int Index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int Width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& Rect) override;

private:
    // Places the items within Rect when Apply, and returns the height they take.
    int Arrange(const QRect& Rect, bool Apply) const;

    QList<QLayoutItem*> Items;
    QList<bool> PushedRight;
    int Gap;
    int LineGap;
};
