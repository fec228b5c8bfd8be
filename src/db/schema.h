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

// Every permanent table of the first data files, in the order the shipped database creates
// them (the tables added later are not among them: see addedTableStatements).
const QVector<TableDef>& tables();
// CREATE TABLE, CREATE INDEX and CREATE VIEW statements of the whole schema.
QStringList schemaStatements();
// CREATE TABLE IF NOT EXISTS for the tables added after the first data files were made, with
// the index and triggers that come with them; start-up runs them on the working file.
QStringList addedTableStatements();

// The five lookup tables whose shipped rows are merged into the working database at start.
const QStringList& mergedLookupTables();

} // namespace db
