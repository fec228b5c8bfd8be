#pragma once
// iCalendar texts are written and read with libical, kept in the helper library
// velnori-libical (platform/helpers.h) so that only calendar export, import and sync load it.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace schedule::ical {

// One all-day event to write.
struct CalendarEvent {
    QByteArray uid;
    QDate day;
    QString summary;     // written trimmed; left out when blank (so are the two below)
    QString location;
    QString description;
    int alarmDaysBefore = -1; // an alarm that many days before; none when negative
};

// The first event of a calendar text as read.
struct ReadEvent {
    bool calendar = false; // the text is a calendar (or an event) at all
    bool event = false;    // it holds an event
    QString summary;       // texts trimmed
    QString uid;
    QString location;
    QString description;
    QDate day;             // the day it starts on; invalid when it gives none
    bool alarm = false;
};

struct CalendarHelper {
    // A VCALENDAR holding the events, stamped (DTSTAMP) at stamp.
    QByteArray (*calendarText)(const QVector<CalendarEvent>& events, const QDateTime& stamp);
    ReadEvent (*firstEvent)(const QByteArray& calendar);
};

// The helper's table, loaded on first use.
const CalendarHelper& calendarHelper();

} // namespace schedule::ical
