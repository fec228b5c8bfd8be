#pragma once
// What the itinerary tests share: entries written straight into 行程计划, reads of the
// stored rows with SQL, the super-user password dialog answered, and a window driven through
// its named controls.

#include "db/database.h"
#include "db/dates.h"
#include "platform/seams.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "ui/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace itin {

using test::answerPassword;
using test::exec;
using test::kSuperUser;
using test::rows;
using test::topLevel;

// Every stored entry as "时间|标题|地址|内容|标志|提醒", by date and title.
inline QStringList entries() { return test::joinedRows(QStringLiteral("SELECT * FROM 行程计划 ORDER BY 时间, 标题")); }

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

// A window shown, active and driven by its control names.
template <typename W>
struct Win : test::Driver {
    Win() { open(new W); }

    ui::Grid* grid() const { return c<ui::Grid>(QStringLiteral("MSFGrid")); }
    QTabWidget* tabs() const { return w->template findChild<QTabWidget*>(); }
    QString tab() const { return tabs()->tabText(tabs()->currentIndex()); }
    QString label(const QString& name) const { return c<QLabel>(name)->text(); }
    void tick(const QString& name) const { QTest::mouseClick(check(name), Qt::LeftButton, {}, QPoint(4, 4)); }

    QStringList column(int col) const { return Driver::column(QStringLiteral("MSFGrid"), col); }
    // Rows of column col covered by a merged cell, as "first+count".
    QStringList spans(int col) const
    {
        QStringList out;
        for (int r = 0; r < grid()->dataRowCount(); r += std::max(1, grid()->rowSpan(r, col)))
            if (grid()->rowSpan(r, col) > 1)
                out << QStringLiteral("%1+%2").arg(r + 1).arg(grid()->rowSpan(r, col));
        return out;
    }
    // A click on the list's row or heading, on the page that holds the list.
    void clickRow(int row) const
    {
        tabs()->setCurrentIndex(tabs()->indexOf(grid()->parentWidget()));
        Driver::clickRow(QStringLiteral("MSFGrid"), row);
    }
    void clickHeading(int col) const
    {
        tabs()->setCurrentIndex(tabs()->indexOf(grid()->parentWidget()));
        Driver::clickHeading(QStringLiteral("MSFGrid"), col);
    }
};

// A date `days` from the test's today, as the boxes show it.
inline QString uiDate(int days) { return db::toUiDate(platform::today().addDays(days)); }
inline QString isoDate(int days) { return db::toSqlDate(platform::today().addDays(days)); }

} // namespace itin
