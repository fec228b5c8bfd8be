// The mail address book FrmMailAdess driven as a person drives it (typing, Enter, clicks on
// buttons and grid lines), checked against what lands in 电子信箱 and what the window shows.

#include "db/database.h"
#include "mail/frmmailadess.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "ui/grid.h"
#include "ui/shared.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

using test::count;
using test::exec;
using test::rows;
using test::topLevel;

// Every stored pair as "name=address", in name order (binary, so the check is exact).
QStringList stored()
{
    // Pairs are joined as "name=address", so a NULL address reads back as an empty string after
    // the "=". The binary ORDER BY can differ from the grid's own order: 张三 comes before 李四 here,
    // but after it in the grid.
    QStringList out;
    for (const QVariantList& r : rows("SELECT 名称, 信箱 FROM 电子信箱 ORDER BY 名称"))
        out << r.at(0).toString() + "=" + r.at(1).toString();
    return out;
}

// The address book as the routes build it, for the windows that open it by name.
QWidget* factory(const QString& name)
{
    // Any other name gives nullptr, so FrmMailAdess is the only window the routes can build
    // through this factory.
    return name == QStringLiteral("FrmMailAdess") ? new FrmMailAdess : nullptr;
}

// Wraps test::Driver with the object names FrmMailAdess uses, so each test reads as typing and
// clicking rather than child lookups.
struct Win : test::Driver {
    // A new address book shown at the size it takes itself, or one already shown.
    explicit Win(QWidget* window = nullptr)
    {
        // With no window given, a new book is built and shown first. A window passed in, as
        // returned by ui::openFrom, is taken as it is and only handed to open().
        if (!window) {
            window = new FrmMailAdess;
            window->show();
        }
        open(window);
    }

    QComboBox* nameBox() const { return combo("DBCbomc"); }
    QLineEdit* address() const { return e("Txtkhma"); }
    ui::Grid* grid() const { return Driver::grid("MSFGrid"); }
    QString label() const { return c<QLabel>("LabMasl")->text(); }
    // Fills both boxes without clicking, so a test can then press either 保存 or 删除 on the same
    // inputs.
    void set(const QString& name, const QString& addr) const
    {
        nameBox()->setEditText(name);
        address()->setText(addr);
    }
    // Exactly what a person does: fill both boxes, then click 保存, which validates and then inserts
    // or changes.
    void save(const QString& name, const QString& addr) const
    {
        set(name, addr);
        click("CmdSave");
    }
    QStringList column(int col) const { return Driver::column("MSFGrid", col); }
    QStringList names() const { return items("DBCbomc"); }
    void clickRow(int row) const { Driver::clickRow("MSFGrid", row); }
};

} // namespace

class TstFrmMailAdess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installed before every test so ui::showWindowNamed and ui::openFrom can build the book by
    // name.
    void init() { ui::setWindowFactory(factory); }
    // Removes the factory and empties the OpenedFrom and MailOpenedFrom globals, so opener state
    // from one test cannot carry into the next.
    void cleanup()
    {
        ui::setWindowFactory({});
        OpenedFrom.clear();
        MailOpenedFrom.clear();
    }
    void controls();
    void emptyBookShowsHeadingOnly();
    void validation_data();
    void validation();
    void saveIsInsertOrChange();
    void awkwardTextsStoredExactly();
    void deleteAsksAndRemovesOnlyItsRow();
    void sort_data();
    void sort();
    void gridClickAndNameEnter();
    void addressEnter_data();
    void addressEnter();
    void purgeOnOpenAndClose();
    void exitReturnsToTheOpener_data();
    void exitReturnsToTheOpener();
    void sendOpensTheComposer();
    void unreadableDatabase();
};

void TstFrmMailAdess::controls()
{
    test::TestEnv env;
    Win win;
    QCOMPARE(win.w->windowTitle(), QStringLiteral("信箱地址登录"));
    // The "&" marks each button's Alt shortcut letter. QMap iterates in key order, which does not
    // matter for these independent checks.
    const QMap<QString, QString> buttons = {{"CmdSave", "保存&B"}, {"CmdDele", "删除&D"}, {"CmdQcls", "清屏&Q"},
                                            {"CmdExit", "退出&E"}, {"Command1", "发信&S"}};
    for (auto it = buttons.begin(); it != buttons.end(); ++it)
        QCOMPARE(win.c<QPushButton>(it.key())->text(), it.value());
    // This 150-character limit is what awkwardTextsStoredExactly relies on when it types a longer
    // address.
    QCOMPARE(win.address()->maxLength(), 150);
    QCOMPARE(win.grid()->formatString(), QStringLiteral("< 客户姓名 |<  客户邮箱号码"));
    QCOMPARE(win.grid()->colWidthTwips(0), 2800);
    QCOMPARE(win.grid()->colWidthTwips(1), 5600);
    auto* key = win.c<QComboBox>("CboPxlb");
    auto* way = win.c<QComboBox>("CboPxfs");
    QCOMPARE(key->currentText(), QStringLiteral("名称"));
    QCOMPARE(key->count(), 2);
    QCOMPARE(key->itemText(1), QStringLiteral("地址"));
    QCOMPARE(way->currentText(), QStringLiteral("升序"));
    QCOMPARE(way->itemText(1), QStringLiteral("降序"));
    // Neither sort box is editable, so only the two listed keys and the two listed directions can
    // be chosen.
    QVERIFY(!key->isEditable() && !way->isEditable());
}

void TstFrmMailAdess::emptyBookShowsHeadingOnly()
{
    test::TestEnv env;
    exec("DELETE FROM 电子信箱");
    Win win;
    QCOMPARE(win.grid()->dataRowCount(), 0);
    // An empty table leaves the count label blank instead of showing a zero count.
    QCOMPARE(win.label(), QString());
    QCOMPARE(win.nameBox()->count(), 0);
    QVERIFY(env.messages.shown.isEmpty());
}

void TstFrmMailAdess::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    // The title is "'" for the blank and too-short messages and empty for the malformed-address
    // one. The focus column names the box expected to get focus, and the selected column is cut in
    // validation().
    QTest::addColumn<QString>("message");   // empty: accepted
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");

    const QString apostrophe = "'";
    // Thirty copies of one character sit exactly at the 30-character name limit. The next row adds
    // a single "a" to go one over it.
    const QString name30 = QString(30, QChar(0x738B)); // 王 x 30
    QTest::newRow("no name") << "  " << "a@b.c" << "输入用户姓名或名称" << apostrophe << "DBCbomc" << "";
    QTest::newRow("31 characters") << name30 + "a" << "a@b.c" << "输入用户的姓名或名称不能大于30位汉字" << apostrophe
                                   << "DBCbomc" << name30 + "a";
    QTest::newRow("30 characters") << name30 << "a@b.c" << "" << "" << "" << "";
    // Trimmed addresses of 4 characters or fewer get "输入用户信箱" whatever they contain. For example,
    // "a@.c" has both "@" and "." but is only 4 long.
    QTest::newRow("a@b") << "甲" << "a@b" << "输入用户信箱" << apostrophe << "Txtkhma" << "a@b";
    QTest::newRow("@b.c") << "甲" << "@b.c" << "输入用户信箱" << apostrophe << "Txtkhma" << "@b.c";
    QTest::newRow("ab.c") << "甲" << "ab.c" << "输入用户信箱" << apostrophe << "Txtkhma" << "ab.c";
    QTest::newRow("4 with @ and .") << "甲" << "a@.c" << "输入用户信箱" << apostrophe << "Txtkhma" << "a@.c";
    // "  ab.c  " is 8 characters, but it is trimmed to "ab.c" before the length check. The short
    // message therefore applies, and "ab.c" is what gets selected.
    QTest::newRow("first 6 selected") << "甲" << "  ab.c  " << "输入用户信箱" << apostrophe << "Txtkhma" << "ab.c";
    // From 5 characters on, the "@" and "." checks apply and give "邮件地址输入错误。" with no title.
    QTest::newRow("@ first") << "甲" << "@bc.de" << "邮件地址输入错误。" << "" << "Txtkhma" << "@bc.de";
    QTest::newRow("no @") << "甲" << "abc.de" << "邮件地址输入错误。" << "" << "Txtkhma" << "abc.de";
    QTest::newRow("no dot") << "甲" << "ab@cde" << "邮件地址输入错误。" << "" << "Txtkhma" << "ab@cde";
    QTest::newRow("a@b.c") << "甲" << "a@b.c" << "" << "" << "" << "";
    QTest::newRow("blanks trimmed") << " 甲 " << " a@b.c " << "" << "" << "" << "";
    // Accepted: the checks only look for "@" and "." and a length, so non-ASCII text passes.
    QTest::newRow("Chinese address") << "甲" << "用户@例子.中国" << "" << "" << "" << "";
}

void TstFrmMailAdess::validation()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    test::TestEnv env;
    exec("DELETE FROM 电子信箱");
    Win win;
    win.save(name, address);
    // An empty message means the row is accepted: no box at all, and exactly the trimmed pair is
    // stored.
    if (message.isEmpty()) {
        QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));
        QCOMPARE(stored(), QStringList{name.trimmed() + "=" + address.trimmed()});
        return;
    }
    QCOMPARE(env.messages.texts(), QStringList{message});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(env.messages.last().title, title);
    QCOMPARE(win.focused(), focus);
    // The name combo's selection lives in its line edit, so the box to read depends on where focus
    // went.
    const QString shown = focus == "Txtkhma" ? win.address()->selectedText() : win.nameBox()->lineEdit()->selectedText();
    // Save selects at most the first 6 characters of the address and at most 36 of the name. For
    // example, trimmed "ab.c" keeps all 4, and the 31-character name is selected whole.
    QCOMPARE(shown, selected.left(6 + 30 * (focus == "DBCbomc")));
    // The trimmed texts are written back; nothing is stored.
    QCOMPARE(win.address()->text(), address.trimmed());
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), 0);
    // A delete checks the inputs the same way and removes nothing.
    exec("INSERT INTO 电子信箱 VALUES (?, 'x@y.z')", {name.trimmed()});
    env.messages.clear();
    win.set(name, address);
    win.click("CmdDele");
    // The confirmation comes first and the input check second, so 删除 asks before it validates.
    QCOMPARE(env.messages.texts(), (QStringList{"确定删除吗？", message}));
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), 1);
}

void TstFrmMailAdess::saveIsInsertOrChange()
{
    test::TestEnv env;
    exec("DELETE FROM 电子信箱");
    Win win;
    win.save("张三", "zhang@example.com");
    win.save("李四", "li@example.com");
    // The label is recounted after every save.
    QCOMPARE(win.label(), QStringLiteral("已经登录 2 条信箱"));
    // After a successful save, both boxes are emptied and focus goes back to the name box, ready
    // for the next entry.
    QCOMPARE(win.focused(), QStringLiteral("DBCbomc"));
    QCOMPARE(win.nameBox()->currentText(), QString());
    QCOMPARE(win.address()->text(), QString());

    // A stored name keeps its row and gets the new address.
    win.save("张三", "zhang@new.example.com");
    QCOMPARE(stored(), (QStringList{"张三=zhang@new.example.com", "李四=li@example.com"}));
    // Grid and name list put 李四 before 张三, an order that differs from stored()'s binary one.
    QCOMPARE(win.column(0), (QStringList{"李四", "张三"}));
    QCOMPARE(win.column(1), (QStringList{"li@example.com", "zhang@new.example.com"}));
    QCOMPARE(win.names(), (QStringList{"李四", "张三"}));
    QCOMPARE(win.label(), QStringLiteral("已经登录 2 条信箱"));
    QVERIFY(env.messages.shown.isEmpty());
}

void TstFrmMailAdess::awkwardTextsStoredExactly()
{
    test::TestEnv env;
    exec("DELETE FROM 电子信箱");
    Win win;
    const QString quote = QStringLiteral("O'Neil \"老\" %_*#");
    const QString fullWidth = QStringLiteral("ＡＢＣ公司＠");
    // 140 letters plus the 10 characters of "@example.c" make exactly 150, the box's limit.
    const QString longAddress = QString(140, u'a') + QStringLiteral("@example.c"); // 150 characters
    win.save(quote, "o'neil%_*#@example.com");
    win.save(fullWidth, longAddress);
    // "%" is a LIKE pattern character. Updating it must match only the row literally named "%".
    win.save("%", "percent@example.com");
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), 3);
    QCOMPARE(count("SELECT count(*) FROM 电子信箱 WHERE 名称 = ? AND 信箱 = ?", {quote, "o'neil%_*#@example.com"}), 1);
    QCOMPARE(count("SELECT count(*) FROM 电子信箱 WHERE 名称 = ? AND 信箱 = ?", {fullWidth, longAddress}), 1);
    // Changing the name "%" touches no other row.
    win.save("%", "changed@example.com");
    // One row, not three, carries the new address, so the name is matched exactly and not as a
    // pattern.
    QCOMPARE(count("SELECT count(*) FROM 电子信箱 WHERE 信箱 = 'changed@example.com'"), 1);
    // Enter on a quoted name finds exactly its address.
    win.nameBox()->setEditText(quote);
    test::pressEnter(win.nameBox()->lineEdit());
    QCOMPARE(win.address()->text(), QStringLiteral("o'neil%_*#@example.com"));
    // An address longer than the box holds is cut at 150 characters.
    win.address()->clear();
    // 153 characters are typed, and the maxLength of 150 drops the last three.
    test::type(win.address(), longAddress + "xyz");
    QCOMPARE(win.address()->text(), longAddress);
}

void TstFrmMailAdess::deleteAsksAndRemovesOnlyItsRow()
{
    test::TestEnv env;
    exec("DELETE FROM 电子信箱");
    // Three names sharing the prefix "O", two of them with a quote, so any prefix or broken-quote
    // match would remove extra rows.
    exec("INSERT INTO 电子信箱 VALUES ('O''王', 'o@example.com'), ('O''王二', 'o2@example.com'), ('O', 'x@example.com')");
    Win win;

    // No: nothing is checked or deleted.
    env.messages.answer(ui::Answer::No);
    win.set("O'王", "o@example.com");
    win.click("CmdDele");
    QCOMPARE(env.messages.texts(), QStringList{"确定删除吗？"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
    QCOMPARE(env.messages.last().title, QString());
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), 3);

    // Yes: only that row goes; the form is cleared and reloaded.
    env.messages.clear();
    // The same inputs are still in the boxes. This time the deletion goes ahead, so the
    // confirmation was answered Yes.
    win.click("CmdDele");
    QCOMPARE(env.messages.texts(), QStringList{"确定删除吗？"});
    // Only the exact "O'王" row is gone. Its look-alikes "O" and "O'王二" remain.
    QCOMPARE(stored(), (QStringList{"O=x@example.com", "O'王二=o2@example.com"}));
    QCOMPARE(win.column(0).size(), 2);
    QCOMPARE(win.nameBox()->currentText(), QString());
    QCOMPARE(win.focused(), QStringLiteral("DBCbomc"));

    // A name that is not stored, with a well-formed address.
    env.messages.clear();
    win.set("无此人", "nobody@example.com");
    win.click("CmdDele");
    // The confirmation is shown even for a name that is not stored; the not-found box follows it.
    QCOMPARE(env.messages.texts(), (QStringList{"确定删除吗？", "系统中没有此条邮箱内容"}));
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(env.messages.last().title, QString());
    QCOMPARE(win.focused(), QStringLiteral("DBCbomc"));
    // Focus and selection return to the unknown name so it can be retyped.
    QCOMPARE(win.nameBox()->lineEdit()->selectedText(), QStringLiteral("无此人"));
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), 2);
}

void TstFrmMailAdess::sort_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QStringList>("names");
    // Addresses run a, b, c for 张三, 李四, 王五, so ordering by address differs from ordering by name.
    QTest::newRow("name ascending") << "名称" << "升序" << QStringList{"李四", "王五", "张三"};
    QTest::newRow("name descending") << "名称" << "降序" << QStringList{"张三", "王五", "李四"};
    QTest::newRow("address ascending") << "地址" << "升序" << QStringList{"张三", "李四", "王五"};
    QTest::newRow("address descending") << "地址" << "降序" << QStringList{"王五", "李四", "张三"};
}

void TstFrmMailAdess::sort()
{
    QFETCH(QString, key);
    QFETCH(QString, direction);
    QFETCH(QStringList, names);
    test::TestEnv env;
    exec("DELETE FROM 电子信箱");
    exec("INSERT INTO 电子信箱 VALUES ('张三', 'a@x.com'), ('李四', 'b@x.com'), ('王五', 'c@x.com')");
    Win win;
    auto* keyBox = win.c<QComboBox>("CboPxlb");
    auto* wayBox = win.c<QComboBox>("CboPxfs");
    // Changing either combo re-sorts the grid at once; no button is needed.
    keyBox->setCurrentText(key);
    wayBox->setCurrentText(direction);
    QCOMPARE(win.column(0), names);
    QCOMPARE(win.label(), QStringLiteral("已经登录 3 条信箱"));
    // Back to the start: by name, ascending.
    keyBox->setCurrentText("名称");
    wayBox->setCurrentText("升序");
    QCOMPARE(win.column(0), (QStringList{"李四", "王五", "张三"}));
    // A new order re-orders the rows on show and reads nothing again; clearing the form does.
    exec("INSERT INTO 电子信箱 VALUES ('赵六', 'd@x.com')");
    keyBox->setCurrentText(key);
    wayBox->setCurrentText(direction);
    // Re-sorting only reorders the rows already held, so 赵六 is absent from both the grid and the
    // name list.
    QCOMPARE(win.column(0), names);
    QCOMPARE(win.names(), (QStringList{"李四", "王五", "张三"}));
    // 清屏 reads the table again, so the new row, the fourth name and the count of 4 all appear.
    win.click("CmdQcls");
    QCOMPARE(win.column(0), (QStringList{"李四", "王五", "张三", "赵六"}));
    QCOMPARE(win.names(), (QStringList{"李四", "王五", "张三", "赵六"}));
    QCOMPARE(win.label(), QStringLiteral("已经登录 4 条信箱"));
}

void TstFrmMailAdess::gridClickAndNameEnter()
{
    test::TestEnv env;
    exec("DELETE FROM 电子信箱");
    // Stored with surrounding blanks, to show that the grid displays them raw but a click trims
    // them.
    exec("INSERT INTO 电子信箱 VALUES ('  张三 ', ' zhang@example.com  '), ('李四', 'li@example.com')");
    Win win;
    // A grid line puts its trimmed cells into the boxes.
    QCOMPARE(win.column(0), (QStringList{"  张三 ", "李四"}));
    // Row 1 brings up 张三, the first data line, so the heading takes row 0.
    win.clickRow(1);
    QCOMPARE(win.nameBox()->currentText(), QStringLiteral("张三"));
    QCOMPARE(win.address()->text(), QStringLiteral("zhang@example.com"));

    // Enter in the name: a stored name brings its address, selected, in the focused box.
    win.address()->clear();
    win.nameBox()->setFocus();
    win.nameBox()->clearEditText();
    // The name box swallows typed spaces, so "李 四" arrives as "李四".
    test::type(win.nameBox()->lineEdit(), "李 四");
    QCOMPARE(win.nameBox()->currentText(), QStringLiteral("李四")); // the space is swallowed
    // Enter on a stored name loads its address, moves focus to the address box and selects the
    // whole address.
    test::pressEnter(win.nameBox()->lineEdit());
    QCOMPARE(win.address()->text(), QStringLiteral("li@example.com"));
    QCOMPARE(win.focused(), QStringLiteral("Txtkhma"));
    QCOMPARE(win.address()->selectedText(), QStringLiteral("li@example.com"));
    // An unknown name leaves the address as it is and moves on all the same.
    win.nameBox()->setFocus();
    win.nameBox()->setEditText("王五");
    test::pressEnter(win.nameBox()->lineEdit());
    QCOMPARE(win.address()->text(), QStringLiteral("li@example.com"));
    QCOMPARE(win.focused(), QStringLiteral("Txtkhma"));
    QVERIFY(env.messages.shown.isEmpty());
}

void TstFrmMailAdess::addressEnter_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("focus");
    QTest::newRow("4 characters") << "a@bc" << "输入用户信箱" << "'" << "a@bc" << "Txtkhma";
    QTest::newRow("@ first") << "@bcdef" << "邮件地址输入错误。" << "" << "@bcdef" << "Txtkhma";
    QTest::newRow("no @") << "abcdef.g" << "邮件地址输入错误。" << "" << "abcdef.g" << "Txtkhma";
    // No "." test on Enter: save refuses it later.
    QTest::newRow("no dot passes") << "ab@cde" << "" << "" << "" << "CmdSave";
    QTest::newRow("well formed") << "ab@c.de" << "" << "" << "" << "CmdSave";
}

// No table reset here: Enter on the address box only checks the text and moves focus.
void TstFrmMailAdess::addressEnter()
{
    QFETCH(QString, address);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, selected);
    QFETCH(QString, focus);
    test::TestEnv env;
    Win win;
    win.address()->setFocus();
    test::type(win.address(), address);
    test::pressEnter(win.address());
    QCOMPARE(env.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(env.messages.last().title, title);
        // Enter selects the whole text. "abcdef.g" is all 8 characters selected, while a refused
        // save in validation() selects at most 6.
        QCOMPARE(win.address()->selectedText(), selected);
    }
    QCOMPARE(win.focused(), focus);
}

void TstFrmMailAdess::purgeOnOpenAndClose()
{
    test::TestEnv env;
    exec("DELETE FROM 电子信箱");
    // As the contact window writes them: any text with "@" goes in.
    exec("INSERT INTO 电子信箱 VALUES ('坏一', 'abc@def'), ('坏二', 'abc.def'), ('坏三', ''), ('坏四', NULL),"
         " ('好', 'good@example.com'), ('中文', '用户@例子.中国')");
    {
        Win win;
        QCOMPARE(stored(), (QStringList{"中文=用户@例子.中国", "好=good@example.com"}));
        QCOMPARE(win.column(0).size(), 2);
        // A bad row written while the book is open is gone when it closes.
        exec("INSERT INTO 电子信箱 VALUES ('坏五', 'x@y')");
        // The width set here is written to 附表 on close and read back at the end of the test.
        win.grid()->setColWidthTwips(1, 4000);
        win.click("CmdExit");
        // QTRY_VERIFY keeps the event loop running until the pointer turns null, so a window
        // destroyed later than the click is still caught.
        QTRY_VERIFY(!win.w);
    }
    QCOMPARE(stored(), (QStringList{"中文=用户@例子.中国", "好=good@example.com"}));
    QCOMPARE(count("SELECT \"02\" FROM 附表 WHERE \"00\" = 104"), 4000);
}

void TstFrmMailAdess::exitReturnsToTheOpener_data()
{
    QTest::addColumn<QString>("code");
    // An empty code means the main window opened the book; the other codes name the window that
    // opened it.
    QTest::newRow("main window") << "";
    QTest::newRow("mail composer") << "SendM";
    QTest::newRow("bookmark window") << "IEMail";
}

void TstFrmMailAdess::exitReturnsToTheOpener()
{
    QFETCH(QString, code);
    test::TestEnv env;
    QWidget area;
    test::FakeMainFrame frame;
    frame.area = &area;
    // The menus are locked first, so the final check can tell which way of closing unlocks them
    // again.
    LockMainMenus();
    QWidget opener;
    opener.setObjectName("Opener");
    opener.show();
    int reloads = 0;
    QPointer<QWidget> book;
    if (code.isEmpty()) {
        book = ui::showWindowNamed("FrmMailAdess");
    } else {
        // Opening from another window disables that window and records the code in OpenedFrom. The
        // lambda counts how often the opener is told to reload.
        book = ui::openFrom(&opener, "FrmMailAdess", code, [&] { ++reloads; });
        QCOMPARE(OpenedFrom, code);
        QVERIFY(!opener.isEnabled());
    }
    QCOMPARE(book->metaObject()->className(), "FrmMailAdess");
    // Closing clears OpenedFrom, re-enables the opener and calls its reload once. Reload is not
    // called when the main window was the opener.
    QTest::mouseClick(test::child<QPushButton>(book, "CmdExit"), Qt::LeftButton);
    QTRY_VERIFY(!book);
    QCOMPARE(OpenedFrom, QString());
    QVERIFY(opener.isEnabled());
    QCOMPARE(reloads, code.isEmpty() ? 0 : 1);
    // Only the window the main window opened unlocks the menus.
    QCOMPARE(frame.commands(), QList<bool>(4, code.isEmpty()));
}

void TstFrmMailAdess::sendOpensTheComposer()
{
    test::TestEnv env;
    {
        Win win;
        // Opened on its own, 发信 opens the composer with MailOpenedFrom set to "SMail" and disables
        // the book while the composer is up.
        win.click("Command1");
        QCOMPARE(MailOpenedFrom, QStringLiteral("SMail"));
        QVERIFY(!win.w->isEnabled());
        QWidget* composer = topLevel("FrmMail");
        QVERIFY(composer);
        // Closing the composer re-enables the book, which stays open and visible.
        QTest::mouseClick(test::child<QPushButton>(composer, "CmdExit"), Qt::LeftButton);
        QTRY_VERIFY(win.w->isEnabled());
        QCOMPARE(MailOpenedFrom, QString());
        QVERIFY(win.w->isVisible());
    }
    // Opened from the composer, 发信 goes back to it: the book closes and the composer reloads.
    QPointer<QWidget> composer = ui::showWindowNamed("FrmMail");
    int reloads = 0;
    // Opened by the composer with "SendM", 发信 closes the book and reloads the composer instead of
    // opening a second one.
    QPointer<QWidget> book = ui::openFrom(composer, "FrmMailAdess", "SendM", [&] { ++reloads; });
    // Passing the existing window makes Win wrap it without building another book.
    Win win(book);
    QTest::mouseClick(test::child<QPushButton>(book, "Command1"), Qt::LeftButton);
    QTRY_VERIFY(!book);
    QCOMPARE(reloads, 1);
    QVERIFY(composer->isEnabled());
    QCOMPARE(MailOpenedFrom, QString());
    // The composer was shown by the test itself, so it is deleted here once the book is gone.
    delete composer.data();
}

void TstFrmMailAdess::unreadableDatabase()
{
    test::TestEnv env;
    exec("INSERT INTO 电子信箱 VALUES ('张三', 'zhang@example.com')");
    Win win;
    // With the working file renamed away, every later query fails.
    QVERIFY(QFile::rename(env.workingDb(), env.workingDb() + ".away"));
    // Save and delete are each run on the same inputs. The delete's confirmation is dropped from
    // the list, so each must show exactly one error box.
    const std::function<void()> commands[] = {
        [&] { win.click("CmdSave"); },
        [&] { win.click("CmdDele"); },
    };
    for (const auto& command : commands) {
        env.messages.clear();
        win.set("李四", "li@example.com");
        command();
        QStringList boxes = env.messages.texts();
        boxes.removeAll("确定删除吗？");
        QCOMPARE(boxes.size(), 1);
        // The error box starts with the error number 3024 on a line ended by CRLF, then the error
        // text.
        QVERIFY2(boxes.first().startsWith("错误号码： 3024\r\n错误内容："), qPrintable(boxes.first()));
        // A failed command keeps both inputs and leaves no override cursor set.
        QCOMPARE(win.nameBox()->currentText(), QStringLiteral("李四"));
        QCOMPARE(win.address()->text(), QStringLiteral("li@example.com"));
        QVERIFY(!QApplication::overrideCursor());
    }
    // A new order re-orders the rows held: nothing is read, so nothing fails.
    env.messages.clear();
    // Index 1 is descending. Re-sorting reads nothing, so no error appears and the one held row
    // stays.
    win.c<QComboBox>("CboPxfs")->setCurrentIndex(1);
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(win.column(0), QStringList{"张三"});
    QCOMPARE(win.label(), QStringLiteral("已经登录 1 条信箱"));
    // Closing with the file away reports nothing (widths and purge are housekeeping).
    win.click("CmdExit");
    QTRY_VERIFY(!win.w);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(QFile::rename(env.workingDb() + ".away", env.workingDb()));
    // With the file back, the row written before the rename is still there, so nothing failed
    // halfway into a delete.
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), 1);
}

QTEST_MAIN(TstFrmMailAdess)
#include "tst_frmmailadess.moc"
