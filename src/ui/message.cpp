/*
 * message either hands a description of the box to the installed handler, or builds and runs a
 * modal QMessageBox over the active window, mapping the Icon, Buttons and Answer enums to and from
 * Qt's. fitTitle widens a box so the title bar has room for its name.
 */
#include "ui/message.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace ui {
namespace {
// Empty until setMessageHandler installs a handler; while it is empty, real boxes are shown.
MessageHandler g_handler;

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Buttons b)
{
    switch (b) {
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}
} // namespace

Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    if (g_handler)
        return g_handler(MessageRecord{text, icon, buttons, title});
    // The active window becomes the parent, and it may be null.
    QMessageBox box(toQt(icon), title, text, toQt(buttons), QApplication::activeWindow());
    fitTitle(box);
    // A busy pointer left by the command that asks must not hide the box's buttons.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Pushing an arrow onto the override-cursor stack and popping it afterwards leaves the
    // caller's busy cursor in place.
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Ok, and any other result such as a box closed without a button, gives Ok, except in a Yes/No
    // box, where it counts as No.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

void fitTitle(QMessageBox& box)
{
    // The title bar shows the program's name (the boxes' own titles are empty); room for it
    // and for the window manager's buttons beside it.
    const QString name = box.windowTitle().isEmpty() ? QApplication::applicationDisplayName() : box.windowTitle();
    // Example: a name 100 pixels wide with an average character width of 7 pixels asks for 184
    // pixels.
    const int width = box.fontMetrics().horizontalAdvance(name) + 12 * box.fontMetrics().averageCharWidth();
    // The spacer takes a new bottom row spanning every column, so the box is at least that wide; a
    // layout that is not a grid is left as it is.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void setMessageHandler(MessageHandler handler) { g_handler = std::move(handler); }

} // namespace ui
