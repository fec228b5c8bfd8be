#pragma once
// The statements of the sync: its settings (同步设置), the link of each friend and itinerary
// entry to its resource on the server (同步对照), and when a record last changed here
// (同步修改, kept by triggers). Values are always bound.

#include <QString>

namespace davsync::sql {

inline const QString kFriendsKind = QStringLiteral("亲友");
inline const QString kEntriesKind = QStringLiteral("行程");

inline const QString kReadSettings = QStringLiteral(
    "SELECT 服务器,帐号,密码,通讯录,日历,同步亲友,同步行程,证书,通讯录标记,日历标记 FROM 同步设置 LIMIT 1");

// A kind's links: date (empty for a friend), name, resource, ETag, digest, UID.
inline const QString kLinks = QStringLiteral(
    "SELECT 时间,名称,地址,标签,摘要,标识 FROM 同步对照 WHERE 类别 = ?");
inline const QString kDeleteLinksOfKind = QStringLiteral("DELETE FROM 同步对照 WHERE 类别 = ?");
// Parameters: kind, resource.
inline const QString kDeleteLink = QStringLiteral("DELETE FROM 同步对照 WHERE 类别 = ? AND 地址 = ?");
// Parameters: kind, date, name, resource, ETag, digest, UID.
inline const QString kInsertLink = QStringLiteral("INSERT INTO 同步对照 VALUES (?,?,?,?,?,?,?)");

// When a record last changed here. Parameters: kind, date, name.
inline const QString kChangedAt = QStringLiteral(
    "SELECT 修改 FROM 同步修改 WHERE 类别 = ? AND 时间 = ? AND 名称 = ?");

// The itinerary entries the sync keeps in step: the ordinary ones.
inline const QString kOrdinaryEntries = QStringLiteral(
    "SELECT 时间,标题,地址,内容,提醒 FROM 行程计划 WHERE 标志 = 0");
inline const QString kEntryFlag = QStringLiteral("SELECT 标志 FROM 行程计划 WHERE 时间 = ? AND 标题 = ?");
inline const QString kFriendFlag = QStringLiteral("SELECT 标志 FROM 亲友资料 WHERE 姓名 = ?");
inline const QString kSetFriendNote = QStringLiteral("UPDATE 亲友资料 SET 补充 = ? WHERE 姓名 = ?");
inline const QString kSetEntryContent = QStringLiteral("UPDATE 行程计划 SET 内容 = ? WHERE 时间 = ? AND 标题 = ?");

inline const QString kDeleteOrdinaryEntry = QStringLiteral(
    "DELETE FROM 行程计划 WHERE 时间 = ? AND 标题 = ? AND 标志 = 0");

// A collection's change mark as last read whole.
inline const QString kSetAddressBookMark = QStringLiteral("UPDATE 同步设置 SET 通讯录标记 = ?");
inline const QString kSetCalendarMark = QStringLiteral("UPDATE 同步设置 SET 日历标记 = ?");

} // namespace davsync::sql
