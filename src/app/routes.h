#pragma once
// Which window each command opens. One function per destination, so that a window that
// arrives only has to be named here.

#include <QString>
#include <functional>

class QImage;
class QWidget;

// The window of that name (FrmFriend, FrmSjjl, ...); nullptr for an unknown name.
QWidget* createWindowNamed(const QString& name);
// The name of the window a toolbar key or a menu caption opens; empty for an unknown key.
QString windowForCommand(const QString& key);
// Lets every window open the others by name (ui::showWindowNamed, ui::openFrom);
// backgroundChanged takes a picture the background window stored.
void installWindowRoutes(std::function<void(const QImage&)> backgroundChanged);

// The windows the start-up routes to.
void openPasswordWindow(bool superUserChosen);
void openProfileWindow();
