#pragma once
// A function window that resets itself whenever the user comes back to it: `activated` runs
// the first time the window shows and every later time its child frame becomes the active
// one again after another function window was active. A dialog over the main window (the
// super-user password, a message box) does not count as leaving.

#include <functional>

class QWidget;

namespace ui {

void onActivation(QWidget* window, std::function<void()> activated);

} // namespace ui
