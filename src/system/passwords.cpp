#include "system/passwords.h"

namespace sys {
namespace {

QString column(PasswordKind kind)
{
    return kind == PasswordKind::StartUp ? QStringLiteral("使用") : QStringLiteral("管理");
}

bool fail(const db::Db& database, db::DbError& error)
{
    error = database.error();
    return false;
}

} // namespace

bool readPasswords(Passwords& out, db::DbError& error)
{
    out = {};
    db::Db database;
    if (!database.ok())
        return fail(database, error);
    const bool ran = database.forEach(
        QStringLiteral("SELECT 使用, 管理 FROM 密码 ORDER BY rowid LIMIT 1"), {}, [&out](const db::Row& row) {
            out.exists = true;
            out.startUpNull = row.isNull(0);
            out.startUp = row.text(0);
            out.superUser = row.text(1);
            return false;
        });
    return ran || fail(database, error);
}

bool ensurePasswordRow(bool& created, db::DbError& error)
{
    created = false;
    db::Db database;
    bool exists = false;
    if (!database.ok() || !database.exists(QStringLiteral("SELECT 1 FROM 密码"), {}, exists))
        return fail(database, error);
    if (exists)
        return true;
    if (!database.exec(QStringLiteral("INSERT INTO 密码 (使用, 管理) VALUES (?, ?)"),
                       {QString::fromLatin1(kFactoryStartPassword), QString::fromLatin1(kFactorySuperPassword)}))
        return fail(database, error);
    created = true;
    return true;
}

bool passwordMatches(PasswordKind kind, const QString& value, bool& found, db::DbError& error)
{
    found = false;
    db::Db database;
    const QString sql = QStringLiteral("SELECT %1 FROM 密码 WHERE %1 = ?").arg(column(kind));
    if (!database.ok() || !database.exists(sql, {value}, found))
        return fail(database, error);
    return true;
}

bool setPassword(PasswordKind kind, const QString& value, db::DbError& error)
{
    db::Db database;
    const QString sql = QStringLiteral("UPDATE 密码 SET %1 = ? WHERE rowid = (SELECT MIN(rowid) FROM 密码)")
                            .arg(column(kind));
    if (!database.ok() || !database.exec(sql, {value}))
        return fail(database, error);
    if (database.changes() == 0) {
        error = {db::err::NoCurrentRecord, QStringLiteral("无当前记录。")};
        return false;
    }
    return true;
}

} // namespace sys
