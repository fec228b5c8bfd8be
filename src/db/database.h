#pragma once
// The database scope every command uses: open the working database, run bound statements,
// end. The file is an SQLCipher database keyed with the program's connect-string password.
//
// Opening costs SQLCipher's set-up and a read of the schema, so the process keeps one idle
// connection: a read-write scope that ends with no transaction and no statement running gives
// its connection back instead of closing it, and the next read-write scope on the same path
// takes it, as long as the file is still the one it was (same file, unchanged since, still
// readable and writable). Otherwise the scope opens the file as usual.

#include "db/keyderivation.h"
#include "platform/paths.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A failure as the windows report it: a number and a description.
struct DbError {
    int number = 0;
    QString description;
    bool isSet() const { return number != 0; }
};

// Error numbers for the failures the windows commonly meet (the numbers users of the
// program's earlier versions know from the error box).
namespace err {
inline constexpr int Generic = 3000;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;
inline constexpr int NotADatabase = 3343; // garbage file or a different key
inline constexpr int Busy = 3260;
inline constexpr int Corrupt = 3049;
} // namespace err

// One row of a running statement, read by position.
class Row {
public:
    explicit Row(sqlite3_stmt* st) : m_st(st) {}
    int count() const;
    bool isNull(int i) const;
    QString text(int i) const;        // the stored text, untrimmed; empty for null
    qint64 integer(int i) const;      // 0 for null
    QByteArray bytes(int i) const;
    QVariant value(int i) const;      // null, integer, real, text or bytes as stored
    QString columnName(int i) const;
    // The running statement, for readers that take the values without a QString per cell.
    sqlite3_stmt* statement() const { return m_st; }
private:
    sqlite3_stmt* m_st;
};

using Rows = QVector<QVariantList>;

class Db {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing database file (or takes the idle connection to it); check ok() before
    // use. Scopes alive at the same time each have their own connection.
    explicit Db(const QString& path = platform::workingDbPath(), Mode mode = Mode::ReadWrite);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Creates a new, empty, keyed database file with the shipped database's salt (fails when
    // the file exists).
    static bool create(const QString& path, DbError* error);

    bool ok() const { return m_db != nullptr; }
    const DbError& error() const { return m_error; }

    // A statement that returns no rows. Values are bound to the ? in order.
    bool exec(const QString& sql, const QVariantList& params = {});
    // One statement run once for each list of values, prepared once. Every list runs even
    // when one fails; false when any failed (the error is the last failure's).
    bool execEach(const QString& sql, const QVector<QVariantList>& valueLists);
    // Several statements without values (schema scripts).
    bool execScript(const QString& sql);
    // Rows changed by the last exec.
    int changes() const;

    // Runs a SELECT and calls fn for each row; fn returns false to stop early.
    bool forEach(const QString& sql, const QVariantList& params,
                 const std::function<bool(const Row&)>& fn);
    // Runs a SELECT and collects every row.
    bool query(const QString& sql, const QVariantList& params, Rows& out);
    // Runs a SELECT and reports whether it gave at least one row.
    bool exists(const QString& sql, const QVariantList& params, bool& found);

    bool begin() { return exec(QStringLiteral("BEGIN")); }
    bool commit() { return exec(QStringLiteral("COMMIT")); }
    void rollback() { exec(QStringLiteral("ROLLBACK")); }

    sqlite3* handle() const { return m_db; }

private:
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params);
    void setError(int code);
    void setError(int code, const QString& message);

    QString m_path;
    Mode m_mode;
    sqlite3* m_db = nullptr;
    DbError m_error;
    bool m_fileFault = false;
};

// Closes the idle connection the process keeps. Whatever copies, replaces, moves or deletes a
// data file calls it first: a copy is taken of a closed file, and a new file never slides in
// under an open connection.
void closeHeldConnection();

// "%value%" with \ escaping for LIKE ? ESCAPE '\' (a contains-search).
QString likeContains(const QString& value);

// Converts an SQLite result code and message into the error value the windows show.
DbError errorFromSqlite(int code, const QString& message);

// A folder that takes no new file (read-only, immutable): the data file in it can be read but
// not changed, since every change first writes a journal beside the file.
DbError folderNotWritable(const QString& folder);

} // namespace db
