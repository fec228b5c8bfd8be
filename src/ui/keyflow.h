#pragma once
// The keyboard conventions of the entry windows, configured per field:
//  - Enter never reaches the field; it runs the field's check and, when the check passes,
//    moves the focus to the next field, selecting the next text box's whole text;
//  - the space key may be swallowed (names, numbers and passwords hold no blanks);
//  - a text box selects its whole text when it gets the focus.
// A window describes its key table as a list of field() calls.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ui {

class KeyFlow : public QObject {
    Q_OBJECT
public:
    // Runs on Enter; returns true to move on to the next field. A check that fails shows
    // its message and puts the focus where it belongs itself.
    using Check = std::function<bool()>;

    struct Field {
        QWidget* next = nullptr;      // where Enter goes; nullptr: Enter is only swallowed
        Check check;                  // optional
        bool swallowSpace = false;
        bool selectOnEntry = true;    // text boxes select their whole text on focus
        QWidget* escape = nullptr;    // where Escape goes; nullptr: Escape is left alone
    };

    explicit KeyFlow(QObject* parent);

    KeyFlow& field(QWidget* widget, const Field& rule);
    // The common case: Enter moves to next when check passes; space swallowed when asked.
    KeyFlow& field(QWidget* widget, QWidget* next, bool swallowSpace = false, Check check = {});

    // Focus a field and select its whole text (text boxes and editable combo boxes).
    static void focusSelect(QWidget* widget);
    // Focus a text box with its first n characters selected.
    static void focusSelectFirst(QWidget* widget, int n);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QWidget*> m_owner;   // watched object -> registered field
    QHash<QWidget*, Field> m_rules;
};

} // namespace ui
