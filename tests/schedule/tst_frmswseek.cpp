// The itinerary query FrmSwSeek: the date range with its defaults and checks, the literal
// text patterns, the two marks, the keyboard table and a chosen match; it never writes.

#include "itinerarysupport.h"
#include "schedule/frmswseek.h"

using namespace itin;
using Window = Win<FrmSwSeek>;

class TestFrmSwSeek : public QObject {
    Q_OBJECT
private slots:
    void defaultRange();
    void badDates_data();
    void badDates();
    void rangeEnds_data();
    void rangeEnds();
    void literalPatterns_data();
    void literalPatterns();
    void hiddenMark_data();
    void hiddenMark();
    void rowFillsBoxes();
    void keys_data();
    void keys();
};

void TestFrmSwSeek::defaultRange()
{
    test::TestEnv env;
    // Of these seven entries, only the three stored with no extra arguments on day 0 or day 20 are
    // expected below. Yesterday and day 21 fall outside the default range. The entries given a
    // third or a fourth argument of 1 stay out while both check boxes are unticked.
    storeEntry(-1, QStringLiteral("昨天"));
    storeEntry(0, QStringLiteral("乙今天"));
    storeEntry(0, QStringLiteral("甲今天"));
    storeEntry(0, QStringLiteral("提醒的"), 1);
    storeEntry(0, QStringLiteral("私人的"), 0, 1);
    storeEntry(20, QStringLiteral("第二十天"));
    storeEntry(21, QStringLiteral("第二十一天"));
    // Kept so that the end of the test can show the search changed no stored entry.
    const QStringList before = entries();
    Window w;
    QCOMPARE(w.w->windowTitle(), QStringLiteral("事务计划查询"));
    // The default start is shown as 2026-12-12 and the end is twenty days after it, 2027-1-1,
    // which is why the day-20 entry is listed and the day-21 entry is not.
    QCOMPARE(w.text(QStringLiteral("TxtKssj")), QStringLiteral("2026-12-12"));
    QCOMPARE(w.text(QStringLiteral("TxtJssj")), QStringLiteral("2027-1-1"));
    // The start box takes at most ten characters; keys() relies on this when it checks the
    // selected text.
    QCOMPARE(w.e(QStringLiteral("TxtKssj"))->maxLength(), 10);
    // Index 1 is the list tab, whose label has two leading spaces; the window opens on the content
    // tab instead.
    QCOMPARE(w.tabs()->tabText(1), QStringLiteral("  目录"));
    QCOMPARE(w.tab(), QStringLiteral("内容浏览"));
    QCOMPARE(w.grid()->formatString(), QStringLiteral("<时间|<   主题"));
    QCOMPARE(w.check(QStringLiteral("ChkBmsz"))->text(), QStringLiteral("隐藏"));
    w.click(QStringLiteral("CmdFind"));
    // A search that finds something shows no message box, unlike an empty result, which shows an
    // information box (see rangeEnds).
    QVERIFY(env.messages.shown.isEmpty());
    // By date, then by title in pinyin order.
    QCOMPARE(w.column(1), (QStringList{"甲今天", "乙今天", "第二十天"}));
    QCOMPARE(w.column(0), (QStringList{uiDate(0), uiDate(0), uiDate(20)}));
    // The two day-0 rows share one date cell: one span starting at row 1 and covering two rows.
    QCOMPARE(w.spans(0), QStringList{"1+2"});
    QCOMPARE(w.label(QStringLiteral("LabCxsl")), QStringLiteral("查找到3 条信息"));
    // A search with results switches the window to the list tab.
    QCOMPARE(w.tab(), QStringLiteral("  目录"));
    QCOMPARE(entries(), before);
    // Clear: the defaults again, the start date's first characters selected.
    w.set(QStringLiteral("TxtSwzt"), QStringLiteral("甲"));
    // CmdQcls empties the title box, the grid and the count label, and puts the dates back to
    // their defaults. The start box gets focus with its whole text selected.
    w.click(QStringLiteral("CmdQcls"));
    QVERIFY(w.text(QStringLiteral("TxtSwzt")).isEmpty());
    QCOMPARE(w.grid()->dataRowCount(), 0);
    QVERIFY(w.label(QStringLiteral("LabCxsl")).isEmpty());
    QCOMPARE(w.focused(), QStringLiteral("TxtKssj"));
    QCOMPARE(w.e(QStringLiteral("TxtKssj"))->selectedText(), QStringLiteral("2026-12-12"));
}

void TestFrmSwSeek::badDates_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    const QString badStart = QStringLiteral("查询起始时间输入错误");
    const QString badEnd = QStringLiteral("查询截止时间输入错误");
    // Each row gives the typed start and end, the one warning expected, the box that gets focus
    // and the text selected in it. Invalid starts include a day the month lacks, an empty box and
    // full-width digits.
    QTest::newRow("start: no such day") << "2004-2-30" << "2004-3-1" << badStart << "TxtKssj" << "2004-2-30";
    QTest::newRow("start: empty") << "" << "2004-3-1" << badStart << "TxtKssj" << "";
    QTest::newRow("start: full-width") << "２００４-1-1" << "2004-3-1" << badStart << "TxtKssj" << "２００４-1-1";
    // Both boxes hold words, yet only the start warning appears, because the start is checked
    // first.
    QTest::newRow("both bad: start first") << "明天" << "后天" << badStart << "TxtKssj" << "明天";
    QTest::newRow("end: a word") << "2004-1-1" << "明天" << badEnd << "TxtJssj" << "明天";
    // Month 13 is rejected even though the day is zero-padded and valid.
    QTest::newRow("end: month 13") << "2004-1-1" << "2004-13-01" << badEnd << "TxtJssj" << "2004-13-01";
}

void TestFrmSwSeek::badDates()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    test::TestEnv env;
    storeEntry(0, QStringLiteral("今天的会"));
    Window w;
    // The first search fills the grid with the one entry, so the failed search below can be shown
    // to leave the grid untouched.
    w.click(QStringLiteral("CmdFind"));
    QCOMPARE(w.grid()->dataRowCount(), 1);
    w.set(QStringLiteral("TxtKssj"), start);
    w.set(QStringLiteral("TxtJssj"), end);
    w.click(QStringLiteral("CmdFind"));
    // Exactly one warning is shown: a bad date stops the search before the grid changes.
    QCOMPARE(env.messages.texts(), QStringList{message});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QCOMPARE(w.focused(), focus);
    QCOMPARE(w.e(focus)->selectedText(), selected);
    QCOMPARE(w.grid()->dataRowCount(), 1); // the grid as it was
}

void TestFrmSwSeek::rangeEnds_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("found");
    // Entries on the first and the last day of the range are both listed; 二月末 and 四月一日, just
    // outside, are not.
    QTest::newRow("both ends included") << "2004-3-1" << "2004-3-31" << QStringList{"三月一日", "三月末"};
    // A zero-padded start and a slash-separated end are both read as the same single day.
    QTest::newRow("one day") << "2004-03-31" << "2004/3/31" << QStringList{"三月末"};
    // A reversed range is not an error: it finds nothing and gets the no-result message.
    QTest::newRow("start after end") << "2004-3-31" << "2004-3-1" << QStringList{};
}

void TestFrmSwSeek::rangeEnds()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, found);
    test::TestEnv env;
    // Rows go straight into 行程计划 with fixed dates around March 2004, so the outcome does not
    // depend on today's date.
    for (const auto& [date, title] : {std::pair{"2004-02-29", "二月末"}, std::pair{"2004-03-01", "三月一日"},
                                      std::pair{"2004-03-31", "三月末"}, std::pair{"2004-04-01", "四月一日"}})
        exec(QStringLiteral("INSERT INTO 行程计划 VALUES (?, ?, ' ', ' ', 0, 0)"), {date, title});
    Window w;
    w.set(QStringLiteral("TxtKssj"), start);
    w.set(QStringLiteral("TxtJssj"), end);
    w.click(QStringLiteral("CmdFind"));
    QCOMPARE(w.column(1), found);
    // Only an empty result shows a message, an information box, and the window stays on the
    // content tab.
    if (found.isEmpty()) {
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("没有符合查询条件的内容")});
        QCOMPARE(env.messages.last().icon, ui::Icon::Information);
        QCOMPARE(w.tab(), QStringLiteral("内容浏览"));
    }
    // The boxes show the dates rewritten.
    QVERIFY(!w.text(QStringLiteral("TxtJssj")).contains(u'/'));
}

void TestFrmSwSeek::literalPatterns_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // %, _, *, # and the apostrophe are matched as plain characters. So '%' finds only the title
    // that holds it, and 'a_b' does not find 'axb会'.
    QTest::newRow("title %") << "TxtSwzt" << "%" << QStringList{"100%完成"};
    QTest::newRow("title _") << "TxtSwzt" << "a_b" << QStringList{"a_b会"};
    QTest::newRow("title *") << "TxtSwzt" << "*" << QStringList{"*星号*"};
    QTest::newRow("title #") << "TxtSwzt" << "#" << QStringList{"#井号"};
    QTest::newRow("title apostrophe") << "TxtSwzt" << "'" << QStringList{"O'Brien会"};
    // An empty title box puts no limit on the title, so all six entries are found.
    QTest::newRow("title empty") << "TxtSwzt" << "" << QStringList{"#井号", "*星号*", "100%完成", "a_b会", "axb会", "O'Brien会"};
    QTest::newRow("place %") << "TxtSjdd" << "5%" << QStringList{"100%完成"};
    // A word on the second line of the content is found, so matching reaches past a line break.
    QTest::newRow("content newline word") << "TxtSwnr" << "第二行" << QStringList{"axb会"};
    // Input shaped like an SQL condition is matched as text and finds nothing.
    QTest::newRow("content apostrophe OR") << "TxtSwnr" << "' OR '1'='1" << QStringList{};
}

void TestFrmSwSeek::literalPatterns()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    test::TestEnv env;
    // All six entries lie on day 1, inside the default range, so only the typed text decides what
    // is found.
    storeEntry(1, QStringLiteral("100%完成"), 0, 0, QStringLiteral("5%楼"));
    storeEntry(1, QStringLiteral("a_b会"));
    storeEntry(1, QStringLiteral("axb会"), 0, 0, QStringLiteral(" "), QStringLiteral("第一行\n第二行"));
    storeEntry(1, QStringLiteral("*星号*"));
    storeEntry(1, QStringLiteral("#井号"));
    storeEntry(1, QStringLiteral("O'Brien会"));
    Window w;
    w.set(box, typed);
    w.click(QStringLiteral("CmdFind"));
    QStringList titles = w.column(1);
    // Both lists are sorted because the order of these mixed titles is not what this test checks.
    titles.sort();
    found.sort();
    QCOMPARE(titles, found);
    // Still six entries: no search, including the quoted one, changed the table.
    QCOMPARE(entries().size(), 6);
}

void TestFrmSwSeek::hiddenMark_data()
{
    QTest::addColumn<QString>("password"); // "" cancels
    QTest::addColumn<bool>("accepted");
    // kSuperUser is typed into the password dialog and confirmed; an empty password stands for
    // pressing the dialog's cancel button.
    QTest::newRow("accepted") << kSuperUser << true;
    QTest::newRow("cancelled") << "" << false;
}

void TestFrmSwSeek::hiddenMark()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    test::TestEnv env;
    setSuperUser();
    storeEntry(1, QStringLiteral("公开的"));
    storeEntry(1, QStringLiteral("私人的"), 0, 1);
    Window w;
    w.set(QStringLiteral("TxtSwzt"), QStringLiteral("的"));
    // Ticking ChkBmsz opens the FrmJymm password dialog, which answerPassword then fills in and
    // confirms, or cancels.
    w.tick(QStringLiteral("ChkBmsz"));
    answerPassword(password, !password.isEmpty());
    // A cancelled dialog leaves the box unticked.
    QCOMPARE(w.check(QStringLiteral("ChkBmsz"))->isChecked(), accepted);
    // Either way, focus returns to the title box with its text selected.
    QCOMPARE(w.focused(), QStringLiteral("TxtSwzt"));
    QCOMPARE(w.e(QStringLiteral("TxtSwzt"))->selectedText(), QStringLiteral("的"));
    w.click(QStringLiteral("CmdFind"));
    // Both titles contain 的. With the mark ticked, only the entry stored with a fourth argument of
    // 1 is found; without it, only the other one.
    QCOMPARE(w.column(1), QStringList{accepted ? "私人的" : "公开的"});
    // Unticking asks nothing.
    if (accepted) {
        w.tick(QStringLiteral("ChkBmsz"));
        QVERIFY(!topLevel(QStringLiteral("FrmJymm")));
        QVERIFY(!w.check(QStringLiteral("ChkBmsz"))->isChecked());
    }
}

void TestFrmSwSeek::rowFillsBoxes()
{
    test::TestEnv env;
    // Both day-2 entries share a date, and the second's title, place and content each contain the
    // first's.
    storeEntry(2, QStringLiteral("项目评审"), 0, 0, QStringLiteral("三楼"), QStringLiteral("带上报告"));
    storeEntry(2, QStringLiteral("项目评审会后"), 0, 0, QStringLiteral("三楼会议室"), QStringLiteral("带上报告和样品"));
    storeEntry(3, QStringLiteral("别的"));
    Window w;
    w.click(QStringLiteral("CmdFind"));
    // Row 1 is 项目评审, which sorts before 项目评审会后 on the same day.
    w.clickRow(1);
    // Choosing a row switches to the content tab and copies the row's date into both date boxes,
    // narrowing the range to that one day.
    QCOMPARE(w.tab(), QStringLiteral("内容浏览"));
    QCOMPARE(w.text(QStringLiteral("TxtKssj")), uiDate(2));
    QCOMPARE(w.text(QStringLiteral("TxtJssj")), uiDate(2));
    QCOMPARE(w.text(QStringLiteral("TxtSwzt")), QStringLiteral("项目评审"));
    QCOMPARE(w.text(QStringLiteral("TxtSjdd")), QStringLiteral("三楼"));
    QCOMPARE(w.text(QStringLiteral("TxtSwnr")), QStringLiteral("带上报告"));
    // A search now finds the entry again, with the entries of that day containing its texts.
    w.click(QStringLiteral("CmdFind"));
    // The day-3 entry drops out by its date. 项目评审会后 still matches because each text is found as
    // part of a longer one.
    QCOMPARE(w.column(1), (QStringList{"项目评审", "项目评审会后"}));
}

void TestFrmSwSeek::keys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tab");
    const int enter = Qt::Key_Return;
    const int space = Qt::Key_Space;
    const QString content = QStringLiteral("内容浏览");
    const QString list = QStringLiteral("  目录");
    // Enter on a valid start rewrites the date with dashes and moves on to the end box.
    QTest::newRow("start valid") << "TxtKssj" << "2004/1/5" << enter << "2004-1-5" << "TxtJssj" << "" << list;
    // An invalid date keeps focus in the box, shows a warning and selects the typed text.
    QTest::newRow("start invalid") << "TxtKssj" << "2004-1-32" << enter << "2004-1-32" << "TxtKssj" << "查询起始时间输入错误" << list;
    // Space is swallowed in the date box: the text stays 2004, with no blank added.
    QTest::newRow("start space") << "TxtKssj" << "2004" << space << "2004" << "TxtKssj" << "" << list;
    // A two-digit year is widened, 04 becoming 2004, and Enter moves on to ChkSxtx.
    QTest::newRow("end valid") << "TxtJssj" << "04-1-5" << enter << "2004-1-5" << "ChkSxtx" << "" << list;
    QTest::newRow("end invalid") << "TxtJssj" << "x" << enter << "x" << "TxtJssj" << "查询截止时间输入错误" << list;
    // Enter in the title or the place box moves focus on and switches to the content tab. Space
    // adds nothing and changes neither focus nor tab.
    QTest::newRow("title") << "TxtSwzt" << "会" << enter << "会" << "TxtSjdd" << "" << content;
    QTest::newRow("title space") << "TxtSwzt" << "会" << space << "会" << "TxtSwzt" << "" << list;
    QTest::newRow("place") << "TxtSjdd" << "楼" << enter << "楼" << "TxtSwnr" << "" << content;
    // From the content box, Enter skips ahead to ChkBmsz.
    QTest::newRow("content") << "TxtSwnr" << "议程" << enter << "议程" << "ChkBmsz" << "" << content;
    QTest::newRow("content space") << "TxtSwnr" << "议程" << space << "议程" << "TxtSwnr" << "" << content;
    // On ChkSxtx, Enter and space both move focus to ChkBmsz, but only space ticks the box, as
    // checked at the end.
    QTest::newRow("remind enter") << "ChkSxtx" << "" << enter << "" << "ChkBmsz" << "" << list;
    QTest::newRow("remind space") << "ChkSxtx" << "" << space << "" << "ChkBmsz" << "" << list;
    // Enter on ChkBmsz moves focus to the search button.
    QTest::newRow("hidden enter") << "ChkBmsz" << "" << enter << "" << "CmdFind" << "" << list;
}

void TestFrmSwSeek::keys()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, after);
    QFETCH(QString, focus);
    QFETCH(QString, message);
    QFETCH(QString, tab);
    test::TestEnv env;
    storeEntry(1, QStringLiteral("一件事"));
    Window w;
    w.click(QStringLiteral("CmdFind")); // the list tab shows
    // Check boxes have no text to set or compare, so those steps are skipped for them.
    const bool isCheck = qobject_cast<QCheckBox*>(w.c(field));
    if (!isCheck)
        w.set(field, before);
    // Turns to the content tab, index 0, before the key reaches the content box; the content rows'
    // expected tab follows from this.
    if (field == QStringLiteral("TxtSwnr"))
        w.tabs()->setCurrentIndex(0);
    w.pressAtEnd(field, key);
    if (!isCheck)
        QCOMPARE(w.text(field), after);
    QCOMPARE(w.focused(), focus);
    QCOMPARE(w.tab(), tab);
    QCOMPARE(env.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
        // left(10) caps the expected selection at the start box's ten-character limit. Every
        // invalid input here is shorter, so its whole text is expected to be selected.
        QCOMPARE(w.e(field)->selectedText(), before.left(10));
    }
    // Only space toggles ChkSxtx; Enter leaves it unticked.
    if (field == QStringLiteral("ChkSxtx"))
        QCOMPARE(w.check(field)->isChecked(), key == Qt::Key_Space);
}

QTEST_MAIN(TestFrmSwSeek)
#include "tst_frmswseek.moc"
