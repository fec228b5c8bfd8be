// The login window FrmLongin, driven through its password box and buttons.

#include "support/testenv.h"

#include "db/database.h"
#include "system/frmlongin.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

using test::child;

namespace {

// Empties 密码 and inserts one row per given value, each with 'super1' in the second column. A null
// QVariant stores a null start-up password, and an empty list leaves the table with no row, which
// unusablePasswordTable relies on.
void setPasswords(const QList<QVariant>& startUps)
{
    db::Db database;
    QVERIFY(database.exec(QStringLiteral("DELETE FROM 密码")));
    for (const QVariant& p : startUps)
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 密码 VALUES (?, 'super1')"), {p}));
}

// Members are set up in declaration order, so the window is created before the spies connect to it
// and before its children are looked up; window must stay the first member.
struct Login {
    QPointer<FrmLongin> window = new FrmLongin;
    // Each spy counts one entry per emission, which is how the tests tell a login from an exit or
    // from nothing.
    QSignalSpy loggedIn{window.data(), &FrmLongin::loggedIn};
    QSignalSpy exitChosen{window.data(), &FrmLongin::exitChosen};
    QLineEdit* pass = child<QLineEdit>(window, QStringLiteral("TxtPass"));
    QPushButton* enter = child<QPushButton>(window, QStringLiteral("CmdEnter"));

    Login()
    {
        window->show();
        // A window that never becomes active only gives a warning, so the test still runs, though
        // typed keys may then miss the password box.
        if (!QTest::qWaitForWindowActive(window))
            qWarning("login window not active");
    }
    // The window deletes itself after a login or an exit, which leaves the QPointer null; deleting
    // a null pointer does nothing.
    ~Login() { delete window; }
};

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void opening_data();
    void opening();
    void enterKey_data();
    void enterKey();
    void login_data();
    void login();
    void unusablePasswordTable_data();
    void unusablePasswordTable();
    void exitEndsProgram();
    void unreadableDatabase();
    void captionColours();
};

// A name stored with blanks around it is shown trimmed, and a missing 用户资料 row gives an empty
// label.
void TestLogin::opening_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name trimmed") << QVariant(QStringLiteral("  李明 ")) << "李明";
    QTest::newRow("no profile") << QVariant() << "";
}

void TestLogin::opening()
{
    QFETCH(QVariant, name);
    QFETCH(QString, shown);
    test::TestEnv env;
    setPasswords({QStringLiteral("start1")});
    // A null name means no 用户资料 row is inserted.
    if (!name.isNull()) {
        db::Db database;
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 用户资料 (姓名) VALUES (?)"), {name}));
    }
    Login l;
    QCOMPARE(l.window->objectName(), QStringLiteral("FrmLongin"));
    QCOMPARE(l.window->windowTitle(), QStringLiteral("系统登录身份校验"));
    QCOMPARE(child<QLabel>(l.window, QStringLiteral("LabCaption"))->text(), QStringLiteral("欢迎使用Velnori"));
    QCOMPARE(child<QLabel>(l.window, QStringLiteral("LabUser"))->text(), shown);
    QCOMPARE(l.pass->echoMode(), QLineEdit::Password);
    QCOMPARE(l.pass->maxLength(), 30);
    // Four placeholder characters, all selected, that can never be a password.
    QCOMPARE(l.pass->text().size(), 4);
    QVERIFY(l.pass->text().trimmed().size() < 4);
    QCOMPARE(l.pass->selectedText(), l.pass->text());
    auto* timer = child<QTimer>(l.window, QStringLiteral("Timer1"));
    QCOMPARE(timer->interval(), 487);
    QVERIFY(timer->isActive());
    QCOMPARE(child<QPushButton>(l.window, QStringLiteral("Cmd"))->text(), QStringLiteral("退出系统(&C)"));
    QCOMPARE(l.enter->text(), QStringLiteral("进入系统(&G)"));
    QVERIFY(env.messages.shown.isEmpty());
    // Centred horizontally on the screen, its top at a sixth of the free screen height.
    const QRect screen = l.window->screen()->availableGeometry(), own = l.window->frameGeometry();
    // Worked case: a free screen 1920 wide starting at 0 and a frame 400 wide give left 0 + 1520/2
    // = 760; a height of 1040 and a frame 300 high give top 740/6 = 123 with integer division.
    QCOMPARE(own.left(), screen.left() + (screen.width() - own.width()) / 2);
    QCOMPARE(own.top(), screen.top() + (screen.height() - own.height()) / 6);
    // Only its own commands close it: a close from the window manager is refused.
    QVERIFY(!l.window->close());
    QVERIFY(l.window->isVisible());
}

// Enter moves on to CmdEnter only when the box holds at least four characters. Typed blanks never
// reach the box, so " ab cd " leaves "abcd" and passes, while typing nothing leaves the four-blank
// placeholder, which fails.
void TestLogin::enterKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("movesOn");
    QTest::newRow("four characters") << "abcd" << "abcd" << true;
    QTest::newRow("three characters") << "abc" << "abc" << false;
    QTest::newRow("blanks are not typed") << "a b c" << "abc" << false;
    QTest::newRow("blanks ignored, four left") << " ab cd " << "abcd" << true;
    QTest::newRow("nothing typed") << "" << "    " << false;
}

void TestLogin::enterKey()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, movesOn);
    test::TestEnv env;
    setPasswords({QStringLiteral("start1")});
    Login l;
    test::type(l.pass, typed);
    QCOMPARE(l.pass->text(), text);
    test::pressEnter(l.pass);
    QCOMPARE(l.loggedIn.count(), 0);
    if (movesOn) {
        QVERIFY(env.messages.shown.isEmpty());
        QVERIFY(l.enter->hasFocus());
    } else {
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("为保证您的资料安全，请使用4位以上密码")});
        QCOMPARE(env.messages.last().icon, ui::Icon::None);
        QVERIFY(l.pass->hasFocus());
        // After a refusal the box text is selected again; for the untouched placeholder that is
        // all four blanks.
        QCOMPARE(l.pass->selectedText(), text.left(4));
    }
}

// An empty message means the login must succeed. Otherwise it names the single message expected.
void TestLogin::login_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("message");
    QTest::newRow("right") << "start1" << "start1" << "";
    QTest::newRow("blanks around are trimmed") << "start1" << "  start1  " << "";
    QTest::newRow("case matters") << "start1" << "START1" << "密码输入错误";
    QTest::newRow("super-user password is not it") << "start1" << "super1" << "密码输入错误";
    // The stored apostrophe must match itself, while the injection text in the next row must not
    // match anything.
    QTest::newRow("apostrophe") << "o'k12" << "o'k12" << "";
    QTest::newRow("apostrophe injection") << "start1" << "x' OR '1'='1" << "密码输入错误";
    // Three characters are refused for their length before any comparison with the stored "abc1".
    QTest::newRow("three characters") << "abc1" << "abc" << "为保证您的资料安全，请使用4位以上密码";
    QTest::newRow("eleven characters") << "abcdefghijk" << "abcdefghijk" << "";
}

void TestLogin::login()
{
    QFETCH(QString, stored);
    QFETCH(QString, entered);
    QFETCH(QString, message);
    test::TestEnv env;
    setPasswords({stored});
    Login l;
    // Pasted, since the box swallows typed blanks.
    l.pass->setText(entered);
    QTest::mouseClick(l.enter, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(l.loggedIn.count(), 1);
        // QTRY_VERIFY keeps processing events until the QPointer turns null, so the window may
        // close at once or later.
        QTRY_VERIFY(!l.window);
        return;
    }
    QCOMPARE(env.messages.texts(), QStringList{message});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QVERIFY(env.messages.last().title.isEmpty());
    QCOMPARE(l.loggedIn.count(), 0);
    QVERIFY(l.window->isVisible());
    QVERIFY(l.pass->hasFocus());
    QCOMPARE(l.pass->selectedText(), entered.size() < 4 ? entered.left(4) : entered);

    // Attempts are not limited: the right one still gets in.
    env.messages.clear();
    // Retrying with the stored text after a failure shows that an earlier wrong attempt blocks
    // nothing.
    l.pass->setText(stored);
    QTest::mouseClick(l.enter, Qt::LeftButton);
    QCOMPARE(l.loggedIn.count(), 1);
}

// With no row, or a null start-up password, the login ends the program. With two rows only the
// first is compared, so "start1" gets in.
void TestLogin::unusablePasswordTable_data()
{
    QTest::addColumn<QList<QVariant>>("rows");
    QTest::addColumn<bool>("ends");
    QTest::newRow("no row") << QList<QVariant>{} << true;
    QTest::newRow("null start-up password") << QList<QVariant>{QVariant()} << true;
    QTest::newRow("two rows: the first counts") << QList<QVariant>{QStringLiteral("start1"), QStringLiteral("other1")} << false;
}

void TestLogin::unusablePasswordTable()
{
    QFETCH(QList<QVariant>, rows);
    QFETCH(bool, ends);
    test::TestEnv env;
    setPasswords(rows);
    Login l;
    l.pass->setText(QStringLiteral("start1"));
    QTest::mouseClick(l.enter, Qt::LeftButton);
    if (ends) {
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("系统运行故障")});
        QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
        // endedWith holds one entry per request to end the program; a fault makes exactly one.
        QCOMPARE(env.endedWith.size(), 1);
        QCOMPARE(l.loggedIn.count(), 0);
    } else {
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(l.loggedIn.count(), 1);
    }
}

void TestLogin::exitEndsProgram()
{
    test::TestEnv env;
    setPasswords({QStringLiteral("start1")});
    Login l;
    QTest::mouseClick(child<QPushButton>(l.window, QStringLiteral("Cmd")), Qt::LeftButton);
    QCOMPARE(l.exitChosen.count(), 1);
    // The exit button asks to end with code 0 and emits exitChosen, but never loggedIn.
    QCOMPARE(env.endedWith, QList<int>{0});
    QCOMPARE(l.loggedIn.count(), 0);
    QTRY_VERIFY(!l.window);
}

// A spoiled data file gives one error box at opening and another at the login attempt. The window
// stays open, the program does not end and no override cursor is left set.
void TestLogin::unreadableDatabase()
{
    test::TestEnv env;
    env.spoilWorkingDatabase();
    Login l;
    // Reading the user's name fails: the error box, and the window still opens.
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码： ")));
    QVERIFY(env.messages.last().text.contains(QStringLiteral("\r\n错误内容：")));
    QCOMPARE(env.messages.last().icon, ui::Icon::None);
    env.messages.clear();
    l.pass->setText(QStringLiteral("start1"));
    QTest::mouseClick(l.enter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码： ")));
    QVERIFY(l.window->isVisible());
    QCOMPARE(l.loggedIn.count(), 0);
    QVERIFY(env.endedWith.isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestLogin::captionColours()
{
    test::TestEnv env;
    setPasswords({QStringLiteral("start1")});
    Login l;
    auto* caption = child<QLabel>(l.window, QStringLiteral("LabCaption"));
    auto* timer = child<QTimer>(l.window, QStringLiteral("Timer1"));
    // From an empty Tag: light blue, light red, yellow, and round again.
    const QList<QPair<int, QColor>> expected = {
        {9, QColor(0x00, 0x00, 0xFF)}, {12, QColor(0xFF, 0x00, 0x00)},
        {14, QColor(0xFF, 0xFF, 0x00)}, {9, QColor(0x00, 0x00, 0xFF)}};
    // Clearing Tag makes the first tick start the cycle at 9.
    caption->setProperty("Tag", QVariant());
    for (const auto& [number, colour] : expected) {
        // Emitting timeout directly runs the window's colour step at once instead of waiting on
        // the 487 ms interval.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        // Each tick moves Tag one step through 9, 12 and 14, and after 14 it wraps back to 9, with
        // the caption colour following the number.
        QCOMPARE(caption->property("Tag").toInt(), number);
        QCOMPARE(caption->palette().color(QPalette::WindowText), colour);
    }
    // A number outside the cycle starts it again.
    caption->setProperty("Tag", 3);
    // Chc takes the label and the three cycle numbers; a Tag of 3 is not among them, so it
    // restarts at the first number, 9.
    FrmLongin::Chc(caption, 9, 12, 14);
    QCOMPARE(caption->property("Tag").toInt(), 9);
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
