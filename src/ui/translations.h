#pragma once
// Qt's own texts (standard buttons, file dialogs, the right-click menu of text boxes) in
// Chinese, whatever the session's language: the program's own texts are all Chinese.

namespace ui {

// Loads Qt's Chinese translations once; false when they are not installed.
bool installChineseTranslations();

} // namespace ui
