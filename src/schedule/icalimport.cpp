/*
 * Turns the first event of an iCalendar text into the six stored values of an ordinary 行程计划 entry,
 * or into the reason it was refused. The checks follow the limits of the itinerary window.
 */
#include "schedule/icalimport.h"

#include "db/dates.h"
#include "schedule/calendarhelper.h"
#include "ui/textutil.h"

namespace schedule::ical {

namespace {

// The longest texts the itinerary window takes.
constexpr int kTitleMax = 30;
constexpr int kPlaceMax = 30;
constexpr int kContentMax = 3000;

} // namespace

ImportedEntry readEntry(const QByteArray& calendar)
{
    ImportedEntry entry;
    // A refusal clears record, so an empty record means refused. A copy of entry is returned.
    auto refuse = [&entry](const QString& reason) {
        entry.record.clear();
        entry.refusal = reason;
        return entry;
    };
    const ReadEvent event = calendarHelper().firstEvent(calendar);
    if (!event.calendar)
        return refuse(QStringLiteral("不是日历内容"));
    if (!event.event)
        return refuse(QStringLiteral("没有日程（VEVENT）"));

    // Title and uid are set before the checks, so a refused entry still carries them for reports.
    entry.title = event.summary;
    entry.uid = event.uid;
    const QString& place = event.location;
    const QString& content = event.description;
    const bool remind = event.alarm;
    const QDate day = event.day;

    // The checks run in order and only the first failure is reported. Lengths count QString units.
    if (!day.isValid())
        return refuse(QStringLiteral("时间输入错误"));
    if (entry.title.size() < 2)
        return refuse(QStringLiteral("标题少于2个字"));
    if (entry.title.size() > kTitleMax)
        return refuse(QStringLiteral("标题超过%1个字").arg(kTitleMax));
    if (place.size() > kPlaceMax)
        return refuse(QStringLiteral("地点超过%1个字").arg(kPlaceMax));
    if (content.size() > kContentMax)
        return refuse(QStringLiteral("内容超过%1个字").arg(kContentMax));
    // The values are in column order: ISO date, title, place, content, 标志 0 (ordinary), and 提醒 1
    // only when the event has an alarm.
    entry.record = {db::toSqlDate(day), entry.title, ui::storedOrBlank(place, 1), ui::storedOrBlank(content, 1), 0,
                    remind ? 1 : 0};
    return entry;
}

} // namespace schedule::ical
