/*
 * Removes the selected rows whose text a test in the program refuses, deleting them one bound row
 * id at a time.
 */
#include "ui/purge.h"

#include "db/database.h"

#include <QVector>

namespace ui {

bool purgeRows(db::Db& database, const QString& select, const QString& remove,
               const std::function<bool(const QString&)>& refused)
{
    QVector<qint64> doomed;
    const bool read = database.forEach(select, {}, [&](const db::Row& row) {
        if (refused(row.text(1)))
            doomed.append(row.integer(0));
        return true;
    });
    if (!read)
        return false;
    // The deletes run only after the selection has been read whole, and the first failing delete
    // stops the rest.
    for (const qint64 id : doomed)
        if (!database.exec(remove, {id}))
            return false;
    return true;
}

} // namespace ui
