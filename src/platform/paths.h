#pragma once
// Where the program keeps its data and finds the files it ships with.

#include <QString>

namespace platform {

// The data root: $XDG_DATA_HOME, else ~/.local/share. Empty when none can be had.
QString dataRoot();
// <data root>/velk
QString dataDir();
// <data root>/velk/velkdb.mdb, the working database
QString workingDbPath();
// The folder of the program's shipped files: <prefix>/share/velnori beside the installed
// binary, else the executable's own folder (the build tree).
QString programDataDir();
// <program data dir>/velkdb.mdb, the shipped database
QString shippedDbPath();
// Tests point the program folder at a folder of their own; an empty text restores the default.
void setProgramDataDir(const QString& dir);
// ~/vbdate, the default folder of backups
QString backupDir();
// Where the picture dialog starts: the user's pictures folder, else the home folder.
QString picturesDir();
// Where exported spreadsheets and documents for printing are written: the user's documents
// folder (created when missing), else the home folder.
QString documentsDir();

// Whether a file can be made in the folder (tried, not guessed from the mode: the
// super-user ignores modes, but not an immutable folder or a read-only file system).
bool canWriteIn(const QString& dir);

// The data is the user's alone: the key is the program's own, so the file modes are what
// keeps other accounts out. Creates a folder (and its parents) for the owner only (0700);
// an existing folder loses its group and other bits, never gains any.
bool makePrivateDir(const QString& dir);
// Takes the group and other bits off a file (0600 at most); never adds a bit.
bool makePrivateFile(const QString& path);

} // namespace platform
