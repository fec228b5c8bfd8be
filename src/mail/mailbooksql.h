#pragma once
// Every statement of the mail address book (电子信箱: 名称, 信箱; one row per 名称). Values
// are always bound (?); names and addresses sort by pinyin.

#include <QString>

namespace mail::sql {

// The grid and the name list: every pair, by name or by address, either way.
inline const QString kAddressBookRows = QStringLiteral("SELECT 名称, 信箱 FROM 电子信箱");
inline const QString kAddressBookByName = QStringLiteral(" ORDER BY 名称 COLLATE PINYIN");
inline const QString kAddressBookByAddress = QStringLiteral(" ORDER BY 信箱 COLLATE PINYIN");
inline const QString kDescending = QStringLiteral(" DESC");

// The address of one name: the mail window's kAddressOfName (mail/mailsql.h).

// Save is insert-or-change on 名称, with the statements the inbox keeps a sender with
// (mail/getmailsql.h: kBookRow, kBookInsert, kBookUpdate); delete removes that one row with
// the statement a friend's delete uses (mail/mailrows.h: kDeleteMailOf).

// The purge of malformed addresses reads every row's address and removes the rows the
// address rule refuses, one by one.
inline const QString kAddressBookAddresses = QStringLiteral("SELECT rowid, 信箱 FROM 电子信箱");
inline const QString kAddressBookDeleteRow = QStringLiteral("DELETE FROM 电子信箱 WHERE rowid = ?");

} // namespace mail::sql
