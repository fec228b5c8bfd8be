// Builds the shipped database: the whole schema, plus the starting rows kept as text files,
// one file per table named after it. "<table>.txt" holds one value per line for a
// one-column table; "<table>.tsv" holds tab-separated rows in column order. Lines starting
// with '#' are comments.
//
//   velnori-mkdb <output velkdb.mdb> <folder of starting rows>

#include "db/database.h"
#include "db/schema.h"
#include "db/shipped.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Prints the message with the tool's prefix to stderr and returns 1 for main to exit with.
int fail(const QString& message)
{
    std::fprintf(stderr, "velnori-mkdb: %s\n", qPrintable(message));
    return 1;
}

// Exact-name linear search; the pointer refers into the list db::tables() returns.
const db::TableDef* findTable(const QString& name)
{
    for (const db::TableDef& t : db::tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The list includes the program name, hence three entries.
    if (args.size() != 3)
        return fail(QStringLiteral("usage: velnori-mkdb OUTPUT ROWS-FOLDER"));
    const QString output = args.at(1);
    const QDir rows(args.at(2));

    // Build beside the target and move it into place, so an interrupted build never leaves
    // a half-made database behind.
    const QString temp = output + QStringLiteral(".new");
    // A leftover from an interrupted run is removed first, because create refuses a file that
    // exists.
    QFile::remove(temp);
    db::DbError error;
    if (!db::Db::create(temp, &error))
        return fail(error.description);
    {
        // The Db scope ends with this block, before the file is renamed.
        db::Db database(temp);
        if (!database.ok())
            return fail(database.error().description);
        // The schema and all rows go into one transaction; any early return ends the scope
        // uncommitted, so the connection is closed and the transaction rolled back.
        database.begin();
        for (const QString& statement : db::schemaStatements())
            if (!database.exec(statement))
                return fail(statement + QStringLiteral(": ") + database.error().description);

        const QStringList files =
            rows.entryList({QStringLiteral("*.txt"), QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
        for (const QString& fileName : files) {
            // completeBaseName drops only the last suffix: a.b.tsv gives table a.b.
            const QString tableName = QFileInfo(fileName).completeBaseName();
            const db::TableDef* table = findTable(tableName);
            if (!table)
                return fail(QStringLiteral("no table for ") + fileName);
            QFile file(rows.filePath(fileName));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                return fail(QStringLiteral("cannot read ") + fileName);
            const QString placeholders =
                QStringList(table->columns.size(), QStringLiteral("?")).join(u',');
            const QString insert =
                QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(tableName, placeholders);
            QTextStream in(&file);
            in.setEncoding(QStringConverter::Utf8);
            int lineNo = 0;
            while (!in.atEnd()) {
                const QString line = in.readLine();
                ++lineNo;
                // Skipped lines are still counted, so messages give the file's own line numbers;
                // only a # in the first column marks a comment.
                if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                    continue;
                // A .txt line has no tabs, so it gives one field, matching a one-column table;
                // every field is bound as text.
                const QStringList fields = line.split(u'\t');
                if (fields.size() != table->columns.size())
                    return fail(QStringLiteral("%1:%2: %3 fields, %4 expected")
                                    .arg(fileName).arg(lineNo).arg(fields.size()).arg(table->columns.size()));
                QVariantList values;
                for (const QString& f : fields)
                    values << f;
                if (!database.exec(insert, values))
                    return fail(QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNo).arg(database.error().description));
            }
        }
        // Each name from protectedBookmarks must appear among the starting rows, or the build
        // fails.
        for (const QString& name : db::protectedBookmarks()) {
            bool found = false;
            database.exists(QStringLiteral("SELECT 1 FROM 网址 WHERE 名称 = ?"), {name}, found);
            if (!found)
                return fail(QStringLiteral("protected bookmark missing from the starting rows: ") + name);
        }
        if (!database.commit())
            return fail(database.error().description);
    }
    // The old output is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(output);
    if (!QFile::rename(temp, output))
        return fail(QStringLiteral("cannot write ") + output);
    return 0;
}
