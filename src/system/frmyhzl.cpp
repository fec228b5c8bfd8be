/*
 * Edits the single user profile: name, sex, ID number, mail address and its password, address and
 * postcode. Qpcls resets the boxes and, when the stored profile is complete, fills them from it.
 * The KeyFlow rules check each field as Enter leaves it. save trims every box, checks them all
 * again in its own order, writes the profile through sys::writeProfile, and closes only when the
 * write succeeds.
 */
#include "system/frmyhzl.h"

#include "db/database.h"
#include "system/profile.h"
#include "system/placement.h"
#include "ui/command.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/shared.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using ui::isMailAddress;

FrmYhzl::FrmYhzl(QWidget* parent) : ui::FunctionWindow(QStringLiteral("FrmYhzl"), QStringLiteral("用户资料编辑"), parent)
{
    m_name = ui::makeLineEdit(this, "TxtYhmc", 10);
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("CboYhxb"));
    m_sex->setEditable(true);
    m_sex->setInsertPolicy(QComboBox::NoInsert);
    m_id = ui::makeLineEdit(this, "TxtSfhm", 20);
    m_mail = ui::makeLineEdit(this, "TxtMail", 40);
    m_pass = ui::makeLineEdit(this, "TxtPass", 20, true);
    m_address = ui::makeLineEdit(this, "TxtLxdz", 30);
    m_post = ui::makeLineEdit(this, "TxtYzbm", 10);
    m_save = ui::makeButton(this, "Command1", QStringLiteral("保存退出"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("姓名"), m_name);
    fields->addRow(QStringLiteral("性别"), m_sex);
    fields->addRow(QStringLiteral("身份证号"), m_id);
    fields->addRow(QStringLiteral("信箱"), m_mail);
    fields->addRow(QStringLiteral("邮箱密码"), m_pass);
    fields->addRow(QStringLiteral("地址"), m_address);
    fields->addRow(QStringLiteral("邮编"), m_post);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // Enter on a field: its check, then the next field with its text selected.
    auto rule = [](QWidget* next, bool swallowSpace, std::function<bool()> valid, QLineEdit* selectOnFail,
                   const QString& message, bool selectOnEntry = false) {
        ui::KeyFlow::Field f;
        f.next = next;
        f.swallowSpace = swallowSpace;
        f.selectOnEntry = selectOnEntry;
        // The check wraps the field's test. On failure it warns with the field's message and, when
        // a box is given, focuses it with its text selected; 性别 gives no box, so only the warning
        // shows.
        f.check = [valid, selectOnFail, message] {
            if (valid())
                return true;
            ui::warn(message);
            if (selectOnFail)
                ui::KeyFlow::focusSelect(selectOnFail);
            return false;
        };
        return f;
    };
    // atLeast counts the text as typed, blanks included, while save trims first: a name " a"
    // passes Enter but is refused by save.
    auto atLeast = [](QLineEdit* box, int n) { return [box, n] { return box->text().size() >= n; }; };
    auto* keys = new ui::KeyFlow(this);
    // The chain follows the form's order and ends on 保存退出. 身份证号 needs 15 characters, 邮编 needs 6,
    // and the other length rules need 2.
    keys->field(m_name, rule(m_sex, true, atLeast(m_name, 2), m_name, QStringLiteral("请输入完整姓名"), true))
        .field(m_sex, rule(m_id, false, [this] { return !m_sex->currentText().isEmpty(); }, nullptr,
                           QStringLiteral("请选择输入会员性别")))
        .field(m_id, rule(m_mail, false, atLeast(m_id, 15), m_id, QStringLiteral("请输入您的身份证号码")))
        .field(m_mail, rule(m_pass, true, [this] { return isMailAddress(m_mail->text()); }, m_mail,
                            QStringLiteral("你的电子信箱输入错误")))
        .field(m_pass, rule(m_address, true, atLeast(m_pass, 2), m_pass, QStringLiteral("至少需要输入2位以上密码")))
        .field(m_address,
               rule(m_post, true, atLeast(m_address, 2), m_address, QStringLiteral("至少需要输入2位以上内容")))
        .field(m_post, rule(m_save, true, atLeast(m_post, 6), m_post, QStringLiteral("邮政编码至少需要输入6位字符")));
    connect(m_save, &QPushButton::clicked, this, &FrmYhzl::save);
    setFocusProxy(m_name); // the window opens in its first field

    Qpcls();
}

void FrmYhzl::place() { sys::placeNow(this, 0.0, sys::twipsToPixels(this, 100)); }

void FrmYhzl::Qpcls()
{
    m_sex->clear();
    m_sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // The list is rebuilt on each call, so 男 is the value shown whenever no complete profile is
    // read.
    m_sex->setCurrentIndex(0);
    for (QLineEdit* box : {m_name, m_id, m_mail, m_pass, m_address, m_post})
        box->clear();
    sys::Profile stored;
    // A failed read or an incomplete profile leaves every box empty, so a partial profile never
    // shows in part.
    if (!ui::runCommand([&stored](db::Db& d) { return sys::readProfile(d, stored); }, ui::ErrorLayout::B)
        || !stored.complete())
        return;
    m_name->setText(stored.name);
    // The box is editable, so setCurrentText puts a stored value other than 男 or 女 into its edit
    // text.
    m_sex->setCurrentText(stored.sex);
    m_id->setText(stored.id);
    m_address->setText(stored.address);
    m_post->setText(stored.post);
    m_mail->setText(stored.mail);
    m_pass->setText(stored.password);
}

namespace {

// Every refusal of the profile is a warning.
void refuseWarning(const QString& text, QWidget* box, ui::Select select = ui::Select::All, int firstN = 0)
{
    ui::refuse(text, ui::Icon::Warning, box, select, firstN);
}

} // namespace

void FrmYhzl::save()
{
    for (QLineEdit* box : {m_name, m_id, m_mail, m_pass, m_address, m_post})
        box->setText(box->text().trimmed());
    // The order differs from the form's: name, ID, address, postcode, mail, then mail password.
    // The first failure stops the save.
    if (m_name->text().size() < 2)
        return refuseWarning(QStringLiteral("输入用户姓名"), m_name, ui::Select::FirstN, 2);
    if (m_id->text().size() < 15)
        return refuseWarning(QStringLiteral("输入用户身份证号码"), m_id, ui::Select::FirstN, 20);
    if (m_address->text().size() < 2)
        return refuseWarning(QStringLiteral("输入用户详细地址"), m_address);
    if (m_post->text().size() < 6)
        return refuseWarning(QStringLiteral("输入用户邮政编码"), m_post, ui::Select::FirstN, 6);
    if (!isMailAddress(m_mail->text()))
        return refuseWarning(QStringLiteral("用户信箱输入错误"), m_mail);
    if (m_pass->text().size() < 2)
        return refuseWarning(QStringLiteral("输入用户密码"), m_pass);

    sys::Profile profile;
    profile.name = m_name->text();
    // The sex is taken from the box's current text, so anything typed into it is saved; save
    // itself does not check it.
    profile.sex = m_sex->currentText();
    profile.id = m_id->text();
    profile.address = m_address->text();
    profile.post = m_post->text();
    profile.mail = m_mail->text();
    profile.password = m_pass->text();
    // When the write fails, the window stays open with what was typed.
    if (ui::runCommand([&profile](db::Db& d) { return sys::writeProfile(d, profile); }, ui::ErrorLayout::B))
        closeWindow();
}
