/*
 * A LinkBox filters the events of one line edit and of any areas given to plainOver. Pointer
 * movement over the box shows the link look when isLink accepts its text, and movement over an
 * area restores the plain look. The chosen mouse event on the box calls open. m_linked records
 * whether the link look was the last one applied.
 */
#include "ui/linkbox.h"

#include <QEvent>
#include <QLineEdit>

namespace ui {

LinkBox::LinkBox(QLineEdit* box, std::function<bool(const QString&)> isLink, TextLook link, Trigger trigger,
                 std::function<bool()> open)
    : QObject(box), m_box(box), m_isLink(std::move(isLink)), m_link(std::move(link)), m_trigger(trigger),
      m_open(std::move(open))
{
    // Mouse tracking makes MouseMove arrive without a button held. The LinkBox is a child of the
    // box, so it is destroyed with it.
    m_box->setMouseTracking(true);
    m_box->installEventFilter(this);
}

void LinkBox::setPlainLook(const TextLook& plain) { m_plain = plain; }

void LinkBox::plainOver(std::initializer_list<QWidget*> areas)
{
    for (QWidget* w : areas) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void LinkBox::showLink()
{
    m_linked = true;
    apply(m_link);
}

void LinkBox::showPlain()
{
    // Only a box showing the link look is switched back.
    if (!m_linked)
        return;
    m_linked = false;
    apply(m_plain);
}

void LinkBox::apply(const TextLook& look)
{
    QFont font = m_box->font();
    font.setUnderline(look.underline);
    font.setItalic(look.italic);
    if (look.pointSize > 0)
        font.setPointSize(look.pointSize);
    QPalette palette;
    // With an invalid colour, the palette stays default-constructed and replaces any palette the
    // box had.
    if (look.colour.isValid()) {
        palette = m_box->palette();
        palette.setColor(QPalette::Text, look.colour);
    }
    // Setting the same look again would make the box lay itself out on every pointer move.
    if (font != m_box->font())
        m_box->setFont(font);
    if (palette != m_box->palette())
        m_box->setPalette(palette);
    if (look.toolTip != m_box->toolTip())
        m_box->setToolTip(look.toolTip);
}

bool LinkBox::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != m_box) {
        if (type == QEvent::MouseMove || type == QEvent::Enter)
            showPlain();
        return false;
    }
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        // Text that is not a link leaves the current look unchanged.
        if (m_isLink(m_box->text()))
            showLink();
        return false;
    }
    const QEvent::Type trigger =
        m_trigger == Trigger::Press ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
    // open's result decides whether the box still sees the event.
    if (type == trigger && m_open)
        return m_open();
    return false;
}

} // namespace ui
