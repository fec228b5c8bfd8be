#pragma once
// The rows a friend brings into other tables when it is stored, by the contact window or by
// an import: its personal bookmark (网址) with the two categories it sits in (网大 个人网页,
// 网细 name + 网页) when it has a web address, and its row in the mail address book
// (电子信箱) when its mail text holds an '@'. Rows already there stay as they are.

#include <QString>
#include <QVariant>

namespace db { class Db; }

namespace contacts {

// web is the trimmed address (empty: no bookmark), mail the stored mail text, hidden the
// friend's hide flag (the bookmark's 标记), bookmarkNote the bookmark's 内容.
bool writeFriendSideRows(db::Db& database, const QString& name, const QString& web, const QString& mail,
                         const QVariant& hidden, const QString& bookmarkNote);

} // namespace contacts
