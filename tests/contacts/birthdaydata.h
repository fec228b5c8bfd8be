#pragma once
// Friends and relatives written straight into their tables, as stored records look, for the
// tests of the birthday reminders, the reminder list and the birthday query; the reminders built
// on a given day over such records; and the few reads those tests check the work tables with.

#include "contacts/birthdayreminders.h"
#include "db/database.h"
#include "support/testenv.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QVariantMap>

#include <functional>

namespace bdtest {

inline db::Rows rows(const QString& sql, const QVariantList& params = {})
{
    db::Rows out;
    db::Db d;
    if (!d.query(sql, params, out))
        qWarning("query failed: %s", qPrintable(d.error().description));
    return out;
}

inline bool exec(const QString& sql, const QVariantList& params = {})
{
    db::Db d;
    if (d.exec(sql, params))
        return true;
    qWarning("statement failed: %s", qPrintable(d.error().description));
    return false;
}

// A friend: birthday as stored (ISO), 提醒 and 标志; other columns two blanks unless given.
inline bool storeFriend(const QString& name, const QString& birthday, int remind, int hidden = 0,
                        const QVariantMap& fields = {})
{
    const QStringList columns = {"姓名", "性别", "手机", "传呼", "宅电", "单位", "邮编", "单电", "职务",
                                 "单地", "住址", "生日", "星座", "网址", "信箱", "补充", "标志", "提醒"};
    QVariantMap v = {{"姓名", name}, {"性别", QStringLiteral("男")}, {"生日", birthday},
                     {"标志", hidden}, {"提醒", remind}};
    v.insert(fields);
    QVariantList values;
    for (const QString& c : columns)
        values << v.value(c, QStringLiteral("  "));
    return exec(QStringLiteral("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), values);
}

// A relative of a friend, with its own 提醒; other columns one blank unless given.
inline bool storeRelative(const QString& friendName, const QString& name, const QString& birthday, int remind,
                          const QString& relation, const QVariantMap& fields = {})
{
    const QStringList columns = {"亲友", "姓名", "性别", "关系", "单位", "职务",
                                 "手机", "传呼", "电话", "生日", "星座", "提醒"};
    QVariantMap v = {{"亲友", friendName}, {"姓名", name}, {"性别", QStringLiteral("女")},
                     {"关系", relation}, {"生日", birthday}, {"提醒", remind}};
    v.insert(fields);
    QVariantList values;
    for (const QString& c : columns)
        values << v.value(c, QStringLiteral(" "));
    return exec(QStringLiteral("INSERT INTO 亲属资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"), values);
}

// The birthday horizon of the settings row; a null value leaves the row without one.
inline bool setHorizon(const QVariant& days)
{
    return exec(QStringLiteral("DELETE FROM 设置")) && exec(QStringLiteral("INSERT INTO 设置 VALUES (?, 3)"), {days});
}

// One column of a table, sorted, as texts.
inline QStringList column(const QString& table, const QString& col)
{
    QStringList out;
    for (const QVariantList& r : rows(QStringLiteral("SELECT %1 FROM %2").arg(col, table)))
        out << r.value(0).toString();
    out.sort();
    return out;
}

// The reminders built as the login on `today` builds them, with a horizon of `days`, over the
// records store() writes; false when they could not be written.
inline bool buildRemindersOn(test::TestEnv& env, const QDate& today, const QVariant& days,
                             const std::function<bool()>& store)
{
    env.clock = QDateTime(today, QTime(8, 0));
    if (!store() || !setHorizon(days))
        return false;
    BuildBirthdayReminders();
    return true;
}

// Who is due, as a table of cases: the day, the horizon and the names expected in 生日提醒.
inline void addDueColumns()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("names");
}

// The current case of such a table: the reminders built over the records store() writes hold
// exactly the names expected (both sorted, so a name listed twice shows).
inline void checkWhoIsDue(test::TestEnv& env, const std::function<bool()>& store)
{
    QFETCH(QDate, today);
    QFETCH(int, days);
    QFETCH(QStringList, names);
    names.sort();
    QVERIFY(buildRemindersOn(env, today, days, store));
    QCOMPARE(column("生日提醒", "姓名"), names);
}

// A birthday list's workbook read back with openpyxl: its cells as texts (row by row) and the
// widths of columns A to F.
struct Workbook {
    QVector<QStringList> rows;
    QVector<double> widths;
    QStringList merged;
};

inline Workbook readWorkbook(const QString& path)
{
    static const char script[] = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({
    "rows": [["" if c.value is None else str(c.value) for c in row] for row in ws.iter_rows()],
    "widths": [ws.column_dimensions[l].width for l in "ABCDEF"],
    "merged": [str(r) for r in ws.merged_cells.ranges],
}))
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    Workbook book;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("openpyxl failed: %s", p.readAllStandardError().constData());
        return book;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& row : o.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& c : row.toArray())
            cells << c.toString();
        book.rows << cells;
    }
    for (const QJsonValue& w : o.value("widths").toArray())
        book.widths << w.toDouble();
    for (const QJsonValue& m : o.value("merged").toArray())
        book.merged << m.toString();
    return book;
}

} // namespace bdtest
