#pragma once
// The common error box: "错误号码：" + number and "错误内容：" + description.

#include "db/database.h"

namespace ui {

enum class ErrorLayout {
    A,      // number with a leading blank when not negative, one line break, no icon
    B,      // number right after the colon, two line breaks, warning icon
    BInfo,  // the text of B with an information icon (B')
    C,      // number right after the colon, one line break, information icon
    D,      // no line break, warning icon
};

QString errorBoxText(const db::DbError& error, ErrorLayout layout);
void ShowErrorBox(const db::DbError& error, ErrorLayout layout = ErrorLayout::A);

} // namespace ui
