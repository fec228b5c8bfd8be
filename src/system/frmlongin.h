#pragma once
// FrmLongin, the login window ("系统登录身份校验"): shows the user's name, asks the start-up
// password and cycles the colour of its welcome caption.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class FrmLongin : public QWidget {
    Q_OBJECT
public:
    explicit FrmLongin(QWidget* parent = nullptr);

    // The caption colour cycle: the number kept in the label's "Tag" property moves
    // Color1 -> Color2 -> Color3 -> Color1 (anything else, an empty Tag too, goes to Color1),
    // and the label takes that colour of the classic 16-colour palette.
    static void Chc(QLabel* Cont, int Color1, int Color2, int Color3);
    // The classic 16-colour palette (0 black ... 9 light blue, 12 light red, 14 yellow, 15 white).
    static QColor QBColor(int number);

signals:
    // The password was right and the window has closed: the reminders are built next and the
    // main window's menus unlocked.
    void loggedIn();
    // 退出系统(&C): the window has closed and the program is to end with the main window.
    void exitChosen();

protected:
    // The window closes only through its own two commands.
    void closeEvent(QCloseEvent* event) override;

private:
    void Qpcls();
    void closeWindow();
    void enter(); // 进入系统(&G)

    QLabel* m_caption;
    QLabel* m_user;
    QLineEdit* m_pass;
    QPushButton* m_enter;
    QPushButton* m_exit;
    QTimer* m_timer;
    bool m_closing = false;
};
