/*
 * Each reader opens its own database scope, clears its output, fills it with the statement's
 * values as texts and, when a step fails, shows the error box in the caller's layout and returns
 * false. The TextRows and column readers empty their output on failure, but the QVector reader
 * keeps any rows appended before it. readFirstRow is that QVector reader with a limit of one row.
 */
#include "ui/readrows.h"

#include "db/database.h"

namespace ui {

bool readRows(const QString& sql, const QVariantList& params, QVector<QStringList>& rows, int columns,
              int limit, ErrorLayout layout)
{
    rows.clear();
    db::Db database;
    bool ok = database.ok()
        && database.forEach(sql, params, [&](const db::Row& r) {
               // With columns < 0, each row's own value count is used.
               const int n = columns < 0 ? r.count() : columns;
               QStringList texts;
               texts.reserve(n);
               for (int i = 0; i < n; ++i)
                   texts.append(r.text(i));
               rows.append(std::move(texts));
               // Returning false ends the reading, so with limit 1 only the first row is appended.
               return limit < 0 || rows.size() < limit;
           });
    if (!ok)
        ShowErrorBox(database.error(), layout);
    return ok;
}

bool readRows(const QString& sql, const QVariantList& params, TextRows& rows, ErrorLayout layout)
{
    // This keeps the column count but drops any rows held, and a failure resets the rows the same
    // way.
    rows = TextRows(rows.columnCount());
    db::Db database;
    const bool ok = database.ok() && database.forEach(sql, params, [&rows](const db::Row& r) {
        rows.append(r);
        return true;
    });
    if (!ok) {
        rows = TextRows(rows.columnCount());
        ShowErrorBox(database.error(), layout);
    }
    return ok;
}

bool readColumn(const QString& sql, const QVariantList& params, QStringList& values, ErrorLayout layout)
{
    values.clear();
    db::Db database;
    const bool ok = database.ok() && database.forEach(sql, params, [&values](const db::Row& r) {
        values.append(r.text(0));
        return true;
    });
    if (!ok) {
        values.clear();
        ShowErrorBox(database.error(), layout);
    }
    return ok;
}

bool readFirstRow(const QString& sql, const QVariantList& params, QStringList& row, ErrorLayout layout)
{
    QVector<QStringList> rows;
    const bool ok = readRows(sql, params, rows, -1, 1, layout);
    // value(0) gives an empty list when no row came back.
    row = rows.value(0);
    return ok;
}

} // namespace ui
