#pragma once
// Focusing a box that may sit on a tab page not shown now, and selecting the first
// characters of any kind of text box (line, editable combo, multi-line).

class QWidget;

namespace ui {

// Makes every tab page that holds box the current page of its tab control.
void showPageOf(QWidget* box);
// Shows the box's page, focuses the box and selects its first n characters (all of a
// shorter text).
void focusSelectFirstChars(QWidget* box, int n);
// Shows the box's page, focuses the box and selects its whole text.
void focusSelectAllOnPage(QWidget* box);

} // namespace ui
