#pragma once
// Every statement of the mail address book (电子信箱: 名称, 信箱; one row per 名称). Values
// are always bound (?); names and addresses are ordered by pinyin.

#include <QString>

namespace mail::sql {

// The grid and the name list: every pair, read once as stored; the grid orders them by name
// or by address, either way, in the order "ORDER BY 名称|信箱 COLLATE PINYIN [DESC]" gives.
inline const QString kAddressBookRows = QStringLiteral("SELECT 名称, 信箱 FROM 电子信箱");

// The address of one name: the mail window's kAddressOfName (mail/mailsql.h).

// Save is insert-or-change on 名称, with the statements the inbox keeps a sender with
// (mail/getmailsql.h: kBookRow, kBookInsert, kBookUpdate); delete removes that one row with
// the statement a friend's delete uses (mail/mailrows.h: kDeleteMailOf).

// The purge of malformed addresses reads every row's address and removes the rows the
// address rule refuses, one by one.
inline const QString kAddressBookAddresses = QStringLiteral("SELECT rowid, 信箱 FROM 电子信箱");
inline const QString kAddressBookDeleteRow = QStringLiteral("DELETE FROM 电子信箱 WHERE rowid = ?");

} // namespace mail::sql
