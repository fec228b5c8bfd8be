#pragma once
// Seams over the things a test must be able to drive or observe without a person at the
// screen: the desktop opener, the clock, file dialogs, network time-outs, free disk space and
// ending the process. Production uses the real services; a test installs its own function and
// passes an empty one to get the real service back.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Desktop opener: web addresses, mailto: links and the documents we hand to the user.
using OpenUrlFn = std::function<bool(const QUrl&)>;
bool openUrl(const QUrl& url);
void setOpenUrl(OpenUrlFn fn);

// Clock: "today" and "now" as the program sees them.
using NowFn = std::function<QDateTime()>;
QDateTime now();
QDate today();
void setNow(NowFn fn);

// File dialogs. An empty result means the user cancelled.
struct FileDialogRequest {
    bool save = false;     // save dialog, otherwise open dialog
    QString caption;
    QString directory;     // folder the dialog starts in
    QString filter;        // Qt filter text, e.g. "mdb (*.mdb)"
    QString defaultSuffix; // without the dot
};
using FileDialogFn = std::function<QString(QWidget* parent, const FileDialogRequest&)>;
QString fileDialog(QWidget* parent, const FileDialogRequest& request);
void setFileDialog(FileDialogFn fn);

// Free bytes on the volume that holds a path; nothing when it cannot be told.
using FreeSpaceFn = std::function<std::optional<qint64>(const QString& path)>;
std::optional<qint64> freeSpace(const QString& path);
void setFreeSpace(FreeSpaceFn fn);

// Time-outs of network waits, in milliseconds, looked up by a name ("smtp-reply", ...).
using TimeoutFn = std::function<int(const QString& name, int productionMs)>;
int timeoutMs(const QString& name, int productionMs);
void setTimeout(TimeoutFn fn);

// Ending the program. Production leaves the event loop and the process; tests record it.
using EndProgramFn = std::function<void(int code)>;
void endProgram(int code = 0);
void setEndProgram(EndProgramFn fn);

} // namespace platform
