#include "app/startup.h"

#include "app/mainwindow.h"
#include "app/reminders.h"
#include "app/routes.h"
#include "app/toolicons.h"
#include "db/database.h"
#include "db/schema.h"
#include "platform/paths.h"
#include "system/frmlongin.h"
#include "system/passwords.h"
#include "system/profile.h"
#include "ui/busy.h"
#include "ui/errorbox.h"
#include "ui/message.h"
#include "ui/shared.h"
#include "ui/translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

StartupSession::StartupSession() = default;
StartupSession::~StartupSession() = default;

namespace {

QString lockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/velnori.lock");
}

// Copies the shipped database into place through a temporary name, so that a failed copy
// never leaves a partial working database behind.
bool copyShipped(const QString& shipped, const QString& working, db::DbError& error)
{
    // No connection stays open on a working file that went away.
    db::closeHeldConnection();
    const QString temp = working + QStringLiteral(".part");
    QFile::remove(temp);
    QFile source(shipped);
    // The copy keeps the shipped file's mode (readable by all); the working file is the user's alone.
    if (!source.copy(temp) || !platform::makePrivateFile(temp)) {
        const QString folder = QFileInfo(working).absolutePath();
        error = platform::canWriteIn(folder)
            ? db::DbError{db::err::Generic + 2, QStringLiteral("不能建立数据库文件：") + source.errorString()}
            : db::folderNotWritable(folder);
        QFile::remove(temp);
        return false;
    }
    if (!QFile::rename(temp, working)) {
        error = {db::err::Generic + 2, QStringLiteral("不能建立数据库文件：") + working};
        QFile::remove(temp);
        return false;
    }
    return true;
}

// The login window over the main window: a login runs the reminder builders and unlocks the
// menus; its 退出系统 ends the program.
void openLoginWindow(MDIFzcyhtj* main)
{
    auto* login = new FrmLongin(main);
    QObject::connect(login, &FrmLongin::loggedIn, [] {
        BuildItineraryReminders();
        BuildBirthdayReminders();
        UnlockMainMenus();
    });
    if (main)
        QObject::connect(login, &FrmLongin::exitChosen, main, [main] {
            main->allowClose();
            main->close();
        });
    login->show();
    login->activateWindow();
}

enum class SetupState { Unreadable, NoPassword, FactorySuperUser, NoProfile, Complete };

// How far the set-up has come. The database is closed again before any message or window.
SetupState readSetupState(db::DbError& error)
{
    db::Db database;
    if (!database.ok()) {
        error = database.error();
        return SetupState::Unreadable;
    }
    sys::Passwords passwords;
    if (!sys::readPasswords(database, passwords)) {
        error = database.error();
        return SetupState::Unreadable;
    }
    if (passwords.startUpNull)
        return SetupState::NoPassword;
    bool changed = false;
    if (!database.exists(QStringLiteral("SELECT * FROM 密码 WHERE 管理 <> '8713'"), {}, changed)) {
        error = database.error();
        return SetupState::Unreadable;
    }
    if (!changed)
        return SetupState::FactorySuperUser;
    sys::Profile profile;
    if (!sys::readProfile(database, profile)) {
        error = database.error();
        return SetupState::Unreadable;
    }
    return profile.complete() ? SetupState::Complete : SetupState::NoProfile;
}

} // namespace

bool CheckDataDrive()
{
    const QString root = platform::dataRoot();
    const bool usable = !root.isEmpty() && QDir().mkpath(root) && platform::canWriteIn(root);
    if (!usable)
        ui::info(QStringLiteral("本系统要求硬盘分区至少在两个以上"));
    return usable;
}

void ProbeDatabase()
{
    db::Db database;
}

void MergeShippedLookups(const QString& workingPath, const QString& shippedPath)
{
    db::Db working(workingPath);
    MergeShippedLookups(working, shippedPath);
}

void MergeShippedLookups(db::Db& working, const QString& shippedPath)
{
    db::Db shipped(shippedPath, db::Db::Mode::ReadOnly);
    if (!shipped.ok() || !working.ok())
        return;
    // One transaction keeps the merge to a single write of the file, and each table's insert
    // is prepared once; every failing row is skipped and the rest still go in.
    working.begin();
    for (const QString& table : db::mergedLookupTables()) {
        const bool bookmarks = table == QStringLiteral("网址");
        QVector<QVariantList> rows;
        int columns = 0;
        shipped.forEach(QStringLiteral("SELECT * FROM \"%1\"").arg(table), {}, [&](const db::Row& row) {
            columns = row.count();
            QVariantList values;
            for (int i = 0; i < columns; ++i) {
                if (bookmarks && i == 4) {
                    // The description: trimmed, two blanks when there is none.
                    const QString text = row.text(i).trimmed();
                    values << (text.isEmpty() ? QStringLiteral("  ") : text);
                    continue;
                }
                if (row.isNull(i))
                    return true; // a row with a gap is not copied
                values << row.value(i);
            }
            rows << values;
            return true;
        });
        const QString marks = QStringList(columns, QStringLiteral("?")).join(u',');
        working.execEach(QStringLiteral("INSERT OR IGNORE INTO \"%1\" VALUES (%2)").arg(table, marks), rows);
    }
    working.commit();
}

bool RunStartup(StartupSession& session)
{
    session.lock = std::make_unique<QLockFile>(lockPath());
    session.lock->setStaleLockTime(0);
    if (!session.lock->tryLock(0)) {
        session.lock.reset();
        ui::info(QStringLiteral("程序已经开始运行"));
        return false;
    }

    ui::BusyCursor busy;
    if (!CheckDataDrive())
        return false;

    const QString dataDir = platform::dataDir();
    if (!platform::makePrivateDir(dataDir)) {
        ui::ShowErrorBox(QFileInfo::exists(dataDir)
                             ? db::folderNotWritable(dataDir)
                             : db::DbError{db::err::Generic + 3, QStringLiteral("不能建立数据文件夹：") + dataDir});
        return false;
    }
    const QString working = platform::workingDbPath();
    const QString shipped = platform::shippedDbPath();
    if (!QFile::exists(working)) {
        if (!QFile::exists(shipped)) {
            ui::info(QStringLiteral("数据源丢失，请将系统卸载，重新安装"));
            return false;
        }
        db::DbError error;
        if (!copyShipped(shipped, working, error)) {
            ui::ShowErrorBox(error);
            return false;
        }
    }
    // A file made by an earlier version may still be readable by others.
    platform::makePrivateFile(working);

    {
        // One connection for the merge and the tables added since the working file was made.
        db::Db database(working);
        MergeShippedLookups(database, shipped);
        for (const QString& statement : db::addedTableStatements())
            database.exec(statement);
    }

    session.mainWindow = std::make_unique<MDIFzcyhtj>();
    session.mainWindow->showAsLastTime();
    LockMainMenus();
    ProbeDatabase();

    FirstUseMode = 1;
    db::DbError error;
    const SetupState state = readSetupState(error);
    switch (state) {
    case SetupState::Unreadable:
        ui::ShowErrorBox(error);
        return false;
    case SetupState::NoPassword:
        ui::warn(QStringLiteral("初次使用系统，请先登录系统维护中的密码和用户资料内容"));
        ui::warn(QStringLiteral("系统的初始启动密码为9173，请先将此密码予以修改"));
        openPasswordWindow(false);
        return true;
    case SetupState::FactorySuperUser:
        ui::warn(QStringLiteral("系统的初始管理员密码为8713，请先将此密码予以修改"));
        openPasswordWindow(true);
        return true;
    case SetupState::NoProfile:
        ui::warn(QStringLiteral("初次使用系统，请先登录系统维护中的密码和用户资料内容"));
        openProfileWindow();
        return true;
    case SetupState::Complete:
        break;
    }
    FirstUseMode = 0;
    openLoginWindow(session.mainWindow.get());
    return true;
}

int RunVelnori(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Velnori"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velnori"));
    ui::installChineseTranslations();
    // Drawn by the program: no SVG reader is needed at run time.
    QApplication::setWindowIcon(appIcon());
    StartupSession session;
    if (!RunStartup(session))
        return 0;
    return app.exec();
}
