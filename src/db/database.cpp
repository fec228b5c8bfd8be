#include "db/database.h"

#include "db/functions.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// Each file salt's key is found once per process: the shipped salt's key was derived when
// the program was built, any other salt's (a file from elsewhere) is derived here.
QByteArray rawKeyPragma(const QByteArray& salt)
{
    // The lock is held across the derivation, so a salt not yet cached is derived by one thread
    // while any other thread asking for it waits.
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(salt);
    if (it != cache.constEnd())
        return it.value();
    const QByteArray key = salt == shippedSalt() ? shippedKey() : deriveKey(salt);
    // SQLCipher's raw-key form: the 32-byte key becomes 64 hex digits inside x'...', used as the
    // page key directly, with the salt read from the file.
    const QByteArray pragma = "PRAGMA key = \"x'" + key.toHex() + "'\";";
    cache.insert(salt, pragma);
    return pragma;
}

// A new file: the shipped salt written with its key, so the file opens without a derivation.
QByteArray newFileKeyPragma()
{
    // Key hex followed by salt hex (64 + 32 digits) tells SQLCipher to use those trailing 16 bytes
    // as the new file's salt, so later opens hit the shippedKey branch of rawKeyPragma.
    return "PRAGMA key = \"x'" + shippedKey().toHex() + shippedSalt().toHex() + "'\";";
}

// Maps a QVariant to an SQLite storage class: null or invalid values bind NULL, bool and the
// integer types bind as int64 (true is 1), floats as double. It returns false when SQLite rejects
// the bind, for example an index past the statement's last parameter.
bool bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return sqlite3_bind_null(st, index) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, index, v.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b and t are locals gone when this
        // returns.
        return sqlite3_bind_blob64(st, index, b.constData(), sqlite3_uint64(b.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QDate: {
        // The same text form as toSqlDate and toSqlDateTime, so stored dates compare and sort as
        // text in date order.
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QDateTime: {
        const QByteArray t =
            v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

// ---------------------------------------------------------------- the idle connection

// What tells that a file is still the one a connection was left on: the same file (device
// and inode: not another file moved or copied into its place) and untouched since (size,
// change times: not written over in place, not given other rights).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        // Nanosecond parts are compared too, so two writes within the same second still count as a
        // change.
        return device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// nullopt when stat fails, for example when the file has been deleted or renamed away.
std::optional<FileStamp> stampOf(const QByteArray& name)
{
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The process's one idle connection, with the file it was left on.
struct IdleConnection {
    QString path;
    sqlite3* handle = nullptr;
    FileStamp stamp;
};

// idleMutex guards every read and write of idle; handles are closed only after the lock is
// released.
std::mutex idleMutex;
IdleConnection idle;

// The idle connection to path when the file is still the one it was left on; an idle
// connection to a file that has gone or changed is closed.
sqlite3* takeIdle(const QString& path)
{
    sqlite3* handle = nullptr;
    FileStamp stamp;
    {
        const std::lock_guard lock(idleMutex);
        if (!idle.handle || idle.path != path)
            return nullptr;
        // The handle leaves the slot under the lock, so no two scopes can ever hold the same
        // connection.
        handle = std::exchange(idle.handle, nullptr);
        stamp = idle.stamp;
    }
    const QByteArray name = QFile::encodeName(path);
    const std::optional<FileStamp> now = stampOf(name);
    // Read and write access must both still hold, since the handle was opened read-write.
    if (now && *now == stamp && ::access(name.constData(), R_OK | W_OK) == 0)
        return handle;
    // A stale handle is closed here, and the caller then opens the file afresh.
    sqlite3_close_v2(handle);
    return nullptr;
}

// Keeps an idle connection for the next scope; the one kept before is closed.
void giveBack(const QString& path, sqlite3* handle)
{
    // The stamp is taken as this scope leaves the file, after its writes, so the next takeIdle
    // compares against that state.
    const std::optional<FileStamp> stamp = stampOf(QFile::encodeName(path));
    if (!stamp) {
        sqlite3_close_v2(handle);
        return;
    }
    // Registered after the first open, so after the crypto library registered its own
    // clean-up: handlers run in reverse order, and the connection closes before that.
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(closeHeldConnection); });
    sqlite3* replaced = nullptr;
    {
        const std::lock_guard lock(idleMutex);
        // Only one connection is kept: one left before, possibly on another path, is replaced and
        // closed below.
        replaced = std::exchange(idle.handle, handle);
        idle.path = path;
        idle.stamp = *stamp;
    }
    if (replaced)
        sqlite3_close_v2(replaced);
}

// Faults of the file itself: a connection that met one is closed, not kept.
bool isFileFault(int code)
{
    // Extended result codes carry the primary code in the low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
        return true;
    default:
        return false;
    }
}

} // namespace

void closeHeldConnection()
{
    sqlite3* handle = nullptr;
    {
        const std::lock_guard lock(idleMutex);
        // With nothing idle, the slot just has its path cleared and nothing is closed.
        handle = std::exchange(idle.handle, nullptr);
        idle.path.clear();
    }
    if (handle)
        sqlite3_close_v2(handle);
}

// ---------------------------------------------------------------- errors

DbError errorFromSqlite(int code, const QString& message)
{
    // Success codes give number 0, so isSet() is false; SQLITE_IOERR gives Generic + 1 (3001) with
    // SQLite's message appended, and an unlisted code keeps SQLite's message when there is one.
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return {};
    case SQLITE_CANTOPEN:
        return {err::FileNotFound, QStringLiteral("找不到数据库文件或无法打开。")};
    case SQLITE_NOTADB:
        return {err::NotADatabase, QStringLiteral("不可识别的数据库格式或密码不符。")};
    case SQLITE_CORRUPT:
        return {err::Corrupt, QStringLiteral("数据库文件已损坏。")};
    case SQLITE_FULL:
        return {err::DiskFull, QStringLiteral("磁盘空间不足。")};
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return {err::ReadOnly, QStringLiteral("数据库是只读的，不能更新。")};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {err::Busy, QStringLiteral("数据库正被其他程序使用。")};
    case SQLITE_CONSTRAINT:
        return {err::DuplicateKey, QStringLiteral("索引或主关键字中有重复的值。")};
    case SQLITE_IOERR:
        return {err::Generic + 1, QStringLiteral("磁盘或文件读写错误：") + message};
    default:
        return {err::Generic, message.isEmpty() ? QStringLiteral("数据库操作失败。") : message};
    }
}

DbError folderNotWritable(const QString& folder)
{
    return {err::ReadOnly, QStringLiteral("不能写入数据文件夹：") + QDir::toNativeSeparators(folder)};
}

// ---------------------------------------------------------------- Row

int Row::count() const { return sqlite3_column_count(m_st); }
bool Row::isNull(int i) const { return sqlite3_column_type(m_st, i) == SQLITE_NULL; }

QString Row::text(int i) const
{
    // The text is fetched before its byte count, so the count is that of the UTF-8 text; a NULL
    // column gives a null pointer and an empty QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
    if (!p)
        return QString();
    return QString::fromUtf8(p, sqlite3_column_bytes(m_st, i));
}

qint64 Row::integer(int i) const { return sqlite3_column_int64(m_st, i); }

QByteArray Row::bytes(int i) const
{
    // The blob is fetched before its length; a zero-length blob also gives a null pointer, hence
    // an empty array.
    const void* p = sqlite3_column_blob(m_st, i);
    const int n = sqlite3_column_bytes(m_st, i);
    return p ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
}

QVariant Row::value(int i) const
{
    // Chosen by the cell's stored type, not the column's declared type; integers always come back
    // as qint64.
    switch (sqlite3_column_type(m_st, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_st, i));
    case SQLITE_BLOB:
        return QVariant(bytes(i));
    default:
        return QVariant(text(i));
    }
}

QString Row::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_st, i)); }

// ---------------------------------------------------------------- Db

Db::Db(const QString& path, Mode mode) : m_path(path), m_mode(mode)
{
    // Only read-write scopes reuse the idle connection; a read-only scope always opens fresh, and
    // its destructor never gives it back.
    if (mode == Mode::ReadWrite) {
        m_db = takeIdle(path);
        if (m_db)
            return;
    }
    QFile file(path);
    // Checked before sqlite3_open_v2, which opens without SQLITE_OPEN_CREATE, so the error can
    // name the missing path.
    if (!file.exists()) {
        m_error = {err::FileNotFound, QStringLiteral("找不到数据库文件 ") + path};
        return;
    }
    QByteArray salt;
    if (file.open(QIODevice::ReadOnly))
        salt = file.read(kSaltBytes);
    file.close();
    // A file shorter than the salt, or one that cannot be read so the salt stays empty, is
    // reported as not a database.
    if (salt.size() < kSaltBytes) {
        m_error = errorFromSqlite(SQLITE_NOTADB, QString());
        return;
    }

    // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection locking, so a connection must not be used
    // by two threads at once.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
        | SQLITE_OPEN_NOMUTEX;
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even on failure; its message is read before that
        // handle is closed.
        setError(rc, handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString());
        sqlite3_close_v2(handle);
        return;
    }
    m_db = handle;
    // A locked file is retried for up to 3000 ms before SQLITE_BUSY, which maps to err::Busy.
    sqlite3_busy_timeout(m_db, 3000);
    rc = sqlite3_exec(m_db, rawKeyPragma(salt).constData(), nullptr, nullptr, nullptr);
    // Reading the schema proves the key: a garbage file or another key fails here.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    // On failure m_db is nulled, so ok() is false and every later call reports the open's error.
    if (rc != SQLITE_OK) {
        setError(rc);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return;
    }
    // Only fresh opens register; a handle taken from the idle slot already carries the functions.
    registerFunctions(m_db);
}

Db::~Db()
{
    if (!m_db)
        return;
    // Only a connection at rest is kept: no transaction open, no statement running, no fault
    // of the file met.
    if (m_mode == Mode::ReadWrite && !m_fileFault && sqlite3_get_autocommit(m_db)
        && !sqlite3_next_stmt(m_db, nullptr))
        giveBack(m_path, m_db);
    else
        sqlite3_close_v2(m_db);
}

bool Db::create(const QString& path, DbError* error)
{
    // An existing file is refused, since opening it with SQLITE_OPEN_CREATE would just key and
    // write over it.
    if (QFile::exists(path)) {
        if (error)
            *error = {err::Generic, QStringLiteral("文件已经存在：") + path};
        return false;
    }
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, newFileKeyPragma().constData(), nullptr, nullptr, nullptr);
    // Writing the first page fixes the file's salt.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, "PRAGMA user_version = 1;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && error)
        *error = errorFromSqlite(rc, handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString());
    // The handle is closed on every path, success included; closing a null handle does nothing.
    sqlite3_close_v2(handle);
    return rc == SQLITE_OK;
}

void Db::setError(int code)
{
    setError(code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString());
}

void Db::setError(int code, const QString& message)
{
    m_error = errorFromSqlite(code, message);
    // Sticky for the scope's life: once any file fault is met, the destructor closes the
    // connection instead of keeping it.
    m_fileFault = m_fileFault || isFileFault(code);
    // A file that opens but whose journal cannot be made beside it is no missing file: its
    // folder takes no new files.
    if ((code & 0xff) == SQLITE_CANTOPEN) {
        const QString folder = QFileInfo(m_path).absolutePath();
        // Example: a file in a read-only folder opens, but the journal for a write cannot be
        // created, so CANTOPEN becomes folderNotWritable rather than file-not-found.
        if (QFileInfo::exists(m_path) && !platform::canWriteIn(folder))
            m_error = folderNotWritable(folder);
    }
}

sqlite3_stmt* Db::prepare(const QString& sql, const QVariantList& params)
{
    if (!m_db) {
        // An error left by a failed open is kept rather than overwritten.
        if (!m_error.isSet())
            m_error = {err::FileNotFound, QStringLiteral("数据库没有打开。")};
        return nullptr;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement in sql is compiled; any text after it is ignored, since the tail
    // pointer is not asked for.
    int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        sqlite3_finalize(st);
        return nullptr;
    }
    // Values bind to parameters 1, 2, …; extra values fail the bind, and parameters left without a
    // value stay NULL.
    for (int i = 0; i < params.size(); ++i) {
        if (!bindValue(st, i + 1, params.at(i))) {
            setError(sqlite3_errcode(m_db));
            sqlite3_finalize(st);
            return nullptr;
        }
    }
    return st;
}

bool Db::exec(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* st = prepare(sql, params);
    if (!st)
        return false;
    int rc;
    do {
        // Stepped until no more rows, so a statement that returns rows still runs to its end, and
        // its rows are dropped.
        rc = sqlite3_step(st);
    } while (rc == SQLITE_ROW);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        setError(rc);
        return false;
    }
    return true;
}

bool Db::execEach(const QString& sql, const QVector<QVariantList>& valueLists)
{
    // An empty list returns true without preparing, so the sql is not even checked.
    if (valueLists.isEmpty())
        return true;
    sqlite3_stmt* st = prepare(sql, {});
    if (!st)
        return false;
    bool allDone = true;
    for (const QVariantList& values : valueLists) {
        sqlite3_reset(st);
        // Reset and cleared before each list, so a shorter list never inherits values bound for
        // the previous one.
        sqlite3_clear_bindings(st);
        bool bound = true;
        for (int i = 0; i < values.size() && bound; ++i)
            bound = bindValue(st, i + 1, values.at(i));
        // A failed bind skips stepping and records the bind's error; starting at SQLITE_ROW makes
        // the loop step a bound statement.
        int rc = bound ? SQLITE_ROW : sqlite3_errcode(m_db);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) {
            setError(rc);
            allDone = false;
        }
    }
    sqlite3_finalize(st);
    return allDone;
}

bool Db::execScript(const QString& sql)
{
    // Unlike prepare, it leaves m_error as it is when there is no connection.
    if (!m_db)
        return false;
    char* msg = nullptr;
    // sqlite3_exec runs the statements in order and stops at the first failure; the ones before it
    // keep their effect unless a transaction rolls them back.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        setError(rc, QString::fromUtf8(msg ? msg : ""));
        // The message is allocated by SQLite and must be freed with sqlite3_free.
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Counts rows changed by the connection's most recent INSERT, UPDATE or DELETE; 0 with no
// connection.
int Db::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

bool Db::forEach(const QString& sql, const QVariantList& params,
                 const std::function<bool(const Row&)>& fn)
{
    sqlite3_stmt* st = prepare(sql, params);
    if (!st)
        return false;
    // One Row is reused for every step and always reads the current row, so fn must not keep it
    // after it returns.
    const Row row(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!fn(row)) {
            // Stopping early counts as success.
            rc = SQLITE_DONE;
            break;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        setError(rc);
        return false;
    }
    return true;
}

bool Db::query(const QString& sql, const QVariantList& params, Rows& out)
{
    out.clear();
    // Each cell is copied out through Row::value, so the rows outlive the finalized statement.
    return forEach(sql, params, [&out](const Row& r) {
        QVariantList values;
        const int n = r.count();
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(r.value(i));
        out.append(std::move(values));
        return true;
    });
}

bool Db::exists(const QString& sql, const QVariantList& params, bool& found)
{
    found = false;
    // Stops at the first row; found stays false when the SELECT gives none.
    return forEach(sql, params, [&found](const Row&) {
        found = true;
        return false;
    });
}

QString likeContains(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped.append(u'\\');
        escaped.append(c);
    }
    return u'%' + escaped + u'%';
}

} // namespace db
