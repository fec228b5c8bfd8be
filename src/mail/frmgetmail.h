#pragma once
// FrmGetMail, "接收信件": shows the messages waiting in the user's mailbox one at a time,
// keeps chosen ones in 收信 (their senders going into the mail address book), deletes one
// from the mailbox after the super-user password, and lists, searches, opens and deletes
// the kept messages on its second page.
//
// The mailbox is read over POP3 (mail/pop3client.h). Each activation (the window's first
// showing, and its return after the password dialog) signs on again, fetches the list and
// shows the first message; a message is downloaded only the first time it is shown during
// the window's visit.

#include "mail/mimedecode.h"
#include "mail/pop3client.h"
#include "ui/functionwindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace ui {
class Grid;
}

class FrmGetMail : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmGetMail(QWidget* parent = nullptr);
    ~FrmGetMail() override;

    // Signs on, fetches every message and shows the first one.
    void activateMailbox();
    int position() const { return m_position; }
    mail::Pop3Client& client() { return m_client; }

Q_SIGNALS:
    // An activation has ended (after its last message box).
    void mailboxShown();

protected:
    void beforeClose() override;
    void place() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool signOn();
    void DisplayMessage();
    bool GetMailJy();
    void MsfgAdd();
    void Qpcls();
    void CmdPrev_Click();
    void CmdNext_Click();
    void CmdSave_Click();
    void CmdDele_Click();
    void CmdDezl_Click();
    void CmdFind_Click();
    void CmdQcls_Click();
    void gridClicked(int row);

    QTabWidget* SSTab1;
    QLineEdit* TxtName;
    QLineEdit* TxtDess;
    QLineEdit* TxtBtnr;
    QPlainTextEdit* TxtZwnr;
    QLabel* lblGetMailDate;
    QLabel* lblMsgCount;
    QLineEdit* TxtXjsl;
    ui::Grid* MSFGrid;
    QPushButton* CmdPrev;
    QPushButton* CmdNext;
    QPushButton* CmdSave;
    QPushButton* CmdDele;
    QPushButton* CmdDezl;
    QPushButton* CmdFind;
    QPushButton* CmdQcls;
    QPushButton* CmdGetM;
    QPushButton* CmdExit;
    QProgressBar* m_progress;

    QString MailSj;
    qint16 jybl = 1;

    mail::Pop3Client m_client;
    int m_position = 0;
    bool m_activated = false;
};
