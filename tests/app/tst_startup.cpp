// Start-up: single running copy, the data root, creating the working database from the
// shipped one, the merge of the shipped lookup rows and the first-use routing.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "db/database.h"
#include "support/lockedfolder.h"
#include "support/testenv.h"
#include "ui/shared.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <qplatformdefs.h>
#include <sys/stat.h>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one read alike.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The function window the start-up opened, by its name.
QStringList openWindows(const StartupSession& s)
{
    QStringList names;
    // With no main window, as after a refused start-up, the list stays empty; otherwise it holds
    // each sub-window's widget object name in the area's order.
    if (s.mainWindow)
        for (QMdiSubWindow* sub : s.mainWindow->mdiArea()->subWindowList())
            names << sub->widget()->objectName();
    return names;
}

// Opens its own connection to the file, lists every table in sqlite_master and counts each one,
// giving a table-to-row-count map that tests compare whole.
QMap<QString, qint64> rowCounts(const QString& path)
{
    QMap<QString, qint64> counts;
    db::Db d(path);
    QStringList tables;
    // Returning true keeps the walk going over every table name.
    d.forEach("SELECT name FROM sqlite_master WHERE type = 'table'", {}, [&](const db::Row& r) { tables << r.text(0); return true; });
    for (const QString& t : tables)
        d.forEach("SELECT count(*) FROM \"" + t + "\"", {}, [&](const db::Row& r) { counts[t] = r.integer(0); return false; });
    return counts;
}

// Runs one statement on its own connection and fails with the database's error text; QVERIFY2 only
// returns from this helper, so the calling test goes on after a failure.
void exec(const QString& path, const QString& sql, const QVariantList& values = {})
{
    db::Db d(path);
    QVERIFY2(d.exec(sql, values), qPrintable(d.error().description));
}

// The helper libraries of the program and the large libraries they stand for that this
// process has loaded.
QStringList loadedHelpers()
{
    // Where /proc/self/maps can't be read, a marker entry comes back, so a comparison with an
    // empty list fails instead of passing.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    // A library shows on several lines, one per mapped segment, so each file name after the last
    // slash is added only once.
    for (const QByteArray& line : maps.readAll().split('\n'))
        for (const char* name : {"libvelnori-", "libgmime", "libical", "liblunar-date", "libxlsxwriter"})
            if (line.contains(name) && !found.contains(QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1))))
                found << QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
    return found;
}

// Enabled state of the query menu, the system-maintenance menu, the exit action and the ProgBar
// toolbar.
struct Commands {
    bool query, system, exit, toolbar;
};
Commands commands(const MDIFzcyhtj& w)
{
    // Each child is found by object name and used without a null check, so the window must hold
    // all four.
    return {w.findChild<QMenu*>("查询浏览")->menuAction()->isEnabled(),
            w.findChild<QMenu*>("系统维护")->menuAction()->isEnabled(),
            w.findChild<QAction*>("退出系统")->isEnabled(),
            w.findChild<QToolBar*>("ProgBar")->isEnabled()};
}

} // namespace

// Every test builds its own test::TestEnv; tests that start twice end the first StartupSession
// first, unless the refusal of a second copy is the point.
class TstStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStart_createsEncryptedDatabaseAndAsksForPasswords();
    void routing_data();
    void routing();
    void secondStart_addsNoRowAndNeverOverwrites();
    void dataIsPrivate_data();
    void dataIsPrivate();
    void merge_bringsBackDeletedRowsAndKeepsEdits();
    void secondCopy_isRefused();
    void unusableDataRoot_endsWithItsMessage();
    void missingShippedDatabase_endsWithItsMessage();
    void dataFolderTakingNoFile_endsWithItsMessage_data();
    void dataFolderTakingNoFile_endsWithItsMessage();
    void unreadableWorkingDatabase_isReportedAndLeftAlone_data();
    void unreadableWorkingDatabase_isReportedAndLeftAlone();
    void menus_lockAndUnlockByMode();
};

// No working database at first, so RunStartup must create it from the shipped one and route to the
// password window.
void TstStartup::firstStart_createsEncryptedDatabaseAndAsksForPasswords()
{
    test::TestEnv env(test::TestEnv::Database::None);
    QVERIFY(!QFile::exists(env.workingDb()));
    StartupSession session;
    QVERIFY(RunStartup(session));

    const QByteArray bytes = fileBytes(env.workingDb());
    // More than one 4096-byte page and no plain SQLite header: the working file is stored
    // encrypted, not copied byte for byte.
    QVERIFY(bytes.size() > 4096);
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    // No temporary .part file is left beside the working database.
    QVERIFY(!QFile::exists(env.workingDb() + ".part"));
    // The working database starts as the shipped one; only the password window, once open,
    // has written its factory row.
    auto working = rowCounts(env.workingDb());
    auto shipped = rowCounts(env.shippedDb());
    // take checks and removes the password table's count; once the shipped entry is dropped too,
    // the maps must match table by table.
    QCOMPARE(working.take("密码"), 1);
    shipped.remove("密码");
    QCOMPARE(working, shipped);

    // The first two messages are the first-use notice and the start-up password notice, both
    // warnings without a title.
    QVERIFY(env.messages.shown.size() >= 2);
    QCOMPARE(env.messages.shown[0].text, QStringLiteral("初次使用系统，请先登录系统维护中的密码和用户资料内容"));
    QCOMPARE(env.messages.shown[1].text, QStringLiteral("系统的初始启动密码为9173，请先将此密码予以修改"));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(env.messages.shown[i].icon, ui::Icon::Warning);
        QVERIFY(env.messages.shown[i].title.isEmpty());
    }
    // Only the password window is open, and the global FirstUseMode is 1.
    QCOMPARE(openWindows(session), QStringList{"Frmmmwh"});
    QCOMPARE(FirstUseMode, qint16(1));
    QVERIFY(session.mainWindow->isVisible());
    // In first-use mode the toolbar stays disabled even with the main window shown.
    QVERIFY(!commands(*session.mainWindow).toolbar);
    QVERIFY(env.endedWith.isEmpty());
}

void TstStartup::routing_data()
{
    // Each row gives statements run on a fresh working database, the leading messages expected,
    // the object name of the window that must open, and FirstUseMode.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("firstUse");
    const QString firstUse = QStringLiteral("初次使用系统，请先登录系统维护中的密码和用户资料内容");
    // An empty 密码 table and a row whose first column is null both give the two notices and the
    // password window.
    QTest::newRow("no password row") << QStringList{}
                                     << QStringList{firstUse, "系统的初始启动密码为9173，请先将此密码予以修改"}
                                     << "Frmmmwh" << 1;
    QTest::newRow("null start-up password") << QStringList{"INSERT INTO 密码 VALUES (NULL, '1111')"}
                                            << QStringList{firstUse, "系统的初始启动密码为9173，请先将此密码予以修改"}
                                            << "Frmmmwh" << 1;
    // A second password equal to the number in its message gives that single notice instead, still
    // in first-use mode.
    QTest::newRow("factory super-user password") << QStringList{"INSERT INTO 密码 VALUES ('1234', '8713')"}
                                                 << QStringList{"系统的初始管理员密码为8713，请先将此密码予以修改"}
                                                 << "Frmmmwh" << 1;
    // With changed passwords, a missing profile row or one without 姓名 leads to FrmYhzl with only
    // the first-use notice.
    QTest::newRow("no profile") << QStringList{"INSERT INTO 密码 VALUES ('1234', '5678')"}
                                << QStringList{firstUse} << "FrmYhzl" << 1;
    QTest::newRow("profile without a name")
        << QStringList{"INSERT INTO 密码 VALUES ('1234', '5678')", "INSERT INTO 用户资料 (性别) VALUES ('男')"}
        << QStringList{firstUse} << "FrmYhzl" << 1;
    // Passwords and a named profile: no message, the login window FrmLongin, and mode 0.
    QTest::newRow("everything set")
        << QStringList{"INSERT INTO 密码 VALUES ('1234', '5678')", "INSERT INTO 用户资料 (姓名) VALUES ('王小明')"}
        << QStringList{} << "FrmLongin" << 0;
}

void TstStartup::routing()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, messages);
    QFETCH(QString, window);
    QFETCH(int, firstUse);
    test::TestEnv env;
    for (const QString& sql : setup)
        exec(env.workingDb(), sql);
    StartupSession session;
    QVERIFY(RunStartup(session));
    // Only the first messages.size() texts are compared, so later messages are allowed; if fewer
    // were shown, mid returns a shorter list and the compare fails.
    QCOMPARE(env.messages.texts().mid(0, messages.size()), messages);
    QCOMPARE(FirstUseMode, qint16(firstUse));
    // The menus stay locked until a login succeeds or the set-up window closes.
    const Commands c = commands(*session.mainWindow);
    // All four commands are off in every row right after RunStartup, first-use or not.
    QVERIFY(!c.query && !c.system && !c.exit && !c.toolbar);
    // The login window may stand on its own; the set-up windows are children.
    QWidget* opened = nullptr;
    // Looks through every top-level widget for one with that object name or holding a child with
    // it; the last match wins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == window || w->findChild<QWidget*>(window))
            opened = w->objectName() == window ? w : w->findChild<QWidget*>(window);
    QVERIFY2(opened, qPrintable(window));
    // Mail, calendars, lunar dates and spreadsheets wait for their first use.
    QCOMPARE(loadedHelpers(), QStringList());
    // Only in the factory super-user row: if the window has the OptGrmm radio button it must be
    // checked; if it has none, nothing is checked.
    if (QTest::currentDataTag() == QByteArray("factory super-user password")) {
        auto* superUser = opened->findChild<QRadioButton*>("OptGrmm");
        if (superUser)
            QVERIFY(superUser->isChecked());
    }
}

void TstStartup::secondStart_addsNoRowAndNeverOverwrites()
{
    test::TestEnv env(test::TestEnv::Database::None);
    {
        // The first session ends with this block, before the second start, since a live session
        // would have the second start refused as another copy.
        StartupSession first;
        QVERIFY(RunStartup(first));
    }
    // A user row added between starts, so replacing the working file with the shipped one would
    // show as a lost row.
    exec(env.workingDb(), "INSERT INTO 亲友资料 (姓名, 标志, 提醒) VALUES ('赵六', 0, 0)");
    const auto before = rowCounts(env.workingDb());
    {
        StartupSession second;
        QVERIFY(RunStartup(second));
    }
    // The second start leaves every table count as it was: the merge adds nothing already present
    // and the working file is kept.
    QCOMPARE(rowCounts(env.workingDb()), before);
    // Confirms the added row was counted, so the equality above is not trivial.
    QCOMPARE(before.value("亲友资料"), 1);
}

void TstStartup::dataIsPrivate_data()
{
    // Modes of an existing data folder and file before the start; -1: none there yet.
    QTest::addColumn<int>("folderBefore");
    QTest::addColumn<int>("fileBefore");
    QTest::addColumn<int>("folderAfter");
    QTest::addColumn<int>("fileAfter");
    // Folder 0700 and file 0600 when the start creates them.
    QTest::newRow("first start") << -1 << -1 << 0700 << 0600;
    QTest::newRow("readable by all, tightened") << 0755 << 0644 << 0700 << 0600;
    // A file already stricter than 0600 stays 0400: the start-up only removes permission bits.
    QTest::newRow("stricter, never loosened") << 0700 << 0400 << 0700 << 0400;
}

void TstStartup::dataIsPrivate()
{
    QFETCH(int, folderBefore);
    QFETCH(int, fileBefore);
    QFETCH(int, folderAfter);
    QFETCH(int, fileAfter);
    // A -1 row starts without a database so RunStartup makes folder and file; the other rows start
    // from a fresh copy whose modes are then set.
    test::TestEnv env(folderBefore < 0 ? test::TestEnv::Database::None : test::TestEnv::Database::Fresh);
    const QString folder = QFileInfo(env.workingDb()).absolutePath();
    const auto mode = [](const QString& path) {
        QT_STATBUF st;
        // Only the permission bits are kept; a failed stat gives -1, which no expected mode
        // equals.
        return QT_STAT(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    if (folderBefore >= 0) {
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderBefore)) == 0);
        QVERIFY(::chmod(QFile::encodeName(env.workingDb()).constData(), mode_t(fileBefore)) == 0);
    }
    {
        StartupSession session;
        QVERIFY(RunStartup(session));
    }
    QCOMPARE(mode(folder), folderAfter);
    QCOMPARE(mode(env.workingDb()), fileAfter);
}

// Two shipped rows are deleted, two edited and one user category added; merging twice shows that a
// repeat adds nothing.
void TstStartup::merge_bringsBackDeletedRowsAndKeepsEdits()
{
    test::TestEnv env;
    exec(env.workingDb(), "DELETE FROM 网址 WHERE 名称 = '百度'");
    exec(env.workingDb(), "DELETE FROM 关系 WHERE 关系 = '父亲'");
    exec(env.workingDb(), "UPDATE 网址 SET 网址 = 'https://news.sina.com.cn', 内容 = '我的说明' WHERE 名称 = '新浪'");
    exec(env.workingDb(), "UPDATE 星座 SET 内容 = '我的描述' WHERE 名称 = '水瓶座'");
    exec(env.workingDb(), "INSERT INTO 网大 VALUES ('我的类别')");
    const auto shippedCounts = rowCounts(env.shippedDb());

    MergeShippedLookups(env.workingDb(), env.shippedDb());
    MergeShippedLookups(env.workingDb(), env.shippedDb());

    db::Db d(env.workingDb());
    db::Rows rows;
    // Under the PINYIN collation 百度 sorts before 新浪, so rows[0] is the restored row and rows[1]
    // the edited one.
    QVERIFY(d.query("SELECT 网址, 内容 FROM 网址 WHERE 名称 IN ('百度', '新浪') ORDER BY 名称 COLLATE PINYIN", {}, rows));
    QCOMPARE(rows.size(), 2);
    // The deleted row returns with its shipped address.
    QCOMPARE(rows[0][0].toString(), QStringLiteral("https://www.baidu.com"));
    // The edited row keeps its own address and 内容: the merge leaves a row that is there as it is.
    QCOMPARE(rows[1][0].toString(), QStringLiteral("https://news.sina.com.cn"));
    QCOMPARE(rows[1][1].toString(), QStringLiteral("我的说明"));
    QVERIFY(d.query("SELECT 内容 FROM 星座 WHERE 名称 = '水瓶座'", {}, rows));
    QCOMPARE(rows[0][0].toString(), QStringLiteral("我的描述"));
    const auto counts = rowCounts(env.workingDb());
    // After two merges these tables hold the shipped counts, so restored rows are not duplicated;
    // 网细 was never touched.
    for (const QString t : {"网址", "星座", "网细", "关系"})
        QCOMPARE(counts.value(t), shippedCounts.value(t));
    // The user's extra 网大 row survives: the merge removes no row the shipped file lacks.
    QCOMPARE(counts.value("网大"), shippedCounts.value("网大") + 1);

    // A missing shipped database merges nothing and reports nothing.
    MergeShippedLookups(env.workingDb(), env.root() + "/nowhere.mdb");
    QCOMPARE(rowCounts(env.workingDb()), counts);
    QVERIFY(env.messages.shown.isEmpty());
}

void TstStartup::secondCopy_isRefused()
{
    test::TestEnv env;
    StartupSession running;
    QVERIFY(RunStartup(running));
    // The first start's messages are cleared so only the refusal is checked.
    env.messages.clear();
    {
        StartupSession second;
        QVERIFY(!RunStartup(second));
        QVERIFY(!second.mainWindow);
    }
    QCOMPARE(env.messages.texts(), QStringList{"程序已经开始运行"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    // The running copy's window is still shown after the refusal.
    QVERIFY(running.mainWindow->isVisible());
}

void TstStartup::unusableDataRoot_endsWithItsMessage()
{
    test::TestEnv env(test::TestEnv::Database::None);
    // A data root below a plain file can be neither created nor written (even by root).
    QFile blocker(env.root() + "/blocker");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // RunStartup takes its data root from XDG_DATA_HOME here; a path below a regular file cannot
    // be created.
    qputenv("XDG_DATA_HOME", (env.root() + "/blocker/data").toUtf8());
    StartupSession session;
    QVERIFY(!RunStartup(session));
    QCOMPARE(env.messages.texts(), QStringList{"本系统要求硬盘分区至少在两个以上"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QVERIFY(!session.mainWindow);
}

void TstStartup::missingShippedDatabase_endsWithItsMessage()
{
    test::TestEnv env(test::TestEnv::Database::None);
    // Without velkdb.mdb in the program folder there is no shipped database to copy.
    QVERIFY(QFile::remove(env.programDir() + "/velkdb.mdb"));
    StartupSession session;
    QVERIFY(!RunStartup(session));
    QCOMPARE(env.messages.texts(), QStringList{"数据源丢失，请将系统卸载，重新安装"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    // No working file is created when there is nothing to copy from.
    QVERIFY(!QFile::exists(env.workingDb()));
    QVERIFY(!session.mainWindow);
}

void TstStartup::dataFolderTakingNoFile_endsWithItsMessage_data()
{
    QTest::addColumn<int>("mode");
    // A private and an open folder end the same way, so the folder's mode alone does not decide.
    QTest::newRow("private folder") << 0700;
    QTest::newRow("folder open to others") << 0755;
}

void TstStartup::dataFolderTakingNoFile_endsWithItsMessage()
{
    QFETCH(int, mode);
    test::TestEnv env(test::TestEnv::Database::None);
    const QString folder = env.dataRoot() + "/velk";
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
    // LockedFolder keeps the folder unwritable; where the file system still lets writes through,
    // the case is skipped.
    test::LockedFolder lock(folder);
    if (!lock.locked())
        QSKIP("this file system lets the test write into any folder");
    StartupSession session;
    QVERIFY(!RunStartup(session));
    // One message: error number 3027 and the folder path, the two lines joined by CRLF.
    QCOMPARE(env.messages.texts(),
             QStringList{QStringLiteral("错误号码： 3027\r\n错误内容：不能写入数据文件夹：") + folder});
    // Nothing is left in the folder after the failed write.
    QVERIFY(QDir(folder).isEmpty());
    QVERIFY(!session.mainWindow);
}

void TstStartup::unreadableWorkingDatabase_isReportedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    // 2,400 bytes of text and no database header.
    QTest::newRow("garbage") << QByteArray("garbage, not a database\n").repeated(100);
    QTest::newRow("empty file") << QByteArray();
}

void TstStartup::unreadableWorkingDatabase_isReportedAndLeftAlone()
{
    QFETCH(QByteArray, content);
    test::TestEnv env;
    {
        QFile f(env.workingDb());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    StartupSession session;
    QVERIFY(!RunStartup(session));
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码： 3343\r\n错误内容：")));
    // The file keeps its exact bytes: it is neither repaired nor replaced with a fresh copy.
    QCOMPARE(fileBytes(env.workingDb()), content);
}

// Drives the lock functions on a main window built directly, without RunStartup; FirstUseMode is
// set before each unlock because the result depends on it.
void TstStartup::menus_lockAndUnlockByMode()
{
    test::TestEnv env;
    MDIFzcyhtj window;
    FirstUseMode = 1;
    UnlockMainMenus();
    Commands c = commands(window);
    // In first-use mode, unlocking enables only the system-maintenance menu and exit.
    QVERIFY(!c.query && c.system && c.exit && !c.toolbar);
    LockMainMenus();
    c = commands(window);
    QVERIFY(!c.query && !c.system && !c.exit && !c.toolbar);
    FirstUseMode = 0;
    UnlockMainMenus();
    c = commands(window);
    // In normal mode, unlocking enables all four.
    QVERIFY(c.query && c.system && c.exit && c.toolbar);
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
