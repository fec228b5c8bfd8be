#pragma once
// Frmmmwh, password maintenance ("系统密码维护"): changes the start-up or the super-user
// password and cannot be left through its exit while either is still the factory value.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;

class Frmmmwh : public QWidget {
    Q_OBJECT
public:
    // superUserChosen: open with 超级用户 selected instead of 启动登录.
    explicit Frmmmwh(bool superUserChosen = false, QWidget* parent = nullptr);

    // 1 while the last validation rejected the input, 0 when it accepted it.
    qint16 srjybl = 0;

private:
    void Qpcls();
    void srqkjy();
    void edit();      // 修改(&X)
    void exitWindow(); // 退出(&E)
    // Empties both new-password boxes and puts the focus into the first.
    void clearNew();

    QRadioButton* m_optQdmm;
    QRadioButton* m_optGrmm;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_repeat;
    QPushButton* m_edit;
    QPushButton* m_clear;
    QPushButton* m_exit;
};
