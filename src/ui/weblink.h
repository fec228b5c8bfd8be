#pragma once
// Web addresses as links: the test an address must pass to be opened (a scheme of its own,
// http:// or https://, and a dot), and the hand-over to the desktop's browser.

#include <QString>

namespace ui {

// An address the windows open and keep: "http://" or "https://" and a ".".
bool isWebAddress(const QString& text);

// Hands an address to the desktop's browser; a desktop that cannot open it is reported in
// the common error box. False when it was not opened.
bool openWebAddress(const QString& address);

} // namespace ui
