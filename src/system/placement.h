#pragma once
// Where the system windows put themselves when they open: centred horizontally, their top at
// a fraction of the free height (the area's height minus the window's own) or at a fixed
// distance from the top. A function window is placed in the main window's client area, a
// top-level window on the screen.

class QWidget;

namespace sys {

// Places window the first time it is shown. topFraction of the free height, or, when
// fixedTop is not negative, that many pixels from the top.
void placeWhenShown(QWidget* window, double topFraction, int fixedTop = -1);
// Places a shown window now (a function window's place()).
void placeNow(QWidget* window, double topFraction, int fixedTop = -1);

// Pixels of a length in twips, at the widget's logical resolution.
int twipsToPixels(const QWidget* widget, int twips);

} // namespace sys
