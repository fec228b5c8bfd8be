// The Chinese calendar of lunar birthdays: known days both ways, short months, leap months,
// the texts shown beside a birthday, the ends of the supported years, and every day of them
// against a table computed independently (tools/lunar-reference).

#include "contacts/lunar.h"

#include <QtTest>

// Data-driven Qt Test cases: each _data slot builds a table, and QtTest runs the slot of the same
// name once per row. everyDayAgreesWithReference takes its rows from a text file instead.
class TstLunar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void solarToLunar_data();
    void solarToLunar();
    void lunarToSolar_data();
    void lunarToSolar();
    void solarDaysInYear_data();
    void solarDaysInYear();
    void texts_data();
    void texts();
    void everyDayAgreesWithReference();
};

// Each row gives a solar day, the lunar year it belongs to, and the two texts expected for it.
// Days before the lunar new year belong to the previous lunar year. For example, 2027-02-05 is
// year 2026 and 2027-02-06 is year 2027, and the first supported day, 1901-01-01, still falls in
// lunar 1900.
void TstLunar::solarToLunar_data()
{
    QTest::addColumn<QDate>("solar");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("monthDay");
    QTest::addColumn<QString>("full");

    QTest::newRow("mid-autumn 2026") << QDate(2026, 9, 25) << 2026 << "八月十五" << "农历丙午年八月十五 · 属马";
    QTest::newRow("new year 2027 (ICU says 7 Feb)") << QDate(2027, 2, 6) << 2027 << "正月初一" << "农历丁未年正月初一 · 属羊";
    // The twelfth month of lunar 2026 has only 29 days, so the day before new year is 廿九 and there
    // is no 三十.
    QTest::newRow("eve before it, a 29-day month") << QDate(2027, 2, 5) << 2026 << "腊月廿九" << "农历丙午年腊月廿九 · 属马";
    QTest::newRow("leap sixth month 2025") << QDate(2025, 7, 25) << 2025 << "闰六月初一" << "农历乙巳年闰六月初一 · 属蛇";
    QTest::newRow("ordinary sixth month 2025") << QDate(2025, 6, 25) << 2025 << "六月初一" << "农历乙巳年六月初一 · 属蛇";
    QTest::newRow("2020 mid-autumn, year of the rat") << QDate(2020, 10, 1) << 2020 << "八月十五" << "农历庚子年八月十五 · 属鼠";
    // This row and the next use days whose new moon lies close to midnight, so they fix which
    // solar day the month starts on.
    QTest::newRow("1978 mid-autumn: new moon at 00:09") << QDate(1978, 9, 17) << 1978 << "八月十五" << "农历戊午年八月十五 · 属马";
    QTest::newRow("2060: new moon at 18:10 on 30 April") << QDate(2060, 4, 30) << 2060 << "四月初一" << "农历庚辰年四月初一 · 属龙";
    QTest::newRow("first supported day") << QDate(1901, 1, 1) << 1900 << "冬月十一" << "农历庚子年冬月十一 · 属鼠";
    QTest::newRow("last supported day") << QDate(2099, 12, 31) << 2099 << "冬月二十" << "农历己未年冬月二十 · 属羊";
}

// fromSolar must return a value for every row. The round trip skips leap months because toSolar
// takes no leap flag: toSolar(2025, 6, 1) gives the ordinary 2025-06-25, not the leap 2025-07-25.
void TstLunar::solarToLunar()
{
    QFETCH(QDate, solar);
    QFETCH(int, year);
    QFETCH(QString, monthDay);
    QFETCH(QString, full);
    const std::optional<lunar::Date> date = lunar::fromSolar(solar);
    QVERIFY(date);
    QCOMPARE(date->year, year);
    QCOMPARE(lunar::monthDayText(*date), monthDay);
    QCOMPARE(lunar::fullText(*date), full);
    // And back: an ordinary month returns to the same solar day.
    if (!date->leap)
        QCOMPARE(lunar::toSolar(date->year, date->month, date->day), solar);
}

// A default-constructed QDate is invalid and stands for "no such day". Day 30 of a 29-day month is
// moved to the 29th, so (2026, 2, 30) and (2026, 2, 29) both give 2026-04-16.
void TstLunar::lunarToSolar_data()
{
    QTest::addColumn<int>("lunarYear");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("solar");

    QTest::newRow("八月十五 2026") << 2026 << 8 << 15 << QDate(2026, 9, 25);
    QTest::newRow("八月十五 2027") << 2027 << 8 << 15 << QDate(2027, 9, 15);
    QTest::newRow("正月初一 2027") << 2027 << 1 << 1 << QDate(2027, 2, 6);
    QTest::newRow("六月初一 2025 is the ordinary month") << 2025 << 6 << 1 << QDate(2025, 6, 25);
    QTest::newRow("三十 in a 30-day month") << 2026 << 1 << 30 << QDate(2026, 3, 18);
    QTest::newRow("三十 in a 29-day month falls on the 29th") << 2026 << 2 << 30 << QDate(2026, 4, 16);
    QTest::newRow("二十九 of that month") << 2026 << 2 << 29 << QDate(2026, 4, 16);
    QTest::newRow("no month 13") << 2026 << 13 << 1 << QDate();
    QTest::newRow("no day 31") << 2026 << 1 << 31 << QDate();
    QTest::newRow("beyond the calendar") << 2200 << 1 << 1 << QDate();
}

void TstLunar::lunarToSolar()
{
    QFETCH(int, lunarYear);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, solar);
    QCOMPARE(lunar::toSolar(lunarYear, month, day), solar);
}

// solarDaysIn takes a solar year and a lunar month and day, and returns every day of that solar
// year on which they fall, in date order. The lunar year is whichever one is current at that
// point. So 腊月初八 in 2027 comes from lunar 2026, and 腊月 can occur twice, as in 2022.
void TstLunar::solarDaysInYear_data()
{
    QTest::addColumn<int>("solarYear");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QVector<QDate>>("days");

    QTest::newRow("mid-autumn once") << 2026 << 8 << 15 << QVector<QDate>{QDate(2026, 9, 25)};
    QTest::newRow("new year once") << 2027 << 1 << 1 << QVector<QDate>{QDate(2027, 2, 6)};
    QTest::newRow("腊月初八 of the year before") << 2027 << 12 << 8 << QVector<QDate>{QDate(2027, 1, 15)};
    // The 30th of lunar 2026's 29-day twelfth month is moved to its 29th, 2027-02-05.
    QTest::newRow("腊月三十 in a 29-day month") << 2027 << 12 << 30 << QVector<QDate>{QDate(2027, 2, 5)};
    // Lunar 2022 began on 1 February and 2023 on 22 January: 腊月初一 came twice in 2022.
    QTest::newRow("腊月初一 twice in 2022") << 2022 << 12 << 1
                                       << QVector<QDate>{QDate(2022, 1, 3), QDate(2022, 12, 23)};
}

void TstLunar::solarDaysInYear()
{
    QFETCH(int, solarYear);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QVector<QDate>, days);
    QCOMPARE(lunar::solarDaysIn(solarYear, month, day), days);
}

// These rows exercise the overload that takes month, day and leap flag directly. Month 1 is 正月, 11
// is 冬月 and 12 is 腊月. Day 20 reads 二十 but 29 reads 廿九. A day that no month has gives an empty
// string.
void TstLunar::texts_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<QString>("text");

    QTest::newRow("初十") << 1 << 10 << false << "正月初十";
    QTest::newRow("十一") << 2 << 11 << false << "二月十一";
    QTest::newRow("二十") << 10 << 20 << false << "十月二十";
    QTest::newRow("廿九") << 11 << 29 << false << "冬月廿九";
    QTest::newRow("三十") << 12 << 30 << false << "腊月三十";
    QTest::newRow("leap") << 4 << 3 << true << "闰四月初三";
    QTest::newRow("no such day") << 4 << 31 << false << "";
}

void TstLunar::texts()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, leap);
    QFETCH(QString, text);
    QCOMPARE(lunar::monthDayText(month, day, leap), text);
}

namespace {

// One line of the reference table: a lunar month and the solar day it starts on.
struct ReferenceMonth {
    // The solar day on which day 1 of the month falls.
    QDate first;
    lunar::Date date; // day 1 of the month
    // The month's length. readReference rejects any value other than 29 or 30, and the 0 default
    // lets a line that failed to parse fail that same check.
    int days = 0;
};

// Each data line has five single-space-separated fields: the ISO first day, lunar year, month, a
// leap flag that counts only as exactly "1", and the number of days. Blank lines and lines
// starting with '#' are skipped. On the first bad line or an open failure it sets *error and
// returns an empty vector, so callers must check error before the result.
QVector<ReferenceMonth> readReference(QString* error)
{
    // The macro is joined to the literal at compile time, so the table is read from the source
    // tree whatever directory the test runs in.
    QFile file(QStringLiteral(VELNORI_SOURCE_DIR "/tests/contacts/calendar/lunar-months.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return {};
    }
    QVector<ReferenceMonth> months;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        ReferenceMonth m;
        // A line that does not split into exactly five fields leaves m.first invalid, so the check
        // below reports it.
        if (f.size() == 5) {
            m.first = QDate::fromString(f[0], Qt::ISODate);
            m.date = {f[1].toInt(), f[2].toInt(), 1, f[3] == QLatin1String("1")};
            m.days = f[4].toInt();
        }
        if (!m.first.isValid() || m.days < 29 || m.days > 30) {
            *error = QStringLiteral("bad line: ") + line;
            return {};
        }
        months.append(m);
    }
    return months;
}

// Renders a lunar date, or "nothing" when fromSolar gave no value, so both sides of a mismatch can
// be printed.
QString describe(const std::optional<lunar::Date>& d)
{
    return d ? QStringLiteral("%1 %2").arg(d->year).arg(lunar::monthDayText(*d)) : QStringLiteral("nothing");
}

} // namespace

// Every solar day of 1901-2099 has the lunar date of the reference table, and every day of an
// ordinary month leads back to its solar day (the 30th of a 29-day month to the 29th).
void TstLunar::everyDayAgreesWithReference()
{
    QString error;
    const QVector<ReferenceMonth> months = readReference(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!months.isEmpty());
    // The table must start no later than the first supported day and, checked next, end no earlier
    // than the last. Otherwise some supported days would never be compared.
    QVERIFY(months.first().first <= QDate(lunar::kFirstYear, 1, 1));
    const ReferenceMonth& last = months.last();
    QVERIFY(last.first.addDays(last.days - 1) >= QDate(lunar::kLastYear, 12, 31));

    QStringList differences;
    const auto differ = [&](const QString& text) {
        differences.append(text);
    };
    qint64 daysChecked = 0;
    for (int i = 0; i < months.size(); ++i) {
        const ReferenceMonth& m = months[i];
        // Each month must start on the day after the previous one ends. Otherwise days would be
        // skipped or checked twice, which the daysChecked total would also show.
        if (i > 0 && months[i - 1].first.addDays(months[i - 1].days) != m.first)
            differ(QStringLiteral("the table has a gap or overlap before %1").arg(m.first.toString(Qt::ISODate)));
        for (int day = 1; day <= m.days; ++day) {
            const QDate solar = m.first.addDays(day - 1);
            // The table reaches beyond both ends of the range. For example, 1901-01-01 is 冬月十一, so
            // the first ten days of that month lie in 1900 and are skipped.
            if (!lunar::inRange(solar))
                continue;
            ++daysChecked;
            lunar::Date expected = m.date;
            expected.day = day;
            const std::optional<lunar::Date> got = lunar::fromSolar(solar);
            // An empty optional never equals expected, so a day fromSolar cannot convert is also
            // reported.
            if (got != expected)
                differ(QStringLiteral("%1: lunar %2, expected %3")
                           .arg(solar.toString(Qt::ISODate), describe(got), describe(expected)));
            // Only ordinary months are checked this way, because toSolar cannot name a leap month.
            if (!m.date.leap && lunar::toSolar(m.date.year, m.date.month, day) != solar)
                differ(QStringLiteral("%1 %2 -> %3, expected %4")
                           .arg(m.date.year)
                           .arg(lunar::monthDayText(expected),
                                lunar::toSolar(m.date.year, m.date.month, day).toString(Qt::ISODate),
                                solar.toString(Qt::ISODate)));
        }
        // The 30th of a short month is kept on its 29th, and only when the whole month is in range.
        const QDate lastDay = m.first.addDays(m.days - 1);
        if (!m.date.leap && m.days == 29 && lunar::inRange(m.first) && lunar::inRange(lastDay)
            && lunar::toSolar(m.date.year, m.date.month, 30) != lastDay)
            differ(QStringLiteral("%1 %2 -> %3, expected %4")
                       .arg(m.date.year)
                       .arg(lunar::monthDayText(m.date.month, 30),
                            lunar::toSolar(m.date.year, m.date.month, 30).toString(Qt::ISODate),
                            lastDay.toString(Qt::ISODate)));
    }
    // Every supported day must have been checked exactly once. For 1901 to 2099 that is 199 × 365
    // + 49 leap days = 72684.
    QCOMPARE(daysChecked, QDate(lunar::kFirstYear, 1, 1).daysTo(QDate(lunar::kLastYear, 12, 31)) + 1);
    // The loop collects every mismatch rather than stopping at the first. Only the count and the
    // first 20 are printed, to keep the failure message short.
    QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("%1 differences, the first ones:\n").arg(differences.size())
                                               + differences.mid(0, 20).join(QLatin1Char('\n'))));
}

// No widgets are needed, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstLunar)
#include "tst_lunar.moc"
