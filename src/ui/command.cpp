/*
 * Shared helpers for commands. runCommand wraps a database callback in a fresh db::Db, one
 * transaction and the busy pointer, and reports any failure once. refuse shows a message and puts
 * the focus back on the box. writeSingleRow updates, or creates when the table is empty, the first
 * row of a one-row table.
 */
#include "ui/command.h"

#include "ui/busy.h"
#include "ui/keyflow.h"

#include <QWidget>

namespace ui {

bool runCommand(const std::function<bool(db::Db&)>& work, ErrorLayout layout)
{
    BusyCursor busy;
    bool ok = false;
    db::DbError error;
    {
        db::Db database;
        // A scope that failed to open or to begin has no transaction, so there is no rollback on
        // this path.
        if (!database.ok() || !database.begin()) {
            error = database.error();
        } else if (!work(database)) {
            // The error is read before rollback, so the box reports the failing statement.
            error = database.error();
            database.rollback();
        } else if (!database.commit()) {
            error = database.error();
            database.rollback();
        } else {
            ok = true;
        }
    }
    // The scope is closed before the box shows, so nothing is held while the user reads it.
    if (!ok)
        ShowErrorBox(error.isSet() ? error : db::DbError{db::err::Generic, QStringLiteral("操作没有完成")}, layout);
    return ok;
}

bool refuse(const QString& text, Icon icon, QWidget* box, Select select, int firstN, const QString& title)
{
    message(text, icon, Buttons::Ok, title);
    if (!box)
        return false;
    switch (select) {
    case Select::All:
        KeyFlow::focusSelect(box);
        break;
    case Select::FirstN:
        KeyFlow::focusSelectFirst(box, firstN);
        break;
    // Select::None only focuses the box and leaves its text unselected.
    case Select::None:
        box->setFocus();
        break;
    }
    return false;
}

bool writeSingleRow(db::Db& database, const QString& table, const QStringList& columns,
                    const QVariantList& values, const QStringList& newRowColumns,
                    const QVariantList& newRowValues)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    // The first row is the one with the lowest rowid. For columns a and b this gives UPDATE t SET
    // a = ?, b = ? WHERE rowid = (SELECT min(rowid) FROM t).
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1)")
                               .arg(table, sets.join(QStringLiteral(", ")));
    if (!database.exec(update, values))
        return false;
    // No changed row means the table is empty, so a new row is inserted with the same values
    // followed by the new-row extras.
    if (database.changes() > 0)
        return true;
    const QStringList added = columns + newRowColumns;
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, added.join(QStringLiteral(", ")),
                                    QStringList(added.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    return database.exec(insert, values + newRowValues);
}

} // namespace ui
