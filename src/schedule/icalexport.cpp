#include "schedule/icalexport.h"

#include "db/database.h"
#include "db/dates.h"
#include "platform/seams.h"
#include "schedule/itinerarysql.h"
#include "system/frmjymm.h"
#include "ui/command.h"
#include "ui/message.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSaveFile>

#include <libical/ical.h>

#include <functional>
#include <memory>

namespace schedule::ical {

namespace {

const QString kEntries = QStringLiteral(
    "SELECT 时间,标题,地址,内容,提醒 FROM 行程计划 WHERE (标志 = 0 OR ?)"
    " AND (? = '' OR (时间 = ? AND 标题 = ?)) ORDER BY 时间, 标题");
const QString kPrivateExists = QStringLiteral("SELECT 1 FROM 行程计划 WHERE 标志 <> 0");

struct CalendarFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

icaltimetype dateOf(const QDate& d)
{
    icaltimetype t = icaltime_null_date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return t;
}

// An entry is the pair (时间, 标题); its UID stays the same from one export to the next, so a
// calendar that imports the file again updates the event rather than doubling it.
QByteArray uidOf(const QString& date, const QString& title)
{
    return QCryptographicHash::hash((date + u'\n' + title).toUtf8(), QCryptographicHash::Sha1).toHex()
        + "@velnori";
}

void addText(icalcomponent* event, icalproperty* (*make)(const char*), const QString& text)
{
    const QString value = text.trimmed();
    if (!value.isEmpty())
        icalcomponent_add_property(event, make(value.toUtf8().constData()));
}

icalcomponent* newCalendar()
{
    return icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                               icalproperty_new_prodid("-//Velnori//Itinerary//ZH"),
                               icalproperty_new_calscale("GREGORIAN"), static_cast<void*>(nullptr));
}

QByteArray textOf(icalcomponent* calendar)
{
    char* text = icalcomponent_as_ical_string_r(calendar);
    QByteArray out(text);
    free(text);
    return out;
}

// Every ordinary entry (and the private ones when withPrivate) as an event, in date and title
// order: fn(date as stored, title, event) takes the event over. False when a statement failed.
bool forEachEvent(db::Db& d, bool withPrivate, const QString& onlyDate, const QString& onlyTitle,
                  const std::function<void(const QString&, const QString&, icalcomponent*)>& fn)
{
    int reminderDays = 0;
    if (!d.forEach(sql::kReminderDays, {}, [&](const db::Row& r) {
            reminderDays = int(r.integer(0));
            return false;
        }))
        return false;
    const icaltimetype stamp = icaltime_from_timet_with_zone(platform::now().toSecsSinceEpoch(), 0,
                                                             icaltimezone_get_utc_timezone());
    return d.forEach(kEntries, {withPrivate ? 1 : 0, onlyDate, onlyDate, onlyTitle}, [&](const db::Row& r) {
        const QDate day = db::fromSqlDate(r.text(0));
        if (!day.isValid())
            return true;
        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(uidOf(r.text(0), r.text(1)).constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(dateOf(day)));
        icalcomponent_add_property(event, icalproperty_new_dtend(dateOf(day.addDays(1))));
        addText(event, icalproperty_new_summary, r.text(1));
        addText(event, icalproperty_new_location, r.text(2));
        addText(event, icalproperty_new_description, r.text(3));
        if (r.integer(4)) {
            icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icaltriggertype trigger{};
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_null_duration();
            trigger.duration.is_neg = 1;
            trigger.duration.days = static_cast<unsigned int>(qMax(reminderDays, 0));
            icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
            icalcomponent_add_property(alarm, icalproperty_new_description(r.text(1).trimmed().toUtf8().constData()));
            icalcomponent_add_component(event, alarm);
        }
        fn(r.text(0), r.text(1), event);
        return true;
    });
}

} // namespace

bool itineraryCalendar(db::Db& d, bool withPrivate, QByteArray& out, int& count)
{
    std::unique_ptr<icalcomponent, CalendarFree> calendar(newCalendar());
    count = 0;
    const bool ok = forEachEvent(d, withPrivate, {}, {}, [&](const QString&, const QString&, icalcomponent* event) {
        icalcomponent_add_component(calendar.get(), event);
        ++count;
    });
    out = textOf(calendar.get());
    return ok;
}

bool itineraryEvents(db::Db& d, bool withPrivate, QVector<EntryEvent>& out, const QString& onlyDate,
                     const QString& onlyTitle)
{
    out.clear();
    return forEachEvent(d, withPrivate, onlyDate, onlyTitle, [&](const QString& date, const QString& title, icalcomponent* event) {
        std::unique_ptr<icalcomponent, CalendarFree> calendar(newCalendar());
        icalcomponent_add_component(calendar.get(), event);
        out.push_back({date, title, textOf(calendar.get())});
    });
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
    if (!ui::runCommand([&](db::Db& d) { return d.exists(kPrivateExists, {}, hasPrivate); }))
        return;
    if (hasPrivate && ui::askYesNo(QStringLiteral("是否同时导出私人行程？（需要输入管理员密码）"))) {
        FrmJymm::ask(parent, QStringLiteral("XCCX"), [parent](bool accepted) { writeCalendar(parent, accepted); });
        return;
    }
    writeCalendar(parent, false);
}

} // namespace schedule::ical
