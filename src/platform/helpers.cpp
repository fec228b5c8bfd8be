/*
 * Finds a helper library by name, opens it with dlopen and returns the table its exported function
 * gives. Any failure ends the program with qFatal, so a caller either gets a table or the process
 * stops.
 */
#include "platform/helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <dlfcn.h>

namespace platform {
namespace {

// /proc/self/exe is resolved with symlinks followed, so a link to the binary still finds the real
// folder.
QString executableDir()
{
    // Also right before a QCoreApplication exists (benchmarks, tools).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

const void* loadHelper(const char* name)
{
    // Example: name "libical" gives "libvelnori-libical.so".
    const QString file = QStringLiteral("libvelnori-%1.so").arg(QLatin1String(name));
    const QString exeDir = executableDir();
    const QStringList places = {
        exeDir + u'/' + file,
        QDir::cleanPath(exeDir + QStringLiteral("/../" VELNORI_INSTALL_LIBDIR "/velnori/") + file),
    };
    QString failure;
    for (const QString& path : places) {
        if (!QFileInfo::exists(path))
            continue;
        // RTLD_LOCAL: the helper's own libraries stay out of the program's symbol lookups.
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = QString::fromLocal8Bit(dlerror());
            // The first file that exists decides the outcome: if it cannot be loaded, the
            // installed folder is not tried.
            break;
        }
        using TableFunction = const void* (*)();
        if (auto table = reinterpret_cast<TableFunction>(dlsym(handle, "velnori_helper_table")))
            return table();
        failure = QStringLiteral("%1 不是本程序的组件").arg(path);
        break;
    }
    // An empty failure means neither place held the file; the message then lists both.
    if (failure.isEmpty())
        failure = QStringLiteral("找不到 %1（在 %2 中）").arg(file, places.join(QStringLiteral("、")));
    qFatal("程序文件缺失或损坏，请重新安装：%s", qUtf8Printable(failure));
}

} // namespace platform
