#include "db/schema.h"

namespace db {
namespace {

// Column kinds: T text, M memo, D date as ISO text, N integer, B bytes.
//
// Text columns keep SQLite's exact (binary) comparison, so keys and indexes stay exact and
// the file opens in the plain sqlcipher shell. Lists sort by pinyin where their statement
// says so: "ORDER BY 姓名 COLLATE PINYIN".
struct ColumnSpec {
    const char* name;
    char kind;
};
struct TableSpec {
    const char* name;
    std::initializer_list<ColumnSpec> columns;
};

const std::initializer_list<TableSpec> kTables = {
    {"密码", {{"使用", 'T'}, {"管理", 'T'}}},
    {"用户资料", {{"姓名", 'T'}, {"性别", 'T'}, {"身份", 'T'}, {"地址", 'T'}, {"邮编", 'T'},
                  {"信箱", 'T'}, {"密码", 'T'}}},
    {"设置", {{"生日", 'N'}, {"行程", 'N'}}},
    {"系统资料", {{"xt00", 'T'}, {"xt01", 'T'}, {"xt02", 'T'}, {"xt03", 'T'}, {"xt04", 'B'},
                  {"xt05", 'T'}}},
    {"附表", {{"00", 'N'}, {"01", 'N'}, {"02", 'N'}, {"03", 'N'}, {"04", 'N'}, {"05", 'N'},
              {"06", 'N'}, {"07", 'N'}, {"08", 'N'}, {"09", 'N'}, {"10", 'N'}, {"11", 'N'},
              {"12", 'N'}, {"13", 'N'}, {"14", 'N'}, {"15", 'N'}, {"16", 'N'}, {"17", 'N'},
              {"18", 'N'}, {"19", 'N'}, {"20", 'N'}, {"21", 'N'}}},
    {"亲友资料", {{"姓名", 'T'}, {"性别", 'T'}, {"手机", 'T'}, {"传呼", 'T'}, {"宅电", 'T'},
                  {"单位", 'T'}, {"邮编", 'T'}, {"单电", 'T'}, {"职务", 'T'}, {"单地", 'T'},
                  {"住址", 'T'}, {"生日", 'D'}, {"星座", 'T'}, {"网址", 'T'}, {"信箱", 'T'},
                  {"补充", 'M'}, {"标志", 'N'}, {"提醒", 'N'}}},
    {"亲属资料", {{"亲友", 'T'}, {"姓名", 'T'}, {"性别", 'T'}, {"关系", 'T'}, {"单位", 'T'},
                  {"职务", 'T'}, {"手机", 'T'}, {"传呼", 'T'}, {"电话", 'T'}, {"生日", 'D'},
                  {"星座", 'T'}, {"提醒", 'N'}}},
    {"亲友", {{"生日", 'D'}, {"姓名", 'T'}, {"性别", 'T'}, {"手机", 'T'}, {"电话", 'T'},
              {"关系", 'T'}, {"序码", 'N'}}},
    {"星座", {{"名称", 'T'}, {"日期", 'T'}, {"元素", 'T'}, {"内容", 'M'}}},
    {"关系", {{"关系", 'T'}}},
    {"行程计划", {{"时间", 'D'}, {"标题", 'T'}, {"地址", 'T'}, {"内容", 'M'}, {"标志", 'N'},
                  {"提醒", 'N'}}},
    {"文摘", {{"大类", 'T'}, {"细类", 'T'}, {"标题", 'T'}, {"来源", 'T'}, {"页数", 'N'},
              {"内容", 'M'}, {"标志", 'N'}}},
    {"法律法规", {{"法规总类", 'T'}, {"法规细类", 'T'}, {"法规名称", 'T'}, {"频布时间", 'D'},
                  {"执行时间", 'D'}, {"法规内容", 'M'}, {"内容补充", 'M'}}},
    {"法大", {{"法大", 'T'}}},
    {"法细", {{"法细", 'T'}}},
    {"电子信箱", {{"名称", 'T'}, {"信箱", 'T'}}},
    {"发信", {{"姓名", 'T'}, {"时间", 'D'}, {"标题", 'T'}, {"内容", 'M'}}},
    {"收信", {{"姓名", 'T'}, {"信箱", 'T'}, {"时间", 'D'}, {"标题", 'T'}, {"内容", 'M'}}},
    {"网址", {{"总类", 'T'}, {"细类", 'T'}, {"名称", 'T'}, {"网址", 'T'}, {"内容", 'T'},
              {"标记", 'N'}}},
    {"网大", {{"网大", 'T'}}},
    {"网细", {{"网细", 'T'}}},
};

// Tables added after the first data files were made. New files get them from the shipped
// database; start-up creates them in a file that lacks them, and a backup without them is
// still a whole backup.
const std::initializer_list<TableSpec> kAddedTables = {
    // The mailbox the inbox reads: server, port, security ("TLS", "STLS" or "PLAIN"),
    // account, password, and the SHA-256 of a server certificate the user chose to trust.
    {"收信设置", {{"服务器", 'T'}, {"端口", 'N'}, {"安全", 'T'}, {"帐号", 'T'}, {"密码", 'T'},
                  {"证书", 'T'}}},
    // Birthdays kept by the Chinese calendar: one row per person, the friend's name and, for a
    // relative, the relative's name (empty for the friend). The birthday itself stays solar.
    {"农历生日", {{"亲友", 'T'}, {"姓名", 'T'}}},
    // The CardDAV/CalDAV server the friends and the itinerary are kept in step with: its
    // address, account and password, the address book and calendar used (their addresses),
    // what is kept in step (0/1), the SHA-256 of a server certificate the user chose to trust,
    // and each collection's change mark (ctag or sync-token) as last seen whole.
    {"同步设置", {{"服务器", 'T'}, {"帐号", 'T'}, {"密码", 'T'}, {"通讯录", 'T'}, {"日历", 'T'},
                  {"同步亲友", 'N'}, {"同步行程", 'N'}, {"证书", 'T'}, {"通讯录标记", 'T'},
                  {"日历标记", 'T'}}},
    // Each friend ("亲友": 名称 = 姓名) or itinerary entry ("行程": 时间 and 标题 in 名称)
    // kept on the server: the resource's path, its ETag, a digest of our record as it was when
    // both sides last agreed, and the UID the resource carries. An empty ETag marks an upload
    // not yet confirmed.
    {"同步对照", {{"类别", 'T'}, {"时间", 'T'}, {"名称", 'T'}, {"地址", 'T'}, {"标签", 'T'},
                  {"摘要", 'T'}, {"标识", 'T'}}},
    // When a friend (with its relatives) or an itinerary entry last changed here (UTC), noted
    // by the triggers below; a conflict goes to the newer change.
    {"同步修改", {{"类别", 'T'}, {"时间", 'T'}, {"名称", 'T'}, {"修改", 'T'}}},
};

// Kept with the added tables: the key of 同步修改 and the triggers that fill it, so that every
// window's change is dated without the windows knowing of it. (Delete, then insert: an
// outer INSERT OR IGNORE would otherwise turn a replacing insert here into an ignored one.)
const char* const kAddedIndexesAndTriggers[] = {
    "CREATE UNIQUE INDEX IF NOT EXISTS tbxg_key ON 同步修改 (类别, 时间, 名称)",
    "CREATE TRIGGER IF NOT EXISTS tbxg_friend_insert AFTER INSERT ON 亲友资料 BEGIN "
    "DELETE FROM 同步修改 WHERE 类别 = '亲友' AND 时间 = '' AND 名称 = NEW.姓名; "
    "INSERT INTO 同步修改 VALUES ('亲友', '', NEW.姓名, datetime('now')); END",
    "CREATE TRIGGER IF NOT EXISTS tbxg_friend_update AFTER UPDATE ON 亲友资料 BEGIN "
    "DELETE FROM 同步修改 WHERE 类别 = '亲友' AND 时间 = '' AND 名称 = NEW.姓名; "
    "INSERT INTO 同步修改 VALUES ('亲友', '', NEW.姓名, datetime('now')); END",
    "CREATE TRIGGER IF NOT EXISTS tbxg_relative_insert AFTER INSERT ON 亲属资料 BEGIN "
    "DELETE FROM 同步修改 WHERE 类别 = '亲友' AND 时间 = '' AND 名称 = NEW.亲友; "
    "INSERT INTO 同步修改 VALUES ('亲友', '', NEW.亲友, datetime('now')); END",
    "CREATE TRIGGER IF NOT EXISTS tbxg_relative_update AFTER UPDATE ON 亲属资料 BEGIN "
    "DELETE FROM 同步修改 WHERE 类别 = '亲友' AND 时间 = '' AND 名称 = NEW.亲友; "
    "INSERT INTO 同步修改 VALUES ('亲友', '', NEW.亲友, datetime('now')); END",
    "CREATE TRIGGER IF NOT EXISTS tbxg_relative_delete AFTER DELETE ON 亲属资料 BEGIN "
    "DELETE FROM 同步修改 WHERE 类别 = '亲友' AND 时间 = '' AND 名称 = OLD.亲友; "
    "INSERT INTO 同步修改 VALUES ('亲友', '', OLD.亲友, datetime('now')); END",
    "CREATE TRIGGER IF NOT EXISTS tbxg_entry_insert AFTER INSERT ON 行程计划 BEGIN "
    "DELETE FROM 同步修改 WHERE 类别 = '行程' AND 时间 = NEW.时间 AND 名称 = NEW.标题; "
    "INSERT INTO 同步修改 VALUES ('行程', NEW.时间, NEW.标题, datetime('now')); END",
    "CREATE TRIGGER IF NOT EXISTS tbxg_entry_update AFTER UPDATE ON 行程计划 BEGIN "
    "DELETE FROM 同步修改 WHERE 类别 = '行程' AND 时间 = NEW.时间 AND 名称 = NEW.标题; "
    "INSERT INTO 同步修改 VALUES ('行程', NEW.时间, NEW.标题, datetime('now')); END",
};

// Unique keys (a repeated key adds nothing) and plain lookup indexes.
const char* const kIndexes[] = {
    "CREATE UNIQUE INDEX bhxh ON 附表 (\"00\")",
    "CREATE UNIQUE INDEX qyzl_name ON 亲友资料 (姓名)",
    "CREATE UNIQUE INDEX qszl_pair ON 亲属资料 (亲友, 姓名)",
    "CREATE UNIQUE INDEX xzmc ON 星座 (名称)",
    "CREATE UNIQUE INDEX gxmc ON 关系 (关系)",
    "CREATE UNIQUE INDEX xcap ON 行程计划 (时间, 标题)",
    "CREATE UNIQUE INDEX wzbti ON 文摘 (标题)",
    "CREATE UNIQUE INDEX fgmc ON 法律法规 (法规名称)",
    "CREATE UNIQUE INDEX fdmc ON 法大 (法大)",
    "CREATE UNIQUE INDEX fxmc ON 法细 (法细)",
    "CREATE UNIQUE INDEX mail ON 电子信箱 (名称)",
    "CREATE INDEX fxsj ON 发信 (时间)",
    "CREATE INDEX sxkey ON 收信 (姓名, 信箱, 时间)",
    "CREATE UNIQUE INDEX iemci ON 网址 (名称)",
    "CREATE UNIQUE INDEX wdmc ON 网大 (网大)",
    "CREATE UNIQUE INDEX wxmc ON 网细 (网细)",
};

// The inbox search reads the kept messages under these names.
const char kGetmailView[] =
    "CREATE VIEW getmail AS SELECT 姓名 AS username, 信箱 AS maildree, 时间 AS maildate, "
    "标题 AS mailbtnr, 内容 AS mailxjnr FROM 收信";

QString columnType(char kind)
{
    switch (kind) {
    case 'N': return QStringLiteral("INTEGER");
    case 'B': return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT");
    }
}

} // namespace

const QVector<TableDef>& tables()
{
    static const QVector<TableDef> defs = [] {
        QVector<TableDef> out;
        for (const TableSpec& t : kTables) {
            TableDef d{QString::fromUtf8(t.name), {}};
            for (const ColumnSpec& c : t.columns)
                d.columns << QString::fromUtf8(c.name);
            out << d;
        }
        return out;
    }();
    return defs;
}

namespace {

QString createTable(const TableSpec& t, bool ifMissing)
{
    QStringList cols;
    for (const ColumnSpec& c : t.columns)
        cols << u'"' + QString::fromUtf8(c.name) + QStringLiteral("\" ") + columnType(c.kind);
    return QStringLiteral("CREATE TABLE %1\"%2\" (%3)")
        .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), QString::fromUtf8(t.name), cols.join(u", "));
}

} // namespace

QStringList addedTableStatements()
{
    QStringList out;
    for (const TableSpec& t : kAddedTables)
        out << createTable(t, true);
    for (const char* statement : kAddedIndexesAndTriggers)
        out << QString::fromUtf8(statement);
    return out;
}

QStringList schemaStatements()
{
    QStringList out;
    for (const TableSpec& t : kTables)
        out << createTable(t, false);
    for (const TableSpec& t : kAddedTables)
        out << createTable(t, false);
    for (const char* ix : kIndexes)
        out << QString::fromUtf8(ix);
    for (const char* statement : kAddedIndexesAndTriggers)
        out << QString::fromUtf8(statement);
    out << QString::fromUtf8(kGetmailView);
    return out;
}

const QStringList& mergedLookupTables()
{
    static const QStringList names = {QStringLiteral("网址"), QStringLiteral("星座"),
                                      QStringLiteral("网大"), QStringLiteral("网细"),
                                      QStringLiteral("关系")};
    return names;
}

} // namespace db
