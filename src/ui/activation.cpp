/*
 * Attaches a watcher object, owned by the window, that runs a callback on the window's first Show.
 * After that it runs the callback whenever the window's MDI subwindow becomes active again after
 * another subwindow was active. It tracks m_active itself from QMdiArea::subWindowActivated, so a
 * repeated activation of the same subwindow does not fire the callback.
 */
#include "ui/activation.h"

#include "ui/shared.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace ui {
namespace {

class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget* window, std::function<void()> activated)
        : QObject(window), m_window(window), m_activated(std::move(activated))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Later Show events are ignored, and m_shown keeps the connection below from being made
        // twice.
        if (watched != m_window || event->type() != QEvent::Show || m_shown)
            return false;
        m_shown = true;
        // m_active is set before the first call, so a later activation signal for sub is not taken
        // as a return.
        m_active = true;
        if (auto* sub = ui::subWindowOf(m_window); sub && sub->mdiArea())
            connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* now) {
                // Nothing active: the last window closed or the area lost its windows.
                if (!now)
                    return;
                // back is true only when activation passes from another subwindow to this one. The
                // sequence sub, other, sub fires on the third signal, while sub, sub does not
                // fire.
                const bool back = now == sub && !m_active;
                m_active = now == sub;
                if (back)
                    m_activated();
            });
        m_activated();
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_activated;
    bool m_shown = false;
    bool m_active = false;
};

} // namespace

void onActivation(QWidget* window, std::function<void()> activated)
{
    new ActivationWatch(window, std::move(activated));
}

} // namespace ui
