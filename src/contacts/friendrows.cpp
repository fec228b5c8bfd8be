/*
 * Runs its inserts in order on the given database and returns false at the first one that fails,
 * without running the ones after it.
 */
#include "contacts/friendrows.h"

#include "db/database.h"
#include "mail/mailrows.h"

namespace contacts {

bool writeFriendSideRows(db::Db& database, const QString& name, const QString& web, const QString& mail,
                         const QVariant& hidden, const QString& bookmarkNote)
{
    namespace mailsql = mail::sql;
    if (!web.isEmpty()) {
        const QString pages = name + mailsql::kPagesSuffix;
        if (!database.exec(mailsql::kInsertWebMain, {mailsql::kPersonalPages})
            || !database.exec(mailsql::kInsertWebSub, {pages})
            || !database.exec(mailsql::kInsertBookmark, {mailsql::kPersonalPages, pages, name, web, bookmarkNote, hidden}))
            return false;
    }
    // A mail text without an '@' writes no mail-book row and still counts as success.
    return !mail.contains(u'@') || database.exec(mailsql::kInsertMail, {name, mail});
}

} // namespace contacts
