#include "contacts/birthdayreminders.h"

#include "contacts/birthdaysql.h"
#include "contacts/lunar.h"
#include "db/database.h"
#include "db/dates.h"
#include "platform/seams.h"
#include "system/profile.h"
#include "ui/command.h"
#include "ui/sheet.h"

#include <optional>

namespace birthdays {
namespace {

QString monthDay(const QDate& d) { return d.toString(QStringLiteral("MM-dd")); }

// The stretches from today to today + days. Across 31 December they are two, one per year, and
// never overlap: a horizon of a year or more is cut to the day before today's date next year,
// so nobody is listed twice. A negative horizon gives nothing.
QVector<Span> spans(const QDate& today, qint64 days)
{
    if (days < 0)
        return {};
    const QDate lastDay = today.addYears(1).addDays(-1);
    const QDate end = days > today.daysTo(lastDay) ? lastDay : today.addDays(days);
    if (end.year() == today.year())
        return {{monthDay(today), monthDay(end), today.year()}};
    return {{monthDay(today), QStringLiteral("12-31"), today.year()},
            {QStringLiteral("01-01"), monthDay(end), end.year()}};
}

// The horizon of the first 设置 row; nothing when there is no row or its value is empty or
// not a whole number.
bool readHorizon(db::Db& database, std::optional<qint64>& days)
{
    sys::Settings settings;
    if (!sys::readSettings(database, settings))
        return false;
    bool isNumber = false;
    const qint64 value = settings.birthday.toLongLong(&isNumber);
    if (settings.exists && !settings.birthdayNull && isNumber)
        days = value;
    return true;
}

} // namespace

QString countMessage(int days, int count)
{
    return QStringLiteral("近%1天内，你有%2位亲友及其家属要过生日，\r\n\r\n"
                          "      系统提醒你不要忘记，具体内容详见查询浏览中的生日提醒")
        .arg(days)
        .arg(count);
}

QString leapDayIn(int year) { return QDate::isLeapYear(year) ? QStringLiteral("02-29") : QStringLiteral("02-28"); }

bool lunarMarked(db::Db& database, const QString& friendName, const QString& relativeName, bool& marked)
{
    return database.exists(sql::kLunarMarkExists, {friendName, relativeName}, marked);
}

bool setLunarMark(db::Db& database, const QString& friendName, const QString& relativeName, bool marked)
{
    return database.exec(sql::kDeleteLunarMark, {friendName, relativeName})
        && (!marked || database.exec(sql::kInsertLunarMark, {friendName, relativeName}));
}

bool dropLunarMarksOf(db::Db& database, const QString& friendName)
{
    return database.exec(sql::kDeleteLunarMarksOf, {friendName});
}

bool addLunarRows(db::Db& database, const QString& candidates, const QVariantList& params, const QString& insert,
                  const QVector<Span>& stretches, const QString& dayFormat)
{
    QVector<QVariantList> found;
    const bool read = database.forEach(candidates, params, [&](const db::Row& r) {
        const std::optional<lunar::Date> born = lunar::fromSolar(db::fromSqlDate(r.text(0)));
        if (!born)
            return true; // outside the calendar: the mark is refused there, so nothing to list
        for (const Span& s : stretches) {
            for (const QDate& day : lunar::solarDaysIn(s.year, born->month, born->day)) {
                const QString monthDay = day.toString(QStringLiteral("MM-dd"));
                if (monthDay < s.from || monthDay > s.to)
                    continue;
                QVariantList row{day.toString(dayFormat)};
                for (int i = 1; i < 5; ++i)
                    row << r.value(i);
                row << r.text(5) + QStringLiteral(" · 农历") + lunar::monthDayText(born->month, born->day);
                found.append(row);
                return true; // listed once, on its first day
            }
        }
        return true;
    });
    if (!read)
        return false;
    for (const QVariantList& row : found)
        if (!database.exec(insert, row))
            return false;
    return true;
}

bool addLunarQueryRows(db::Db& database, const QString& from, const QString& to, int year, int hidden)
{
    const QVector<Span> stretch{{from, to, year}};
    return addLunarRows(database, sql::kLunarQueryFriends, {hidden}, sql::kInsertQueryRow, stretch,
                        QStringLiteral("MM-dd"))
        && addLunarRows(database, sql::kLunarQueryRelatives, {hidden}, sql::kInsertQueryRow, stretch,
                        QStringLiteral("MM-dd"));
}

bool readReminders(ui::TextRows& rows)
{
    rows = ui::TextRows(6);
    bool built = false;
    db::Db database;
    const bool ok = database.ok() && database.exists(sql::kRemindersExist, {}, built)
        && (!built || database.forEach(sql::kReminderList, {}, [&](const db::Row& r) {
               rows.append(r);
               return true;
           }));
    if (!ok)
        ui::ShowErrorBox(database.error());
    return ok;
}

QString shownText(QStringView stored) { return stored.trimmed().toString(); }

void exportList(const ui::Grid& grid, const QString& title, QWidget* button)
{
    ui::ExportGridToSheet(grid, 6, title, {"生日", "姓名", "性别", "手机", "电话", "说明"}, {9, 9, 6, 12, 12, 12},
                          button);
}

} // namespace birthdays

void BuildBirthdayReminders()
{
    using namespace birthdays;
    std::optional<qint64> days;
    int count = 0;
    const bool done = ui::runCommand([&](db::Db& database) {
        if (!readHorizon(database, days))
            return false;
        if (!days)
            return true; // no horizon set: the table keeps what it holds
        database.exec(sql::kDropReminders);
        if (!database.exec(sql::kCreateReminders))
            return false;
        const QVector<Span> stretches = spans(platform::today(), *days);
        // Friends, then relatives, for each stretch of the year in turn.
        for (const Span& s : stretches)
            for (const QString& pass : {sql::kRemindFriends, sql::kRemindRelatives})
                if (!database.exec(pass, {s.from, s.to, leapDayIn(s.year)}))
                    return false;
        // Lunar birthdays on the solar day their lunar month and day fall on.
        for (const QString& pass : {sql::kLunarRemindFriends, sql::kLunarRemindRelatives})
            if (!addLunarRows(database, pass, {}, sql::kInsertReminder, stretches, QStringLiteral("M-d")))
                return false;
        return database.forEach(sql::kCountReminders, {}, [&](const db::Row& r) {
            count = int(r.integer(0));
            return false;
        });
    });
    if (done && days && count > 0)
        ui::info(countMessage(int(*days), count));
}
