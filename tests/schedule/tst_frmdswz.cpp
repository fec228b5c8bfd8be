// The reading digest FrmDswz driven as a person drives it: typing, Enter, clicks on the
// buttons, the title list and the hide box; checked against the rows of 文摘 and what the
// window shows.

#include "schedule/frmdswz.h"

#include "db/database.h"
#include "support/driver.h"
#include "support/odttext.h"
#include "support/testenv.h"
#include "ui/shared.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Both enums are carried in data-driven rows (QTest::addColumn and QFETCH hold cells as QVariant),
// so Qt must know them as metatypes or those columns would not compile.
Q_DECLARE_METATYPE(ui::Answer)
Q_DECLARE_METATYPE(ui::Icon)

namespace {

using test::answerPassword;
using test::exec;
using test::kSuperUser;
using test::rows;
using test::topLevel;

// With no arguments this counts every row of 文摘, hidden ones included; tests call count() to prove
// that a rejected command wrote nothing.
int count(const QString& sql = QStringLiteral("SELECT count(*) FROM 文摘"), const QVariantList& params = {})
{
    return test::count(sql, params);
}

// An excerpt written straight into the table.
void storeExcerpt(const QString& title, const QString& main, const QString& sub, const QString& source,
                  const QString& text, int hidden = 0, int page = 1)
{
    // The parameters arrive as title, main, sub, source, text, but the table's columns run main,
    // sub, title, source, page, text, hidden, so the list is reordered to match; hidden defaults
    // to 0 (ordinary) and page to 1.
    exec(QStringLiteral("INSERT INTO 文摘 VALUES (?,?,?,?,?,?,?)"), {main, sub, title, source, page, text, hidden});
}

// The stored row of a title, every column as text joined by '|'.
QString stored(const QString& title)
{
    // The columns are the table's seven in stored order plus typeof(页数), so an expected string
    // ends like "…|12|…|0|integer" and fails if the window stored the page as text.
    return test::joinedRow(QStringLiteral("SELECT 大类, 细类, 标题, 来源, 页数, 内容, 标志, typeof(页数) FROM 文摘 "
                                          "WHERE 标题 = ?"),
                           {title});
}

// Adds one for each visible top-level widget with this object name (the bool counts as 0 or 1);
// used to prove that one key press opened exactly one password dialog.
int visibleTopLevels(const QString& name)
{
    // Starts at zero, so a name with no matching window gives 0 rather than failing.
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == name && w->isVisible();
    return n;
}

// ---------------------------------------------------------------- the window

struct Win : test::Driver {
    // Each Win opens a fresh FrmDswz, so a test sees whatever the rows stored before this line put
    // into the lists.
    Win() { open(new FrmDswz); }

    // The hide box: ticked, the window works on hidden excerpts (标志 = 1) instead of ordinary ones.
    QCheckBox* hide() const { return c<QCheckBox>(QStringLiteral("ChkBmsz")); }
    // The title list; a click on an item loads that excerpt into the edit boxes.
    QListWidget* list() const { return c<QListWidget>(QStringLiteral("ListBtml")); }
    // The count line reads "N 条文摘信息", or "没有登记文摘信息" when nothing is listed.
    QString countLine() const { return c<QLabel>(QStringLiteral("LabWzsl"))->text(); }

    // Sorted so that tests compare contents and not the order in which the window filled the
    // drop-down.
    QStringList items(const QString& name) const
    {
        QStringList out = Driver::items(name);
        out.sort();
        return out;
    }
    // Collects the list's texts and sorts them; e.g. 论语一则, 孟子一则 and 道德经 come back as 孟子一则, 论语一则,
    // 道德经 in code-point order.
    QStringList titles() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        out.sort();
        return out;
    }

    // The six edit boxes at once: 总类, 细类, 标题, 来源, 页数, 文摘内容.
    void fill(const QString& main, const QString& sub, const QString& title, const QString& source,
              const QString& page = QStringLiteral("1"), const QString& text = QString()) const
    {
        set("CboWzzl", main);
        set("CboWzxl", sub);
        set("TxtWzbt", title);
        set("CboWgly", source);
        set("TxtPage", page);
        set("TxtWznr", text);
    }
    // Requires exactly one item with this exact text, so a missing or doubled title fails the
    // check with the title printed.
    void openTitle(const QString& title) const
    {
        const QList<QListWidgetItem*> found = list()->findItems(title, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(title));
        // Clicks the centre of the item's rectangle in viewport coordinates, the way a mouse
        // would, so the list's own click handling runs.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(found.first()).center());
    }
    // A click on the box's indicator.
    void clickHide() const { QTest::mouseClick(hide(), Qt::LeftButton, {}, QPoint(6, hide()->height() / 2)); }
    // Ticks the hide box and answers the password dialog with the super-user password.
    void unlock() const
    {
        // Order matters: the click opens the password dialog, which must then be answered before
        // the box can show as ticked.
        clickHide();
        answerPassword(kSuperUser);
        QVERIFY(hide()->isChecked());
    }
};

} // namespace

// Each private slot is one test; a slot with a _data partner runs once for every row that partner
// adds.
class TstFrmDswz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsEmpty();
    void listsShowTheOrdinaryExcerpts();
    void validation_data();
    void validation();
    void saveStoresExactly_data();
    void saveStoresExactly();
    void duplicateSaveAndMissingEdit();
    void editKeepsTheTitle();
    void remove_data();
    void remove();
    void search_data();
    void search();
    void searchWithoutResult();
    void hiddenExcerptsNeedThePassword();
    void openingAnExcerpt();
    void keyTable_data();
    void keyTable();
    void blanksNewLinesAndEscape();
    void print();
    void unreadableDatabase();
};

void TstFrmDswz::startsEmpty()
{
    // Every test makes its own TestEnv before the window, and the window's messages and opened
    // files are then read back through env.
    test::TestEnv env;
    Win win;
    QCOMPARE(win.w->windowTitle(), QStringLiteral("学海采撷"));
    QCOMPARE(win.w->objectName(), QStringLiteral("FrmDswz"));
    // Each entry is "objectName=caption"; section 0 gives the name to look up and section 1 onward
    // the expected text with its shortcut marker.
    const QStringList buttons = {"CmdSave=保存(&B)", "CmdEdit=修改(&X)", "CmdDele=删除(&D)", "CmdSeek=查询(&S)",
                                 "CmdQcls=清屏(&Q)", "CmdPrin=打印(&P)", "CmdExit=退出(&T)"};
    for (const QString& b : buttons)
        QCOMPARE(win.c<QPushButton>(b.section(u'=', 0, 0))->text(), b.section(u'=', 1));
    QCOMPARE(win.hide()->text(), QStringLiteral("隐藏"));
    // The title box takes at most 15 characters, and its tool tip says so.
    QCOMPARE(win.c<QLineEdit>("TxtWzbt")->maxLength(), 15);
    QCOMPARE(win.c<QLineEdit>("TxtWzbt")->toolTip(), QStringLiteral("最多可输入15位字符"));
    for (const char* box : {"CboWzzl", "CboWzxl", "CboWgly"}) {
        QCOMPARE(win.combo(box)->count(), 0);
        QCOMPARE(win.text(box), QString());
    }
    QCOMPARE(win.list()->count(), 0);
    QCOMPARE(win.countLine(), QStringLiteral("没有登记文摘信息"));
    // The page box starts at "0", not empty, although the drop-downs start empty.
    QCOMPARE(win.text("TxtPage"), QStringLiteral("0"));
    QVERIFY(!win.hide()->isChecked());
    QVERIFY(env.messages.shown.isEmpty());

    // 退出 closes the window.
    win.click("CmdExit");
    // QTRY_VERIFY keeps processing events until the window pointer is cleared or the wait times
    // out, so the window may go away after the click returns.
    QTRY_VERIFY(!win.w);
}

void TstFrmDswz::listsShowTheOrdinaryExcerpts()
{
    test::TestEnv env;
    // Three ordinary excerpts and one hidden (the trailing 1) are stored; only the three ordinary
    // ones may reach the lists.
    storeExcerpt("论语一则", "古文", "儒家", "论语", "学而时习之");
    storeExcerpt("孟子一则", "古文", "儒家", "孟子", "民为贵");
    storeExcerpt("道德经", "哲学", "道家", "老子", "道可道");
    storeExcerpt("私人笔记", "日记", "秘密", "自己", "不给人看", 1);
    Win win;
    // 古文 is stored twice but listed once, so the drop-downs hold distinct values.
    QCOMPARE(win.items("CboWzzl"), (QStringList{"古文", "哲学"}));
    QCOMPARE(win.items("CboWzxl"), (QStringList{"儒家", "道家"}));
    QCOMPARE(win.items("CboWgly"), (QStringList{"孟子", "老子", "论语"}));
    QCOMPARE(win.titles(), (QStringList{"孟子一则", "论语一则", "道德经"}));
    // The count line counts the three listed titles, not the four stored rows.
    QCOMPARE(win.countLine(), QStringLiteral("3 条文摘信息"));
    // Filling the lists leaves the drop-downs' texts empty.
    for (const char* box : {"CboWzzl", "CboWzxl", "CboWgly"})
        QCOMPARE(win.text(box), QString());
}

// ---------------------------------------------------------------- validation

void TstFrmDswz::validation_data()
{
    QTest::addColumn<QString>("command");
    // The boxes column starts with the page, unlike fill(), which takes the page fifth.
    QTest::addColumn<QStringList>("boxes"); // page, 总类, 细类, 标题, 来源
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    // A two-character value passes every text check, so each row breaks only the box it names.
    const QString ok2 = QStringLiteral("文学");
    auto row = [&](const char* name, const QString& command, const QStringList& boxes, const char* message,
                   const char* focus, const QString& selected) {
        // The C strings are converted with fromUtf8 so the Chinese messages and object names
        // compare exactly.
        QTest::newRow(name) << command << boxes << QString::fromUtf8(message) << QString::fromUtf8(focus) << selected;
    };
    // Negative, non-digit, full-width, empty and decimal pages are each rejected with the same
    // page message.
    row("page -1", "CmdSave", {"-1", ok2, ok2, ok2, ok2}, "文摘所在页数有误", "TxtPage", "-1");
    row("page abc", "CmdSave", {"abc", ok2, ok2, ok2, ok2}, "文摘所在页数有误", "TxtPage", "abc");
    row("page full-width", "CmdSave", {"１２", ok2, ok2, ok2, ok2}, "文摘所在页数有误", "TxtPage", "１２");
    row("page empty", "CmdSave", {"", ok2, ok2, ok2, ok2}, "文摘所在页数有误", "TxtPage", "");
    row("page decimal", "CmdSave", {"1.5", ok2, ok2, ok2, ok2}, "文摘所在页数有误", "TxtPage", "1.5");
    row("main one character", "CmdSave", {"3", "文", ok2, ok2, ok2}, "文摘总类输入有误", "CboWzzl", "文");
    // Blanks are trimmed before the length check, so "  文 " counts as one character, and the
    // selected text afterwards is just "文".
    row("main one character in blanks", "CmdSave", {"3", "  文 ", ok2, ok2, ok2}, "文摘总类输入有误", "CboWzzl", "文");
    row("sub one character", "CmdSave", {"3", ok2, "诗", ok2, ok2}, "文摘细类输入有误", "CboWzxl", "诗");
    row("title one character", "CmdSave", {"3", ok2, ok2, "春", ok2}, "文摘标题输入有误", "TxtWzbt", "春");
    row("source one character", "CmdSave", {"3", ok2, ok2, ok2, "书"}, "文摘来源输入有误", "CboWgly", "书");
    // The first failing check speaks: page, main, sub, title, source.
    row("page before main", "CmdSave", {"x", "", "", "", ""}, "文摘所在页数有误", "TxtPage", "x");
    // "0" is an accepted page, so here the main category is the first check to fail.
    row("main before sub", "CmdSave", {"0", "a", "b", "", ""}, "文摘总类输入有误", "CboWzzl", "a");
    row("sub before title", "CmdSave", {"0", ok2, "b", "c", ""}, "文摘细类输入有误", "CboWzxl", "b");
    row("title before source", "CmdSave", {"0", ok2, ok2, "c", "d"}, "文摘标题输入有误", "TxtWzbt", "c");
    // Edit and Delete check first, too (Delete before its question).
    row("edit checks first", "CmdEdit", {"-1", ok2, ok2, ok2, ok2}, "文摘所在页数有误", "TxtPage", "-1");
    // Delete validates before asking: with a bad source only the validation message is shown,
    // never the delete question.
    row("delete checks first", "CmdDele", {"2", ok2, ok2, ok2, "书"}, "文摘来源输入有误", "CboWgly", "书");
}

void TstFrmDswz::validation()
{
    QFETCH(QString, command);
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    // One stored row is kept through every rejection; count and stored() at the end prove nothing
    // was inserted or changed.
    test::TestEnv env;
    storeExcerpt("文学", "旧的", "旧的", "旧的", "旧的内容");
    Win win;
    // boxes[0] holds the page and goes fifth into fill(); the text box always gets a valid "内容".
    win.fill(boxes[1], boxes[2], boxes[3], boxes[4], boxes[0], QStringLiteral("内容"));
    win.click(command);
    QCOMPARE(env.messages.texts(), QStringList{message});
    // Validation messages carry no icon, only an OK button and no title.
    QCOMPARE(env.messages.last().icon, ui::Icon::None);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::Ok);
    QVERIFY(env.messages.last().title.isEmpty());
    // Focus goes to the offending box with its text selected, ready to retype.
    QCOMPARE(win.focused(), focus);
    QCOMPARE(win.selected(focus), selected);
    QCOMPARE(count(), 1);
    QCOMPARE(stored("文学"), QStringLiteral("旧的|旧的|文学|旧的|1|旧的内容|0|integer"));
}

// ---------------------------------------------------------------- save, edit, delete

void TstFrmDswz::saveStoresExactly_data()
{
    // The six typed values in fill() order; expected is the stored row as stored() joins it.
    QTest::addColumn<QStringList>("boxes"); // 总类, 细类, 标题, 来源, 页数, 文摘内容 as typed
    QTest::addColumn<QString>("expected");  // the stored row
    QTest::newRow("plain") << QStringList{"散文", "现代", "荷塘月色", "朱自清文集", "12", "曲曲折折的荷塘上面"}
                           << "散文|现代|荷塘月色|朱自清文集|12|曲曲折折的荷塘上面|0|integer";
    // Quotes, percent signs, underscores, asterisks and hashes must be stored literally, neither
    // breaking the SQL nor being altered.
    QTest::newRow("quotes and wildcards")
        << QStringList{"It's", "\"双\"", "O'Brien's %_", "*#来源'", "0", "a'b\"c%d_e*f#g"}
        << "It's|\"双\"|O'Brien's %_|*#来源'|0|a'b\"c%d_e*f#g|0|integer";
    // Surrounding blanks are trimmed from every box; text that is only blanks is stored as a
    // single space.
    QTest::newRow("blanks trimmed, empty text a blank")
        << QStringList{"  散文 ", " 现代", "荷塘 ", " 文集 ", "7", "   "} << "散文|现代|荷塘|文集|7| |0|integer";
    // New lines inside the text and full-width digits in the other boxes are kept unchanged.
    QTest::newRow("new lines and full-width digits")
        << QStringList{"１２类", "第二", "标题１２", "来源", "3", "第一行\n第二行\n\n１２３"}
        << "１２类|第二|标题１２|来源|3|第一行\n第二行\n\n１２３|0|integer";
}

void TstFrmDswz::saveStoresExactly()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, expected);
    test::TestEnv env;
    Win win;
    win.fill(boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5]);
    win.click("CmdSave");
    // On failure the shown messages are printed, so an unexpected validation message is visible.
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join(',')));
    // Section 2 of the expected row is the title, the key stored() looks up.
    const QString title = expected.section(u'|', 2, 2);
    QCOMPARE(stored(title), expected);
    // The window is reset and lists what was saved.
    QCOMPARE(win.titles(), QStringList{title});
    QCOMPARE(win.countLine(), QStringLiteral("1 条文摘信息"));
    QCOMPARE(win.items("CboWzzl"), QStringList{expected.section(u'|', 0, 0)});
    QCOMPARE(win.items("CboWgly"), QStringList{expected.section(u'|', 3, 3)});
    QCOMPARE(win.text("TxtWzbt"), QString());
    // The reset puts the page back to "0" and focus on the main category box.
    QCOMPARE(win.text("TxtPage"), QStringLiteral("0"));
    QCOMPARE(win.focused(), QStringLiteral("CboWzzl"));
}

void TstFrmDswz::duplicateSaveAndMissingEdit()
{
    test::TestEnv env;
    // The stored 荷塘月色 is the row that a second save under the same title must leave alone.
    storeExcerpt("荷塘月色", "散文", "现代", "文集", "原文");
    Win win;
    // A title that exists cannot be saved again.
    win.fill("诗歌", "古代", "荷塘月色", "唐诗", "5", "新的内容");
    win.click("CmdSave");
    // A save of a title already stored is refused with a warning, and focus moves to Edit as the
    // way forward.
    QCOMPARE(env.messages.texts(), QStringList{"相同标题的内容，系统已经登录，不能保存，可以修改"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QCOMPARE(win.focused(), QStringLiteral("CmdEdit"));
    QCOMPARE(stored("荷塘月色"), QStringLiteral("散文|现代|荷塘月色|文集|1|原文|0|integer"));

    // Edit of a title that is not stored suggests saving it.
    env.messages.clear();
    // Only the title changes; the other boxes keep what fill() put in them.
    win.set("TxtWzbt", QStringLiteral("背影"));
    win.click("CmdEdit");
    // Edit of an unknown title is refused the other way round, with focus on Save.
    QCOMPARE(env.messages.texts(), QStringList{"相同标题的内容，系统没有登录，不能修改，可以保存"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QCOMPARE(win.focused(), QStringLiteral("CmdSave"));
    // Neither refusal stored anything, so the table still holds its one row.
    QCOMPARE(count(), 1);
    // The boxes stay for the user to save.
    QCOMPARE(win.text("TxtWznr"), QStringLiteral("新的内容"));
}

void TstFrmDswz::editKeepsTheTitle()
{
    test::TestEnv env;
    storeExcerpt("荷塘月色", "散文", "现代", "文集", "原文");
    // A second title differing by one apostrophe proves the update touches only the exact title.
    storeExcerpt("荷塘月色'", "散文", "现代", "文集", "另一篇");
    Win win;
    // Opening the title fills every box from the stored row, so sub and source keep their stored
    // values through the edit.
    win.openTitle("荷塘月色");
    win.set("CboWzzl", QStringLiteral("名篇"));
    win.set("TxtPage", QStringLiteral("88"));
    win.set("TxtWznr", QStringLiteral("改过的内容"));
    win.click("CmdEdit");
    QVERIFY(env.messages.shown.isEmpty());
    // The main category, page and text change; the title and the other columns stay.
    QCOMPARE(stored("荷塘月色"), QStringLiteral("名篇|现代|荷塘月色|文集|88|改过的内容|0|integer"));
    QCOMPARE(stored("荷塘月色'"), QStringLiteral("散文|现代|荷塘月色'|文集|1|另一篇|0|integer"));
    QCOMPARE(win.focused(), QStringLiteral("CboWzzl"));
    // After the edit the window resets, emptying the title box.
    QCOMPARE(win.text("TxtWzbt"), QString());
}

void TstFrmDswz::remove_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<ui::Answer>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("focus");
    // The three titles differ only by an apostrophe or a percent sign, so a pattern match instead
    // of an exact match would delete more than one.
    const QStringList all = {"It's", "It's%", "Its"};
    QTest::newRow("yes: only the one row") << "It's" << ui::Answer::Yes << QStringList{"It's%", "Its"} << "CboWzzl";
    QTest::newRow("yes: a percent sign is no wildcard") << "It's%" << ui::Answer::Yes << QStringList{"It's", "Its"}
                                                        << "CboWzzl";
    // Answering No deletes nothing and leaves focus unchecked (empty focus column).
    QTest::newRow("no: nothing goes") << "Its" << ui::Answer::No << all << "";
    // A title that is not stored still gets the question; on Yes nothing goes and focus moves to
    // Save with no further message.
    QTest::newRow("missing: quietly to Save") << "It" << ui::Answer::Yes << all << "CmdSave";
}

void TstFrmDswz::remove()
{
    QFETCH(QString, title);
    QFETCH(ui::Answer, answer);
    QFETCH(QStringList, left);
    QFETCH(QString, focus);
    test::TestEnv env;
    for (const char* t : {"It's", "It's%", "Its"})
        storeExcerpt(t, "英文", "短句", "课本", "内容");
    Win win;
    win.fill("英文", "短句", title, "课本");
    // The answer is queued before the click because the question is answered through env.messages
    // as it is shown.
    env.messages.answer(answer);
    win.click("CmdDele");
    // Only the question was shown.
    QCOMPARE(env.messages.texts(), QStringList{"确实要删除此条内容吗？"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
    QStringList titles;
    for (const QVariantList& r : rows("SELECT 标题 FROM 文摘 ORDER BY 标题"))
        titles << r.first().toString();
    QCOMPARE(titles, left);
    if (!focus.isEmpty())
        QCOMPARE(win.focused(), focus);
    // Only when a row was actually deleted is the window reset, so only then must its list match
    // the table.
    if (answer == ui::Answer::Yes && left.size() < 3)
        QCOMPARE(win.titles(), left); // the window was reset
}

// ---------------------------------------------------------------- search

void TstFrmDswz::search_data()
{
    QTest::addColumn<bool>("hidden");
    // The page box is filled with 999 in search() to prove it is ignored.
    QTest::addColumn<QStringList>("boxes"); // 总类, 细类, 标题, 来源, 文摘内容 (the page takes no part)
    QTest::addColumn<QStringList>("found");
    // All boxes empty means no condition, so every excerpt of the current hidden state is found.
    const QStringList none = {"", "", "", "", ""};
    QTest::newRow("empty boxes: every ordinary excerpt")
        << false << none << QStringList{"100%纯", "O'Neil", "a_b", "井号#", "星号*", "普通"};
    QTest::newRow("empty boxes: every hidden excerpt") << true << none << QStringList{"隐藏一", "隐藏二"};
    // Each box matches by part: "文" in the main category finds 文学 but not 杂项.
    QTest::newRow("main category part") << false << QStringList{"文", "", "", "", ""} << QStringList{"普通"};
    // The % and _ rows prove SQL wildcards in the typed text match only themselves.
    QTest::newRow("percent is literal") << false << QStringList{"", "", "%", "", ""} << QStringList{"100%纯"};
    QTest::newRow("underscore is literal") << false << QStringList{"", "", "_", "", ""} << QStringList{"a_b"};
    QTest::newRow("asterisk is literal") << false << QStringList{"", "", "*", "", ""} << QStringList{"星号*"};
    QTest::newRow("hash is literal") << false << QStringList{"", "", "#", "", ""} << QStringList{"井号#"};
    // A lone apostrophe must neither cause an SQL error nor match every title.
    QTest::newRow("apostrophe neither breaks nor widens")
        << false << QStringList{"", "", "'", "", ""} << QStringList{"O'Neil"};
    // Blanks are trimmed, every condition must hold at once, and a part of the second line of a
    // multi-line text still matches.
    QTest::newRow("every box at once") << false << QStringList{" 文学 ", "小说", "普", "出版社", "第二行"}
                                       << QStringList{"普通"};
    // In the hidden state only hidden rows are searched, so "秘密" finds both hidden texts and no
    // ordinary one.
    QTest::newRow("hidden state: only hidden ones")
        << true << QStringList{"", "", "", "", "秘密"} << QStringList{"隐藏一", "隐藏二"};
}

void TstFrmDswz::search()
{
    QFETCH(bool, hidden);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, found);
    test::TestEnv env;
    // The super-user password is stored so that unlock() can succeed.
    exec("INSERT INTO 密码 VALUES ('1234', ?)", {kSuperUser});
    storeExcerpt("普通", "文学", "小说", "某出版社", "第一行\n第二行");
    // Five ordinary rows whose titles carry quote or wildcard characters, each one the target of
    // one literal-match row.
    for (const char* t : {"100%纯", "O'Neil", "a_b", "星号*", "井号#"})
        storeExcerpt(t, "杂项", "杂项", "杂项", "杂项内容");
    storeExcerpt("隐藏一", "文学", "小说", "某出版社", "秘密一", 1);
    storeExcerpt("隐藏二", "日记", "私事", "自己", "秘密二", 1);
    Win win;
    if (hidden)
        win.unlock();
    // The drop-down contents are taken before the search to prove a search does not refill them.
    const QStringList itemsBefore = win.items("CboWzzl");
    win.fill(boxes[0], boxes[1], boxes[2], boxes[3], QStringLiteral("999"), boxes[4]);
    win.click("CmdSeek");
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join(',')));
    QCOMPARE(win.titles(), found);
    // The count line follows the number found, e.g. two hidden titles give "2 条文摘信息".
    QCOMPARE(win.countLine(), QString::number(found.size()) + QStringLiteral(" 条文摘信息"));
    // The edit boxes are emptied, the page too; the drop-downs keep their lists.
    for (const char* box : {"CboWzzl", "CboWzxl", "TxtWzbt", "CboWgly", "TxtPage", "TxtWznr"})
        QCOMPARE(win.text(box), QString());
    QCOMPARE(win.items("CboWzzl"), itemsBefore);
}

void TstFrmDswz::searchWithoutResult()
{
    test::TestEnv env;
    storeExcerpt("普通", "文学", "小说", "某出版社", "正文");
    storeExcerpt("隐藏", "文学", "小说", "某出版社", "正文", 1);
    Win win;
    // 隐藏 exists only as a hidden row, and the window is in the ordinary state, so nothing matches.
    win.fill("文学", "", "隐藏", "", "3", "");
    win.click("CmdSeek");
    // An empty result shows a message without an icon and leaves the boxes, page and list
    // untouched.
    QCOMPARE(env.messages.texts(), QStringList{"没有符合查询条件的文摘内容"});
    QCOMPARE(env.messages.last().icon, ui::Icon::None);
    QCOMPARE(win.focused(), QStringLiteral("CboWzzl"));
    // Focus returns to the main category with its text selected for a new search.
    QCOMPARE(win.selected("CboWzzl"), QStringLiteral("文学"));
    // The boxes and the list stay as they were.
    QCOMPARE(win.text("TxtPage"), QStringLiteral("3"));
    QCOMPARE(win.titles(), QStringList{"普通"});
}

// ---------------------------------------------------------------- the hide box

void TstFrmDswz::hiddenExcerptsNeedThePassword()
{
    test::TestEnv env;
    exec("INSERT INTO 密码 VALUES ('1234', ?)", {kSuperUser});
    storeExcerpt("普通", "文学", "小说", "出版社", "正文");
    // The hidden row's category, sub, source and text all contain 秘密, so any leak into the
    // drop-downs is caught by the contains check.
    storeExcerpt("隐藏", "秘密类", "秘密细类", "秘密来源", "秘密正文", 1);
    Win win;
    QCOMPARE(win.titles(), QStringList{"普通"});
    for (const char* box : {"CboWzzl", "CboWzxl", "CboWgly"})
        QVERIFY(!win.items(box).join(',').contains(QStringLiteral("秘密")));

    // A click asks for the password; the boxes are emptied first. Wrong, then cancelled.
    win.fill("文学", "小说", "普通", "出版社", "4", "正文");
    // The click empties all six boxes first, then opens the password dialog without ticking the
    // box yet.
    win.clickHide();
    // PassCaller holds "WZ" while this window's password dialog is open.
    QCOMPARE(PassCaller, QStringLiteral("WZ"));
    // The window stays disabled while the password dialog is open.
    QVERIFY(!win.w->isEnabled());
    QVERIFY(!win.hide()->isChecked());
    for (const char* box : {"CboWzzl", "CboWzxl", "TxtWzbt", "CboWgly", "TxtPage", "TxtWznr"})
        QCOMPARE(win.text(box), QString());
    // A wrong password shows "密码输入错误" and the box stays unticked.
    answerPassword(QStringLiteral("0000"));
    QCOMPARE(env.messages.texts(), QStringList{"密码输入错误"});
    answerPassword(QString(), false);
    // Cancelling re-enables the window, leaves the box unticked and keeps the ordinary list.
    QVERIFY(win.w->isEnabled());
    QVERIFY(!win.hide()->isChecked());
    QCOMPARE(win.titles(), QStringList{"普通"});

    // Space on the box asks once; accepted, the box is ticked and the hidden titles listed.
    win.hide()->setFocus();
    // Space toggles a focused check box, the second way to start unlocking; the count proves only
    // one dialog appears.
    QTest::keyClick(win.hide(), Qt::Key_Space);
    QCOMPARE(visibleTopLevels(QStringLiteral("FrmJymm")), 1);
    answerPassword(kSuperUser);
    // Once the right password is given the dialog is gone, the box is ticked and only hidden
    // titles are listed.
    QVERIFY(!topLevel(QStringLiteral("FrmJymm")));
    QVERIFY(win.hide()->isChecked());
    QCOMPARE(win.titles(), QStringList{"隐藏"});
    QCOMPARE(win.countLine(), QStringLiteral("1 条文摘信息"));
    // The drop-downs are refilled for the new state at the next reset only.
    QCOMPARE(win.items("CboWzzl"), QStringList{"文学"});
    win.click("CmdQcls");
    QCOMPARE(win.items("CboWzzl"), QStringList{"秘密类"});
    QCOMPARE(win.items("CboWgly"), QStringList{"秘密来源"});
    // A reset refills the lists for the hidden state but does not untick the box.
    QVERIFY(win.hide()->isChecked()); // a reset keeps the box

    // A save now stores a hidden excerpt.
    win.fill("秘密类", "秘密细类", "新的隐藏", "秘密来源", "2", "x");
    win.click("CmdSave");
    // Section 6 of the stored row is 标志, which is 1 for a save made while the box is ticked.
    QCOMPARE(stored("新的隐藏").section(u'|', 6, 6), QStringLiteral("1"));

    // Unticking needs no password and lists the ordinary titles at once.
    env.messages.clear();
    // Unticking opens no dialog and shows no message.
    win.clickHide();
    QVERIFY(!topLevel(QStringLiteral("FrmJymm")));
    QVERIFY(!win.hide()->isChecked());
    QCOMPARE(win.titles(), QStringList{"普通"});
    QVERIFY(env.messages.shown.isEmpty());
}

void TstFrmDswz::openingAnExcerpt()
{
    test::TestEnv env;
    // The page 37 is passed explicitly so the opened page box can be told from the default 1.
    storeExcerpt("荷塘月色", "散文", "现代", "朱自清文集", "曲曲折折\n的荷塘", 0, 37);
    Win win;
    // The page is set to 5 beforehand to prove opening overwrites it.
    win.set("TxtPage", QStringLiteral("5"));
    win.openTitle("荷塘月色");
    QCOMPARE(win.text("CboWzzl"), QStringLiteral("散文"));
    QCOMPARE(win.text("CboWzxl"), QStringLiteral("现代"));
    QCOMPARE(win.text("TxtWzbt"), QStringLiteral("荷塘月色"));
    QCOMPARE(win.text("CboWgly"), QStringLiteral("朱自清文集"));
    QCOMPARE(win.text("TxtPage"), QStringLiteral("37"));
    QCOMPARE(win.text("TxtWznr"), QStringLiteral("曲曲折折\n的荷塘"));
    QVERIFY(!win.hide()->isChecked());
    // Focus moves to the main category after the click's events are processed, hence the polling
    // compare.
    QTRY_COMPARE(win.focused(), QStringLiteral("CboWzzl"));
    QCOMPARE(win.selected("CboWzzl"), QStringLiteral("散文"));

    // An excerpt deleted meanwhile leaves the boxes empty.
    exec("DELETE FROM 文摘");
    // Opening a title that no longer has a row empties all boxes and shows no message.
    win.openTitle("荷塘月色");
    QVERIFY(env.messages.shown.isEmpty());
    for (const char* box : {"CboWzzl", "CboWzxl", "TxtWzbt", "CboWgly", "TxtPage", "TxtWznr"})
        QCOMPARE(win.text(box), QString());
}

// ---------------------------------------------------------------- keyboard

void TstFrmDswz::keyTable_data()
{
    // Each row types into one box and presses Enter: a filled box passes focus on to the next box
    // with that box's old text selected; an empty one prompts and keeps focus.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<ui::Icon>("icon");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    using I = ui::Icon;
    QTest::newRow("总类 filled") << "CboWzzl" << "文学" << "" << I::None << "CboWzxl" << "旧细类";
    // Typing blanks leaves the box empty, since the typing boxes drop blanks, so this prompts like
    // an empty box.
    QTest::newRow("总类 blank") << "CboWzzl" << "  " << "输入文摘总类" << I::Information << "CboWzzl" << "";
    QTest::newRow("细类 filled") << "CboWzxl" << "小说" << "" << I::None << "TxtWzbt" << "旧标题";
    QTest::newRow("细类 empty") << "CboWzxl" << "" << "输入文摘细类" << I::Information << "CboWzxl" << "";
    QTest::newRow("标题 filled") << "TxtWzbt" << "围城" << "" << I::None << "CboWgly" << "旧来源";
    QTest::newRow("标题 empty") << "TxtWzbt" << "" << "输入文摘标题" << I::Information << "TxtWzbt" << "";
    QTest::newRow("来源 filled") << "CboWgly" << "书" << "" << I::None << "TxtPage" << "0";
    // The source prompt, unlike the category, sub and title prompts, carries no icon.
    QTest::newRow("来源 empty") << "CboWgly" << "" << "输入文摘来源" << I::None << "CboWgly" << "";
    // A numeric page moves focus to the hide box; a check box has no text, so selected is left
    // empty and not checked.
    QTest::newRow("页数 number") << "TxtPage" << "12" << "" << I::None << "ChkBmsz" << "";
    QTest::newRow("页数 not a number") << "TxtPage" << "x1" << "输入文摘所在页数" << I::None << "TxtPage" << "x1";
    // Enter on the hide box moves to the excerpt text, selecting its old content.
    QTest::newRow("隐藏 to the text") << "ChkBmsz" << "" << "" << I::None << "TxtWznr" << "旧内容";
}

void TstFrmDswz::keyTable()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(ui::Icon, icon);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    test::TestEnv env;
    Win win;
    // Every box is filled first, so the selected text shows which box focus landed on.
    win.fill("旧总类", "旧细类", "旧标题", "旧来源", "0", "旧内容");
    // The hide box takes no text, so it is only given the focus before Enter.
    if (field == "ChkBmsz")
        win.hide()->setFocus();
    else
        win.type(field, text);
    win.enter(field);
    QCOMPARE(env.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(env.messages.last().icon, icon);
    QTRY_COMPARE(win.focused(), focus);
    // Rows with an empty selected value skip the selection check.
    if (!selected.isEmpty())
        QTRY_COMPARE(win.selected(focus), selected);
    // Enter on any box, the hide box included, must leave the box unticked.
    QVERIFY(!win.hide()->isChecked()); // Enter never ticks the box
}

void TstFrmDswz::blanksNewLinesAndEscape()
{
    test::TestEnv env;
    Win win;
    // The five typing fields take no blanks.
    for (const char* box : {"CboWzzl", "CboWzxl", "TxtWzbt", "CboWgly", "TxtPage"}) {
        // "1 2" becomes "12": the typed blank is dropped in each of the five boxes.
        win.type(box, QStringLiteral("1 2"));
        QCOMPARE(win.text(box), QStringLiteral("12"));
    }
    // The excerpt text does; Enter starts a new line only once it holds something.
    QPlainTextEdit* text = win.c<QPlainTextEdit>("TxtWznr");
    text->setFocus();
    // Enter in the empty text box adds nothing; after "a b" it starts a new line.
    win.enter("TxtWznr");
    QCOMPARE(text->toPlainText(), QString());
    test::type(text, QStringLiteral("a b"));
    win.enter("TxtWznr");
    test::type(text, QStringLiteral("c"));
    QCOMPARE(text->toPlainText(), QStringLiteral("a b\nc"));
    // Escape in the text box moves focus to Save.
    QTest::keyClick(text, Qt::Key_Escape);
    QCOMPARE(win.focused(), QStringLiteral("CmdSave"));
    // The excerpt text takes at most 3000 characters.
    text->setPlainText(QString(3100, u'字'));
    QCOMPARE(text->toPlainText().size(), 3000);
    // The source shows its text as a tool tip when it gets the focus.
    win.set("CboWgly", QStringLiteral("一本很长很长的书名"));
    win.combo("CboWgly")->setFocus();
    // The tool tip copies the source text when the box gets focus, showing a long title in full.
    QCOMPARE(win.combo("CboWgly")->toolTip(), QStringLiteral("一本很长很长的书名"));
    QVERIFY(env.messages.shown.isEmpty());
}

// ---------------------------------------------------------------- print

void TstFrmDswz::print()
{
    test::TestEnv env;
    storeExcerpt("荷塘月色", "散文", "现代", "朱自清文集", "曲曲折折的荷塘上面，\n弥望的是田田的叶子。", 0, 37);
    Win win;
    // Nothing chosen yet.
    win.click("CmdPrin");
    // With nothing opened, Print only shows this message and opens no file.
    QCOMPARE(env.messages.texts(), QStringList{"请选择列表框中要打印编辑的文摘标题，并且文摘内容不能为空"});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QVERIFY(env.opened.isEmpty());

    env.messages.clear();
    // Opening the title loads its text, so the second Print has something to write.
    win.openTitle("荷塘月色");
    win.click("CmdPrin");
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(env.opened.size(), 1);
    // The printed output is one opened file, read back as plain text from its ODT content: title,
    // source, page, then the text lines.
    const QString path = env.opened.first().toLocalFile();
    QCOMPARE(test::odtText(path),
             QStringLiteral("荷塘月色\n文摘来源：朱自清文集\n所在页数：37\n文摘内容：\n曲曲折折的荷塘上面，\n弥望的是田田的叶子。"));
    // The generated file is removed so test runs leave nothing behind.
    QFile::remove(path);
}

void TstFrmDswz::unreadableDatabase()
{
    test::TestEnv env;
    storeExcerpt("荷塘月色", "散文", "现代", "朱自清文集", "正文");
    Win win;
    // The database is spoiled only after the window loaded, so the failures come from the commands
    // themselves.
    env.spoilWorkingDatabase();
    win.fill("散文", "现代", "背影", "朱自清文集", "1", "正文");
    // Save, Search and Clear each show exactly one error starting with "错误号码： ", with no icon, and
    // leave no override cursor set.
    for (const char* command : {"CmdSave", "CmdSeek", "CmdQcls"}) {
        env.messages.clear();
        win.click(command);
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY2(env.messages.last().text.startsWith(QStringLiteral("错误号码： ")), qPrintable(env.messages.last().text));
        QCOMPARE(env.messages.last().icon, ui::Icon::None);
        QVERIFY(!QApplication::overrideCursor());
    }
}

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFrmDswz)
#include "tst_frmdswz.moc"
