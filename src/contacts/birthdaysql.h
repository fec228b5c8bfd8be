#pragma once
// Every statement of the birthday reminders (生日提醒) and the birthday query (生日查询), in one
// place. Values are always bound (?).
//
// Month-day bounds are compared as zero-padded "mm-dd" texts, so that text order equals
// calendar order within a year. ?1 and ?2 are the inclusive bounds; ?3 is the day a 29 February
// birthday counts as in the year the bounds belong to ("02-29" in a leap year, "02-28"
// otherwise, see birthdays::leapDayIn).

#include "ui/sortkeys.h"

#include <QString>

namespace birthdays::sql {

// The solar passes leave out the birthdays marked lunar (农历生日): those are listed by the lunar
// passes below, on the solar day their lunar month and day fall on.

// ---------------------------------------------------------------- 生日提醒

inline const QString kDropReminders = QStringLiteral("DROP TABLE IF EXISTS 生日提醒");
inline const QString kCreateReminders = QStringLiteral(
    "Create Table 生日提醒 (生日 char(10),姓名 char(12),性别 char(2),手机 char(20),宅电 char(20),说明 char(30))");

// Friends with the reminder flag, whatever their hide flag.
inline const QString kRemindFriends = QStringLiteral(
    "INSERT INTO 生日提醒 (生日,姓名,性别,手机,宅电,说明)"
    " SELECT format(生日,'m-d'),姓名,性别,手机,宅电,'朋友' FROM 亲友资料"
    " WHERE 提醒 = 1 AND replace(format(生日,'mm-dd'),'02-29',?3) BETWEEN ?1 AND ?2"
    " AND NOT EXISTS (SELECT 1 FROM 农历生日 m WHERE m.亲友 = 亲友资料.姓名 AND m.姓名 = '')");

// Relatives by their own reminder flag, as long as their friend exists; 说明 is the friend's
// name, "的" and the relationship.
inline const QString kRemindRelatives = QStringLiteral(
    "INSERT INTO 生日提醒 (生日,姓名,性别,手机,宅电,说明)"
    " SELECT format(q.生日,'m-d'),q.姓名,q.性别,q.手机,q.电话,p.姓名 || '的' || ifnull(q.关系,'')"
    " FROM 亲属资料 q JOIN 亲友资料 p ON p.姓名 = q.亲友"
    " WHERE q.提醒 = 1 AND replace(format(q.生日,'mm-dd'),'02-29',?3) BETWEEN ?1 AND ?2"
    " AND NOT EXISTS (SELECT 1 FROM 农历生日 m WHERE m.亲友 = q.亲友 AND m.姓名 = q.姓名)");

// The lunar-marked friends and relatives the reminders look at: the stored birthday, then the
// row as the solar passes write it.
inline const QString kLunarRemindFriends = QStringLiteral(
    "SELECT p.生日,p.姓名,p.性别,p.手机,p.宅电,'朋友' FROM 亲友资料 p"
    " JOIN 农历生日 m ON m.亲友 = p.姓名 AND m.姓名 = '' WHERE p.提醒 = 1");
inline const QString kLunarRemindRelatives = QStringLiteral(
    "SELECT q.生日,q.姓名,q.性别,q.手机,q.电话,p.姓名 || '的' || ifnull(q.关系,'')"
    " FROM 亲属资料 q JOIN 亲友资料 p ON p.姓名 = q.亲友"
    " JOIN 农历生日 m ON m.亲友 = q.亲友 AND m.姓名 = q.姓名 WHERE q.提醒 = 1");
inline const QString kInsertReminder =
    QStringLiteral("INSERT INTO 生日提醒 (生日,姓名,性别,手机,宅电,说明) VALUES (?,?,?,?,?,?)");

inline const QString kCountReminders = QStringLiteral("SELECT count(*) FROM 生日提醒");

inline const QString kRemindersExist =
    QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '生日提醒'");

// The reminder list, read as stored; the grid orders it by the month-day text (so 12-30
// before 2-1), then the name (kReminderOrder).
inline const QString kReminderList = QStringLiteral("SELECT 生日,姓名,性别,手机,宅电,说明 FROM 生日提醒");
inline const ui::SortOrder kReminderOrder = {{0, false}, {1, true}}; // ORDER BY 生日, 姓名 COLLATE PINYIN

// ---------------------------------------------------------------- 生日查询

inline const QString kDropQuery = QStringLiteral("DROP TABLE IF EXISTS 生日查询");
inline const QString kCreateQuery = QStringLiteral(
    "Create Table 生日查询 (生日 char(10),姓名 char(20),性别 char(2),手机 char(20),宅电 char(20),备注 char(50))");

// Friends of one hide flag (?4) with a birthday that was given (year after 1900); the reminder
// flags play no part.
inline const QString kQueryFriends = QStringLiteral(
    "INSERT INTO 生日查询 (生日,姓名,性别,手机,宅电,备注)"
    " SELECT format(生日,'mm-dd'),姓名,性别,手机,宅电,'朋友' FROM 亲友资料"
    " WHERE 标志 = ?4 AND format(生日,'yyyy') > '1900'"
    " AND replace(format(生日,'mm-dd'),'02-29',?3) BETWEEN ?1 AND ?2"
    " AND NOT EXISTS (SELECT 1 FROM 农历生日 m WHERE m.亲友 = 亲友资料.姓名 AND m.姓名 = '')");

// Relatives chosen by their friend's hide flag (?4); their birthday year is not looked at.
inline const QString kQueryRelatives = QStringLiteral(
    "INSERT INTO 生日查询 (生日,姓名,性别,手机,宅电,备注)"
    " SELECT format(q.生日,'mm-dd'),q.姓名,q.性别,q.手机,q.电话,p.姓名 || '的' || ifnull(q.关系,'')"
    " FROM 亲属资料 q JOIN 亲友资料 p ON p.姓名 = q.亲友"
    " WHERE p.标志 = ?4 AND replace(format(q.生日,'mm-dd'),'02-29',?3) BETWEEN ?1 AND ?2"
    " AND NOT EXISTS (SELECT 1 FROM 农历生日 m WHERE m.亲友 = q.亲友 AND m.姓名 = q.姓名)");

// The lunar-marked friends of one hide flag (?1) with a birthday that was given, and the
// lunar-marked relatives chosen by their friend's hide flag (?1).
inline const QString kLunarQueryFriends = QStringLiteral(
    "SELECT p.生日,p.姓名,p.性别,p.手机,p.宅电,'朋友' FROM 亲友资料 p"
    " JOIN 农历生日 m ON m.亲友 = p.姓名 AND m.姓名 = ''"
    " WHERE p.标志 = ?1 AND format(p.生日,'yyyy') > '1900'");
inline const QString kLunarQueryRelatives = QStringLiteral(
    "SELECT q.生日,q.姓名,q.性别,q.手机,q.电话,p.姓名 || '的' || ifnull(q.关系,'')"
    " FROM 亲属资料 q JOIN 亲友资料 p ON p.姓名 = q.亲友"
    " JOIN 农历生日 m ON m.亲友 = q.亲友 AND m.姓名 = q.姓名 WHERE p.标志 = ?1");
inline const QString kInsertQueryRow =
    QStringLiteral("INSERT INTO 生日查询 (生日,姓名,性别,手机,宅电,备注) VALUES (?,?,?,?,?,?)");

// The query's result in the order it was found in (rowid: a walk of the table, no sort); the
// grid orders it by month and day, equal days staying in that order (kQueryOrder).
inline const QString kQueryList =
    QStringLiteral("SELECT 生日,姓名,性别,手机,宅电,备注 FROM 生日查询 ORDER BY rowid");
inline const ui::SortOrder kQueryOrder = {{0, false}}; // ORDER BY 生日, rowid

// ---------------------------------------------------------------- 农历生日 (the lunar mark)

inline const QString kLunarMarkExists = QStringLiteral("SELECT 1 FROM 农历生日 WHERE 亲友 = ? AND 姓名 = ?");
inline const QString kDeleteLunarMark = QStringLiteral("DELETE FROM 农历生日 WHERE 亲友 = ? AND 姓名 = ?");
inline const QString kInsertLunarMark = QStringLiteral("INSERT INTO 农历生日 (亲友,姓名) VALUES (?,?)");
// A friend's own mark and those of all its relatives.
inline const QString kDeleteLunarMarksOf = QStringLiteral("DELETE FROM 农历生日 WHERE 亲友 = ?");

} // namespace birthdays::sql
