/*
 * Counts open function windows in a file-level counter shared by all instances. The constructor
 * adds one, and whichever comes first of closeWindow and the destructor takes it away. Placement
 * runs once, from the first showEvent.
 */
#include "ui/functionwindow.h"

#include "ui/shared.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

namespace ui {
namespace {
int g_open = 0;
}

FunctionWindow::FunctionWindow(const QString& name, const QString& caption, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    ++g_open;
}

FunctionWindow::~FunctionWindow()
{
    // A window already counted off by closeWindow is not counted off a second time.
    if (!m_closing)
        --g_open;
}

int FunctionWindow::openCount() { return g_open; }

QString FunctionWindow::openerCode() const { return property(kOpenerCodeProperty).toString(); }

void FunctionWindow::closeWindow()
{
    if (m_closing)
        return;
    m_closing = true;
    // A window that has closed no longer counts, even while the event loop has yet to delete it.
    --g_open;
    beforeClose();
    // The opener code is read before the frame is closed.
    const bool fromMainWindow = openerCode().isEmpty();
    closeFunctionWindow(this);
    // The menus unlock only when the closing window came from the main window and no function
    // window, whatever its opener, remains counted.
    if (fromMainWindow && g_open == 0)
        UnlockMainMenus();
}

void FunctionWindow::place()
{
    if (auto* sub = subWindowOf(this); sub && sub->mdiArea())
        sub->move(std::max(0, (sub->mdiArea()->width() - sub->width()) / 2), sub->y());
}

void FunctionWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    place();
}

} // namespace ui
