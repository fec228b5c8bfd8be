/*
 * Positions a window either inside its MDI frame's parent area or on the screen's available
 * geometry. ui::placeIn does the horizontal centring and the fractional top, and a fixed top
 * offset can then replace the vertical position. placeWhenShown defers this to the first Show
 * event through a one-shot Placer filter, while placeNow places the window at once.
 */
#include "system/placement.h"

#include "ui/shared.h"

#include "ui/widgets.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace sys {
namespace {

// A function window moves its frame inside the main window's client area, a top-level
// window moves on the screen.
void place(QWidget* window, double topFraction, int fixedTop)
{
    QWidget* moved = window;
    QRect area;
    if (auto* sub = ui::subWindowOf(window)) {
        moved = sub;
        // The frame moves in its parent's coordinates, so this area starts at the origin.
        area = QRect(QPoint(0, 0), sub->parentWidget()->size());
    } else if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    ui::placeIn(moved, area.size(), topFraction);
    // placeIn is given only the area's size, so its position is relative to the area. It is
    // shifted by the area's top-left corner: with availableGeometry starting at y 40 and a placed
    // y of 100, the window goes to y 140.
    QPoint at = moved->pos() + area.topLeft();
    if (fixedTop >= 0)
        at.setY(area.top() + fixedTop);
    moved->move(at);
}

class Placer : public QObject {
public:
    Placer(QWidget* window, double topFraction, int fixedTop)
        : QObject(window), m_topFraction(topFraction), m_fixedTop(fixedTop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            place(static_cast<QWidget*>(watched), m_topFraction, m_fixedTop);
            // The window is placed once, and deleteLater lets this event finish first. Because the
            // Placer is the window's child, it also goes away with a window that is never shown.
            deleteLater();
        }
        // The event is never consumed, so the window still shows normally.
        return false;
    }

private:
    double m_topFraction;
    int m_fixedTop;
};

} // namespace

void placeWhenShown(QWidget* window, double topFraction, int fixedTop)
{
    new Placer(window, topFraction, fixedTop);
}

void placeNow(QWidget* window, double topFraction, int fixedTop) { place(window, topFraction, fixedTop); }

int twipsToPixels(const QWidget* widget, int twips)
{
    // One inch is 1440 twips. At 96 dpi, 100 twips give qRound(6.67) = 7 pixels.
    return qRound(twips * widget->logicalDpiY() / 1440.0);
}

} // namespace sys
