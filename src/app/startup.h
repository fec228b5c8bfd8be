#pragma once
// Start-up: one running copy, the data folder and working database, the merge of the shipped
// lookup rows, the main window with its menus locked, and the first-use decision.

#include <QString>
#include <memory>

namespace db {
class Db;
}
class QApplication;
class QLockFile;
class MDIFzcyhtj;

// What a start leaves running: the single-copy lock and the main window.
struct StartupSession {
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<MDIFzcyhtj> mainWindow;
    StartupSession();
    ~StartupSession();
};

// The whole program on its application object: names, Qt's own texts in Chinese, the window
// icon, the start, then the event loop until the program ends. main() is this call.
int RunVelnori(QApplication& app);

// Runs the start; false when the program is to end (its message was shown).
bool RunStartup(StartupSession& session);

// false (after its message) when the data root cannot be created or written.
bool CheckDataDrive();
// Copies the shipped rows of 网址, 星座, 网大, 网细 and 关系 into the working database; a row
// whose key is already there is left as the user has it. Reports nothing.
void MergeShippedLookups(const QString& workingPath, const QString& shippedPath);
// The same on a connection to the working database the caller holds.
void MergeShippedLookups(db::Db& working, const QString& shippedPath);
// Opens and closes the working database, ignoring any failure.
void ProbeDatabase();
