// The data file: its schema, its encryption, the shipped rows, the keys the inserts rely on,
// the date function, the pinyin order and the handling of awkward values.

#include "db/database.h"
#include "db/dates.h"
#include "db/functions.h"
#include "db/keyderivation.h"
#include "db/schema.h"
#include "db/shipped.h"
#include "support/lockedfolder.h"
#include "support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>

using db::Db;

class TstDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void schema_hasEveryTableWithColumnsInOrder();
    void file_isEncryptedAndOpensWithThePassword();
    void key_shippedSaltsKeyWasDerivedAtBuildTime();
    void file_ofEverySaltOpensBothWays_data();
    void file_ofEverySaltOpensBothWays();
    void file_garbageOrOtherKeyIsReportedAndLeftAlone_data();
    void file_garbageOrOtherKeyIsReportedAndLeftAlone();
    void file_inAFolderThatTakesNoFileIsReadButNotChanged();
    void held_nextScopeTakesTheIdleConnection();
    void held_fileChangedBetweenScopesIsOpenedAfresh_data();
    void held_fileChangedBetweenScopesIsOpenedAfresh();
    void held_scopeEndedInATransactionIsNotKept();
    void shipped_holdsStartingRowsOnly();
    void keys_repeatedInsertAddsNothing_data();
    void keys_repeatedInsertAddsNothing();
    void format_data();
    void format();
    void collation_sortsByPinyinAndKeepsKeysExact();
    void values_awkwardCharactersStayValues();
    void workTables_createAndDropAsStated();
    void dates_parseWhatUsersType_data();
    void dates_parseWhatUsersType();
};

void TstDatabase::schema_hasEveryTableWithColumnsInOrder()
{
    // The column order is a contract: windows read and write by position.
    const QMap<QString, QString> expected = {
        {"密码", "使用 管理"},
        {"用户资料", "姓名 性别 身份 地址 邮编 信箱 密码"},
        {"设置", "生日 行程"},
        {"系统资料", "xt00 xt01 xt02 xt03 xt04 xt05"},
        {"附表", "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21"},
        {"亲友资料", "姓名 性别 手机 传呼 宅电 单位 邮编 单电 职务 单地 住址 生日 星座 网址 信箱 补充 标志 提醒"},
        {"亲属资料", "亲友 姓名 性别 关系 单位 职务 手机 传呼 电话 生日 星座 提醒"},
        {"亲友", "生日 姓名 性别 手机 电话 关系 序码"},
        {"星座", "名称 日期 元素 内容"},
        {"关系", "关系"},
        {"行程计划", "时间 标题 地址 内容 标志 提醒"},
        {"文摘", "大类 细类 标题 来源 页数 内容 标志"},
        {"法律法规", "法规总类 法规细类 法规名称 频布时间 执行时间 法规内容 内容补充"},
        {"法大", "法大"},
        {"法细", "法细"},
        {"电子信箱", "名称 信箱"},
        {"发信", "姓名 时间 标题 内容"},
        {"收信", "姓名 信箱 时间 标题 内容"},
        {"getmail", "username maildree maildate mailbtnr mailxjnr"},
        {"网址", "总类 细类 名称 网址 内容 标记"},
        {"网大", "网大"},
        {"网细", "网细"},
        {"收信设置", "服务器 端口 安全 帐号 密码 证书"},
        {"农历生日", "亲友 姓名"},
        {"同步设置", "服务器 帐号 密码 通讯录 日历 同步亲友 同步行程 证书 通讯录标记 日历标记"},
        {"同步对照", "类别 时间 名称 地址 标签 摘要 标识"},
        {"同步修改", "类别 时间 名称 修改"},
    };
    test::TestEnv env;
    Db d(env.workingDb());
    QVERIFY(d.ok());
    QStringList actualTables;
    d.forEach("SELECT name FROM sqlite_master WHERE type IN ('table','view')", {},
              [&](const db::Row& r) { actualTables << r.text(0); return true; });
    QCOMPARE(QSet<QString>(actualTables.begin(), actualTables.end()),
             QSet<QString>(expected.keyBegin(), expected.keyEnd()));
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QStringList columns;
        d.forEach(QStringLiteral("PRAGMA table_info(\"%1\")").arg(it.key()), {},
                  [&](const db::Row& r) { columns << r.text(1); return true; });
        QCOMPARE(columns.join(u' '), it.value());
    }
    // The inbox search reads the kept mail through getmail.
    QVERIFY(d.exec("INSERT INTO 收信 VALUES ('张三','z@example.com','2026-12-01','你好','正文')"));
    db::Rows rows;
    QVERIFY(d.query("SELECT * FROM getmail", {}, rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][1].toString(), QStringLiteral("z@example.com"));
}

void TstDatabase::file_isEncryptedAndOpensWithThePassword()
{
    test::TestEnv env;
    QFile f(env.workingDb());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    QVERIFY(!all.startsWith("SQLite format 3"));
    QVERIFY(!all.contains(QStringLiteral("水瓶座").toUtf8()));
    f.close();

    // Without the key the file is no database; with the password as a passphrase (as in the
    // sqlcipher shell) it opens, so the raw key the program uses is the same key.
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open_v2(env.workingDb().toUtf8(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close(h);
    QCOMPARE(sqlite3_open_v2(env.workingDb().toUtf8(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QByteArray key = QByteArray("PRAGMA key='") + db::kConnectPassword + "'";
    QCOMPARE(sqlite3_exec(h, key.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(h, "SELECT count(*) FROM 星座", -1, &st, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(st, 0), 12);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

namespace {

QByteArray fileSalt(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(db::kSaltBytes) : QByteArray();
}

// Opens a file through the bare library with the given key statement and counts 密码's rows;
// -1 when the key does not open it.
int passwordRowsWithKey(const QString& path, const QByteArray& keyStatement)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8(), &h, SQLITE_OPEN_READONLY, nullptr);
    int n = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_exec(h, keyStatement.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(h, "SELECT count(*) FROM 密码", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
}

QByteArray passphraseStatement() { return QByteArray("PRAGMA key='") + db::kConnectPassword + "'"; }

} // namespace

void TstDatabase::key_shippedSaltsKeyWasDerivedAtBuildTime()
{
    // The shipped file carries the salt the build derived its key for, that key is what the
    // run-time derivation gives for the salt, and it opens the file as a raw key.
    const QString shipped = test::TestEnv::shippedDb();
    QCOMPARE(fileSalt(shipped), db::shippedSalt());
    QCOMPARE(db::shippedKey().size(), db::kKeyBytes);
    QCOMPARE(db::deriveKey(db::shippedSalt()), db::shippedKey());
    QCOMPARE(passwordRowsWithKey(shipped, "PRAGMA key=\"x'" + db::shippedKey().toHex() + "'\""), 0);
    QCOMPARE(passwordRowsWithKey(shipped, passphraseStatement()), 0);
    // A salt from elsewhere gets a key of its own.
    const QByteArray other = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    QVERIFY(db::deriveKey(other) != db::shippedKey());
}

void TstDatabase::file_ofEverySaltOpensBothWays_data()
{
    QTest::addColumn<bool>("madeByProgram");
    QTest::newRow("made by the program (shipped salt)") << true;
    QTest::newRow("made in the sqlcipher shell (a salt of its own)") << false;
}

void TstDatabase::file_ofEverySaltOpensBothWays()
{
    // A file of either origin opens in the program and with the password as a passphrase,
    // and each sees what the other wrote.
    QFETCH(bool, madeByProgram);
    test::TestEnv env;
    const QString path = env.root() + "/made.mdb";
    if (madeByProgram) {
        db::DbError error;
        QVERIFY(Db::create(path, &error));
        Db d(path);
        QVERIFY(d.ok());
        QVERIFY(d.exec("CREATE TABLE 密码 (使用 TEXT, 管理 TEXT)"));
        QVERIFY(d.exec("INSERT INTO 密码 VALUES ('1', '2')"));
    } else {
        sqlite3* h = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, passphraseStatement() + ";CREATE TABLE 密码 (使用, 管理);"
                                 "INSERT INTO 密码 VALUES ('1', '2');",
                              nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
    }
    QCOMPARE(fileSalt(path) == db::shippedSalt(), madeByProgram);
    QCOMPARE(passwordRowsWithKey(path, passphraseStatement()), 1);
    Db d(path);
    QVERIFY2(d.ok(), qPrintable(d.error().description));
    db::Rows rows;
    QVERIFY(d.query("SELECT * FROM 密码", {}, rows));
    QCOMPARE(rows, (db::Rows{{QStringLiteral("1"), QStringLiteral("2")}}));
}

void TstDatabase::file_garbageOrOtherKeyIsReportedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << QByteArray("this is not a database at all, just some text\n").repeated(50);
    QTest::newRow("short") << QByteArray("abc");
    QTest::newRow("other key") << QByteArray(); // filled in below with a file keyed differently
}

void TstDatabase::file_garbageOrOtherKeyIsReportedAndLeftAlone()
{
    QFETCH(QByteArray, content);
    test::TestEnv env;
    const QString path = env.root() + "/other.mdb";
    if (content.isEmpty()) {
        sqlite3* h = nullptr;
        sqlite3_open(path.toUtf8(), &h);
        sqlite3_exec(h, "PRAGMA key='another password'; CREATE TABLE 密码 (使用, 管理);", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Db d(path);
    QVERIFY(!d.ok());
    QCOMPARE(d.error().number, db::err::NotADatabase);
    QVERIFY(!d.error().description.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);

    Db missing(env.root() + "/missing.mdb");
    QVERIFY(!missing.ok());
    QCOMPARE(missing.error().number, db::err::FileNotFound);
    QVERIFY(!QFile::exists(env.root() + "/missing.mdb"));
}

void TstDatabase::file_inAFolderThatTakesNoFileIsReadButNotChanged()
{
    // A change writes a journal beside the file first: a folder that takes no new file is
    // reported as such, not as a missing file.
    test::TestEnv env;
    const QString folder = QFileInfo(env.workingDb()).absolutePath();
    const QByteArray before = [&] {
        QFile f(env.workingDb());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    test::LockedFolder lock(folder);
    if (!lock.locked())
        QSKIP("this file system lets the test write into any folder");
    Db d;
    QVERIFY2(d.ok(), qPrintable(d.error().description));
    bool found = false;
    QVERIFY(d.exists("SELECT * FROM 星座", {}, found));
    QVERIFY(found);
    QVERIFY(!d.exec("INSERT INTO 关系 VALUES (?)", {QStringLiteral("表叔")}));
    QCOMPARE(d.error().number, db::err::ReadOnly);
    QCOMPARE(d.error().description, QStringLiteral("不能写入数据文件夹：") + folder);
    QFile f(env.workingDb());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

namespace {

// A mark only the connection that made it sees: a temporary table.
bool markConnection(Db& d) { return d.exec("CREATE TEMP TABLE 连接标记 (x)"); }
bool isMarked(Db& d)
{
    bool found = false;
    return d.exists("SELECT 1 FROM sqlite_temp_master WHERE name = '连接标记'", {}, found) && found;
}

} // namespace

void TstDatabase::held_nextScopeTakesTheIdleConnection()
{
    test::TestEnv env;
    {
        Db first;
        QVERIFY(first.ok());
        QVERIFY(markConnection(first));
    }
    QCOMPARE(test::descriptorsOn(env.workingDb()), 1);
    {
        Db second;
        QVERIFY(isMarked(second));
        // A scope opened while another is alive has a connection of its own, and each sees
        // what the other committed.
        Db nested;
        QVERIFY2(nested.ok(), qPrintable(nested.error().description));
        QVERIFY(!isMarked(nested));
        QVERIFY(nested.exec("INSERT INTO 关系 VALUES (?)", {QStringLiteral("表叔")}));
        bool found = false;
        QVERIFY(second.exists("SELECT 1 FROM 关系 WHERE 关系 = ?", {QStringLiteral("表叔")}, found));
        QVERIFY(found);
    }
    // One of the two is kept, the other closed; a read-only scope is never kept.
    QCOMPARE(test::descriptorsOn(env.workingDb()), 1);
    {
        Db readOnly(env.workingDb(), Db::Mode::ReadOnly);
        QVERIFY(readOnly.ok());
    }
    QCOMPARE(test::descriptorsOn(env.workingDb()), 1);
    db::closeHeldConnection();
    QCOMPARE(test::descriptorsOn(env.workingDb()), 0);
    Db after;
    QVERIFY(after.ok());
    QVERIFY(!isMarked(after));
}

void TstDatabase::held_fileChangedBetweenScopesIsOpenedAfresh_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("error"); // what the next scope reports, 0 for none
    QTest::newRow("replaced by another file") << "replace" << 0;
    QTest::newRow("deleted") << "delete" << db::err::FileNotFound;
    QTest::newRow("written over in place") << "spoil" << db::err::NotADatabase;
}

void TstDatabase::held_fileChangedBetweenScopesIsOpenedAfresh()
{
    QFETCH(QString, change);
    QFETCH(int, error);
    test::TestEnv env;
    // The replacement: a copy of the working file with a row the working file lacks.
    const QString other = env.root() + "/other.mdb";
    QVERIFY(QFile::copy(env.workingDb(), other));
    {
        Db d(other);
        QVERIFY(d.exec("INSERT INTO 关系 VALUES (?)", {QStringLiteral("只在新文件里")}));
    }
    {
        Db d;
        QVERIFY(markConnection(d));
    }
    if (change == "replace") {
        QVERIFY(QFile::remove(env.workingDb()));
        QVERIFY(QFile::rename(other, env.workingDb()));
    } else if (change == "delete") {
        QVERIFY(QFile::remove(env.workingDb()));
    } else {
        env.spoilWorkingDatabase();
    }
    Db d;
    QCOMPARE(d.error().number, error);
    QCOMPARE(d.ok(), error == 0);
    if (!d.ok())
        return;
    QVERIFY(!isMarked(d));
    bool found = false;
    QVERIFY(d.exists("SELECT 1 FROM 关系 WHERE 关系 = ?", {QStringLiteral("只在新文件里")}, found));
    QCOMPARE(found, change == "replace");
}

void TstDatabase::held_scopeEndedInATransactionIsNotKept()
{
    // A scope that ends in the middle of its transaction (a command that failed and could not
    // roll back) leaves nothing behind: its connection is closed, the change undone.
    test::TestEnv env;
    {
        Db d;
        QVERIFY(markConnection(d));
        QVERIFY(d.begin());
        QVERIFY(d.exec("INSERT INTO 关系 VALUES (?)", {QStringLiteral("未提交")}));
    }
    QCOMPARE(test::descriptorsOn(env.workingDb()), 0);
    Db d;
    QVERIFY(!isMarked(d));
    QVERIFY(sqlite3_get_autocommit(d.handle()));
    bool found = true;
    QVERIFY(d.exists("SELECT 1 FROM 关系 WHERE 关系 = ?", {QStringLiteral("未提交")}, found));
    QVERIFY(!found);
    // The file is free: another connection can write at once.
    Db other;
    QVERIFY(other.exec("INSERT INTO 关系 VALUES (?)", {QStringLiteral("已提交")}));
}

void TstDatabase::shipped_holdsStartingRowsOnly()
{
    Db d(test::TestEnv::shippedDb(), Db::Mode::ReadOnly);
    QVERIFY(d.ok());
    auto count = [&d](const QString& table) {
        qint64 n = -1;
        d.forEach("SELECT count(*) FROM \"" + table + "\"", {}, [&](const db::Row& r) { n = r.integer(0); return false; });
        return n;
    };
    for (const QString empty : {"密码", "用户资料", "设置", "系统资料", "附表", "亲友资料", "亲属资料",
                                 "行程计划", "文摘", "法律法规", "电子信箱", "发信", "收信"})
        QCOMPARE(count(empty), 0);
    for (const QString filled : {"关系", "网大", "网细", "法大", "法细"})
        QVERIFY(count(filled) >= 5);
    QVERIFY(count("网址") >= 18);

    // The twelve signs, named as the zodiac lookup names them, each with a description.
    const QStringList signs = {"水瓶座", "双鱼座", "白羊座", "金牛座", "双子座", "巨蟹座",
                               "狮子座", "处女座", "天秤座", "天蝎座", "射手座", "魔羯座"};
    QStringList names;
    d.forEach("SELECT 名称, 内容 FROM 星座", {}, [&](const db::Row& r) {
        names << r.text(0);
        if (r.text(1).size() < 80)
            qWarning() << "short description for" << r.text(0);
        return r.text(1).size() >= 80;
    });
    QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>(signs.begin(), signs.end()));

    for (const QString& name : db::protectedBookmarks()) {
        bool found = false;
        QVERIFY(d.exists("SELECT 1 FROM 网址 WHERE 名称 = ?", {name}, found));
        QVERIFY2(found, qPrintable(name));
    }
    // Every bookmark is well formed and filed under shipped categories.
    bool bad = true;
    QVERIFY(d.exists("SELECT 1 FROM 网址 WHERE 网址 NOT LIKE 'http%://%.%' "
                     "OR 总类 NOT IN (SELECT 网大 FROM 网大) OR 细类 NOT IN (SELECT 网细 FROM 网细)",
                     {}, bad));
    QVERIFY(!bad);
}

void TstDatabase::keys_repeatedInsertAddsNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantList>("row");
    QTest::newRow("网址") << "网址" << QVariantList{"综合门户", "门户网站", "百度", "https://example.com", "x", 0};
    QTest::newRow("星座") << "星座" << QVariantList{"水瓶座", "a", "b", "c"};
    QTest::newRow("网大") << "网大" << QVariantList{"综合门户"};
    QTest::newRow("网细") << "网细" << QVariantList{"新闻"};
    QTest::newRow("关系") << "关系" << QVariantList{"父亲"};
    QTest::newRow("法大") << "法大" << QVariantList{"刑法"};
    QTest::newRow("法细") << "法细" << QVariantList{"法律"};
}

void TstDatabase::keys_repeatedInsertAddsNothing()
{
    QFETCH(QString, table);
    QFETCH(QVariantList, row);
    test::TestEnv env;
    Db d(env.workingDb());
    db::Rows before, after;
    QVERIFY(d.query("SELECT * FROM \"" + table + "\"", {}, before));
    const QString marks = QStringList(row.size(), "?").join(',');
    QVERIFY(d.exec("INSERT OR IGNORE INTO \"" + table + "\" VALUES (" + marks + ")", row));
    QCOMPARE(d.changes(), 0);
    QVERIFY(d.query("SELECT * FROM \"" + table + "\"", {}, after));
    QCOMPARE(after, before);
    // A plain insert of the same key is refused with the duplicate-key error.
    QVERIFY(!d.exec("INSERT INTO \"" + table + "\" VALUES (" + marks + ")", row));
    QCOMPARE(d.error().number, db::err::DuplicateKey);
}

void TstDatabase::format_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("m-d") << "2004-05-01" << "m-d" << "5-1";
    QTest::newRow("mm-dd") << "2004-05-01" << "mm-dd" << "05-01";
    QTest::newRow("yyyy") << "2004-05-01" << "yyyy" << "2004";
    QTest::newRow("date-time") << "2004-12-31 23:59:00" << "mm-dd" << "12-31";
    QTest::newRow("leap day") << "2004-02-29" << "m-d" << "2-29";
    QTest::newRow("no date") << "not a date" << "m-d" << "";
}

void TstDatabase::format()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    test::TestEnv env;
    Db d(env.workingDb());
    QString got = "unset";
    QVERIFY(d.forEach("SELECT format(?, ?)", {value, pattern}, [&](const db::Row& r) { got = r.text(0); return false; }));
    QCOMPARE(got, expected);
}

void TstDatabase::collation_sortsByPinyinAndKeepsKeysExact()
{
    test::TestEnv env;
    Db d(env.workingDb());
    // 张 (zhang), 李 (li), 阿 (a), 王 (wang), 白 (bai): pinyin order a, bai, li, wang, zhang.
    for (const QString n : {"张三", "李四", "阿强", "王五", "白雪"})
        QVERIFY(d.exec("INSERT INTO 亲友资料 (姓名, 标志, 提醒) VALUES (?, 0, 0)", {n}));
    QStringList order;
    d.forEach("SELECT 姓名 FROM 亲友资料 ORDER BY 姓名 COLLATE PINYIN", {}, [&](const db::Row& r) { order << r.text(0); return true; });
    QCOMPARE(order, QStringList({"阿强", "白雪", "李四", "王五", "张三"}));
    // Texts the collation finds alike still sort in a fixed order, and stay different keys.
    QVERIFY(db::pinyinCompare("abc", "ABC") != 0);
    QVERIFY(d.exec("INSERT INTO 关系 VALUES ('abc')"));
    QVERIFY(d.exec("INSERT INTO 关系 VALUES ('ABC')"));
}

void TstDatabase::values_awkwardCharactersStayValues()
{
    test::TestEnv env;
    Db d(env.workingDb());
    const QStringList names = {"O'Brien", "a*b", "50%", "a_b", "ab", "#1", "两行\n文字", "ＡＢＣ全角"};
    for (const QString& n : names)
        QVERIFY(d.exec("INSERT INTO 电子信箱 VALUES (?, ?)", {n, "x@example.com"}));
    // A delete by a name with an apostrophe removes that record only.
    QVERIFY(d.exec("DELETE FROM 电子信箱 WHERE 名称 = ?", {"O'Brien"}));
    QCOMPARE(d.changes(), 1);
    // A contains-search takes % and _ literally.
    QStringList found;
    d.forEach("SELECT 名称 FROM 电子信箱 WHERE 名称 LIKE ? ESCAPE '\\'", {db::likeContains("%")},
              [&](const db::Row& r) { found << r.text(0); return true; });
    QCOMPARE(found, QStringList{"50%"});
    found.clear();
    d.forEach("SELECT 名称 FROM 电子信箱 WHERE 名称 LIKE ? ESCAPE '\\' ORDER BY 名称", {db::likeContains("_")},
              [&](const db::Row& r) { found << r.text(0); return true; });
    QCOMPARE(found, QStringList{"a_b"});
    bool any = false;
    QVERIFY(d.exists("SELECT 1 FROM 电子信箱 WHERE 名称 = ?", {"两行\n文字"}, any));
    QVERIFY(any);
}

void TstDatabase::workTables_createAndDropAsStated()
{
    test::TestEnv env;
    Db d(env.workingDb());
    QVERIFY(!d.exec("Drop Table 生日提醒")); // missing: the caller ignores this failure
    QVERIFY(d.exec("Create Table 生日提醒 (生日 char(10),姓名 char(12),性别 char(2),手机 char(20),宅电 char(20),说明 char(30))"));
    QVERIFY(d.exec("Create Table 生日查询 (生日 char(10),姓名 char(20),性别 char(2),手机 char(20),宅电 char(20),备注 char(50))"));
    QVERIFY(d.exec("CREATE TABLE 行程提醒 (时间 date,标题 char(30),标志 Number)"));
    QVERIFY(d.exec("INSERT INTO 行程提醒 VALUES (?, ?, ?)", {QDate(2026, 12, 12), "会议", "1"}));
    db::Rows rows;
    QVERIFY(d.query("SELECT 时间, 标志 FROM 行程提醒", {}, rows));
    QCOMPARE(rows[0][0].toString(), QStringLiteral("2026-12-12"));
    QCOMPARE(rows[0][1].toLongLong(), 1);
    for (const char* t : {"生日提醒", "生日查询", "行程提醒"})
        QVERIFY(d.exec(QStringLiteral("Drop Table %1").arg(QString::fromUtf8(t))));
}

void TstDatabase::dates_parseWhatUsersType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("yyyy-m-d") << "2004-5-1" << QDate(2004, 5, 1);
    QTest::newRow("slashes") << "2004/1/5" << QDate(2004, 1, 5);
    QTest::newRow("two-digit year") << "04-1-5" << QDate(2004, 1, 5);
    QTest::newRow("last century") << "85-12-31" << QDate(1985, 12, 31);
    QTest::newRow("no birthday") << "1900-1-1" << QDate(1900, 1, 1);
    QTest::newRow("30 February") << "2004-2-30" << QDate();
    QTest::newRow("mixed separators") << "2004-1/5" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("words") << "明天" << QDate();
}

void TstDatabase::dates_parseWhatUsersType()
{
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QCOMPARE(db::parseUiDate(typed), expected);
    if (expected.isValid())
        QCOMPARE(db::fromSqlDate(db::toSqlDate(expected)), expected);
}

QTEST_MAIN(TstDatabase)
#include "tst_database.moc"
