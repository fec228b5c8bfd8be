#include "system/frmmmwh.h"

#include "db/database.h"
#include "system/passwords.h"
#include "system/placement.h"
#include "ui/busy.h"
#include "ui/errorbox.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/shared.h"
#include "ui/widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

Frmmmwh::Frmmmwh(bool superUserChosen, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmmmwh"));
    setWindowTitle(QStringLiteral("系统密码维护"));

    m_optQdmm = new QRadioButton(QStringLiteral("启动登录"), this);
    m_optQdmm->setObjectName(QStringLiteral("OptQdmm"));
    m_optGrmm = new QRadioButton(QStringLiteral("超级用户"), this);
    m_optGrmm->setObjectName(QStringLiteral("OptGrmm"));
    (superUserChosen ? m_optGrmm : m_optQdmm)->setChecked(true);
    m_old = ui::makeLineEdit(this, "TxtOldPass", 10, true);
    m_new = ui::makeLineEdit(this, "TxtNewp", 10, true);
    m_repeat = ui::makeLineEdit(this, "TxtPnew", 10, true);
    m_edit = ui::makeButton(this, "CmdEdit", QStringLiteral("修改(&X)"));
    m_clear = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏(&Q)"));
    m_exit = ui::makeButton(this, "CmdExit", QStringLiteral("退出(&E)"));

    auto* options = new QHBoxLayout;
    options->addWidget(m_optQdmm);
    options->addWidget(m_optGrmm);
    options->addStretch();
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("旧密码"), m_old);
    fields->addRow(QStringLiteral("新密码"), m_new);
    fields->addRow(QStringLiteral("校验"), m_repeat);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_edit);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    // Passwords hold no blanks; Enter moves on only when the box holds something.
    auto notEmpty = [](QLineEdit* box) { return [box] { return !box->text().trimmed().isEmpty(); }; };
    auto* keys = new ui::KeyFlow(this);
    keys->field(m_old, m_new, true, notEmpty(m_old))
        .field(m_new, m_repeat, true, notEmpty(m_new))
        .field(m_repeat, m_edit, true, notEmpty(m_repeat));
    for (QRadioButton* option : {m_optQdmm, m_optGrmm})
        connect(option, &QRadioButton::clicked, this, [this] { m_old->setFocus(); });
    connect(m_edit, &QPushButton::clicked, this, &Frmmmwh::edit);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        Qpcls();
        m_old->setFocus();
    });
    connect(m_exit, &QPushButton::clicked, this, &Frmmmwh::exitWindow);
    setFocusProxy(m_old); // the window opens in the old password

    sys::placeWhenShown(this, 1.0 / 3.0);
    Qpcls();
}

void Frmmmwh::Qpcls()
{
    m_old->clear();
    m_new->clear();
    m_repeat->clear();
    ui::BusyCursor busy;
    bool created = false;
    db::DbError error;
    if (!sys::ensurePasswordRow(created, error)) {
        ui::ShowErrorBox(error);
        return;
    }
    if (created)
        ui::info(QStringLiteral("初次使用系统，系统默认的启动登录密码为9173，超级用户密码为8713。")
                 + QStringLiteral("\r\n\r\n") + QStringLiteral("请将这二个密码予以修改，否则系统不能使用"));
}

void Frmmmwh::clearNew()
{
    m_new->clear();
    m_repeat->clear();
    m_new->setFocus();
}

void Frmmmwh::srqkjy()
{
    srjybl = 1;
    for (QLineEdit* box : {m_old, m_new, m_repeat})
        box->setText(box->text().trimmed());
    if (m_old->text().size() < 4) {
        ui::plain(QStringLiteral("输入旧密码"));
        ui::KeyFlow::focusSelectFirst(m_old, 4);
        return;
    }
    if (m_repeat->text().isEmpty()) {
        ui::plain(QStringLiteral("输入新密码"));
        m_repeat->setFocus();
        return;
    }
    if (m_new->text().isEmpty()) {
        ui::plain(QStringLiteral("输入新密码"));
        m_new->setFocus();
        return;
    }
    if (m_new->text().size() < 4) {
        ui::plain(QStringLiteral("新密码至少要有4位以上"));
        ui::KeyFlow::focusSelectFirst(m_new, 4);
        return;
    }
    if (m_new->text() != m_repeat->text()) {
        ui::plain(QStringLiteral("新密码两次输入有误，重新输入。"));
        clearNew();
        return;
    }
    if (m_optQdmm->isChecked() && m_new->text() == QLatin1String(sys::kFactoryStartPassword)) {
        ui::warn(QStringLiteral("请更改启动登录密码"));
        clearNew();
        return;
    }
    if (m_optGrmm->isChecked() && m_new->text() == QLatin1String(sys::kFactorySuperPassword)) {
        ui::warn(QStringLiteral("请更改超级用户密码"));
        clearNew();
        return;
    }
    srjybl = 0;
}

void Frmmmwh::edit()
{
    srqkjy();
    if (srjybl == 1)
        return;
    ui::BusyCursor busy;
    const sys::PasswordKind kind = m_optGrmm->isChecked() ? sys::PasswordKind::SuperUser
                                                          : sys::PasswordKind::StartUp;
    bool found = false;
    db::DbError error;
    if (!sys::passwordMatches(kind, m_old->text(), found, error)) {
        ui::ShowErrorBox(error);
        return;
    }
    if (!found) {
        ui::warn(QStringLiteral("旧密码输入错误"));
        ui::KeyFlow::focusSelect(m_old);
        return;
    }
    if (!sys::setPassword(kind, m_repeat->text(), error)) {
        ui::ShowErrorBox(error);
        return;
    }
    // No message confirms the change: the emptied boxes are ready for the other password.
    Qpcls();
    m_old->setFocus();
}

void Frmmmwh::exitWindow()
{
    ui::BusyCursor busy;
    sys::Passwords stored;
    db::DbError error;
    if (!sys::readPasswords(stored, error)) {
        ui::ShowErrorBox(error);
        return;
    }
    if (!stored.exists) {
        ui::ShowErrorBox({db::err::NoCurrentRecord, QStringLiteral("无当前记录。")});
        return;
    }
    if (stored.startUp.trimmed() == QLatin1String(sys::kFactoryStartPassword)) {
        ui::warn(QStringLiteral("启动密码没有修改，不能退出密码维护窗口"));
        return;
    }
    if (stored.superUser.trimmed() == QLatin1String(sys::kFactorySuperPassword)) {
        ui::warn(QStringLiteral("管理密码没有修改，不能退出密码维护窗口"));
        return;
    }
    ui::closeFunctionWindow(this);
    UnlockMainMenus();
}
