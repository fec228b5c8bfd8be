#pragma once
// The Chinese (lunar) calendar as the contact book needs it: a solar date's lunar date, the
// solar day a lunar birthday falls on in a given year, and the texts shown for them
// (农历庚子年八月十五 · 属鼠). The calendar tables come from liblunar-date (a helper library loaded
// on first use, lunartable.h), with the five months it starts a day off the official calendar
// put right; nothing else sees that library. Dates are supported from 1901-01-01 to 2099-12-31.

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace lunar {

inline constexpr int kFirstYear = 1901;
inline constexpr int kLastYear = 2099;

// A day of the Chinese calendar: the lunar year (the one that starts at 正月初一, so January
// days before the new year belong to the previous one), month 1-12, day 1-30, and whether the
// month is the leap month that follows the ordinary month of the same number.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    bool leap = false;
    bool operator==(const Date&) const = default;
};

// True for a valid solar date within the supported years.
bool inRange(const QDate& solar);

// The lunar date of a solar date; nothing outside the supported years.
std::optional<Date> fromSolar(const QDate& solar);

// The solar date of month/day of the lunar year given. Day 30 of a month that has 29 days
// that year falls on the 29th; the leap month is never meant (a birthday in a leap month is
// kept in the ordinary month of that number). An invalid date when the calendar does not cover
// it.
QDate toSolar(int lunarYear, int month, int day);

// The solar days within solarYear on which lunar month/day falls, earliest first: none, one or
// two (a birthday late in the twelfth month can fall both in early January and late December).
QVector<QDate> solarDaysIn(int solarYear, int month, int day);

// Texts: "八月十五", "闰六月初一", "冬月廿九", "腊月三十".
QString monthDayText(int month, int day, bool leap = false);
QString monthDayText(const Date& date);
// "庚子" for 1960, the sexagenary name of a lunar year.
QString yearName(int lunarYear);
// "鼠" for 1960.
QString animal(int lunarYear);
// "农历庚子年八月十五 · 属鼠".
QString fullText(const Date& date);

} // namespace lunar
