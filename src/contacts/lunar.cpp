#include "contacts/lunar.h"

#include <lunar-date/lunar-date.h>

#include <QStringList>
#include <QVector>

#include <memory>

namespace lunar {
namespace {

struct DateDeleter {
    void operator()(LunarDate* d) const { lunar_date_free(d); }
};
using Handle = std::unique_ptr<LunarDate, DateDeleter>;

// The library formats numbers plainly with %(year), %(nian) etc.; a leap month reads "*6".
QStringList formatted(LunarDate* d, const char* format)
{
    gchar* text = lunar_date_strftime(d, format);
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result.split(QLatin1Char(' '));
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
    Handle d(lunar_date_new());
    GError* error = nullptr;
    lunar_date_set_solar_date(d.get(), GDateYear(solar.year()), GDateMonth(solar.month()),
                              GDateDay(solar.day()), 0, &error);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    const QStringList parts = formatted(d.get(), "%(nian) %(yue) %(ri)");
    if (parts.size() != 3)
        return std::nullopt;
    Date result;
    result.year = parts[0].toInt();
    result.leap = parts[1].startsWith(QLatin1Char('*'));
    result.month = parts[1].mid(result.leap ? 1 : 0).toInt();
    result.day = parts[2].toInt();
    return result;
}

QDate toSolar(int lunarYear, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 30)
        return {};
    Handle d(lunar_date_new());
    // -1 when set, else the library's error code.
    const auto set = [&](int dayOfMonth) {
        GError* error = nullptr;
        lunar_date_set_lunar_date(d.get(), GDateYear(lunarYear), GDateMonth(month), GDateDay(dayOfMonth), 0,
                                  FALSE, &error);
        if (!error)
            return -1;
        const int code = error->domain == LUNAR_DATE_ERROR ? error->code : LUNAR_DATE_ERROR_INTERNAL;
        g_error_free(error);
        return code;
    };
    int code = set(day);
    if (code == LUNAR_DATE_ERROR_DAY && day == 30)
        code = set(29); // a short month this year: the 30th is kept on the 29th
    if (code != -1)
        return {};
    const QStringList parts = formatted(d.get(), "%(year) %(month) %(day)");
    return parts.size() == 3 ? QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QDate();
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
