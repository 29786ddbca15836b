/*
 * Fills and outlines rectangles on the raster, clipping each to the field so that no write lands
 * outside it.
 */
#include "FieldPicture.h"

#include <algorithm>

namespace wimmelfeld {

TFieldPicture::TFieldPicture() : Raster(std::size_t(FieldWidth) * FieldHeight, NativeFieldColor) {}

void TFieldPicture::FillRect(const TRect& Area) {
    const int Left = std::max(Area.Left, 0), Right = std::min(Area.Right, FieldWidth);
    const int Top = std::max(Area.Top, 0), Bottom = std::min(Area.Bottom, FieldHeight);
    const TNativePixel Brush = NativeOf(BrushColor);
    for (int Y = Top; Y < Bottom; ++Y)
        for (int X = Left; X < Right; ++X)
            Raster[Index(X, Y)] = Brush;
}

void TFieldPicture::Rectangle(int X1, int Y1, int X2, int Y2) {
    const TNativePixel Pen = NativeOf(PenColor), Brush = NativeOf(BrushColor);
    for (int Y = std::max(Y1, 0); Y < std::min(Y2, FieldHeight); ++Y)
        for (int X = std::max(X1, 0); X < std::min(X2, FieldWidth); ++X) {
            // The ring is tested against the unclipped corners, so a side cut off by the field's
            // edge gets no pen pixels, and the brush runs to the edge.
            const bool Ring = X == X1 || X == X2 - 1 || Y == Y1 || Y == Y2 - 1;
            Raster[Index(X, Y)] = Ring ? Pen : Brush;
        }
}

} // namespace wimmelfeld
