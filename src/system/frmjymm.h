#pragma once
// FrmJymm, the super-user password dialog ("输入管理员密码"). A window about to show private
// or hidden records calls FrmJymm::ask with its caller code; the dialog disables the caller,
// keeps itself above every other window, and when it closes (accepted, refused or cancelled)
// re-enables the caller and calls done(accepted) there. PassCaller and PassOk hold the code
// and the answer (1 = accepted) as well.
//
// Caller codes: "TXL" FrmFriend, "WZ" FrmDswz, "STRA" FrmIedress, "FXWD" FrmGetMail (modal),
// "JSB" FrmSjjl, "SRCX" FrmSrSeek, "XCCX" FrmSwSeek.

#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

class FrmJymm : public QWidget {
    Q_OBJECT
public:
    using Done = std::function<void(bool accepted)>;
    // Shows the dialog for caller; modal only for the inbox ("FXWD").
    static FrmJymm* ask(QWidget* caller, const QString& passCaller, Done done);

private:
    FrmJymm(QWidget* caller, Done done);
    // Unloads the dialog, re-enables the caller and applies the answer there.
    void TcWindows();
    void confirm();      // 确认(&O)
    void finish();       // re-enables the caller and hands it the answer, once
    void closeEvent(QCloseEvent* event) override;

    QPointer<QWidget> m_caller;
    bool m_finished = false;
    Done m_done;
    QLineEdit* m_pass = nullptr;
    QPushButton* m_true = nullptr;
    QPushButton* m_cancel = nullptr;
};
