/*
 * Rebuilds the 行程提醒 snapshot from the entries marked 提醒 between today and today plus the horizon
 * held in 设置.行程, and announces how many are due. shownDate turns a stored ISO date into the
 * unpadded form the windows display.
 */
#include "schedule/itineraryreminders.h"

#include "db/dates.h"
#include "platform/seams.h"
#include "schedule/itinerarysql.h"
#include "ui/command.h"

namespace sql = schedule::sql;

QString itineraryReminderText(int days, int count)
{
    // For example, days 7 and count 2 give "近7天内，你有2件预先安排的事情要做，" followed by the reminder line.
    return QStringLiteral("近%1天内，你有%2件预先安排的事情要做，").arg(days).arg(count)
        + QStringLiteral("\r\n\r\n      系统提醒你不要忘记，具体内容详见查询浏览中的事务提醒");
}

void BuildItineraryReminders()
{
    bool built = false;
    int days = 0;
    int count = 0;
    // One step: the snapshot is either rebuilt whole or left as it was.
    ui::runCommand([&](db::Db& d) {
        db::Rows setting;
        if (!d.query(sql::kReminderDays, {}, setting))
            return false;
        // Without a horizon there is nothing to build, and the old snapshot stays.
        if (setting.isEmpty() || setting.first().first().isNull())
            return true;
        days = setting.first().first().toInt();
        const QDate today = platform::today();
        // The snapshot's old name is dropped as well, then the table is recreated and filled. For
        // example, today 2004-05-01 with 7 days fills entries dated 2004-05-01 through 2004-05-08,
        // both ends included.
        if (!d.exec(sql::kDropOldSnapshot) || !d.exec(sql::kDropSnapshot) || !d.exec(sql::kCreateSnapshot)
            || !d.exec(sql::kFillSnapshot, {db::toSqlDate(today), db::toSqlDate(today.addDays(days))}))
            return false;
        db::Rows counted;
        if (!d.query(sql::kCountSnapshot, {}, counted))
            return false;
        // If the result is empty, value() falls back to a null value, and the count becomes 0.
        count = counted.value(0).value(0).toInt();
        built = true;
        return true;
    });
    // The scope is closed before the box shows.
    if (built && count > 0)
        ui::info(itineraryReminderText(days, count));
}

QString shownDate(const QString& stored)
{
    const QString t = stored.trimmed();
    const auto digit = [&t](int i) { return t.at(i) >= u'0' && t.at(i) <= u'9'; };
    // Only the first ten characters are checked, and anything after them is dropped from the
    // result.
    const bool iso = t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-' && digit(0) && digit(1) && digit(2)
        && digit(3) && digit(5) && digit(6) && digit(8) && digit(9);
    if (!iso)
        return t;
    // For example, "2004-05-01" becomes "2004-" + "5" + "-" + "1", giving "2004-5-1", while
    // "2004-12-10" stays as it is.
    QString out = t.left(5);
    out += t.mid(t.at(5) == u'0' ? 6 : 5, t.at(5) == u'0' ? 1 : 2);
    out += u'-';
    out += t.mid(t.at(8) == u'0' ? 9 : 8, t.at(8) == u'0' ? 1 : 2);
    return out;
}
