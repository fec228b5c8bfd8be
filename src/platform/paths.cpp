#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    if (QFileInfo::exists(installed + QStringLiteral("/velkdb.mdb")))
        return installed;
    return exeDir;
}
QString shippedDbPath() { return programDataDir() + QStringLiteral("/velkdb.mdb"); }
void setProgramDataDir(const QString& dir) { g_programDataDir = dir; }

QString backupDir() { return QDir::homePath() + QStringLiteral("/vbdate"); }

} // namespace platform
