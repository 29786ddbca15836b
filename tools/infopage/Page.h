#pragma once

// The information page that the program shows on top at start: the rules of the world in
// German, a diagram of a beast's six steps, how to look at one beast, what the history
// window and the time-lapse show, and where the conditions of the world are changed.

#include <QImage>
#include <QStringList>

// The picture box that shows the page is exactly this size; the page is shown 1:1.
inline constexpr int PageWidth = 840;
inline constexpr int PageHeight = 1011;

// Draws the page. Faults of the layout (a font that did not resolve, a line wider than its
// column, a column that runs into the footer) are appended to *problems; the picture is
// drawn anyway so that it can be looked at. Scale 2 draws the same page, in the same layout,
// at twice the pixels for screens with a device pixel ratio above 1.
QImage drawInformationPage(QStringList* problems, int scale = 1);
