/*
 * Brings a box into view by making every enclosing QTabWidget show the page that holds it, then
 * focuses the box and selects text. focusSelectFirstChars selects from the start in line edits,
 * editable combos and plain text edits. focusSelectAllOnPage leaves the selection to
 * KeyFlow::focusSelect.
 */
#include "ui/boxfocus.h"

#include "ui/keyflow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextCursor>

#include <algorithm>

namespace ui {

void showPageOf(QWidget* box)
{
    // A tab control keeps its pages in a stacked widget: page -> stack -> tab control.
    for (QWidget* w = box; w && w->parentWidget(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
    }
}

void focusSelectFirstChars(QWidget* box, int n)
{
    showPageOf(box);
    box->setFocus(Qt::OtherFocusReason);
    QLineEdit* line = qobject_cast<QLineEdit*>(box);
    // A combo that is not editable has no line edit, so it is only focused.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        line = combo->lineEdit();
    if (line) {
        line->setSelection(0, std::min(n, int(line->text().size())));
        return;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(box)) {
        QTextCursor cursor(text->document());
        // characterCount includes the final paragraph separator, so minus one gives the text
        // length. For "abc" and n 5, the selection ends at 3.
        cursor.setPosition(std::min(n, text->document()->characterCount() - 1), QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    }
}

void focusSelectAllOnPage(QWidget* box)
{
    showPageOf(box);
    KeyFlow::focusSelect(box);
}

} // namespace ui
