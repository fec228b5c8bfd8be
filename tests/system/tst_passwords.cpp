// The super-user dialog FrmJymm and the password maintenance window Frmmmwh, driven through
// their controls.

#include "support/testenv.h"

#include "db/database.h"
#include "system/frmjymm.h"
#include "system/frmmmwh.h"
#include "ui/shared.h"

#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using test::child;

namespace {

// Replaces every row of the password table with the given pairs, in order, first value in the
// start-up column and second in the super-user column. A null QVariant stores no super-user
// password, and an empty list leaves the table empty. Values go in as bound parameters, so
// apostrophes in them reach the table unchanged. A failed QVERIFY returns from this helper only:
// the calling test is already marked failed but keeps running.
void setPasswords(const QList<QPair<QVariant, QVariant>>& rows)
{
    db::Db database;
    QVERIFY(database.exec(QStringLiteral("DELETE FROM 密码")));
    for (const auto& r : rows)
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 密码 VALUES (?, ?)"), {r.first, r.second}));
}

// Reads the rows back in insertion order as (start-up, super-user) text pairs. Comparing the whole
// list checks the row count as well as both values, so a second row added by a window would show
// up.
QList<QPair<QString, QString>> storedPasswords()
{
    QList<QPair<QString, QString>> out;
    db::Db database;
    database.forEach(QStringLiteral("SELECT 使用, 管理 FROM 密码 ORDER BY rowid"), {}, [&](const db::Row& r) {
        out.append({r.text(0), r.text(1)});
        return true;
    });
    return out;
}

// The password window, shown and active, with its boxes at hand.
struct Maintenance {
    // Held in a QPointer so that once the window deletes itself after a permitted exit, the
    // pointer turns null, the destructor's delete becomes a no-op, and tests can wait on it.
    QPointer<Frmmmwh> window;
    QLineEdit* old = nullptr;
    QLineEdit* fresh = nullptr;
    QLineEdit* repeat = nullptr;

    // The flag picks the option that starts checked: false checks OptQdmm, true checks OptGrmm.
    // Building the window is also what inserts the factory row into an empty table, so each test
    // sets up the table before it constructs a Maintenance.
    explicit Maintenance(bool superUser = false) : window(new Frmmmwh(superUser))
    {
        window->show();
        // Only warns, so a window that never activates shows up as a failed focus check later
        // rather than stopping here.
        if (!QTest::qWaitForWindowActive(window))
            qWarning("password window not active");
        // TxtOldPass is the old password, TxtNewp the new one and TxtPnew its repeat.
        old = child<QLineEdit>(window, QStringLiteral("TxtOldPass"));
        fresh = child<QLineEdit>(window, QStringLiteral("TxtNewp"));
        repeat = child<QLineEdit>(window, QStringLiteral("TxtPnew"));
    }
    ~Maintenance() { delete window; }
    // Takes an option's object name such as "OptQdmm" or "OptGrmm". Clicking an option also puts
    // the focus into the old-password box.
    void choose(const char* option)
    {
        QTest::mouseClick(child<QRadioButton>(window, QString::fromUtf8(option)), Qt::LeftButton);
    }
    void click(const char* button)
    {
        QTest::mouseClick(child<QPushButton>(window, QString::fromUtf8(button)), Qt::LeftButton);
    }
};

// Records what FrmJymm::ask's callback received. Counting the calls proves the answer arrives
// exactly once, or not at all when the dialog stays open or the program ends.
struct Answer {
    int calls = 0;
    bool accepted = false;
};

} // namespace

class TestPasswords : public QObject {
    Q_OBJECT
private slots:
    void superUser_data();
    void superUser();
    void superUserEnterNeedsFourCharacters();
    void superUserCancelReenablesCaller();
    void superUserTwoRowsEndsProgram();
    void superUserModalForInbox();

    void maintenanceAddsFactoryRow();
    void maintenanceValidation_data();
    void maintenanceValidation();
    void maintenanceChangesPassword_data();
    void maintenanceChangesPassword();
    void maintenanceKeys();
    void maintenanceExit();
    void unreadableDatabase();
};

// Each row gives the stored super-user value, the typed text and whether the dialog accepts it.
// The stored value is trimmed before comparing but the typed text is not, so " 4321 " stored
// matches "4321" typed while "4321 " typed does not. Case counts, and apostrophes are compared
// literally. The start-up column always holds 9999, so typing it shows that only the second column
// is compared.
void TestPasswords::superUser_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    auto text = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
    QTest::newRow("right") << text("4321") << "4321" << true;
    QTest::newRow("stored with blanks is trimmed") << text(" 4321 ") << "4321" << true;
    QTest::newRow("typed trailing blank is wrong") << text("4321") << "4321 " << false;
    QTest::newRow("typed leading blank is wrong") << text("4321") << " 4321" << false;
    QTest::newRow("case matters") << text("abCD") << "abcd" << false;
    QTest::newRow("apostrophe") << text("o'ne1") << "o'ne1" << true;
    QTest::newRow("apostrophe does not open the lock") << text("4321") << "' or ''='" << false;
    QTest::newRow("start-up password is not the super-user one") << text("4321") << "9999" << false;
    // A row without a super-user password opens nothing.
    QTest::newRow("no super-user password") << QVariant() << "4321" << false;
}

// ask disables the caller, shows the dialog on top with a masked box, and sets PassCaller to the
// given code and PassOk to 0. Enter moves the focus to CmdTrue, and the click confirms. On
// acceptance there is no message, the callback runs once with true after the caller is re-enabled,
// PassOk becomes 1 and the dialog deletes itself. On refusal one untitled message appears, there
// is no callback, and the dialog stays open with the typed text selected for retyping.
void TestPasswords::superUser()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    test::TestEnv env;
    setPasswords({{QStringLiteral("9999"), stored}});
    QWidget caller;
    caller.show();
    Answer answer;
    QPointer<FrmJymm> dialog = FrmJymm::ask(&caller, QStringLiteral("TXL"), [&](bool ok) {
        ++answer.calls;
        answer.accepted = ok;
        QVERIFY(caller.isEnabled()); // the caller is usable again when it gets the answer
    });
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(dialog->objectName(), QStringLiteral("FrmJymm"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("输入管理员密码"));
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(PassCaller, QStringLiteral("TXL"));
    QCOMPARE(PassOk, qint16(0));
    QVERIFY(!caller.isEnabled());

    auto* pass = child<QLineEdit>(dialog, QStringLiteral("TxtPass"));
    QCOMPARE(pass->echoMode(), QLineEdit::Password);
    test::type(pass, typed);
    test::pressEnter(pass);
    QVERIFY(child<QPushButton>(dialog, QStringLiteral("CmdTrue"))->hasFocus());
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("CmdTrue")), Qt::LeftButton);
    // Lets events posted during the click be delivered before any state is checked.
    QCoreApplication::processEvents();

    if (accepted) {
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(answer.calls, 1);
        QVERIFY(answer.accepted);
        QCOMPARE(PassOk, qint16(1));
        QVERIFY(!dialog || !dialog->isVisible());
        // The dialog may still exist right after the click, so the check keeps processing events
        // until the QPointer turns null.
        QTRY_VERIFY(!dialog);
    } else {
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("密码输入错误")});
        QCOMPARE(env.messages.last().icon, ui::Icon::None);
        QVERIFY(env.messages.last().title.isEmpty());
        QCOMPARE(answer.calls, 0);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(pass->selectedText(), typed);
        QVERIFY(!caller.isEnabled());
        delete dialog;
    }
    // A wrong or right password never ends the program; only the row-count fault does.
    QVERIFY(env.endedWith.isEmpty());
}

// " 12 " trims to two characters, fewer than four, so Enter shows an information message instead
// of moving to CmdTrue. The blanks stay in this box, unlike the maintenance boxes, which drop
// typed blanks.
void TestPasswords::superUserEnterNeedsFourCharacters()
{
    test::TestEnv env;
    setPasswords({{QStringLiteral("9999"), QStringLiteral("4321")}});
    QWidget caller;
    FrmJymm* dialog = FrmJymm::ask(&caller, QStringLiteral("WZ"), [](bool) {});
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* pass = child<QLineEdit>(dialog, QStringLiteral("TxtPass"));
    test::type(pass, QStringLiteral(" 12 "));
    test::pressEnter(pass);
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("请输入四位在上密码")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QVERIFY(pass->hasFocus());
    QCOMPARE(pass->text(), QStringLiteral(" 12 ")); // Enter never reaches the box
    delete dialog;
}

// Cancel answers false even though the right password was typed. It leaves PassOk at 0, re-enables
// the caller before the check that follows, and deletes the dialog.
void TestPasswords::superUserCancelReenablesCaller()
{
    test::TestEnv env;
    setPasswords({{QStringLiteral("9999"), QStringLiteral("4321")}});
    QWidget caller;
    Answer answer;
    QPointer<FrmJymm> dialog = FrmJymm::ask(&caller, QStringLiteral("JSB"), [&](bool ok) {
        ++answer.calls;
        answer.accepted = ok;
    });
    test::type(child<QLineEdit>(dialog, QStringLiteral("TxtPass")), QStringLiteral("4321"));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("CmdCane")), Qt::LeftButton);
    QCOMPARE(answer.calls, 1);
    QVERIFY(!answer.accepted);
    QCOMPARE(PassOk, qint16(0));
    QVERIFY(caller.isEnabled());
    QTRY_VERIFY(!dialog);

    // The title bar's close box answers as a cancel, once.
    answer = {};
    dialog = FrmJymm::ask(&caller, QStringLiteral("JSB"), [&](bool ok) {
        ++answer.calls;
        answer.accepted = ok;
    });
    // close() goes through the same cancel path. The answer was reset first, so a second or
    // missing callback shows in the count.
    dialog->close();
    QCOMPARE(answer.calls, 1);
    QVERIFY(!answer.accepted);
    QVERIFY(caller.isEnabled());
}

// The super-user check needs exactly one password row. With two rows, even when both match, the
// dialog shows the error message with no icon and ends the program once. It never calls back and
// leaves PassOk at 0.
void TestPasswords::superUserTwoRowsEndsProgram()
{
    test::TestEnv env;
    setPasswords({{QStringLiteral("9999"), QStringLiteral("4321")},
                  {QStringLiteral("8888"), QStringLiteral("4321")}});
    QWidget caller;
    Answer answer;
    FrmJymm* dialog = FrmJymm::ask(&caller, QStringLiteral("SRCX"), [&](bool) { ++answer.calls; });
    test::type(child<QLineEdit>(dialog, QStringLiteral("TxtPass")), QStringLiteral("4321"));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("CmdTrue")), Qt::LeftButton);
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("系统发生错误")});
    QCOMPARE(env.messages.last().icon, ui::Icon::None);
    QCOMPARE(env.endedWith.size(), 1);
    QCOMPARE(answer.calls, 0);
    QCOMPARE(PassOk, qint16(0));
    delete dialog;

    // No row at all is the same fault.
    env.messages.clear();
    setPasswords({});
    dialog = FrmJymm::ask(&caller, QStringLiteral("SRCX"), [&](bool) { ++answer.calls; });
    test::type(child<QLineEdit>(dialog, QStringLiteral("TxtPass")), QStringLiteral("4321"));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("CmdTrue")), Qt::LeftButton);
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("系统发生错误")});
    // endedWith counts every ending, so the empty-table fault raises it from one to two.
    QCOMPARE(env.endedWith.size(), 2);
    delete dialog;
}

// Modality depends on the caller code: "FXWD" makes the dialog application-modal and "STRA" leaves
// it non-modal. PassCaller is set as soon as ask returns, before anything is typed.
void TestPasswords::superUserModalForInbox()
{
    test::TestEnv env;
    QWidget caller;
    FrmJymm* dialog = FrmJymm::ask(&caller, QStringLiteral("FXWD"), [](bool) {});
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(PassCaller, QStringLiteral("FXWD"));
    delete dialog;
    dialog = FrmJymm::ask(&caller, QStringLiteral("STRA"), [](bool) {});
    QCOMPARE(dialog->windowModality(), Qt::NonModal);
    delete dialog;
}

// On an empty table, opening the window inserts one row holding 9173 and 8713 and shows one
// information message naming both. The inner scope destroys the window before the message and the
// row are checked. All three boxes take at most 10 characters and mask their input.
void TestPasswords::maintenanceAddsFactoryRow()
{
    test::TestEnv env;
    setPasswords({});
    {
        Maintenance m;
        QCOMPARE(m.window->objectName(), QStringLiteral("Frmmmwh"));
        QCOMPARE(m.window->windowTitle(), QStringLiteral("系统密码维护"));
        QVERIFY(child<QRadioButton>(m.window, QStringLiteral("OptQdmm"))->isChecked());
        for (QLineEdit* box : {m.old, m.fresh, m.repeat}) {
            QCOMPARE(box->maxLength(), 10);
            QCOMPARE(box->echoMode(), QLineEdit::Password);
        }
    }
    QCOMPARE(env.messages.texts(),
             QStringList{QStringLiteral("初次使用系统，系统默认的启动登录密码为9173，超级用户密码为8713。\r\n\r\n"
                                        "请将这二个密码予以修改，否则系统不能使用")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(storedPasswords(), (QList<QPair<QString, QString>>{{"9173", "8713"}}));

    // Opened again, the row is there: no message, no second row.
    env.messages.clear();
    {
        // The second opening, with the super-user option checked, finds the row and neither shows
        // the message nor inserts again.
        Maintenance m(true);
        QVERIFY(child<QRadioButton>(m.window, QStringLiteral("OptGrmm"))->isChecked());
    }
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(storedPasswords().size(), 1);
}

// Each row fills the boxes, clicks CmdEdit, and expects one untitled message with the given icon,
// the focused box and its selected text, and whether both new boxes were emptied. The table must
// never change. The old password is trimmed, then refused below four characters: "  91  " leaves
// "91" selected. The new password needs four characters, and a new password equal to the chosen
// column's factory value is refused with a warning. Only then is the old password compared with
// the chosen column.
void TestPasswords::maintenanceValidation_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("oldPass");
    QTest::addColumn<QString>("newPass");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("focus");    // the box that keeps the focus
    QTest::addColumn<QString>("selected"); // its selected text
    QTest::addColumn<bool>("newCleared");  // both new boxes emptied
    const int none = int(ui::Icon::None), warn = int(ui::Icon::Warning);
    QTest::newRow("old too short") << "OptQdmm" << "917" << "start1" << "start1" << "输入旧密码" << none << "TxtOldPass" << "917" << false;
    QTest::newRow("old blanks trimmed") << "OptQdmm" << "  91  " << "start1" << "start1" << "输入旧密码" << none << "TxtOldPass" << "91" << false;
    QTest::newRow("repeat empty") << "OptQdmm" << "9173" << "start1" << "" << "输入新密码" << none << "TxtPnew" << "" << false;
    QTest::newRow("new empty") << "OptQdmm" << "9173" << "  " << "start1" << "输入新密码" << none << "TxtNewp" << "" << false;
    QTest::newRow("new too short") << "OptQdmm" << "9173" << "abc" << "abc" << "新密码至少要有4位以上" << none << "TxtNewp" << "abc" << false;
    QTest::newRow("repeat differs") << "OptQdmm" << "9173" << "start1" << "start2" << "新密码两次输入有误，重新输入。" << none << "TxtNewp" << "" << true;
    QTest::newRow("start-up kept factory") << "OptQdmm" << "9173" << "9173" << "9173" << "请更改启动登录密码" << warn << "TxtNewp" << "" << true;
    // The repeat is trimmed before matching, so " 8713 " equals the new "8713" and the case
    // reaches the factory-value check.
    QTest::newRow("super-user kept factory") << "OptGrmm" << "8713" << "8713" << " 8713 " << "请更改超级用户密码" << warn << "TxtNewp" << "" << true;
    QTest::newRow("old wrong") << "OptQdmm" << "9174" << "start1" << "start1" << "旧密码输入错误" << warn << "TxtOldPass" << "9174" << false;
    // With the super-user option checked, the old password is compared with 8713, so the start-up
    // value 9173 is wrong.
    QTest::newRow("old of the other password") << "OptGrmm" << "9173" << "super1" << "super1" << "旧密码输入错误" << warn << "TxtOldPass" << "9173" << false;
    // The box keeps only 10 characters, so the 15-character text is cut to "9173' OR '" before it
    // is compared, and that text is what stays selected.
    QTest::newRow("old with apostrophe") << "OptQdmm" << "9173' OR '1'='1" << "start1" << "start1" << "旧密码输入错误" << warn << "TxtOldPass" << "9173' OR '" << false;
}

void TestPasswords::maintenanceValidation()
{
    QFETCH(QString, option);
    QFETCH(QString, oldPass);
    QFETCH(QString, newPass);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    QFETCH(bool, newCleared);
    test::TestEnv env;
    setPasswords({{QStringLiteral("9173"), QStringLiteral("8713")}});
    Maintenance m;
    m.choose(option.toUtf8().constData());
    // Set as pasted: the boxes swallow typed blanks.
    m.old->setText(oldPass);
    m.fresh->setText(newPass);
    m.repeat->setText(repeat);
    m.click("CmdEdit");
    QCOMPARE(env.messages.texts(), QStringList{message});
    QCOMPARE(int(env.messages.last().icon), icon);
    QVERIFY(env.messages.last().title.isEmpty());
    auto* box = child<QLineEdit>(m.window, focus);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), selected);
    if (newCleared) {
        QVERIFY(m.fresh->text().isEmpty());
        QVERIFY(m.repeat->text().isEmpty());
    }
    QCOMPARE(storedPasswords(), (QList<QPair<QString, QString>>{{"9173", "8713"}}));
}

// Each row gives the option, the old password, the typed new password and the expected stored
// (start-up, super-user) pair. Only the chosen column changes, even to the other column's factory
// value. Apostrophes are stored as typed. Typing eleven characters keeps ten because of the box's
// length limit. Typed blanks are dropped, so "ab cd" is stored as "abcd".
void TestPasswords::maintenanceChangesPassword_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("oldPass");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("startUp");
    QTest::addColumn<QString>("superUser");
    QTest::newRow("start-up") << "OptQdmm" << "9173" << "start1" << "start1" << "8713";
    QTest::newRow("super-user") << "OptGrmm" << "8713" << "super1" << "9173" << "super1";
    QTest::newRow("super-user may take 9173") << "OptGrmm" << "8713" << "9173" << "9173" << "9173";
    QTest::newRow("start-up may take 8713") << "OptQdmm" << "9173" << "8713" << "8713" << "8713";
    QTest::newRow("apostrophes") << "OptQdmm" << "9173" << "a'b''c" << "a'b''c" << "8713";
    QTest::newRow("eleven typed, ten kept") << "OptGrmm" << "8713" << "abcdefghijk" << "9173" << "abcdefghij";
    QTest::newRow("blanks not typed") << "OptQdmm" << "9173" << "ab cd" << "abcd" << "8713";
}

// Drives the keyboard path: Enter in each filled box moves to the next, then to CmdEdit, and Enter
// on CmdEdit saves. A successful save shows nothing, empties all three boxes and returns the focus
// to the old password.
void TestPasswords::maintenanceChangesPassword()
{
    QFETCH(QString, option);
    QFETCH(QString, oldPass);
    QFETCH(QString, typed);
    QFETCH(QString, startUp);
    QFETCH(QString, superUser);
    test::TestEnv env;
    setPasswords({{QStringLiteral("9173"), QStringLiteral("8713")}});
    Maintenance m;
    m.choose(option.toUtf8().constData());
    QVERIFY(m.old->hasFocus()); // the option puts the focus into the old password
    test::type(m.old, oldPass);
    test::pressEnter(m.old);
    test::type(m.fresh, typed);
    test::pressEnter(m.fresh);
    test::type(m.repeat, typed);
    test::pressEnter(m.repeat);
    QVERIFY(child<QPushButton>(m.window, QStringLiteral("CmdEdit"))->hasFocus());
    test::pressEnter(child<QPushButton>(m.window, QStringLiteral("CmdEdit")));
    QVERIFY(env.messages.shown.isEmpty()); // no message confirms the change
    QCOMPARE(storedPasswords(), (QList<QPair<QString, QString>>{{startUp, superUser}}));
    for (QLineEdit* box : {m.old, m.fresh, m.repeat})
        QVERIFY(box->text().isEmpty());
    QVERIFY(m.old->hasFocus());
}

// Checks focus moves only. The old box is filled by typing because typed blanks are dropped: " "
// leaves it empty and "91 73" becomes "9173". Moving into a box selects its whole text, so typing
// replaces it. Enter alone never shows a message.
void TestPasswords::maintenanceKeys()
{
    test::TestEnv env;
    setPasswords({{QStringLiteral("9173"), QStringLiteral("8713")}});
    Maintenance m;
    m.old->setFocus();
    // Enter moves on only from a box that holds something.
    test::pressEnter(m.old);
    QVERIFY(m.old->hasFocus());
    test::type(m.old, QStringLiteral(" "));
    QVERIFY(m.old->text().isEmpty());
    test::type(m.old, QStringLiteral("91 73"));
    QCOMPARE(m.old->text(), QStringLiteral("9173"));
    m.fresh->setText(QStringLiteral("abcd"));
    test::pressEnter(m.old);
    QVERIFY(m.fresh->hasFocus());
    QCOMPARE(m.fresh->selectedText(), QStringLiteral("abcd"));
    test::pressEnter(m.fresh);
    QVERIFY(m.repeat->hasFocus());
    test::pressEnter(m.repeat);
    QVERIFY(m.repeat->hasFocus());
    test::type(m.repeat, QStringLiteral("abcd"));
    test::pressEnter(m.repeat);
    QVERIFY(child<QPushButton>(m.window, QStringLiteral("CmdEdit"))->hasFocus());
    QVERIFY(env.messages.shown.isEmpty());

    // 清屏 empties the boxes and goes back to the old password.
    m.click("CmdQcls");
    for (QLineEdit* box : {m.old, m.fresh, m.repeat})
        QVERIFY(box->text().isEmpty());
    QVERIFY(m.old->hasFocus());
}

// Exit is refused with a warning while the stored start-up password is still 9173. It is then
// refused while the trimmed super-user password is still 8713, and allowed once both differ, after
// which the window deletes itself. The table is rewritten while the window is open, so each click
// reads the stored values afresh.
void TestPasswords::maintenanceExit()
{
    test::TestEnv env;
    setPasswords({{QStringLiteral("9173"), QStringLiteral("8713")}});
    Maintenance m;
    m.click("CmdExit");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("启动密码没有修改，不能退出密码维护窗口")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QVERIFY(m.window && m.window->isVisible());

    // Only the start-up password changed: still refused.
    env.messages.clear();
    // The stored super-user value has blanks around it; trimmed, it is still the factory value.
    setPasswords({{QStringLiteral("start1"), QStringLiteral(" 8713 ")}});
    m.click("CmdExit");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("管理密码没有修改，不能退出密码维护窗口")});
    QVERIFY(m.window && m.window->isVisible());

    env.messages.clear();
    setPasswords({{QStringLiteral("start1"), QStringLiteral("super1")}});
    m.click("CmdExit");
    QVERIFY(env.messages.shown.isEmpty());
    QTRY_VERIFY(!m.window);
}

void TestPasswords::unreadableDatabase()
{
    // Every database step reports in the error box and leaves its window open and usable.
    test::TestEnv env;
    env.spoilWorkingDatabase();
    // Each failing step must show exactly one error box with that code and no icon, and must
    // restore the cursor so no override cursor is left behind. The recorded messages are then
    // cleared so the next step is counted alone.
    auto expectErrorBox = [&env] {
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码： 3")));
        QCOMPARE(env.messages.last().icon, ui::Icon::None);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        env.messages.clear();
    };
    Maintenance m;
    expectErrorBox(); // the look for the factory row
    m.old->setText(QStringLiteral("9173"));
    m.fresh->setText(QStringLiteral("start1"));
    m.repeat->setText(QStringLiteral("start1"));
    m.click("CmdEdit");
    expectErrorBox();
    // A failed save keeps what was typed in the boxes.
    QCOMPARE(m.old->text(), QStringLiteral("9173"));
    m.click("CmdExit");
    expectErrorBox();
    QVERIFY(m.window && m.window->isVisible());

    QWidget caller;
    Answer answer;
    // On the super-user dialog a database failure differs from the row-count fault: it shows the
    // error box without ending the program, and the dialog stays open with no answer and the
    // caller still disabled.
    QPointer<FrmJymm> dialog = FrmJymm::ask(&caller, QStringLiteral("TXL"), [&](bool) { ++answer.calls; });
    test::type(child<QLineEdit>(dialog, QStringLiteral("TxtPass")), QStringLiteral("4321"));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("CmdTrue")), Qt::LeftButton);
    expectErrorBox();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(answer.calls, 0);
    QVERIFY(!caller.isEnabled());
    QVERIFY(env.endedWith.isEmpty());
    delete dialog;
}

QTEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
