// The backup and restore window: the two modes, the file dialog, the copy in both directions
// checked byte for byte, the wait with its hidden buttons, and every refusal that must leave
// the data as it was.

#include "db/database.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "system/categorylist.h"
#include "system/frmcopy.h"
#include "ui/shared.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <sqlite3.h>

namespace {

constexpr int kWaitMs = 300;
constexpr QFileDevice::Permissions kGroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

using test::exec;

bool hasWebMain(const QString& value, const QString& path = platform::workingDbPath())
{
    db::Db db(path);
    bool found = false;
    return db.exists(QStringLiteral("select * from 网大 where 网大=?"), {value}, found) && found;
}

// The window with its controls; the wait after a copy shortened to kWaitMs.
struct Window {
    test::TestEnv& env;
    QPointer<Frmcopy> w;
    QStringList waitNames;
    QList<int> waitProduction;

    explicit Window(test::TestEnv& e) : env(e)
    {
        platform::setTimeout([this](const QString& name, int ms) {
            waitNames << name;
            waitProduction << ms;
            return name == QStringLiteral("backup-animation") ? kWaitMs : ms;
        });
        w = new Frmcopy;
        w->show();
    }
    ~Window() { delete w.data(); }

    template <typename T = QPushButton>
    T* c(const char* name) const { return test::child<T>(w, QString::fromLatin1(name)); }
    QLineEdit* path() const { return c<QLineEdit>("Txtpath"); }
    void click(const char* name) const { QTest::mouseClick(c(name), Qt::LeftButton); }
    void restoreMode() const { QTest::mouseClick(c<QRadioButton>("Optcove"), Qt::LeftButton); }
    void choose(const QString& file) const
    {
        env.fileAnswers.enqueue(file);
        click("Cmdpath");
    }
    // The copy and exit buttons are back and the animation is gone.
    void verifyIdle() const
    {
        QVERIFY(c("Cmdcopy")->isVisible());
        QVERIFY(c("CmdExit")->isVisible());
        QVERIFY(c("CmdHelp")->isVisible());
        QVERIFY(!c<QProgressBar>("Aniplay")->isVisible());
    }
};

// What the window looked like while it waited after a copy.
struct DuringWait {
    bool seen = false;
    bool copy = true, exit = true, help = true, animation = false, pathButton = true;
};

void watchWait(const Window& win, DuringWait& during)
{
    QTimer::singleShot(kWaitMs / 3, win.w, [&win, &during] {
        during.seen = true;
        during.copy = win.c("Cmdcopy")->isVisible();
        during.exit = win.c("CmdExit")->isVisible();
        during.help = win.c("CmdHelp")->isVisible();
        during.animation = win.c<QProgressBar>("Aniplay")->isVisible();
        during.pathButton = win.c("Cmdpath")->isEnabled();
    });
}

// Files of a folder, to see that a refused copy leaves no temporary file behind.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// An SQLCipher file keyed with another program's password.
void makeForeignDatabase(const QString& path)
{
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
    QCOMPARE(sqlite3_exec(h, "PRAGMA key='another program';"
                             "CREATE TABLE 密码 (使用 TEXT, 管理 TEXT);"
                             "INSERT INTO 密码 VALUES ('1', '2');",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(h);
}

} // namespace

class TstBackup : public QObject {
    Q_OBJECT
private slots:
    void opening();
    void modes();
    void fileDialog();
    void emptyPath();
    void backup();
    void backupRefused_data();
    void backupRefused();
    void restore();
    void restoreRefused_data();
    void restoreRefused();
    void restoreTooLittleSpace_data();
    void restoreTooLittleSpace();
    void restoreIntoUnwritableFolder();
    void restoreLostData();
    void restoreOlderBackup();
    void helpAndExit();
};

void TstBackup::opening()
{
    test::TestEnv env;
    Window win(env);
    QCOMPARE(win.w->objectName(), QStringLiteral("Frmcopy"));
    QCOMPARE(win.w->windowTitle(), QStringLiteral("数据备份及数据恢复"));
    QVERIFY(win.c<QRadioButton>("Optsave")->isChecked());
    QCOMPARE(win.c<QRadioButton>("Optsave")->text(), QStringLiteral("备份数据"));
    QCOMPARE(win.c<QRadioButton>("Optcove")->text(), QStringLiteral("恢复数据"));
    QCOMPARE(win.c("Cmdpath")->text(), QStringLiteral("选择备份数据"));
    QCOMPARE(win.c("Cmdcopy")->text(), QStringLiteral("保存数据&B"));
    QCOMPARE(win.c("CmdExit")->text(), QStringLiteral("退出&T"));
    QCOMPARE(win.c("CmdHelp")->text(), QStringLiteral("帮助&H"));
    QCOMPARE(win.path()->toolTip(), QStringLiteral("\"回车选择要保存或要恢复的路径及名称\""));
    QVERIFY(win.path()->text().isEmpty());
    win.verifyIdle();
}

void TstBackup::modes()
{
    test::TestEnv env;
    Window win(env);
    win.path()->setText(QStringLiteral("/tmp/a.mdb"));
    win.restoreMode();
    QCOMPARE(win.c("Cmdpath")->text(), QStringLiteral("选择恢复数据"));
    QCOMPARE(win.c("Cmdcopy")->text(), QStringLiteral("数据恢复"));
    QVERIFY(win.path()->text().isEmpty());
    QCOMPARE(win.w->focusWidget(), win.c("Cmdpath"));

    win.path()->setText(QStringLiteral("/tmp/a.mdb"));
    QTest::mouseClick(win.c<QRadioButton>("Optsave"), Qt::LeftButton);
    QCOMPARE(win.c("Cmdpath")->text(), QStringLiteral("选择备份数据"));
    QCOMPARE(win.c("Cmdcopy")->text(), QStringLiteral("数据备份"));
    QVERIFY(win.path()->text().isEmpty());
}

void TstBackup::fileDialog()
{
    test::TestEnv env;
    QList<platform::FileDialogRequest> asked;
    QStringList answers{QStringLiteral("  /media/备份/a.mdb  "), QString()};
    platform::setFileDialog([&](QWidget*, const platform::FileDialogRequest& r) {
        asked << r;
        return answers.takeFirst();
    });
    Window win(env);
    QVERIFY(!QFileInfo::exists(env.home() + QStringLiteral("/vbdate")));

    win.click("Cmdpath");
    QCOMPARE(win.path()->text(), QStringLiteral("/media/备份/a.mdb"));
    QCOMPARE(win.w->focusWidget(), win.c("Cmdcopy"));
    QVERIFY(QFileInfo(env.home() + QStringLiteral("/vbdate")).isDir());

    win.restoreMode();
    win.click("Cmdpath");
    QVERIFY(win.path()->text().isEmpty());

    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].save);
    QVERIFY(!asked[1].save);
    for (const auto& r : asked) {
        QCOMPARE(r.directory, env.home() + QStringLiteral("/vbdate"));
        QCOMPARE(r.filter, QStringLiteral("mdb (*.mdb)"));
        QCOMPARE(r.defaultSuffix, QStringLiteral("mdb"));
    }
}

void TstBackup::emptyPath()
{
    test::TestEnv env;
    Window win(env);
    win.path()->setText(QStringLiteral("   "));
    win.click("Cmdcopy");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("选择要备份或恢复的文件")});
    QCOMPARE(env.messages.last().icon, ui::Icon::None);
    QCOMPARE(win.w->focusWidget(), win.c("Cmdpath"));
    QVERIFY(win.waitNames.isEmpty());
    win.verifyIdle();
}

void TstBackup::backup()
{
    test::TestEnv env;
    QStringList spaceAskedFor;
    platform::setFreeSpace([&](const QString& p) -> std::optional<qint64> {
        spaceAskedFor << p;
        return QFileInfo(env.workingDb()).size(); // exactly enough
    });
    Window win(env);
    const QString target = env.home() + QStringLiteral("/vbdate/备份一.mdb");
    win.choose(target);
    // A file of that name is replaced.
    writeFile(target, QByteArray(100000, 'x'));
    // A command before the backup leaves its connection idle; the copy is of the closed file.
    QVERIFY(!hasWebMain(QStringLiteral("没有的")));
    QCOMPARE(test::descriptorsOn(env.workingDb()), 1);

    DuringWait during;
    watchWait(win, during);
    QElapsedTimer timer;
    timer.start();
    win.click("Cmdcopy");
    QVERIFY(timer.elapsed() >= kWaitMs);

    QCOMPARE(test::descriptorsOn(env.workingDb()), 0);
    QCOMPARE(bytesOf(target), bytesOf(env.workingDb()));
    QCOMPARE(filesIn(env.home() + QStringLiteral("/vbdate")), QStringList{QStringLiteral("备份一.mdb")});
    // A backup is the user's alone, whatever the file it replaced allowed.
    QCOMPARE(QFile::permissions(target) & kGroupOrOther, QFileDevice::Permissions());
    QCOMPARE(spaceAskedFor, QStringList{target});
    QVERIFY(env.messages.shown.isEmpty());
    // The wait: every button hidden, the animation playing, events flowing.
    QVERIFY(during.seen);
    QVERIFY(!during.copy && !during.exit && !during.help && !during.pathButton);
    QVERIFY(during.animation);
    QCOMPARE(win.waitNames, QStringList{QStringLiteral("backup-animation")});
    QCOMPARE(win.waitProduction, QList<int>{5000});
    QVERIFY(win.path()->text().isEmpty());
    QVERIFY(win.c("Cmdpath")->isEnabled());
    win.verifyIdle();
}

void TstBackup::backupRefused_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("message");
    QTest::newRow("disk too small") << "small" << "目标磁盘太小，不能备份数据。";
    QTest::newRow("folder cannot be written") << "unwritable" << "数据备份失败";
    QTest::newRow("data file missing") << "missing" << "系统数据丢失，不能备份。";
}

void TstBackup::backupRefused()
{
    QFETCH(QString, why);
    QFETCH(QString, message);
    test::TestEnv env;
    const QByteArray working = bytesOf(env.workingDb());
    QString target = env.home() + QStringLiteral("/vbdate/b.mdb");
    if (why == QStringLiteral("small")) {
        env.freeBytes = working.size() - 1;
    } else if (why == QStringLiteral("unwritable")) {
        // Even root cannot make a folder inside a plain file.
        writeFile(env.root() + QStringLiteral("/plain"), "not a folder");
        target = env.root() + QStringLiteral("/plain/b.mdb");
    } else {
        QVERIFY(QFile::remove(env.workingDb()));
    }
    Window win(env);
    win.choose(target);
    win.click("Cmdcopy");

    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY2(env.messages.last().text.startsWith(message), qPrintable(env.messages.last().text));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(filesIn(env.home() + QStringLiteral("/vbdate")).isEmpty());
    if (why != QStringLiteral("missing"))
        QCOMPARE(bytesOf(env.workingDb()), working);
    QVERIFY(win.waitNames.isEmpty());
    // The path stays for another try.
    QCOMPARE(win.path()->text(), target);
    win.verifyIdle();
}

void TstBackup::restore()
{
    test::TestEnv env;
    QStringList spaceAskedFor;
    platform::setFreeSpace([&](const QString& p) -> std::optional<qint64> {
        spaceAskedFor << p;
        return std::nullopt;
    });
    const QString value = QStringLiteral("只在备份里");
    exec(QStringLiteral("INSERT INTO 网大 VALUES (?)"), {value});
    Window win(env);
    const QString backup = env.home() + QStringLiteral("/vbdate/b.mdb");
    win.choose(backup);
    win.click("Cmdcopy");
    const QByteArray saved = bytesOf(backup);
    QCOMPARE(saved, bytesOf(env.workingDb()));

    // The data moves on after the backup; a journal left by a broken command lies beside it.
    exec(QStringLiteral("DELETE FROM 网大 WHERE 网大=?"), {value});
    exec(QStringLiteral("INSERT INTO 网大 VALUES ('备份以后')"));
    QVERIFY(!hasWebMain(value));
    writeFile(env.workingDb() + QStringLiteral("-journal"), QByteArray(512, '\0'));

    spaceAskedFor.clear();
    win.restoreMode();
    win.choose(backup);
    DuringWait during;
    watchWait(win, during);
    win.click("Cmdcopy");

    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(bytesOf(env.workingDb()), saved);
    QCOMPARE(bytesOf(backup), saved);
    QCOMPARE(QFile::permissions(env.workingDb()) & kGroupOrOther, QFileDevice::Permissions());
    QCOMPARE(filesIn(env.dataRoot() + QStringLiteral("/velk")), QStringList{QStringLiteral("velkdb.mdb")});
    QCOMPARE(spaceAskedFor, QStringList{env.workingDb()});
    QVERIFY(during.seen && !during.copy && !during.exit && !during.help && during.animation);
    QVERIFY(win.path()->text().isEmpty());
    win.verifyIdle();

    // The very next command reads the restored data.
    QVERIFY(hasWebMain(value));
    QVERIFY(!hasWebMain(QStringLiteral("备份以后")));
    QWidget owner;
    QPointer<CategoryListWindow> list = CategoryListWindow::open(CategoryMember::WebMain, &owner, [] {});
    auto* values = test::child<QListWidget>(list, QStringLiteral("LisZjlx"));
    QVERIFY(!values->findItems(value, Qt::MatchExactly).isEmpty());
    delete list.data();
}

void TstBackup::restoreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("truncated database") << "truncated";
    QTest::newRow("first page only") << "firstpage";
    QTest::newRow("last page missing") << "lastpage";
    QTest::newRow("damaged page") << "damaged";
    QTest::newRow("another program's key") << "foreign";
    QTest::newRow("right key, no 密码") << "nopasswords";
    QTest::newRow("right key, only 密码") << "onlypasswords";
    QTest::newRow("every table, one column missing") << "columnmissing";
    QTest::newRow("no such file") << "missing";
}

void TstBackup::restoreRefused()
{
    QFETCH(QString, kind);
    test::TestEnv env;
    const QByteArray working = bytesOf(env.workingDb());
    QDir().mkpath(env.home() + QStringLiteral("/vbdate"));
    const QString source = env.home() + QStringLiteral("/vbdate/source.mdb");
    if (kind == QStringLiteral("text"))
        writeFile(source, QStringLiteral("这不是数据文件。\nplain text, long enough to pass for a header\n").toUtf8());
    else if (kind == QStringLiteral("empty"))
        writeFile(source, QByteArray());
    else if (kind == QStringLiteral("truncated"))
        writeFile(source, working.left(working.size() / 2));
    else if (kind == QStringLiteral("lastpage"))
        writeFile(source, working.left(working.size() - 1024));
    else if (kind == QStringLiteral("damaged"))
        writeFile(source, QByteArray(working).replace(working.size() - 3000, 100, QByteArray(100, '\x5a')));
    else if (kind == QStringLiteral("firstpage"))
        writeFile(source, working.left(1024));
    else if (kind == QStringLiteral("foreign"))
        makeForeignDatabase(source);
    else if (kind == QStringLiteral("nopasswords")) {
        db::DbError error;
        QVERIFY(db::Db::create(source, &error));
        db::Db db(source);
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE 网大 (网大 TEXT)")));
    } else if (kind == QStringLiteral("onlypasswords")) {
        // Our key and the passwords every start needs, but none of the user's data.
        db::DbError error;
        QVERIFY(db::Db::create(source, &error));
        db::Db db(source);
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE 密码 (使用 TEXT, 管理 TEXT)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO 密码 VALUES ('1234', '5678')")));
    } else if (kind == QStringLiteral("columnmissing")) {
        QVERIFY(QFile::copy(env.workingDb(), source));
        db::Db db(source);
        QVERIFY(db.exec(QStringLiteral("DROP TABLE 文摘")));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE 文摘 (大类 TEXT, 细类 TEXT, 标题 TEXT, 来源 TEXT, 内容 TEXT, 标志 INTEGER)")));
    }
    QCOMPARE(QFileInfo::exists(source), kind != QStringLiteral("missing"));

    Window win(env);
    win.restoreMode();
    win.choose(source);
    win.click("Cmdcopy");

    QCOMPARE(env.messages.texts(),
             QStringList{QStringLiteral("所选文件不是本系统的数据文件，不能用来恢复数据。\n原有数据没有改变。")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QCOMPARE(bytesOf(env.workingDb()), working);
    QCOMPARE(filesIn(env.dataRoot() + QStringLiteral("/velk")), QStringList{QStringLiteral("velkdb.mdb")});
    QVERIFY(win.waitNames.isEmpty());
    QCOMPARE(win.path()->text(), source);
    QCOMPARE(win.path()->selectedText(), source);
    win.verifyIdle();
    QVERIFY(hasWebMain(QStringLiteral("新闻资讯")));
}

void TstBackup::restoreTooLittleSpace_data()
{
    // The room on the data volume is asked first, whatever the chosen file holds.
    QTest::addColumn<bool>("ours");
    QTest::newRow("a backup") << true;
    QTest::newRow("a text file") << false;
}

void TstBackup::restoreTooLittleSpace()
{
    QFETCH(bool, ours);
    test::TestEnv env;
    const QByteArray working = bytesOf(env.workingDb());
    QDir().mkpath(env.home() + QStringLiteral("/vbdate"));
    const QString source = env.home() + QStringLiteral("/vbdate/b.mdb");
    if (ours)
        QVERIFY(QFile::copy(env.workingDb(), source));
    else
        writeFile(source, QByteArray(working.size(), 'x'));
    exec(QStringLiteral("INSERT INTO 网大 VALUES ('最新的')"));
    const QByteArray current = bytesOf(env.workingDb());
    QVERIFY(current != working);
    env.freeBytes = working.size() - 1;

    Window win(env);
    win.restoreMode();
    win.choose(source);
    win.click("Cmdcopy");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("目标磁盘太小，不能备份数据。")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(bytesOf(env.workingDb()), current);
    QCOMPARE(win.path()->text(), source);
    win.verifyIdle();
}

void TstBackup::restoreIntoUnwritableFolder()
{
    // The data folder lies under a plain file: the restore cannot write and says so.
    test::TestEnv env;
    QDir().mkpath(env.home() + QStringLiteral("/vbdate"));
    const QString source = env.home() + QStringLiteral("/vbdate/b.mdb");
    QVERIFY(QFile::copy(env.workingDb(), source));
    writeFile(env.root() + QStringLiteral("/plain"), "not a folder");
    qputenv("XDG_DATA_HOME", (env.root() + QStringLiteral("/plain/data")).toUtf8());
    QVERIFY(platform::workingDbPath().startsWith(env.root() + QStringLiteral("/plain/")));

    Window win(env);
    win.restoreMode();
    win.choose(source);
    win.click("Cmdcopy");
    QCOMPARE(env.messages.texts(),
             QStringList{QStringLiteral("数据恢复失败，不能写入系统数据文件。\n原有数据没有改变。")});
    QVERIFY(win.waitNames.isEmpty());
    QCOMPARE(win.path()->text(), source);
    QCOMPARE(bytesOf(source), bytesOf(env.workingDb()));
    win.verifyIdle();
}

void TstBackup::restoreLostData()
{
    // The data folder is gone altogether: the restore brings folder and file back.
    test::TestEnv env;
    QDir().mkpath(env.home() + QStringLiteral("/vbdate"));
    const QString source = env.home() + QStringLiteral("/vbdate/b.mdb");
    QVERIFY(QFile::copy(env.workingDb(), source));
    QVERIFY(QDir(env.dataRoot() + QStringLiteral("/velk")).removeRecursively());

    Window win(env);
    win.restoreMode();
    win.choose(source);
    win.click("Cmdcopy");
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(bytesOf(env.workingDb()), bytesOf(source));
    QVERIFY(hasWebMain(QStringLiteral("新闻资讯")));
    win.verifyIdle();
}

void TstBackup::restoreOlderBackup()
{
    // A backup made before the later tables existed is still whole; it gets them back.
    test::TestEnv env;
    QDir().mkpath(env.home() + QStringLiteral("/vbdate"));
    const QString source = env.home() + QStringLiteral("/vbdate/older.mdb");
    QVERIFY(QFile::copy(env.workingDb(), source));
    {
        db::Db db(source);
        QVERIFY(db.exec(QStringLiteral("DROP TABLE 收信设置")));
    }
    Window win(env);
    win.restoreMode();
    win.choose(source);
    win.click("Cmdcopy");
    QVERIFY(env.messages.shown.isEmpty());
    db::Db db;
    bool found = false;
    QVERIFY(db.exists(QStringLiteral("SELECT name FROM sqlite_master WHERE name = '收信设置'"), {}, found));
    QVERIFY(found);
}

void TstBackup::helpAndExit()
{
    test::TestEnv env;
    test::FakeMainFrame frame;
    FirstUseMode = 0;
    Window win(env);
    win.click("CmdHelp");
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.last().text.contains(QStringLiteral("备份")));
    QVERIFY(env.messages.last().text.contains(QStringLiteral("恢复")));
    QVERIFY(env.messages.last().title.isEmpty());

    win.click("CmdExit");
    QCOMPARE(frame.calls, QList<QList<bool>>{QList<bool>({true, true, true, true})});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!win.w);
}

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
