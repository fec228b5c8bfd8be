/*
 * Shows the birthday reminders: each reset calls BuildBirthdayReminders, then reads the reminder
 * rows into the grid in kReminderOrder and writes a count line above it. The constructor runs one
 * reset, so the list is filled as soon as the window opens. The mail button opens FrmMail, passing
 * "SrtxM". Closing saves the column widths under 112 and clears OpenedFrom and MailOpenedFrom.
 */
#include "contacts/frmsrtx.h"

#include "contacts/birthdayreminders.h"
#include "contacts/birthdaysql.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/shared.h"
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kGridNumber = 112;
}

FrmSrtx::FrmSrtx(QWidget* parent) : ui::FunctionWindow(QStringLiteral("FrmSrtx"), QStringLiteral("生日提醒"), parent)
{
    LabSrtx = new QLabel(this);
    LabSrtx->setObjectName(QStringLiteral("LabSrtx"));
    MSFGrid = new ui::Grid(this);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    MSFGrid->setFormatString(QStringLiteral("<生日|<姓名|<性别|<手机|<联系电话|<说明"));
    // Texts show trimmed; rows order by what is stored.
    MSFGrid->setDisplay(birthdays::shownText);
    CmdPint = ui::makeButton(this, "CmdPint", QStringLiteral("打印(&P)"));
    CmdSend = ui::makeButton(this, "CmdSend", QStringLiteral("发送电子邮件"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("退出(&T)"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {CmdPint, CmdSend, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabSrtx);
    layout->addWidget(MSFGrid, 1);
    layout->addLayout(buttons);

    connect(CmdPint, &QPushButton::clicked, this,
            [this] { birthdays::exportList(*MSFGrid, QStringLiteral("生日提醒清单"), CmdPint); });
    connect(CmdSend, &QPushButton::clicked, this,
            [this] { ui::openFrom(this, QStringLiteral("FrmMail"), QStringLiteral("SrtxM")); });
    connect(CmdExit, &QPushButton::clicked, this, &FunctionWindow::closeWindow);

    ui::GridWidthStore::read(*MSFGrid, kGridNumber);
    Qpcls();
}

QSize FrmSrtx::sizeHint() const { return QSize(MSFGrid->twipsToPixels(12000), 420); }

void FrmSrtx::Qpcls()
{
    MSFGrid->clearRows();
    BuildBirthdayReminders();
    ui::TextRows rows;
    // If the rows cannot be read, the grid stays empty and the label keeps its earlier text.
    if (!birthdays::readReminders(rows))
        return;
    LabSrtx->setText(rows.isEmpty() ? QStringLiteral("没有生日提醒记录")
                                    : QStringLiteral("有 %1 条 生日提醒记录").arg(rows.size()));
    MSFGrid->setRows(std::move(rows), birthdays::sql::kReminderOrder);
}

void FrmSrtx::beforeClose()
{
    ui::GridWidthStore::write(*MSFGrid, kGridNumber);
    // Clearing both marks on close means no window still counts as opened from this one.
    OpenedFrom.clear();
    MailOpenedFrom.clear();
}
