#pragma once
// The tables of the data file, their columns in order and their keys.
// Sorting Chinese text: every connection registers the collation PINYIN; a statement that
// lists text in order names it, "ORDER BY 姓名 COLLATE PINYIN".

#include <QString>
#include <QStringList>
#include <QVector>

namespace db {

struct TableDef {
    QString name;
    QStringList columns; // in their stored order
};

// Every permanent table, in the order the shipped database creates them.
const QVector<TableDef>& tables();
// CREATE TABLE, CREATE INDEX and CREATE VIEW statements of the whole schema.
QStringList schemaStatements();

// The five lookup tables whose shipped rows are merged into the working database at start.
const QStringList& mergedLookupTables();

} // namespace db
