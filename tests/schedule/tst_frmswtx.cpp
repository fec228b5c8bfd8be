// The itinerary reminder list FrmSwtx: rebuilt at every reset, listed by date with equal
// dates merged, a chosen entry shown in full.

#include "itinerarysupport.h"
#include "schedule/frmswtx.h"
#include "schedule/itineraryreminders.h"

using namespace itin;
using Window = Win<FrmSwtx>;

class TestFrmSwtx : public QObject {
    Q_OBJECT
private slots:
    void listsTheRebuiltSnapshot();
    void rowShowsEntry();
    void emptyList_data();
    void emptyList();
};

void TestFrmSwtx::listsTheRebuiltSnapshot()
{
    test::TestEnv env;
    // With a seven-day horizon, both day-0 entries (the private one included) and the day-3 entry
    // are due. Yesterday, day 8 and the entry stored with a third argument of 0 are not, giving 3.
    setReminderDays(7);
    storeEntry(0, QStringLiteral("乙会"), 1);
    storeEntry(0, QStringLiteral("甲会私人"), 1, 1);
    storeEntry(3, QStringLiteral("出差"), 1);
    storeEntry(-1, QStringLiteral("昨天"), 1);
    storeEntry(8, QStringLiteral("太远"), 1);
    storeEntry(1, QStringLiteral("不提醒"), 0);
    // A stale snapshot is replaced, not added to.
    exec(QStringLiteral("CREATE TABLE 行程提醒 (时间 date,标题 char(30),标志 Number)"));
    // The stale row is dated tomorrow, so it would show up in the list if the old snapshot were
    // kept.
    exec(QStringLiteral("INSERT INTO 行程提醒 VALUES (?, '旧的', 0)"), {isoDate(1)});
    Window w;
    QCOMPARE(w.w->windowTitle(), QStringLiteral("事务提醒"));
    // Opening rebuilds the snapshot, so its count is announced again.
    QCOMPARE(env.messages.texts(), QStringList{itineraryReminderText(7, 3)});
    QCOMPARE(w.label(QStringLiteral("LabSwsl")), QStringLiteral("共有 3 条信息"));
    QCOMPARE(w.tab(), QStringLiteral("主题目录"));
    QCOMPARE(w.tabs()->tabText(0), QStringLiteral("内容浏览"));
    QCOMPARE(w.grid()->formatString(), QStringLiteral("<时间|<行程主题"));
    // Column widths are in twips; rowShowsEntry checks that Command1 stores these same two values.
    QCOMPARE(w.grid()->colWidthTwips(0), 2200);
    QCOMPARE(w.grid()->colWidthTwips(1), 5600);
    QCOMPARE(w.column(0), (QStringList{uiDate(0), uiDate(0), uiDate(3)}));
    // Only the third title is checked, so the order of the two day-0 titles is left open.
    QCOMPARE(w.column(1).mid(2), QStringList{"出差"});
    QCOMPARE(w.spans(0), QStringList{"1+2"});
    // The heading changes nothing.
    w.clickHeading(1);
    QCOMPARE(w.column(0), (QStringList{uiDate(0), uiDate(0), uiDate(3)}));
    // A heading click shows no entry either.
    QCOMPARE(w.label(QStringLiteral("LabSwsj")), QString());
}

void TestFrmSwtx::rowShowsEntry()
{
    test::TestEnv env;
    setReminderDays(3);
    // Quotes, a newline, % and _ must come back unchanged in the read-only boxes.
    const QString content = QStringLiteral("带上'报告'\n和 100% 的_资料");
    storeEntry(2, QStringLiteral("项目评审"), 1, 0, QStringLiteral("三楼"), content);
    Window w;
    // Drops the announcement made on opening, so the clear step can be shown to announce nothing.
    env.messages.clear();
    w.clickRow(1);
    QCOMPARE(w.tab(), QStringLiteral("内容浏览"));
    QCOMPARE(w.label(QStringLiteral("LabSwsj")), uiDate(2));
    QCOMPARE(w.text(QStringLiteral("TxtSwzt")), QStringLiteral("项目评审"));
    QCOMPARE(w.text(QStringLiteral("TxtSwdd")), QStringLiteral("三楼"));
    QCOMPARE(w.text(QStringLiteral("TxtSwnr")), content);
    QVERIFY(w.e(QStringLiteral("TxtSwzt"))->isReadOnly());
    // Clear empties the entry and shows the list, without building again.
    w.click(QStringLiteral("CmdQcls"));
    QCOMPARE(w.tab(), QStringLiteral("主题目录"));
    QVERIFY(w.label(QStringLiteral("LabSwsj")).isEmpty());
    QVERIFY(w.text(QStringLiteral("TxtSwzt")).isEmpty());
    QVERIFY(w.text(QStringLiteral("TxtSwnr")).isEmpty());
    // The count stays at 1 and no message appears, so clearing did not rebuild the snapshot.
    QCOMPARE(w.label(QStringLiteral("LabSwsl")), QStringLiteral("共有 1 条信息"));
    QVERIFY(env.messages.shown.isEmpty());
    w.click(QStringLiteral("Command1"));
    // After Command1, the 附表 row keyed 110 holds the two column widths.
    QCOMPARE(rows(QStringLiteral("SELECT \"01\", \"02\" FROM 附表 WHERE \"00\" = 110")).value(0),
             (QVariantList{2200, 5600}));
}

void TestFrmSwtx::emptyList_data()
{
    QTest::addColumn<bool>("horizon");
    // With no horizon the snapshot is never built. With a three-day horizon only yesterday's entry
    // exists, so nothing is due. Both cases must stay silent.
    QTest::newRow("never built, no horizon") << false;
    QTest::newRow("nothing due") << true;
}

void TestFrmSwtx::emptyList()
{
    QFETCH(bool, horizon);
    test::TestEnv env;
    if (horizon)
        setReminderDays(3);
    storeEntry(-1, QStringLiteral("昨天"), 1);
    Window w;
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(w.label(QStringLiteral("LabSwsl")), QStringLiteral("没有行程提醒信息"));
    QCOMPARE(w.grid()->dataRowCount(), 0);
    // Clicking where row 1 would be, on an empty grid, shows no entry.
    w.clickRow(1);
    QVERIFY(w.label(QStringLiteral("LabSwsj")).isEmpty());
}

QTEST_MAIN(TestFrmSwtx)
#include "tst_frmswtx.moc"
