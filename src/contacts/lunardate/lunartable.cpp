// The helper library velnori-lunardate: liblunar-date's calendar tables as lunar::CalendarTable.

#include "contacts/lunartable.h"
#include "platform/helpers.h"

#include <lunar-date/lunar-date.h>

#include <QStringList>

#include <memory>

namespace lunar {
namespace {

// Lets unique_ptr free each LunarDate with lunar_date_free, so every return path releases it.
struct DateDeleter {
    void operator()(LunarDate* d) const { lunar_date_free(d); }
};
using Handle = std::unique_ptr<LunarDate, DateDeleter>;

// The library formats numbers plainly with %(year), %(nian) etc.; a leap month reads "*6".
QStringList formatted(LunarDate* d, const char* format)
{
    // The library's string is copied into a QString and then freed with g_free.
    gchar* text = lunar_date_strftime(d, format);
    const QString result = QString::fromUtf8(text);
    g_free(text);
    // The formats put the three fields between single spaces, so a good result splits into exactly
    // three parts.
    return result.split(QLatin1Char(' '));
}

std::optional<Date> lunarOf(const QDate& solar)
{
    Handle d(lunar_date_new());
    GError* error = nullptr;
    lunar_date_set_solar_date(d.get(), GDateYear(solar.year()), GDateMonth(solar.month()),
                              GDateDay(solar.day()), 0, &error);
    // On error the GError is freed and no date is returned.
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    const QStringList parts = formatted(d.get(), "%(nian) %(yue) %(ri)");
    if (parts.size() != 3)
        return std::nullopt;
    Date result;
    result.year = parts[0].toInt();
    // A leap month reads "*6": leap is set and month becomes 6.
    result.leap = parts[1].startsWith(QLatin1Char('*'));
    result.month = parts[1].mid(result.leap ? 1 : 0).toInt();
    result.day = parts[2].toInt();
    return result;
}

QDate solarOf(int lunarYear, int month, int day)
{
    Handle d(lunar_date_new());
    GError* error = nullptr;
    // FALSE asks for the ordinary month, never the leap one.
    lunar_date_set_lunar_date(d.get(), GDateYear(lunarYear), GDateMonth(month), GDateDay(day), 0, FALSE, &error);
    if (error) {
        g_error_free(error);
        return {};
    }
    const QStringList parts = formatted(d.get(), "%(year) %(month) %(day)");
    return parts.size() == 3 ? QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QDate();
}

// lunar.cpp reaches these two functions only through this table.
const CalendarTable table{lunarOf, solarOf};

} // namespace
} // namespace lunar

VELNORI_HELPER_TABLE(lunar::table)
