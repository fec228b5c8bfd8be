/*
 * Builds the paths of data, shipped files, backups and dialog start folders, and makes folders and
 * files private. The program folder can be overridden through g_programDataDir, which
 * setProgramDataDir sets and an empty text clears.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {
namespace {
QString g_programDataDir;
}

QString dataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }
QString dataDir() { return dataRoot() + QStringLiteral("/velk"); }
QString workingDbPath() { return dataDir() + QStringLiteral("/velkdb.mdb"); }

QString programDataDir()
{
    if (!g_programDataDir.isEmpty())
        return g_programDataDir;
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/velnori"));
    // The installed share folder is used only when the shipped database is there; otherwise the
    // executable's folder (the build tree) is used.
    if (QFileInfo::exists(installed + QStringLiteral("/velkdb.mdb")))
        return installed;
    return exeDir;
}
QString shippedDbPath() { return programDataDir() + QStringLiteral("/velkdb.mdb"); }
void setProgramDataDir(const QString& dir) { g_programDataDir = dir; }

QString backupDir() { return QDir::homePath() + QStringLiteral("/vbdate"); }

QString picturesDir()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures folder must already exist as a folder; it is not created.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

QString documentsDir()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir().mkpath(documents) ? documents : QDir::homePath();
}

bool canWriteIn(const QString& dir)
{
    QTemporaryFile probe(dir + QStringLiteral("/.velnori-XXXXXX"));
    // The probe file gets a random name in place of XXXXXX and is removed when it goes out of
    // scope.
    return probe.open();
}

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

// Only bits are removed: 0755 with 0700 allowed becomes 0700. Nothing is written when no bit has
// to go.
bool keepOwnerBits(const QString& path, QFileDevice::Permissions allowed)
{
    const QFileDevice::Permissions now = QFile::permissions(path);
    const QFileDevice::Permissions kept = now & allowed;
    return kept == now || QFile::setPermissions(path, kept);
}
} // namespace

bool makePrivateDir(const QString& dir)
{
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir))
            return false;
        // A new folder is the owner's alone, whatever the umask.
        return QFile::setPermissions(dir, kOwnerOnly);
    }
    return keepOwnerBits(dir, kOwnerOnly);
}

bool makePrivateFile(const QString& path)
{
    // Allowed 0600: 0644 becomes 0600, and 0400 stays 0400.
    return keepOwnerBits(path, kOwnerOnly & ~(QFileDevice::ExeOwner | QFileDevice::ExeUser));
}

} // namespace platform
