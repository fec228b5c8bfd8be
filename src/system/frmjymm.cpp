/*
 * Asks for the super-user password on behalf of another window and reports the answer to it. ask
 * stores the caller code, disables the caller and shows a dialog that deletes itself on close.
 * confirm checks the typed text against the 管理 column of the single 密码 row and sets PassOk. Every
 * way out passes through finish: 退出, a right password, or the title bar's close box. finish
 * re-enables the caller and calls done at most once.
 */
#include "system/frmjymm.h"

#include "db/database.h"
#include "platform/seams.h"
#include "ui/busy.h"
#include "ui/errorbox.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/shared.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FrmJymm* FrmJymm::ask(QWidget* caller, const QString& passCaller, Done done)
{
    PassCaller = passCaller;
    // The caller is disabled before the dialog exists, so it takes no input while the password is
    // asked; finish enables it again.
    if (caller)
        caller->setEnabled(false);
    auto* dialog = new FrmJymm(caller, std::move(done));
    if (passCaller == QStringLiteral("FXWD"))
        dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->activateWindow();
    ui::KeyFlow::focusSelect(dialog->m_pass);
    return dialog;
}

FrmJymm::FrmJymm(QWidget* caller, Done done)
    : QWidget(ui::mainFrame() ? ui::mainFrame()->frameWidget() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::WindowStaysOnTopHint),
      m_caller(caller), m_done(std::move(done))
{
    setObjectName(QStringLiteral("FrmJymm"));
    setWindowTitle(QStringLiteral("输入管理员密码"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Reset for every dialog, so one that closes without a right password hands done false.
    PassOk = 0;

    m_pass = ui::makeLineEdit(this, "TxtPass", 0, true);
    m_true = ui::makeButton(this, "CmdTrue", QStringLiteral("确认(&O)"));
    m_cancel = ui::makeButton(this, "CmdCane", QStringLiteral("退出(&T)"));

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("密码"), this));
    row->addWidget(m_pass, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_true);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    // The password is taken as typed: blanks are part of it, so the space key is kept.
    auto* keys = new ui::KeyFlow(this);
    keys->field(m_pass, m_true, false, [this] {
        if (m_pass->text().trimmed().size() >= 4)
            return true;
        ui::info(QStringLiteral("请输入四位在上密码"));
        m_pass->setFocus();
        return false;
    });
    connect(m_true, &QPushButton::clicked, this, &FrmJymm::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &FrmJymm::TcWindows);

    // Centred over the main window, its top at a third of the main window's free height.
    adjustSize();
    if (QWidget* main = parentWidget()) {
        const QRect area = main->geometry();
        ui::placeIn(this, area.size(), 1.0 / 3.0);
        // placeIn places the dialog within a box of the main window's size at the origin; the move
        // then shifts it by the main window's own top-left corner.
        move(pos() + area.topLeft());
    }
}

void FrmJymm::confirm()
{
    ui::BusyCursor busy;
    db::Rows rows;
    {
        db::Db database;
        // The database goes out of scope before any message is shown or the program ends.
        if (!database.ok() || !database.query(QStringLiteral("SELECT 使用, 管理 FROM 密码"), {}, rows)) {
            ui::ShowErrorBox(database.error());
            return;
        }
    }
    if (rows.size() != 1) {
        // Without exactly one password row the private records cannot be guarded.
        ui::plain(QStringLiteral("系统发生错误"));
        platform::endProgram(1);
        return;
    }
    // The typed text is compared as typed: a blank before or after makes it wrong.
    const QVariant stored = rows.first().value(1);
    if (stored.isNull() || m_pass->text() != stored.toString().trimmed()) {
        ui::plain(QStringLiteral("密码输入错误"));
        ui::KeyFlow::focusSelect(m_pass);
        return;
    }
    PassOk = 1;
    TcWindows();
}

void FrmJymm::TcWindows()
{
    // finish runs before close, so the caller is enabled again as the dialog goes. The closeEvent
    // that close raises then finds m_finished set and does nothing more.
    finish();
    close();
}

void FrmJymm::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_caller) {
        m_caller->setEnabled(true);
        m_caller->activateWindow();
    }
    if (m_done)
        m_done(PassOk == 1);
}

void FrmJymm::closeEvent(QCloseEvent* event)
{
    // The title bar's close box answers as 退出(&T) does.
    finish();
    event->accept();
}
