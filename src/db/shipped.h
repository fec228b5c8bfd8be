#pragma once
// Facts about the rows the program ships in velkdb.mdb.

#include <QStringList>

namespace db {

// Delivered bookmarks that the bookmark window never deletes.
inline const QStringList& protectedBookmarks()
{
    static const QStringList names = {QStringLiteral("百度"), QStringLiteral("新浪"),
                                      QStringLiteral("中国政府网")};
    return names;
}

} // namespace db
