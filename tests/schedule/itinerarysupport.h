#pragma once
// What the itinerary tests share: entries written straight into 行程计划, reads of the
// stored rows with SQL, the super-user password dialog answered, and a window driven through
// its named controls.

#include "db/database.h"
#include "db/dates.h"
#include "platform/seams.h"
#include "support/testenv.h"
#include "ui/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace itin {

inline const QString kSuperUser = QStringLiteral("5678");

inline db::Rows rows(const QString& sql, const QVariantList& params = {})
{
    db::Rows out;
    db::Db d;
    if (!d.query(sql, params, out))
        qWarning("query failed: %s", qPrintable(d.error().description));
    return out;
}

inline void exec(const QString& sql, const QVariantList& params = {})
{
    db::Db d;
    if (!d.exec(sql, params))
        qWarning("exec failed: %s", qPrintable(d.error().description));
}

// Every stored entry as "时间|标题|地址|内容|标志|提醒", by date and title.
inline QStringList entries()
{
    QStringList out;
    for (const QVariantList& r : rows(QStringLiteral("SELECT * FROM 行程计划 ORDER BY 时间, 标题"))) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

// An entry dated `days` from today.
inline void storeEntry(int days, const QString& title, int remind = 0, int hidden = 0,
                       const QString& place = QStringLiteral(" "), const QString& content = QStringLiteral(" "))
{
    exec(QStringLiteral("INSERT INTO 行程计划 VALUES (?,?,?,?,?,?)"),
         {db::toSqlDate(platform::today().addDays(days)), title, place, content, hidden, remind});
}

inline void setReminderDays(const QVariant& days)
{
    exec(QStringLiteral("DELETE FROM 设置"));
    exec(QStringLiteral("INSERT INTO 设置 VALUES (3, ?)"), {days});
}

inline void setSuperUser() { exec(QStringLiteral("INSERT INTO 密码 VALUES ('1234', ?)"), {kSuperUser}); }

inline QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Answers the super-user dialog: types the password and confirms, or cancels.
inline void answerPassword(const QString& password, bool confirm = true)
{
    QWidget* dialog = topLevel(QStringLiteral("FrmJymm"));
    QVERIFY(dialog);
    if (confirm) {
        auto* pass = test::child<QLineEdit>(dialog, QStringLiteral("TxtPass"));
        pass->clear();
        test::type(pass, password);
        QTest::mouseClick(test::child<QPushButton>(dialog, QStringLiteral("CmdTrue")), Qt::LeftButton);
    } else {
        QTest::mouseClick(test::child<QPushButton>(dialog, QStringLiteral("CmdCane")), Qt::LeftButton);
    }
}

// A window shown, active and driven by its control names.
template <typename W>
struct Win {
    QPointer<W> w;

    Win()
    {
        w = new W;
        w->resize(w->sizeHint());
        w->show();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
    }
    ~Win() { delete w.data(); }

    template <typename T = QWidget>
    T* c(const QString& name) const { return test::child<T>(w, name); }
    QLineEdit* e(const QString& name) const { return c<QLineEdit>(name); }
    QCheckBox* check(const QString& name) const { return c<QCheckBox>(name); }
    ui::Grid* grid() const { return c<ui::Grid>(QStringLiteral("MSFGrid")); }
    QTabWidget* tabs() const { return w->template findChild<QTabWidget*>(); }
    QString tab() const { return tabs()->tabText(tabs()->currentIndex()); }
    QString label(const QString& name) const { return c<QLabel>(name)->text(); }
    QString focused() const { return w->focusWidget() ? w->focusWidget()->objectName() : QString(); }
    QString text(const QString& name) const
    {
        QWidget* box = c(name);
        if (auto* p = qobject_cast<QPlainTextEdit*>(box))
            return p->toPlainText();
        return qobject_cast<QLineEdit*>(box)->text();
    }

    void click(const QString& name) const { QTest::mouseClick(c<QPushButton>(name), Qt::LeftButton); }
    void set(const QString& name, const QString& text) const
    {
        QWidget* box = c(name);
        if (auto* p = qobject_cast<QPlainTextEdit*>(box))
            p->setPlainText(text);
        else
            qobject_cast<QLineEdit*>(box)->setText(text);
    }
    void tick(const QString& name) const { QTest::mouseClick(check(name), Qt::LeftButton, {}, QPoint(4, 4)); }

    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r <= grid()->dataRowCount(); ++r)
            out << grid()->text(r, col);
        return out;
    }
    // Rows of column col covered by a merged cell, as "first+count".
    QStringList spans(int col) const
    {
        QStringList out;
        for (int r = 0; r < grid()->dataRowCount(); r += std::max(1, grid()->rowSpan(r, col)))
            if (grid()->rowSpan(r, col) > 1)
                out << QStringLiteral("%1+%2").arg(r + 1).arg(grid()->rowSpan(r, col));
        return out;
    }
    void clickRow(int row) const
    {
        tabs()->setCurrentIndex(tabs()->indexOf(grid()->parentWidget()));
        const QRect rect = grid()->visualRect(grid()->model()->index(row - 1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void clickHeading(int col) const
    {
        tabs()->setCurrentIndex(tabs()->indexOf(grid()->parentWidget()));
        QHeaderView* h = grid()->horizontalHeader();
        const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }
};

// A date `days` from the test's today, as the boxes show it.
inline QString uiDate(int days) { return db::toUiDate(platform::today().addDays(days)); }
inline QString isoDate(int days) { return db::toSqlDate(platform::today().addDays(days)); }

} // namespace itin
