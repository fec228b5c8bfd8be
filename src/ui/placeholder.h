#pragma once
// A function that is not built yet opens this small window, which says so and closes
// through its own button.

#include "ui/functionwindow.h"

namespace ui {

class PlaceholderWindow : public FunctionWindow {
    Q_OBJECT
public:
    // objectName: the name of the window that will stand here (FrmMail, ...).
    PlaceholderWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
};

} // namespace ui
