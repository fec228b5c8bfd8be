// The lunar mark in the contact window: the check box 农历 and the lunar date beside each
// birthday box, the mark stored with its person (and only with a date the calendar covers),
// kept in step when the person is edited or deleted, and shown again when the person is chosen.

#include "contacts/frmfriend.h"
#include "db/database.h"
#include "support/driver.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

namespace {

using test::rows;

struct Win : test::Driver {
    Win() { open(new FrmFriend); }

    QString label(const QString& name) const { return c<QLabel>(name)->text(); }
    void choose(const QString& gridName, int tab, const QString& name) const
    {
        c<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(tab);
        const int row = int(column(gridName, 0).indexOf(name)) + 1;
        QVERIFY2(row > 0, qPrintable(name));
        clickRow(gridName, row);
    }
    void tick(const QString& name, bool on) const
    {
        if (check(name)->isChecked() != on)
            QTest::mouseClick(check(name), Qt::LeftButton);
    }
};

db::Rows marks() { return rows(QStringLiteral("SELECT 亲友, 姓名 FROM 农历生日 ORDER BY 亲友, 姓名")); }

} // namespace

class TstLunarWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelShowsTheLunarDate_data();
    void labelShowsTheLunarDate();
    void markFollowsItsPerson();
    void renameKeepsTheMarkInStep();
    void outOfRangeRefused_data();
    void outOfRangeRefused();
};

void TstLunarWindow::labelShowsTheLunarDate_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("friend") << "TxtDate" << "LblNl" << "2020-10-1" << "农历庚子年八月十五 · 属鼠";
    QTest::newRow("relative") << "TxtQysr" << "LblQynl" << "2025-7-25" << "农历乙巳年闰六月初一 · 属蛇";
    QTest::newRow("not a date yet") << "TxtDate" << "LblNl" << "2020-13" << "";
    QTest::newRow("before the calendar") << "TxtDate" << "LblNl" << "1900-12-31" << "";
}

void TstLunarWindow::labelShowsTheLunarDate()
{
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    test::TestEnv env;
    Win win;
    win.e(box)->clear();
    win.type(box, typed);
    QCOMPARE(win.label(label), shown);
}

void TstLunarWindow::markFollowsItsPerson()
{
    test::TestEnv env;
    Win win;
    const QString name = QStringLiteral("O'N%_全角＊");
    const QString relative = QStringLiteral("小'明_");
    win.click(QStringLiteral("CmdQcls"));
    win.type(QStringLiteral("TxtName"), name);
    win.set(QStringLiteral("TxtDate"), QStringLiteral("2020-10-1"));
    win.tick(QStringLiteral("ChkNl"), true);
    win.click(QStringLiteral("CmdSave"));
    QCOMPARE(marks(), (db::Rows{{name, ""}}));
    QVERIFY(!win.check(QStringLiteral("ChkNl"))->isChecked()); // the page was reset

    // Choosing the friend shows its mark; a relative saved with one gets its own.
    win.choose(QStringLiteral("MSFGrid0"), 0, name);
    QVERIFY(win.check(QStringLiteral("ChkNl"))->isChecked());
    win.c<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    win.type(QStringLiteral("TxtQyname"), relative);
    win.set(QStringLiteral("CboQygxqk"), QStringLiteral("女儿"));
    win.set(QStringLiteral("TxtQysr"), QStringLiteral("2025-7-25"));
    win.tick(QStringLiteral("ChkQynl"), true);
    win.click(QStringLiteral("CmdQybc"));
    QCOMPARE(marks(), (db::Rows{{name, ""}, {name, relative}}));

    // An edit without the tick takes the friend's mark away, the relative's stays.
    win.choose(QStringLiteral("MSFGrid0"), 0, name);
    win.tick(QStringLiteral("ChkNl"), false);
    win.click(QStringLiteral("CmdEdit"));
    QCOMPARE(marks(), (db::Rows{{name, relative}}));

    // Deleting the relative deletes its mark; deleting the friend those of its relatives.
    win.choose(QStringLiteral("MSFGrid0"), 0, name);
    win.choose(QStringLiteral("MSFGrid1"), 1, relative);
    QVERIFY(win.check(QStringLiteral("ChkQynl"))->isChecked());
    win.click(QStringLiteral("CmdQysc"));
    QCOMPARE(marks(), db::Rows{});

    win.choose(QStringLiteral("MSFGrid0"), 0, name);
    win.tick(QStringLiteral("ChkNl"), true);
    win.click(QStringLiteral("CmdEdit"));
    win.choose(QStringLiteral("MSFGrid0"), 0, name);
    win.c<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    win.type(QStringLiteral("TxtQyname"), relative);
    win.set(QStringLiteral("CboQygxqk"), QStringLiteral("女儿"));
    win.set(QStringLiteral("TxtQysr"), QStringLiteral("2025-7-25"));
    win.tick(QStringLiteral("ChkQynl"), true);
    win.click(QStringLiteral("CmdQybc"));
    QCOMPARE(marks().size(), 2);
    win.choose(QStringLiteral("MSFGrid0"), 0, name);
    win.click(QStringLiteral("CmdDele"));
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM 亲友资料")), (db::Rows{{0}}));
    QCOMPARE(marks(), db::Rows{});
}

// A person's name is its key and an edit never changes it: an edit under a new name is
// refused and leaves every mark as it was. A friend renamed the only way the window allows,
// saved under the new name (the tick shown goes with it) and deleted under the old one, ends
// with one mark, under the new name.
void TstLunarWindow::renameKeepsTheMarkInStep()
{
    test::TestEnv env;
    Win win;
    const QString old = QStringLiteral("O'N%_旧");
    const QString renamed = QStringLiteral("O'N%_新");
    const QString relative = QStringLiteral("小'明");
    win.click(QStringLiteral("CmdQcls"));
    win.type(QStringLiteral("TxtName"), old);
    win.set(QStringLiteral("TxtDate"), QStringLiteral("2020-10-1"));
    win.tick(QStringLiteral("ChkNl"), true);
    win.click(QStringLiteral("CmdSave"));
    win.choose(QStringLiteral("MSFGrid0"), 0, old);
    win.c<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    win.type(QStringLiteral("TxtQyname"), relative);
    win.set(QStringLiteral("CboQygxqk"), QStringLiteral("女儿"));
    win.tick(QStringLiteral("ChkQynl"), true);
    win.set(QStringLiteral("TxtQysr"), QStringLiteral("2025-7-25"));
    win.click(QStringLiteral("CmdQybc"));
    const db::Rows stored{{old, ""}, {old, relative}};
    QCOMPARE(marks(), stored);

    win.choose(QStringLiteral("MSFGrid0"), 0, old);
    win.type(QStringLiteral("TxtName"), renamed);
    win.click(QStringLiteral("CmdEdit"));
    win.choose(QStringLiteral("MSFGrid0"), 0, old);
    win.choose(QStringLiteral("MSFGrid1"), 1, relative);
    win.type(QStringLiteral("TxtQyname"), QStringLiteral("小红"));
    win.click(QStringLiteral("CmdQyxg"));
    QCOMPARE(env.messages.texts(), (QStringList{QStringLiteral("亲友资料的姓名系统没有登录，不能修改"),
                                                QStringLiteral("亲属资料的姓名系统没有登录，不能修改")}));
    QCOMPARE(marks(), stored);

    win.choose(QStringLiteral("MSFGrid0"), 0, old);
    win.type(QStringLiteral("TxtName"), renamed);
    win.click(QStringLiteral("CmdSave"));
    QCOMPARE(marks(), (db::Rows{{renamed, ""}, {old, ""}, {old, relative}}));
    win.choose(QStringLiteral("MSFGrid0"), 0, old);
    win.click(QStringLiteral("CmdDele"));
    QCOMPARE(rows(QStringLiteral("SELECT 姓名 FROM 亲友资料")), (db::Rows{{renamed}}));
    QCOMPARE(marks(), (db::Rows{{renamed, ""}}));
}

void TstLunarWindow::outOfRangeRefused_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("the unset birthday 1900-1-1") << "1900-1-1";
    QTest::newRow("2100") << "2100-1-1";
}

void TstLunarWindow::outOfRangeRefused()
{
    QFETCH(QString, date);
    test::TestEnv env;
    Win win;
    win.click(QStringLiteral("CmdQcls"));
    win.type(QStringLiteral("TxtName"), QStringLiteral("张三"));
    win.set(QStringLiteral("TxtDate"), date);
    win.tick(QStringLiteral("ChkNl"), true);
    win.click(QStringLiteral("CmdSave"));
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("农历生日只能是1901年至2099年之间的日期")});
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM 亲友资料")), (db::Rows{{0}}));
    QCOMPARE(marks(), db::Rows{});
    QCOMPARE(win.focused(), QStringLiteral("TxtDate"));
}

QTEST_MAIN(TstLunarWindow)
#include "tst_lunarwindow.moc"
