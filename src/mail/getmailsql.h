#pragma once
// Statements of the inbox (FrmGetMail): the kept messages (收信), their search through the
// view getmail, and the sender's row in the mail address book (电子信箱).

#include "ui/sortkeys.h"

#include <QString>

namespace mail::getmailsql {

// The kept list: sender, address, date, subject, ordered by sender so that each sender's
// messages form one block (kKeptOrder, in the grid).
inline const QString kKeptList = QStringLiteral("select 姓名,信箱,时间,标题 from 收信");
inline const ui::SortOrder kKeptOrder = {{0}}; // order by 姓名 COLLATE PINYIN
inline const QString kKeptBody = QStringLiteral("select 内容 from 收信 where 姓名=? and 标题=?");
inline const QString kDeleteKept = QStringLiteral("DELETE FROM 收信  WHERE 时间=? and 信箱=?");
// Typed wildcards are literal: every value is a contains-pattern made by db::likeContains.
inline const QString kSearch = QStringLiteral(
    "select username,maildree,maildate,mailbtnr from getmail where username LIKE ? ESCAPE '\\' "
    "and maildree LIKE ? ESCAPE '\\' and mailbtnr LIKE ? ESCAPE '\\' and mailxjnr LIKE ? ESCAPE '\\'");

// Keeping a message.
inline const QString kStoredCopy = QStringLiteral("select rowid from 收信 where 姓名=? and 时间=?");
inline const QString kUpdateCopy = QStringLiteral("update 收信 set 标题=?,内容=? where rowid=?");
inline const QString kKeep = QStringLiteral("insert into 收信 (姓名,信箱,时间,标题,内容) values (?,?,?,?,?)");
inline const QString kBookRow = QStringLiteral("select 名称 from 电子信箱 where 名称=?");
inline const QString kBookUpdate = QStringLiteral("update 电子信箱 set 信箱=? where 名称=?");
inline const QString kBookInsert = QStringLiteral("insert into 电子信箱 (名称,信箱) values (?,?)");

} // namespace mail::getmailsql
