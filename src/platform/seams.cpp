/*
 * Each service calls the function a test installed, or the real Qt or system service when that
 * function is empty. Every seam is a file-local global, set by its setter, that holds for the rest
 * of the process.
 */
#include "platform/seams.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QStorageInfo>
#include <cstdlib>

namespace platform {
namespace {
OpenUrlFn g_openUrl;
NowFn g_now;
FileDialogFn g_fileDialog;
FreeSpaceFn g_freeSpace;
TimeoutFn g_timeout;
EndProgramFn g_endProgram;
} // namespace

bool openUrl(const QUrl& url)
{
    if (g_openUrl)
        return g_openUrl(url);
    return QDesktopServices::openUrl(url);
}
void setOpenUrl(OpenUrlFn fn) { g_openUrl = std::move(fn); }

QDateTime now() { return g_now ? g_now() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setNow(NowFn fn) { g_now = std::move(fn); }

QString fileDialog(QWidget* parent, const FileDialogRequest& r)
{
    if (g_fileDialog)
        return g_fileDialog(parent, r);
    QFileDialog dialog(parent, r.caption, r.directory, r.filter);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!r.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(r.defaultSuffix);
    // Both a cancelled dialog and a dialog with no chosen file give an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
void setFileDialog(FileDialogFn fn) { g_fileDialog = std::move(fn); }

std::optional<qint64> freeSpace(const QString& path)
{
    if (g_freeSpace)
        return g_freeSpace(path);
    // The volume is found from the nearest folder that exists.
    QFileInfo info(path);
    // Example: for "/home/u/new/file.mdb" with "new" missing, the walk stops at "/home/u".
    QString probe = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!probe.isEmpty() && !QFileInfo::exists(probe))
        probe = QFileInfo(probe).absolutePath();
    QStorageInfo storage(probe);
    // An unmounted or unreadable volume gives nothing rather than zero.
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage.bytesAvailable();
}
void setFreeSpace(FreeSpaceFn fn) { g_freeSpace = std::move(fn); }

int timeoutMs(const QString& name, int productionMs)
{
    // An installed function receives the production value, so it can scale it or keep it.
    return g_timeout ? g_timeout(name, productionMs) : productionMs;
}
void setTimeout(TimeoutFn fn) { g_timeout = std::move(fn); }

void endProgram(int code)
{
    if (g_endProgram) {
        g_endProgram(code);
        return;
    }
    // Leave at once: the windows ask nothing, and the only thing kept between commands, the
    // idle database connection (no transaction open), is closed at exit.
    QApplication::closeAllWindows();
    std::exit(code);
}
void setEndProgram(EndProgramFn fn) { g_endProgram = std::move(fn); }

} // namespace platform
