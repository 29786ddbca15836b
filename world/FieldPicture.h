// The field picture: the 800 x 600 raster on which the beasts live and which the window shows.
// It is also the only record of where food lies: a food pixel is a pixel of FoodColor.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

namespace wimmelfeld {

// A colour as $00BBGGRR: red in bits 0..7, green in 8..15, blue in 16..23.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    return TColor(Red) | TColor(Green) << 8 | TColor(Blue) << 16;
}
constexpr std::uint8_t RedOf(TColor C) {
    return C & 0xFF;
}
constexpr std::uint8_t GreenOf(TColor C) {
    return (C >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(TColor C) {
    return (C >> 16) & 0xFF;
}

constexpr TColor FieldColor = 0x583D2C; // 44, 61, 88: empty ground
constexpr TColor FoodColor = 0x808080;  // 128, 128, 128: one food pixel (a bacterium)
constexpr TColor BeastColor = 0x00FFFF; // 255, 255, 0: the square of a beast

constexpr int FieldWidth = 800;  // columns 0..799, left to right
constexpr int FieldHeight = 600; // rows 0..599, top to bottom

// Half-open like a canvas rectangle: columns Left..Right-1, rows Top..Bottom-1.
struct TRect {
    int Left, Top, Right, Bottom;
};

constexpr TRect Rect(int Left, int Top, int Right, int Bottom) {
    return TRect{Left, Top, Right, Bottom};
}

// A pixel as the raster stores it: the screen's native 32-bit word 0xFFRRGGBB, which on a
// little-endian machine lies in memory as the bytes B, G, R, 0xFF. A window paints such words
// without converting them (Qt's Format_RGB32 wants the top byte 0xFF); the world only ever
// sees TColor, converted where it crosses the picture's interface.
using TNativePixel = std::uint32_t;

constexpr TNativePixel NativeOf(TColor C) {
    return 0xFF000000u | TNativePixel(RedOf(C)) << 16 | TNativePixel(GreenOf(C)) << 8 |
           TNativePixel(BlueOf(C));
}
constexpr TColor ColorOf(TNativePixel P) {
    return RGB(std::uint8_t(P >> 16), std::uint8_t(P >> 8), std::uint8_t(P));
}

// The three colours of the rules in the raster's form, converted at compile time so that a
// tick's reads and writes of them cost no conversion.
constexpr TNativePixel NativeFieldColor = NativeOf(FieldColor);
constexpr TNativePixel NativeFoodColor = NativeOf(FoodColor);
constexpr TNativePixel NativeBeastColor = NativeOf(BeastColor);

// The raster with a canvas's drawing state (pen for outlines, brush for fills). Pixels are
// stored row by row as TNativePixel; Pixel and SetPixel speak TColor, so a colour written
// reads back unchanged (its unused top byte reads back as 0).
class TFieldPicture {
public:
    TFieldPicture();

    TColor PenColor = 0;   // black, as a fresh canvas
    TColor BrushColor = 0; // set to FieldColor by the first new world

    TColor Pixel(int X, int Y) const { return ColorOf(NativePixel(X, Y)); }
    void SetPixel(int X, int Y, TColor Colour) { SetNativePixel(X, Y, NativeOf(Colour)); }
    static constexpr bool Inside(int X, int Y) {
        return X >= 0 && X < FieldWidth && Y >= 0 && Y < FieldHeight;
    }

    // The same pixels in the raster's own form.
    TNativePixel NativePixel(int X, int Y) const {
        assert(Inside(X, Y));
        return Raster[Index(X, Y)];
    }
    void SetNativePixel(int X, int Y, TNativePixel Pixel) {
        assert(Inside(X, Y));
        Raster[Index(X, Y)] = Pixel;
    }

    // Fills the area with the brush colour; the part outside the raster is ignored.
    void FillRect(const TRect& Area);

    // Covers columns X1..X2-1 and rows Y1..Y2-1: the outermost ring in the pen colour, the
    // inside in the brush colour. The part outside the raster is ignored.
    void Rectangle(int X1, int Y1, int X2, int Y2);

    // Row-major raster for display: FieldWidth * FieldHeight native words (not TColor; read
    // colours through Pixel).
    const TNativePixel* NativeData() const { return Raster.data(); }

private:
    static constexpr std::size_t Index(int X, int Y) {
        return std::size_t(Y) * FieldWidth + std::size_t(X);
    }
    std::vector<TNativePixel> Raster;
};

// Sets the pen to Colour and draws Rectangle(X-1, Y-1, X+1, Y+1): the 2 x 2 square whose
// lower-right pixel is (X, Y), all four pixels of it outline. Runs twice per beast and tick,
// hence the direct writes for a square that lies wholly inside; the world passes one of the
// rules' constant colours, so the conversion folds away when this is inlined.
inline void MarkSquare(TFieldPicture& Picture, int X, int Y, TColor Colour) {
    Picture.PenColor = Colour;
    if (X >= 1 && Y >= 1 && X < FieldWidth && Y < FieldHeight) {
        const TNativePixel Native = NativeOf(Colour);
        Picture.SetNativePixel(X - 1, Y - 1, Native);
        Picture.SetNativePixel(X, Y - 1, Native);
        Picture.SetNativePixel(X - 1, Y, Native);
        Picture.SetNativePixel(X, Y, Native);
    } else {
        Picture.Rectangle(X - 1, Y - 1, X + 1, Y + 1);
    }
}

// True exactly when the pixel holds FoodColor; beasts and ground are never food.
inline bool IsFood(const TFieldPicture& Picture, int X, int Y) {
    return Picture.NativePixel(X, Y) == NativeFoodColor;
}

} // namespace wimmelfeld
