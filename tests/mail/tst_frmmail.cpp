// The mail window: its starting state, the sender box's exit rule, the checks of 发送信件 in
// their order, sending to the aiosmtpd peer (one conversation per recipient, a refused one
// reported), the 发信 log and its grid, and the return to each opener.

#include "db/database.h"
#include "mail/frmmail.h"
#include "mail/smtpsession.h"
#include "platform/seams.h"
#include "smtp_peer.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "ui/grid.h"
#include "ui/shared.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using test::child;
using test::SmtpPeer;

namespace {

const QString kSender = QStringLiteral("sender@example.org"); // the peer's user is "sender"

// Runs one statement on a fresh handle and fails the current test with the database's error text
// if it does not succeed; since QVERIFY2 returns only from this helper, the calling test goes on
// after recording the failure.
void exec(const QString& sql, const QVariantList& params = {})
{
    db::Db d;
    QVERIFY2(d.exec(sql, params), qPrintable(d.error().description));
}

// The query's success flag is not checked, so a failed query yields an empty result and the
// caller's comparisons decide what that means.
QVector<QVariantList> select(const QString& sql)
{
    db::Db d;
    db::Rows rows;
    d.query(sql, {}, rows);
    return rows;
}

// Inserts each name and address pair as its own row, in the order given; the tests rely on that
// order coming back unsorted in the recipient list.
void addressBook(const QList<std::pair<QString, QString>>& rows)
{
    for (const auto& [name, address] : rows)
        exec(QStringLiteral("insert into 电子信箱 values(?,?)"), {name, address});
}

// The window reads the sender address and password from 用户资料 when it is built, so this must run
// before a Win is made for those fields to be filled.
void profile(const QString& mail, const QString& password)
{
    exec(QStringLiteral("insert into 用户资料 values('王力','男','110101200405010011','北京','100000',?,?)"),
         {mail, password});
}

// Owns one shown, active mail window for the length of a test block; ending the block destroys it,
// so a test can close one window and open another that rereads the database.
struct Win {
    // QPointer goes null if the window deletes itself, so the destructor's delete is then a no-op.
    QPointer<FrmMail> w = new FrmMail;
    Win()
    {
        w->show();
        w->activateWindow();
        // Waiting for activation lets focus-out and key tests behave as they would for a user.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    ~Win() { delete w; }
    template <typename T = QWidget>
    T* get(const char* name) const { return child<T>(w, QString::fromLatin1(name)); }
    QLineEdit* line(const char* name) const { return get<QLineEdit>(name); }
    void set(const char* name, const QString& text) const
    {
        // Text boxes are either single-line or plain-text editors; anything that is not a
        // QLineEdit is treated as a QPlainTextEdit.
        if (auto* e = qobject_cast<QLineEdit*>(get(name)))
            e->setText(text);
        else
            get<QPlainTextEdit>(name)->setPlainText(text);
    }
    void click(const char* name) const { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void choose(const QStringList& names) const
    {
        // Makes the selection exactly the given names: listed items not named are deselected, and
        // names that are not listed are ignored.
        auto* list = get<QListWidget>("LisName");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(names.contains(list->item(i)->text()));
    }
    QStringList listed() const
    {
        QStringList names;
        auto* list = get<QListWidget>("LisName");
        for (int i = 0; i < list->count(); ++i)
            names += list->item(i)->text();
        return names;
    }
    void server(quint16 port) const
    {
        set("TxtSmtpServer", QStringLiteral("127.0.0.1"));
        set("TxtSmtpPort", QString::number(port));
    }
    // A message ready to go: subject, body, recipients; sender and password from the profile.
    void compose(const QStringList& to, const QString& subject = QStringLiteral("周末聚会"),
                 const QString& body = QStringLiteral("周六晚上七点见。")) const
    {
        set("TxtSubject", subject);
        set("TxtContent", body);
        choose(to);
    }
    // Clicks 发送信件 and waits for the run to end.
    bool send() const
    {
        // The spy exists before the click, so it is already recording when the run begins; wait
        // returns false if no sendDone arrives within 20 seconds.
        QSignalSpy done(w.data(), &FrmMail::sendDone);
        click("CmdSend");
        return done.wait(20000);
    }
    ui::Grid* grid() const { return get<ui::Grid>("MSFGrid"); }
    void clickRow(int row) const
    {
        // Rows are counted from 1 here as in Grid::text, so row 2 maps to model row 1; the click
        // lands at the middle of that row's first cell, in viewport coordinates.
        const QRect rect = grid()->visualRect(grid()->model()->index(row - 1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

// Records what the main window is told when a function window unlocks it.
struct FakeFrame : ui::MainFrame {
    // Each entry holds the four flags of one setCommandsEnabled call, in the order received, so a
    // test can check both whether menus were unlocked and with what.
    QList<QList<bool>> calls;
    void setCommandsEnabled(bool q, bool s, bool e, bool t) override { calls << QList<bool>{q, s, e, t}; }
    void showChild(QWidget* w) override { w->show(); }
    // Returning null gives windows no frame widget to parent to.
    QWidget* frameWidget() override { return nullptr; }
};

} // namespace

class TstFrmMail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Port 0 of the fixture reports 0 when the peer did not come up, which would make every
        // sending test meaningless.
        QVERIFY2(SmtpPeer::port(0) != 0, "the SMTP peer fixture did not start");
        // The mail code is given the peer's certificate so that its TLS conversations with the
        // test peer can be completed.
        mail::setTrustedCertificates(SmtpPeer::certificate());
    }
    // Each test starts with an empty peer mailbox, so received() holds only that test's
    // conversations.
    void init() { SmtpPeer::clearMail(); }
    void cleanup()
    {
        // Resetting the timeout seam and window factory, and clearing both opener globals, keeps
        // one test's settings from steering the next.
        platform::setTimeout({});
        ui::setWindowFactory({});
        OpenedFrom.clear();
        MailOpenedFrom.clear();
    }

    void startingState()
    {
        test::TestEnv env;
        addressBook({{QStringLiteral("王五"), QStringLiteral("w@example.net")},
                     {QStringLiteral("张三"), QStringLiteral("z@example.net")},
                     {QStringLiteral("李四"), QStringLiteral("l@example.net")}});
        {
            // An empty profile leaves sender and password empty, without a message.
            Win win;
            // The first window is built before any profile row exists and is destroyed at the end
            // of this block, before the profile is inserted.
            QVERIFY(win.line("TxtFrom")->text().isEmpty());
            QVERIFY(win.line("TxtPwd")->text().isEmpty());
            QVERIFY(env.messages.shown.isEmpty());
        }
        profile(kSender, QStringLiteral("pw"));
        Win win;
        QCOMPARE(win.w->windowTitle(), QStringLiteral("电子邮件发送程序"));
        QCOMPARE(win.line("TxtFrom")->text(), kSender);
        QCOMPARE(win.line("TxtPwd")->text(), QStringLiteral("pw"));
        QCOMPARE(win.line("TxtPwd")->echoMode(), QLineEdit::Password);
        QCOMPARE(win.line("TxtSmtpPort")->text(), QStringLiteral("25"));
        QVERIFY(win.get<QCheckBox>("ChkSmtp")->isChecked());
        // The address book in its own order, not sorted.
        QCOMPARE(win.listed(), (QStringList{"王五", "张三", "李四"}));
        QCOMPARE(win.grid()->formatString(), QStringLiteral("<发信时间|<收信人|<信件主题"));
        // The second column's width is given in twips, as the grid stores it.
        QCOMPARE(win.grid()->colWidthTwips(1), 3000);
        auto* tabs = win.get<QTabWidget>("SSTab1");
        QCOMPARE(tabs->tabText(0), QStringLiteral("邮件编辑"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("已发送信件浏览"));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void senderExitRule_data()
    {
        // from is typed into the sender box; ticked is the auto-fill check box; message is the
        // expected warning, empty for none; user and server are what the account and server boxes
        // must hold after leaving the sender box.
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("server");
        // When ticked and well formed, the part before @ becomes the account and the part after
        // it, with "smtp." in front, becomes the server, replacing what was typed.
        QTest::newRow("well formed") << "wang.li@mail.example.org" << true << "" << "wang.li" << "smtp.mail.example.org";
        QTest::newRow("not ticked") << "wang.li@example.org" << false << "" << "typed" << "typed.server";
        // A sender with an @ but no dot is refused, as one with a dot but no @ is.
        QTest::newRow("no dot") << "wang@localhost" << true << "发件人电子信箱地址输入错误。" << "typed" << "typed.server";
        QTest::newRow("no @") << "wang.example.org" << true << "发件人电子信箱地址输入错误。" << "typed" << "typed.server";
        // An empty sender raises nothing and leaves the typed account and server alone.
        QTest::newRow("empty") << "" << true << "" << "typed" << "typed.server";
    }
    void senderExitRule()
    {
        QFETCH(QString, from);
        QFETCH(bool, ticked);
        QFETCH(QString, message);
        QFETCH(QString, user);
        QFETCH(QString, server);
        test::TestEnv env;
        Win win;
        win.get<QCheckBox>("ChkSmtp")->setChecked(ticked);
        win.set("TxtUser", QStringLiteral("typed"));
        win.set("TxtSmtpServer", QStringLiteral("typed.server"));
        // Focus is placed in the sender box before typing and then moved away, because the check
        // runs when the box loses focus.
        win.line("TxtFrom")->setFocus();
        win.set("TxtFrom", from);
        win.line("TxtSubject")->setFocus();
        QCOMPARE(env.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
            QVERIFY(env.messages.last().title.isEmpty());
            // On a refusal, focus is sent back to the sender box with its whole text selected so
            // it can be retyped; QTRY waits for the focus change to arrive.
            QTRY_VERIFY(win.line("TxtFrom")->hasFocus());
            QCOMPARE(win.line("TxtFrom")->selectedText(), from);
        }
        QCOMPARE(win.line("TxtUser")->text(), user);
        QCOMPARE(win.line("TxtSmtpServer")->text(), server);
    }

    void inputChecksInOrder_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row fills every input before its own step.
        QTest::newRow("subject") << 0 << "输入信件标题" << "TxtSubject";
        QTest::newRow("body") << 1 << "输入信件内容" << "TxtContent";
        QTest::newRow("password") << 2 << "输入邮箱密码" << "TxtPwd";
        QTest::newRow("recipient") << 3 << "点击输入收件人" << "LisName";
        QTest::newRow("sender") << 4 << "输入发件人电子信箱地址" << "TxtFrom";
        QTest::newRow("sender malformed") << 5 << "发件人电子信箱地址输入错误" << "TxtFrom";
        // A sender whose text holds a line break and a further header line is refused with the
        // same message as a malformed one.
        QTest::newRow("sender with a line break") << 6 << "发件人电子信箱地址输入错误" << "TxtFrom";
    }
    void inputChecksInOrder()
    {
        QFETCH(int, step);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        test::TestEnv env;
        addressBook({{QStringLiteral("张三"), QStringLiteral("z@example.net")}});
        Win win;
        // Leaving the sender box has a check of its own; start elsewhere.
        win.line("TxtSubject")->setFocus();
        // Blank subject and body contain spaces only, so these checks treat whitespace-only text
        // as empty.
        win.set("TxtSubject", step > 0 ? QStringLiteral("主题") : QStringLiteral("   "));
        win.set("TxtContent", step > 1 ? QStringLiteral("正文") : QStringLiteral("  "));
        win.set("TxtPwd", step > 2 ? QStringLiteral("pw") : QString());
        win.choose(step > 3 ? QStringList{"张三"} : QStringList{});
        // The sender box is filled last so that leaving it raises nothing of its own.
        const QString from = step == 4 ? QString()
                             : step == 5 ? QStringLiteral("sender@localhost")
                             : step == 6 ? QStringLiteral("a@example.org\r\nBcc: b@example.org")
                                         : kSender;
        win.set("TxtFrom", from);
        win.click("CmdSend");
        // Exactly one message proves the checks stop at the first failure rather than reporting
        // every empty input.
        QCOMPARE(env.messages.texts(), QStringList{message});
        QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
        QVERIFY(env.messages.last().title.isEmpty());
        // Each failure moves focus to the input it names, the recipient list included.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == focus);
        if (step >= 5)
            QCOMPARE(win.line("TxtFrom")->selectedText(), from);
        // No check failure may open a conversation with the peer.
        QVERIFY(SmtpPeer::received().isEmpty());
    }

    void offlineAnswerSendsNothing()
    {
        test::TestEnv env;
        profile(kSender, SmtpPeer::password());
        addressBook({{QStringLiteral("张三"), QStringLiteral("z@example.net")}});
        Win win;
        win.server(SmtpPeer::port(0));
        win.compose({"张三"});
        // Queues the answer to the first question shown: No to the online question must end the
        // run before any conversation.
        env.messages.answer(ui::Answer::No);
        win.click("CmdSend");
        QCOMPARE(env.messages.texts(), QStringList{"发送电子邮件前应保证你的电脑已经登录到InterNet，你现在在线吗"});
        QCOMPARE(env.messages.last().icon, ui::Icon::Question);
        QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
        // A short wait gives a wrongly started run time to reach the peer before its mailbox is
        // checked.
        QTest::qWait(200);
        QVERIFY(SmtpPeer::received().isEmpty());
        QVERIFY(!win.w->sending());
    }

    void threeRecipientsOneRefused()
    {
        test::TestEnv env;
        // The test clock fixes the time written to the 发信 log, which the log check compares with
        // that clock's year-month-day hours:minutes:seconds text.
        env.clock = QDateTime(QDate(2004, 5, 1), QTime(9, 30, 5));
        profile(kSender, SmtpPeer::password());
        addressBook({{QStringLiteral("张三"), QStringLiteral("zhang@example.net")},
                     {QStringLiteral("李四"), QStringLiteral("refused.li@example.net")},
                     {QStringLiteral("王五"), QStringLiteral("wang@example.net")},
                     {QStringLiteral("赵六"), QStringLiteral("zhao@example.net")}});
        Win win;
        win.line("TxtFrom")->setFocus();
        // Moving focus out of the sender box, already filled from the profile, fills the account
        // from the part before @; the server is then overwritten to point at the peer.
        win.line("TxtSubject")->setFocus(); // leaving the sender box fills account and server
        QCOMPARE(win.line("TxtUser")->text(), SmtpPeer::user());
        win.server(SmtpPeer::port(0));
        // Three of four names are chosen; the peer refuses the second with 550, and subject and
        // body carry spaces and lines starting with a dot so both trimming and dot handling show.
        win.compose({"张三", "李四", "王五"}, QStringLiteral("  通知  "), QStringLiteral("  第一行\n.\n.第三行  "));
        // No answers are queued, yet the run passes the online question and later logs a row after
        // the save question.
        QVERIFY(win.send());

        // Two copies, each to one recipient with a To header naming only that one.
        const auto got = SmtpPeer::received();
        // One conversation per recipient: the two accepted ones produce a message each, the
        // refused one none.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0]["rcpt_tos"].toArray(), QJsonArray{"zhang@example.net"});
        QCOMPARE(got[0]["to"].toString(), QStringLiteral("张三 <zhang@example.net>"));
        QCOMPARE(got[1]["rcpt_tos"].toArray(), QJsonArray{"wang@example.net"});
        QCOMPARE(got[1]["to"].toString(), QStringLiteral("王五 <wang@example.net>"));
        for (const QJsonObject& m : got) {
            QCOMPARE(m["mail_from"].toString(), kSender);
            QCOMPARE(m["login"].toString(), SmtpPeer::user());
            // Subject and body go as typed, untrimmed, with their dot lines.
            QCOMPARE(m["body"].toString().replace("\r\n", "\n"), QStringLiteral("  第一行\n.\n.第三行  "));
        }
        // The online question, the save question, then the report naming the refused one.
        QCOMPARE(env.messages.shown.size(), 3);
        // The second message is the save question, asked only because at least one copy was
        // accepted.
        QCOMPARE(env.messages.shown[1].text, QStringLiteral("保存了送邮件内容吗？"));
        QCOMPARE(env.messages.shown[1].icon, ui::Icon::Question);
        const ui::MessageRecord report = env.messages.last();
        QCOMPARE(report.icon, ui::Icon::Warning);
        // The report names only the refused recipient, with the server's reply code after it.
        QVERIFY2(report.text.contains(QStringLiteral("李四 <refused.li@example.net>：550")), qPrintable(report.text));
        QVERIFY(!report.text.contains(QStringLiteral("张三")));
        QVERIFY(!report.text.contains(QStringLiteral("王五")));

        // One log row naming the recipients that got their copy.
        const auto rows = select(QStringLiteral("select 姓名,时间,标题,内容 from 发信"));
        QCOMPARE(rows.size(), 1);
        // The log names only recipients whose copy went out, joined by the list mark and ended
        // with the closing mark.
        QCOMPARE(rows[0][0].toString(), QStringLiteral("张三，王五。"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("2004-05-01 09:30:05"));
        QCOMPARE(rows[0][2].toString(), QStringLiteral("通知"));
        // The log stores subject and body trimmed of outer spaces, unlike the copies sent.
        QCOMPARE(rows[0][3].toString(), QStringLiteral("第一行\n.\n.第三行"));
        QCOMPARE(win.grid()->dataRowCount(), 1);
        QCOMPARE(win.grid()->text(1, 1), QStringLiteral("张三，王五。"));

        // The transcript holds the last conversation's replies and no password.
        const QString transcript = win.get<QPlainTextEdit>("TxtServerInf")->toPlainText();
        // The transcript ends with the closing reply of the last conversation, 221 in SMTP.
        QVERIFY(transcript.contains(QStringLiteral("221")));
        QVERIFY(!transcript.contains(SmtpPeer::password()));
        // Neither the password nor its base64 form, as sent during login, may appear in the
        // transcript.
        QVERIFY(!transcript.contains(QString::fromLatin1(SmtpPeer::password().toUtf8().toBase64())));
        // TxtTo is left showing the address of the last recipient tried.
        QCOMPARE(win.line("TxtTo")->text(), QStringLiteral("wang@example.net"));
        // The list is reloaded, its selections gone; the commands are back.
        QVERIFY(win.get<QListWidget>("LisName")->selectedItems().isEmpty());
        QVERIFY(win.get<QPushButton>("CmdSend")->isEnabled());
    }

    void everyCopyAcceptedOverStartTls()
    {
        test::TestEnv env;
        profile(kSender, SmtpPeer::password());
        addressBook({{QStringLiteral("张三"), QStringLiteral("zhang@example.net")}});
        Win win;
        win.set("TxtUser", SmtpPeer::user());
        win.set("TxtSmtpServer", QStringLiteral("localhost"));
        // Port 1 of the fixture is the peer that offers STARTTLS; the tls flag below confirms the
        // copy went over it.
        win.set("TxtSmtpPort", QString::number(SmtpPeer::port(1)));
        // A 2800-character body checks that a long body arrives intact.
        win.compose({"张三"}, QStringLiteral("会议"), QString(2800, QChar(0x4f1a)));
        env.messages.answer(ui::Answer::Yes);
        // The second queued answer declines the save question, so nothing may be written to 发信.
        env.messages.answer(ui::Answer::No); // not saved
        QVERIFY(win.send());
        const auto got = SmtpPeer::received();
        QCOMPARE(got.size(), 1);
        QVERIFY(got[0]["tls"].toBool());
        QCOMPARE(got[0]["body"].toString(), QString(2800, QChar(0x4f1a)));
        // With every copy accepted, the closing message is an information notice rather than a
        // warning report.
        QCOMPARE(env.messages.last().text, QStringLiteral("邮件发送完毕"));
        QCOMPARE(env.messages.last().icon, ui::Icon::Information);
        QVERIFY(select(QStringLiteral("select * from 发信")).isEmpty());
    }

    void nameWithoutAddressGetsNoConversation()
    {
        test::TestEnv env;
        profile(kSender, SmtpPeer::password());
        addressBook({{QStringLiteral("张三"), QStringLiteral("zhang@example.net")},
                     {QStringLiteral("李四"), QStringLiteral("li@example.net")}});
        Win win;
        win.set("TxtUser", SmtpPeer::user());
        win.server(SmtpPeer::port(0));
        win.compose({"张三", "李四"});
        // The row is deleted after the window loaded its list, so the name is still selectable but
        // its address lookup at send time finds nothing.
        exec(QStringLiteral("delete from 电子信箱 where 名称='张三'")); // gone after the list was read
        QVERIFY(win.send());
        const auto got = SmtpPeer::received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["rcpt_tos"].toArray(), QJsonArray{"li@example.net"});
        // A name with no address is reported without an address and gets no conversation, while
        // the others still go out.
        QVERIFY(env.messages.last().text.contains(QStringLiteral("张三：电子信箱中没有此收件人的地址")));
        // Logged as sent: only the one who got a copy.
        QCOMPARE(select(QStringLiteral("select 姓名 from 发信")).value(0).value(0).toString(), QStringLiteral("李四。"));
    }

    void clearScreen()
    {
        test::TestEnv env;
        profile(kSender, QStringLiteral("pw"));
        Win win;
        // Every field 清屏 resets is changed first, including the port, the check box and the
        // current tab.
        win.set("TxtFrom", QStringLiteral("other@example.com"));
        win.set("TxtSubject", QStringLiteral("主题"));
        win.set("TxtContent", QStringLiteral("正文"));
        win.set("TxtSmtpPort", QStringLiteral("587"));
        win.get<QCheckBox>("ChkSmtp")->setChecked(false);
        win.get<QTabWidget>("SSTab1")->setCurrentIndex(1);
        win.click("CmdQcls");
        // The sender goes back to the profile's address, not to empty, and focus returns to the
        // sender box.
        QCOMPARE(win.line("TxtFrom")->text(), kSender);
        QVERIFY(win.line("TxtSubject")->text().isEmpty());
        QVERIFY(win.get<QPlainTextEdit>("TxtContent")->toPlainText().isEmpty());
        QCOMPARE(win.line("TxtSmtpPort")->text(), QStringLiteral("25"));
        QVERIFY(win.get<QCheckBox>("ChkSmtp")->isChecked());
        QCOMPARE(win.get<QTabWidget>("SSTab1")->currentIndex(), 0);
        QTRY_VERIFY(win.line("TxtFrom")->hasFocus());
    }

    void namesTextIsCutTo200()
    {
        test::TestEnv env;
        profile(kSender, SmtpPeer::password());
        QStringList names;
        for (int i = 0; i < 8; ++i) {
            // Eight names of 30 characters each, joined by seven marks and ended by one, make
            // 8*30+7+1 = 248 characters, over the 200 the log keeps.
            names += QString(29, QChar(0x540d)) + QString::number(i); // 30 characters each
            addressBook({{names.last(), QStringLiteral("r%1@example.net").arg(i)}});
        }
        Win win;
        win.set("TxtUser", SmtpPeer::user());
        win.server(SmtpPeer::port(0));
        win.compose(names);
        QVERIFY(win.send());
        QCOMPARE(SmtpPeer::received().size(), 8);
        const QString stored = select(QStringLiteral("select 姓名 from 发信")).value(0).value(0).toString();
        // The stored names text is 199 characters and still ends with the closing mark, so the cut
        // drops names' text but keeps the end mark.
        QCOMPARE(stored.size(), 199);
        QVERIFY(stored.endsWith(QStringLiteral("。")));
        QVERIFY(stored.startsWith(names[0] + QStringLiteral("，") + names[1] + QStringLiteral("，")));
    }

    void silentServerEndsTheRunAndLogsNothing()
    {
        test::TestEnv env;
        // Every wait the mail code asks the timeout seam about becomes 300 ms, so a silent server
        // fails quickly.
        platform::setTimeout([](const QString&, int) { return 300; });
        test::ScriptedSmtp server;
        // An empty GREETING reply keeps the scripted server from greeting, so each conversation
        // times out before it starts.
        server.replies["GREETING"] = "";
        profile(kSender, QStringLiteral("pw"));
        addressBook({{QStringLiteral("张三"), QStringLiteral("z@example.net")},
                     {QStringLiteral("李四"), QStringLiteral("l@example.net")}});
        Win win;
        win.server(server.serverPort());
        win.compose({"张三", "李四"});
        QSignalSpy done(win.w.data(), &FrmMail::sendDone);
        win.click("CmdSend");
        // While it runs, a second click starts nothing and the other commands wait.
        QVERIFY(win.w->sending());
        for (const char* name : {"CmdSend", "CmdQcls", "CmdDele", "CmdMail", "CmdExit"})
            QVERIFY(!win.get<QPushButton>(name)->isEnabled());
        // A second click while sending is ignored; done.size() of 1 below shows only one run
        // ended.
        win.click("CmdSend");
        QVERIFY(done.wait(10000));
        QCOMPARE(done.size(), 1);
        // Both tried, both reported, no save question, nothing logged.
        QCOMPARE(env.messages.shown.size(), 2);
        QVERIFY(env.messages.last().text.contains(QStringLiteral("张三 <z@example.net>：")));
        QVERIFY(env.messages.last().text.contains(QStringLiteral("李四 <l@example.net>：")));
        QVERIFY(select(QStringLiteral("select * from 发信")).isEmpty());
        QVERIFY(win.get<QPushButton>("CmdExit")->isEnabled());
    }

    void logGridReloadsAndDeletes()
    {
        test::TestEnv env;
        // The first row's body has outer spaces, and the subjects are inserted in the reverse of
        // their sorted order.
        exec(QStringLiteral("insert into 发信 values('张三。','2004-05-01 09:30:00','乙主题','  正文一  ')"));
        exec(QStringLiteral("insert into 发信 values('李四。','2004-05-02 10:00:00','甲主题','正文二')"));
        Win win;
        QCOMPARE(win.grid()->dataRowCount(), 2);
        // Sorted by subject, then time; the columns as the heading names them.
        QCOMPARE(win.grid()->text(1, 2), QStringLiteral("甲主题"));
        win.get<QTabWidget>("SSTab1")->setCurrentIndex(1);
        // Clicking a log row loads it into the editor and switches to the first tab, trimming the
        // body's outer spaces.
        win.clickRow(2);
        QCOMPARE(win.get<QTabWidget>("SSTab1")->currentIndex(), 0);
        QCOMPARE(win.line("TxtSubject")->text(), QStringLiteral("乙主题"));
        QCOMPARE(win.get<QPlainTextEdit>("TxtContent")->toPlainText(), QStringLiteral("正文一"));
        // 删除已保存资料 removes the loaded row from 发信, reloads the grid and clears the editor.
        win.click("CmdDele");
        QCOMPARE(select(QStringLiteral("select 标题 from 发信")), (QVector<QVariantList>{{QStringLiteral("甲主题")}}));
        QCOMPARE(win.grid()->dataRowCount(), 1);
        QVERIFY(win.line("TxtSubject")->text().isEmpty());
        // Without a clicked row, 删除已保存资料 does nothing.
        win.click("CmdDele");
        QCOMPARE(select(QStringLiteral("select * from 发信")).size(), 1);
    }

    // The log orders its rows itself as "order by 标题 COLLATE PINYIN,时间" did: equal subjects
    // by time, whatever order they were written in.
    void logOrderIsTheDatabasesOrder()
    {
        test::TestEnv env;
        const QStringList subjects = {"乙主题", "Zhang", "甲主题", "乙主题", "zhang", "阿", "乙主题", "😀"};
        for (int i = 0; i < subjects.size(); ++i)
            exec(QStringLiteral("insert into 发信 values(?,?,?,' ')"),
                 {QStringLiteral("人%1").arg(i), QStringLiteral("2004-05-0%1 09:30:00").arg(9 - i), subjects[i]});
        Win win;
        QCOMPARE(win.grid()->dataRowCount(), subjects.size());
        // Both sides use the same joining of time, name and subject, so any row out of place shows
        // as a difference.
        QCOMPARE(test::joinedRows(*win.grid()),
                 test::joinedRows(QStringLiteral("select 时间,姓名,标题 from 发信 order by 标题 COLLATE PINYIN,时间")));
    }

    void keys()
    {
        test::TestEnv env;
        Win win;
        auto* subject = win.line("TxtSubject");
        auto* body = win.get<QPlainTextEdit>("TxtContent");
        subject->setFocus();
        // Enter in an empty subject is swallowed; with text it moves focus to the body.
        test::pressEnter(subject); // empty subject: Enter is swallowed, focus stays
        QVERIFY(subject->hasFocus());
        win.set("TxtSubject", QStringLiteral("主题"));
        test::pressEnter(subject);
        QTRY_VERIFY(body->hasFocus());
        // Enter in an empty body adds nothing, while after text it inserts a line break.
        test::pressEnter(body); // no empty lines at the start of the body
        QVERIFY(body->toPlainText().isEmpty());
        test::type(body, QStringLiteral("x"));
        test::pressEnter(body);
        QCOMPARE(body->toPlainText(), QStringLiteral("x\n"));
        // Escape in the body moves focus to the send button.
        QTest::keyClick(body, Qt::Key_Escape);
        QTRY_VERIFY(win.get<QPushButton>("CmdSend")->hasFocus());
        auto* pwd = win.line("TxtPwd");
        pwd->setFocus();
        // Enter in the password box does not move focus.
        test::pressEnter(pwd);
        QVERIFY(pwd->hasFocus());
    }

    void addressBookReloadsRecipients()
    {
        test::TestEnv env;
        addressBook({{QStringLiteral("张三"), QStringLiteral("z@example.net")}});
        Win win;
        win.click("CmdMail");
        // Clicking the address book button opens the window named FrmMailAdess; OpenedFrom records
        // which window opened it.
        QWidget* book = ui::openWindowNamed(QStringLiteral("FrmMailAdess"));
        QVERIFY(book);
        QCOMPARE(OpenedFrom, QStringLiteral("SendM"));
        // The mail window is disabled while the address book is open.
        QVERIFY(!win.w->isEnabled());
        // A name added while the book is open must appear once the book closes, proving the list
        // is reread then.
        addressBook({{QStringLiteral("李四"), QStringLiteral("l@example.net")}});
        // Closing the book re-enables the mail window, reloads recipients in table order, clears
        // OpenedFrom and puts focus in the sender box.
        delete book;
        QTRY_VERIFY(win.w->isEnabled());
        QCOMPARE(win.listed(), (QStringList{"张三", "李四"}));
        QVERIFY(OpenedFrom.isEmpty());
        QTRY_VERIFY(win.line("TxtFrom")->hasFocus());
    }

    void exitReturnsToTheOpener_data()
    {
        // code is the opener's code passed to openFrom; mailOpenedFrom is the value MailOpenedFrom
        // holds beforehand; both empty means the main window opened the mail window after locking
        // its menus.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("mailOpenedFrom");
        QTest::newRow("birthday reminder list") << "SrtxM" << "";
        QTest::newRow("mail address book") << "SMail" << "SMail";
        QTest::newRow("main window") << "" << "";
    }
    void exitReturnsToTheOpener()
    {
        QFETCH(QString, code);
        QFETCH(QString, mailOpenedFrom);
        test::TestEnv env;
        FakeFrame frame;
        ui::setMainFrame(&frame);
        // The factory builds only FrmMail, so opening by name yields the window under test.
        ui::setWindowFactory([](const QString& name) -> QWidget* {
            return name == QLatin1String("FrmMail") ? new FrmMail : nullptr;
        });
        QWidget opener;
        opener.show();
        MailOpenedFrom = mailOpenedFrom;
        const bool fromMain = code.isEmpty() && mailOpenedFrom.isEmpty();
        if (fromMain)
            LockMainMenus();
        QPointer<QWidget> w = fromMain ? ui::showWindowNamed(QStringLiteral("FrmMail"))
                                       : ui::openFrom(&opener, QStringLiteral("FrmMail"), code);
        QVERIFY(qobject_cast<FrmMail*>(w.data()));
        // Opening from another window disables that opener until the mail window closes.
        if (!fromMain)
            QVERIFY(!opener.isEnabled());
        // Calls made while opening are dropped so only those made on exit are checked.
        frame.calls.clear();
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("CmdExit")), Qt::LeftButton);
        // Exiting deletes the window, which the QPointer shows by going null.
        QTRY_VERIFY(!w);
        QVERIFY(opener.isEnabled());
        QVERIFY(OpenedFrom.isEmpty());
        QVERIFY(MailOpenedFrom.isEmpty());
        // Only the main window's own opening unlocks its menus.
        QCOMPARE(frame.calls.isEmpty(), !fromMain);
        if (fromMain)
            QCOMPARE(frame.calls.last(), (QList<bool>{true, true, true, true}));
        // The grid's widths are stored on the way out.
        QCOMPARE(select(QStringLiteral("select \"01\",\"02\",\"03\",\"04\" from 附表 where \"00\"=107")),
                 (QVector<QVariantList>{{1500, 3000, 3000, 0}}));
        // The fake frame is a local, so it is unset before it goes out of scope.
        ui::setMainFrame(nullptr);
    }
};

// Builds the application object and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TstFrmMail)
#include "tst_frmmail.moc"
