/*
 * Keeps the POP3 receive settings in the single-row table 收信设置 and asks the user for them.
 * readSettings and writeSettings run inside ui::runCommand, and each first runs the statements of
 * db::addedTableStatements so that the table exists. The security choice is stored as a text code,
 * which securityCode and securityFromCode translate in both directions. profileDefaults builds a
 * starting point from the profile's mailbox and password. askLogon shows MailLogonDialog unless
 * another asker was installed with setLogonAsker; the dialog writes back only the fields it edits.
 */
#include "mail/mailservice.h"

#include "db/database.h"
#include "db/schema.h"
#include "system/profile.h"
#include "ui/command.h"
#include "ui/message.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace mail {
namespace {

// Empty by default, so askLogon shows the dialog; once set, it serves every later call until an
// empty function is set again.
LogonAsker g_asker;

// A file restored from an older backup may lack the table until the next start.
bool ensureTable(db::Db& database)
{
    // Stops at the first statement that fails, so later statements are not run and the caller
    // skips its read or write.
    for (const QString& statement : db::addedTableStatements())
        if (!database.exec(statement))
            return false;
    return true;
}

} // namespace

QString securityCode(Security security)
{
    // Tls and any value not named fall through to "TLS", so every Security value yields a code.
    switch (security) {
    case Security::StartTls: return QStringLiteral("STLS");
    case Security::Plain: return QStringLiteral("PLAIN");
    case Security::Tls: break;
    }
    return QStringLiteral("TLS");
}

// An empty or unknown code reads as Tls, so a stored value other than "STLS" or "PLAIN" never
// fails to convert.
Security securityFromCode(const QString& code)
{
    if (code == QStringLiteral("STLS"))
        return Security::StartTls;
    if (code == QStringLiteral("PLAIN"))
        return Security::Plain;
    return Security::Tls;
}

bool readSettings(Pop3Settings& settings, bool& found)
{
    // Reset first, so an empty table or a failed read leaves found false.
    found = false;
    return ui::runCommand([&](db::Db& database) {
        return ensureTable(database)
            && database.forEach(QStringLiteral("SELECT 服务器, 端口, 安全, 帐号, 密码, 证书 FROM 收信设置"), {},
                                [&](const db::Row& row) {
                                    // Texts are trimmed; the password is taken as stored.
                                    settings.server = row.text(0).trimmed();
                                    settings.security = securityFromCode(row.text(2).trimmed());
                                    // A NULL port becomes the usual port for the stored security,
                                    // for example 995 for "TLS" and 110 for "STLS" or "PLAIN".
                                    settings.port = row.isNull(1) ? defaultPort(settings.security)
                                                                  : int(row.integer(1));
                                    settings.account = row.text(3).trimmed();
                                    settings.password = row.text(4);
                                    settings.trustedCertificate = row.text(5).trimmed();
                                    // Set only inside the row callback, so found is true only when
                                    // forEach hands over a row.
                                    found = true;
                                    return false;
                                });
    });
}

bool writeSettings(const Pop3Settings& settings)
{
    return ui::runCommand([&](db::Db& database) {
        // Column names and values pair by position. The port goes in as a number and the security
        // as its code; the password is stored untrimmed, unlike the other texts.
        return ensureTable(database)
            && ui::writeSingleRow(database, QStringLiteral("收信设置"),
                                  {QStringLiteral("服务器"), QStringLiteral("端口"), QStringLiteral("安全"),
                                   QStringLiteral("帐号"), QStringLiteral("密码"), QStringLiteral("证书")},
                                  {settings.server.trimmed(), settings.port, securityCode(settings.security),
                                   settings.account.trimmed(), settings.password,
                                   settings.trustedCertificate.trimmed()});
    });
}

Pop3Settings profileDefaults()
{
    // Default-constructed settings come back unchanged when the database, the profile read or the
    // profile itself is missing.
    Pop3Settings settings;
    db::Db database;
    sys::Profile profile;
    if (!database.ok() || !sys::readProfile(database, profile) || !profile.exists)
        return settings;
    const QString address = profile.mail.trimmed();
    settings.account = address;
    settings.password = profile.password.trimmed();
    const qsizetype at = address.indexOf(u'@');
    // A server is guessed only when text follows the '@'; a mailbox with a trailing '@' or none
    // leaves the server empty.
    if (at >= 0 && at + 1 < address.size())
        settings.server = QStringLiteral("pop.") + address.mid(at + 1);
    return settings;
}

bool askLogon(QWidget* parent, Pop3Settings& settings)
{
    // An installed asker replaces the dialog completely and edits settings in place.
    if (g_asker)
        return g_asker(parent, settings);
    MailLogonDialog dialog(settings, parent);
    // On cancel, settings stays exactly as it was passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return true;
}

void setLogonAsker(LogonAsker asker) { g_asker = std::move(asker); }

MailLogonDialog::MailLogonDialog(const Pop3Settings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("MailLogon"));
    setWindowTitle(QStringLiteral("收信服务器登录"));
    m_server = ui::makeLineEdit(this, "TxtServer", 100);
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("TxtPort"));
    m_port->setRange(1, 65535);
    m_security = new QComboBox(this);
    m_security->setObjectName(QStringLiteral("CboSecurity"));
    m_security->addItem(QStringLiteral("SSL/TLS 加密（端口 995）"), securityCode(Security::Tls));
    m_security->addItem(QStringLiteral("STLS 加密（端口 110）"), securityCode(Security::StartTls));
    m_security->addItem(QStringLiteral("不加密（密码明文传送）"), securityCode(Security::Plain));
    m_account = ui::makeLineEdit(this, "TxtAccount", 100);
    m_password = ui::makeLineEdit(this, "TxtPassword", 100, true);

    m_server->setText(settings.server);
    // findData picks the item whose data matches the stored code; the items are listed as TLS,
    // STLS, plain.
    m_security->setCurrentIndex(m_security->findData(securityCode(settings.security)));
    // A port of zero or less is replaced by the usual port of the given security.
    m_port->setValue(settings.port > 0 ? settings.port : defaultPort(settings.security));
    m_account->setText(settings.account);
    m_password->setText(settings.password);
    // Choosing a security moves the port along while it still is the other choice's usual one.
    connect(m_security, &QComboBox::currentIndexChanged, this, [this] {
        const Security chosen = securityFromCode(m_security->currentData().toString());
        // Only 995 and 110 count as usual ports. Switching to STLS with 995 shown sets 110, while
        // a custom port such as 2995 is left alone.
        if (m_port->value() == 995 || m_port->value() == 110)
            m_port->setValue(defaultPort(chosen));
    });

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("收信服务器"), m_server);
    form->addRow(QStringLiteral("端口"), m_port);
    form->addRow(QStringLiteral("安全连接"), m_security);
    form->addRow(QStringLiteral("帐号"), m_account);
    form->addRow(QStringLiteral("密码"), m_password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &MailLogonDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MailLogonDialog::reject);
}

Pop3Settings MailLogonDialog::settings() const
{
    // Starts from the settings given to the constructor, so fields the dialog does not show, such
    // as trustedCertificate, pass through unchanged.
    Pop3Settings s = m_settings;
    s.server = m_server->text().trimmed();
    s.port = m_port->value();
    s.security = securityFromCode(m_security->currentData().toString());
    s.account = m_account->text().trimmed();
    s.password = m_password->text();
    return s;
}

// Keeps the dialog open while the server or the account is blank after trimming; an empty password
// is accepted.
void MailLogonDialog::accept()
{
    if (m_server->text().trimmed().isEmpty()) {
        ui::refuse(QStringLiteral("请输入收信服务器"), ui::Icon::Information, m_server);
        return;
    }
    if (m_account->text().trimmed().isEmpty()) {
        ui::refuse(QStringLiteral("请输入收信帐号"), ui::Icon::Information, m_account);
        return;
    }
    QDialog::accept();
}

} // namespace mail
