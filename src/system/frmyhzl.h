#pragma once
// FrmYhzl, the user's profile ("用户资料编辑"): the name the login window shows and the mailbox
// and mailbox password the mail window sends with. One row of 用户资料.

#include "ui/functionwindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class FrmYhzl : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmYhzl(QWidget* parent = nullptr);

protected:
    // Centred, its top 100 twips down.
    void place() override;

private:
    void Qpcls();
    void save(); // 保存退出

    QLineEdit* m_name;    // TxtYhmc
    QComboBox* m_sex;     // CboYhxb
    QLineEdit* m_id;      // TxtSfhm
    QLineEdit* m_mail;    // TxtMail
    QLineEdit* m_pass;    // TxtPass
    QLineEdit* m_address; // TxtLxdz
    QLineEdit* m_post;    // TxtYzbm
    QPushButton* m_save;  // Command1
};
