#pragma once
// The itinerary (行程计划) as an iCalendar file: one all-day event per entry, with an alarm
// the reminder days (设置.行程) before for the entries marked 提醒. Written with libical.

#include <QByteArray>
#include <QString>
#include <QVector>

class QWidget;
namespace db { class Db; }

namespace schedule::ical {

// The calendar of every ordinary entry, and of the private ones too when withPrivate;
// count gets the number of events. False when a statement failed.
bool itineraryCalendar(db::Db& database, bool withPrivate, QByteArray& out, int& count);

// One entry as a calendar of its own holding its one event (the form a CalDAV server keeps).
struct EntryEvent {
    QString date;  // 时间 as stored (yyyy-mm-dd)
    QString title; // 标题 as stored
    QByteArray calendar;
};

// The event of every ordinary entry, and of the private ones too when withPrivate, in date
// and title order; only the entry (onlyDate, onlyTitle) when a date is given. False when a
// statement failed.
bool itineraryEvents(db::Db& database, bool withPrivate, QVector<EntryEvent>& out, const QString& onlyDate = {},
                     const QString& onlyTitle = {});

// The menu command "导出行程日历(iCalendar)…": asks whether private entries go too (then
// the super-user password, once), asks for the file and writes it whole or not at all.
void exportItinerary(QWidget* parent);

} // namespace schedule::ical
