#pragma once

// The small pictures the program embeds next to its information page.

#include <QImage>

// The screen cursor shown over a beast: 32 × 32, white lines edged in black on a
// transparent ground, a crosshair with a small ring whose centre is the hot spot that the
// window sets (CrossHotSpotX and CrossHotSpotY in WindowLooks.h).
inline constexpr int CursorSize = 32;
QImage drawCrosshairCursor();

// The window's icon: 32 × 32 with a 256-entry palette, a yellow creature with an open,
// toothed mouth on the window's blue.
inline constexpr int IconSize = 32;
QImage drawMainIcon();

// The same creature for the desktop's icon theme: Size × Size, true colour, opaque.
inline constexpr int ThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
QImage drawThemeIcon(int Size);
// And as an SVG document on a view box of IconSize × IconSize units.
QByteArray drawScalableIcon();

// The field before the first new world: 800 × 600, 24-bit, every pixel the field colour
// (44, 61, 88).
QImage drawEmptyField();
