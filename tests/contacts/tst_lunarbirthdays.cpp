// Lunar birthdays in the reminders and the birthday query: listed on the solar day their lunar
// month and day fall on in the year looked at, across the year end, the 30th of a short month,
// a leap-month birthday, the texts of the rows, and a data file made before the mark existed.

#include "birthdaydata.h"
#include "contacts/birthdaysql.h"
#include "db/schema.h"
#include "support/testenv.h"

#include <QtTest>

using namespace bdtest;

namespace {

// An empty relativeName marks the friend itself; otherwise the named relative of that friend is
// marked. The result of setLunarMark is returned so that a failed mark stops the && chain.
bool markLunar(const QString& friendName, const QString& relativeName = {})
{
    db::Db d;
    return birthdays::setLunarMark(d, friendName, relativeName, true);
}

// Names tell the birthday. 2020-10-01 was 八月十五; 2021-02-11 was 腊月三十 (lunar 2026's
// twelfth month has 29 days, its last 5 February 2027); 2025-07-25 was 闰六月初一 (六月初一 is
// 14 July in 2026).
bool storeAddressBook()
{
    // The && chain stops at the first step that fails. 阳历 is never marked, so it stays solar. 不提醒
    // is stored with 0 as its last argument; it appears in the birthday query below but in none of
    // the reminder rows.
    return storeFriend("中秋", "2020-10-01", 1) && markLunar("中秋")
        && storeRelative("中秋", "小秋", "2020-10-01", 1, "女儿") && markLunar("中秋", "小秋")
        && storeFriend("阳历", "2020-10-01", 1)
        && storeFriend("除夕", "2021-02-11", 1) && markLunar("除夕")
        && storeFriend("闰月", "2025-07-25", 1) && markLunar("闰月")
        && storeFriend("不提醒", "2020-10-01", 0) && markLunar("不提醒")
        // A relative of the same name as a friend's mark keeps its solar birthday.
        && storeRelative("阳历", "中秋", "2020-10-02", 1, "儿子");
}

} // namespace

class TstLunarBirthdays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remindsOnTheLunarDay_data();
    void remindsOnTheLunarDay();
    void rowsShowTheLunarDate();
    void queryListsTheLunarDay();
    void marksFollowAwkwardNames();
    void olderFileGainsTheTable();
};

// Each row gives the day reminders are built on, how many days ahead they reach, and the names
// due, in order.
void TstLunarBirthdays::remindsOnTheLunarDay_data()
{
    addDueColumns();

    QTest::newRow("2026: 八月十五 is 25 September, the solar twin not yet")
        << QDate(2026, 9, 20) << 10 << QStringList{"中秋", "小秋"};
    QTest::newRow("2026: through 1 October both")
        << QDate(2026, 9, 20) << 12 << QStringList{"中秋", "小秋", "阳历", "中秋"};
    QTest::newRow("2027: 八月十五 is 15 September") << QDate(2027, 9, 14) << 1 << QStringList{"中秋", "小秋"};
    QTest::newRow("2027: 25 September is nobody's") << QDate(2027, 9, 24) << 2 << QStringList{};
    // The 60 days from 2026-12-28 cover 2027-02-05, the 29th of a short month, which stands in for
    // 除夕's 腊月三十. 2027-02-11, 除夕's solar birthday, lies in this window too and is not listed.
    QTest::newRow("across the year end: 腊月三十 on 5 February, once")
        << QDate(2026, 12, 28) << 60 << QStringList{"除夕"};
    QTest::newRow("the solar day of a lunar birthday is not its day") << QDate(2027, 2, 6) << 10 << QStringList{};
    // 闰月 was born on 闰六月初一, but in 2026 it is due on the ordinary 六月初一, 14 July.
    QTest::newRow("leap-month birthday in the ordinary month") << QDate(2026, 7, 14) << 0 << QStringList{"闰月"};
    QTest::newRow("leap-month birthday, not on its solar day") << QDate(2026, 7, 25) << 0 << QStringList{};
}

void TstLunarBirthdays::remindsOnTheLunarDay()
{
    test::TestEnv env;
    checkWhoIsDue(env, storeAddressBook);
}

// The window from 2026-09-01 covers 200 days, which reaches into February 2027.
void TstLunarBirthdays::rowsShowTheLunarDate()
{
    test::TestEnv env;
    QVERIFY(buildRemindersOn(env, QDate(2026, 9, 1), 200, storeAddressBook));

    // 生日 is text, so rows sort as strings: "10-1" < "10-2" < "2-5" < "9-25". Lunar rows add " ·
    // 农历" and the month-day text to 说明, and a relative's row names its friend and relation.
    const db::Rows got = rows("SELECT 生日,姓名,说明 FROM 生日提醒 WHERE 姓名 IN ('中秋','小秋','除夕','阳历')"
                              " ORDER BY 生日, 姓名");
    QCOMPARE(got,
             (db::Rows{{"10-1", "阳历", "朋友"},
                       {"10-2", "中秋", "阳历的儿子"},
                       {"2-5", "除夕", "朋友 · 农历腊月三十"},
                       {"9-25", "中秋", "朋友 · 农历八月十五"},
                       {"9-25", "小秋", "中秋的女儿 · 农历八月十五"}}));
}

// The solar passes run first and addLunarQueryRows then adds the lunar rows for lunar 2027, where
// 八月十五 is 09-15. The marked friends do not appear at their solar 10-01; only 阳历 does. 隐中秋 was
// stored with an extra 1 and is marked, yet it is absent. 阳历's relative on 10-02 lies outside
// 09-01 to 10-01.
void TstLunarBirthdays::queryListsTheLunarDay()
{
    test::TestEnv env;
    QVERIFY(storeAddressBook());
    QVERIFY(storeFriend("隐中秋", "2020-10-01", 1, 1) && markLunar("隐中秋"));
    {
        db::Db d;
        QVERIFY(d.exec(birthdays::sql::kDropQuery) && d.exec(birthdays::sql::kCreateQuery));
        for (const QString& pass : {birthdays::sql::kQueryFriends, birthdays::sql::kQueryRelatives})
            QVERIFY(d.exec(pass, {"09-01", "10-01", "02-28", 0}));
        QVERIFY(birthdays::addLunarQueryRows(d, "09-01", "10-01", 2027, 0));
    }
    QCOMPARE(rows("SELECT 生日,姓名,备注 FROM 生日查询 ORDER BY 生日, 姓名"),
             (db::Rows{{"09-15", "不提醒", "朋友 · 农历八月十五"},
                       {"09-15", "中秋", "朋友 · 农历八月十五"},
                       {"09-15", "小秋", "中秋的女儿 · 农历八月十五"},
                       {"10-01", "阳历", "朋友"}}));
}

// The names contain a quote, %, _ and a fullwidth asterisk. 'similar' differs from 'name' only
// where the % stands, so a pattern match on names would mix the two up.
void TstLunarBirthdays::marksFollowAwkwardNames()
{
    test::TestEnv env;
    const QString name = QStringLiteral("O'Neil %_＊");
    const QString similar = QStringLiteral("O'Neil a_＊");
    db::Db d;
    bool marked = false;
    QVERIFY(birthdays::setLunarMark(d, name, {}, true));
    QVERIFY(birthdays::setLunarMark(d, name, QStringLiteral("小'明_"), true));
    QVERIFY(birthdays::setLunarMark(d, similar, {}, true));
    QVERIFY(birthdays::setLunarMark(d, name, {}, true)); // twice still one row
    // One row for the friend and one for its relative; the repeated mark added none.
    QCOMPARE(rows("SELECT count(*) FROM 农历生日 WHERE 亲友 = ?", {name}), (db::Rows{{2}}));
    QVERIFY(birthdays::lunarMarked(d, name, QStringLiteral("小'明_"), marked) && marked);
    // Putting % where the stored relative name has _ must not match.
    QVERIFY(birthdays::lunarMarked(d, name, QStringLiteral("小'明%"), marked) && !marked);

    // This removes both of name's rows, the friend's and its relative's, and leaves similar's.
    QVERIFY(birthdays::dropLunarMarksOf(d, name));
    QCOMPARE(rows("SELECT 亲友, 姓名 FROM 农历生日"), (db::Rows{{similar, ""}}));
    QVERIFY(birthdays::setLunarMark(d, similar, {}, false));
    QCOMPARE(rows("SELECT count(*) FROM 农历生日"), (db::Rows{{0}}));
}

// Dropping the table imitates a data file made before lunar marks existed. addedTableStatements
// must recreate the table empty, and reminders then build from solar birthdays alone.
void TstLunarBirthdays::olderFileGainsTheTable()
{
    test::TestEnv env;
    // The fixed clock makes the 12-day horizon from 2026-09-20 reach 阳历's 1 October birthday.
    env.clock = QDateTime(QDate(2026, 9, 20), QTime(8, 0));
    QVERIFY(exec("DROP TABLE 农历生日"));
    QVERIFY(storeFriend("阳历", "2020-10-01", 1));
    {
        // What start-up runs on every working file.
        db::Db d;
        for (const QString& statement : db::addedTableStatements())
            QVERIFY(d.exec(statement));
    }
    QCOMPARE(rows("SELECT count(*) FROM 农历生日"), (db::Rows{{0}}));
    QVERIFY(setHorizon(12));
    BuildBirthdayReminders();
    QCOMPARE(column("生日提醒", "姓名"), QStringList{"阳历"});
}

QTEST_MAIN(TstLunarBirthdays)
#include "tst_lunarbirthdays.moc"
