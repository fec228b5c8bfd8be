#pragma once
// The rows other windows write into the bookmarks (网大, 网细, 网址) and the mail address book
// (电子信箱): a friend's personal bookmark and mail-book row. Values are always bound (?).

#include <QString>

namespace mail::sql {

// ---------------------------------------------------------------- bookmarks (网址)

// A friend's bookmark sits in main category 个人网页 and a sub-category of its own, named
// after the friend + 网页. A repeated key adds nothing.
inline const QString kPersonalPages = QStringLiteral("个人网页");
inline const QString kPagesSuffix = QStringLiteral("网页");
inline const QString kInsertWebMain = QStringLiteral("INSERT OR IGNORE INTO 网大 VALUES (?)");
inline const QString kInsertWebSub = QStringLiteral("INSERT OR IGNORE INTO 网细 VALUES (?)");
// 总类, 细类, 名称, 网址, 内容, 标记
inline const QString kInsertBookmark = QStringLiteral("INSERT OR IGNORE INTO 网址 VALUES (?,?,?,?,?,?)");
// Parameters: address, hide flag, sub-category.
inline const QString kUpdateBookmark = QStringLiteral("UPDATE 网址 SET 网址 = ?, 标记 = ? WHERE 细类 = ?");
// Every bookmark of a sub-category.
inline const QString kDeleteBookmarksOf = QStringLiteral("DELETE FROM 网址 WHERE 细类 = ?");

// ---------------------------------------------------------------- mail address book (电子信箱)

// 名称, 信箱
inline const QString kInsertMail = QStringLiteral("INSERT OR IGNORE INTO 电子信箱 VALUES (?,?)");
// Parameters: address, name.
inline const QString kUpdateMail = QStringLiteral("UPDATE 电子信箱 SET 信箱 = ? WHERE 名称 = ?");
inline const QString kDeleteMailOf = QStringLiteral("DELETE FROM 电子信箱 WHERE 名称 = ?");

} // namespace mail::sql
