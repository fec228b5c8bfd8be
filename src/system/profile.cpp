/*
 * Reads and writes the single rows of 用户资料 and 设置 inside the caller's database scope. Each read
 * resets out, then copies the lowest-rowid row's columns as text. It records whether a row exists
 * and whether the first column is null. Each write goes through ui::writeSingleRow, which updates
 * that row or inserts one when the table is empty.
 */
#include "system/profile.h"

#include "ui/command.h"

namespace sys {

bool readProfile(db::Db& database, Profile& out)
{
    // Resetting first means an empty table leaves exists false and nameNull true, so complete()
    // reports no saved profile.
    out = {};
    return database.forEach(QStringLiteral("SELECT 姓名, 性别, 身份, 地址, 邮编, 信箱, 密码 FROM 用户资料 "
                                           "ORDER BY rowid LIMIT 1"),
                            {}, [&out](const db::Row& row) {
                                out.exists = true;
                                // nameNull separates a null 姓名 from one stored as empty text,
                                // which name alone cannot show.
                                out.nameNull = row.isNull(0);
                                out.name = row.text(0);
                                out.sex = row.text(1);
                                out.id = row.text(2);
                                out.address = row.text(3);
                                out.post = row.text(4);
                                out.mail = row.text(5);
                                out.password = row.text(6);
                                return false;
                            });
}

bool writeProfile(db::Db& database, const Profile& p)
{
    // The column names and the values are matched by position, so both lists have to keep the same
    // order.
    return ui::writeSingleRow(database, QStringLiteral("用户资料"),
                              {QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("身份"),
                               QStringLiteral("地址"), QStringLiteral("邮编"), QStringLiteral("信箱"),
                               QStringLiteral("密码")},
                              {p.name, p.sex, p.id, p.address, p.post, p.mail, p.password});
}

bool readSettings(db::Db& database, Settings& out)
{
    out = {};
    return database.forEach(QStringLiteral("SELECT 生日, 行程 FROM 设置 ORDER BY rowid LIMIT 1"), {},
                            [&out](const db::Row& row) {
                                out.exists = true;
                                // birthdayNull is taken from the first column only. itinerary
                                // carries no null flag.
                                out.birthdayNull = row.isNull(0);
                                out.birthday = row.text(0);
                                out.itinerary = row.text(1);
                                return false;
                            });
}

bool writeSettings(db::Db& database, int birthdayDays, int itineraryDays)
{
    // Both day counts are bound as int values. On an empty table the inserted row gets only these
    // two columns.
    return ui::writeSingleRow(database, QStringLiteral("设置"), {QStringLiteral("生日"), QStringLiteral("行程")},
                              {birthdayDays, itineraryDays});
}

} // namespace sys
