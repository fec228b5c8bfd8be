/*
 * Turns 行程计划 rows into iCalendar text through the CalendarHelper loaded as "libical", and provides
 * the menu command that saves that text to a file. readEvents is the shared reader. It takes the
 * reminder horizon first, then the entries filtered by private state and, optionally, by one (时间,
 * 标题) pair. itineraryCalendar joins those entries into one calendar, while itineraryEvents wraps
 * each entry in a calendar of its own. exportItinerary first checks whether any private entry
 * exists. If so, it may ask for the password through FrmJymm, and then writeCalendar asks for the
 * path, builds the text in one command, and writes it.
 */
#include "schedule/icalexport.h"

#include "db/database.h"
#include "db/dates.h"
#include "platform/helpers.h"
#include "platform/seams.h"
#include "schedule/calendarhelper.h"
#include "schedule/itinerarysql.h"
#include "system/frmjymm.h"
#include "ui/command.h"
#include "ui/message.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSaveFile>

namespace schedule::ical {

namespace {

// When the first ? is bound to 1, "标志 = 0 OR ?" admits every row. An empty onlyDate turns off the
// pair filter.
const QString kEntries = QStringLiteral(
    "SELECT 时间,标题,地址,内容,提醒 FROM 行程计划 WHERE (标志 = 0 OR ?)"
    " AND (? = '' OR (时间 = ? AND 标题 = ?)) ORDER BY 时间, 标题");
const QString kPrivateExists = QStringLiteral("SELECT 1 FROM 行程计划 WHERE 标志 <> 0");

// An entry is the pair (时间, 标题); its UID stays the same from one export to the next, so a
// calendar that imports the file again updates the event rather than doubling it.
QByteArray uidOf(const QString& date, const QString& title)
{
    // The newline keeps date and title apart, so two different pairs cannot join into the same
    // hashed text.
    return QCryptographicHash::hash((date + u'\n' + title).toUtf8(), QCryptographicHash::Sha1).toHex()
        + "@velnori";
}

// Every ordinary entry (and the private ones when withPrivate) as an event, in date and title
// order, with the date as stored. False when a statement failed.
bool readEvents(db::Db& d, bool withPrivate, const QString& onlyDate, const QString& onlyTitle,
                QVector<CalendarEvent>& events, QStringList& dates)
{
    int reminderDays = 0;
    // The callback stops after the first row. If 设置 has no row, reminderDays stays 0.
    if (!d.forEach(sql::kReminderDays, {}, [&](const db::Row& r) {
            reminderDays = int(r.integer(0));
            return false;
        }))
        return false;
    return d.forEach(kEntries, {withPrivate ? 1 : 0, onlyDate, onlyDate, onlyTitle}, [&](const db::Row& r) {
        const QDate day = db::fromSqlDate(r.text(0));
        // A row whose date does not parse is skipped, not treated as an error. Because events and
        // dates are pushed together, they share the same index.
        if (!day.isValid())
            return true;
        events.push_back({uidOf(r.text(0), r.text(1)), day, r.text(1), r.text(2), r.text(3),
                          r.integer(4) ? qMax(reminderDays, 0) : -1});
        dates.push_back(r.text(0));
        return true;
    });
}

} // namespace

const CalendarHelper& calendarHelper() { return platform::helper<CalendarHelper>("libical"); }

bool itineraryCalendar(db::Db& d, bool withPrivate, QByteArray& out, int& count)
{
    QVector<CalendarEvent> events;
    QStringList dates;
    // out and count are filled even when a statement failed, from the events read before it. Only
    // the return value reports the failure.
    const bool ok = readEvents(d, withPrivate, {}, {}, events, dates);
    count = int(events.size());
    out = calendarHelper().calendarText(events, platform::now());
    return ok;
}

bool itineraryEvents(db::Db& d, bool withPrivate, QVector<EntryEvent>& out, const QString& onlyDate,
                     const QString& onlyTitle)
{
    out.clear();
    QVector<CalendarEvent> events;
    QStringList dates;
    const bool ok = readEvents(d, withPrivate, onlyDate, onlyTitle, events, dates);
    const QDateTime stamp = platform::now();
    for (qsizetype i = 0; i < events.size(); ++i)
        out.push_back({dates[i], events[i].summary, calendarHelper().calendarText({events[i]}, stamp)});
    return ok;
}

namespace {

void writeCalendar(QWidget* parent, bool withPrivate)
{
    platform::FileDialogRequest request;
    request.save = true;
    request.caption = QStringLiteral("导出行程日历(iCalendar)");
    request.directory = QDir::homePath();
    request.filter = QStringLiteral("iCalendar (*.ics)");
    request.defaultSuffix = QStringLiteral("ics");
    const QString path = platform::fileDialog(parent, request);
    if (path.isEmpty())
        return;
    QByteArray calendar;
    int count = 0;
    if (!ui::runCommand([&](db::Db& d) { return itineraryCalendar(d, withPrivate, calendar, count); }))
        return;
    QSaveFile file(path);
    // QSaveFile replaces the file at path only on commit, so a failed open, a short write or a
    // failed commit leaves any existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(calendar) != calendar.size() || !file.commit()) {
        ui::warn(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    ui::info(QStringLiteral("已导出 %1 条行程到 %2。").arg(count).arg(QDir::toNativeSeparators(path)));
}

} // namespace

void exportItinerary(QWidget* parent)
{
    bool hasPrivate = false;
    // With no private entries, no question is asked and only ordinary entries are exported.
    if (!ui::runCommand([&](db::Db& d) { return d.exists(kPrivateExists, {}, hasPrivate); }))
        return;
    if (hasPrivate && ui::askYesNo(QStringLiteral("是否同时导出私人行程？（需要输入管理员密码）"))) {
        // The password result becomes withPrivate, so a refused password still exports the
        // ordinary entries.
        FrmJymm::ask(parent, QStringLiteral("XCCX"), [parent](bool accepted) { writeCalendar(parent, accepted); });
        return;
    }
    writeCalendar(parent, false);
}

} // namespace schedule::ical
