#pragma once
// Files the program writes for the user (spreadsheets of a list, documents to print): named
// so that a person recognises them, kept in the documents folder, and handed to the desktop.

#include <QString>

namespace ui {

// "<title>-yyyy-MM-dd.<suffix>" in the documents folder, with " (2)", " (3)" … before the
// suffix when that name is taken. Characters a file name cannot hold become "_".
QString newUserFilePath(const QString& title, const QString& suffix);

// Opens a written file with the desktop's program for it. When none opens it, a message
// names the file and its folder, so that the work is never silently lost. Returns whether
// the desktop opened it.
bool openUserFile(const QString& path);

} // namespace ui
