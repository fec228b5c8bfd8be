/*
 * Holds the program-wide state the windows share and a table that maps names to open function
 * windows, so each name has a single instance. Windows come from the installed factory or, when it
 * gives none, from a placeholder. Both showWindowNamed and openFrom first look the name up and
 * bring a visible window forward instead of building another. openFrom also disables the opener
 * until the opened window is destroyed.
 */
#include "ui/shared.h"

#include "ui/placeholder.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVariant>
#include <QWidget>

qint16 FirstUseMode = 0;
QString PassCaller;
qint16 PassOk = 0;
QString OpenedFrom;
QString MailOpenedFrom;

namespace ui {
namespace {
MainFrame* g_frame = nullptr;
WindowFactory g_factory;
// A QPointer turns null when its window is destroyed, so a closed window reads as not open without
// its entry being removed.
QHash<QString, QPointer<QWidget>> g_open;

QWidget* build(const QString& name)
{
    QWidget* w = g_factory ? g_factory(name) : nullptr;
    if (!w)
        w = new PlaceholderWindow(name, name);
    return w;
}
} // namespace

void setMainFrame(MainFrame* frame) { g_frame = frame; }
MainFrame* mainFrame() { return g_frame; }

void showFunctionWindow(QWidget* window)
{
    if (g_frame)
        g_frame->showChild(window);
    else
        window->show();
}

QMdiSubWindow* subWindowOf(QWidget* window)
{
    // This walks up through parents in between, such as a scroll area, and stops at the first
    // top-level widget.
    for (QWidget* w = window->parentWidget(); w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void closeFunctionWindow(QWidget* window)
{
    if (auto* sub = subWindowOf(window)) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
}

void setWindowFactory(WindowFactory factory) { g_factory = std::move(factory); }

QWidget* openWindowNamed(const QString& name)
{
    QWidget* w = g_open.value(name);
    // A hidden but living window counts as not open, so a new one is built and replaces it in the
    // table.
    return w && w->isVisible() ? w : nullptr;
}

void bringToFront(QWidget* window)
{
    if (auto* sub = subWindowOf(window); sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
    } else {
        window->raise();
        window->activateWindow();
    }
}

QWidget* showWindowNamed(const QString& name)
{
    if (QWidget* open = openWindowNamed(name)) {
        bringToFront(open);
        return open;
    }
    QWidget* w = build(name);
    g_open.insert(name, w);
    showFunctionWindow(w);
    return w;
}

QWidget* openFrom(QWidget* opener, const QString& name, const QString& code, std::function<void()> closed)
{
    if (QWidget* open = openWindowNamed(name)) {
        bringToFront(open);
        return open;
    }
    OpenedFrom = code;
    QWidget* w = build(name);
    w->setProperty(kOpenerCodeProperty, code);
    g_open.insert(name, w);
    if (opener) {
        opener->setEnabled(false);
        QObject::connect(w, &QObject::destroyed, opener, [opener, code, closed = std::move(closed)] {
            // OpenedFrom is cleared only if no later openFrom has put a different code there.
            if (OpenedFrom == code)
                OpenedFrom.clear();
            opener->setEnabled(true);
            if (closed)
                closed();
        });
    }
    showFunctionWindow(w);
    return w;
}

} // namespace ui

void LockMainMenus()
{
    if (auto* f = ui::mainFrame())
        f->setCommandsEnabled(false, false, false, false);
}

void UnlockMainMenus()
{
    auto* f = ui::mainFrame();
    if (!f)
        return;
    // In first-use mode only the system menu and the exit command stay enabled.
    if (FirstUseMode == 1)
        f->setCommandsEnabled(false, true, true, false);
    else
        f->setCommandsEnabled(true, true, true, true);
}
