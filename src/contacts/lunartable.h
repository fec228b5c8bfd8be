#pragma once
// The calendar tables of liblunar-date, kept in the helper library velnori-lunardate
// (platform/helpers.h) so that only a user of lunar birthdays loads it. lunar.cpp puts right the
// months the table starts a day off.

#include "contacts/lunar.h"

#include <QDate>

#include <optional>

namespace lunar {

struct CalendarTable {
    // The lunar date the table gives for a solar day; nothing where the table has none.
    std::optional<Date> (*lunarOf)(const QDate& solar);
    // The solar day the table gives for a day of an ordinary month of a lunar year; an invalid
    // date where it has no such day (day 30 of a 29-day month, a year it does not cover).
    QDate (*solarOf)(int lunarYear, int month, int day);
};

} // namespace lunar
