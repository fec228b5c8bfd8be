#include "contacts/lunar.h"

#include "contacts/lunartable.h"
#include "platform/helpers.h"

#include <QStringList>
#include <QVector>

#include <algorithm>

namespace lunar {
namespace {

const CalendarTable& table() { return platform::helper<CalendarTable>("lunardate"); }

std::optional<Date> tableLunar(const QDate& solar) { return table().lunarOf(solar); }

// Months that the library's table starts one day off the official calendar, whose month begins
// on the day of the new moon in Beijing time (UTC+8). By the first day the table gives:
// 1933 六月 and 1978 八月: the new moon came at 00:03 and 00:09, just after midnight, and the
// table puts it on the day before; 1954 冬月, 1956 冬月 and 2060 四月: the new moon comes at
// 20:30, 16:12 and 18:10 on the day before the table's first day.
struct MonthStart {
    QDate table;
    QDate official;
};

QDate officialStart(const QDate& tableStart)
{
    static const MonthStart corrected[] = {
        {QDate(1933, 7, 22), QDate(1933, 7, 23)},   {QDate(1954, 11, 26), QDate(1954, 11, 25)},
        {QDate(1956, 12, 3), QDate(1956, 12, 2)},   {QDate(1978, 9, 2), QDate(1978, 9, 3)},
        {QDate(2060, 5, 1), QDate(2060, 4, 30)},
    };
    for (const MonthStart& m : corrected)
        if (m.table == tableStart)
            return m.official;
    return tableStart;
}

} // namespace

bool inRange(const QDate& solar)
{
    return solar.isValid() && solar.year() >= kFirstYear && solar.year() <= kLastYear;
}

std::optional<Date> fromSolar(const QDate& solar)
{
    if (!inRange(solar))
        return std::nullopt;
    // The first day of a month that the table starts a day late.
    const QDate next = solar.addDays(1);
    if (officialStart(next) == solar)
        if (std::optional<Date> first = tableLunar(next); first && first->day == 1)
            return first;
    std::optional<Date> date = tableLunar(solar);
    if (!date)
        return date;
    const QDate start = officialStart(solar.addDays(1 - date->day));
    if (solar < start) {
        // The table starts this month a day early: the day is the last one of the month before.
        std::optional<Date> previous = tableLunar(solar.addDays(-1));
        if (previous)
            ++previous->day;
        return previous;
    }
    date->day = int(start.daysTo(solar)) + 1;
    return date;
}

QDate toSolar(int lunarYear, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 30)
        return {};
    const QDate tableStart = table().solarOf(lunarYear, month, 1);
    if (!tableStart.isValid())
        return {};
    const int tableLength = table().solarOf(lunarYear, month, 30).isValid() ? 30 : 29;
    const QDate start = officialStart(tableStart);
    const int length = int(start.daysTo(officialStart(tableStart.addDays(tableLength))));
    // A short month this year: the 30th is kept on the 29th.
    return start.addDays(std::min(day, length) - 1);
}

QVector<QDate> solarDaysIn(int solarYear, int month, int day)
{
    QVector<QDate> days;
    // Lunar year n starts between 21 January and 20 February of solar year n, so the days of
    // a solar year belong to lunar years n - 1 and n.
    for (int lunarYear : {solarYear - 1, solarYear}) {
        const QDate solar = toSolar(lunarYear, month, day);
        if (solar.isValid() && solar.year() == solarYear)
            days.append(solar);
    }
    return days;
}

QString monthDayText(int month, int day, bool leap)
{
    static const QString digits = QStringLiteral("一二三四五六七八九十");
    static const QStringList months = {
        QStringLiteral("正"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
        QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"), QStringLiteral("八"),
        QStringLiteral("九"), QStringLiteral("十"), QStringLiteral("冬"), QStringLiteral("腊")};
    if (month < 1 || month > 12 || day < 1 || day > 30)
        return {};
    QString dayText;
    if (day == 10)
        dayText = QStringLiteral("初十");
    else if (day == 20)
        dayText = QStringLiteral("二十");
    else if (day == 30)
        dayText = QStringLiteral("三十");
    else
        dayText = QStringList{QStringLiteral("初"), QStringLiteral("十"), QStringLiteral("廿")}[day / 10]
            + digits[day % 10 - 1];
    return (leap ? QStringLiteral("闰") : QString()) + months[month - 1] + QStringLiteral("月") + dayText;
}

QString monthDayText(const Date& date) { return monthDayText(date.month, date.day, date.leap); }

QString yearName(int lunarYear)
{
    static const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    static const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
    // 1984 was 甲子, the first year of a sixty-year cycle.
    const int offset = ((lunarYear - 1984) % 60 + 60) % 60;
    return QString(stems[offset % 10]) + branches[offset % 12];
}

QString animal(int lunarYear)
{
    static const QString animals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
    return QString(animals[((lunarYear - 1984) % 12 + 12) % 12]);
}

QString fullText(const Date& date)
{
    return QStringLiteral("农历%1年%2 · 属%3").arg(yearName(date.year), monthDayText(date), animal(date.year));
}

} // namespace lunar
