// The helper library velnori-libical: iCalendar texts written and read with libical as
// schedule::ical::CalendarHelper.

#include "platform/helpers.h"
#include "schedule/calendarhelper.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace schedule::ical {
namespace {

// Lets Component release a component with icalcomponent_free, which also frees everything added
// under it.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Starting from a null date keeps the value date-only, so only year, month and day are set.
icaltimetype dateOf(const QDate& d)
{
    icaltimetype t = icaltime_null_date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return t;
}

// The text is trimmed, and a blank value adds no property at all.
void addText(icalcomponent* event, icalproperty* (*make)(const char*), const QString& text)
{
    const QString value = text.trimmed();
    if (!value.isEmpty())
        icalcomponent_add_property(event, make(value.toUtf8().constData()));
}

icalcomponent* newEvent(const CalendarEvent& e, const icaltimetype& stamp)
{
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(e.uid.constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateOf(e.day)));
    // An all-day event ends on the following day, exclusively. For example, a DTSTART of
    // 2004-05-01 gets a DTEND of 2004-05-02.
    icalcomponent_add_property(event, icalproperty_new_dtend(dateOf(e.day.addDays(1))));
    addText(event, icalproperty_new_summary, e.summary);
    addText(event, icalproperty_new_location, e.location);
    addText(event, icalproperty_new_description, e.description);
    if (e.alarmDaysBefore >= 0) {
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        // A negative duration puts the trigger that many days before the start. With 0 days the
        // alarm fires at the start.
        trigger.duration.is_neg = 1;
        trigger.duration.days = static_cast<unsigned int>(e.alarmDaysBefore);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        // iCalendar requires a DESCRIPTION on a DISPLAY alarm, so the summary is used as one.
        icalcomponent_add_property(alarm, icalproperty_new_description(e.summary.trimmed().toUtf8().constData()));
        icalcomponent_add_component(event, alarm);
    }
    return event;
}

QByteArray calendarText(const QVector<CalendarEvent>& events, const QDateTime& stamp)
{
    Component calendar(icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                                           icalproperty_new_prodid("-//Velnori//Itinerary//ZH"),
                                           icalproperty_new_calscale("GREGORIAN"), static_cast<void*>(nullptr)));
    // The stamp is written in UTC.
    const icaltimetype stampTime =
        icaltime_from_timet_with_zone(stamp.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    for (const CalendarEvent& e : events)
        icalcomponent_add_component(calendar.get(), newEvent(e, stampTime));
    // The _r variant returns a buffer the caller owns, so it is freed once its bytes have been
    // copied.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray out(text);
    free(text);
    return out;
}

// A missing property gives a null QString.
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

ReadEvent firstEvent(const QByteArray& text)
{
    ReadEvent out;
    Component root(icalparser_parse_string(text.constData()));
    if (!root)
        return out;
    out.calendar = true;
    // A root that is itself a VEVENT is used directly. Otherwise the first VEVENT inside it is
    // used.
    icalcomponent* event = icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT
                               ? root.get()
                               : icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
    if (!event)
        return out;
    out.event = true;
    out.summary = textOf(icalcomponent_get_summary(event));
    out.uid = textOf(icalcomponent_get_uid(event));
    out.location = textOf(icalcomponent_get_location(event));
    out.description = textOf(icalcomponent_get_description(event));
    out.alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT) != nullptr;
    const icaltimetype start = icalcomponent_get_dtstart(event);
    // A missing DTSTART gives an invalid date, which readEntry refuses.
    out.day = icaltime_is_null_time(start) ? QDate() : startDay(start);
    return out;
}

// Groups the writer and the reader as the helper's table, and the macro below publishes it.
const CalendarHelper table{calendarText, firstEvent};

} // namespace
} // namespace schedule::ical

VELNORI_HELPER_TABLE(schedule::ical::table)
