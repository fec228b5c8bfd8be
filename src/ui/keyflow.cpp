/*
 * Each registered widget has a Field rule in m_rules. m_owner maps every watched object, the
 * widget itself and an editable combo box's line edit, to that widget, so events from either reach
 * the same rule. The event filter selects text on focus-in and claims Enter, a swallowed Space and
 * Escape at ShortcutOverride time. On the KeyPress that follows, Space is dropped, Escape moves
 * the focus, and Enter runs the check before moving on. Registering a widget again replaces its
 * rule.
 */
#include "ui/keyflow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace ui {

KeyFlow::KeyFlow(QObject* parent) : QObject(parent) {}

KeyFlow& KeyFlow::field(QWidget* widget, const Field& rule)
{
    m_rules.insert(widget, rule);
    m_owner.insert(widget, widget);
    widget->installEventFilter(this);
    // An editable combo box types into its own line edit.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
        m_owner.insert(combo->lineEdit(), widget);
        combo->lineEdit()->installEventFilter(this);
    }
    // A destroyed widget loses only its rule; eventFilter checks m_rules, so the m_owner entries
    // left behind are ignored.
    connect(widget, &QObject::destroyed, this, [this, widget] { m_rules.remove(widget); });
    return *this;
}

KeyFlow& KeyFlow::field(QWidget* widget, QWidget* next, bool swallowSpace, Check check)
{
    Field rule;
    rule.next = next;
    rule.check = std::move(check);
    rule.swallowSpace = swallowSpace;
    return field(widget, rule);
}

void KeyFlow::focusSelect(QWidget* widget)
{
    // A null widget is ignored.
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(widget))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->selectAll();
}

void KeyFlow::focusSelectFirst(QWidget* widget, int n)
{
    widget->setFocus(Qt::OtherFocusReason);
    // Only a line edit gets the selection, clamped to its text length: n = 3 on "ab" selects both
    // characters.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setSelection(0, std::min(n, int(edit->text().size())));
}

bool KeyFlow::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* widget = m_owner.value(watched);
    if (!widget || !m_rules.contains(widget))
        return QObject::eventFilter(watched, event);
    // contains() was checked above, so operator[] never inserts here.
    const Field& rule = m_rules[widget];

    if (event->type() == QEvent::FocusIn && rule.selectOnEntry) {
        // Queued, so that a mouse click placing the cursor does not undo the selection.
        QPointer<QWidget> w = widget;
        QTimer::singleShot(0, this, [w] {
            if (!w || !w->hasFocus())
                return;
            if (auto* edit = qobject_cast<QLineEdit*>(w.data()))
                edit->selectAll();
            else if (auto* combo = qobject_cast<QComboBox*>(w.data()); combo && combo->lineEdit())
                combo->lineEdit()->selectAll();
        });
        // Returning false lets the widget still handle its focus-in.
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool space = key->key() == Qt::Key_Space && rule.swallowSpace;
    const bool escape = key->key() == Qt::Key_Escape && rule.escape;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the keys so that no default button or shortcut takes them first.
        if (enter || space || escape) {
            // An accepted ShortcutOverride makes Qt deliver the key to the widget as a KeyPress,
            // which the branches below then handle.
            event->accept();
            return true;
        }
        return false;
    }
    // A swallowed space is consumed and never typed.
    if (space)
        return true;
    if (escape) {
        focusSelect(rule.escape);
        return true;
    }
    // Any other key goes on to the widget.
    if (!enter)
        return QObject::eventFilter(watched, event);

    // Copy what the rule needs: the check may close the window and destroy this object.
    const Check check = rule.check;
    QPointer<QWidget> next = rule.next;
    // A failed check leaves the focus where the check put it. Enter is consumed in every case,
    // even when next is null.
    if (check && !check())
        return true;
    // The QPointer is null if the check destroyed the next field.
    if (next)
        focusSelect(next);
    return true;
}

} // namespace ui
