// The itinerary out to an .ics file, read back by an independent reader (python3-icalendar).

#include "schedule/icalexport.h"
#include "support/driver.h"
#include "support/testenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

using test::exec;

QJsonArray readEvents(const QString& path)
{
    // The script prints one JSON object per VEVENT: decoded start and end, the three texts, and
    // each alarm trigger as Python prints a timedelta.
    static const char script[] = R"PY(
import json, sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
out = []
for e in cal.walk("VEVENT"):
    d = {"start": e.decoded("DTSTART").isoformat(), "end": e.decoded("DTEND").isoformat(),
         "summary": str(e.get("SUMMARY", "")), "location": str(e.get("LOCATION", "")),
         "description": str(e.get("DESCRIPTION", "")),
         "alarms": [str(a.decoded("TRIGGER")) for a in e.walk("VALARM")]}
    out.append(d)
print(json.dumps(out, ensure_ascii=False))
)PY";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A failed run, or one longer than 30 seconds, logs the reader's stderr and returns an empty
    // array, so the size check below fails rather than hanging.
    if (!py.waitForFinished(30000) || py.exitCode() != 0) {
        qWarning("icalendar: %s", py.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
}

} // namespace

class TstIcalExport : public QObject {
    Q_OBJECT
private slots:
    void exportReadBack();
};

void TstIcalExport::exportReadBack()
{
    test::TestEnv env;
    // Empties 設置 so the row inserted next is its only row.
    exec("DELETE FROM 设置");
    exec("INSERT INTO 设置 VALUES (3, 5)");
    exec("INSERT INTO 行程计划 VALUES ('2026-12-24', '年终会议', '北京市, 三楼; 会议室', '总结一年\n安排明年', 0, 1)");
    exec("INSERT INTO 行程计划 VALUES ('2026-12-31', '跨年', '  ', '  ', 0, 0)");
    // This entry's fifth column is 1; answering No to the export's question keeps it out, hence
    // two entries exported.
    exec("INSERT INTO 行程计划 VALUES ('2026-12-25', '私事', '家', '不外传', 1, 1)");
    const QString path = env.root() + QStringLiteral("/plan.ics");
    env.fileAnswers.enqueue(path);
    env.messages.answer(ui::Answer::No); // private entries stay out
    schedule::ical::exportItinerary(nullptr);
    QCOMPARE(env.messages.last().text, QStringLiteral("已导出 2 条行程到 %1。").arg(path));
    const QJsonArray events = readEvents(path);
    QCOMPARE(events.size(), 2);
    // Each all-day event ends on the next day. The comma, semicolon and newline come back intact,
    // and the alarm fires five days before.
    QCOMPARE(events[0].toObject(), (QJsonObject{{"start", "2026-12-24"}, {"end", "2026-12-25"}, {"summary", "年终会议"},
                                                {"location", "北京市, 三楼; 会议室"}, {"description", "总结一年\n安排明年"},
                                                {"alarms", QJsonArray{"-5 days, 0:00:00"}}}));
    // Blank place and content export as empty texts, there is no alarm when the last column is 0,
    // and the end date rolls over into the new year.
    QCOMPARE(events[1].toObject(), (QJsonObject{{"start", "2026-12-31"}, {"end", "2027-01-01"}, {"summary", "跨年"},
                                                {"location", ""}, {"description", ""}, {"alarms", QJsonArray{}}}));
}

QTEST_MAIN(TstIcalExport)
#include "tst_icalexport.moc"
