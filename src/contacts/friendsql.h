#pragma once
// Every statement of the contact window, in one place; the rows it writes into the bookmarks
// and the mail address book use the mail module's statements (mail/mailrows.h). Values are
// always bound (?); the lists are read unordered and ordered by pinyin in the grid; contains-searches escape their value
// (db::likeContains).

#include <QString>
#include <QStringList>

namespace contacts::sql {

// ---------------------------------------------------------------- friends (亲友资料)

// The friends list: the eight columns of the grid, for one value of the hide flag (标志).
inline const QString kFriendList = QStringLiteral(
    "SELECT 姓名,性别,手机,传呼,单电,单位,邮编,职务 FROM 亲友资料 WHERE 标志 = ?");

// The search: one contains-pattern per column below, in this order, then 标志 and 提醒.
inline const QString kFriendSearch = QStringLiteral(
    "SELECT 姓名,性别,手机,传呼,单电,单位,邮编,职务 FROM 亲友资料"
    " WHERE 姓名 LIKE ? ESCAPE '\\' AND 性别 LIKE ? ESCAPE '\\' AND 手机 LIKE ? ESCAPE '\\'"
    " AND 传呼 LIKE ? ESCAPE '\\' AND 单电 LIKE ? ESCAPE '\\' AND 宅电 LIKE ? ESCAPE '\\'"
    " AND 单位 LIKE ? ESCAPE '\\' AND 住址 LIKE ? ESCAPE '\\' AND 职务 LIKE ? ESCAPE '\\'"
    " AND 单地 LIKE ? ESCAPE '\\' AND 星座 LIKE ? ESCAPE '\\' AND 标志 = ? AND 提醒 = ?");

// The friends list is ordered in memory, by the pinyin of the grid column whose heading was
// clicked (ui::SortOrder); these are the columns of that list, for the same order in SQL.
inline const QStringList kFriendListColumns = {"姓名", "性别", "手机", "传呼", "单电", "单位", "邮编", "职务"};

inline const QString kFriendByName = QStringLiteral("SELECT * FROM 亲友资料 WHERE 姓名 = ?");

// The eighteen columns in their stored order.
inline const QString kInsertFriend = QStringLiteral(
    "INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

// Every column but the name, in stored order, then the name.
inline const QString kUpdateFriend = QStringLiteral(
    "UPDATE 亲友资料 SET 性别=?,手机=?,传呼=?,宅电=?,单位=?,邮编=?,单电=?,职务=?,单地=?,"
    "住址=?,生日=?,星座=?,网址=?,信箱=?,补充=?,标志=?,提醒=? WHERE 姓名=?");

// Deleting a friend: the record and its relatives (its bookmark and mail-book row go too,
// through the mail module's statements).
inline const QString kDeleteFriend = QStringLiteral("DELETE FROM 亲友资料 WHERE 姓名 = ?");
inline const QString kDeleteFriendRelatives = QStringLiteral("DELETE FROM 亲属资料 WHERE 亲友 = ?");

// ---------------------------------------------------------------- relatives (亲属资料)

// The relatives grid: seven columns of one friend's relatives.
inline const QString kRelativeList = QStringLiteral(
    "SELECT 姓名,性别,关系,手机,电话,单位,职务 FROM 亲属资料 WHERE 亲友 = ?");

// Ordered in memory like the friends list; its columns, for the same order in SQL.
inline const QStringList kRelativeListColumns = {"姓名", "性别", "关系", "手机", "电话", "单位", "职务"};

// A relative is the pair (亲友, 姓名). Parameters: friend, name.
inline const QString kRelativeByPair = QStringLiteral("SELECT * FROM 亲属资料 WHERE 亲友 = ? AND 姓名 = ?");
// The twelve columns in their stored order.
inline const QString kInsertRelative = QStringLiteral("INSERT INTO 亲属资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
// Every column but the pair, in stored order, then friend and name.
inline const QString kUpdateRelative = QStringLiteral(
    "UPDATE 亲属资料 SET 性别=?,关系=?,单位=?,职务=?,手机=?,传呼=?,电话=?,生日=?,星座=?,提醒=?"
    " WHERE 亲友=? AND 姓名=?");
inline const QString kDeleteRelative = QStringLiteral("DELETE FROM 亲属资料 WHERE 亲友 = ? AND 姓名 = ?");

// The relationship list, in the table's own order.
inline const QString kRelationships = QStringLiteral("SELECT 关系 FROM 关系");

// ---------------------------------------------------------------- zodiac signs (星座)

inline const QString kSignDescription = QStringLiteral("SELECT 内容 FROM 星座 WHERE 名称 = ?");

} // namespace contacts::sql
