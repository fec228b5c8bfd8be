#pragma once
// The single rows the system windows keep: the user's profile (用户资料: the name the login
// window shows, the mailbox and its password the mail windows use) and the settings (设置:
// how many days ahead the birthday and itinerary reminders look). Each function works in
// the caller's database scope, so that a command reads or writes them inside its own
// transaction.

#include "db/database.h"

#include <QString>

namespace sys {

struct Profile {
    bool exists = false;    // the table has a row
    bool nameNull = true;   // 姓名 of the first row is null (a profile never saved)
    QString name, sex, id, address, post, mail, password;
    // A profile the user has saved.
    bool complete() const { return exists && !nameNull; }
};

// The first row of 用户资料, values as stored.
bool readProfile(db::Db& database, Profile& out);
// Stores the profile in the first row of 用户资料 (adds it when the table is empty).
bool writeProfile(db::Db& database, const Profile& profile);

struct Settings {
    bool exists = false;          // the table has a row
    bool birthdayNull = true;     // 生日 of the first row is null
    QString birthday, itinerary;  // days ahead, as stored
};

// The first row of 设置.
bool readSettings(db::Db& database, Settings& out);
// Stores both horizons in the first row of 设置 (adds it when the table is empty).
bool writeSettings(db::Db& database, int birthdayDays, int itineraryDays);

} // namespace sys
