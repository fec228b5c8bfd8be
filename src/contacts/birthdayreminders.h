#pragma once
// The birthday reminder builder: rebuilds the work table 生日提醒 with the friends and
// relatives whose birthday falls within the horizon, and announces how many there are.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class QWidget;
namespace db { class Db; }
namespace ui {
class Grid;
class TextRows;
} // namespace ui

// Runs after every login (after the itinerary builder) and whenever the reminder list resets.
// Reads the horizon from the first 设置 row; without one, 生日提醒 keeps what it holds and
// nothing is shown. All rows are written in one transaction: a failure shows the error box,
// leaves the previous table in place and announces nothing.
void BuildBirthdayReminders();

namespace birthdays {

// The message that announces the reminders.
QString countMessage(int days, int count);

// The day a 29 February birthday counts as in a year: 29 February in a leap year, else
// 28 February (reminded on the last day of February, so that the reminder never comes later
// than the day the person celebrates), as an "mm-dd" text.
QString leapDayIn(int year);

// One stretch of month-days within one calendar year, both ends included ("mm-dd").
struct Span {
    QString from;
    QString to;
    int year;
};

// Birthdays marked lunar (农历生日) are kept by the friend's name and, for a relative, the
// relative's name (empty for the friend). A marked person is listed on the solar day on
// which the lunar month and day of the stored (solar) birthday fall in the year looked at.
bool lunarMarked(db::Db& database, const QString& friendName, const QString& relativeName, bool& marked);
bool setLunarMark(db::Db& database, const QString& friendName, const QString& relativeName, bool marked);
// A friend's own mark and those of its relatives.
bool dropLunarMarksOf(db::Db& database, const QString& friendName);

// Writes with `insert` the rows of `candidates` (stored birthday, then five columns as the
// list keeps them) whose lunar birthday falls within the stretches: each once, on its first
// such day written with dayFormat ("M-d" or "MM-dd"), its last column followed by
// " · 农历八月十五".
bool addLunarRows(db::Db& database, const QString& candidates, const QVariantList& params, const QString& insert,
                  const QVector<Span>& stretches, const QString& dayFormat);

// The birthday query's lunar rows for friends of one hide flag and the relatives of such
// friends, between from and to ("mm-dd") of year, into 生日查询.
bool addLunarQueryRows(db::Db& database, const QString& from, const QString& to, int year, int hidden);

// The rows of 生日提醒 as stored, six columns (the list orders them by sql::kReminderOrder);
// a table not built yet gives no rows. False after the error box when the read failed.
bool readReminders(ui::TextRows& rows);

// A stored text as the birthday lists show it: without the white space around it.
QString shownText(QStringView stored);

// Copies a birthday list (the reminder list or the query's result) into a spreadsheet under
// title: six columns with the headings 生日 姓名 性别 手机 电话 说明. Nothing without data lines.
void exportList(const ui::Grid& grid, const QString& title, QWidget* button);

} // namespace birthdays
