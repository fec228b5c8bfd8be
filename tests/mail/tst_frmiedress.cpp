// The bookmark window FrmIedress driven as a person drives it (typing, Enter, clicks, the
// super-user dialog, the category lists, the address book), checked against what lands in
// 网址 and what the window shows.

#include "db/database.h"
#include "db/shipped.h"
#include "mail/frmiedress.h"
#include "mail/frmmailadess.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "ui/grid.h"
#include "ui/shared.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

using test::count;
using test::exec;
using test::kSuperUser;
using test::rows;
using test::topLevel;

// One stored bookmark as "总类|细类|名称|网址|内容|标记", or "<no row>".
QString bookmark(const QString& name)
{
    // Looks up by name only, so two rows with the same name would make this ambiguous.
    return test::joinedRow("SELECT 总类, 细类, 名称, 网址, 内容, 标记 FROM 网址 WHERE 名称 = ?", {name});
}

// A small set of bookmarks of our own instead of the delivered ones, with their categories.
void ownBookmarks()
{
    // Removes the delivered bookmarks, so only the five below are in 网址.
    exec("DELETE FROM 网址");
    exec("INSERT INTO 网大 VALUES ('甲'), ('乙')");
    exec("INSERT INTO 网细 VALUES ('a'), ('b')");
    // The rows are inserted out of list order, so a sorted list proves the window sorts them. 私
    // has 标记 1 and is hidden from the ordinary list, which therefore shows 四, 三, 一 and 二.
    exec("INSERT INTO 网址 VALUES ('乙','b','二','http://two.cn',' ',0), ('甲','b','三','https://three.cn',' ',0),"
         " ('甲','a','四','http://four.cn','第四',0), ('甲','b','一','http://one.cn',' ',0),"
         " ('甲','a','私','http://private.cn','个人',1)");
}

// Answers the super-user dialog; a refused password leaves it open, and it is cancelled.
void answerPassword(const QString& password)
{
    test::answerPassword(password);
    // If the dialog is still open after the first answer, the password was refused, and the second
    // call cancels it.
    if (topLevel(QStringLiteral("FrmJymm")))
        test::answerPassword(QString(), false);
}

// Builds only the address-book window; every other name gives null.
QWidget* factory(const QString& name)
{
    if (name == QStringLiteral("FrmMailAdess"))
        return new FrmMailAdess;
    return nullptr;
}

struct Win : test::Driver {
    // Shown at the size the window takes itself.
    Win()
    {
        // The driver gets the window after it is shown.
        auto* window = new FrmIedress;
        window->show();
        open(window);
    }

    QPlainTextEdit* notes() const { return c<QPlainTextEdit>("TxtWznr"); }
    QCheckBox* personal() const { return c<QCheckBox>("ChkWzxz"); }
    ui::Grid* grid() const { return c<ui::Grid>("MSFGrid"); }
    QString label() const { return c<QLabel>("LabIesl")->text(); }
    QStringList column(int col) const { return Driver::column("MSFGrid", col); }
    void clickRow(int row) const
    {
        // Column 2: column 0 is merged over equal categories.
        const QRect rect = grid()->visualRect(grid()->model()->index(row - 1, 2));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Fills the five inputs the quick way (set-up, not the thing under test).
    void fill(const QString& main, const QString& sub, const QString& name, const QString& address,
              const QString& description = QString()) const
    {
        // findText("") gives -1 when the list has no empty entry, so an empty argument leaves the
        // combo box with nothing chosen. This is how the "no category" validation row is set up.
        combo("CboIezl")->setCurrentIndex(combo("CboIezl")->findText(main));
        combo("CboIexl")->setCurrentIndex(combo("CboIexl")->findText(sub));
        e("TxtIemc")->setText(name);
        e("TxtIedz")->setText(address);
        notes()->setPlainText(description);
    }
};

} // namespace

class TstFrmIedress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets the factory that builds the address book; otherWindows puts its own in place.
    void init() { ui::setWindowFactory(factory); }
    void cleanup()
    {
        ui::setWindowFactory({});
        // OpenedFrom is global and is set when the address book is opened from this window, so it
        // is cleared between tests.
        OpenedFrom.clear();
    }
    void controls();
    void listOrderAndCount();
    void listOrderIsTheDatabasesPinyinOrder();
    void purges();
    void validation_data();
    void validation();
    void saveEditDelete();
    void awkwardTexts();
    void protectedBookmarks();
    void search();
    void personalView();
    void gridClick();
    void keyTable();
    void addressLink();
    void otherWindows();
    void unreadableDatabase();
};

void TstFrmIedress::controls()
{
    test::TestEnv env;
    Win win;
    QCOMPARE(win.w->windowTitle(), QStringLiteral("网址书签收藏"));
    const QMap<QString, QString> buttons = {
        {"CmdSave", "(&S)保存"}, {"CmdEdit", "(&E)修改"}, {"CmdDele", "(&D)删除"}, {"CmdFind", "(&F)查询"},
        {"CmdQcls", "(&Q)清屏"}, {"CmdZlbj", "总类维护"}, {"CmdXlbj", "细类维护"}, {"CmdMail", "登录邮箱"},
        {"CmdExit", "(&T)退出"}};
    for (auto it = buttons.begin(); it != buttons.end(); ++it)
        QCOMPARE(win.c<QPushButton>(it.key())->text(), it.value());
    QCOMPARE(win.personal()->text(), QStringLiteral("个人资料"));
    // 30 and 200 are the name and address limits. awkwardTexts fills the address to exactly 200.
    QCOMPARE(win.e("TxtIemc")->maxLength(), 30);
    QCOMPARE(win.e("TxtIedz")->maxLength(), 200);
    QVERIFY(!win.combo("CboIezl")->isEditable());
    QCOMPARE(win.grid()->formatString(), QStringLiteral("<网址总类|网址细类|网址名称|<网址"));
    // Widths are compared in twips.
    for (int c = 0; c < 4; ++c)
        QCOMPARE(win.grid()->colWidthTwips(c), (QVector<int>{1500, 1500, 2200, 3000}).at(c));
    // The category lists hold every value of 网大 and 网细, none chosen.
    QCOMPARE(win.combo("CboIezl")->count(), count("SELECT count(*) FROM 网大"));
    QCOMPARE(win.combo("CboIexl")->count(), count("SELECT count(*) FROM 网细"));
    QCOMPARE(win.combo("CboIezl")->currentText(), QString());
    // Every delivered bookmark (https ones included) is listed and stays.
    QCOMPARE(win.grid()->dataRowCount(), 20);
    QCOMPARE(count("SELECT count(*) FROM 网址"), 20);
}

void TstFrmIedress::listOrderAndCount()
{
    test::TestEnv env;
    ownBookmarks();
    Win win;
    // Sorted by main category, then sub-category, then name: in 甲, sub-category a (四) comes before
    // b (三, 一), and san sorts before yi.
    QCOMPARE(win.column(2), (QStringList{"四", "三", "一", "二"}));
    QCOMPARE(win.column(0), (QStringList{"甲", "甲", "甲", "乙"}));
    QCOMPARE(win.column(3).first(), QStringLiteral("http://four.cn"));
    // Equal main categories are shown merged.
    QCOMPARE(win.grid()->rowSpan(0, 0), 3);
    QCOMPARE(win.label(), QStringLiteral("共登录了  4 条网址"));
    // After every row is removed, clearing the screen reloads an empty list with a blank counter.
    exec("DELETE FROM 网址");
    win.click("CmdQcls");
    QCOMPARE(win.grid()->dataRowCount(), 0);
    QCOMPARE(win.label(), QString());
}

// The list orders its rows itself, exactly as ORDER BY 总类, 细类, 名称 (each COLLATE PINYIN)
// orders them: awkward categories and names, a missing category, blanks around a value.
void TstFrmIedress::listOrderIsTheDatabasesPinyinOrder()
{
    test::TestEnv env;
    exec("DELETE FROM 网址");
    // Includes NULL categories, a leading blank, full-width digits and case pairs.
    const QVariantList mains = {"银行", "Zhang", "zhang", "阿", " 阿", "长江", QVariant(), "１２", "12"};
    const QVariantList subs = {"b", "B", "乙", QVariant(), "甲"};
    const QStringList names = {"行长", "音乐", "王五10", "王五2", "Ａ", "a", "啊", "😀", "ab c", "abc", "Ö", "o", "章"};
    // The names cycle through 9 main and 5 sub values. Name 12, 章, gets mains[12 % 9] = 阿 and
    // subs[12 % 5] = 乙.
    for (int i = 0; i < names.size(); ++i)
        exec("INSERT INTO 网址 VALUES (?,?,?,?,' ',0)",
             {mains[i % mains.size()], subs[i % subs.size()], names[i], QStringLiteral("http://%1.cn").arg(i)});
    Win win;
    QCOMPARE(win.grid()->dataRowCount(), names.size());
    // The grid must match SQLite's own order row for row. The query trims the values because the
    // grid shows them trimmed.
    QCOMPARE(test::joinedRows(*win.grid()),
             test::joinedRows("SELECT trim(总类), trim(细类), trim(名称), 网址 FROM 网址 WHERE 标记 = 0"
                              " ORDER BY 总类 COLLATE PINYIN, 细类 COLLATE PINYIN, 名称 COLLATE PINYIN"));
}

void TstFrmIedress::purges()
{
    test::TestEnv env;
    ownBookmarks();
    // Seven extra rows: three with a blank, empty or NULL address, two ordinary rows with no
    // scheme or no dot, and two personal rows (无 and 私坏).
    exec("INSERT INTO 网址 VALUES ('甲','a','空','',' ',0), ('甲','a','空白','   ',' ',0), ('甲','a','无','',' ',1),"
         " ('甲','a','无值',NULL,' ',0), ('甲','a','无协议','www.x.com',' ',0), ('甲','a','无点','http://localhost',' ',0),"
         " ('甲','a','私坏','ftp://x.cn',' ',1)");
    Win win;
    // No address: gone before the list. Malformed: listed this once, then gone, personal
    // ones included.
    const QStringList listed = win.column(2);
    QVERIFY(!listed.contains("空") && !listed.contains("空白") && !listed.contains("无值"));
    QVERIFY(listed.contains("无协议") && listed.contains("无点"));
    // 6 = the 4 ordinary rows + 无协议 + 无点, which are shown this once.
    QCOMPARE(win.label(), QStringLiteral("共登录了  6 条网址"));
    // All seven extra rows are deleted on opening, including the two personal ones; only the
    // original five remain.
    QCOMPARE(count("SELECT count(*) FROM 网址"), 5);
    QCOMPARE(count("SELECT count(*) FROM 网址 WHERE 名称 IN ('二','三','四','一','私')"), 5);
    win.click("CmdQcls");
    QCOMPARE(win.column(2), (QStringList{"四", "三", "一", "二"}));
}

void TstFrmIedress::validation_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    // The last column is the text expected to be selected in the focused box. " 名 " trims to one
    // character, so it is refused.
    QTest::newRow("no category") << "" << "a" << "名称" << "http://x.cn" << "输入网站类别" << "CboIezl" << "";
    QTest::newRow("no sub-category") << "甲" << "" << "名称" << "http://x.cn" << "输入网站细类" << "CboIexl" << "";
    QTest::newRow("one character") << "甲" << "a" << " 名 " << "http://x.cn" << "输入网站名称" << "TxtIemc" << "名";
    QTest::newRow("no address") << "甲" << "a" << "名称" << "  " << "输入网站地址" << "TxtIedz" << "";
    QTest::newRow("no scheme") << "甲" << "a" << "名称" << "www.x.cn" << "网站地址输入错误" << "TxtIedz" << "www.x.cn";
    QTest::newRow("no dot") << "甲" << "a" << "名称" << "http://x" << "网站地址输入错误" << "TxtIedz" << "http://x";
    QTest::newRow("http") << "甲" << "a" << "名称" << "http://x.cn" << "" << "" << "";
    QTest::newRow("https") << "甲" << "a" << "名称" << " https://x.cn " << "" << "" << "";
}

void TstFrmIedress::validation()
{
    QFETCH(QString, main);
    QFETCH(QString, sub);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    test::TestEnv env;
    ownBookmarks();
    Win win;
    win.fill(main, sub, name, address);
    // No to the reload question, so the boxes keep their input.
    env.messages.answer(ui::Answer::No); // keep the boxes after a save
    win.click("CmdSave");
    if (message.isEmpty()) {
        QCOMPARE(env.messages.texts(), QStringList{"刷新内容吗"});
        // The stored address is trimmed, and the empty description is stored as one blank.
        QCOMPARE(bookmark("名称"), "甲|a|名称|" + address.trimmed() + "| |0");
        return;
    }
    QCOMPARE(env.messages.texts(), QStringList{message});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(env.messages.last().title, QString());
    QCOMPARE(win.focused(), focus);
    if (!selected.isEmpty())
        QCOMPARE(win.e(focus)->selectedText(), selected);
    QCOMPARE(bookmark("名称"), QStringLiteral("<no row>"));
    // Change and delete check the same way.
    for (const char* command : {"CmdEdit", "CmdDele"}) {
        env.messages.clear();
        win.click(command);
        QCOMPARE(env.messages.texts().last(), message);
    }
    // Still just the five own rows, so nothing was written.
    QCOMPARE(count("SELECT count(*) FROM 网址"), 5);
}

void TstFrmIedress::saveEditDelete()
{
    test::TestEnv env;
    ownBookmarks();
    Win win;
    // Save: a new name is stored with an empty description as one blank; Yes reloads.
    win.fill("乙", "a", "新站", "https://new.cn");
    win.click("CmdSave");
    QCOMPARE(env.messages.texts(), QStringList{"刷新内容吗"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Question);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
    QCOMPARE(bookmark("新站"), QStringLiteral("乙|a|新站|https://new.cn| |0"));
    // Yes to the reload question clears the boxes and puts the focus back on the main category.
    QCOMPARE(win.e("TxtIemc")->text(), QString());
    QVERIFY(win.column(2).contains("新站"));
    QCOMPARE(win.focused(), QStringLiteral("CboIezl"));

    // Saving it again is refused; changing it works; No keeps the boxes.
    env.messages.clear();
    win.fill("乙", "a", "新站", "https://changed.cn", "说明");
    win.click("CmdSave");
    // A name already stored cannot be saved again, and the focus moves to CmdEdit.
    QCOMPARE(env.messages.texts(), QStringList{"此条网址内容系统已经登录，只能修改"});
    QCOMPARE(win.focused(), QStringLiteral("CmdEdit"));
    env.messages.clear();
    env.messages.answer(ui::Answer::No);
    win.click("CmdEdit");
    QCOMPARE(env.messages.texts(), QStringList{"刷新内容吗"});
    // The change replaces the address and description of that name, and No keeps the name in the
    // box.
    QCOMPARE(bookmark("新站"), QStringLiteral("乙|a|新站|https://changed.cn|说明|0"));
    QCOMPARE(win.e("TxtIemc")->text(), QStringLiteral("新站"));
    QCOMPARE(count("SELECT count(*) FROM 网址"), 6);

    // Changing a name that is not stored is refused.
    env.messages.clear();
    win.fill("乙", "a", "无此站", "https://none.cn");
    win.click("CmdEdit");
    QCOMPARE(env.messages.texts(), QStringList{"此条网址内容系统尚未登录，不能修改"});
    // Changing an unknown name moves the focus to CmdSave.
    QCOMPARE(win.focused(), QStringLiteral("CmdSave"));
    QCOMPARE(bookmark("无此站"), QStringLiteral("<no row>"));

    // Delete: No keeps it; a name not stored says nothing; Yes removes only that row.
    env.messages.clear();
    win.fill("乙", "a", "新站", "https://changed.cn");
    env.messages.answer(ui::Answer::No);
    win.click("CmdDele");
    QCOMPARE(env.messages.texts(), QStringList{"确定删除此此网址吗？"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(count("SELECT count(*) FROM 网址"), 6);
    env.messages.clear();
    // For a name that is not stored, the confirmation is the only box, and nothing is deleted.
    win.fill("乙", "a", "无此站", "https://none.cn");
    win.click("CmdDele");
    QCOMPARE(env.messages.texts(), QStringList{"确定删除此此网址吗？"});
    QCOMPARE(count("SELECT count(*) FROM 网址"), 6);
    env.messages.clear();
    win.fill("乙", "a", "新站", "https://changed.cn");
    win.click("CmdDele");
    // Yes deletes the row, and the reload question follows.
    QCOMPARE(env.messages.texts(), (QStringList{"确定删除此此网址吗？", "刷新内容吗"}));
    QCOMPARE(bookmark("新站"), QStringLiteral("<no row>"));
    QCOMPARE(count("SELECT count(*) FROM 网址"), 5);
    QVERIFY(!win.column(2).contains("新站"));
}

void TstFrmIedress::awkwardTexts()
{
    test::TestEnv env;
    ownBookmarks();
    Win win;
    const QString name = QStringLiteral("O'Neil \"%_*#");
    const QString address = "https://x.cn/" + QString(187, u'a'); // 200 characters
    const QString description = QStringLiteral("第一行\n'\"%_*# ＦＵＬＬ");
    win.fill("甲", "a", name, address, description);
    win.click("CmdSave");
    // Quotes, SQL wildcards, a line break and full-width letters are all stored unchanged.
    QCOMPARE(bookmark(name), "甲|a|" + name + "|" + address + "|" + description + "|0");
    win.fill("甲", "a", "O'Neil", "http://o.cn");
    win.click("CmdSave");
    // Deleting the quoted name removes only that row.
    win.fill("甲", "a", name, address);
    win.click("CmdDele");
    QCOMPARE(bookmark(name), QStringLiteral("<no row>"));
    // Deleting the quoted name matches it whole, so the row whose name is only its first word
    // survives.
    QCOMPARE(bookmark("O'Neil"), QStringLiteral("甲|a|O'Neil|http://o.cn| |0"));
}

void TstFrmIedress::protectedBookmarks()
{
    test::TestEnv env;
    Win win;
    const QStringList names = db::protectedBookmarks();
    // Three delivered names cannot be deleted: the confirmation still appears, but the row is
    // unchanged.
    QCOMPARE(names.size(), 3);
    for (const QString& name : names) {
        const QString stored = bookmark(name);
        QVERIFY2(stored != "<no row>", qPrintable(name));
        const QStringList cells = stored.split('|');
        env.messages.clear();
        win.fill(cells.at(0), cells.at(1), name, cells.at(3));
        win.click("CmdDele");
        QCOMPARE(env.messages.texts(), QStringList{"确定删除此此网址吗？"});
        QCOMPARE(bookmark(name), stored);
    }
    // Any other delivered bookmark can go.
    win.fill("搜索引擎", "搜索", "必应", "https://www.bing.com");
    win.click("CmdDele");
    QCOMPARE(bookmark("必应"), QStringLiteral("<no row>"));
    // 20 delivered bookmarks, less 必应.
    QCOMPARE(count("SELECT count(*) FROM 网址"), 19);
}

void TstFrmIedress::search()
{
    test::TestEnv env;
    ownBookmarks();
    // One row has a literal % in its name and _ in its description; another has a NULL
    // description.
    exec("INSERT INTO 网址 VALUES ('乙','a','百分之百%','http://pct.cn','含_下划线',0), ('乙','a','无内容','http://none.cn',NULL,0)");
    Win win;
    struct Case {
        QString main, sub, name, address, description;
        QStringList found;
    };
    const Case cases[] = {
        {"甲", "", "", "", "", {"四", "三", "一"}},
        {"甲", "b", "", "", "", {"三", "一"}},
        {"", "", "", "https", "", {"三"}},
        {"", "", "%", "", "", {"百分之百%"}},
        {"", "", "", "", "_", {"百分之百%"}},
        {"", "", "", "", "", {"四", "无内容", "百分之百%", "三", "一", "二"}},
        {"", "", "私", "", "", {}},
    };
    for (const Case& c : cases) {
        env.messages.clear();
        win.fill(c.main, c.sub, c.name, c.address, c.description);
        win.click("CmdFind");
        QStringList listed = win.column(2);
        QStringList expected = c.found;
        // Both lists are sorted, so only which rows were found is compared, not their order.
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
        if (c.found.isEmpty()) {
            QCOMPARE(env.messages.texts(), QStringList{"没有符合查询条件的内容。"});
            QCOMPARE(env.messages.last().icon, ui::Icon::Information);
            QCOMPARE(win.label(), QString());
        } else {
            QVERIFY(env.messages.shown.isEmpty());
            QCOMPARE(win.label(), QStringLiteral("共搜索到符合条件的网址 %1条").arg(c.found.size()));
        }
    }
}

void TstFrmIedress::personalView()
{
    test::TestEnv env;
    ownBookmarks();
    // The password row that makes kSuperUser the super-user password.
    exec("INSERT INTO 密码 VALUES ('1234', ?)", {kSuperUser});
    exec("INSERT INTO 网址 VALUES ('甲','b','一号','http://one.cn',' ',0)");
    Win win;
    QVERIFY(!win.column(2).contains("私"));

    // A refused password unticks the box and keeps the ordinary list.
    QTest::mouseClick(win.personal(), Qt::LeftButton);
    QVERIFY(!win.w->isEnabled());
    // PassCaller tells the password dialog which command asked for it.
    QCOMPARE(PassCaller, QStringLiteral("STRA"));
    answerPassword("0000");
    QTRY_VERIFY(win.w->isEnabled());
    QVERIFY(!win.personal()->isChecked());
    // 5 = the four ordinary rows + 一号.
    QCOMPARE(win.column(2).size(), 5);

    // Accepted: only personal bookmarks, in the list and in a search.
    QTest::mouseClick(win.personal(), Qt::LeftButton);
    answerPassword(kSuperUser);
    QTRY_VERIFY(win.w->isEnabled());
    QVERIFY(win.personal()->isChecked());
    QCOMPARE(win.column(2), QStringList{"私"});
    win.fill("甲", "", "", "", "");
    win.click("CmdFind");
    QCOMPARE(win.column(2), QStringList{"私"});
    // A change made now makes the bookmark personal.
    env.messages.answer(ui::Answer::Yes);
    win.fill("甲", "b", "一号", "http://one.cn");
    win.click("CmdEdit");
    // Changing a bookmark while the personal box is ticked sets its 标记 to 1.
    QCOMPARE(bookmark("一号"), QStringLiteral("甲|b|一号|http://one.cn| |1"));
    QCOMPARE(win.column(2), (QStringList{"私", "一号"}));

    // Unticking needs no password and lists the ordinary ones again.
    QTest::mouseClick(win.personal(), Qt::LeftButton);
    QVERIFY(!topLevel("FrmJymm"));
    // 一号 is personal now, so only the original four are listed.
    QCOMPARE(win.column(2), (QStringList{"四", "三", "一", "二"}));
}

void TstFrmIedress::gridClick()
{
    test::TestEnv env;
    ownBookmarks();
    // Blanks around the description, to show that a click loads it trimmed.
    exec("UPDATE 网址 SET 内容 = ' 第四 ' WHERE 名称 = '四'");
    Win win;
    win.clickRow(1);
    QCOMPARE(win.combo("CboIezl")->currentText(), QStringLiteral("甲"));
    QCOMPARE(win.combo("CboIexl")->currentText(), QStringLiteral("a"));
    QCOMPARE(win.e("TxtIemc")->text(), QStringLiteral("四"));
    QCOMPARE(win.e("TxtIedz")->text(), QStringLiteral("http://four.cn"));
    QCOMPARE(win.notes()->toPlainText(), QStringLiteral("第四"));
    QVERIFY(!win.personal()->isChecked());
    QCOMPARE(win.focused(), QStringLiteral("CboIezl"));

    // A row whose main category is gone from 网大.
    exec("DELETE FROM 网大 WHERE 网大 = '乙'");
    win.click("CmdQcls");
    win.clickRow(4);
    QCOMPARE(env.messages.texts(), QStringList{"请先登录网址总类和细类中的内容"});
    QCOMPARE(env.messages.last().icon, ui::Icon::None);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::Ok);
    QCOMPARE(win.focused(), QStringLiteral("CmdZlbj"));
    QCOMPARE(win.e("TxtIemc")->text(), QString());
}

void TstFrmIedress::keyTable()
{
    test::TestEnv env;
    ownBookmarks();
    Win win;
    auto* main = win.combo("CboIezl");
    auto* sub = win.combo("CboIexl");
    // An empty list keeps the focus.
    main->setFocus();
    // With nothing chosen, Enter keeps the focus in the main category.
    test::pressEnter(main);
    QCOMPARE(win.focused(), QStringLiteral("CboIezl"));
    main->setCurrentIndex(0);
    test::pressEnter(main);
    QCOMPARE(win.focused(), QStringLiteral("CboIexl"));
    sub->setCurrentIndex(0);
    test::pressEnter(sub);
    QCOMPARE(win.focused(), QStringLiteral("TxtIemc"));
    // Blanks are swallowed; one character is not enough.
    test::type(win.e("TxtIemc"), "名 ");
    test::pressEnter(win.e("TxtIemc"));
    QCOMPARE(win.focused(), QStringLiteral("TxtIemc"));
    test::type(win.e("TxtIemc"), "字");
    QCOMPARE(win.e("TxtIemc")->text(), QStringLiteral("名字"));
    test::pressEnter(win.e("TxtIemc"));
    QCOMPARE(win.focused(), QStringLiteral("TxtIedz"));
    // The address: no scheme is refused; no dot stays silently; a web address moves on.
    auto* address = win.e("TxtIedz");
    test::type(address, "www.x.cn");
    test::pressEnter(address);
    QCOMPARE(env.messages.texts(), QStringList{"网址输入错误"});
    QCOMPARE(address->selectedText(), QStringLiteral("www.x.cn"));
    QCOMPARE(win.focused(), QStringLiteral("TxtIedz"));
    env.messages.clear();
    // A scheme without a dot: no box, but the focus stays in the address box.
    address->setText("https://x");
    test::pressEnter(address);
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(win.focused(), QStringLiteral("TxtIedz"));
    address->setText("https://x.cn");
    test::pressEnter(address);
    QCOMPARE(win.focused(), QStringLiteral("TxtWznr"));
    // The description keeps its blanks and takes no line break.
    test::type(win.notes(), "a b");
    test::pressEnter(win.notes());
    QCOMPARE(win.notes()->toPlainText(), QStringLiteral("a b"));
    QCOMPARE(win.focused(), QStringLiteral("ChkWzxz"));
    // Enter on the checkbox moves the focus to CmdSave without ticking it.
    test::pressEnter(win.personal());
    QCOMPARE(win.focused(), QStringLiteral("CmdSave"));
    QVERIFY(!win.personal()->isChecked());
}

void TstFrmIedress::addressLink()
{
    test::TestEnv env;
    Win win;
    QLineEdit* address = win.e("TxtIedz");
    address->setText(" https://www.example.com/路径 ");
    QEvent enter(QEvent::Enter);
    // Entering an address box that holds a web address makes it look like a link and sets its
    // tooltip.
    QApplication::sendEvent(address, &enter);
    QVERIFY(address->font().underline());
    QCOMPARE(address->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(address->toolTip(), QStringLiteral("双击地址栏可直接上网"));
    // Over the window's background the box looks plain again.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A mouse move over the window itself takes the link look and the tooltip away.
    QApplication::sendEvent(win.w, &move);
    QVERIFY(!address->font().underline());
    QCOMPARE(address->toolTip(), QString());

    QTest::mouseDClick(address, Qt::LeftButton);
    // The environment records opened addresses instead of starting a browser. The blanks around
    // the address were dropped, so the host parses.
    QCOMPARE(env.opened.size(), 1);
    QCOMPARE(env.opened.first().host(), QStringLiteral("www.example.com"));
    QCOMPARE(env.opened.first().scheme(), QStringLiteral("https"));
    // No web address: not marked, not opened.
    address->setText("www.example.com");
    QApplication::sendEvent(address, &enter);
    QVERIFY(!address->font().underline());
    QTest::mouseDClick(address, Qt::LeftButton);
    QCOMPARE(env.opened.size(), 1);
    // A desktop that cannot open it: the error box, and the window goes on.
    env.openSucceeds = false;
    address->setText("http://www.example.com");
    QTest::mouseDClick(address, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码：")));
    QVERIFY(win.w->isVisible());
}

void TstFrmIedress::otherWindows()
{
    test::TestEnv env;
    ownBookmarks();
    QWidget area;
    test::FakeMainFrame frame;
    frame.area = &area;
    // Locks the fake main frame's four commands while this window is open.
    LockMainMenus();
    ui::setWindowFactory([](const QString& name) -> QWidget* {
        return name == "FrmIedress" ? static_cast<QWidget*>(new FrmIedress) : factory(name);
    });
    QPointer<QWidget> w = ui::showWindowNamed("FrmIedress");
    QCOMPARE(w->metaObject()->className(), "FrmIedress");
    auto click = [&](QWidget* in, const char* button) {
        QTest::mouseClick(test::child<QPushButton>(in, button), Qt::LeftButton);
    };

    // 登录邮箱: the address book opens with IEMail and enables this window when it closes.
    click(w, "CmdMail");
    // The address book is opened with "IEMail" in OpenedFrom, and that value is cleared again when
    // the book closes.
    QCOMPARE(OpenedFrom, QStringLiteral("IEMail"));
    QVERIFY(!w->isEnabled());
    QWidget* book = topLevel("FrmMailAdess");
    QVERIFY(book);
    click(book, "CmdExit");
    QTRY_VERIFY(w->isEnabled());
    QCOMPARE(OpenedFrom, QString());
    QCOMPARE(frame.commands(), QList<bool>(4, false));

    // 细类维护: a value added there is in the sub-category list as soon as it closes.
    click(w, "CmdXlbj");
    QVERIFY(!w->isEnabled());
    QWidget* list = topLevel("FrmIexl");
    QVERIFY(list);
    test::child<QLineEdit>(list, "TxtZjmc")->setText("新细类");
    click(list, "CmdSave");
    click(list, "CmdExit");
    QTRY_VERIFY(w->isEnabled());
    auto* sub = test::child<QComboBox>(w, "CboIexl");
    // The sub-category list is reloaded when the maintenance window closes, and the main list
    // still holds 甲.
    QVERIFY(sub->findText("新细类") >= 0);
    QVERIFY(test::child<QComboBox>(w, "CboIezl")->findText("甲") >= 0);

    // Exit stores the widths and unlocks the main window.
    test::child<ui::Grid>(w, "MSFGrid")->setColWidthTwips(2, 2500);
    click(w, "CmdExit");
    QTRY_VERIFY(!w);
    QCOMPARE(frame.commands(), QList<bool>(4, true));
    // The width set on column 2 is stored in 附表, in the row whose "00" is 105.
    QCOMPARE(count("SELECT \"03\" FROM 附表 WHERE \"00\" = 105"), 2500);
}

void TstFrmIedress::unreadableDatabase()
{
    test::TestEnv env;
    ownBookmarks();
    Win win;
    // With the working database file moved away, every command must fail with one error box.
    QVERIFY(QFile::rename(env.workingDb(), env.workingDb() + ".away"));
    const char* commands[] = {"CmdSave", "CmdEdit", "CmdDele", "CmdFind", "CmdQcls"};
    for (const char* command : commands) {
        env.messages.clear();
        win.fill("甲", "a", "名称", "http://x.cn");
        win.click(command);
        QStringList boxes = env.messages.texts();
        // Delete asks its confirmation before it reaches the database, so that box is not counted.
        boxes.removeAll("确定删除此此网址吗？");
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith("错误号码： 3024\r\n错误内容："), qPrintable(boxes.first()));
        // No busy cursor is left behind after an error.
        QVERIFY(!QApplication::overrideCursor());
    }
    QVERIFY(QFile::rename(env.workingDb() + ".away", env.workingDb()));
    // Nothing was written while the file was away: the five own rows remain.
    QCOMPARE(count("SELECT count(*) FROM 网址"), 5);
}

// QTEST_MAIN supplies main and runs every test slot in this class.
QTEST_MAIN(TstFrmIedress)
#include "tst_frmiedress.moc"
