// The main window: its toolbar and menus, dispatch with the lock while a function window is
// open, the two online questions, the refused close, the exit commands and the background
// picture; and the first-use road from an empty data root to an unlocked main window.

#include "support/testenv.h"

#include "app/mainwindow.h"
#include "app/startup.h"
#include "db/database.h"
#include "system/frmjymm.h"
#include "system/frmpict.h"
#include "ui/shared.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QSettings>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

using test::child;

namespace {

// Enabled state of the four command groups that the lock changes: the query menu, the system menu,
// the exit action and the toolbar. The tests compare all four at once with the constants below.
struct Commands {
    bool query, system, exit, toolbar;
    bool operator==(const Commands&) const = default;
};

// Finds each command by its object name. When the data exchange menu's state differs from the
// query menu's, the running test fails, so the returned value holds only the query menu's state.
Commands commands(MDIFzcyhtj& w)
{
    // The data exchange menu follows the query menu.
    if (child<QMenu>(&w, QStringLiteral("数据交换"))->menuAction()->isEnabled()
        != child<QMenu>(&w, QStringLiteral("查询浏览"))->menuAction()->isEnabled())
        QTest::qFail("数据交换 and 查询浏览 differ", __FILE__, __LINE__);
    return {child<QMenu>(&w, QStringLiteral("查询浏览"))->menuAction()->isEnabled(),
            child<QMenu>(&w, QStringLiteral("系统维护"))->menuAction()->isEnabled(),
            child<QAction>(&w, QStringLiteral("退出系统"))->isEnabled(),
            child<QToolBar>(&w, QStringLiteral("ProgBar"))->isEnabled()};
}

const Commands kUnlocked{true, true, true, true};
const Commands kLocked{false, false, false, false};
// The state during first use: only the system menu and the exit action are enabled. firstUseRoad
// expects it once the passwords and the profile have been saved.
const Commands kFirstUse{false, true, true, false};

// Where a function window places itself, when not at a fraction of the free height.
constexpr double kTwips100 = -1;
// Both markers are negative, so they can never equal a real fraction of the free height.
constexpr double kAnywhere = -2;

QWidget* openChild(MDIFzcyhtj& w)
{
    const auto subs = w.mdiArea()->subWindowList();
    // Null unless exactly one sub-window is open, so a second window opened by mistake makes the
    // checks fail.
    return subs.size() == 1 ? subs.first()->widget() : nullptr;
}

void click(QWidget* window, const char* button)
{
    QTest::mouseClick(child<QPushButton>(window, QString::fromUtf8(button)), Qt::LeftButton);
}

// The window the start-up left open on top of the main window, when it is a top-level one.
QWidget* topLevel(const QString& name)
{
    // Only visible windows count, so a login window that is hidden but not yet deleted reads as
    // gone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void toolbar();
    void menus();
    void dispatchLocksUntilExit_data();
    void dispatchLocksUntilExit();
    void onlineQuestion_data();
    void onlineQuestion();
    void closeIsRefused();
    void exitCommands_data();
    void exitCommands();
    void backgroundPicture();
    void superUserDialogOverMainWindow();
    void firstUseRoad();
    void factorySuperUserOpensPasswordsWithSuperUser();
    void loginExitClosesMainWindow();
    void rememberedStateAndTallWindows();
};

void TestMainWindow::toolbar()
{
    test::TestEnv env;
    MDIFzcyhtj w;
    auto* bar = child<QToolBar>(&w, QStringLiteral("ProgBar"));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    const QStringList captions = {"通讯录", "发信", "收信", "信址", "网址", "行程", "文摘",
                                  "法律", "事务", "生日", "密码", "备份", "设定", "关闭"};
    const QStringList keys = {"通信", "发信", "收信", "信址", "网址", "行程", "文摘",
                              "法律", "事务", "生日", "密码", "备份", "设定", "退出"};
    const QStringList tips = {"亲友通讯录", "发送邮件", "接收电子邮件", "信箱地址编辑", "互联网址登录",
                              "行程按排", "精彩文摘采撷", "法律法规登录", "行程计划提醒", "生日提醒",
                              "系统密码维护", "系统数据备份", "系统资料设定", "退出关闭系统"};
    const auto actions = bar->actions();
    // Fourteen toolbar commands, in the order of the three lists above.
    QCOMPARE(actions.size(), 14);
    QList<QImage> pictures;
    for (int i = 0; i < 14; ++i) {
        QCOMPARE(actions[i]->text(), captions[i]);
        QCOMPARE(actions[i]->objectName(), keys[i]);
        QCOMPARE(actions[i]->toolTip(), tips[i]);
        QVERIFY(!actions[i]->icon().isNull());
        const QImage picture = actions[i]->icon().pixmap(32).toImage();
        // Each icon, drawn at 32 pixels, must differ from the icons of every earlier action.
        QVERIFY2(!pictures.contains(picture), qPrintable(keys[i])); // a picture of its own
        pictures << picture;
    }
}

void TestMainWindow::menus()
{
    test::TestEnv env;
    MDIFzcyhtj w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Velnori"));
    auto* bar = child<QMenuBar>(&w, QStringLiteral("MainMenuBar"));
    const auto top = bar->actions();
    QCOMPARE(top.size(), 4);
    QCOMPARE(top[0]->text(), QStringLiteral("查询浏览&F"));
    QCOMPARE(top[1]->text(), QStringLiteral("系统维护"));
    QCOMPARE(top[2]->text(), QStringLiteral("数据交换"));
    QCOMPARE(top[3]->text(), QStringLiteral("退出系统&T"));
    QStringList system;
    for (QAction* a : top[1]->menu()->actions())
        system << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // "-" stands for a separator in the expected list.
    QCOMPARE(system, (QStringList{"系统数据备份/恢复", "系统启动密码维护", "-", "更换系统背景画面", "-", "用户资料登录"}));
    QStringList query;
    for (QAction* a : top[0]->menu()->actions())
        query << a->text();
    QCOMPARE(query, (QStringList{"生日查询", "行程查询"}));
}

void TestMainWindow::dispatchLocksUntilExit_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("exitButton");
    QTest::addColumn<QString>("firstField"); // where the focus is when the window has opened
    // Its top in the main window: that fraction of the free height; kTwips100: 100 twips
    // from the top; kAnywhere: not checked.
    QTest::addColumn<double>("top");
    // Each row gives the command key, the window's object name, its exit button (empty: nothing is
    // clicked and the window stays open), the field that should have the focus (empty: not
    // checked) and the expected top.
    QTest::newRow("设定") << "设定" << "FrmCssz" << "Command1" << "CboSrtx" << 1.0 / 4;
    QTest::newRow("背景") << "更换系统背景画面" << "FrmJczl" << "CmdOext" << "CmdLoad" << 1.0 / 7;
    QTest::newRow("密码") << "密码" << "Frmmmwh" << "" << "TxtOldPass" << 1.0 / 3;
    QTest::newRow("系统启动密码维护") << "系统启动密码维护" << "Frmmmwh" << "" << "TxtOldPass" << 1.0 / 3;
    QTest::newRow("用户资料登录") << "用户资料登录" << "FrmYhzl" << "" << "TxtYhmc" << kTwips100;
    QTest::newRow("事务") << "事务" << "FrmSwtx" << "Command1" << "" << 1.0 / 11;
    QTest::newRow("生日查询") << "生日查询" << "FrmSrSeek" << "" << "" << kAnywhere;
    QTest::newRow("行程查询") << "行程查询" << "FrmSwSeek" << "CmdExit" << "" << 1.0 / 11;
    QTest::newRow("行程") << "行程" << "FrmSjjl" << "CmdExit" << "" << 1.0 / 6;
}

void TestMainWindow::dispatchLocksUntilExit()
{
    QFETCH(QString, key);
    QFETCH(QString, window);
    QFETCH(QString, exitButton);
    QFETCH(QString, firstField);
    QFETCH(double, top);
    test::TestEnv env;
    MDIFzcyhtj w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Leaves the first-use state, so that the unlock after exit is checked against kUnlocked.
    FirstUseMode = 0;
    UnlockMainMenus();
    // Toolbar keys are triggered through their buttons, menu items through their actions.
    if (auto* action = w.findChild<QAction*>(key); action && action->parent() == child<QToolBar>(&w, QStringLiteral("ProgBar")))
        QTest::mouseClick(child<QToolBar>(&w, QStringLiteral("ProgBar"))->widgetForAction(action), Qt::LeftButton);
    else
        child<QAction>(&w, key)->trigger();
    QWidget* opened = openChild(w);
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), window);
    // The sub-window's frame has no close button, so the window's own exit button is the only way
    // out.
    QVERIFY(!(opened->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(commands(w) == kLocked);
    if (top != kAnywhere) {
        // Centred horizontally in the main window's client area.
        const QWidget* frame = opened->parentWidget();
        const QSize area = frame->parentWidget()->size();
        QCOMPARE(frame->x(), qMax(0, (area.width() - frame->width()) / 2));
        // 100 twips at 1440 twips per inch: at 96 dpi this is qRound(6.67) = 7 pixels.
        QCOMPARE(frame->y(), top == kTwips100 ? qRound(100 * w.logicalDpiY() / 1440.0)
                                              : int((area.height() - frame->height()) * top));
    }
    if (!firstField.isEmpty())
        QTRY_VERIFY(child<QWidget>(opened, firstField)->hasFocus());
    if (!exitButton.isEmpty()) {
        click(opened, exitButton.toUtf8().constData());
        // The sub-window closes through the event loop, so the test waits for the list to empty
        // before it checks that the commands are unlocked again.
        QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
        QVERIFY(commands(w) == kUnlocked);
    }
}

void TestMainWindow::onlineQuestion_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("window");
    QTest::newRow("发信") << "发信" << "发送信件前应首选登录互联网，你现在在线吗？" << "FrmMail";
    QTest::newRow("收信") << "收信" << "接收信件前应首选登录互联网，你现在在线吗？" << "FrmGetMail";
}

void TestMainWindow::onlineQuestion()
{
    QFETCH(QString, key);
    QFETCH(QString, question);
    QFETCH(QString, window);
    test::TestEnv env;
    MDIFzcyhtj w;
    w.show();
    FirstUseMode = 0;
    UnlockMainMenus();
    // The answer is queued before the dispatch. No leaves no window open and the commands
    // unlocked, and the question is shown with a Yes/No pair and no title.
    env.messages.answer(ui::Answer::No);
    w.dispatch(key);
    QCOMPARE(env.messages.texts(), QStringList{question});
    QCOMPARE(env.messages.last().icon, ui::Icon::Question);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
    QVERIFY(env.messages.last().title.isEmpty());
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    QVERIFY(commands(w) == kUnlocked);

    env.messages.answer(ui::Answer::Yes);
    // Yes to the same question opens the mail window and locks the commands.
    w.dispatch(key);
    QVERIFY(openChild(w));
    QCOMPARE(openChild(w)->objectName(), window);
    QVERIFY(commands(w) == kLocked);
}

void TestMainWindow::closeIsRefused()
{
    test::TestEnv env;
    MDIFzcyhtj w;
    w.show();
    // The window refuses to close both unlocked and locked. An empty endedWith shows that no end
    // of the program was recorded.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    LockMainMenus();
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(env.endedWith.isEmpty());
}

void TestMainWindow::exitCommands_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");
    // The exit menu item asks with the information icon, and the toolbar's close key (its object
    // name is 退出) asks with the question icon.
    const int info = int(ui::Icon::Information), ask = int(ui::Icon::Question);
    QTest::newRow("退出系统 yes") << "退出系统" << "退出系统结束操作吗？" << info << int(ui::Answer::Yes) << true;
    QTest::newRow("退出系统 no") << "退出系统" << "退出系统结束操作吗？" << info << int(ui::Answer::No) << false;
    QTest::newRow("关闭 yes") << "退出" << "退出Velnori吗？" << ask << int(ui::Answer::Yes) << true;
    QTest::newRow("关闭 no") << "退出" << "退出Velnori吗？" << ask << int(ui::Answer::No) << false;
}

void TestMainWindow::exitCommands()
{
    QFETCH(QString, key);
    QFETCH(QString, question);
    QFETCH(int, icon);
    QFETCH(int, answer);
    QFETCH(bool, ends);
    test::TestEnv env;
    MDIFzcyhtj w;
    w.show();
    FirstUseMode = 0;
    UnlockMainMenus();
    env.messages.answer(ui::Answer(answer));
    child<QAction>(&w, key)->trigger();
    QCOMPARE(env.messages.texts(), QStringList{question});
    QCOMPARE(int(env.messages.last().icon), icon);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
    // Only a Yes records one end of the program; a No records none.
    QCOMPARE(env.endedWith.size(), ends ? 1 : 0);
    // close() therefore succeeds only in the Yes rows.
    QCOMPARE(w.close(), ends); // after an exit command the window lets itself be closed
}

void TestMainWindow::backgroundPicture()
{
    test::TestEnv env;
    const QSize size(40, 30);
    {
        // The database handle lives in its own block, so it is gone before the window is built and
        // reads the stored picture.
        db::Db database;
        QVERIFY(FrmPict::storeBytes(database, test::pictureBytes(size, Qt::red)));
    }
    MDIFzcyhtj w;
    // The picture read by the new window keeps the stored size of 40 by 30.
    QCOMPARE(w.backgroundPicture().size(), size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage shot = w.mdiArea()->viewport()->grab().toImage();
    // Drawn once, unscaled, at the top-left corner: not stretched and not tiled.
    QCOMPARE(QColor(shot.pixel(0, 0)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(size.width() - 1, size.height() - 1)), QColor(Qt::red));
    QVERIFY(QColor(shot.pixel(size.width() + 2, 5)) != QColor(Qt::red));
    QVERIFY(QColor(shot.pixel(5, size.height() + 2)) != QColor(Qt::red));
    // A pixel past twice the width would be red if the picture were tiled.
    QVERIFY(QColor(shot.pixel(2 * size.width() + 5, 5)) != QColor(Qt::red));

    // Without a stored picture there is none.
    {
        db::Db database;
        // Emptying this table removes the stored picture, so the next window has none.
        QVERIFY(database.exec(QStringLiteral("DELETE FROM 系统资料")));
    }
    MDIFzcyhtj bare;
    QVERIFY(bare.backgroundPicture().isNull());
}

void TestMainWindow::superUserDialogOverMainWindow()
{
    test::TestEnv env;
    {
        db::Db database;
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 密码 VALUES ('start1', 'super1')")));
    }
    MDIFzcyhtj w;
    w.move(40, 30);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.dispatch(QStringLiteral("设定")); // any function window stands in for a caller
    QWidget* caller = openChild(w);
    QVERIFY(caller);
    bool answer = false;
    // The answer arrives through the callback. The QPointer turns null once the dialog is deleted,
    // which the last check waits for.
    QPointer<FrmJymm> dialog = FrmJymm::ask(caller, QStringLiteral("TXL"), [&](bool ok) { answer = ok; });
    QVERIFY(dialog->isWindow());
    // While the dialog is open only its caller is disabled; the main window stays enabled.
    QVERIFY(!caller->isEnabled());
    QVERIFY(w.isEnabled());
    // Centred over the main window, its top at a third of the main window's free height.
    const QRect main = w.geometry(), own = dialog->geometry();
    QVERIFY(qAbs(own.center().x() - main.center().x()) <= 2);
    // A tolerance of 2 pixels allows for rounding when the dialog is placed.
    QVERIFY(qAbs(own.top() - (main.top() + (main.height() - own.height()) / 3)) <= 2);
    QTRY_VERIFY(dialog->isActiveWindow());
    auto* pass = child<QLineEdit>(dialog, QStringLiteral("TxtPass"));
    QVERIFY(pass->hasFocus());
    test::type(pass, QStringLiteral("super1"));
    // Enter in the password box does not give the answer yet. Enter on CmdTrue does, and then the
    // caller is enabled again and the dialog goes away.
    test::pressEnter(pass);
    test::pressEnter(child<QPushButton>(dialog, QStringLiteral("CmdTrue")));
    QVERIFY(answer);
    QVERIFY(caller->isEnabled());
    QTRY_VERIFY(!dialog);
}

void TestMainWindow::firstUseRoad()
{
    // With no database, the start-up goes through first use and shows the three messages below in
    // order, two warnings and then an information box.
    test::TestEnv env(test::TestEnv::Database::None);
    auto session = std::make_unique<StartupSession>();
    QVERIFY(RunStartup(*session));
    MDIFzcyhtj& w = *session->mainWindow;
    QCOMPARE(env.messages.texts(),
             (QStringList{"初次使用系统，请先登录系统维护中的密码和用户资料内容",
                          "系统的初始启动密码为9173，请先将此密码予以修改",
                          "初次使用系统，系统默认的启动登录密码为9173，超级用户密码为8713。\r\n\r\n请将这二个密码予以修改，否则系统不能使用"}));
    QCOMPARE(env.messages.shown[0].icon, ui::Icon::Warning);
    QCOMPARE(env.messages.shown[1].icon, ui::Icon::Warning);
    QCOMPARE(env.messages.shown[2].icon, ui::Icon::Information);
    QWidget* passwords = openChild(w);
    QVERIFY(passwords);
    QCOMPARE(passwords->objectName(), QStringLiteral("Frmmmwh"));
    // First use opens the password window with the start password option chosen.
    QVERIFY(child<QRadioButton>(passwords, QStringLiteral("OptQdmm"))->isChecked());
    QVERIFY(commands(w) == kLocked);
    env.messages.clear();

    // Changes one password: choose the option, type the old password and the new one twice with
    // Enter after each, then press CmdEdit.
    auto change = [&](const char* option, const QString& oldPass, const QString& newPass) {
        QTest::mouseClick(child<QRadioButton>(passwords, QString::fromUtf8(option)), Qt::LeftButton);
        test::type(child<QLineEdit>(passwords, QStringLiteral("TxtOldPass")), oldPass);
        test::pressEnter(child<QLineEdit>(passwords, QStringLiteral("TxtOldPass")));
        test::type(child<QLineEdit>(passwords, QStringLiteral("TxtNewp")), newPass);
        test::pressEnter(child<QLineEdit>(passwords, QStringLiteral("TxtNewp")));
        test::type(child<QLineEdit>(passwords, QStringLiteral("TxtPnew")), newPass);
        test::pressEnter(child<QLineEdit>(passwords, QStringLiteral("TxtPnew")));
        click(passwords, "CmdEdit");
    };
    // The default start password and the default super-user password are replaced in turn, and
    // neither change shows a message.
    change("OptQdmm", QStringLiteral("9173"), QStringLiteral("start1"));
    change("OptGrmm", QStringLiteral("8713"), QStringLiteral("super1"));
    QVERIFY(env.messages.shown.isEmpty());
    click(passwords, "CmdExit");
    QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
    // With the passwords set, the start-up is still in its first-use state, so only the system
    // menu and exit are enabled.
    QVERIFY(commands(w) == kFirstUse);

    // The profile, from the menu.
    child<QAction>(&w, QStringLiteral("用户资料登录"))->trigger();
    QWidget* profile = openChild(w);
    QVERIFY(profile);
    QCOMPARE(profile->objectName(), QStringLiteral("FrmYhzl"));
    const QList<QPair<const char*, QString>> fields = {
        {"TxtYhmc", QStringLiteral("李明")},          {"TxtSfhm", QStringLiteral("110101199001011234")},
        {"TxtMail", QStringLiteral("liming@example.cn")}, {"TxtPass", QStringLiteral("mailpw")},
        {"TxtLxdz", QStringLiteral("北京市东城区")},   {"TxtYzbm", QStringLiteral("100010")}};
    // Each field is typed into the line box found by its object name.
    for (const auto& [name, text] : fields)
        test::type(child<QLineEdit>(profile, QString::fromUtf8(name)), text);
    // Saving a complete profile shows no message and closes the window, and the commands stay in
    // the first-use state.
    click(profile, "Command1");
    QVERIFY(env.messages.shown.isEmpty());
    QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
    QVERIFY(commands(w) == kFirstUse);

    // A picture, from the menu.
    const QString file = env.root() + QStringLiteral("/pic.png");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(test::pictureBytes(QSize(20, 20), Qt::blue));
    }
    // The queued path answers the file dialog that CmdLoad opens.
    env.fileAnswers.enqueue(file);
    child<QAction>(&w, QStringLiteral("更换系统背景画面"))->trigger();
    QWidget* background = openChild(w);
    click(background, "CmdLoad");
    click(background, "CmdOext");
    QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
    // The main window shows the newly loaded 20 by 20 picture at once.
    QCOMPARE(w.backgroundPicture().size(), QSize(20, 20));
    QVERIFY(env.messages.shown.isEmpty());

    // The next start goes to the login.
    w.allowClose();
    // The first session is destroyed before the second is made, so the second start runs without
    // the first session's window and lock.
    session.reset();
    session = std::make_unique<StartupSession>();
    QVERIFY(RunStartup(*session));
    MDIFzcyhtj& again = *session->mainWindow;
    QVERIFY(env.messages.shown.isEmpty());
    // With passwords, profile and picture stored, the second start leaves first use and goes to a
    // locked main window with the login on top.
    QCOMPARE(FirstUseMode, qint16(0));
    QCOMPARE(again.backgroundPicture().size(), QSize(20, 20));
    QVERIFY(commands(again) == kLocked);
    QWidget* login = topLevel(QStringLiteral("FrmLongin"));
    QVERIFY(login);
    // The login window shows the name saved in the profile.
    QCOMPARE(child<QLabel>(login, QStringLiteral("LabUser"))->text(), QStringLiteral("李明"));
    auto* pass = child<QLineEdit>(login, QStringLiteral("TxtPass"));
    QVERIFY(QTest::qWaitForWindowActive(login));
    QVERIFY(pass->hasFocus()); // the login opens in its password box, placeholder selected
    // Four characters are selected in the password box, so typing replaces them.
    QCOMPARE(pass->selectedText().size(), 4);
    test::type(pass, QStringLiteral("start1"));
    test::pressEnter(pass);
    // Enter in the password box moves the focus to CmdEnter, and Enter there logs in and unlocks
    // the main window.
    QVERIFY(child<QPushButton>(login, QStringLiteral("CmdEnter"))->hasFocus());
    test::pressEnter(child<QPushButton>(login, QStringLiteral("CmdEnter")));
    QVERIFY(env.messages.shown.isEmpty());
    QTRY_VERIFY(!topLevel(QStringLiteral("FrmLongin")));
    QVERIFY(commands(again) == kUnlocked);
    again.allowClose();
}

void TestMainWindow::factorySuperUserOpensPasswordsWithSuperUser()
{
    test::TestEnv env;
    {
        db::Db database;
        // Only the super-user password is still the default, so the one warning names it and the
        // password window opens with OptGrmm chosen.
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 密码 VALUES ('start1', '8713')")));
    }
    StartupSession session;
    QVERIFY(RunStartup(session));
    QCOMPARE(env.messages.texts(), QStringList{"系统的初始管理员密码为8713，请先将此密码予以修改"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QWidget* passwords = openChild(*session.mainWindow);
    QVERIFY(passwords);
    QVERIFY(child<QRadioButton>(passwords, QStringLiteral("OptGrmm"))->isChecked());
    // Profile still missing once the passwords are set: the profile window.
    {
        db::Db database;
        QVERIFY(database.exec(QStringLiteral("UPDATE 密码 SET 管理 = 'super1'")));
    }
    session.mainWindow->allowClose();
    StartupSession second;
    // Both parts of the first session are released after the second session object is made but
    // before its start runs.
    session.mainWindow.reset();
    session.lock.reset();
    env.messages.clear();
    QVERIFY(RunStartup(second));
    // With both passwords changed but no profile row, the start-up opens the profile window after
    // the first-use message.
    QCOMPARE(env.messages.texts(), QStringList{"初次使用系统，请先登录系统维护中的密码和用户资料内容"});
    QWidget* profile = openChild(*second.mainWindow);
    QVERIFY(profile);
    QCOMPARE(profile->objectName(), QStringLiteral("FrmYhzl"));
    second.mainWindow->allowClose();
}

void TestMainWindow::loginExitClosesMainWindow()
{
    test::TestEnv env;
    {
        db::Db database;
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 密码 VALUES ('start1', 'super1')")));
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 用户资料 VALUES ('李明', '男', '110101199001011234', "
                                             "'北京', '100010', 'a@b.cn', 'pw')")));
    }
    StartupSession session;
    QVERIFY(RunStartup(session));
    QWidget* login = topLevel(QStringLiteral("FrmLongin"));
    QVERIFY(login);
    QVERIFY(session.mainWindow->isVisible());
    // The login's "Cmd" button ends the program: one end is recorded and the main window is
    // hidden.
    click(login, "Cmd");
    QCOMPARE(env.endedWith.size(), 1);
    QVERIFY(!session.mainWindow->isVisible());
    QTRY_VERIFY(!topLevel(QStringLiteral("FrmLongin")));
}

void TestMainWindow::rememberedStateAndTallWindows()
{
    test::TestEnv env;
    // Settings are read once per process: forget what the other tests' windows left.
    QSettings(QStringLiteral("Velnori"), QStringLiteral("Velnori")).clear();
    {
        MDIFzcyhtj first;
        first.showAsLastTime();
        // QTRY_VERIFY waits, because the window may only become maximized after the event loop has
        // run.
        QTRY_VERIFY(first.windowState() & Qt::WindowMaximized); // the first start fills the screen
        first.showNormal();
        // The geometry set here is what the next window is expected to show when this one is
        // destroyed at the end of the block.
        first.setGeometry(40, 50, 900, 420);
    }
    MDIFzcyhtj w;
    w.showAsLastTime();
    QVERIFY(!w.isMaximized());
    // The second window is not maximized and gets back the 900 by 420 size.
    QCOMPARE(w.geometry().size(), QSize(900, 420));

    // The contact window is taller than this work area: it scrolls, its buttons all reachable.
    FirstUseMode = 0;
    UnlockMainMenus();
    w.dispatch(QStringLiteral("通信"));
    const auto subs = w.mdiArea()->subWindowList();
    QCOMPARE(subs.size(), 1);
    // A window taller than the work area is wrapped in a scroll area, and the function window
    // itself is the scroll area's widget.
    auto* scroll = qobject_cast<QScrollArea*>(subs.first()->widget());
    QVERIFY(scroll);
    QCOMPARE(scroll->widget()->objectName(), QStringLiteral("FrmFriend"));
    // The sub-window is no taller than the MDI viewport, so its buttons stay reachable by
    // scrolling.
    QVERIFY(subs.first()->height() <= w.mdiArea()->viewport()->height());
    // A second press of the same command brings the open window forward instead of a second one.
    w.dispatch(QStringLiteral("通信"));
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    click(scroll->widget(), "CmdExit");
    QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
    // Exiting the contact window unlocks the commands again.
    QVERIFY(commands(w) == kUnlocked);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
