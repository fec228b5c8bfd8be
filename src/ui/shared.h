#pragma once
// What every window shares: who opened whom, the super-user dialog's answer, first-use mode,
// and the locking of the main window's menus while a function window is open.

#include <QString>
#include <QtGlobal>
#include <functional>

class QMdiSubWindow;
class QWidget;

// 1 while set-up is incomplete (passwords or profile missing, factory super-user password).
extern qint16 FirstUseMode;
// The caller code given to the super-user dialog and its answer (1 = accepted).
extern QString PassCaller;
extern qint16 PassOk;
// Who opened the current function window from another one ("TeleLx", "SendM", "IEMail",
// "SrtxM"); the opened window reads it when it closes and clears it.
extern QString OpenedFrom;
// "SMail" while the mail composer was opened from the mail address book's send button.
extern QString MailOpenedFrom;

namespace ui {

// The main window as the function windows see it.
class MainFrame {
public:
    virtual ~MainFrame() = default;
    // Enables or disables the menus 查询浏览 and 系统维护, the command 退出系统 and the toolbar.
    virtual void setCommandsEnabled(bool query, bool system, bool exit, bool toolbar) = 0;
    // Shows a function window as a child of the main window (without a close box).
    virtual void showChild(QWidget* window) = 0;
    virtual QWidget* frameWidget() = 0;
};

void setMainFrame(MainFrame* frame);
MainFrame* mainFrame();

// Shows a function window: as a child of the main window when there is one, else on its own.
void showFunctionWindow(QWidget* window);
// The main window's child frame around a function window (through the scroll area a tall
// window gets), or nullptr for a window shown on its own.
QMdiSubWindow* subWindowOf(QWidget* window);
// Closes a function window (and the child frame around it).
void closeFunctionWindow(QWidget* window);

// Windows are opened by name (FrmSjjl, FrmMail, ...), so that one module never includes
// another module's window headers. The main window's routes install the factory; where
// there is none (a module's own tests), or it does not know the name, a placeholder window
// of that name stands in.
using WindowFactory = std::function<QWidget*(const QString& name)>;
void setWindowFactory(WindowFactory factory);

// The function window of that name that is open now, or nullptr.
QWidget* openWindowNamed(const QString& name);
// Function windows are single-instance: an open one of that name comes to the front;
// otherwise a new one is built and shown. Returns the window.
QWidget* showWindowNamed(const QString& name);
// Brings a shown window (and its child frame) to the front.
void bringToFront(QWidget* window);

// The property a window opened from another function window carries: the opener's code.
inline constexpr char kOpenerCodeProperty[] = "velnoriOpenerCode";

// Opens a window from another function window: OpenedFrom becomes `code`, the opener is
// disabled, and when the opened window goes, the opener is enabled again, OpenedFrom is
// cleared (when it still holds `code`) and `closed` runs (the opener's reload). The main
// menus' lock is left alone. Returns the opened window.
QWidget* openFrom(QWidget* opener, const QString& name, const QString& code,
                  std::function<void()> closed = {});

} // namespace ui

void LockMainMenus();
void UnlockMainMenus();
