/*
 * Builds the controls the windows use and reads and writes their texts. Each make function creates
 * a widget under the given parent with the given object name and settings. The length-limited line
 * boxes and notes boxes watch their own textChanged signal and write back a corrected text, which
 * emits the signal once more and then passes unchanged. boxText and setBoxText choose the accessor
 * by the widget's type, and trimBox and trimToStored build on them, writing only when the text
 * changes. addField arranges boxes on a grid, and placeIn places windows in an area.
 */
#include "ui/widgets.h"

#include "ui/textutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QWidget>

namespace ui {

QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(objectName));
    // Enter presses a focused button, as it does in every window of the program.
    b->setAutoDefault(true);
    return b;
}

QLineEdit* makeLineEdit(QWidget* parent, const char* objectName, int maxLength, bool password)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(objectName));
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
        // The limit counts UTF-16 units: a paste that reaches it inside a character outside
        // the BMP (an emoji, a rare name character) leaves half of it, which would be stored
        // as "?". The half goes.
        QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& text) {
            QString whole;
            whole.reserve(text.size());
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text.at(i);
                if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                    whole += c;
                    whole += text.at(++i);
                } else if (!c.isSurrogate()) {
                    whole += c;
                }
            }
            // Only a text that lost a lone surrogate is written back. setText emits textChanged
            // again, and the cleaned text keeps its size, which ends the loop. The cursor is
            // clamped to the shorter text.
            if (whole.size() != text.size()) {
                const int cursor = std::min(e->cursorPosition(), int(whole.size()));
                e->setText(whole);
                e->setCursorPosition(cursor);
            }
        });
    }
    if (password) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    return e;
}

QComboBox* makeCombo(QWidget* parent, const char* objectName, int maxLength)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(objectName));
    c->setEditable(true);
    // With NoInsert, pressing Enter after typing does not add the typed text to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays as typed: no completion from the list.
    c->setCompleter(nullptr);
    if (maxLength > 0)
        c->lineEdit()->setMaxLength(maxLength);
    return c;
}

QTabWidget* makeTabs(QWidget* parent, const char* objectName, const QStringList& captions)
{
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QString::fromUtf8(objectName));
    for (const QString& caption : captions)
        tabs->addTab(new QWidget, caption);
    return tabs;
}

QCheckBox* makeCheck(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromUtf8(objectName));
    return c;
}

QPlainTextEdit* makeNotes(QWidget* parent, const char* objectName, int maxLength)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromUtf8(objectName));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTabChangesFocus(true);
    if (maxLength > 0) {
        QObject::connect(t, &QPlainTextEdit::textChanged, t, [t, maxLength] {
            const QString text = t->toPlainText();
            // Only a text over the limit is cut, so the setPlainText below emits textChanged once
            // more and then stops here. For example, with a limit of 5 and a paste that makes 8
            // units, 5 are kept, or 4 when unit 5 would split a surrogate pair, and the cursor is
            // set at the end of the kept text.
            if (text.size() <= maxLength)
                return;
            const QString cut = leftChars(text, maxLength);
            QTextCursor c = t->textCursor();
            t->setPlainText(cut);
            c.setPosition(int(cut.size()));
            t->setTextCursor(c);
        });
    }
    return t;
}

void addField(QGridLayout* grid, const QString& label, QWidget* box, int row, int pair, int span)
{
    auto* l = new QLabel(label, box->parentWidget());
    // The buddy lets the label's mnemonic move the focus to the box.
    l->setBuddy(box);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, row, pair * 2);
    // The box spans span pairs minus the label's column. With pair 0 and span 2, the label is in
    // column 0 and the box covers columns 1 to 3.
    grid->addWidget(box, row, pair * 2 + 1, 1, span * 2 - 1);
}

QString boxText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->toPlainText();
    // Other widgets read as an empty text, and setBoxText leaves them unchanged.
    return QString();
}

void setBoxText(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(text);
}

void trimBox(QWidget* w)
{
    const QString text = boxText(w);
    const QString trimmed = trimBlanks(text);
    if (trimmed != text)
        setBoxText(w, trimmed);
}

void trimToStored(QWidget* w, int blanks)
{
    const QString text = boxText(w);
    const QString stored = storedOrBlank(text, blanks);
    if (stored != text)
        setBoxText(w, stored);
}

int flag(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

void placeIn(QWidget* window, const QSize& area, double topFraction)
{
    // Before a window is first shown its frame size may be invalid, so its size hint is used
    // instead.
    const QSize own = window->frameSize().isValid() ? window->frameSize() : window->sizeHint();
    const int left = std::max(0, (area.width() - own.width()) / 2);
    // With an area height of 700, a window height of 300 and a fraction of 1/4, the top is 100. A
    // window taller than the area is clamped to 0.
    const int top = std::max(0, int((area.height() - own.height()) * topFraction));
    window->move(left, top);
}

} // namespace ui
