#include "system/frmyhzl.h"

#include "db/database.h"
#include "system/placement.h"
#include "ui/busy.h"
#include "ui/errorbox.h"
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

FrmYhzl::FrmYhzl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmYhzl"));
    setWindowTitle(QStringLiteral("用户资料编辑"));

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
    auto atLeast = [](QLineEdit* box, int n) { return [box, n] { return box->text().size() >= n; }; };
    auto* keys = new ui::KeyFlow(this);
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

    sys::placeWhenShown(this, 0.0, sys::twipsToPixels(this, 100));
    Qpcls();
}

void FrmYhzl::Qpcls()
{
    m_sex->clear();
    m_sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    m_sex->setCurrentIndex(0);
    for (QLineEdit* box : {m_name, m_id, m_mail, m_pass, m_address, m_post})
        box->clear();
    ui::BusyCursor busy;
    db::Db database;
    const bool ran = database.ok()
        && database.forEach(QStringLiteral("SELECT * FROM 用户资料 ORDER BY rowid LIMIT 1"), {},
                            [this](const db::Row& row) {
                                if (row.isNull(0))
                                    return false;
                                m_name->setText(row.text(0));
                                m_sex->setCurrentText(row.text(1));
                                m_id->setText(row.text(2));
                                m_address->setText(row.text(3));
                                m_post->setText(row.text(4));
                                m_mail->setText(row.text(5));
                                m_pass->setText(row.text(6));
                                return false;
                            });
    if (!ran)
        ui::ShowErrorBox(database.error(), ui::ErrorLayout::B);
}

void FrmYhzl::save()
{
    for (QLineEdit* box : {m_name, m_id, m_mail, m_pass, m_address, m_post})
        box->setText(box->text().trimmed());
    if (m_name->text().size() < 2) {
        ui::warn(QStringLiteral("输入用户姓名"));
        ui::KeyFlow::focusSelectFirst(m_name, 2);
        return;
    }
    if (m_id->text().size() < 15) {
        ui::warn(QStringLiteral("输入用户身份证号码"));
        ui::KeyFlow::focusSelectFirst(m_id, 20);
        return;
    }
    if (m_address->text().size() < 2) {
        ui::warn(QStringLiteral("输入用户详细地址"));
        ui::KeyFlow::focusSelect(m_address);
        return;
    }
    if (m_post->text().size() < 6) {
        ui::warn(QStringLiteral("输入用户邮政编码"));
        ui::KeyFlow::focusSelectFirst(m_post, 6);
        return;
    }
    if (!isMailAddress(m_mail->text())) {
        ui::warn(QStringLiteral("用户信箱输入错误"));
        ui::KeyFlow::focusSelect(m_mail);
        return;
    }
    if (m_pass->text().size() < 2) {
        ui::warn(QStringLiteral("输入用户密码"));
        ui::KeyFlow::focusSelect(m_pass);
        return;
    }

    ui::BusyCursor busy;
    db::Db database;
    const QVariantList values = {m_name->text(), m_sex->currentText(), m_id->text(), m_address->text(),
                                 m_post->text(), m_mail->text(), m_pass->text()};
    bool exists = false;
    bool saved = database.ok() && database.exists(QStringLiteral("SELECT 1 FROM 用户资料"), {}, exists);
    if (saved && exists)
        saved = database.exec(QStringLiteral("UPDATE 用户资料 SET 姓名 = ?, 性别 = ?, 身份 = ?, 地址 = ?, "
                                             "邮编 = ?, 信箱 = ?, 密码 = ? "
                                             "WHERE rowid = (SELECT MIN(rowid) FROM 用户资料)"),
                              values);
    else if (saved)
        saved = database.exec(QStringLiteral("INSERT INTO 用户资料 (姓名, 性别, 身份, 地址, 邮编, 信箱, 密码) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              values);
    if (!saved) {
        ui::ShowErrorBox(database.error(), ui::ErrorLayout::B);
        return;
    }
    ui::closeFunctionWindow(this);
    UnlockMainMenus();
}
