#pragma once
// The skeleton of every command that reads or writes the database, and the refusal every
// input check ends with.

#include "ui/errorbox.h"
#include "ui/message.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <type_traits>

class QWidget;

namespace ui {

// Runs one command's database work: the busy pointer, the command's own scope, its
// statements in one transaction, and a failure shown once in the error box. `work` returns
// false when a statement failed (the scope's error() tells which); everything it wrote is
// then rolled back. A command that refuses after writing rows it keeps (a refused save still
// writing its side rows) returns true from `work` and refuses afterwards: the rows are
// committed as one step. Returns true when the work ran and was committed.
bool runCommand(const std::function<bool(db::Db&)>& work, ErrorLayout layout = ErrorLayout::A);

// How a refused box shows its text when the focus comes back to it.
enum class Select { All, None, FirstN };

// An input refusal: the message with its icon (and title, where a window gives one), then
// the focus on the box, its text selected as asked. Always returns false, so a check can
// end with `return refuse(...)`.
bool refuse(const QString& text, Icon icon, QWidget* box, Select select = Select::All, int firstN = 0,
            const QString& title = QString());

// The tables that hold a single row (用户资料, 设置, 系统资料): changes the first row, or
// adds one when the table is empty; an added row also gets newRowColumns (placeholders of
// columns nothing reads). Table and column names are the program's own.
bool writeSingleRow(db::Db& database, const QString& table, const QStringList& columns,
                    const QVariantList& values, const QStringList& newRowColumns = {},
                    const QVariantList& newRowValues = {});

// Connects a signal (a button's click, a grid's row or heading click) to a command that runs
// as one (OneErrorBox). The command takes the signal's values or none.
template <typename Sender, typename Signal, typename Command>
QMetaObject::Connection connectCommand(Sender* sender, Signal signal, QObject* context, Command command)
{
    return QObject::connect(sender, signal, context, [command = std::move(command)](auto... values) -> void {
        OneErrorBox once;
        if constexpr (std::is_invocable_v<const Command&, decltype(values)...>)
            command(values...);
        else
            command();
    });
}

} // namespace ui
