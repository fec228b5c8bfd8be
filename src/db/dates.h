#pragma once
// Dates as the database stores them (ISO text) and as the entry boxes show them (yyyy-m-d).

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {

// "2004-05-01"
QString toSqlDate(const QDate& d);
// "2004-05-01 23:59:00"
QString toSqlDateTime(const QDateTime& dt);
// Reads "2004-05-01", "2004-5-1" or a date-time's date part; invalid for anything else.
QDate fromSqlDate(const QString& text);
QDateTime fromSqlDateTime(const QString& text);
// "2004-5-1", the form of the entry boxes.
QString toUiDate(const QDate& d);
// What a user may type for a date: yyyy-m-d or yyyy/m/d, and a two-digit year (00-29 is
// 20xx, 30-99 is 19xx). Invalid for anything else, including days that do not exist.
QDate parseUiDate(const QString& text);

// The birthday 1900-1-1 stands for one that was not given.
QDate noBirthday();

} // namespace db
