#pragma once
// Printing through the word processor: the head and the body go into a new document in
// 宋体 11 pt, which is handed to the desktop's word processor; the user prints from there.

#include "ui/errorbox.h"

#include <QString>

namespace ui {

// Writes the document to the documents folder as "<head>-<date>.odt" and opens it; a failure
// to write shows the error box (layout A), a document no program opens is named in a message.
// Returns the path of the written document, empty when none was written.
QString PrintViaWord(const QString& head, const QString& body);
// The same, with failures shown in the layout the calling window reports its print failures in.
QString PrintViaWord(const QString& head, const QString& body, ErrorLayout layout);

} // namespace ui
