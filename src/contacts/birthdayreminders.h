#pragma once
// The birthday reminder builder: rebuilds the work table 生日提醒 with the friends and
// relatives whose birthday falls within the horizon, and announces how many there are.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;
namespace ui { class Grid; }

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

// The rows of 生日提醒 as the reminder list shows them (month-day text, then name); a table
// not built yet gives no rows. False after the error box when the read failed.
bool readReminders(QVector<QStringList>& rows);

// Copies a birthday list (the reminder list or the query's result) into a spreadsheet under
// title: six columns with the headings 生日 姓名 性别 手机 电话 说明. Nothing without data lines.
void exportList(const ui::Grid& grid, const QString& title, QWidget* button);

} // namespace birthdays
