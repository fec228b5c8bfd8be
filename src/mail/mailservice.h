#pragma once
// Where the inbox finds its mailbox: the settings in table 收信设置, the defaults taken from
// the user's profile (信箱, 密码; server "pop." + the domain), and the logon dialog that asks
// for them the first time or after the server refused them.

#include "mail/pop3client.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace mail {

// The stored settings; found is false when none are stored yet. A failing read is shown in
// the common error box and gives false.
bool readSettings(Pop3Settings& settings, bool& found);
// Stores the settings (the table's single row). False after the error box.
bool writeSettings(const Pop3Settings& settings);
// What the dialog proposes without stored settings: the profile's mailbox and password.
Pop3Settings profileDefaults();

// Asks the user for the settings, starting from those given; true when confirmed. Tests
// replace the dialog through setLogonAsker (an empty function puts the dialog back).
using LogonAsker = std::function<bool(QWidget* parent, Pop3Settings& settings)>;
bool askLogon(QWidget* parent, Pop3Settings& settings);
void setLogonAsker(LogonAsker asker);

// The security choices as stored in 收信设置.安全.
QString securityCode(Security security);
Security securityFromCode(const QString& code);

class MailLogonDialog : public QDialog {
    Q_OBJECT
public:
    MailLogonDialog(const Pop3Settings& settings, QWidget* parent = nullptr);
    Pop3Settings settings() const;

private:
    void accept() override;

    Pop3Settings m_settings;
    QLineEdit* m_server;
    QSpinBox* m_port;
    QComboBox* m_security;
    QLineEdit* m_account;
    QLineEdit* m_password;
};

} // namespace mail
