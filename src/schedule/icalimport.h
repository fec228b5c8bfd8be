#pragma once
// An itinerary entry (行程计划) from one event of an iCalendar text, as a phone's calendar or
// a CalDAV server keeps it: the day it starts on, SUMMARY as 标题, LOCATION as 地址,
// DESCRIPTION as 内容, and 提醒 when the event carries an alarm. Read with libical.

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace schedule::ical {

struct ImportedEntry {
    QString title;       // as the event gives it, for reports
    QString uid;         // the event's UID
    QVariantList record; // the six stored values in column order (an ordinary entry); empty when refused
    QString refusal;
};

// The first event of the text, after the checks a typed entry gets.
ImportedEntry readEntry(const QByteArray& calendar);

} // namespace schedule::ical
