// The birthday reminder builder: which friends and relatives land in 生日提醒 for a day and a
// horizon (both ends, the year end, 29 February, the flags), the rows as written, the count
// message, and what an empty setting or a failing database leaves behind.

#include "contacts/birthdayreminders.h"
#include "birthdaydata.h"
#include "support/testenv.h"

#include <QtTest>

using namespace bdtest;

namespace {

// The count message for a horizon of 3 with six people, the case of 5 March 2027 over
// storeAddressBook.
const QString kCountMessage3of6 = QStringLiteral(
    "近3天内，你有6位亲友及其家属要过生日，\r\n\r\n      系统提醒你不要忘记，具体内容详见查询浏览中的生日提醒");

// One address book for every case: names tell the birthday.
bool storeAddressBook()
{
    // Flags matter: 不提醒 has 提醒 0, 隐藏者 has 标志 1 yet is listed, and 未填 holds 1900-01-01.
    return storeFriend("三月四", "1985-03-04", 1) && storeFriend("三月五", "1980-03-05", 1)
        && storeFriend("三月八", "1985-03-08", 1) && storeFriend("三月九", "1985-03-09", 1)
        && storeFriend("不提醒", "1985-03-06", 0) && storeFriend("隐藏者", "1975-03-07", 1, 1)
        && storeFriend("元月二", "1990-01-02", 1) && storeFriend("元月八", "1990-01-08", 1)
        && storeFriend("岁末", "1970-12-28", 1) && storeFriend("未填", "1900-01-01", 1)
        && storeFriend("闰日", "1988-02-29", 1) && storeFriend("二月底", "1989-02-28", 1)
        && storeFriend("三月一", "1989-03-01", 1)
        // Relatives count by their own flag, as long as their friend exists.
        && storeRelative("三月五", "小五", "1999-03-06", 1, "女儿")
        && storeRelative("三月五", "小零", "2002-03-06", 0, "儿子")
        && storeRelative("不提醒", "小六", "2001-03-07", 1, "儿子")
        && storeRelative("隐藏者", "小隐", "2004-03-05", 1, "妻子")
        && storeRelative("无此人", "孤儿", "2003-03-06", 1, "侄子")
        && storeRelative("岁末", "小岁", "2010-01-07", 1, "孙子");
}

} // namespace

class TstBirthdayReminders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsWhoIsDue_data();
    void listsWhoIsDue();
    void writesRowsAsStoredAndAnnounces();
    void copiesAwkwardTextsUnchanged();
    void withoutHorizonKeepsTableAndSaysNothing_data();
    void withoutHorizonKeepsTableAndSaysNothing();
    void nothingDueGivesEmptyTableAndNoMessage();
    void failureShowsErrorBoxAndKeepsPreviousTable();
};

void TstBirthdayReminders::listsWhoIsDue_data()
{
    addDueColumns();

    // 5 to 8 March with both ends in: 三月五 and 三月八 but not 三月四 or 三月九; 不提醒 out by its flag; 小五, 小六
    // (friend unflagged) and 小隐 in; 小零 out by its own flag; 孤儿 out as its friend is missing.
    QTest::newRow("5 March + 3: both ends, hidden friend, relatives by own flag")
        << QDate(2027, 3, 5) << 3 << QStringList{"三月五", "三月八", "小五", "小六", "小隐", "隐藏者"};
    // 28 December to 7 January: 岁末, 未填 on 1 January, 元月二 and 小岁 on the last day; 元月八 is one day
    // past.
    QTest::newRow("28 December + 10: 2 January in, 8 January out")
        << QDate(2026, 12, 28) << 10 << QStringList{"元月二", "小岁", "岁末", "未填"};
    QTest::newRow("31 December + 1: the unset birthday 1900-1-1 on 1 January")
        << QDate(2026, 12, 31) << 1 << QStringList{"未填"};
    // Over a year every flagged person appears once, 16 names; 不提醒, 小零 and 孤儿 never do.
    QTest::newRow("more than a year: everyone flagged, once")
        << QDate(2027, 3, 5) << 400
        << QStringList{"三月一", "三月九", "三月五", "三月八", "三月四", "二月底", "元月二", "元月八",
                       "小五", "小六", "小岁", "小隐", "岁末", "未填", "闰日", "隐藏者"};
    QTest::newRow("negative horizon: nobody") << QDate(2027, 3, 5) << -3 << QStringList{};

    // 29 February: on that day in a leap year, on 28 February in other years.
    QTest::newRow("leap year, 28 Feb + 1") << QDate(2028, 2, 28) << 1 << QStringList{"二月底", "闰日"};
    // 25 to 28 February 2028: 29 February exists that year, so 闰日 falls just outside.
    QTest::newRow("leap year, 25 Feb + 3: 29 Feb not yet") << QDate(2028, 2, 25) << 3 << QStringList{"二月底"};
    QTest::newRow("leap year, 1 Mar + 3: 29 Feb past") << QDate(2028, 3, 1) << 3 << QStringList{"三月一", "三月四"};
    // 2027 has no 29 February, so 闰日 is due on the 28th together with 二月底.
    QTest::newRow("common year, 27 Feb + 1: 29 Feb counts as 28 Feb")
        << QDate(2027, 2, 27) << 1 << QStringList{"二月底", "闰日"};
    QTest::newRow("common year, 25 Feb + 3") << QDate(2027, 2, 25) << 3 << QStringList{"二月底", "闰日"};
    // 1 to 4 March 2027: both February birthdays are already behind.
    QTest::newRow("common year, 1 Mar + 3: already past") << QDate(2027, 3, 1) << 3 << QStringList{"三月一", "三月四"};
    // 30 December 2027 plus 60 days ends on 28 February 2028, a leap year, so 闰日 on the 29th is
    // not yet due while 二月底 is.
    QTest::newRow("across the year end to 28 Feb of a leap year: 29 Feb not yet")
        << QDate(2027, 12, 30) << 60 << QStringList{"二月底", "元月二", "元月八", "小岁", "未填"};
}

void TstBirthdayReminders::listsWhoIsDue()
{
    test::TestEnv env;
    checkWhoIsDue(env, storeAddressBook);
    // A failed check inside checkWhoIsDue only returns from that helper, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    QFETCH(int, days);
    QFETCH(QStringList, names);
    // No names means no message; otherwise one information message from birthdays::countMessage
    // with the horizon and the number of names.
    if (names.isEmpty()) {
        QVERIFY(env.messages.shown.isEmpty());
    } else {
        QCOMPARE(env.messages.texts(), QStringList{birthdays::countMessage(days, int(names.size()))});
        QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    }
}

void TstBirthdayReminders::writesRowsAsStoredAndAnnounces()
{
    test::TestEnv env;
    // 三月八 and 小五 get their own phones, and 三月八 the sex 女, so the copied columns can be told apart.
    QVERIFY(buildRemindersOn(env, QDate(2027, 3, 5), 3, [] {
        return storeAddressBook()
            && exec("UPDATE 亲友资料 SET 手机 = '13900000001', 宅电 = '010-6543210', 性别 = '女' WHERE 姓名 = '三月八'")
            && exec("UPDATE 亲属资料 SET 手机 = '13900000002', 电话 = '021-1234567' WHERE 姓名 = '小五'");
    }));

    // 生日 is written as month-day without padding, so descending text order puts 3-8 before 3-6.
    const db::Rows got = rows("SELECT 生日,姓名,性别,手机,宅电,说明 FROM 生日提醒 WHERE 姓名 IN ('三月八','小五') "
                              "ORDER BY 生日 DESC");
    QCOMPARE(got.size(), 2);
    // A friend's 说明 is 朋友; a relative's joins the friend's name, 的 and the relation.
    QCOMPARE(got[0], (QVariantList{"3-8", "三月八", "女", "13900000001", "010-6543210", "朋友"}));
    QCOMPARE(got[1], (QVariantList{"3-6", "小五", "女", "13900000002", "021-1234567", "三月五的女儿"}));
    // The table has exactly the columns the list reads.
    QStringList columns;
    // Column 1 of table_info is the column name, in table order.
    for (const QVariantList& c : rows("PRAGMA table_info(生日提醒)"))
        columns << c.value(1).toString();
    QCOMPARE(columns, (QStringList{"生日", "姓名", "性别", "手机", "宅电", "说明"}));
    QCOMPARE(env.messages.texts(), QStringList{kCountMessage3of6});
}

void TstBirthdayReminders::copiesAwkwardTextsUnchanged()
{
    test::TestEnv env;
    env.clock = QDateTime(QDate(2027, 3, 5), QTime(8, 0));
    // Quotes, LIKE wildcards, an asterisk, full-width digits and a newline must come through
    // unchanged in every copied column.
    const QString name = QStringLiteral("O'Neil \"%_*");
    const QString phone = QStringLiteral("１３９'\n0*");
    const QString relation = QStringLiteral("干'女儿%_");
    QVERIFY(storeFriend(name, "1980-03-06", 1, 0, {{"手机", phone}, {"宅电", QStringLiteral("a\"b")}}));
    QVERIFY(storeRelative(name, QStringLiteral("小'明_"), "2000-03-07", 1, relation, {{"手机", phone}, {"电话", phone}}));
    QVERIFY(setHorizon(3));

    BuildBirthdayReminders();

    // 3-6 sorts before 3-7, so the friend comes first.
    const db::Rows got = rows("SELECT 姓名,手机,宅电,说明 FROM 生日提醒 ORDER BY 生日");
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0], (QVariantList{name, phone, "a\"b", "朋友"}));
    QCOMPARE(got[1], (QVariantList{"小'明_", phone, phone, name + "的" + relation}));
}

void TstBirthdayReminders::withoutHorizonKeepsTableAndSaysNothing_data()
{
    QTest::addColumn<bool>("row");
    QTest::newRow("empty 设置") << false;
    QTest::newRow("设置 row without a birthday horizon") << true;
}

void TstBirthdayReminders::withoutHorizonKeepsTableAndSaysNothing()
{
    QFETCH(bool, row);
    test::TestEnv env;
    env.clock = QDateTime(QDate(2027, 3, 5), QTime(8, 0));
    QVERIFY(storeAddressBook());
    // A previous run's table with one row, to see whether the build touches it.
    QVERIFY(exec("CREATE TABLE 生日提醒 (生日 char(10),姓名 char(12),性别 char(2),手机 char(20),宅电 char(20),说明 char(30))"));
    QVERIFY(exec("INSERT INTO 生日提醒 VALUES ('1-1','上次','男',' ',' ','朋友')"));
    // Either 设置 is empty or its only row holds a null horizon.
    QVERIFY(row ? setHorizon(QVariant()) : exec("DELETE FROM 设置"));

    BuildBirthdayReminders();

    // Without a horizon the old row stays and no message shows.
    QCOMPARE(column("生日提醒", "姓名"), QStringList{"上次"});
    QVERIFY(env.messages.shown.isEmpty());
}

void TstBirthdayReminders::nothingDueGivesEmptyTableAndNoMessage()
{
    test::TestEnv env;
    env.clock = QDateTime(QDate(2027, 6, 1), QTime(8, 0));
    QVERIFY(storeAddressBook());
    QVERIFY(exec("CREATE TABLE 生日提醒 (生日 char(10),姓名 char(12),性别 char(2),手机 char(20),宅电 char(20),说明 char(30))"));
    QVERIFY(exec("INSERT INTO 生日提醒 VALUES ('1-1','上次','男',' ',' ','朋友')"));
    QVERIFY(setHorizon(28)); // 1 June to 29 June

    BuildBirthdayReminders();

    // The previous row is cleared though nothing is due, and a count of zero shows no message.
    QCOMPARE(column("生日提醒", "姓名"), QStringList{});
    QVERIFY(env.messages.shown.isEmpty());
}

void TstBirthdayReminders::failureShowsErrorBoxAndKeepsPreviousTable()
{
    test::TestEnv env;
    QVERIFY(buildRemindersOn(env, QDate(2027, 3, 5), 3, storeAddressBook));
    const QStringList before = column("生日提醒", "姓名");
    // The build on 5 March lists the six people due.
    QCOMPARE(before.size(), 6);
    env.messages.clear();

    // The relatives pass fails after the friends were written: nothing of the run stays.
    QVERIFY(exec("ALTER TABLE 亲属资料 RENAME TO 亲属资料旧"));
    // Moving the day to 8 March means any kept part of a run would change the list.
    env.clock = QDateTime(QDate(2027, 3, 8), QTime(8, 0));
    BuildBirthdayReminders();
    // The table still holds the 5 March names: the friends written before the failure are gone
    // too.
    QCOMPARE(column("生日提醒", "姓名"), before);
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY2(env.messages.last().text.startsWith(QStringLiteral("错误号码：")), qPrintable(env.messages.last().text));
    // The error text names the table that failed.
    QVERIFY(env.messages.last().text.contains(QStringLiteral("亲属资料")));

    // A data file that does not open: the error box, no count message.
    env.messages.clear();
    // With the working database spoiled, the build shows only the error box.
    env.spoilWorkingDatabase();
    BuildBirthdayReminders();
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码：")));
}

QTEST_MAIN(TstBirthdayReminders)
#include "tst_birthdayreminders.moc"
