#pragma once
// Statements of the mail window (FrmMail): the recipients and the log of sent mail (发信).
// The default sender comes from the profile (system/profile.h).

#include "ui/sortkeys.h"

#include <QString>

namespace mail::sql {

// The recipients in the table's own order.
inline const QString kRecipientNames = QStringLiteral("select 名称 from 电子信箱 order by rowid");
inline const QString kAddressOfName = QStringLiteral("select 信箱 from 电子信箱 where 名称=?");
inline const QString kLogSend = QStringLiteral("Insert Into 发信 values(?,?,?,?)");
// The log grid shows send time, recipients and subject, as its heading names them, read as
// stored and ordered in the grid by subject (pinyin), then time.
inline const QString kLogList = QStringLiteral("select 时间,姓名,标题 from 发信");
inline const ui::SortOrder kLogOrder = {{2, true}, {0, false}}; // order by 标题 COLLATE PINYIN,时间
inline const QString kLogRow = QStringLiteral("select * from 发信 where 时间=?");
inline const QString kLogDelete = QStringLiteral("DELETE FROM 发信  WHERE 时间=?");

} // namespace mail::sql
