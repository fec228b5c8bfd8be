#pragma once
// The single row of 密码: the start-up password (使用, asked at login) and the super-user
// password (管理, asked before private records are shown). Each call opens the database for
// its own duration.

#include "db/database.h"

namespace sys {

inline constexpr char kFactoryStartPassword[] = "9173";
inline constexpr char kFactorySuperPassword[] = "8713";

enum class PasswordKind { StartUp, SuperUser };

struct Passwords {
    bool exists = false;        // the table has a row
    bool startUpNull = true;    // 使用 of the first row is null
    QString startUp;            // as stored (untrimmed), empty for null
    QString superUser;
};

// The first row of 密码.
bool readPasswords(Passwords& out, db::DbError& error);
// Adds the factory row when the table is empty; created tells whether it did.
bool ensurePasswordRow(bool& created, db::DbError& error);
// Whether some row holds exactly this value in the column of kind.
bool passwordMatches(PasswordKind kind, const QString& value, bool& found, db::DbError& error);
// Stores value in the column of kind of the first row.
bool setPassword(PasswordKind kind, const QString& value, db::DbError& error);

} // namespace sys
