/*
 * Formats and shows the database error box in several layouts. OneErrorBox scopes limit the box to
 * one per user command. Two file-level values, shared by every call, track how deep command scopes
 * are nested and whether the current outermost command has already shown a box.
 */
#include "ui/errorbox.h"

#include "ui/message.h"

#include <QApplication>

namespace ui {
namespace {
int g_commandDepth = 0;
bool g_commandShowedBox = false;
} // namespace

OneErrorBox::OneErrorBox()
{
    // Only the outermost scope clears the flag, so nested scopes share a single box.
    if (g_commandDepth++ == 0)
        g_commandShowedBox = false;
}

OneErrorBox::~OneErrorBox() { --g_commandDepth; }

QString errorBoxText(const db::DbError& error, ErrorLayout layout)
{
    const QString number = QString::number(error.number);
    const QString head = QStringLiteral("错误号码：");
    const QString body = QStringLiteral("错误内容：") + error.description;
    switch (layout) {
    case ErrorLayout::A:
        // For number 5 and description x, layout A gives "错误号码： 5", a CRLF, then "错误内容：x". A
        // negative number gets no blank.
        return head + (error.number >= 0 ? QStringLiteral(" ") : QString()) + number
            + QStringLiteral("\r\n") + body;
    case ErrorLayout::B:
    case ErrorLayout::BInfo:
        return head + number + QStringLiteral("\r\n\r\n") + body;
    case ErrorLayout::C:
        return head + number + QStringLiteral("\r\n") + body;
    case ErrorLayout::D:
        return head + number + body;
    }
    // This is reached only for a value outside the listed enumerators.
    return QString();
}

void ShowErrorBox(const db::DbError& error, ErrorLayout layout)
{
    Icon icon = Icon::None;
    switch (layout) {
    case ErrorLayout::A: icon = Icon::None; break;
    case ErrorLayout::B: icon = Icon::Warning; break;
    case ErrorLayout::BInfo: icon = Icon::Information; break;
    case ErrorLayout::C: icon = Icon::Information; break;
    case ErrorLayout::D: icon = Icon::Warning; break;
    }
    // The command ends after the box: the pointer goes back to normal.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The pointer is restored even when the box is suppressed. Outside any OneErrorBox scope,
    // every call shows its box.
    if (g_commandDepth > 0) {
        if (g_commandShowedBox)
            return;
        g_commandShowedBox = true;
    }
    message(errorBoxText(error, layout), icon, Buttons::Ok);
}

} // namespace ui
