#pragma once
// FrmMail, "电子邮件发送程序": composes one message and sends a copy to each chosen
// correspondent of the mail address book, one SMTP conversation per recipient, first to
// last, while the window stays responsive. Keeps a log of sent mail (发信) on its second
// page, from which a message can be reloaded and sent again.

#include "mail/smtpsession.h"
#include "ui/functionwindow.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class BusyCursor;
class Grid;
class KeyFlow;
} // namespace ui

class FrmMail : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmMail(QWidget* parent = nullptr);
    ~FrmMail() override;

    // Reloads the recipient list from the mail address book (all selections are lost).
    void lisMail();
    bool sending() const { return m_session != nullptr; }

Q_SIGNALS:
    // A send run has ended (after its last message box).
    void sendDone();

protected:
    void beforeClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Qpcls();
    void MsfAdd();
    bool GetMailJy();
    bool senderExitRule();
    void CmdSend_Click();
    void CmdDele_Click();
    void gridClicked(int row);

    // The send run: one recipient after another.
    struct Recipient {
        QString name;
        QString address; // empty: the name has no row in the address book
    };
    void sendNext();
    void recipientDone(bool accepted, const QString& failure);
    void finishRun();
    void setCommandsEnabled(bool enabled);

    QTabWidget* SSTab1;
    QLineEdit* TxtFrom;
    QLineEdit* TxtPwd;
    QListWidget* LisName;
    QLineEdit* TxtTo;
    QLineEdit* TxtSubject;
    QPlainTextEdit* TxtContent;
    QLineEdit* TxtSmtpServer;
    QLineEdit* TxtSmtpPort;
    QLineEdit* TxtUser;
    QCheckBox* ChkSmtp;
    QPlainTextEdit* TxtServerInf;
    ui::Grid* MSFGrid;
    QPushButton* CmdSend;
    QPushButton* CmdQcls;
    QPushButton* CmdDele;
    QPushButton* CmdMail;
    QPushButton* CmdExit;
    ui::KeyFlow* m_keys;

    QString SentTime;
    bool m_inExitRule = false;

    // State of a send run.
    mail::SmtpSession* m_session = nullptr;
    std::unique_ptr<ui::BusyCursor> m_busy;
    QList<Recipient> m_queue;
    QStringList m_accepted;   // names whose copy the server accepted
    QStringList m_failures;   // one line per recipient without a copy
    mail::SmtpServer m_server;
    mail::SmtpMessage m_message;
};
