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

} // namespace platform
