#pragma once
// A text box that looks like a link while the pointer is over it and its text is an
// address, and that opens the address when it is pressed or double-clicked. Pointing at
// the surrounding areas gives it its plain look back. The contact window's web and mail
// boxes, the mail address book and the bookmarks use it, each with its own looks.

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QLineEdit;
class QWidget;

namespace ui {

// How a box's text is drawn.
struct TextLook {
    QColor colour;          // invalid: the system's window-text colour
    bool underline = false;
    bool italic = false;
    int pointSize = 0;      // 0: the box's own size
    QString toolTip;        // shown only while the look is on
};

class LinkBox : public QObject {
    Q_OBJECT
public:
    enum class Trigger { Press, DoubleClick };
    // isLink: whether the box's text is an address; open: runs on the trigger and returns
    // true when it used the mouse event up (so that the box does not see it).
    LinkBox(QLineEdit* box, std::function<bool(const QString&)> isLink, TextLook link, Trigger trigger,
            std::function<bool()> open);

    // The look the box gets back; by default the box's look when the link box was made.
    void setPlainLook(const TextLook& plain);
    // Pointing at any of these widgets gives the box its plain look back.
    void plainOver(std::initializer_list<QWidget*> areas);

    void showLink();
    void showPlain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const TextLook& look);

    QLineEdit* m_box;
    std::function<bool(const QString&)> m_isLink;
    TextLook m_link;
    TextLook m_plain;
    Trigger m_trigger;
    std::function<bool()> m_open;
    bool m_linked = false;
};

} // namespace ui
