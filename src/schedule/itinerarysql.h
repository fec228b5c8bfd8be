#pragma once
// Every statement of the itinerary windows and of the reminder builder, in one place. Values
// are always bound (?); dates are bound as ISO text, so they compare and sort as dates;
// contains-searches escape their value (db::likeContains), so '%', '_', '*' and '#' typed by
// the user are plain characters.

#include "ui/sortkeys.h"

#include <QString>
#include <QStringList>

namespace schedule::sql {

// ---------------------------------------------------------------- entries (行程计划)

// An entry is the pair (时间, 标题). Parameters: date, title.
inline const QString kEntryByPair = QStringLiteral("SELECT * FROM 行程计划 WHERE 时间 = ? AND 标题 = ?");
// 时间, 标题, 地址, 内容, 标志, 提醒
inline const QString kInsertEntry = QStringLiteral("INSERT INTO 行程计划 VALUES (?,?,?,?,?,?)");
// Never changes the pair. Parameters: place, content, private, remind, date, title.
inline const QString kUpdateEntry = QStringLiteral(
    "UPDATE 行程计划 SET 地址 = ?, 内容 = ?, 标志 = ?, 提醒 = ? WHERE 时间 = ? AND 标题 = ?");
inline const QString kDeleteEntry = QStringLiteral("DELETE FROM 行程计划 WHERE 时间 = ? AND 标题 = ?");

// The list of the plan window: the entries of one private state (标志).
inline const QString kListByPrivate = QStringLiteral("SELECT 时间,标题 FROM 行程计划 WHERE 标志 = ?");
// ... of one private state and one reminder mark (标志, 提醒).
inline const QString kListByMarks = QStringLiteral(
    "SELECT 时间,标题 FROM 行程计划 WHERE 标志 = ? AND 提醒 = ?");
// The plan window's search. Parameters: title, place and content patterns, 标志, 提醒;
// the dated form takes the date right after the title pattern.
inline const QString kSearch = QStringLiteral(
    "SELECT 时间,标题 FROM 行程计划 WHERE 标题 LIKE ? ESCAPE '\\'"
    " AND 地址 LIKE ? ESCAPE '\\' AND 内容 LIKE ? ESCAPE '\\' AND 标志 = ? AND 提醒 = ?");
inline const QString kSearchOnDate = QStringLiteral(
    "SELECT 时间,标题 FROM 行程计划 WHERE 标题 LIKE ? ESCAPE '\\' AND 时间 = ?"
    " AND 地址 LIKE ? ESCAPE '\\' AND 内容 LIKE ? ESCAPE '\\' AND 标志 = ? AND 提醒 = ?");

// The orders of the plan window's list, by the grid column whose heading was clicked: the
// column itself first, the other one after it so equal cells keep a stable order. Dates (ISO
// text) by their bytes, titles by pinyin; the grid orders the rows it holds.
inline const ui::SortOrder kListOrder[] = {
    {{0, false}, {1, true}}, // ORDER BY 时间, 标题 COLLATE PINYIN
    {{1, true}, {0, false}}, // ORDER BY 标题 COLLATE PINYIN, 时间
};

// The query window. Parameters: start, end (both included), title, content and place
// patterns, 标志, 提醒. Matches come by date, then by title (kQueryOrder, in the grid).
inline const QString kQuery = QStringLiteral(
    "SELECT 时间,标题 FROM 行程计划 WHERE 时间 BETWEEN ? AND ?"
    " AND 标题 LIKE ? ESCAPE '\\' AND 内容 LIKE ? ESCAPE '\\' AND 地址 LIKE ? ESCAPE '\\'"
    " AND 标志 = ? AND 提醒 = ?");
inline const ui::SortOrder kQueryOrder = kListOrder[0]; // ORDER BY 时间, 标题 COLLATE PINYIN

// ---------------------------------------------------------------- reminders (行程提醒)

// Only the first row of 设置 counts.
inline const QString kReminderDays = QStringLiteral("SELECT 行程 FROM 设置 ORDER BY rowid LIMIT 1");
// 事务提醒 is the snapshot's old name: it is only ever removed.
inline const QString kDropOldSnapshot = QStringLiteral("DROP TABLE IF EXISTS 事务提醒");
inline const QString kDropSnapshot = QStringLiteral("DROP TABLE IF EXISTS 行程提醒");
inline const QString kCreateSnapshot = QStringLiteral("CREATE TABLE 行程提醒 (时间 date,标题 char(30),标志 Number)");
// The list window reads an empty snapshot when none was ever built.
inline const QString kEnsureSnapshot =
    QStringLiteral("CREATE TABLE IF NOT EXISTS 行程提醒 (时间 date,标题 char(30),标志 Number)");
// The marked entries from today to the horizon, both included. Parameters: today, horizon.
inline const QString kFillSnapshot = QStringLiteral(
    "INSERT INTO 行程提醒 SELECT trim(时间), trim(标题), 标志 FROM 行程计划"
    " WHERE 提醒 = 1 AND 时间 >= ? AND 时间 <= ?");
inline const QString kCountSnapshot = QStringLiteral("SELECT count(*) FROM 行程提醒");
// The list in the order the build wrote it (rowid: a walk of the table, no sort); the grid
// orders it by date, entries of one date staying in that order (kSnapshotOrder).
inline const QString kSnapshotList = QStringLiteral("SELECT 时间,标题 FROM 行程提醒 ORDER BY rowid");
inline const ui::SortOrder kSnapshotOrder = {{0, false}}; // ORDER BY 时间, rowid

} // namespace schedule::sql
