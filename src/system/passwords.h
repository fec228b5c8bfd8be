#pragma once
// The single row of 密码: the start-up password (使用, asked at login) and the super-user
// password (管理, asked before private records are shown). Each function works in the
// caller's database scope (a command's, see ui::runCommand).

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
bool readPasswords(db::Db& database, Passwords& out);
// Adds the factory row when the table is empty; created tells whether it did.
bool ensurePasswordRow(db::Db& database, bool& created);
// Whether some row holds exactly this value in the column of kind.
bool passwordMatches(db::Db& database, PasswordKind kind, const QString& value, bool& found);
// Stores value in the column of kind of the first row.
bool setPassword(db::Db& database, PasswordKind kind, const QString& value);

} // namespace sys
