// The laws library FrmFlfg driven as a person drives it: typing, Enter, clicks on the
// buttons, the sort options and the grid; checked against the rows of 法律法规, what the
// window shows and the printed document read back.

#include "schedule/frmflfg.h"

#include "db/database.h"
#include "support/driver.h"
#include "support/odttext.h"
#include "support/testenv.h"
#include "ui/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

// Drives the FrmFlfg window through the test::Driver subclass Win by clicks, typed keys and Enter,
// and checks each action three ways: the rows of 法律法规 read back with plain SQL, what the grid and
// boxes show, and the messages and opened files recorded by test::TestEnv. Every test builds its
// TestEnv first, then stores any rows the window must load, and only then constructs Win, because
// the window reads the table when it opens. Most tests are data-driven: each xxx_data slot adds
// named rows that QFETCH reads in xxx. ui::Icon and ui::Answer are registered as metatypes because
// ui::Icon is a data-column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(ui::Answer)
Q_DECLARE_METATYPE(ui::Icon)

namespace {

using test::exec;
using test::rows;
using test::topLevel;
using test::value;

// A law written straight into the table.
void storeLaw(const QString& name, const QString& main, const QString& sub, const QString& promulgated,
              const QString& effective, const QString& text = QStringLiteral("第一条 总则。"),
              const QString& supplement = QStringLiteral(" "))
{
    // The seven values follow the table's column order: 总类, 细类, 名称, 颁布, 执行, 内容, 补充, which is the
    // order stored() joins them in. Callers pass dates already as yyyy-MM-dd. The default
    // supplement is one space, so stored() of such a row ends in "| ".
    exec(QStringLiteral("INSERT INTO 法律法规 VALUES (?,?,?,?,?,?,?)"),
         {main, sub, name, promulgated, effective, text, supplement});
}

// The stored row of a law, every column joined by '|'.
QString stored(const QString& name)
{
    // Comparing the whole joined row before and after an action makes any change to any column
    // fail the check, not just a change to the column an action was meant to touch.
    return test::joinedRow(QStringLiteral("SELECT * FROM 法律法规 WHERE 法规名称 = ?"), {name});
}

// Reads the names from the table itself, sorted by name, so a check sees what was written whatever
// the grid happens to show.
QStringList storedNames()
{
    QStringList names;
    for (const QVariantList& r : rows("SELECT 法规名称 FROM 法律法规 ORDER BY 法规名称"))
        names << r.first().toString();
    return names;
}

// Four laws whose five sort keys give five different orders (pinyin for the texts):
//   总类 D A C B, 细类 A D C B, 名称 B D A C, 颁布 B A C D, 执行 B C A D.
void storeFourLaws()
{
    // 担保法 is the only one of the four whose text has no "第"; sorting() relies on that to leave it
    // out of a search.
    storeLaw("婚姻法", "民法", "合同", "2003-12-31", "2008-01-01", "第一条 婚姻自由。");
    storeLaw("安全法", "刑法", "总则", "1997-03-14", "1997-10-01", "第一条 安全第一。");
    storeLaw("拍卖法", "民法", "物权", "2007-03-16", "2007-10-01", "第一条 公开拍卖。");
    storeLaw("担保法", "经济法", "垄断", "2008-08-30", "2009-08-01", "担保的原则。");
}

// ---------------------------------------------------------------- the window

enum Page { ContentPage = 0, SupplementPage = 1, ListPage = 2 };

struct Win : test::Driver {
    Win() { open(new FrmFlfg); }

    // The grid's columns are 总类, 细类, 名称, 颁布, 执行, so column 2 holds the names read by names().
    ui::Grid* grid() const { return c<ui::Grid>(QStringLiteral("MSFGrid")); }
    QTabWidget* tabs() const { return c<QTabWidget>(QStringLiteral("SSTab1")); }
    QPlainTextEdit* lawText() const { return c<QPlainTextEdit>(QStringLiteral("TxtFlnr")); }

    QStringList column(int col) const { return Driver::column(QStringLiteral("MSFGrid"), col); }
    QStringList names() const { return column(2); }

    // Switches to the list page first so the radio button can take the click; the click lands near
    // the button's left edge at half its height.
    void option(const QString& name) const
    {
        tabs()->setCurrentIndex(ListPage);
        QRadioButton* o = c<QRadioButton>(name);
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
    }
    // Grid rows count from 1 for the first law: in opensOnTheFullList, row 2 holds 民法|合同, the
    // second law listed.
    void clickRow(int row) const
    {
        tabs()->setCurrentIndex(ListPage);
        Driver::clickRow(QStringLiteral("MSFGrid"), row);
    }
    // Maps the law's place in the grid to its row: 拍卖法 third in names() is index 2, so row 3. A
    // name not listed gives indexOf −1, so row 0, and QVERIFY2 fails with the name and returns
    // from openLaw before any click.
    void openLaw(const QString& name) const
    {
        const int row = int(names().indexOf(name)) + 1;
        QVERIFY2(row > 0, qPrintable(name));
        clickRow(row);
    }
    // Types into a box on the page that holds it.
    void type(const QString& name, const QString& text) const
    {
        QWidget* box = c(name);
        tabs()->setCurrentIndex(box == lawText() ? ContentPage : box->objectName() == "TxtNrbc" ? SupplementPage
                                                                                                : tabs()->currentIndex());
        Driver::type(name, text);
    }
    // Every box of a law: 总类, 细类, 名称, 颁布时间, 执行时间, 内容, 补充.
    void fill(const QStringList& boxes) const
    {
        const char* names[] = {"CboFlzl", "CboFlxl", "TxtFgmc", "TxtBbsj", "TxtZxsj", "TxtFlnr", "TxtNrbc"};
        for (int i = 0; i < boxes.size(); ++i)
            set(QString::fromUtf8(names[i]), boxes.at(i));
    }
    // Empties every search box (the drop-downs hold a category after a reset).
    void clearSearchBoxes() const { fill({"", "", "", "", "", "", ""}); }
};

// A law that passes every check: validation_data spoils one entry at a time, and its dates are
// typed without leading zeros so the rewrite to yyyy-MM-dd can be checked in the table.
const QStringList kGoodLaw = {"民法商法", "法律", "民法典", "2020-5-28", "2021-1-1", "第一条 为了保护民事主体。", ""};

} // namespace

// Qt Test runs each private slot as a test; a slot named xxx_data supplies the rows that slot xxx
// is run once for.
class TstFrmFlfg : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheFullList();
    void validation_data();
    void validation();
    void datesAcceptedAndRewritten_data();
    void datesAcceptedAndRewritten();
    void questionsNoChangesNothing_data();
    void questionsNoChangesNothing();
    void saveStoresExactly();
    void duplicateSaveMissingEditAndDelete();
    void editAndDeleteTouchOnlyTheirRow();
    void sorting_data();
    void sorting();
    void resortNeedsTwoLaws();
    void searchBoxesAreLiteral_data();
    void searchBoxesAreLiteral();
    void openingALaw();
    void categoryLists_data();
    void categoryLists();
    void keyTable_data();
    void keyTable();
    void spacesEnterAndEscapeInTheTexts();
    void print();
    void printFailureUsesLayoutD();
    void longLawWhole();
    void gridWidths();
    void unreadableDatabase();
};

void TstFrmFlfg::opensOnTheFullList()
{
    test::TestEnv env;
    storeFourLaws();
    Win win;
    QCOMPARE(win.w->windowTitle(), QStringLiteral("法律法规编辑查询浏览"));
    // Each entry is "objectName=caption", split on '=' into the name looked up and the caption
    // expected on that button.
    const QStringList buttons = {"CmdSave=保存(&B)", "CmdEdit=修改(&E)", "CmdDele=删除(&D)", "CmdFind=查询(&F)",
                                 "CmdQcls=清屏(&Q)", "CmdPrin=编辑打印(&P)", "CmdExit=退出(&T)",
                                 "CmdWhzl=总类维护", "CmdWhxl=细类维护"};
    for (const QString& b : buttons)
        QCOMPARE(win.c<QPushButton>(b.section(u'=', 0, 0))->text(), b.section(u'=', 1));
    QCOMPARE(win.tabs()->tabText(0), QStringLiteral("法律法规内容"));
    QCOMPARE(win.tabs()->tabText(1), QStringLiteral("相关内容补充"));
    QCOMPARE(win.tabs()->tabText(2), QStringLiteral("法律法规目录"));
    QCOMPARE(win.tabs()->currentIndex(), int(ListPage));
    QVERIFY(win.c<QRadioButton>("OptPlzl")->isChecked());
    QVERIFY(win.c<QRadioButton>("OptPlss")->isChecked());
    QCOMPARE(win.grid()->formatString(), QStringLiteral("<法规总类|<法规细类|<法律法规名称|<频布时间|<执行时间"));
    // The drop-downs hold their lists with the first value chosen; both dates are today.
    QCOMPARE(win.items("CboFlzl").first(), QStringLiteral("宪法"));
    QCOMPARE(win.text("CboFlzl"), QStringLiteral("宪法"));
    QCOMPARE(win.text("CboFlxl"), QStringLiteral("法律"));
    QCOMPARE(win.text("TxtBbsj"), QStringLiteral("2026-12-12"));
    QCOMPARE(win.text("TxtZxsj"), QStringLiteral("2026-12-12"));
    // The full list by 法规总类 ascending, dates as 年月日 without leading zeros.
    QCOMPARE(win.names(), (QStringList{"担保法", "婚姻法", "拍卖法", "安全法"}));
    QCOMPARE(win.grid()->text(2, 0), QStringLiteral("民法"));
    QCOMPARE(win.grid()->text(2, 1), QStringLiteral("合同"));
    // The table holds 2003-12-31 and 2008-01-01; the grid shows 2003年12月31日 and 2008年1月1日, with
    // month and day zeros dropped.
    QCOMPARE(win.grid()->text(2, 3), QStringLiteral("2003年12月31日"));
    QCOMPARE(win.grid()->text(2, 4), QStringLiteral("2008年1月1日"));
    QVERIFY(env.messages.shown.isEmpty());
}

// ---------------------------------------------------------------- validation

void TstFrmFlfg::validation_data()
{
    // Each row gives the seven boxes, the message expected from the check, its icon, the box that
    // must take the focus and the text selected in it afterwards.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<ui::Icon>("icon");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    // Copies kGoodLaw with only entry i replaced, so only one check can fail.
    auto with = [](int i, const QString& v) {
        QStringList b = kGoodLaw;
        b[i] = v;
        return b;
    };
    using I = ui::Icon;
    QTest::newRow("总类 empty") << with(0, "") << "请选择输入法律总类名称。" << I::Information << "CboFlzl" << "";
    QTest::newRow("细类 empty") << with(1, "") << "请选择输入法律细类名称。" << I::Information << "CboFlxl" << "";
    // The name is taken trimmed: " 法 " keeps one character, too short, and the selection expected
    // is "法" without the blanks.
    QTest::newRow("name of one character") << with(2, " 法 ") << "请输入法律法规名称。" << I::Information << "TxtFgmc"
                                           << "法";
    // Five characters of law text are refused; "123456" in the last row passes this check, so six
    // is the least that is accepted.
    QTest::newRow("law text of 5 characters") << with(5, "第一条总则") << "请输入法律法规内容。" << I::Information
                                              << "TxtFlnr" << "第一条总则";
    // Blanks count as nothing: six of them are refused like an empty text, and the selection
    // expected is empty.
    QTest::newRow("law text of blanks") << with(5, "      ") << "请输入法律法规内容。" << I::Information << "TxtFlnr"
                                        << "";
    QTest::newRow("promulgated 2004-2-30") << with(3, "2004-2-30") << "颁布时间输入错误" << I::Warning << "TxtBbsj"
                                           << "2004-2-30";
    QTest::newRow("promulgated empty") << with(3, "") << "颁布时间输入错误" << I::Warning << "TxtBbsj" << "";
    QTest::newRow("promulgated words") << with(3, "去年") << "颁布时间输入错误" << I::Warning << "TxtBbsj" << "去年";
    QTest::newRow("effective 2004-13-1") << with(4, "2004-13-1") << "执行时间输入错误" << I::Warning << "TxtZxsj"
                                         << "2004-13-1";
    QTest::newRow("effective full-width") << with(4, "２００４-1-1") << "执行时间输入错误" << I::Warning << "TxtZxsj"
                                          << "２００４-1-1";
    // The first failing check speaks.
    QTest::newRow("总类 before 细类") << QStringList{"", "", "", "", "", "", ""} << "请选择输入法律总类名称。"
                                      << I::Information << "CboFlzl" << "";
    // "c" fails the name check; "cc" passes it in the next row, so a name needs two characters.
    QTest::newRow("name before text") << QStringList{"a", "b", "c", "x", "y", "z", ""} << "请输入法律法规名称。"
                                      << I::Information << "TxtFgmc" << "c";
    QTest::newRow("text before dates") << QStringList{"a", "b", "cc", "x", "y", "z", ""} << "请输入法律法规内容。"
                                       << I::Information << "TxtFlnr" << "z";
    QTest::newRow("promulgated before effective") << QStringList{"a", "b", "cc", "x", "y", "123456", ""}
                                                  << "颁布时间输入错误" << I::Warning << "TxtBbsj" << "x";
}

void TstFrmFlfg::validation()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    QFETCH(ui::Icon, icon);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    test::TestEnv env;
    Win win;
    // Save, Edit and Delete each ask first and then check.
    for (const char* command : {"CmdSave", "CmdEdit", "CmdDele"}) {
        // Refills before each command so every command starts from the same boxes, whatever a
        // failed check left in them.
        win.fill(boxes);
        env.messages.clear();
        win.click(command);
        // Two messages: the question asked first, then the check's own message, which is always
        // the second; the question does not stop the check.
        QCOMPARE(env.messages.texts().size(), 2);
        QCOMPARE(env.messages.texts().at(1), message);
        QCOMPARE(env.messages.last().icon, icon);
        QCOMPARE(env.messages.last().buttons, ui::Buttons::Ok);
        QCOMPARE(win.focused(), focus);
        QCOMPARE(win.selected(focus), selected);
        // The table stays empty after every refusal.
        QCOMPARE(value("SELECT count(*) FROM 法律法规"), QStringLiteral("0"));
    }
}

void TstFrmFlfg::datesAcceptedAndRewritten_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // after the check
    QTest::addColumn<QString>("stored");
    // Every accepted form is shown back as yyyy-m-d and stored as yyyy-MM-dd: "04-1-5" becomes
    // year 2004, shown 2004-1-5, stored 2004-01-05.
    QTest::newRow("yyyy-m-d") << "2004-1-5" << "2004-1-5" << "2004-01-05";
    QTest::newRow("leading zeros") << "2004-01-05" << "2004-1-5" << "2004-01-05";
    QTest::newRow("slashes") << "2004/1/5" << "2004-1-5" << "2004-01-05";
    QTest::newRow("two-digit year") << "04-1-5" << "2004-1-5" << "2004-01-05";
    QTest::newRow("leap day") << "2004-2-29" << "2004-2-29" << "2004-02-29";
}

void TstFrmFlfg::datesAcceptedAndRewritten()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    test::TestEnv env;
    Win win;
    QStringList boxes = kGoodLaw;
    boxes[3] = typed;
    win.fill(boxes);
    // A refused save still rewrites the dates; the name is taken, so nothing more happens.
    storeLaw("民法典", "民法商法", "法律", "2020-05-28", "2021-01-01");
    win.click("CmdSave");
    QCOMPARE(env.messages.texts().last(), QStringLiteral("法律法规名称重复，不能保存"));
    QCOMPARE(win.text("TxtBbsj"), shown);
    // With the duplicate gone, the same boxes are saved again and the stored form of the date is
    // read back.
    exec("DELETE FROM 法律法规");
    win.click("CmdSave");
    QCOMPARE(value("SELECT 频布时间 FROM 法律法规 WHERE 法规名称 = '民法典'"), stored);
}

void TstFrmFlfg::questionsNoChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("question");
    QTest::newRow("save") << "CmdSave" << "保存吗？";
    QTest::newRow("edit") << "CmdEdit" << "修改吗？";
    QTest::newRow("delete") << "CmdDele" << "确实要删除此条法律法规内容吗？";
}

void TstFrmFlfg::questionsNoChangesNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, question);
    test::TestEnv env;
    storeLaw("民法典", "旧类", "旧细类", "2020-05-28", "2021-01-01", "旧的内容");
    Win win;
    QStringList boxes = kGoodLaw;
    // Save gets a new name and Edit and Delete the stored one, so each would change the table if
    // the answer were Yes.
    boxes[2] = command == "CmdSave" ? QStringLiteral("新的法") : QStringLiteral("民法典");
    boxes[3] = QStringLiteral("2020/05/28");
    win.fill(boxes);
    // Every question from here on is answered No.
    env.messages.answer(ui::Answer::No);
    win.click(command);
    // Only the question is shown, with Yes and No buttons; no check message follows the No.
    QCOMPARE(env.messages.texts(), QStringList{question});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
    QCOMPARE(storedNames(), QStringList{"民法典"});
    QCOMPARE(stored("民法典"), QStringLiteral("旧类|旧细类|民法典|2020-05-28|2021-01-01|旧的内容| "));
    // Not even checked: the boxes are as they were typed.
    QCOMPARE(win.text("TxtBbsj"), QStringLiteral("2020/05/28"));
}

// ---------------------------------------------------------------- save, edit, delete

void TstFrmFlfg::saveStoresExactly()
{
    test::TestEnv env;
    Win win;
    // Quotes, %, _, *, #, full-width digits and an empty line between two articles must all reach
    // the table unchanged.
    const QString text = QStringLiteral("第一条 'quoted' \"double\" 100% a_b *star* #hash\n第二条 １２３\n\n第三条");
    // The name and the law text carry blanks at both ends, which the stored row must not have; 总类
    // and 细类 hold characters that mean something in SQL.
    win.fill({"民法'商法", "法律%", "  O'Brien法 ", "2020-5-28", "2021-1-1", "  " + text + "  ", ""});
    win.click("CmdSave");
    QCOMPARE(env.messages.texts(), QStringList{"保存吗？"});
    // The empty supplement is stored as one space, the same as storeLaw's default.
    QCOMPARE(stored("O'Brien法"),
             "民法'商法|法律%|O'Brien法|2020-05-28|2021-01-01|" + text + "| ");
    // The window is reset: the list shows the new law, the boxes are empty, the focus is back.
    QCOMPARE(win.names(), QStringList{"O'Brien法"});
    QCOMPARE(win.grid()->text(1, 3), QStringLiteral("2020年5月28日"));
    QCOMPARE(win.tabs()->currentIndex(), int(ListPage));
    QCOMPARE(win.text("TxtFgmc"), QString());
    QCOMPARE(win.text("TxtFlnr"), QString());
    // After the reset, the 总类 box holds the first value of its list again.
    QCOMPARE(win.text("CboFlzl"), QStringLiteral("宪法"));
    QCOMPARE(win.focused(), QStringLiteral("CboFlzl"));
}

void TstFrmFlfg::duplicateSaveMissingEditAndDelete()
{
    test::TestEnv env;
    storeLaw("民法典", "民法商法", "法律", "2020-05-28", "2021-01-01", "原来的内容");
    Win win;
    const QString before = stored("民法典");
    // Each case is a command, the name typed, the warning expected and the widget that must take
    // the focus.
    struct Case {
        const char* command;
        const char* name;
        const char* message;
        const char* focus;
    };
    // A refused save moves the focus to Edit, a refused edit to Save, and a refused delete to
    // Edit; the delete message repeats the name as typed, blanks and apostrophe included.
    const Case cases[] = {
        {"CmdSave", "民法典", "法律法规名称重复，不能保存", "CmdEdit"},
        {"CmdEdit", "民法", "法律法规名称没有登录，不能修改", "CmdSave"},
        {"CmdDele", " 民法' ", "系统没有登录 民法' 内容，不能删除", "CmdEdit"},
    };
    for (const Case& k : cases) {
        QStringList boxes = kGoodLaw;
        boxes[2] = QString::fromUtf8(k.name);
        win.fill(boxes);
        env.messages.clear();
        win.click(QString::fromUtf8(k.command));
        // As in validation, the question comes first and the warning second, and the stored row
        // and the list of names stay as they were.
        QCOMPARE(env.messages.texts().size(), 2);
        QCOMPARE(env.messages.texts().at(1), QString::fromUtf8(k.message));
        QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
        QCOMPARE(win.focused(), QString::fromUtf8(k.focus));
        QCOMPARE(stored("民法典"), before);
        QCOMPARE(storedNames(), QStringList{"民法典"});
    }
}

void TstFrmFlfg::editAndDeleteTouchOnlyTheirRow()
{
    test::TestEnv env;
    // Three names that differ only by an apostrophe or a trailing %, so an edit or delete that
    // matched by pattern, or lost the apostrophe, would hit a neighbour.
    storeLaw("It's法", "民法商法", "法律", "2020-05-28", "2021-01-01", "甲的内容");
    storeLaw("It's法%", "民法商法", "法律", "2020-05-28", "2021-01-01", "乙的内容");
    storeLaw("Its法", "民法商法", "法律", "2020-05-28", "2021-01-01", "丙的内容");
    Win win;
    win.openLaw("It's法");
    win.set("CboFlxl", QStringLiteral("行政法规"));
    // The execution date is typed with slashes and is expected stored as 2022-03-04; the
    // promulgation date, loaded as 2020-5-28, is written back unchanged.
    win.set("TxtZxsj", QStringLiteral("2022/3/4"));
    win.set("TxtFlnr", QStringLiteral("改过的内容，足够长"));
    win.set("TxtNrbc", QStringLiteral("补充一句"));
    win.click("CmdEdit");
    QCOMPARE(env.messages.texts(), QStringList{"修改吗？"});
    QCOMPARE(stored("It's法"), QStringLiteral("民法商法|行政法规|It's法|2020-05-28|2022-03-04|改过的内容，足够长|补充一句"));
    QCOMPARE(stored("It's法%"), QStringLiteral("民法商法|法律|It's法%|2020-05-28|2021-01-01|乙的内容| "));
    QCOMPARE(win.focused(), QStringLiteral("CboFlzl"));

    win.openLaw("It's法");
    win.click("CmdDele");
    // Only 它's row goes; the other two remain in the table and in the grid.
    QCOMPARE(storedNames(), (QStringList{"It's法%", "Its法"}));
    QCOMPARE(win.names().size(), 2);
}

// ---------------------------------------------------------------- sorting and searching

void TstFrmFlfg::sorting_data()
{
    // Each row gives a sort option's name and the full list's order under it, ascending; the
    // letters in storeFourLaws map onto these names.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("ascending"); // the order of the full list by that key
    QTest::newRow("法规总类") << "OptPlzl" << QStringList{"担保法", "婚姻法", "拍卖法", "安全法"};
    QTest::newRow("法规细类") << "OptPlxl" << QStringList{"婚姻法", "担保法", "拍卖法", "安全法"};
    QTest::newRow("法规名称") << "OptPlmc" << QStringList{"安全法", "担保法", "婚姻法", "拍卖法"};
    // By year: 1997 安全法, 2003 婚姻法, 2007 拍卖法, 2008 担保法.
    QTest::newRow("颁布时间") << "OptPlbb" << QStringList{"安全法", "婚姻法", "拍卖法", "担保法"};
    QTest::newRow("执行时间") << "OptPlzx" << QStringList{"安全法", "拍卖法", "婚姻法", "担保法"};
}

void TstFrmFlfg::sorting()
{
    QFETCH(QString, key);
    QFETCH(QStringList, ascending);
    test::TestEnv env;
    storeFourLaws();
    Win win;
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    // The full list, both directions.
    win.option(key);
    QCOMPARE(win.names(), ascending);
    win.option("OptPljs");
    QCOMPARE(win.names(), descending);
    win.option("OptPlss");
    QCOMPARE(win.names(), ascending);

    // A search: ascending by the key under 升序, and under 降序 too (only the last column of
    // its clause turns round). 担保法 is not found: its text has no "第".
    QStringList found = ascending;
    found.removeAll(QStringLiteral("担保法"));
    QStringList foundDescending = found;
    std::reverse(foundDescending.begin(), foundDescending.end());
    // The search looks only for "第" in the law text; every other box is emptied so nothing else
    // narrows it.
    win.clearSearchBoxes();
    win.set("TxtFlnr", QStringLiteral("第"));
    win.click("CmdFind");
    QCOMPARE(win.names(), found);
    QCOMPARE(win.tabs()->currentIndex(), int(ListPage));
    win.option("OptPljs"); // a re-sort keeps the search and turns every column round
    QCOMPARE(win.names(), foundDescending);
    // Searching again with OptPljs still chosen gives the ascending order once more, as the
    // comment above explains.
    win.click("CmdFind");  // the search itself under 降序
    QCOMPARE(win.names(), found);
    // After a law was opened, a re-sort still sorts the list on display.
    win.openLaw(found.first());
    QCOMPARE(win.tabs()->currentIndex(), int(ContentPage));
    // OptPljs is still chosen, so choosing the key again gives the search result descending and
    // shows the list page again.
    win.option(key);
    QCOMPARE(win.names(), foundDescending);
    QCOMPARE(win.tabs()->currentIndex(), int(ListPage));
    // 清屏 loads the full list again.
    win.click("CmdQcls");
    QCOMPARE(win.names(), descending);
    QVERIFY(env.messages.shown.isEmpty());
}

void TstFrmFlfg::resortNeedsTwoLaws()
{
    test::TestEnv env;
    storeLaw("婚姻法", "民法", "合同", "2003-12-31", "2008-01-01");
    Win win;
    // One law on display: a click on an option does nothing, not even a reload.
    storeLaw("安全法", "刑法", "总则", "1997-03-14", "1997-10-01");
    // 安全法 was stored after the window loaded and only one law is listed, so the click neither
    // reorders nor reloads.
    win.option("OptPlmc");
    QCOMPARE(win.names(), QStringList{"婚姻法"});
    // Two or more: the click orders the laws on display anew without reading them again; a
    // law stored meanwhile comes with the next reset.
    win.click("CmdQcls"); // the full list in the order chosen
    // By name: 安全法 (ān) before 婚姻法 (hūn).
    QCOMPARE(win.names(), (QStringList{"安全法", "婚姻法"}));
    storeLaw("担保法", "经济法", "垄断", "2008-08-30", "2009-08-01");
    win.option("OptPljs");
    // Reversed without 担保法, which was stored after the last load.
    QCOMPARE(win.names(), (QStringList{"婚姻法", "安全法"}));
    win.click("CmdQcls");
    // Descending by name: 婚姻法 (hūn), 担保法 (dān), 安全法 (ān).
    QCOMPARE(win.names(), (QStringList{"婚姻法", "担保法", "安全法"}));
    // An empty search result leaves nothing to re-sort.
    win.clearSearchBoxes();
    win.set("TxtFgmc", QStringLiteral("没有这部法"));
    win.click("CmdFind");
    QCOMPARE(env.messages.texts(), QStringList{"没有符合查询条件的内容"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(win.focused(), QStringLiteral("CmdQcls"));
    // After the message, the focus is on CmdQcls and the grid has no rows.
    QCOMPARE(win.grid()->dataRowCount(), 0);
    win.option("OptPljs");
    QCOMPARE(win.grid()->dataRowCount(), 0);
}

void TstFrmFlfg::searchBoxesAreLiteral_data()
{
    // The five entries go to boxes 0, 1, 2, 5 and 6 of fill(), with both dates left empty.
    QTest::addColumn<QStringList>("boxes"); // 总类, 细类, 名称, 内容, 补充
    QTest::addColumn<QStringList>("found");
    const QStringList all = {"100%法", "O'Brien法", "a_b法", "星号*法", "井号#法"};
    QTest::newRow("empty boxes find every law") << QStringList{"", "", "", "", ""} << all;
    // %, _, *, # and ' each match only a name holding that very character, never any name at all
    // or any single character.
    QTest::newRow("percent") << QStringList{"", "", "%", "", ""} << QStringList{"100%法"};
    QTest::newRow("underscore") << QStringList{"", "", "_", "", ""} << QStringList{"a_b法"};
    QTest::newRow("asterisk") << QStringList{"", "", "*", "", ""} << QStringList{"星号*法"};
    QTest::newRow("hash") << QStringList{"", "", "#", "", ""} << QStringList{"井号#法"};
    QTest::newRow("apostrophe") << QStringList{"", "", "'", "", ""} << QStringList{"O'Brien法"};
    QTest::newRow("percent in the text") << QStringList{"", "", "", "5%", ""} << QStringList{"100%法"};
    QTest::newRow("underscore in the supplement") << QStringList{"", "", "", "", "x_y"} << QStringList{"a_b法"};
    // Blanks around " 民法 " are dropped, and both boxes must match, which leaves the two laws filed
    // under 民法 and 合同.
    QTest::newRow("categories in blanks") << QStringList{" 民法 ", "合同", "", "", ""}
                                          << QStringList{"100%法", "O'Brien法"};
    // The text holds a line break, and a search box holding the same break must still find it.
    QTest::newRow("text across a line break") << QStringList{"", "", "", "一\n第二", ""} << QStringList{"星号*法"};
}

void TstFrmFlfg::searchBoxesAreLiteral()
{
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, found);
    test::TestEnv env;
    storeLaw("100%法", "民法", "合同", "2001-01-01", "2001-01-01", "税率 5% 起", "无");
    storeLaw("O'Brien法", "民法", "合同", "2002-01-01", "2002-01-01", "普通", "无");
    storeLaw("a_b法", "刑法", "总则", "2003-01-01", "2003-01-01", "普通", "x_y");
    storeLaw("星号*法", "刑法", "总则", "2004-01-01", "2004-01-01", "第一\n第二", "无");
    storeLaw("井号#法", "刑法", "总则", "2005-01-01", "2005-01-01", "普通", "无");
    Win win;
    // Sorting by 颁布 puts the stored laws in year order, 2001 to 2005, which is the order every
    // expected list is written in.
    win.option("OptPlbb");
    win.fill({boxes[0], boxes[1], boxes[2], "", "", boxes[3], boxes[4]});
    win.click("CmdFind");
    // No law is refused: each search ends without a message, and a failure prints any messages
    // that were shown.
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join(',')));
    QCOMPARE(win.names(), found);
}

void TstFrmFlfg::openingALaw()
{
    test::TestEnv env;
    storeFourLaws();
    exec("UPDATE 法律法规 SET 内容补充 = '补充的说明' WHERE 法规名称 = '拍卖法'");
    Win win;
    win.openLaw("拍卖法");
    QCOMPARE(win.text("CboFlzl"), QStringLiteral("民法"));
    QCOMPARE(win.text("CboFlxl"), QStringLiteral("物权"));
    QCOMPARE(win.text("TxtFgmc"), QStringLiteral("拍卖法"));
    // Stored as 2007-03-16 and 2007-10-01, the dates show as 2007-3-16 and 2007-10-1.
    QCOMPARE(win.text("TxtBbsj"), QStringLiteral("2007-3-16"));
    QCOMPARE(win.text("TxtZxsj"), QStringLiteral("2007-10-1"));
    QCOMPARE(win.text("TxtFlnr"), QStringLiteral("第一条 公开拍卖。"));
    QCOMPARE(win.text("TxtNrbc"), QStringLiteral("补充的说明"));
    QCOMPARE(win.tabs()->currentIndex(), int(ContentPage));
    QCOMPARE(win.focused(), QStringLiteral("CboFlzl"));
    // A law gone meanwhile changes nothing; a stored blank supplement shows empty.
    exec("DELETE FROM 法律法规 WHERE 法规名称 = '婚姻法'");
    win.openLaw("婚姻法");
    QCOMPARE(win.text("TxtFgmc"), QStringLiteral("拍卖法"));
    win.openLaw("安全法");
    // 安全法 kept storeLaw's one-space supplement, which the box shows as empty.
    QCOMPARE(win.text("TxtNrbc"), QString());
    QVERIFY(env.messages.shown.isEmpty());
}

void TstFrmFlfg::categoryLists_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("table");
    // Each row gives the button, the window it opens, the drop-down that window feeds and the
    // table behind that drop-down.
    QTest::newRow("总类维护") << "CmdWhzl" << "FrmFlzl" << "CboFlzl" << "法大";
    QTest::newRow("细类维护") << "CmdWhxl" << "FrmFlxl" << "CboFlxl" << "法细";
}

void TstFrmFlfg::categoryLists()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, table);
    test::TestEnv env;
    Win win;
    // A value typed into the drop-down that is in no list; after the list window closes it must
    // give way to the table's first value.
    win.set(box, QStringLiteral("自己打的"));
    win.click(button);
    QWidget* list = topLevel(window);
    QVERIFY(list);
    // While the list window is open, the law window stays disabled.
    QVERIFY(!win.w->isEnabled());
    // A new value saved in the list window; the first value deleted.
    auto* entry = test::child<QLineEdit>(list, QStringLiteral("TxtZjmc"));
    const QString first = win.items(box).first();
    entry->setText(QStringLiteral("新的类别"));
    QTest::mouseClick(test::child<QPushButton>(list, QStringLiteral("CmdSave")), Qt::LeftButton);
    entry->setText(first);
    QTest::mouseClick(test::child<QPushButton>(list, QStringLiteral("CmdDele")), Qt::LeftButton);
    QTest::mouseClick(test::child<QPushButton>(list, QStringLiteral("CmdExit")), Qt::LeftButton);
    // Closing the list window enables the law window again, possibly after further events, so the
    // check waits.
    QTRY_VERIFY(win.w->isEnabled());
    // The drop-down lists the table as it is now, its first value chosen.
    QStringList values;
    // The table is read in its own order, without ORDER BY, and the drop-down must list exactly
    // that.
    for (const QVariantList& r : rows(QStringLiteral("SELECT * FROM ") + table))
        values << r.first().toString();
    QVERIFY(values.contains(QStringLiteral("新的类别")));
    QVERIFY(!values.contains(first));
    QCOMPARE(win.items(box), values);
    QCOMPARE(win.text(box), values.first());
}

// ---------------------------------------------------------------- keyboard

void TstFrmFlfg::keyTable_data()
{
    // Each row gives the box, the text typed into it before Enter, the message expected, if any,
    // its icon, where the focus goes and the text selected there.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<ui::Icon>("icon");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    using I = ui::Icon;
    // Enter walks 总类, 细类, 颁布, 名称, 执行 and then the law text; an empty 总类 or 细类 keeps the focus.
    QTest::newRow("总类 filled") << "CboFlzl" << "民法" << "" << I::None << "CboFlxl" << "法律";
    QTest::newRow("总类 empty") << "CboFlzl" << "" << "" << I::None << "CboFlzl" << "";
    // From 细类 the focus moves to the promulgation date, whose default text is all selected.
    QTest::newRow("细类 filled") << "CboFlxl" << "法律" << "" << I::None << "TxtBbsj" << "2026-12-12";
    QTest::newRow("细类 empty") << "CboFlxl" << "" << "" << I::None << "CboFlxl" << "";
    QTest::newRow("颁布 valid") << "TxtBbsj" << "2004/1/5" << "" << I::None << "TxtFgmc" << "旧名称";
    QTest::newRow("颁布 2004-2-30") << "TxtBbsj" << "2004-2-30" << "颁布时间输入错误" << I::Warning << "TxtBbsj"
                                    << "2004-2-30";
    QTest::newRow("名称 two characters") << "TxtFgmc" << "民法" << "" << I::None << "TxtZxsj" << "2026-12-12";
    // A one-character name, letter or Chinese character, shows its message with no icon and keeps
    // the focus.
    QTest::newRow("名称 one character") << "TxtFgmc" << "法" << "名称输入必须多于1位汉字" << I::None << "TxtFgmc"
                                        << "法";
    QTest::newRow("名称 one letter") << "TxtFgmc" << "a" << "名称输入必须多于1位汉字" << I::None << "TxtFgmc"
                                        << "a";
    // Enter on the execution date checks nothing, not even "not a date".
    QTest::newRow("执行 unchecked") << "TxtZxsj" << "not a date" << "" << I::None << "TxtFlnr" << "";
}

void TstFrmFlfg::keyTable()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(ui::Icon, icon);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    test::TestEnv env;
    Win win;
    // Known text in the name and law-text boxes lets the selection in the next box, and the cursor
    // in the law text, be checked.
    win.set("TxtFgmc", QStringLiteral("旧名称"));
    win.set("TxtFlnr", QStringLiteral("旧的内容"));
    // The list page is shown first, so every move the key causes must also bring up the right
    // page.
    win.tabs()->setCurrentIndex(ListPage);
    win.type(field, text);
    win.enter(field);
    QCOMPARE(env.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(env.messages.last().icon, icon);
    // The focus can arrive after further events, hence the waiting compare.
    QTRY_COMPARE(win.focused(), focus);
    if (!selected.isEmpty())
        QTRY_COMPARE(win.selected(focus), selected);
    if (field == "TxtBbsj")
        QCOMPARE(win.text("TxtBbsj"), text); // Enter does not rewrite the date
    if (field == "TxtZxsj") {
        QCOMPARE(win.tabs()->currentIndex(), int(ContentPage));
        // The cursor is put after the last character of 旧的内容, at position 4, with nothing
        // selected.
        QCOMPARE(win.lawText()->textCursor().position(), int(QStringLiteral("旧的内容").size()));
        QVERIFY(!win.lawText()->textCursor().hasSelection());
    }
}

void TstFrmFlfg::spacesEnterAndEscapeInTheTexts()
{
    test::TestEnv env;
    Win win;
    // Typing a space drops it in every box except TxtZxsj, which keeps "a b".
    for (const char* box : {"CboFlzl", "CboFlxl", "TxtBbsj", "TxtFgmc", "TxtFlnr", "TxtNrbc"}) {
        win.type(box, QStringLiteral("a b"));
        QCOMPARE(win.text(box), QStringLiteral("ab"));
    }
    win.type("TxtZxsj", QStringLiteral("a b"));
    QCOMPARE(win.text("TxtZxsj"), QStringLiteral("a b"));

    // Enter in the texts: nothing while the law text is blank, a new line once it holds text.
    win.set("TxtFlnr", QString());
    win.set("TxtNrbc", QString());
    win.type("TxtNrbc", QStringLiteral("x"));
    win.enter("TxtNrbc");
    // While the law text is blank, Enter in the supplement adds no line.
    QCOMPARE(win.text("TxtNrbc"), QStringLiteral("x"));
    win.type("TxtFlnr", QString());
    win.enter("TxtFlnr");
    QCOMPARE(win.text("TxtFlnr"), QString());
    test::type(win.lawText(), QStringLiteral("第一条"));
    win.enter("TxtFlnr");
    test::type(win.lawText(), QStringLiteral("第二条"));
    // Once the law text holds text, Enter in it starts a new line.
    QCOMPARE(win.text("TxtFlnr"), QStringLiteral("第一条\n第二条"));
    // Esc turns to the supplement, all selected; from there back to the law text and Save.
    QTest::keyClick(win.lawText(), Qt::Key_Escape);
    QCOMPARE(win.tabs()->currentIndex(), int(SupplementPage));
    QCOMPARE(win.focused(), QStringLiteral("TxtNrbc"));
    QCOMPARE(win.selected("TxtNrbc"), QStringLiteral("x"));
    // The whole supplement is selected, so Enter replaces "x" with a single line break.
    win.enter("TxtNrbc");
    QCOMPARE(win.text("TxtNrbc"), QStringLiteral("\n"));
    QTest::keyClick(win.c("TxtNrbc"), Qt::Key_Escape);
    QCOMPARE(win.tabs()->currentIndex(), int(ContentPage));
    QCOMPARE(win.focused(), QStringLiteral("CmdSave"));
    QVERIFY(env.messages.shown.isEmpty());
}

// ---------------------------------------------------------------- print

void TstFrmFlfg::print()
{
    test::TestEnv env;
    storeLaw("民法典", "民法商法", "法律", "2020-05-28", "2021-01-01", "第一条 为了保护。\n第二条 调整关系。", "附则");
    Win win;
    win.set("TxtFgmc", QStringLiteral("民法典"));
    // Only a name is typed and no law was opened, so printing is refused and no document is
    // opened.
    win.click("CmdPrin");
    QCOMPARE(env.messages.texts(), QStringList{"请检查要打印编辑的内容，校验打印时间输入是否正确"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QVERIFY(env.opened.isEmpty());

    env.messages.clear();
    win.openLaw("民法典");
    win.click("CmdPrin");
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(env.opened.size(), 1);
    const QString path = env.opened.first().toLocalFile();
    // Header lines come first, with the dates as yyyy-m-d; the law text sits between two blank
    // lines and the supplement comes last.
    QCOMPARE(test::odtText(path), QStringLiteral("民法典\n法规总类：民法商法\n法规细类：法律\n颁布时间：2020-5-28\n"
                                                 "执行时间：2021-1-1\n法律法规内容：\n\n第一条 为了保护。\n第二条 调整关系。\n\n"
                                                 "法规补充：\n附则"));
    // The printed file is removed so it cannot be seen by a later test.
    QFile::remove(path);
}

void TstFrmFlfg::printFailureUsesLayoutD()
{
    test::TestEnv env;
    // A documents folder where nothing can be written, not even by root.
    QVERIFY(QFile::link(QStringLiteral("/proc/self"), env.home() + QStringLiteral("/Documents")));
    Win win;
    win.fill(kGoodLaw);
    win.click("CmdPrin");
    QCOMPARE(env.messages.shown.size(), 1);
    // A single line beginning with this error number, then an error text, shown as a warning.
    QVERIFY2(env.messages.last().text.startsWith(QStringLiteral("错误号码：30")), qPrintable(env.messages.last().text));
    QVERIFY(env.messages.last().text.contains(QStringLiteral("错误内容：")));
    QVERIFY(!env.messages.last().text.contains(u'\n'));
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
}

// A 200 000-character law is stored, shown, found and printed whole.
void TstFrmFlfg::longLawWhole()
{
    test::TestEnv env;
    QString law;
    // Numbered articles are added until there are at least 200 000 characters; cutting to 199 994
    // and adding the six-character closing sentence gives exactly 200 000.
    for (int i = 0; law.size() < 200000; ++i)
        law += QStringLiteral("第%1条 本法所称的权利与义务，依照法律规定享有和承担。\n").arg(i + 1);
    law.truncate(200000 - 6);
    law += QStringLiteral("最后的结语。");
    QCOMPARE(law.size(), 200000);
    // The last eight characters: the closing sentence and the two characters before it.
    const QString ending = law.right(8);
    Win win;
    win.fill({"民法商法", "法律", "长法", "2020-1-1", "2020-2-1", law, ""});
    win.click("CmdSave");
    QCOMPARE(env.messages.texts(), QStringList{"保存吗？"});
    env.messages.clear();
    QCOMPARE(value("SELECT length(法规内容) FROM 法律法规 WHERE 法规名称 = '长法'"), QStringLiteral("200000"));
    QVERIFY(value("SELECT 法规内容 FROM 法律法规 WHERE 法规名称 = '长法'") == law);

    win.openLaw("长法");
    QVERIFY(win.text("TxtFlnr") == law);

    // Found by its last words, and by the whole text in the box.
    storeLaw("短法", "民法商法", "法律", "2020-01-01", "2020-01-01", "第一条 短。");
    win.clearSearchBoxes();
    win.set("TxtFlnr", ending);
    win.click("CmdFind");
    QCOMPARE(win.names(), QStringList{"长法"});
    win.clearSearchBoxes();
    win.set("TxtFlnr", law);
    win.click("CmdFind");
    QCOMPARE(win.names(), QStringList{"长法"});
    QVERIFY(env.messages.shown.isEmpty());

    win.openLaw("长法");
    win.click("CmdPrin");
    QCOMPARE(env.opened.size(), 1);
    const QString printed = test::odtText(env.opened.first().toLocalFile());
    const QString head = QStringLiteral("长法\n法规总类：民法商法\n法规细类：法律\n颁布时间：2020-1-1\n执行时间：2020-2-1\n"
                                        "法律法规内容：\n\n");
    // The printed text holds the whole law, with the empty supplement leaving nothing after its
    // heading.
    QVERIFY(printed == head + law + QStringLiteral("\n\n法规补充：\n"));
    QFile::remove(env.opened.first().toLocalFile());
}

void TstFrmFlfg::gridWidths()
{
    test::TestEnv env;
    {
        Win win;
        QVector<int> widths;
        for (int c = 0; c < 5; ++c)
            widths << win.grid()->colWidthTwips(c);
        // The five default widths, in twips.
        QCOMPARE(widths, (QVector<int>{1100, 1100, 1200, 1000, 1000}));
        win.grid()->setColWidthTwips(2, 3000);
        win.click("CmdExit");
        // The exit closes the window, possibly after further events, and the stored widths are
        // read only once it is gone.
        QTRY_VERIFY(!win.w);
    }
    // Record 103 of 附表 holds the widths: column "01" keeps 1100, column "03" now holds 3000, and
    // column "06" holds 0.
    QCOMPARE(value("SELECT \"01\" || ',' || \"03\" || ',' || \"06\" FROM 附表 WHERE \"00\" = 103"),
             QStringLiteral("1100,3000,0"));
    Win again;
    // A new window reads the widened column back from that record.
    QCOMPARE(again.grid()->colWidthTwips(2), 3000);
}

void TstFrmFlfg::unreadableDatabase()
{
    test::TestEnv env;
    storeFourLaws();
    Win win;
    // The laws were loaded before the database was spoiled, so the grid still lists all four.
    env.spoilWorkingDatabase();
    // A re-sort orders the laws on display and reads nothing, so it cannot fail.
    win.option("OptPlmc");
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(win.grid()->dataRowCount(), 4);
    // Loading and opening report in layout B; the commands in layout A.
    const std::pair<std::function<void()>, ui::Icon> commands[] = {
        {[&] { win.clickRow(1); }, ui::Icon::Warning},
        {[&] { win.click("CmdFind"); }, ui::Icon::None},
        {[&] {
             win.fill(kGoodLaw);
             win.click("CmdSave");
         },
         ui::Icon::None},
    };
    for (const auto& [command, icon] : commands) {
        env.messages.clear();
        command();
        const ui::MessageRecord& box = env.messages.last();
        // With a warning the text starts 错误号码： and holds a blank line; without an icon it starts
        // 错误号码： followed by a space and holds no blank line.
        QVERIFY2(box.text.startsWith(icon == ui::Icon::Warning ? QStringLiteral("错误号码：") : QStringLiteral("错误号码： ")),
                 qPrintable(box.text));
        QCOMPARE(box.text.contains(QStringLiteral("\r\n\r\n")), icon == ui::Icon::Warning);
        QCOMPARE(box.icon, icon);
        // No busy cursor may be left set after the failure.
        QVERIFY(!QApplication::overrideCursor());
    }
}

// Creates the application and runs every slot; the moc output is included because the Q_OBJECT
// class is defined in this file.
QTEST_MAIN(TstFrmFlfg)
#include "tst_frmflfg.moc"
