#pragma once
// Printing through the word processor: the head and the body go into a new document in
// 宋体 11 pt, which is handed to the desktop's word processor; the user prints from there.

#include "ui/errorbox.h"

#include <QString>

namespace ui {

// Writes the document and opens it; failures show the error box (layout A). Returns the
// path of the written document, empty on failure.
QString PrintViaWord(const QString& head, const QString& body);
// The same, with failures shown in the layout the calling window reports its print failures in.
QString PrintViaWord(const QString& head, const QString& body, ErrorLayout layout);

} // namespace ui
