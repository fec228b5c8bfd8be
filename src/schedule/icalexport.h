#pragma once
// The itinerary (行程计划) as an iCalendar file: one all-day event per entry, with an alarm
// the reminder days (设置.行程) before for the entries marked 提醒. Written with libical.

#include <QByteArray>

class QWidget;
namespace db { class Db; }

namespace schedule::ical {

// The calendar of every ordinary entry, and of the private ones too when withPrivate;
// count gets the number of events. False when a statement failed.
bool itineraryCalendar(db::Db& database, bool withPrivate, QByteArray& out, int& count);

// The menu command "导出行程日历(iCalendar)…": asks whether private entries go too (then
// the super-user password, once), asks for the file and writes it whole or not at all.
void exportItinerary(QWidget* parent);

} // namespace schedule::ical
