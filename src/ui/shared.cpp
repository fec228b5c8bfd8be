#include "ui/shared.h"

#include <QMdiSubWindow>
#include <QWidget>

qint16 FirstUseMode = 0;
QString PassCaller;
qint16 PassOk = 0;
QString OpenedFrom;
QString MailOpenedFrom;

namespace ui {
namespace {
MainFrame* g_frame = nullptr;
}

void setMainFrame(MainFrame* frame) { g_frame = frame; }
MainFrame* mainFrame() { return g_frame; }

void showFunctionWindow(QWidget* window)
{
    if (g_frame)
        g_frame->showChild(window);
    else
        window->show();
}

void closeFunctionWindow(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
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
    if (FirstUseMode == 1)
        f->setCommandsEnabled(false, true, true, false);
    else
        f->setCommandsEnabled(true, true, true, true);
}
