/*
 * Lays out its items left to right in lines, starting a new line when the next item would pass the
 * available width. Items and PushedRight are parallel lists that AddWidget, addItem and takeAt
 * keep in step. Arrange does the work both for heightForWidth, which only measures, and for
 * setGeometry, which also places each item at its size hint. Hidden items take no room and never
 * start a line.
 */
#include "FlowLayout.h"

#include <QWidget>

#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* Parent, int Spacing, int LineSpacing)
    : QLayout(Parent), Gap(Spacing), LineGap(LineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout() {
    // takeAt removes from both lists and returns nullptr once they are empty, which ends the loop.
    while (QLayoutItem* Item = takeAt(0))
        delete Item;
}

void TFlowLayout::AddWidget(QWidget* Widget, bool Right) {
    // Makes Widget a child of the layout's widget before it is listed.
    addChildWidget(Widget);
    Items.append(new QWidgetItem(Widget));
    PushedRight.append(Right);
    invalidate();
}

void TFlowLayout::addItem(QLayoutItem* Item) {
    Items.append(Item);
    // Items that come through QLayout's own path are never pushed right.
    PushedRight.append(false);
}

int TFlowLayout::count() const {
    return int(Items.size());
}

QLayoutItem* TFlowLayout::itemAt(int Index) const {
    return Index >= 0 && Index < Items.size() ? Items[Index] : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int Index) {
    if (Index < 0 || Index >= Items.size())
        return nullptr;
    // Keeps PushedRight index for index with Items.
    PushedRight.removeAt(Index);
    return Items.takeAt(Index);
}

Qt::Orientations TFlowLayout::expandingDirections() const {
    // The layout asks for no spare space in either direction.
    return {};
}

bool TFlowLayout::hasHeightForWidth() const {
    return true;
}

int TFlowLayout::heightForWidth(int Width) const {
    // Measures only: with Apply false nothing moves, and only the width limits the lines.
    return Arrange(QRect(0, 0, Width, 0), false);
}

QSize TFlowLayout::minimumSize() const {
    // The widest control alone on its line: narrower, a text would be cut.
    QSize Size;
    for (const QLayoutItem* Item : Items)
        if (!Item->isEmpty())
            Size = Size.expandedTo(Item->sizeHint());
    const QMargins Margins = contentsMargins();
    return Size + QSize(Margins.left() + Margins.right(), Margins.top() + Margins.bottom());
}

QSize TFlowLayout::sizeHint() const {
    // Everything on one line.
    int Width = 0, Height = 0;
    for (const QLayoutItem* Item : Items) {
        if (Item->isEmpty())
            continue;
        Width += (Width > 0 ? Gap : 0) + Item->sizeHint().width();
        Height = std::max(Height, Item->sizeHint().height());
    }
    const QMargins Margins = contentsMargins();
    return {Width + Margins.left() + Margins.right(), Height + Margins.top() + Margins.bottom()};
}

void TFlowLayout::setGeometry(const QRect& Rect) {
    QLayout::setGeometry(Rect);
    Arrange(Rect, true);
}

int TFlowLayout::Arrange(const QRect& Rect, bool Apply) const {
    const QRect Area = Rect.marginsRemoved(contentsMargins());
    int Top = Area.top();
    int I = 0;
    const int Count = int(Items.size());
    bool First = true;
    while (true) {
        while (I < Count && Items[I]->isEmpty())
            ++I;
        if (I == Count)
            break;
        if (!First)
            Top += LineGap;
        First = false;
        // One line: as many visible items as fit, at least one; the items from the first
        // pushed right on go to the line's right end.
        int Width = 0, Height = 0, End = I, Right = -1;
        for (; End < Count; ++End) {
            if (Items[End]->isEmpty())
                continue;
            const QSize Hint = Items[End]->sizeHint();
            const int Wider = Width + (Width > 0 ? Gap : 0) + Hint.width();
            // Width > 0 keeps the first item on a line even when it alone is wider than the area.
            if (Width > 0 && Wider > Area.width())
                break;
            if (PushedRight[End] && Right < 0)
                Right = End;
            Width = Wider;
            Height = std::max(Height, Hint.height());
        }
        if (Apply) {
            int X = Area.left();
            for (int K = I; K < End; ++K) {
                QLayoutItem* Item = Items[K];
                if (Item->isEmpty())
                    continue;
                if (K == Right)
                    X = std::max(X, Area.left() + Area.width() - Width + (X - Area.left()));
                const QSize Hint = Item->sizeHint();
                // Centred on the line, as a box layout centres a row's controls.
                Item->setGeometry(QRect(QPoint(X, Top + (Height - Hint.height()) / 2), Hint));
                X += Hint.width() + Gap;
            }
        }
        Top += Height;
        I = End;
    }
    const QMargins Margins = contentsMargins();
    // Top already starts at the top margin, so subtracting Area.top and adding both margins gives
    // the full height; an empty layout gives the margins alone.
    return Top - Area.top() + Margins.top() + Margins.bottom();
}
