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

// One user command (a press, a click on a list): while one lives, the error box shows at
// most once, so that a command refilling several lists from a data file that cannot be
// read says so once, not once a list. They nest; the outermost one counts.
class OneErrorBox {
public:
    OneErrorBox();
    ~OneErrorBox();
    OneErrorBox(const OneErrorBox&) = delete;
    OneErrorBox& operator=(const OneErrorBox&) = delete;
};

} // namespace ui
