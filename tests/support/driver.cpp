/*
 * Drives the database and the widgets for the tests. The free functions run SQL through a new
 * db::Db each call and flatten result rows into strings. Driver holds one window, finds its
 * children by object name, and clicks, types and reads them through QTest. Grid rows are counted
 * from 1 in each helper, as ui::Grid::text and dataRowCount expect. Driver::open must come first,
 * since it stores the window that the other methods work on, and the destructor deletes that
 * window.
 */
#include "support/driver.h"

#include "support/testenv.h"
#include "ui/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace test {

db::Rows rows(const QString& sql, const QVariantList& params)
{
    db::Rows out;
    db::Db d;
    // A failed query only logs a warning, so the caller gets out as the query left it.
    if (!d.query(sql, params, out))
        qWarning("query failed: %s", qPrintable(d.error().description));
    return out;
}

int count(const QString& sql, const QVariantList& params)
{
    const db::Rows r = rows(sql, params);
    // -1 marks a missing row, telling it apart from a count of 0. Otherwise the first column of
    // the first row is used.
    return r.isEmpty() ? -1 : r.first().first().toInt();
}

QString value(const QString& sql, const QVariantList& params)
{
    const db::Rows r = rows(sql, params);
    // A missing row yields '<no row>' rather than an empty string, so it cannot be mistaken for an
    // empty value.
    return r.isEmpty() ? QStringLiteral("<no row>") : r.first().first().toString();
}

void exec(const QString& sql, const QVariantList& params)
{
    db::Db d;
    // QVERIFY2 fails the running test with the database error, but it returns only from exec, so
    // the caller carries on after a failed statement.
    QVERIFY2(d.exec(sql, params), qPrintable(d.error().description));
}

QStringList joinedRows(const QString& sql, const QVariantList& params)
{
    QStringList out;
    for (const QVariantList& row : rows(sql, params)) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

QStringList joinedRows(const ui::Grid& grid)
{
    QStringList out;
    // Data rows run from 1 to dataRowCount; row 0 is left out.
    for (int r = 1; r <= grid.dataRowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << grid.text(r, c);
        out << cells.join(u'|');
    }
    return out;
}

QString joinedRow(const QString& sql, const QVariantList& params)
{
    const QStringList all = joinedRows(sql, params);
    return all.isEmpty() ? QStringLiteral("<no row>") : all.first();
}

QWidget* topLevel(const QString& name)
{
    // Only a visible window counts, so a dialog that was closed but still exists is not found.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void answerPassword(const QString& password, bool confirm)
{
    QWidget* dialog = topLevel(QStringLiteral("FrmJymm"));
    // Fails the test when no FrmJymm dialog is showing.
    QVERIFY(dialog);
    if (confirm) {
        auto* pass = child<QLineEdit>(dialog, QStringLiteral("TxtPass"));
        // The box is cleared first so that the password replaces any earlier text; it is then
        // typed key by key.
        pass->clear();
        type(pass, password);
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("CmdTrue")), Qt::LeftButton);
    } else {
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("CmdCane")), Qt::LeftButton);
    }
}

// Deletes the window that Driver::open was given, through the pointer w holds.
Driver::~Driver() { delete w.data(); }

void Driver::open(QWidget* window)
{
    w = window;
    // A window already shown keeps its size; a new one is sized to its hint before it is shown.
    if (!w->isVisible()) {
        w->resize(w->sizeHint());
        w->show();
    }
    // Waiting for activation lets later focus and key checks see this window active; a timeout
    // only logs a warning.
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        qWarning("window not active");
}

QLineEdit* Driver::e(const QString& name) const { return c<QLineEdit>(name); }
QComboBox* Driver::combo(const QString& name) const { return c<QComboBox>(name); }
QCheckBox* Driver::check(const QString& name) const { return c<QCheckBox>(name); }
ui::Grid* Driver::grid(const QString& name) const { return c<ui::Grid>(name); }

QString Driver::focused() const
{
    QWidget* f = w->focusWidget();
    // An editable combo box hands focus to its inner line edit, so the combo's own name is
    // reported instead.
    if (f && qobject_cast<QComboBox*>(f->parentWidget()))
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

QString Driver::text(const QString& name) const
{
    QWidget* box = c(name);
    if (auto* cb = qobject_cast<QComboBox*>(box))
        return cb->currentText();
    if (auto* l = qobject_cast<QLineEdit*>(box))
        return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        return p->toPlainText();
    // Any other widget, a check box for instance, reads as empty.
    return QString();
}

QString Driver::selected(const QString& name) const
{
    QWidget* box = c(name);
    if (auto* cb = qobject_cast<QComboBox*>(box))
        return cb->lineEdit()->selectedText();
    if (auto* l = qobject_cast<QLineEdit*>(box))
        return l->selectedText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        return p->textCursor().selectedText();
    return QString();
}

QStringList Driver::items(const QString& name) const
{
    QStringList out;
    QComboBox* box = combo(name);
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void Driver::click(const QString& name) const { QTest::mouseClick(c<QPushButton>(name), Qt::LeftButton); }

void Driver::set(const QString& name, const QString& text) const
{
    QWidget* box = c(name);
    // Sets the text directly, without key events, so no textEdited signal is emitted.
    if (auto* l = qobject_cast<QLineEdit*>(box))
        l->setText(text);
    else if (auto* cb = qobject_cast<QComboBox*>(box))
        cb->setEditText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->setPlainText(text);
}

void Driver::type(const QString& name, const QString& text) const
{
    QWidget* box = c(name);
    // Focus comes first so the keys reach this box; line edits and combo boxes are emptied before
    // typing.
    box->setFocus();
    QWidget* target = box;
    if (auto* l = qobject_cast<QLineEdit*>(box)) {
        l->clear();
    } else if (auto* cb = qobject_cast<QComboBox*>(box)) {
        cb->clearEditText();
        // Keys meant for a combo box go to its line edit.
        target = cb->lineEdit();
    }
    test::type(target, text);
}

void Driver::enter(const QString& name) const
{
    QWidget* box = c(name);
    if (auto* cb = qobject_cast<QComboBox*>(box))
        box = cb->lineEdit();
    test::pressEnter(box);
}

void Driver::pressAtEnd(const QString& name, int key) const
{
    QWidget* box = c(name);
    box->setFocus();
    // The cursor moves to the end so the key acts after the existing text, as keys() expects.
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->moveCursor(QTextCursor::End);
    else if (auto* l = qobject_cast<QLineEdit*>(box))
        l->end(false);
    QTest::keyClick(box, Qt::Key(key));
}

QStringList Driver::column(const QString& gridName, int col) const
{
    ui::Grid* g = grid(gridName);
    QStringList out;
    for (int r = 1; r <= g->dataRowCount(); ++r)
        out << g->text(r, col);
    return out;
}

void Driver::clickRow(const QString& gridName, int row) const
{
    ui::Grid* g = grid(gridName);
    // row counts from 1, so the model index is row - 1; the click lands in the middle of that
    // row's first cell.
    const QRect rect = g->visualRect(g->model()->index(row - 1, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
}

void Driver::clickHeading(const QString& gridName, int col) const
{
    ui::Grid* g = grid(gridName);
    QHeaderView* h = g->horizontalHeader();
    // The click point is the horizontal middle of the column's section, halfway down the header.
    const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

} // namespace test
