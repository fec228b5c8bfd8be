#include "schedule/icalimport.h"

#include "db/dates.h"
#include "ui/textutil.h"

#include <QDateTime>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace schedule::ical {

namespace {

// The longest texts the itinerary window takes.
constexpr int kTitleMax = 30;
constexpr int kPlaceMax = 30;
constexpr int kContentMax = 3000;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

QString textOf(const char* value) { return value ? QString::fromUtf8(value).trimmed() : QString(); }

// The day an event starts on: a date as written; a time in UTC on the local day it falls on;
// a time of another zone (or of none) on the day written.
QDate startDay(const icaltimetype& t)
{
    const QDate day(t.year, t.month, t.day);
    if (t.is_date || !icaltime_is_utc(t))
        return day;
    return QDateTime(day, QTime(t.hour, t.minute, t.second), QTimeZone::utc()).toLocalTime().date();
}

} // namespace

ImportedEntry readEntry(const QByteArray& calendar)
{
    ImportedEntry entry;
    auto refuse = [&entry](const QString& reason) {
        entry.record.clear();
        entry.refusal = reason;
        return entry;
    };
    std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(calendar.constData()));
    if (!root)
        return refuse(QStringLiteral("不是日历内容"));
    icalcomponent* event = icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT
                               ? root.get()
                               : icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
    if (!event)
        return refuse(QStringLiteral("没有日程（VEVENT）"));

    entry.title = textOf(icalcomponent_get_summary(event));
    entry.uid = textOf(icalcomponent_get_uid(event));
    const QString place = textOf(icalcomponent_get_location(event));
    const QString content = textOf(icalcomponent_get_description(event));
    const bool remind = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT) != nullptr;
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const QDate day = icaltime_is_null_time(start) ? QDate() : startDay(start);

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
    entry.record = {db::toSqlDate(day), entry.title, ui::storedOrBlank(place, 1), ui::storedOrBlank(content, 1), 0,
                    remind ? 1 : 0};
    return entry;
}

} // namespace schedule::ical
