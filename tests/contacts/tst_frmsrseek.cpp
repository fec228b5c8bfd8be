// The birthday query FrmSrSeek: its default range and the refusal of a range across two years,
// the key moves, which friends and relatives a range lists (birthdays never given, the hide
// flag, 29 February), the box "个人资料" behind the super-user password, the reset, the
// spreadsheet read back with openpyxl, and the widths stored on exit.

#include "contacts/frmsrseek.h"
#include "birthdaydata.h"
#include "support/testenv.h"
#include "ui/grid.h"
#include "ui/shared.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace bdtest;

namespace {

// Owns one FrmSrSeek for a test: it is created, shown through ui::showFunctionWindow and made
// active, then deleted at scope end. The QPointer becomes null if the form destroys itself, for
// example on CmdExit. In that case w.data() is null and the delete does nothing.
struct Win {
    QPointer<FrmSrSeek> w;
    Win()
    {
        w = new FrmSrSeek;
        ui::showFunctionWindow(w);
        QApplication::setActiveWindow(w);
        // Key presses and focus checks need the form to be the active window. A failed wait only
        // warns, so a later focus comparison is what fails.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
    }
    ~Win() { delete w.data(); }
    // Looks up a child widget by its object name, converting the UTF-8 name first.
    template <typename T = QWidget>
    T* c(const char* name) const { return test::child<T>(w, QString::fromUtf8(name)); }
    QDateEdit* start() const { return c<QDateEdit>("TxtKssj"); }
    QDateEdit* end() const { return c<QDateEdit>("TxtJzsj"); }
    QCheckBox* box() const { return c<QCheckBox>("ChkBmsz"); }
    ui::Grid* grid() const { return c<ui::Grid>("MSFGrid"); }
    QString label() const { return c<QLabel>("LabSrtx")->text(); }
    void click(const char* name) const { QTest::mouseClick(c<QPushButton>(name), Qt::LeftButton); }
    // Returns an empty name when nothing has focus, so focus comparisons fail cleanly instead of
    // dereferencing null.
    QString focused() const { return w->focusWidget() ? w->focusWidget()->objectName() : QString(); }
    // Sets the start date before the end date, then presses CmdFind, exactly as a user would.
    void query(const QDate& from, const QDate& to) const
    {
        start()->setDate(from);
        end()->setDate(to);
        click("CmdFind");
    }
    // Each line as its first two columns: "3月7日 张三".
    QStringList lines() const
    {
        QStringList out;
        // Data rows are numbered from 1 up to dataRowCount inclusive, so the loop reads every
        // listed person once.
        for (int i = 1; i <= grid()->dataRowCount(); ++i)
            out << grid()->text(i, 0) + ' ' + grid()->text(i, 1);
        return out;
    }
};

// The password dialog FrmJymm is a separate top-level window, not a child of the form. So it is
// found among the visible top-level widgets, and it counts as gone once it is hidden or destroyed.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The address book covers each case the queries separate. 三月旧 is a friend with a 1900 birthday,
// while 甲妻 is a relative with a 1900 birthday. 三月藏 and its son 藏子 are the hidden ones. 丙女 falls in
// March although her parent 四月丙 does not. 孤儿 belongs to a friend who was never stored. 闰日 and 二月底
// cover the end of February.
bool storeAddressBook()
{
    // The stored password pair is what makes "super1" the accepted super-user password in the
    // dialog test.
    return exec("INSERT INTO 密码 VALUES ('start1', 'super1')")
        && storeFriend("三月甲", "1980-03-07", 0, 0, {{"手机", "13900000001"}, {"宅电", "010-1"}})
        && storeFriend("三月乙", "1990-03-02", 1) && storeFriend("三月旧", "1900-03-05", 1)
        && storeFriend("三月藏", "1970-03-15", 0, 1) && storeFriend("四月丙", "1980-04-01", 0)
        && storeFriend("闰日", "1988-02-29", 0) && storeFriend("二月底", "1989-02-28", 0)
        && storeRelative("三月甲", "甲妻", "1900-03-20", 0, "妻子", {{"手机", "138"}, {"电话", "021-2"}})
        && storeRelative("三月藏", "藏子", "2000-03-03", 1, "儿子")
        && storeRelative("四月丙", "丙女", "2005-03-31", 0, "女儿")
        && storeRelative("无此人", "孤儿", "2000-03-10", 1, "侄子");
}

} // namespace

class TstFrmSrSeek : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultRangeAndYearRefusal_data();
    void defaultRangeAndYearRefusal();
    void enterMovesThroughTheFields();
    void queryLists_data();
    void queryLists();
    void queryWritesWorkTable();
    void nothingFoundSaysSoAndClearsList();
    void privateBoxAsksForPassword_data();
    void privateBoxAsksForPassword();
    void clearScreenResets();
    void printCopiesListToSheet();
    void exitStoresWidths();
};

// The start defaults to 1 January of today's year, and the end to one month after today. That
// month is clamped to its last day: 31 January 2027 gives 28 February 2027. From 12 December the
// end lands in January of the next year, and the query is refused.
void TstFrmSrSeek::defaultRangeAndYearRefusal_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("refused");
    QTest::newRow("December: the end falls into next year") << QDate(2026, 12, 12) << QDate(2027, 1, 12) << true;
    QTest::newRow("31 January: end of February") << QDate(2027, 1, 31) << QDate(2027, 2, 28) << false;
    QTest::newRow("30 November: 30 December") << QDate(2026, 11, 30) << QDate(2026, 12, 30) << false;
}

void TstFrmSrSeek::defaultRangeAndYearRefusal()
{
    QFETCH(QDate, today);
    QFETCH(QDate, end);
    QFETCH(bool, refused);
    test::TestEnv env;
    // The form takes "today" from the test environment's clock, so each row fixes its own default
    // range.
    env.clock = QDateTime(today, QTime(9, 0));
    QVERIFY(storeAddressBook());
    Win win;
    QCOMPARE(win.start()->date(), QDate(today.year(), 1, 1));
    QCOMPARE(win.end()->date(), end);
    QVERIFY(!win.box()->isChecked());
    QVERIFY(win.label().isEmpty());

    win.click("CmdFind");
    if (refused) {
        QCOMPARE(env.messages.texts(), QStringList{"查询起始与终止的年度时间应该相等"});
        QCOMPARE(env.messages.last().icon, ui::Icon::None);
        QCOMPARE(win.focused(), QStringLiteral("TxtKssj"));
        QVERIFY(column("sqlite_master", "name").indexOf("生日查询") < 0); // nothing touched
        // Moving the end back into the year lets the query run.
        win.end()->setDate(QDate(today.year(), 12, 31));
        env.messages.clear();
        win.click("CmdFind");
    }
    // Without a refusal the default range runs as it stands. For example, 1 January to 28 February
    // 2027 still lists 二月底 and 闰日.
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(win.grid()->dataRowCount() > 0);
}

// Enter walks TxtKssj, TxtJzsj, ChkBmsz, CmdFind in that order. Enter on the box does not tick it,
// so no password dialog and no message appear.
void TstFrmSrSeek::enterMovesThroughTheFields()
{
    test::TestEnv env;
    Win win;
    win.start()->setFocus();
    test::pressEnter(win.start());
    QCOMPARE(win.focused(), QStringLiteral("TxtJzsj"));
    test::pressEnter(win.end());
    QCOMPARE(win.focused(), QStringLiteral("ChkBmsz"));
    test::pressEnter(win.box());
    QCOMPARE(win.focused(), QStringLiteral("CmdFind"));
    QVERIFY(!win.box()->isChecked());
    QVERIFY(env.messages.shown.isEmpty());
}

// Rows come out in day order within the month, 3月2日 before 3月20日. The 1900 friend 三月旧 is left out,
// but the 1900 relative 甲妻 is listed, and 孤儿 never appears. With the box ticked, only hidden
// friends and relatives of hidden friends are listed. In a common year a range ending on 28
// February also takes 29 February birthdays; in a leap year it does not.
void TstFrmSrSeek::queryLists_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("March, ordinary: no 1900 friend, relatives of any year")
        << QDate(2026, 3, 1) << QDate(2026, 3, 31) << false
        << QStringList{"3月2日 三月乙", "3月7日 三月甲", "3月20日 甲妻", "3月31日 丙女"};
    QTest::newRow("March, hidden friends and their relatives only")
        << QDate(2026, 3, 1) << QDate(2026, 3, 31) << true << QStringList{"3月3日 藏子", "3月15日 三月藏"};
    QTest::newRow("both ends included")
        << QDate(2026, 3, 7) << QDate(2026, 3, 20) << false << QStringList{"3月7日 三月甲", "3月20日 甲妻"};
    QTest::newRow("28 Feb of a common year: 29 Feb counts")
        << QDate(2027, 2, 28) << QDate(2027, 2, 28) << false << QStringList{"2月28日 二月底", "2月29日 闰日"};
    QTest::newRow("28 Feb of a leap year: 29 Feb is its own day")
        << QDate(2028, 2, 28) << QDate(2028, 2, 28) << false << QStringList{"2月28日 二月底"};
    QTest::newRow("29 Feb of a leap year") << QDate(2028, 2, 29) << QDate(2028, 3, 1) << false
                                           << QStringList{"2月29日 闰日"};
}

void TstFrmSrSeek::queryLists()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, hidden);
    QFETCH(QStringList, lines);
    test::TestEnv env;
    QVERIFY(storeAddressBook());
    Win win;
    win.box()->setChecked(hidden); // the password road has its own test
    win.query(from, to);
    QCOMPARE(win.lines(), lines);
    // The count label reads "N 条信息", for example "4 条信息" for the first March row.
    QCOMPARE(win.label(), QStringLiteral("%1 条信息").arg(lines.size()));
    QVERIFY(env.messages.shown.isEmpty());
}

// Each query rewrites the work table 生日查询. The birthday is stored as zero-padded "MM-DD" and an
// absent phone as two spaces. A relative's 说明 is stored as the friend's name joined to the
// relation with 的.
void TstFrmSrSeek::queryWritesWorkTable()
{
    test::TestEnv env;
    QVERIFY(storeAddressBook());
    Win win;
    win.query(QDate(2026, 3, 1), QDate(2026, 3, 10));
    const db::Rows stored = rows("SELECT * FROM 生日查询 ORDER BY 生日");
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0], (QVariantList{"03-02", "三月乙", "男", "  ", "  ", "朋友"}));
    QCOMPARE(stored[1], (QVariantList{"03-07", "三月甲", "男", "13900000001", "010-1", "朋友"}));
    // The second range replaces the table's contents instead of adding to them.
    win.query(QDate(2026, 3, 11), QDate(2026, 3, 31));
    QCOMPARE(rows("SELECT * FROM 生日查询 WHERE 姓名 = '甲妻'").value(0),
             (QVariantList{"03-20", "甲妻", "女", "138", "021-2", "三月甲的妻子"}));
    QCOMPARE(column("生日查询", "姓名"), (QStringList{"丙女", "甲妻"})); // the earlier result is gone
    // The grid shows trimmed values.
    QCOMPARE(win.grid()->text(1, 3), QStringLiteral("138"));
    QCOMPARE(win.grid()->text(2, 3), QString());
}

// An empty result shows an Information message and empties both the grid and the count label left
// by the previous query.
void TstFrmSrSeek::nothingFoundSaysSoAndClearsList()
{
    test::TestEnv env;
    QVERIFY(storeAddressBook());
    Win win;
    win.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(win.grid()->dataRowCount(), 4);
    win.query(QDate(2026, 6, 1), QDate(2026, 6, 30));
    QCOMPARE(env.messages.texts(), QStringList{"没有符合查询条件的内容"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(win.grid()->dataRowCount(), 0);
    QVERIFY(win.label().isEmpty());
}

// The password must match exactly. "super1 " with a trailing blank is refused like a wrong one.
// The space key opens the dialog just as a mouse click does.
void TstFrmSrSeek::privateBoxAsksForPassword_data()
{
    QTest::addColumn<bool>("bySpace");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("click, right password") << false << "super1" << true;
    QTest::newRow("click, wrong password, then 退出") << false << "super2" << false;
    QTest::newRow("space, right password") << true << "super1" << true;
    QTest::newRow("click, right password with a blank") << false << "super1 " << false;
}

void TstFrmSrSeek::privateBoxAsksForPassword()
{
    QFETCH(bool, bySpace);
    QFETCH(QString, password);
    QFETCH(bool, ticked);
    test::TestEnv env;
    QVERIFY(storeAddressBook());
    Win win;
    // A filled grid and a moved start date make the reset caused by ticking the box visible.
    win.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
    win.start()->setDate(QDate(2026, 5, 5));

    if (bySpace) {
        win.box()->setFocus();
        QTest::keyClick(win.box(), Qt::Key_Space);
    } else {
        QTest::mouseClick(win.box(), Qt::LeftButton);
    }
    // The click resets the window first, then asks.
    QCOMPARE(win.grid()->dataRowCount(), 0);
    QCOMPARE(win.start()->date(), QDate(2026, 1, 1));
    QWidget* dialog = topLevel(QStringLiteral("FrmJymm"));
    QVERIFY(dialog);
    // PassCaller holds "SRCX" while the dialog is open. The form stays disabled until the dialog
    // closes.
    QCOMPARE(PassCaller, QStringLiteral("SRCX"));
    QVERIFY(!win.w->isEnabled());

    test::child<QLineEdit>(dialog, QStringLiteral("TxtPass"))->setText(password);
    QTest::mouseClick(test::child<QPushButton>(dialog, QStringLiteral("CmdTrue")), Qt::LeftButton);
    // A wrong password leaves the dialog open with "密码输入错误", so the test leaves through CmdCane
    // and the box stays unticked.
    if (!ticked) {
        QCOMPARE(env.messages.texts(), QStringList{"密码输入错误"});
        QTest::mouseClick(test::child<QPushButton>(dialog, QStringLiteral("CmdCane")), Qt::LeftButton);
    }
    // The dialog's closing is polled with the event loop running, not checked only once.
    QTRY_VERIFY(!topLevel(QStringLiteral("FrmJymm")));
    QVERIFY(win.w->isEnabled());
    QCOMPARE(win.box()->isChecked(), ticked);

    // Once ticked, a new March query includes the hidden friend 三月藏. If the password failed, 三月藏
    // is still left out.
    win.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(win.lines().contains(QStringLiteral("3月15日 三月藏")), ticked);

    // Unticking only resets; no password is asked.
    if (ticked) {
        QTest::mouseClick(win.box(), Qt::LeftButton);
        QVERIFY(!win.box()->isChecked());
        QVERIFY(!topLevel(QStringLiteral("FrmJymm")));
        QCOMPARE(win.grid()->dataRowCount(), 0);
    }
}

void TstFrmSrSeek::clearScreenResets()
{
    test::TestEnv env;
    // From 31 May the reset end is 30 June, one month on with the day clamped.
    env.clock = QDateTime(QDate(2026, 5, 31), QTime(9, 0));
    QVERIFY(storeAddressBook());
    Win win;
    win.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
    QVERIFY(!win.label().isEmpty());
    // CmdQcls restores the default range, clears the label and grid, and moves focus back to the
    // start date.
    win.click("CmdQcls");
    QCOMPARE(win.start()->date(), QDate(2026, 1, 1));
    QCOMPARE(win.end()->date(), QDate(2026, 6, 30));
    QVERIFY(win.label().isEmpty());
    QCOMPARE(win.grid()->dataRowCount(), 0);
    QCOMPARE(win.focused(), QStringLiteral("TxtKssj"));
}

void TstFrmSrSeek::printCopiesListToSheet()
{
    test::TestEnv env;
    QVERIFY(storeAddressBook());
    Win win;
    // env.opened records the files the form asked to open. With an empty grid, printing produces
    // none.
    win.click("CmdPint"); // no data line: nothing
    QVERIFY(env.opened.isEmpty());
    win.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
    win.click("CmdPint");
    QCOMPARE(env.opened.size(), 1);
    const QString path = env.opened.first().toLocalFile();
    const Workbook book = readWorkbook(path);
    QFile::remove(path);
    // The sheet has six rows: a title, a header, and the four March people. Dates are written as
    // "3月7日", not as the stored "03-07", and the header says 电话.
    QCOMPARE(book.rows.size(), 6);
    QCOMPARE(book.rows[0].first(), QStringLiteral("提醒清单"));
    QCOMPARE(book.rows[1], (QStringList{"生日", "姓名", "性别", "手机", "电话", "说明"}));
    QCOMPARE(book.rows[3], (QStringList{"3月7日", "三月甲", "男", "13900000001", "010-1", "朋友"}));
    QCOMPARE(book.rows[4], (QStringList{"3月20日", "甲妻", "女", "138", "021-2", "三月甲的妻子"}));
    // Column widths are read back in spreadsheet character units and compared within 1.
    const QVector<double> widths = {9, 9, 6, 12, 12, 12};
    for (int j = 0; j < widths.size(); ++j)
        QVERIFY2(qAbs(book.widths.value(j) - widths[j]) < 1.0, qPrintable(QString::number(j)));
}

void TstFrmSrSeek::exitStoresWidths()
{
    test::TestEnv env;
    {
        Win win;
        // The grid has six columns, with 生日 first.
        QCOMPARE(win.grid()->formatString(), QStringLiteral("<生日 |<姓名|<性别|<手机|<电话|<说明"));
        win.grid()->setColWidthTwips(5, 4000);
        win.click("CmdExit");
        // Waits for the form to destroy itself after CmdExit, which the QPointer reports by
        // becoming null.
        QTRY_VERIFY(!win.w);
    }
    // Widths are kept in 附表 under key 113, with grid column j in field "0(j+1)". That puts column
    // 5's 4000 twips in "06", and a new window reads it back.
    QCOMPARE(rows(R"(SELECT "06" FROM 附表 WHERE "00" = 113)").value(0).value(0).toInt(), 4000);
    Win again;
    QCOMPARE(again.grid()->colWidthTwips(5), 4000);
}

QTEST_MAIN(TstFrmSrSeek)
#include "tst_frmsrseek.moc"
