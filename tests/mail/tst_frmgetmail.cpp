// The inbox window against the real Dovecot peer: activation, moving through the mailbox,
// keeping messages, deleting from the mailbox after the super-user password, and the kept
// list with its click, delete and search; the mailbox settings and their logon dialog.

#include "db/database.h"
#include "mail/frmgetmail.h"
#include "mail/mailservice.h"
#include "pop3_peer.h"
#include "support/testenv.h"
#include "ui/grid.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <time.h>

using test::child;

namespace {

// The one peer user these tests use. init stores its TLS settings before every test, and each test
// first replaces its mailbox with fill, so no test sees messages left by another.
const QString kUser = QStringLiteral("u2");

// Reads one message from the corpus folder of the source tree as raw bytes. The result of open is
// not checked, so a name that is not there gives an empty array.
QByteArray corpusFile(const QString& name)
{
    QFile file(QStringLiteral(VELNORI_SOURCE_DIR "/tests/mail/corpus/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Tries the name as a line edit, then as a plain-text edit, then as a label, so one helper reads
// any text field of the window. A name that matches none gives "<missing name>", so the QCOMPARE
// failure shows which control was not found.
QString text(QWidget* window, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (auto* line = window->findChild<QLineEdit*>(n))
        return line->text();
    if (auto* notes = window->findChild<QPlainTextEdit*>(n))
        return notes->toPlainText();
    if (auto* label = window->findChild<QLabel*>(n))
        return label->text();
    return QStringLiteral("<missing %1>").arg(n);
}

// QAbstractButton::click emits the button's signals before it returns, so handlers connected
// directly have run before the next check.
void click(QWidget* window, const char* name)
{
    child<QPushButton>(window, QString::fromLatin1(name))->click();
}

// Opens its own db::Db for each query and returns the rows as query filled them. The result of
// query is not checked; the tests compare the rows.
db::Rows select(const QString& sql, const QVariantList& params = {})
{
    db::Rows rows;
    db::Db database;
    database.query(sql, params, rows);
    return rows;
}

// Three messages with distinct senders, subjects and bodies, so a check can tell which one the
// window shows. fill keeps this order, so message 1 is from 张三 and message 3 is 第三封.
QList<QByteArray> threeMessages()
{
    return {test::simpleMessage(QStringLiteral("张三 <zhang@example.com>"), QStringLiteral("第一封"), QStringLiteral("正文一")),
            test::simpleMessage(QStringLiteral("李四 <lisi@example.com>"), QStringLiteral("第二封"), QStringLiteral("正文二")),
            test::simpleMessage(QStringLiteral("王五 <wang@example.com>"), QStringLiteral("第三封"), QStringLiteral("正文三"))};
}

} // namespace

// QtTest runs each private slot as a test. Before each one it calls init, and after each one it
// calls cleanup.
class TstFrmGetMail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void activationShowsTheFirstMessage();
    void previousAndNextStopAtTheEdges();
    void emptyMailbox();
    void charsetsFromTheServer_data();
    void charsetsFromTheServer();
    void corpusRunsThroughWithoutCrash();
    void keepFromAddressNameWithPlaceholders();
    void keepReplacesAddressBookEntry();
    void keepRefusesOneCharacterName();
    void deleteFromMailboxAfterPassword_data();
    void deleteFromMailboxAfterPassword();
    void keptListClickDeleteAndSearch();
    void searchTakesWildcardsLiterally_data();
    void searchTakesWildcardsLiterally();
    void logonAskedOnceAndStored();
    void wrongPasswordOffersTheLogonAgain();
    void settingsTableMadeForOlderFiles();

private:
    // Shows a new window and waits for it to finish signing on and showing the mailbox.
    FrmGetMail* open();

    // Found once in initTestCase and shared by every test, because the peer process outlives them
    // all.
    test::Pop3Peer m_peer;
    // Made again for each test in init, and released in cleanup after the window is deleted.
    std::unique_ptr<test::TestEnv> m_env;
    // Owned by the fixture and deleted in cleanup, so a failing test does not leave a window open
    // for the next test.
    FrmGetMail* m_window = nullptr;
};

void TstFrmGetMail::initTestCase()
{
    // Dates are shown in local time: fix the zone to the users' own (UTC+8).
    qputenv("TZ", "CST-8");
    // tzset makes the C library read TZ again; without it, local-time conversion could keep the
    // zone read at start. In POSIX, "CST-8" means eight hours ahead of UTC, so the 08:30 +0800
    // date of simpleMessage shows as 8:30.
    tzset();
    m_peer = test::Pop3Peer::find();
    // A QVERIFY failure in initTestCase stops the whole program, rather than letting every test
    // fail one by one.
    QVERIFY2(!m_peer.dir.isEmpty(), "the POP3 peer fixture did not run (VELNORI_POP3_PEER)");
}

void TstFrmGetMail::init()
{
    m_env = std::make_unique<test::TestEnv>();
    // With stored settings for kUser the window signs on directly, and the logon asker is not
    // called. logonAskedOnceAndStored deletes these settings to test that path.
    QVERIFY(mail::writeSettings(m_peer.settings(kUser)));
    db::Db database;
    // Leaves exactly one password row. Its second value, 2468, is the password the "accepted" row
    // of deleteFromMailboxAfterPassword types.
    QVERIFY(database.exec(QStringLiteral("DELETE FROM 密码")));
    QVERIFY(database.exec(QStringLiteral("INSERT INTO 密码 VALUES ('1111', '2468')")));
}

void TstFrmGetMail::cleanup()
{
    // The window goes first, while the environment it was built on still exists.
    delete m_window;
    m_window = nullptr;
    // Some tests install askers that capture their own locals by reference. Clearing the asker
    // keeps a later test from calling one whose locals are gone.
    mail::setLogonAsker({});
    m_env.reset();
}

FrmGetMail* TstFrmGetMail::open()
{
    m_window = new FrmGetMail;
    // The spy is made before show, because activation can emit mailboxShown before a spy made
    // later would be listening.
    QSignalSpy shown(m_window, &FrmGetMail::mailboxShown);
    m_window->show();
    // A timeout only warns, so the test goes on and its own checks report what the window failed
    // to show.
    if (!shown.wait(30000))
        qWarning("the window's activation did not end");
    return m_window;
}

void TstFrmGetMail::activationShowsTheFirstMessage()
{
    m_peer.fill(kUser, threeMessages());
    FrmGetMail* w = open();
    // Three messages filled, and the window starts at the first.
    QCOMPARE(text(w, "lblMsgCount"), QStringLiteral("第 1 封邮件，总计 3 封邮件"));
    // The date is local time under the CST-8 zone set in initTestCase. The hour has no leading
    // zero.
    QCOMPARE(text(w, "lblGetMailDate"), QStringLiteral("发信时间：2026-12-12 8:30"));
    QCOMPARE(text(w, "TxtName"), QStringLiteral("张三"));
    QCOMPARE(text(w, "TxtDess"), QStringLiteral("zhang@example.com"));
    QCOMPARE(text(w, "TxtBtnr"), QStringLiteral("第一封"));
    QCOMPARE(text(w, "TxtZwnr"), QStringLiteral("正文一"));
    // A normal activation shows no message box.
    QVERIFY(m_env->messages.shown.isEmpty());
    QCOMPARE(child<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), 0);
}

void TstFrmGetMail::previousAndNextStopAtTheEdges()
{
    m_peer.fill(kUser, threeMessages());
    FrmGetMail* w = open();
    // At message 1, CmdPrev shows one information box and stays on the first message.
    click(w, "CmdPrev");
    QCOMPARE(m_env->messages.texts(), QStringList{QStringLiteral("已经到达邮箱顶部")});
    QCOMPARE(m_env->messages.last().icon, ui::Icon::Information);
    QCOMPARE(text(w, "TxtBtnr"), QStringLiteral("第一封"));
    // Two Next clicks go from message 1 to message 3.
    click(w, "CmdNext");
    click(w, "CmdNext");
    QCOMPARE(text(w, "lblMsgCount"), QStringLiteral("第 3 封邮件，总计 3 封邮件"));
    QCOMPARE(text(w, "TxtBtnr"), QStringLiteral("第三封"));
    // A third Next is refused at the bottom, and message 3 stays shown.
    click(w, "CmdNext");
    QCOMPARE(m_env->messages.texts().last(), QStringLiteral("已经到达邮箱底部"));
    QCOMPARE(text(w, "TxtBtnr"), QStringLiteral("第三封"));
    // Back one step from the bottom lands on message 2, from 李四.
    click(w, "CmdPrev");
    QCOMPARE(text(w, "TxtName"), QStringLiteral("李四"));
}

void TstFrmGetMail::emptyMailbox()
{
    // An empty mailbox is a case of its own.
    m_peer.fill(kUser, {});
    FrmGetMail* w = open();
    // Exactly one box, with no icon, starting with the error-number prefix and ending in the line
    // "不要理会，继续".
    QCOMPARE(m_env->messages.shown.size(), 1);
    QVERIFY(m_env->messages.last().text.endsWith(QStringLiteral("\r\n不要理会，继续")));
    QVERIFY(m_env->messages.last().text.startsWith(QStringLiteral("错误号码：")));
    QCOMPARE(m_env->messages.last().icon, ui::Icon::None);
    // Navigation still reports the edges when there are no messages at all.
    click(w, "CmdNext");
    QCOMPARE(m_env->messages.texts().last(), QStringLiteral("已经到达邮箱底部"));
    click(w, "CmdPrev");
    QCOMPARE(m_env->messages.texts().last(), QStringLiteral("已经到达邮箱顶部"));
}

// Each row names a corpus file and the subject and body the window must decode from it. The last
// three rows expect GBK text even when the label is GB2312 or UTF-8, or when there is no charset
// at all.
void TstFrmGetMail::charsetsFromTheServer_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::newRow("utf-8") << "utf8_base64.eml" << QStringLiteral("你好世界") << QStringLiteral("正文：今天开会。\n第二行");
    QTest::newRow("gb2312") << "gb2312_qp.eml" << QStringLiteral("中文测试") << QStringLiteral("中文测试内容，请查收。");
    QTest::newRow("gbk under gb2312") << "gbk_under_gb2312.eml" << QStringLiteral("朱镕基讲话") << QStringLiteral("朱镕基讲话全文");
    QTest::newRow("gb18030") << "gb18030_fourbyte.eml" << QStringLiteral("吉祥𠮷") << QStringLiteral("四字节字符𠮷在此");
    QTest::newRow("big5") << "big5_qp.eml" << QStringLiteral("繁體中文") << QStringLiteral("繁體中文測試內容");
    QTest::newRow("gbk labelled utf-8") << "gbk_labelled_utf8.eml" << QStringLiteral("标题也是GBK")
                                        << QStringLiteral("实际上是GBK的正文");
    QTest::newRow("no charset") << "nocharset_gbk.eml" << QStringLiteral("未声明的GBK标题")
                                << QStringLiteral("没有字符集的GBK正文");
}

void TstFrmGetMail::charsetsFromTheServer()
{
    QFETCH(QString, file);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    // The corpus file is the only message in the mailbox, so the window shows it right after
    // activation.
    m_peer.fill(kUser, {corpusFile(file)});
    FrmGetMail* w = open();
    QCOMPARE(text(w, "TxtBtnr"), subject);
    QCOMPARE(text(w, "TxtZwnr"), body);
}

void TstFrmGetMail::corpusRunsThroughWithoutCrash()
{
    QList<QByteArray> messages;
    const QStringList files = QDir(QStringLiteral(VELNORI_SOURCE_DIR "/tests/mail/corpus")).entryList(QDir::Files, QDir::Name);
    for (const QString& name : files)
        messages << corpusFile(name);
    // The header is 36 bytes, and each line adds 1000. The loop stops once the size reaches 3 <<
    // 20 = 3,145,728, which happens after 3146 lines, at 3,146,036 bytes.
    QByteArray big = "From: big@example.com\nSubject: big\n\n";
    while (big.size() < (3 << 20))
        big += QByteArray(999, 'x') + '\n';
    messages << big;
    m_peer.fill(kUser, messages);
    FrmGetMail* w = open();
    // size - 1 clicks move from message 1 to the last message, the big one added after the corpus.
    for (int i = 1; i < messages.size(); ++i)
        click(w, "CmdNext");
    QCOMPARE(text(w, "lblMsgCount"), QStringLiteral("第 %1 封邮件，总计 %1 封邮件").arg(messages.size()));
    QCOMPARE(text(w, "TxtBtnr"), QStringLiteral("big"));
    // Of the roughly 3 MB body, the window is expected to show exactly 2800 characters.
    QCOMPARE(text(w, "TxtZwnr").size(), 2800);
    // A message that cannot be shown says so; none did here.
    for (const QString& shown : m_env->messages.texts())
        QVERIFY2(!shown.contains(QStringLiteral("不要理会")), qPrintable(shown));
}

void TstFrmGetMail::keepFromAddressNameWithPlaceholders()
{
    // The first message's display name is its own address. The second has an empty subject and an
    // empty body.
    m_peer.fill(kUser, {corpusFile(QStringLiteral("address_as_name.eml")),
                        corpusFile(QStringLiteral("empty_subject_body.eml"))});
    FrmGetMail* w = open();
    QCOMPARE(text(w, "TxtName"), QStringLiteral("ma@example.com"));
    click(w, "CmdSave");
    QCOMPARE(m_env->messages.texts().last(), QStringLiteral("信件保存完毕"));
    // After keeping, the name field holds the part of the address before "@".
    QCOMPARE(text(w, "TxtName"), QStringLiteral("ma"));
    click(w, "CmdNext");
    click(w, "CmdSave");
    // The empty subject and body are stored as 无标题 and 无正文. Only the date part, 2026-12-12, is
    // kept.
    QCOMPARE(select(QStringLiteral("SELECT 姓名, 信箱, 时间, 标题, 内容 FROM 收信 ORDER BY 姓名")),
             (db::Rows{{QStringLiteral("Empty Person"), QStringLiteral("empty@example.com"), QStringLiteral("2026-12-12"),
                        QStringLiteral("无标题"), QStringLiteral("无正文")},
                       {QStringLiteral("ma"), QStringLiteral("ma@example.com"), QStringLiteral("2026-12-12"),
                        QStringLiteral("name is address"), QStringLiteral("x")}}));
    // Keeping also adds the sender to the address book under the shortened name.
    QCOMPARE(select(QStringLiteral("SELECT 信箱 FROM 电子信箱 WHERE 名称 = 'ma'")),
             (db::Rows{{QStringLiteral("ma@example.com")}}));
    // The kept-list counter and the grid both count the two rows now in 收信.
    QCOMPARE(text(w, "TxtXjsl"), QStringLiteral("已保存 2 封信件"));
    QCOMPARE(child<ui::Grid>(w, QStringLiteral("MSFGrid"))->dataRowCount(), 2);
}

void TstFrmGetMail::keepReplacesAddressBookEntry()
{
    {
        db::Db database;
        // An existing address-book entry under the same name as the first sender, with an older
        // address.
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 电子信箱 VALUES ('张三', 'old@example.com')")));
    }
    m_peer.fill(kUser, threeMessages());
    FrmGetMail* w = open();
    // Keeping message 1, from 张三, replaces that entry's address instead of adding a second row for
    // 张三.
    click(w, "CmdSave");
    QCOMPARE(select(QStringLiteral("SELECT 名称, 信箱 FROM 电子信箱 WHERE 名称 = '张三'")),
             (db::Rows{{QStringLiteral("张三"), QStringLiteral("zhang@example.com")}}));
}

void TstFrmGetMail::keepRefusesOneCharacterName()
{
    m_peer.fill(kUser, threeMessages());
    FrmGetMail* w = open();
    auto* name = child<QLineEdit>(w, QStringLiteral("TxtName"));
    // A single character is too short for a name.
    name->setText(QStringLiteral("张"));
    click(w, "CmdSave");
    QCOMPARE(m_env->messages.texts(), QStringList{QStringLiteral("请输入来信者姓名")});
    QCOMPARE(select(QStringLiteral("SELECT count(*) FROM 收信")), (db::Rows{{0}}));
    child<QLineEdit>(w, QStringLiteral("TxtName"))->setText(QStringLiteral("张三"));
    // With a valid name, the address "a@b" is refused next, and 收信 stays empty.
    child<QLineEdit>(w, QStringLiteral("TxtDess"))->setText(QStringLiteral("a@b"));
    click(w, "CmdSave");
    QCOMPARE(m_env->messages.texts().last(), QStringLiteral("请输入来信者邮箱"));
    QCOMPARE(select(QStringLiteral("SELECT count(*) FROM 收信")), (db::Rows{{0}}));
}

void TstFrmGetMail::deleteFromMailboxAfterPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("left");
    // 2468 matches the password row from init, so one message is deleted and 2 are left. 2469 is
    // refused, the dialog is cancelled, and all 3 stay.
    QTest::newRow("accepted") << QStringLiteral("2468") << 2;
    QTest::newRow("refused, then cancelled") << QStringLiteral("2469") << 3;
}

void TstFrmGetMail::deleteFromMailboxAfterPassword()
{
    QFETCH(QString, password);
    QFETCH(int, left);
    m_peer.fill(kUser, threeMessages());
    FrmGetMail* w = open();
    click(w, "CmdNext");
    // Deleting message 2 first asks a Yes/No question, then opens the super-user dialog.
    click(w, "CmdDele");
    QCOMPARE(m_env->messages.last().text, QStringLiteral("确定删除此邮件吗？"));
    QCOMPARE(m_env->messages.last().buttons, ui::Buttons::YesNo);
    QWidget* dialog = nullptr;
    // The dialog is found by object name among the visible top-level windows, because the test
    // holds no pointer to it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("FrmJymm") && top->isVisible())
            dialog = top;
    QVERIFY(dialog);
    // The inbox window stays disabled while the dialog is open.
    QVERIFY(!w->isEnabled());
    // Made before the dialog is answered, because the window shows the mailbox again after either
    // answer.
    QSignalSpy shown(w, &FrmGetMail::mailboxShown);
    child<QLineEdit>(dialog, QStringLiteral("TxtPass"))->setText(password);
    child<QPushButton>(dialog, QStringLiteral("CmdTrue"))->click();
    if (left == 3) {
        QCOMPARE(m_env->messages.texts().last(), QStringLiteral("密码输入错误"));
        child<QPushButton>(dialog, QStringLiteral("CmdCane"))->click();
    }
    QVERIFY(shown.wait(30000));
    QVERIFY(w->isEnabled());
    // Counts the message files left on the peer's disk, in cur and new, not what the window
    // claims.
    QCOMPARE(m_peer.stored(kUser), left);
    QCOMPARE(text(w, "lblMsgCount"), QStringLiteral("第 1 封邮件，总计 %1 封邮件").arg(left));
    if (left == 2) {
        // With message 2 gone, the next message after 1 is 第三封.
        click(w, "CmdNext");
        QCOMPARE(text(w, "TxtBtnr"), QStringLiteral("第三封"));
    }
}

void TstFrmGetMail::keptListClickDeleteAndSearch()
{
    {
        db::Db database;
        const QString insert = QStringLiteral("INSERT INTO 收信 VALUES (?, ?, ?, ?, ?)");
        // Two rows share sender, date and subject and differ only in body. The third row is from
        // another sender on another day.
        QVERIFY(database.exec(insert, {QStringLiteral("赵六"), QStringLiteral("zhao@example.com"), QStringLiteral("2026-12-01"),
                                       QStringLiteral("同题"), QStringLiteral("第一份正文")}));
        QVERIFY(database.exec(insert, {QStringLiteral("赵六"), QStringLiteral("zhao@example.com"), QStringLiteral("2026-12-01"),
                                       QStringLiteral("同题"), QStringLiteral("第二份正文")}));
        QVERIFY(database.exec(insert, {QStringLiteral("钱七"), QStringLiteral("qian@example.com"), QStringLiteral("2026-12-02"),
                                       QStringLiteral("另一封"), QStringLiteral("钱的正文")}));
    }
    // An empty mailbox, so only the kept list is under test.
    m_peer.fill(kUser, {});
    FrmGetMail* w = open();
    auto* grid = child<ui::Grid>(w, QStringLiteral("MSFGrid"));
    QCOMPARE(grid->dataRowCount(), 3);
    QCOMPARE(text(w, "TxtXjsl"), QStringLiteral("已保存 3 封信件"));

    // Search with every box empty lists everything, on the list page.
    m_env->messages.clear();
    click(w, "CmdFind");
    QCOMPARE(m_env->messages.texts(), QStringList{QStringLiteral("共查询到符合条件的内容有3 封信件")});
    QCOMPARE(child<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), 1);

    // A click loads the row and the body of the first stored copy with that sender and subject.
    int zhao = 1;
    // Finds 赵六's row by the text in column 0, starting the search at 1.
    while (grid->text(zhao, 0) != QStringLiteral("赵六"))
        ++zhao;
    emit grid->rowClicked(zhao + 1, 0);
    QCOMPARE(text(w, "TxtName"), QStringLiteral("赵六"));
    QCOMPARE(text(w, "TxtDess"), QStringLiteral("zhao@example.com"));
    // A kept date is shown with no zero padding: 2026-12-01 becomes 2026-12-1.
    QCOMPARE(text(w, "lblGetMailDate"), QStringLiteral("2026-12-1"));
    QCOMPARE(text(w, "TxtBtnr"), QStringLiteral("同题"));
    // Of the two rows with the same sender and subject, the body of the one inserted first is
    // loaded.
    QCOMPARE(text(w, "TxtZwnr"), QStringLiteral("第一份正文"));
    QCOMPARE(child<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), 0);

    // A search that matches nothing changes nothing but the page.
    m_env->messages.clear();
    child<QLineEdit>(w, QStringLiteral("TxtBtnr"))->setText(QStringLiteral("没有这封"));
    click(w, "CmdFind");
    QVERIFY(m_env->messages.shown.isEmpty());
    QCOMPARE(grid->dataRowCount(), 3);
    QCOMPARE(child<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), 1);

    // 删除资料: both messages of that day from that address go.
    child<QLineEdit>(w, QStringLiteral("TxtBtnr"))->setText(QStringLiteral("同题"));
    click(w, "CmdDezl");
    QCOMPARE(m_env->messages.last().text, QStringLiteral("确认删除吗？"));
    // Both 赵六 rows go, and only 钱七 is left.
    QCOMPARE(select(QStringLiteral("SELECT 姓名 FROM 收信")), (db::Rows{{QStringLiteral("钱七")}}));
    QCOMPARE(grid->dataRowCount(), 1);
    QCOMPARE(text(w, "TxtName"), QString());
    // With no clicked row 删除资料 does nothing.
    m_env->messages.clear();
    click(w, "CmdDezl");
    QVERIFY(m_env->messages.shown.isEmpty());
}

void TstFrmGetMail::searchTakesWildcardsLiterally_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    // Each special character appears only in 甲's subject, so a literal match finds 1 row. "费"
    // appears in both subjects, so it finds 2.
    QTest::newRow("percent") << "%" << 1;
    QTest::newRow("underscore") << "_" << 1;
    QTest::newRow("star") << "*" << 1;
    QTest::newRow("hash") << "#" << 1;
    QTest::newRow("apostrophe") << "'" << 1;
    QTest::newRow("plain part") << "费" << 2;
}

void TstFrmGetMail::searchTakesWildcardsLiterally()
{
    QFETCH(QString, typed);
    QFETCH(int, found);
    {
        db::Db database;
        // The date and the body are fixed in the SQL; only name, address and subject are bound.
        const QString insert = QStringLiteral("INSERT INTO 收信 VALUES (?, ?, '2026-12-01', ?, 'x')");
        QVERIFY(database.exec(insert, {QStringLiteral("甲"), QStringLiteral("a@example.com"), QStringLiteral("费用 %_*#' 清单")}));
        QVERIFY(database.exec(insert, {QStringLiteral("乙"), QStringLiteral("b@example.com"), QStringLiteral("费用清单")}));
    }
    m_peer.fill(kUser, {});
    FrmGetMail* w = open();
    m_env->messages.clear();
    child<QLineEdit>(w, QStringLiteral("TxtBtnr"))->setText(typed);
    click(w, "CmdFind");
    QCOMPARE(m_env->messages.texts(), QStringList{QStringLiteral("共查询到符合条件的内容有%1 封信件").arg(found)});
    QCOMPARE(child<ui::Grid>(w, QStringLiteral("MSFGrid"))->dataRowCount(), found);
}

void TstFrmGetMail::logonAskedOnceAndStored()
{
    {
        db::Db database;
        // With no stored settings and a user record present, the window must ask for a logon.
        QVERIFY(database.exec(QStringLiteral("DELETE FROM 收信设置")));
        QVERIFY(database.exec(QStringLiteral("DELETE FROM 用户资料")));
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 用户资料 (姓名, 信箱, 密码) VALUES ('我', 'me@example.org', 'pw1')")));
    }
    QList<mail::Pop3Settings> proposed;
    // Records what the window proposes, then answers with the peer's real settings.
    mail::setLogonAsker([&](QWidget*, mail::Pop3Settings& settings) {
        proposed << settings;
        settings = m_peer.settings(kUser);
        return true;
    });
    m_peer.fill(kUser, threeMessages());
    open();
    QCOMPARE(proposed.size(), 1);
    // The proposal is built from 用户资料: the account and password as stored, and a server made of
    // "pop." and the domain of the stored address.
    QCOMPARE(proposed.first().server, QStringLiteral("pop.example.org"));
    QCOMPARE(proposed.first().account, QStringLiteral("me@example.org"));
    QCOMPARE(proposed.first().password, QStringLiteral("pw1"));
    QCOMPARE(text(m_window, "TxtBtnr"), QStringLiteral("第一封"));
    // What the asker returned is stored in 收信设置. Security is stored as "TLS".
    QCOMPARE(select(QStringLiteral("SELECT 服务器, 端口, 安全, 帐号, 密码, 证书 FROM 收信设置")),
             (db::Rows{{QStringLiteral("127.0.0.1"), m_peer.tlsPort, QStringLiteral("TLS"), kUser,
                        QStringLiteral("secret"), m_peer.fingerprint}}));
    // The next visit signs on with what was stored.
    delete m_window;
    m_window = nullptr;
    open();
    QCOMPARE(proposed.size(), 1);
}

void TstFrmGetMail::wrongPasswordOffersTheLogonAgain()
{
    // STARTTLS settings with a wrong password, so the first sign-on is refused by the peer.
    QVERIFY(mail::writeSettings(m_peer.settings(kUser, mail::Security::StartTls, QStringLiteral("wrong"))));
    int asked = 0;
    QString offered;
    mail::setLogonAsker([&](QWidget*, mail::Pop3Settings& settings) {
        ++asked;
        offered = settings.password;
        settings.password = QStringLiteral("secret");
        return true;
    });
    m_peer.fill(kUser, threeMessages());
    FrmGetMail* w = open();
    QCOMPARE(asked, 1);
    QCOMPARE(offered, QStringLiteral("wrong"));
    // One box, naming a bad account or password and not showing the password itself.
    QCOMPARE(m_env->messages.shown.size(), 1);
    QVERIFY(m_env->messages.last().text.contains(QStringLiteral("帐号或密码错误")));
    QVERIFY(!m_env->messages.last().text.contains(QStringLiteral("wrong")));
    QCOMPARE(text(w, "TxtBtnr"), QStringLiteral("第一封"));
    // After the retry, the corrected password is stored, and STARTTLS is stored as "STLS".
    QCOMPARE(select(QStringLiteral("SELECT 密码, 安全 FROM 收信设置")),
             (db::Rows{{QStringLiteral("secret"), QStringLiteral("STLS")}}));
}

void TstFrmGetMail::settingsTableMadeForOlderFiles()
{
    {
        db::Db database;
        // Removes the settings table entirely.
        QVERIFY(database.exec(QStringLiteral("DROP TABLE 收信设置")));
    }
    mail::Pop3Settings settings;
    bool found = true;
    // readSettings succeeds with found false and shows no box when the table is missing.
    QVERIFY(mail::readSettings(settings, found));
    QVERIFY(!found);
    QVERIFY(m_env->messages.shown.isEmpty());
    // writeSettings makes the table again, and a read then returns the plain-text settings with
    // the plain port.
    QVERIFY(mail::writeSettings(m_peer.settings(kUser, mail::Security::Plain)));
    QVERIFY(mail::readSettings(settings, found));
    QVERIFY(found);
    QCOMPARE(settings.security, mail::Security::Plain);
    QCOMPARE(settings.port, m_peer.plainPort);
    QCOMPARE(select(QStringLiteral("SELECT count(*) FROM 收信设置")), (db::Rows{{1}}));
}

// QTEST_MAIN supplies main, which makes the application object and runs every test slot.
QTEST_MAIN(TstFrmGetMail)
#include "tst_frmgetmail.moc"
