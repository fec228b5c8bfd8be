/*
 * Builds a small FunctionWindow with a notice naming the caption and an exit button that closes it
 * through FunctionWindow::closeWindow.
 */
#include "ui/placeholder.h"

#include "ui/shared.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ui {

PlaceholderWindow::PlaceholderWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : FunctionWindow(objectName, caption, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("“%1”功能正在建设中，敬请期待。").arg(caption), this);
    label->setObjectName(QStringLiteral("LabInfo"));
    layout->addWidget(label);
    auto* exit = makeButton(this, "CmdExit", QStringLiteral("退出(&E)"));
    // The button sits at the right edge, below the notice.
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &FunctionWindow::closeWindow);
}

} // namespace ui
