/*
 * Changes either stored password after checking the old one. Qpcls empties the three boxes and
 * makes sure the 密码 row exists, and it tells the user the factory values when it had to add that
 * row. srqkjy trims and checks the boxes in a fixed order. edit then matches the old password and
 * writes the new one through a single runCommand. exitWindow lets the window close only once
 * neither stored password equals its factory value.
 */
#include "system/frmmmwh.h"

#include "db/database.h"
#include "system/passwords.h"
#include "system/placement.h"
#include "ui/command.h"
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

Frmmmwh::Frmmmwh(bool superUserChosen, QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("Frmmmwh"), QStringLiteral("系统密码维护"), parent)
{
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
    // Lengths and the match of the two new boxes are checked only by srqkjy on 修改.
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

    Qpcls();
}

void Frmmmwh::place() { sys::placeNow(this, 1.0 / 3.0); }

void Frmmmwh::Qpcls()
{
    m_old->clear();
    m_new->clear();
    m_repeat->clear();
    bool created = false;
    // Runs on opening, on 清屏 and after each stored change. If the row cannot be checked, the boxes
    // stay empty and this method shows no message of its own.
    if (!ui::runCommand([&created](db::Db& d) { return sys::ensurePasswordRow(d, created); }))
        return;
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

bool Frmmmwh::srqkjy()
{
    // Trimming writes back into the boxes, so the user sees what is checked, and edit later stores
    // the trimmed text.
    for (QLineEdit* box : {m_old, m_new, m_repeat})
        box->setText(box->text().trimmed());
    if (m_old->text().size() < 4)
        return ui::refuse(QStringLiteral("输入旧密码"), ui::Icon::None, m_old, ui::Select::FirstN, 4);
    // The repeat box is checked before the new one: with both empty, the focus lands on 校验, not on
    // 新密码.
    if (m_repeat->text().isEmpty())
        return ui::refuse(QStringLiteral("输入新密码"), ui::Icon::None, m_repeat, ui::Select::None);
    if (m_new->text().isEmpty())
        return ui::refuse(QStringLiteral("输入新密码"), ui::Icon::None, m_new, ui::Select::None);
    if (m_new->text().size() < 4)
        return ui::refuse(QStringLiteral("新密码至少要有4位以上"), ui::Icon::None, m_new, ui::Select::FirstN, 4);
    // These refusals empty both new boxes and start them again.
    const auto startAgain = [this](const QString& text, ui::Icon icon) {
        ui::message(text, icon);
        clearNew();
        return false;
    };
    // From here on, a refusal empties both new boxes. For example, a new "abcd" with a repeat
    // "abce" clears both and focuses 新密码, while the old password stays.
    if (m_new->text() != m_repeat->text())
        return startAgain(QStringLiteral("新密码两次输入有误，重新输入。"), ui::Icon::None);
    // Each password is held only against its own factory value, the one chosen by the option.
    if (m_optQdmm->isChecked() && m_new->text() == QLatin1String(sys::kFactoryStartPassword))
        return startAgain(QStringLiteral("请更改启动登录密码"), ui::Icon::Warning);
    if (m_optGrmm->isChecked() && m_new->text() == QLatin1String(sys::kFactorySuperPassword))
        return startAgain(QStringLiteral("请更改超级用户密码"), ui::Icon::Warning);
    return true;
}

void Frmmmwh::edit()
{
    if (!srqkjy())
        return;
    const sys::PasswordKind kind = m_optGrmm->isChecked() ? sys::PasswordKind::SuperUser
                                                          : sys::PasswordKind::StartUp;
    // The old password must match before the new one is stored, in one step.
    bool found = false;
    const bool done = ui::runCommand([&](db::Db& d) {
        // A mismatch is no command failure: the lambda returns true without writing, and
        // found=false then leads to the refusal below.
        if (!sys::passwordMatches(d, kind, m_old->text(), found))
            return false;
        // m_repeat equals m_new here, as srqkjy has checked.
        return !found || sys::setPassword(d, kind, m_repeat->text());
    });
    if (!done)
        return;
    if (!found) {
        ui::refuse(QStringLiteral("旧密码输入错误"), ui::Icon::Warning, m_old);
        return;
    }
    // No message confirms the change: the emptied boxes are ready for the other password.
    Qpcls();
    m_old->setFocus();
}

void Frmmmwh::exitWindow()
{
    sys::Passwords stored;
    if (!ui::runCommand([&stored](db::Db& d) { return sys::readPasswords(d, stored); }))
        return;
    // Without a row, the window stays open and shows the no-current-record error.
    if (!stored.exists) {
        ui::ShowErrorBox({db::err::NoCurrentRecord, QStringLiteral("无当前记录。")});
        return;
    }
    // The stored values are trimmed before the comparison, so a factory value with trailing blanks
    // still keeps the window open.
    if (stored.startUp.trimmed() == QLatin1String(sys::kFactoryStartPassword)) {
        ui::warn(QStringLiteral("启动密码没有修改，不能退出密码维护窗口"));
        return;
    }
    if (stored.superUser.trimmed() == QLatin1String(sys::kFactorySuperPassword)) {
        ui::warn(QStringLiteral("管理密码没有修改，不能退出密码维护窗口"));
        return;
    }
    closeWindow();
}
