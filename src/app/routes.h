#pragma once
// Which window each command opens. One function per destination, so that a window that
// arrives only has to be named here.

#include <QString>

class QWidget;

// The function window of a toolbar key or a menu caption; nullptr for an unknown key.
QWidget* createFunctionWindow(const QString& key);

// The windows the start-up routes to.
void openPasswordWindow(bool superUserChosen);
void openProfileWindow();
void openLoginWindow();
