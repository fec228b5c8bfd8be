#pragma once
// Every statement of the bookmark window (网址: 总类, 细类, 名称, 网址, 内容, 标记; one row
// per 名称). Values are always bound (?); texts sort by pinyin; the search escapes its
// values (db::likeContains).

#include "ui/sortkeys.h"

#include <QString>

namespace mail::sql {

// The two category lists, in the tables' own order.
inline const QString kBookmarkMains = QStringLiteral("SELECT 网大 FROM 网大");
inline const QString kBookmarkSubs = QStringLiteral("SELECT 网细 FROM 网细");

// The grid's four columns, read as stored and ordered in the grid by category and name.
inline const ui::SortOrder kBookmarkOrder = {{0}, {1}, {2}}; // ORDER BY 总类, 细类, 名称 (each COLLATE PINYIN)
// The bookmarks of one view: 标记 0 ordinary, 1 personal.
inline const QString kBookmarkList = QStringLiteral("SELECT 总类, 细类, 名称, 网址 FROM 网址 WHERE 标记 = ?");
// One contains-pattern each for 总类, 细类, 名称, 网址 and 内容, then 标记. An empty text
// matches every row, one without a value too.
inline const QString kBookmarkSearch = QStringLiteral(
    "SELECT 总类, 细类, 名称, 网址 FROM 网址"
    " WHERE coalesce(总类, '') LIKE ? ESCAPE '\\' AND coalesce(细类, '') LIKE ? ESCAPE '\\'"
    " AND coalesce(名称, '') LIKE ? ESCAPE '\\' AND coalesce(网址, '') LIKE ? ESCAPE '\\'"
    " AND coalesce(内容, '') LIKE ? ESCAPE '\\' AND 标记 = ?");

// One bookmark by its name, every column in stored order.
inline const QString kBookmarkByName =
    QStringLiteral("SELECT 总类, 细类, 名称, 网址, 内容, 标记 FROM 网址 WHERE 名称 = ?");
// The six columns in stored order.
inline const QString kBookmarkInsert = QStringLiteral("INSERT INTO 网址 VALUES (?,?,?,?,?,?)");
// Every column in stored order, then the name of the row.
inline const QString kBookmarkUpdate =
    QStringLiteral("UPDATE 网址 SET 总类 = ?, 细类 = ?, 名称 = ?, 网址 = ?, 内容 = ?, 标记 = ? WHERE 名称 = ?");
inline const QString kBookmarkDelete = QStringLiteral("DELETE FROM 网址 WHERE 名称 = ?");

// The purges read every row's address and remove the rows their rule refuses: first those
// without an address, after the list those whose address is no web address.
inline const QString kBookmarkAddresses = QStringLiteral("SELECT rowid, 网址 FROM 网址");
inline const QString kBookmarkDeleteRow = QStringLiteral("DELETE FROM 网址 WHERE rowid = ?");

} // namespace mail::sql
