/*
 * Reads and writes the 密码 row through the caller's db::Db. readPasswords copies the lowest-rowid
 * row, and ensurePasswordRow inserts the factory pair only when the table has no row at all.
 * passwordMatches and setPassword choose their column through column(kind).
 */
#include "system/passwords.h"

namespace sys {
namespace {

QString column(PasswordKind kind)
{
    // Any kind other than StartUp maps to 管理. The returned name is spliced into SQL text, so it
    // has to stay one of these two literals.
    return kind == PasswordKind::StartUp ? QStringLiteral("使用") : QStringLiteral("管理");
}

} // namespace

bool readPasswords(db::Db& database, Passwords& out)
{
    // With no row the callback never runs, so out keeps its defaults: exists false and startUpNull
    // true.
    out = {};
    return database.forEach(
        QStringLiteral("SELECT 使用, 管理 FROM 密码 ORDER BY rowid LIMIT 1"), {}, [&out](const db::Row& row) {
            out.exists = true;
            out.startUpNull = row.isNull(0);
            out.startUp = row.text(0);
            out.superUser = row.text(1);
            return false;
        });
}

bool ensurePasswordRow(db::Db& database, bool& created)
{
    created = false;
    bool exists = false;
    if (!database.exists(QStringLiteral("SELECT 1 FROM 密码"), {}, exists))
        return false;
    // A table with any row, even one holding only nulls, is left as it is, and created stays
    // false.
    if (exists)
        return true;
    if (!database.exec(QStringLiteral("INSERT INTO 密码 (使用, 管理) VALUES (?, ?)"),
                       {QString::fromLatin1(kFactoryStartPassword), QString::fromLatin1(kFactorySuperPassword)}))
        return false;
    created = true;
    return true;
}

bool passwordMatches(db::Db& database, PasswordKind kind, const QString& value, bool& found)
{
    found = false;
    // The answer is carried by found, not by the return value. It turns true when any row holds
    // value, not only the first row.
    return database.exists(QStringLiteral("SELECT %1 FROM 密码 WHERE %1 = ?").arg(column(kind)), {value}, found);
}

bool setPassword(db::Db& database, PasswordKind kind, const QString& value)
{
    return database.exec(QStringLiteral("UPDATE 密码 SET %1 = ? WHERE rowid = (SELECT MIN(rowid) FROM 密码)")
                             .arg(column(kind)),
                         {value});
}

} // namespace sys
