// The itinerary reminder builder: what goes into 行程提醒 for a horizon, the announcement,
// and what it leaves alone.

#include "itinerarysupport.h"
#include "schedule/itineraryreminders.h"

using namespace itin;

namespace {

// The snapshot as "时间|标题|标志", in stored order.
QStringList snapshot()
{
    QStringList out;
    for (const QVariantList& r : rows(QStringLiteral("SELECT 时间, 标题, 标志 FROM 行程提醒 ORDER BY rowid")))
        out << QStringLiteral("%1|%2|%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    return out;
}

bool tableExists(const QString& name)
{
    // A table exists when sqlite_master lists a table of that exact name.
    return !rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {name}).isEmpty();
}

} // namespace

class TestItinerary : public QObject {
    Q_OBJECT
private slots:
    void horizon_data();
    void horizon();
    void announcement();
    void nothingDueSaysNothing();
    void withoutHorizonKeepsSnapshot_data();
    void withoutHorizonKeepsSnapshot();
    void oldSnapshotNameIsDropped();
    void unreadableDatabase();
    void shownDates_data();
    void shownDates();
};

void TestItinerary::horizon_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("expected"); // titles in the snapshot, in order

    // N counts days after today. N = 0 keeps only today's reminders, N = 7 keeps day 7 but not day
    // 8, and N = 90 keeps day 8 but not day 91. Yesterday and the entry stored with a third
    // argument of 0 never appear.
    QTest::newRow("N = 0: today only") << 0 << QStringList{"今天", "今天私人"};
    QTest::newRow("N = 7: yesterday out, horizon day in")
        << 7 << QStringList{"今天", "今天私人", "明天", "第七天"};
    QTest::newRow("N = 90") << 90 << QStringList{"今天", "今天私人", "明天", "第七天", "第八天"};
}

void TestItinerary::horizon()
{
    QFETCH(int, days);
    QFETCH(QStringList, expected);
    test::TestEnv env;
    setReminderDays(days);
    storeEntry(-1, QStringLiteral("昨天"), 1);
    storeEntry(0, QStringLiteral("今天"), 1);
    storeEntry(0, QStringLiteral("今天私人"), 1, 1);
    storeEntry(0, QStringLiteral("今天不提醒"), 0);
    storeEntry(1, QStringLiteral("明天"), 1);
    storeEntry(7, QStringLiteral("第七天"), 1);
    storeEntry(8, QStringLiteral("第八天"), 1);
    storeEntry(91, QStringLiteral("远处"), 1);

    BuildItineraryReminders();

    QStringList titles;
    for (const QString& row : snapshot())
        titles << row.section(u'|', 1, 1);
    // Sorted, because the order within one day is not what this checks.
    titles.sort();
    expected.sort();
    QCOMPARE(titles, expected);
    // Dates and the private mark are copied as stored.
    QVERIFY(snapshot().contains(isoDate(0) + QStringLiteral("|今天私人|1")));
    QVERIFY(snapshot().contains(isoDate(0) + QStringLiteral("|今天|0")));
    // Exactly one announcement, carrying the horizon and the number of entries copied.
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.last().text, itineraryReminderText(days, int(expected.size())));
}

void TestItinerary::announcement()
{
    test::TestEnv env;
    setReminderDays(7);
    for (int d : {0, 3, 7})
        storeEntry(d, QStringLiteral("事项%1").arg(d), 1);
    BuildItineraryReminders();
    QCOMPARE(env.messages.shown.size(), 1);
    const ui::MessageRecord& box = env.messages.last();
    // The text must match exactly, including the two CR LF pairs and the run of leading spaces.
    QCOMPARE(box.text, QStringLiteral("近7天内，你有3件预先安排的事情要做，\r\n\r\n"
                                      "      系统提醒你不要忘记，具体内容详见查询浏览中的事务提醒"));
    QCOMPARE(box.icon, ui::Icon::Information);
    QVERIFY(box.title.isEmpty());
}

void TestItinerary::nothingDueSaysNothing()
{
    test::TestEnv env;
    setReminderDays(3);
    storeEntry(-1, QStringLiteral("昨天"), 1);
    storeEntry(1, QStringLiteral("不提醒"), 0);
    exec(QStringLiteral("CREATE TABLE 行程提醒 (时间 date,标题 char(30),标志 Number)"));
    // The stale row shows that the table is emptied, not dropped, when nothing is due.
    exec(QStringLiteral("INSERT INTO 行程提醒 VALUES ('2001-01-01', '旧的', 0)"));
    BuildItineraryReminders();
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(tableExists(QStringLiteral("行程提醒")));
    QCOMPARE(snapshot(), QStringList());
}

void TestItinerary::withoutHorizonKeepsSnapshot_data()
{
    QTest::addColumn<bool>("row");
    QTest::newRow("no row in 设置") << false;
    QTest::newRow("行程 empty") << true;
}

void TestItinerary::withoutHorizonKeepsSnapshot()
{
    QFETCH(bool, row);
    test::TestEnv env;
    // Stores a null horizon, so a 设置 row exists without a value. Both cases leave the old snapshot
    // as it was and show nothing.
    if (row)
        setReminderDays(QVariant());
    storeEntry(0, QStringLiteral("今天"), 1);
    exec(QStringLiteral("CREATE TABLE 行程提醒 (时间 date,标题 char(30),标志 Number)"));
    exec(QStringLiteral("INSERT INTO 行程提醒 VALUES ('2001-01-01', '旧的', 0)"));
    BuildItineraryReminders();
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(snapshot(), QStringList{QStringLiteral("2001-01-01|旧的|0")});
}

void TestItinerary::oldSnapshotNameIsDropped()
{
    test::TestEnv env;
    setReminderDays(3);
    // A table under the name 事务提醒 is removed by the build, which creates 行程提醒 in its place.
    exec(QStringLiteral("CREATE TABLE 事务提醒 (时间 date,标题 char(30),标志 Number)"));
    BuildItineraryReminders();
    QVERIFY(!tableExists(QStringLiteral("事务提醒")));
    QVERIFY(tableExists(QStringLiteral("行程提醒")));
    // The snapshot is created by exactly its own statement.
    QCOMPARE(rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '行程提醒'")).value(0).value(0).toString(),
             QStringLiteral("CREATE TABLE 行程提醒 (时间 date,标题 char(30),标志 Number)"));
}

void TestItinerary::unreadableDatabase()
{
    test::TestEnv env;
    // With the working database spoiled, the builder shows one error box headed by its code prefix
    // and leaves no override cursor set.
    env.spoilWorkingDatabase();
    BuildItineraryReminders();
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码： ")));
    QVERIFY(!QApplication::overrideCursor());
}

void TestItinerary::shownDates_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Stored dates are shown without leading zeros. A time part and trailing blanks are dropped,
    // and text that is not a date is only trimmed.
    QTest::newRow("leading zeros") << "2004-05-01" << "2004-5-1";
    QTest::newRow("two digits") << "2004-10-31" << "2004-10-31";
    QTest::newRow("with a time") << "2004-01-09 00:00:00" << "2004-1-9";
    QTest::newRow("blank after") << "2004-12-05 " << "2004-12-5";
    QTest::newRow("not a date") << " 明天 " << "明天";
    QTest::newRow("short") << "2004-5-1" << "2004-5-1";
}

void TestItinerary::shownDates()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(shownDate(stored), shown);
}

QTEST_MAIN(TestItinerary)
#include "tst_itinerary.moc"
