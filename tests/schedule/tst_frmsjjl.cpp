// The itinerary plan and notebook FrmSjjl driven as a person drives it: boxes, Enter, clicks
// on buttons, grid rows and headings; checked against what lands in 行程计划.

#include "itinerarysupport.h"
#include "schedule/frmsjjl.h"
#include "ui/shared.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QXmlStreamReader>

using namespace itin;

namespace {

using Window = Win<FrmSjjl>;

// An entry typed into the boxes and saved.
void saveEntry(const Window& w, const QString& date, const QString& title, const QString& place = {},
               const QString& content = {})
{
    // The four boxes are filled in this order and the save comes last, so any box a caller leaves
    // out is set to an empty text rather than keeping what an earlier step typed.
    w.set(QStringLiteral("TxtDate"), date);
    w.set(QStringLiteral("TxtSjzt"), title);
    w.set(QStringLiteral("TxtSjdd"), place);
    w.set(QStringLiteral("TxtSjnr"), content);
    w.click(QStringLiteral("CmdSave"));
}

// The paragraphs of an .odt's text, read from its content.xml.
QStringList odtParagraphs(const QString& path)
{
    // The .odt is a zip archive, so python3's zipfile module pulls out content.xml and writes its
    // raw bytes to standard output, where the reader below picks them up.
    QProcess unzip;
    unzip.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys,zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('content.xml'))"),
                 path});
    // This waits at most 30000 ms; if python3 is missing or fails, the output is empty and the
    // function returns an empty list.
    unzip.waitForFinished(30000);
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QStringList paragraphs;
    QString current;
    // A positive depth means the reader is inside a text:p element, so only text found there is
    // gathered; xml.name() is the local name, without the text: prefix.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"p") {
            ++depth;
            current.clear();
        } else if (xml.isEndElement() && xml.name() == u"p") {
            --depth;
            // Each closing paragraph adds one entry, even when it holds no text, which is how the
            // blank lines of a printed entry show up as "" in the expected lists.
            paragraphs << current;
        } else if (depth > 0 && xml.isCharacters()) {
            current += xml.text();
        } else if (depth > 0 && xml.isStartElement() && xml.name() == u"s") {
            // In ODF, text:s stands for a run of spaces whose count is in text:c, which defaults
            // to 1. A missing attribute gives toInt() == 0, so max(1, 0) adds one blank, while
            // c="3" adds three.
            const int n = xml.attributes().value(QStringLiteral("text:c")).toInt();
            current += QString(std::max(1, n), u' ');
        }
    }
    return paragraphs;
}

// The main window's lock as a test sees it.
struct Frame : ui::MainFrame {
    // Every call to setCommandsEnabled adds one here, so a count of zero at the end proves the
    // window never touched the main menus.
    int lockChanges = 0;
    QWidget area;
    // The four flags are ignored; only the fact of a call matters to the test.
    void setCommandsEnabled(bool, bool, bool, bool) override { ++lockChanges; }
    // Child windows are shown on their own instead of being placed in a main area, which is all
    // openFrom needs in this test.
    void showChild(QWidget* window) override { window->show(); }
    QWidget* frameWidget() override { return &area; }
};

} // namespace

// Each private slot is one Qt Test case, and every slot ending in _data supplies the rows that the
// slot of the same name runs once each.
class TestFrmSjjl : public QObject {
    Q_OBJECT
private slots:
    void opensEmpty();
    void refusedInput_data();
    void refusedInput();
    void dateForms_data();
    void dateForms();
    void saveEditDeleteOnThePair();
    void textsStoredAndFoundExactly_data();
    void textsStoredAndFoundExactly();
    void longContent();
    void privateMark_data();
    void privateMark();
    void mergedCellsFollowTheSort();
    void rowOpensEntry();
    void search();
    void keys_data();
    void keys();
    void print_data();
    void print();
    void comingBackClearsInput();
    void openedFromContactWindow();
    void widthsStoredOnExit();
};

void TestFrmSjjl::opensEmpty()
{
    test::TestEnv env;
    // A private entry sits in the table before the window opens, so the empty grid below shows
    // that an unticked private box hides it.
    storeEntry(1, QStringLiteral("私人"), 0, 1);
    Window w;
    QCOMPARE(w.w->windowTitle(), QStringLiteral("行程计划事项"));
    QCOMPARE(w.tabs()->tabText(0), QStringLiteral("内容浏览登录"));
    QCOMPARE(w.tabs()->tabText(1), QStringLiteral("目录"));
    QCOMPARE(w.tab(), QStringLiteral("内容浏览登录"));
    QCOMPARE(w.e(QStringLiteral("TxtDate"))->maxLength(), 10);
    QCOMPARE(w.e(QStringLiteral("TxtSjzt"))->maxLength(), 30);
    QCOMPARE(w.e(QStringLiteral("TxtSjdd"))->maxLength(), 30);
    // After a reset the date box shows the test environment's current day, which later tests
    // compare against.
    QCOMPARE(w.text(QStringLiteral("TxtDate")), QStringLiteral("2026-12-12"));
    QCOMPARE(w.check(QStringLiteral("ChkBmsz"))->text(), QStringLiteral("个人资料"));
    QCOMPARE(w.check(QStringLiteral("ChkSxtx"))->text(), QStringLiteral("提醒"));
    QVERIFY(!w.check(QStringLiteral("ChkBmsz"))->isChecked());
    // Buttons and captions are paired by index, so the two lists must keep the same order and
    // length.
    const QStringList buttons = {"CmdSave", "CmdEdit", "CmdSeek", "CmdDele", "CmdQcls", "CmdPrin", "CmdExit"};
    const QStringList captions = {"保存(&S)", "修改(&X)", "查询(&L)", "删除(&D)", "清屏(&Q)", "编辑打印(&P)", "退出(&E)"};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(w.c<QPushButton>(buttons[i])->text(), captions[i]);
    QCOMPARE(w.grid()->formatString(), QStringLiteral("<时间|<标题"));
    // Widths are compared in twips; this pair is what a later test expects to find stored on exit
    // when only the first width has changed.
    QCOMPARE(w.grid()->colWidthTwips(0), 1500);
    QCOMPARE(w.grid()->colWidthTwips(1), 2600);
    // The private entry is not listed.
    QCOMPARE(w.grid()->dataRowCount(), 0);
    QCOMPARE(w.label(QStringLiteral("LabZlsl")), QStringLiteral("没有资料记录"));
    QVERIFY(env.messages.shown.isEmpty());
}

void TestFrmSjjl::refusedInput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");

    const QString badDate = QStringLiteral("时间输入错误");
    const QString shortTitle = QStringLiteral("输入两位以上汉字标题内容");
    // Icons are carried as ints because the data table compares them with int(); a bad date warns,
    // while a short title has no icon.
    const int warning = int(ui::Icon::Warning);
    const int none = int(ui::Icon::None);
    for (const char* command : {"CmdSave", "CmdEdit", "CmdDele"}) {
        const QString c = QString::fromLatin1(command);
        // "2004-2-30" has the form of a date but no such day exists, so the check must validate
        // the calendar as well as the pattern.
        QTest::addRow("%s: no such day", command) << c << "2004-2-30" << "例会" << badDate << warning << "TxtDate" << "2004-2-30";
        QTest::addRow("%s: a word", command) << c << "明天" << "例会" << badDate << warning << "TxtDate" << "明天";
        QTest::addRow("%s: empty date", command) << c << "" << "例会" << badDate << warning << "TxtDate" << "";
        QTest::addRow("%s: full-width digits", command)
            << c << "２００４-1-5" << "例会" << badDate << warning << "TxtDate" << "２００４-1-5";
        // The date box holds at most 10 characters, so "2004-1-5 9:00" (13 characters) is cut to
        // "2004-1-5 9", and that is what ends up selected.
        QTest::addRow("%s: date with time", command)
            << c << "2004-1-5 9:00" << "例会" << badDate << warning << "TxtDate" << "2004-1-5 9";
        QTest::addRow("%s: one-character title", command) << c << "2004-1-5" << "王" << shortTitle << none << "TxtSjzt" << "王";
        // Blanks do not count toward the title's length: "  王  " is refused like "王", and the
        // selection covers only the character.
        QTest::addRow("%s: blanks around one character", command)
            << c << "2004-1-5" << "  王  " << shortTitle << none << "TxtSjzt" << "王";
    }
}

void TestFrmSjjl::refusedInput()
{
    QFETCH(QString, command);
    QFETCH(QString, date);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    test::TestEnv env;
    // A row whose title is the one-character "王" already exists, so edit and delete would find a
    // match; the refusals below must therefore come from the input checks and not from a missing
    // entry.
    exec(QStringLiteral("INSERT INTO 行程计划 VALUES ('2004-01-05', '王', ' ', ' ', 0, 0)"));
    const QStringList before = entries();
    Window w;
    w.set(QStringLiteral("TxtDate"), date);
    w.set(QStringLiteral("TxtSjzt"), title);
    w.click(command);
    // A delete asks first; the check follows the answer.
    const int boxes = command == QStringLiteral("CmdDele") ? 2 : 1;
    // For CmdDele the confirmation is answered by the test environment's default before the check
    // runs, so the refusal is the second box and last() still points at it.
    QCOMPARE(env.messages.shown.size(), boxes);
    QCOMPARE(env.messages.last().text, message);
    QCOMPARE(int(env.messages.last().icon), icon);
    QVERIFY(env.messages.last().title.isEmpty());
    QCOMPARE(w.focused(), focus);
    // The refused box keeps focus with its text selected, so the user can type over it at once.
    QCOMPARE(w.e(focus)->selectedText(), selected);
    // Whatever the command, a refused input leaves the table row for row as it was.
    QCOMPARE(entries(), before);
}

void TestFrmSjjl::dateForms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("slashes") << "2004/1/5" << "2004-1-5" << "2004-01-05";
    // A two-digit year is read as 20xx here: "04-1-5" becomes 2004, shown without leading zeros
    // and stored as "2004-01-05".
    QTest::newRow("two-digit year") << "04-1-5" << "2004-1-5" << "2004-01-05";
    QTest::newRow("leading zeros") << "2004-01-05" << "2004-1-5" << "2004-01-05";
    QTest::newRow("leap day") << "2004-2-29" << "2004-2-29" << "2004-02-29";
}

void TestFrmSjjl::dateForms()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    test::TestEnv env;
    Window w;
    saveEntry(w, typed, QStringLiteral("例会"));
    // The table holds the date zero-padded, while the grid shows it without padding; empty place
    // and content are stored as one blank each.
    QCOMPARE(entries(), QStringList{stored + QStringLiteral("|例会| | |0|0")});
    QCOMPARE(w.column(0), QStringList{shown});
    // Edit finds the entry under any form of its date.
    w.set(QStringLiteral("TxtDate"), typed);
    w.set(QStringLiteral("TxtSjzt"), QStringLiteral("例会"));
    w.set(QStringLiteral("TxtSjdd"), QStringLiteral("会议室"));
    // Edit looks the entry up by the normalised date, so the slashed or unpadded form still finds
    // the stored row and only the place changes.
    w.click(QStringLiteral("CmdEdit"));
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(entries(), QStringList{stored + QStringLiteral("|例会|会议室| |0|0")});
}

void TestFrmSjjl::saveEditDeleteOnThePair()
{
    test::TestEnv env;
    Window w;
    saveEntry(w, QStringLiteral("2004-5-1"), QStringLiteral("部门例会"));
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(entries(), QStringList{QStringLiteral("2004-05-01|部门例会| | |0|0")});
    // The save reset the window.
    QCOMPARE(w.text(QStringLiteral("TxtDate")), QStringLiteral("2026-12-12"));
    QVERIFY(w.text(QStringLiteral("TxtSjzt")).isEmpty());
    QCOMPARE(w.label(QStringLiteral("LabZlsl")), QStringLiteral("1 条资料"));

    // The same pair again is refused; the same date with another title is not.
    saveEntry(w, QStringLiteral("2004-5-1"), QStringLiteral("部门例会"), QStringLiteral("别处"));
    // The duplicate check keys on date and title together; the differing place does not make it a
    // new entry.
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("相同时间的行程内容已经登录，不能保存")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    // After a duplicate is refused, focus moves to CmdEdit, and after a failed edit or delete it
    // moves to CmdSave, each pointing the user to the command that would work.
    QCOMPARE(w.focused(), QStringLiteral("CmdEdit"));
    QCOMPARE(w.text(QStringLiteral("TxtSjdd")), QStringLiteral("别处")); // the boxes keep their input
    saveEntry(w, QStringLiteral("2004-5-1"), QStringLiteral("项目评审"), QStringLiteral("三楼"), QStringLiteral("带上报告"));
    QCOMPARE(entries().size(), 2);
    env.messages.clear();

    // Edit changes place, content and the marks, never the pair.
    w.set(QStringLiteral("TxtDate"), QStringLiteral("2004-5-1"));
    w.set(QStringLiteral("TxtSjzt"), QStringLiteral("部门例会"));
    w.set(QStringLiteral("TxtSjdd"), QStringLiteral("二楼"));
    w.set(QStringLiteral("TxtSjnr"), QStringLiteral("议程\n第二行"));
    w.check(QStringLiteral("ChkSxtx"))->setChecked(true);
    w.click(QStringLiteral("CmdEdit"));
    QVERIFY(env.messages.shown.isEmpty());
    // The ticked ChkSxtx box shows up as a 1 in the last field, and the multi-line content is
    // stored with its line break intact.
    QCOMPARE(entries(), (QStringList{QStringLiteral("2004-05-01|部门例会|二楼|议程\n第二行|0|1"),
                                     QStringLiteral("2004-05-01|项目评审|三楼|带上报告|0|0")}));
    // A changed title is another pair: nothing to edit.
    w.set(QStringLiteral("TxtDate"), QStringLiteral("2004-5-1"));
    w.set(QStringLiteral("TxtSjzt"), QStringLiteral("部门例会改"));
    w.click(QStringLiteral("CmdEdit"));
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("相同时间的行程内容没有登录，不能修改")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    // The title is part of the key, so a changed title names an entry that does not exist, and the
    // old one stays untouched.
    QCOMPARE(w.focused(), QStringLiteral("CmdSave"));
    env.messages.clear();

    // Delete asks first; No keeps the entry.
    w.set(QStringLiteral("TxtSjzt"), QStringLiteral("部门例会"));
    // The queued No answers the confirmation, and the delete stops before it looks for the entry.
    env.messages.answer(ui::Answer::No);
    w.click(QStringLiteral("CmdDele"));
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("确定删除吗？")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
    QCOMPARE(entries().size(), 2);
    env.messages.clear();
    w.set(QStringLiteral("TxtSjzt"), QStringLiteral("没有这个"));
    // The confirmation comes before the lookup, so even a missing title yields two boxes: first
    // the question, then the refusal.
    w.click(QStringLiteral("CmdDele"));
    QCOMPARE(env.messages.texts(),
             (QStringList{QStringLiteral("确定删除吗？"), QStringLiteral("相同时间的行程内容没有登录，不能删除")}));
    QCOMPARE(w.focused(), QStringLiteral("CmdSave"));
    QCOMPARE(entries().size(), 2);
    env.messages.clear();
    w.set(QStringLiteral("TxtDate"), QStringLiteral("2004-5-1"));
    w.set(QStringLiteral("TxtSjzt"), QStringLiteral("部门例会"));
    // No answer is queued here, so the confirmation is left to the test environment's default, and
    // the entry really goes.
    w.click(QStringLiteral("CmdDele"));
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("确定删除吗？")});
    QCOMPARE(entries(), QStringList{QStringLiteral("2004-05-01|项目评审|三楼|带上报告|0|0")});
}

void TestFrmSjjl::textsStoredAndFoundExactly_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("decoy"); // would match if the title widened its condition
    // Each decoy is chosen so that a condition treating the title's special characters as quoting,
    // wildcards or SQL would also match the decoy; for example, % read as "any run" makes "100%完成"
    // match "1000完成".
    QTest::newRow("apostrophe") << "O'Brien's 会谈" << "OBriens 会谈";
    QTest::newRow("quote") << "\"引号\"会议" << "引号会议";
    QTest::newRow("percent") << "100%完成" << "1000完成";
    QTest::newRow("underscore") << "a_b会议" << "axb会议";
    QTest::newRow("asterisk") << "*星号*" << "星号星号";
    QTest::newRow("hash") << "#井号#" << "1井号1";
    QTest::newRow("full-width digits") << "２００４年计划" << "2004年计划";
    // If this title were pasted into the query text, the condition would hold for every row and
    // list "xx" too.
    QTest::newRow("apostrophe OR") << "x' OR '1'='1" << "xx";
}

void TestFrmSjjl::textsStoredAndFoundExactly()
{
    QFETCH(QString, title);
    QFETCH(QString, decoy);
    test::TestEnv env;
    Window w;
    // The content mixes the same special characters with a line break, so storage and substring
    // search are tested on the content field as well.
    const QString content = QStringLiteral("第一行 '%_*#\"\n第二行");
    saveEntry(w, QStringLiteral("2004-5-1"), decoy, QStringLiteral("别处"), QStringLiteral("别的"));
    saveEntry(w, QStringLiteral("2004-5-1"), title, title, content);
    QVERIFY(env.messages.shown.isEmpty());
    // The check reads the table through a bound parameter, so it sees exactly what was stored,
    // with no escaping of its own.
    QCOMPARE(rows(QStringLiteral("SELECT 地址, 内容 FROM 行程计划 WHERE 标题 = ?"), {title}).value(0),
             (QVariantList{title, content}));

    // A search for the title finds the entry and not the decoy.
    w.set(QStringLiteral("TxtDate"), QString());
    w.set(QStringLiteral("TxtSjzt"), title);
    w.click(QStringLiteral("CmdSeek"));
    QCOMPARE(w.column(1), QStringList{title});
    // ... and so does one by place and content.
    w.set(QStringLiteral("TxtSjzt"), QString());
    w.set(QStringLiteral("TxtSjdd"), title);
    // The content box holds only a piece of the stored content, so the match on content is by
    // substring, and the special characters in it are taken literally.
    w.set(QStringLiteral("TxtSjnr"), QStringLiteral("'%_*#\""));
    w.click(QStringLiteral("CmdSeek"));
    QCOMPARE(w.column(1), QStringList{title});

    // Opened from the list, edited and deleted: only that entry goes.
    w.clickRow(1);
    QCOMPARE(w.text(QStringLiteral("TxtSjzt")), title);
    QCOMPARE(w.text(QStringLiteral("TxtSjnr")), content);
    w.click(QStringLiteral("CmdDele"));
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("确定删除吗？")});
    QCOMPARE(entries(), QStringList{QStringLiteral("2004-05-01|%1|别处|别的|0|0").arg(decoy)});
}

void TestFrmSjjl::longContent()
{
    test::TestEnv env;
    Window w;
    QString content;
    while (content.size() < 3000)
        content += QStringLiteral("内容'行\n");
    content.truncate(3000);
    // One character more than the box allows is typed, and the box keeps only 3000, so the saved
    // text matches content exactly.
    w.set(QStringLiteral("TxtSjnr"), content + QStringLiteral("多"));
    QCOMPARE(w.text(QStringLiteral("TxtSjnr")).size(), 3000);
    saveEntry(w, QStringLiteral("2004-5-1"), QStringLiteral("长文"), QString(), content);
    QCOMPARE(rows(QStringLiteral("SELECT 内容 FROM 行程计划")).value(0).value(0).toString(), content);
}

void TestFrmSjjl::privateMark_data()
{
    QTest::addColumn<QStringList>("answers"); // passwords typed; "" cancels
    QTest::addColumn<bool>("accepted");
    // Each row lists the passwords typed in turn into the password window; an empty one cancels
    // it.
    QTest::newRow("accepted") << QStringList{kSuperUser} << true;
    QTest::newRow("wrong, then cancelled") << QStringList{"0000", ""} << false;
    QTest::newRow("cancelled") << QStringList{""} << false;
}

void TestFrmSjjl::privateMark()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, accepted);
    test::TestEnv env;
    setSuperUser();
    storeEntry(0, QStringLiteral("公开事项"), 0, 0);
    storeEntry(0, QStringLiteral("公开提醒"), 1, 0);
    storeEntry(0, QStringLiteral("私人事项"), 0, 1);
    Window w;
    QCOMPARE(w.column(1), (QStringList{"公开事项", "公开提醒"}));
    // Ticking the private box opens the password window, which the answers below fill in or
    // cancel.
    w.tick(QStringLiteral("ChkBmsz"));
    for (const QString& a : answers)
        answerPassword(a, !a.isEmpty());
    // However the answers end, the password window must be closed afterwards.
    QVERIFY(!topLevel(QStringLiteral("FrmJymm")));
    QCOMPARE(w.check(QStringLiteral("ChkBmsz"))->isChecked(), accepted);
    // With the password accepted, only private entries are listed; a refusal leaves both the box
    // and the list as they were. In either case focus moves on to ChkSxtx.
    QCOMPARE(w.column(1), (accepted ? QStringList{"私人事项"} : QStringList{"公开事项", "公开提醒"}));
    QCOMPARE(w.focused(), QStringLiteral("ChkSxtx"));
    if (!accepted)
        return;

    // A private entry saved now carries the mark.
    saveEntry(w, QStringLiteral("2004-5-1"), QStringLiteral("私人新事"));
    QCOMPARE(rows(QStringLiteral("SELECT 标志 FROM 行程计划 WHERE 标题 = '私人新事'")).value(0).value(0).toInt(), 1);
    // Unticking lists the ordinary entries with the box 提醒's mark.
    w.tick(QStringLiteral("ChkBmsz"));
    QVERIFY(!w.check(QStringLiteral("ChkBmsz"))->isChecked());
    // ChkSxtx is unticked, so only entries with no reminder are listed, and "公开提醒" drops out.
    QCOMPARE(w.column(1), QStringList{"公开事项"});
}

void TestFrmSjjl::mergedCellsFollowTheSort()
{
    test::TestEnv env;
    storeEntry(0, QStringLiteral("甲会"));
    storeEntry(0, QStringLiteral("乙会"));
    // The first two entries share a day and the third shares a title with the first; these pairs
    // give the date column and the title column one merge each, in turn.
    storeEntry(1, QStringLiteral("甲会"));
    storeEntry(2, QStringLiteral("丙会"));
    Window w;
    QCOMPARE(w.column(1), (QStringList{"甲会", "乙会", "甲会", "丙会"}));
    // A span reads start row + row count: the two entries of day 0 fill rows 1 and 2 of the date
    // column.
    QCOMPARE(w.spans(0), QStringList{"1+2"});
    QCOMPARE(w.spans(1), QStringList{});
    w.clickHeading(1);
    QCOMPARE(w.column(1), (QStringList{"丙会", "甲会", "甲会", "乙会"}));
    // Sorting by title splits the day 0 pair, so the date column has nothing to merge, while the
    // two "甲会" rows at 2 and 3 merge as "2+2".
    QCOMPARE(w.column(0), (QStringList{uiDate(2), uiDate(0), uiDate(1), uiDate(0)}));
    QCOMPARE(w.spans(0), QStringList{});
    QCOMPARE(w.spans(1), QStringList{"2+2"});
    w.clickHeading(0);
    // Sorting by date again brings the date merge back and drops the title merge; the count line
    // stays at 4.
    QCOMPARE(w.spans(0), QStringList{"1+2"});
    QCOMPARE(w.spans(1), QStringList{});
    QCOMPARE(w.label(QStringLiteral("LabZlsl")), QStringLiteral("4 条资料"));
}

void TestFrmSjjl::rowOpensEntry()
{
    test::TestEnv env;
    // The content is stored with blanks around it; opening the row shows it trimmed.
    storeEntry(3, QStringLiteral("出差"), 1, 0, QStringLiteral("上海"), QStringLiteral("  带上样品  "));
    Window w;
    w.clickRow(1);
    QCOMPARE(w.tab(), QStringLiteral("内容浏览登录"));
    QCOMPARE(w.text(QStringLiteral("TxtDate")), uiDate(3));
    QCOMPARE(w.text(QStringLiteral("TxtSjzt")), QStringLiteral("出差"));
    QCOMPARE(w.text(QStringLiteral("TxtSjdd")), QStringLiteral("上海"));
    QCOMPARE(w.text(QStringLiteral("TxtSjnr")), QStringLiteral("带上样品"));
    // Opening an entry sets both boxes from its stored marks: its reminder mark ticks ChkSxtx, and
    // ChkBmsz stays unticked.
    QVERIFY(w.check(QStringLiteral("ChkSxtx"))->isChecked());
    QVERIFY(!w.check(QStringLiteral("ChkBmsz"))->isChecked());
    QCOMPARE(w.focused(), QStringLiteral("CmdEdit"));
    // An entry opened and saved under a blank place stores one blank.
    w.set(QStringLiteral("TxtSjdd"), QStringLiteral("   "));
    w.click(QStringLiteral("CmdEdit"));
    QCOMPARE(entries(), QStringList{isoDate(3) + QStringLiteral("|出差| |带上样品|0|1")});
}

void TestFrmSjjl::search()
{
    test::TestEnv env;
    storeEntry(0, QStringLiteral("今天的会"), 0);
    storeEntry(5, QStringLiteral("后来的会"), 0);
    // The third entry carries the reminder mark, so a search with ChkSxtx unticked leaves it out.
    storeEntry(5, QStringLiteral("提醒的会"), 1);
    Window w;
    // After a reset the date box limits the search to today.
    w.click(QStringLiteral("CmdSeek"));
    QCOMPARE(w.column(1), QStringList{"今天的会"});
    QCOMPARE(w.label(QStringLiteral("LabZlsl")), QStringLiteral("1 条资料"));
    // An emptied date box and empty texts: every entry with the two marks.
    w.set(QStringLiteral("TxtDate"), QString());
    w.click(QStringLiteral("CmdSeek"));
    // Both unmarked entries match when every condition is empty; the reminder entry is still left
    // out.
    QCOMPARE(w.column(1), (QStringList{"今天的会", "后来的会"}));
    // The search stays the list's selection when the heading re-sorts it.
    w.set(QStringLiteral("TxtSjzt"), QStringLiteral("的会"));
    w.click(QStringLiteral("CmdSeek"));
    // A heading click sorts the search result and does not reload the full list.
    w.clickHeading(1);
    QCOMPARE(w.column(1), (QStringList{"后来的会", "今天的会"}));
    // No match: the message, an empty list and the count line as it was.
    w.set(QStringLiteral("TxtSjzt"), QStringLiteral("没有"));
    w.click(QStringLiteral("CmdSeek"));
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("没有符合查询条件的内容")});
    QCOMPARE(env.messages.last().icon, ui::Icon::None);
    QCOMPARE(w.grid()->dataRowCount(), 0);
    // When no entry matches, the grid is emptied, but the count line keeps the last count it
    // showed.
    QCOMPARE(w.label(QStringLiteral("LabZlsl")), QStringLiteral("2 条资料"));
    // Clear returns to the whole list, still sorted by title.
    w.click(QStringLiteral("CmdQcls"));
    // Clear lists every entry again, the reminder one included, and keeps the sort by title chosen
    // earlier.
    QCOMPARE(w.column(1), (QStringList{"后来的会", "今天的会", "提醒的会"}));
    QCOMPARE(w.focused(), QStringLiteral("TxtDate"));
    QCOMPARE(entries().size(), 3);
}

void TestFrmSjjl::keys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");  // the box's text first
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");   // the box's text then
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");

    const int enter = Qt::Key_Return;
    const int space = Qt::Key_Space;
    // Enter on a valid date rewrites it in the shown form and moves on to the title box.
    QTest::newRow("date valid") << "TxtDate" << "2004/1/5" << enter << "2004-1-5" << "TxtSjzt" << "";
    QTest::newRow("date invalid") << "TxtDate" << "2004-13-1" << enter << "2004-13-1" << "TxtDate" << "时间输入错误";
    QTest::newRow("date space") << "TxtDate" << "2004" << space << "2004" << "TxtDate" << "";
    // Enter on a short title warns with its own text, unlike the save check, and leaves the blanks
    // in the box as typed.
    QTest::newRow("title short") << "TxtSjzt" << " 王 " << enter << " 王 " << "TxtSjzt" << "标题内容要求在于2位汉字以上内容";
    QTest::newRow("title ok") << "TxtSjzt" << "例会" << enter << "例会" << "TxtSjdd" << "";
    QTest::newRow("title space") << "TxtSjzt" << "例会" << space << "例会" << "TxtSjzt" << "";
    QTest::newRow("place") << "TxtSjdd" << "" << enter << "" << "TxtSjnr" << "";
    QTest::newRow("content empty") << "TxtSjnr" << "" << enter << "" << "TxtSjnr" << "";
    // In the content box, Enter adds a line break and does not move focus, yet on an empty box it
    // adds nothing. Escape is the only way out, to ChkBmsz.
    QTest::newRow("content line") << "TxtSjnr" << "议程" << enter << "议程\n" << "TxtSjnr" << "";
    QTest::newRow("content space") << "TxtSjnr" << "议程" << space << "议程" << "TxtSjnr" << "";
    QTest::newRow("content escape") << "TxtSjnr" << "议程" << int(Qt::Key_Escape) << "议程" << "ChkBmsz" << "";
    QTest::newRow("private enter") << "ChkBmsz" << "" << enter << "" << "ChkSxtx" << "";
    // From ChkSxtx, Enter and Space both move on to CmdSave, but only Space toggles the box.
    QTest::newRow("remind enter") << "ChkSxtx" << "" << enter << "" << "CmdSave" << "";
    QTest::newRow("remind space") << "ChkSxtx" << "" << space << "" << "CmdSave" << "";
}

void TestFrmSjjl::keys()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, after);
    QFETCH(QString, focus);
    QFETCH(QString, message);
    test::TestEnv env;
    Window w;
    // Check boxes hold no text, so for them the text steps are skipped and only focus and marks
    // are compared.
    const bool isCheck = qobject_cast<QCheckBox*>(w.c(field));
    if (!isCheck)
        w.set(field, before);
    w.pressAtEnd(field, key);
    if (!isCheck)
        QCOMPARE(w.text(field), after);
    QCOMPARE(w.focused(), focus);
    QCOMPARE(env.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (field == QStringLiteral("TxtDate") && !message.isEmpty()) {
        QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
        // The refused date is left selected as far as the box could hold it, which is at most 10
        // characters of what was typed.
        QCOMPARE(w.e(field)->selectedText(), before.left(10));
    }
    if (field == QStringLiteral("ChkSxtx"))
        QCOMPARE(w.check(field)->isChecked(), key == Qt::Key_Space);
    // No key path saves anything, not even Enter running all the way down to CmdSave.
    QVERIFY(entries().isEmpty());
}

void TestFrmSjjl::print_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tab");
    const QString incomplete = QStringLiteral("请检查要打印编辑的内容输入是否齐全");
    QTest::newRow("no title") << "2004-5-1" << " " << "议程" << incomplete << "内容浏览登录";
    QTest::newRow("no content") << "2004-5-1" << "例会" << "  " << incomplete << "内容浏览登录";
    // A blank date is reported apart from the other gaps and sends the user to the 目录 tab to pick
    // an entry.
    QTest::newRow("no date") << " " << "例会" << "议程" << "请选取要打印编辑的内容" << "目录";
}

void TestFrmSjjl::print()
{
    QFETCH(QString, date);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, message);
    QFETCH(QString, tab);
    test::TestEnv env;
    Window w;
    w.set(QStringLiteral("TxtDate"), date);
    w.set(QStringLiteral("TxtSjzt"), title);
    w.set(QStringLiteral("TxtSjnr"), content);
    w.click(QStringLiteral("CmdPrin"));
    QCOMPARE(env.messages.texts(), QStringList{message});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(w.tab(), tab);
    // A refused print opens no document.
    QVERIFY(env.opened.isEmpty());
}

void TestFrmSjjl::comingBackClearsInput()
{
    test::TestEnv env;
    storeEntry(0, QStringLiteral("甲会"));
    storeEntry(1, QStringLiteral("乙会"));
    // A real QMdiArea is used because clearing on return depends on the subwindow being made
    // active, which the Window helper does not bring about.
    QMdiArea area;
    area.resize(1000, 700);
    auto* w = new FrmSjjl;
    QMdiSubWindow* sub = area.addSubWindow(w);
    auto* other = area.addSubWindow(new QWidget);
    area.show();
    // Subwindow activation only happens once the area itself is the active window.
    QVERIFY(QTest::qWaitForWindowActive(&area));
    sub->show();
    area.setActiveSubWindow(sub);
    auto* title = test::child<QLineEdit>(w, QStringLiteral("TxtSjzt"));
    auto* grid = test::child<ui::Grid>(w, QStringLiteral("MSFGrid"));
    QCOMPARE(grid->dataRowCount(), 2);

    // The print of a complete entry goes to the word processor as an .odt in 宋体 11 pt.
    test::child<QLineEdit>(w, QStringLiteral("TxtDate"))->setText(QStringLiteral("2004-5-1"));
    title->setText(QStringLiteral("部门例会"));
    test::child<QLineEdit>(w, QStringLiteral("TxtSjdd"))->setText(QStringLiteral("会议室"));
    test::child<QPlainTextEdit>(w, QStringLiteral("TxtSjnr"))->setPlainText(QStringLiteral("第一项\n第二项"));
    QTest::mouseClick(test::child<QPushButton>(w, QStringLiteral("CmdPrin")), Qt::LeftButton);
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(env.opened.size(), 1);
    const QString path = env.opened.first().toLocalFile();
    // The title and place lines have a blank after the full-width colon and the date line has
    // none; two empty paragraphs come before the content heading, and each content line is its own
    // paragraph.
    QCOMPARE(odtParagraphs(path), (QStringList{"标题： 部门例会", "时间：2004-5-1", "地点： 会议室", "", "",
                                               "内容：", "第一项", "第二项"}));
    QFile::remove(path);
    // A document that cannot be written (a documents folder nothing can be written to) is a
    // failure shown in one line, with a warning.
    QVERIFY(QDir(env.home() + QStringLiteral("/Documents")).removeRecursively());
    QVERIFY(QFile::link(QStringLiteral("/proc/self"), env.home() + QStringLiteral("/Documents")));
    QTest::mouseClick(test::child<QPushButton>(w, QStringLiteral("CmdPrin")), Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    // The failure is shown as a message whose text starts with the error number and fits on one
    // line, and nothing is opened.
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码：3")));
    QVERIFY(!env.messages.last().text.contains(u'\n'));
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    env.messages.clear();

    // Sorted by title, then away to another window and back: input cleared, sorted by date.
    grid->headingClicked(1);
    QCOMPARE(grid->text(1, 1), QStringLiteral("甲会"));
    area.setActiveSubWindow(other);
    // Leaving the window keeps its input; only coming back to it clears the boxes and restores the
    // date sort.
    QCOMPARE(title->text(), QStringLiteral("部门例会"));
    area.setActiveSubWindow(sub);
    QVERIFY(title->text().isEmpty());
    QCOMPARE(test::child<QLineEdit>(w, QStringLiteral("TxtDate"))->text(), QStringLiteral("2026-12-12"));
    QCOMPARE(grid->rowSpan(0, 1), 1);
    QVERIFY(env.messages.shown.isEmpty());
}

void TestFrmSjjl::openedFromContactWindow()
{
    test::TestEnv env;
    Frame frame;
    ui::setMainFrame(&frame);
    // The factory hands out a FrmSjjl only for that name, so openFrom gets exactly the window
    // under test.
    ui::setWindowFactory([](const QString& name) -> QWidget* {
        return name == QStringLiteral("FrmSjjl") ? new FrmSjjl : nullptr;
    });
    QWidget contacts;
    contacts.show();
    // The third argument is stored in OpenedFrom while the window is open; the calling window is
    // disabled until it closes.
    QPointer<QWidget> opened = ui::openFrom(&contacts, QStringLiteral("FrmSjjl"), QStringLiteral("TeleLx"));
    QVERIFY(qobject_cast<FrmSjjl*>(opened.data()));
    QCOMPARE(OpenedFrom, QStringLiteral("TeleLx"));
    QVERIFY(!contacts.isEnabled());
    QTest::mouseClick(test::child<QPushButton>(opened, QStringLiteral("CmdExit")), Qt::LeftButton);
    // The QPointer becomes null only once the window is destroyed, so exit must delete the window
    // and not just hide it.
    QTRY_VERIFY(!opened);
    QVERIFY(contacts.isEnabled());
    QVERIFY(OpenedFrom.isEmpty());
    QCOMPARE(frame.lockChanges, 0); // the main menus stay as the contact window left them
    // Factory and frame are reset so that later tests do not inherit this test's fake frame.
    ui::setWindowFactory({});
    ui::setMainFrame(nullptr);
}

void TestFrmSjjl::widthsStoredOnExit()
{
    test::TestEnv env;
    {
        Window w;
        w.grid()->setColWidthTwips(0, 2000);
        w.click(QStringLiteral("CmdExit"));
    }
    // Only two columns exist, so the third stored width is 0; the second stays at its default of
    // 2600.
    QCOMPARE(rows(QStringLiteral("SELECT \"01\", \"02\", \"03\" FROM 附表 WHERE \"00\" = 109")).value(0),
             (QVariantList{2000, 2600, 0}));
    Window again;
    // A window opened later reads the stored width back rather than using its default of 1500.
    QCOMPARE(again.grid()->colWidthTwips(0), 2000);
}

QTEST_MAIN(TestFrmSjjl)
#include "tst_frmsjjl.moc"
