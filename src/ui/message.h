#pragma once
// Every message box of the program goes through here. Production shows a QMessageBox with
// the given text, icon and buttons and an empty title; tests install a handler that records
// each box and answers it from a script.

#include <QString>
#include <functional>

class QMessageBox;

namespace ui {

enum class Icon { None, Information, Warning, Question, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageRecord {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;
};

Answer message(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
               const QString& title = QString());

// Shortcuts for the common boxes.
inline void info(const QString& text) { message(text, Icon::Information); }
inline void warn(const QString& text) { message(text, Icon::Warning); }
inline void plain(const QString& text) { message(text, Icon::None); }
// Yes/No question; true when the answer is Yes.
inline bool askYesNo(const QString& text, Icon icon = Icon::Question)
{
    return message(text, icon, Buttons::YesNo) == Answer::Yes;
}

// Gives a box room for the program's name in its title bar, however short its text.
void fitTitle(QMessageBox& box);

using MessageHandler = std::function<Answer(const MessageRecord&)>;
// An empty handler restores the real message box.
void setMessageHandler(MessageHandler handler);

} // namespace ui
