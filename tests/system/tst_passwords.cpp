// The super-user dialog FrmJymm and the password maintenance window Frmmmwh, driven through
// their controls.

#include "support/testenv.h"

#include "db/database.h"
#include "system/frmjymm.h"
#include "ui/shared.h"

#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using test::child;

namespace {

void setPasswords(const QList<QPair<QVariant, QVariant>>& rows)
{
    db::Db database;
    QVERIFY(database.exec(QStringLiteral("DELETE FROM 密码")));
    for (const auto& r : rows)
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 密码 VALUES (?, ?)"), {r.first, r.second}));
}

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
};

void TestPasswords::superUser_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "4321" << "4321" << true;
    QTest::newRow("stored with blanks is trimmed") << " 4321 " << "4321" << true;
    QTest::newRow("typed trailing blank is wrong") << "4321" << "4321 " << false;
    QTest::newRow("typed leading blank is wrong") << "4321" << " 4321" << false;
    QTest::newRow("case matters") << "abCD" << "abcd" << false;
    QTest::newRow("apostrophe") << "o'ne1" << "o'ne1" << true;
    QTest::newRow("apostrophe does not open the lock") << "4321" << "' or ''='" << false;
    QTest::newRow("start-up password is not the super-user one") << "4321" << "9999" << false;
}

void TestPasswords::superUser()
{
    QFETCH(QString, stored);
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
    QCoreApplication::processEvents();

    if (accepted) {
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(answer.calls, 1);
        QVERIFY(answer.accepted);
        QCOMPARE(PassOk, qint16(1));
        QVERIFY(!dialog || !dialog->isVisible());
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
    QVERIFY(env.endedWith.isEmpty());
}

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
    dialog->close();
    QCOMPARE(answer.calls, 1);
    QVERIFY(!answer.accepted);
    QVERIFY(caller.isEnabled());
}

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
    QCOMPARE(env.endedWith.size(), 2);
    delete dialog;
}

void TestPasswords::superUserModalForInbox()
{
    test::TestEnv env;
    QWidget caller;
    FrmJymm* dialog = FrmJymm::ask(&caller, QStringLiteral("FXWD"), [](bool) {}, true);
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(PassCaller, QStringLiteral("FXWD"));
    delete dialog;
    dialog = FrmJymm::ask(&caller, QStringLiteral("STRA"), [](bool) {});
    QCOMPARE(dialog->windowModality(), Qt::NonModal);
    delete dialog;
}

QTEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
