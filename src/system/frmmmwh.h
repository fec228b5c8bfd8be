#pragma once
// Frmmmwh, password maintenance ("系统密码维护"): changes the start-up or the super-user
// password and cannot be left through its exit while either is still the factory value.

#include "ui/functionwindow.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class Frmmmwh : public ui::FunctionWindow {
    Q_OBJECT
public:
    // superUserChosen: open with 超级用户 selected instead of 启动登录.
    explicit Frmmmwh(bool superUserChosen = false, QWidget* parent = nullptr);

protected:
    // Centred, its top at a third of the free height.
    void place() override;

private:
    void Qpcls();
    // The input check: true when the boxes hold a change that may be stored.
    bool srqkjy();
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
