// Shared window utilities: the error box, the text helpers, the grid, the grid-width store,
// the key helper and printing.

#include "db/database.h"
#include "support/testenv.h"
#include "ui/errorbox.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/keyflow.h"
#include "ui/print.h"
#include "ui/textutil.h"
#include "ui/translations.h"
#include "ui/widgets.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QVBoxLayout>

// Slots that need no working database create TestEnv with Database::None.
class TstUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorBox_layouts_data();
    void errorBox_layouts();
    void normalizeSeparators_data();
    void normalizeSeparators();
    void dateOnly();
    void grid_formatRowsAndClicks();
    void grid_mergesEqualAdjacentCells();
    void gridWidths_defaultsThenStoredWidths();
    void gridWidths_failuresLeaveTheGridAlone();
    void keyFlow_enterMovesOnAfterItsCheck();
    void printViaWord_writesTheDocumentAndOpensIt();
    void userFiles_namesAndUnopenedFiles();
    void chineseTranslations();
    void messageBoxesShowTheProgramsName();
    void leftChars_neverSplitsACharacter_data();
    void leftChars_neverSplitsACharacter();
};

void TstUi::errorBox_layouts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    using L = ui::ErrorLayout;
    using I = ui::Icon;
    // In layout A a number that is not negative is preceded by a blank, while -5 shows its minus
    // sign in that place. B and BInfo put an empty line between the two parts, A and C one line
    // break, and D none.
    QTest::newRow("A") << 3021 << int(L::A) << "错误号码： 3021\r\n错误内容：无当前记录。" << int(I::None);
    QTest::newRow("A negative") << -5 << int(L::A) << "错误号码：-5\r\n错误内容：无当前记录。" << int(I::None);
    QTest::newRow("B") << 3021 << int(L::B) << "错误号码：3021\r\n\r\n错误内容：无当前记录。" << int(I::Warning);
    QTest::newRow("B'") << 3021 << int(L::BInfo) << "错误号码：3021\r\n\r\n错误内容：无当前记录。" << int(I::Information);
    QTest::newRow("C") << 3021 << int(L::C) << "错误号码：3021\r\n错误内容：无当前记录。" << int(I::Information);
    QTest::newRow("D") << 3021 << int(L::D) << "错误号码：3021错误内容：无当前记录。" << int(I::Warning);
}

void TstUi::errorBox_layouts()
{
    QFETCH(int, number);
    QFETCH(int, layout);
    QFETCH(QString, text);
    QFETCH(int, icon);
    // No working database is needed; only the box ShowErrorBox requests is checked.
    test::TestEnv env(test::TestEnv::Database::None);
    ui::ShowErrorBox({number, QStringLiteral("无当前记录。")}, ui::ErrorLayout(layout));
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.last().text, text);
    QCOMPARE(int(env.messages.last().icon), icon);
    // Every layout offers just an Ok button under an empty title.
    QCOMPARE(env.messages.last().buttons, ui::Buttons::Ok);
    QVERIFY(env.messages.last().title.isEmpty());
}

void TstUi::normalizeSeparators_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // ASCII comma and semicolon become their full-width forms, and full-width ones are kept as
    // they are.
    QTest::newRow("separators") << "甲,乙;丙，丁" << "甲，乙；丙，丁";
    QTest::newRow("blanks around") << "  a,b  " << "a，b";
    // Empty or all-blank input comes back as three blanks, not as an empty text.
    QTest::newRow("empty") << "" << "   ";
    QTest::newRow("blank") << "     " << "   ";
    // Only a leading line break is removed; line breaks between lines stay.
    QTest::newRow("leading line break") << "\r\n第一行\r\n第二行" << "第一行\r\n第二行";
    QTest::newRow("inner line break kept") << "甲\r\n乙" << "甲\r\n乙";
}

void TstUi::normalizeSeparators()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(ui::NormalizeSeparators(in), out);
}

void TstUi::dateOnly()
{
    // The date is kept and the time set to midnight.
    QCOMPARE(ui::DateOnly(QDateTime(QDate(2004, 5, 1), QTime(23, 59))), QDateTime(QDate(2004, 5, 1), QTime(0, 0)));
}

void TstUi::grid_formatRowsAndClicks()
{
    test::TestEnv env(test::TestEnv::Database::None);
    ui::Grid grid;
    // '<' and '>' set left and right alignment, and '|' separates the column titles.
    grid.setFormatString(QStringLiteral("<姓名|<性别|>金额"));
    grid.resize(600, 300);
    grid.show();
    QCOMPARE(grid.columnCount(), 3);
    QCOMPARE(grid.text(0, 2), QStringLiteral("金额"));
    // The second row has one cell and is padded with empty cells to three. rows() counts the
    // heading row plus the two data rows, giving 3.
    grid.setRows({{"张三", "男", "10"}, {"李四"}});
    // Model row 0 is the first data row, while text() numbers the heading as row 0 and data from
    // 1.
    QCOMPARE(grid.model()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.text(1, 0), QStringLiteral("张三"));
    QCOMPARE(grid.text(2, 1), QString()); // short rows are padded
    // Asking for a row past the last one gives an empty text.
    QCOMPARE(grid.text(9, 0), QString());
    // Rows are 300 twips high, and widths round-trip exactly in twips.
    QCOMPARE(grid.rowHeight(0), grid.twipsToPixels(300));
    grid.setColWidthTwips(1, 1000);
    QCOMPARE(grid.colWidthTwips(1), 1000);

    QSignalSpy heading(&grid, &ui::Grid::headingClicked);
    QSignalSpy row(&grid, &ui::Grid::rowClicked);
    // Clicks 5 pixels inside the second heading section; headingClicked carries the zero-based
    // column, 1.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    QCOMPARE(heading.size(), 1);
    QCOMPARE(heading.at(0).at(0).toInt(), 1);
    // The click lands on model row 1. rowClicked reports 2 because it counts the heading as row 0,
    // as text() does.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 0)).center());
    QCOMPARE(row.size(), 1);
    QCOMPARE(row.at(0).at(0).toInt(), 2); // the second data row
}

// Only runs of equal cells next to each other merge, and only in the columns given. The three
// leading "1-1" cells span 3; the last "1-1" is cut off by "1-2" and spans 1. Column 1 is not
// merged.
void TstUi::grid_mergesEqualAdjacentCells()
{
    ui::Grid grid;
    grid.setFormatString(QStringLiteral("<日期|<标题"));
    grid.setMergeColumns({0});
    grid.setRows({{"1-1", "a"}, {"1-1", "b"}, {"1-1", "c"}, {"1-2", "d"}, {"1-1", "e"}});
    QCOMPARE(grid.rowSpan(0, 0), 3);
    QCOMPARE(grid.rowSpan(3, 0), 1);
    QCOMPARE(grid.rowSpan(4, 0), 1);
    QCOMPARE(grid.rowSpan(0, 1), 1);
    // A new setRows recomputes the spans for the new rows.
    grid.setRows({{"x", "a"}, {"x", "b"}});
    QCOMPARE(grid.rowSpan(0, 0), 2);
}

void TstUi::gridWidths_defaultsThenStoredWidths()
{
    test::TestEnv env;
    auto makeGrid = [] {
        auto* g = new ui::Grid;
        g->setFormatString(QStringLiteral("<a|<b|<c|<d|<e|<f|<g|<h"));
        return g;
    };
    std::unique_ptr<ui::Grid> first(makeGrid());
    // No stored row exists for key 101, so each column gets that key's default width.
    ui::GridWidthStore::read(*first, 101);
    const QVector<int> defaults = {600, 1200, 800, 2200, 2200, 2200, 2200, 2200};
    for (int k = 0; k < 8; ++k)
        QCOMPARE(first->colWidthTwips(k), defaults[k]);

    // The user narrows a column; the window closes and opens again.
    first->setColWidthTwips(3, 900);
    // Stores the widths as one row of 附表 under key 101.
    ui::GridWidthStore::write(*first, 101);
    std::unique_ptr<ui::Grid> second(makeGrid());
    // A fresh grid reads the stored 900 back, and untouched columns keep their defaults.
    ui::GridWidthStore::read(*second, 101);
    QCOMPARE(second->colWidthTwips(3), 900);
    QCOMPARE(second->colWidthTwips(0), 600);

    db::Db d(env.workingDb());
    db::Rows rows;
    QVERIFY(d.query("SELECT * FROM 附表", {}, rows));
    QCOMPARE(rows.size(), 1);
    // Column 0 holds the key and the following columns hold the widths in order. Grid column 3 is
    // therefore in column 4, and the slots past the grid's eight columns hold 0.
    QCOMPARE(rows[0].size(), 22);
    QCOMPARE(rows[0][0].toInt(), 101);
    QCOMPARE(rows[0][4].toInt(), 900);
    for (int k = 9; k <= 21; ++k)
        QCOMPARE(rows[0][k].toInt(), 0);

    // The inbox grid's fourth column keeps the width its window gave it.
    ui::Grid inbox;
    inbox.setFormatString(QStringLiteral("<a|<b|<c|<d"));
    inbox.setColWidthTwips(3, 4321);
    // Key 108 sets column 0 to 1500 but leaves column 3 at the 4321 set before the read.
    ui::GridWidthStore::read(inbox, 108);
    QCOMPARE(inbox.colWidthTwips(0), 1500);
    QCOMPARE(inbox.colWidthTwips(3), 4321);
}

void TstUi::gridWidths_failuresLeaveTheGridAlone()
{
    test::TestEnv env(test::TestEnv::Database::None); // no working database at all
    ui::Grid grid;
    grid.setFormatString(QStringLiteral("<a|<b"));
    grid.setColWidthTwips(0, 777);
    ui::GridWidthStore::write(grid, 104);
    // With no working database, write creates no database file.
    QVERIFY(!QFile::exists(env.workingDb()));
    ui::GridWidthStore::read(grid, 104); // falls back to the defaults, reports nothing
    // 2800 is key 104's default for column 0, replacing the 777 set earlier.
    QCOMPARE(grid.colWidthTwips(0), 2800);
    QVERIFY(env.messages.shown.isEmpty());
}

void TstUi::keyFlow_enterMovesOnAfterItsCheck()
{
    test::TestEnv env(test::TestEnv::Database::None);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* name = ui::makeLineEdit(&window, "TxtName", 10);
    auto* phone = ui::makeLineEdit(&window, "TxtPhone", 20);
    auto* save = ui::makeButton(&window, "CmdSave", QStringLiteral("保存"));
    layout->addWidget(name);
    layout->addWidget(phone);
    layout->addWidget(save);
    bool nameOk = false;
    ui::KeyFlow keys(&window);
    // The check shows its own warning and returns false to keep focus on name. The message list
    // below holds only that text.
    keys.field(name, phone, true, [&] {
        if (!nameOk)
            ui::warn(QStringLiteral("姓名不能为空"));
        return nameOk;
    });
    // No check is given for phone, so Enter always moves on to save.
    keys.field(phone, save);
    // The spy shows whether the line box itself ever received Enter.
    QSignalSpy returned(name, &QLineEdit::returnPressed);
    QSignalSpy clicked(save, &QPushButton::clicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("a b"));
    QCOMPARE(name->text(), QStringLiteral("ab")); // space swallowed here
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(env.messages.texts(), QStringList{"姓名不能为空"});
    QVERIFY(name->hasFocus());
    nameOk = true;
    // Set directly rather than typed, so the blank stays in the text.
    phone->setText(QStringLiteral("010 1234"));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(phone->hasFocus());
    // Arriving by Enter selects the whole text of the next box.
    QCOMPARE(phone->selectedText(), QStringLiteral("010 1234"));
    QCOMPARE(returned.size(), 0); // Enter never reaches the field
    QTest::keyClick(phone, Qt::Key_Space);
    QCOMPARE(phone->text(), QStringLiteral(" ")); // not swallowed here: typing replaced the selection
    QTest::keyClick(phone, Qt::Key_Return);
    QVERIFY(save->hasFocus());
    QTest::keyClick(save, Qt::Key_Return); // a focused button is pressed by Enter
    QCOMPARE(clicked.size(), 1);
}

namespace {
// Runs python3 to read content.xml out of the .odt, which is a zip archive, and returns it decoded
// from UTF-8. It waits at most 30 seconds; if the process fails, the text is empty and the
// contains checks below fail.
QString odtContent(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                            "sys.stdout.buffer.write(z.read('content.xml'))"),
             path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

void TstUi::printViaWord_writesTheDocumentAndOpensIt()
{
    test::TestEnv env(test::TestEnv::Database::None);
    // Returns the path of the document written and asks the desktop to open it. env.opened holds
    // the URLs the code asked to open.
    const QString path = ui::PrintViaWord(QStringLiteral("2026-12-12 部门例会"), QStringLiteral("议程一；\r\n议程二"));
    // Kept in the documents folder under a name a person recognises.
    QCOMPARE(path, env.home() + QStringLiteral("/Documents/2026-12-12 部门例会-2026-12-12.odt"));
    QCOMPARE(env.opened.size(), 1);
    QCOMPARE(env.opened[0], QUrl::fromLocalFile(path));
    const QString xml = odtContent(path);
    QVERIFY2(xml.contains(QStringLiteral("2026-12-12 部门例会")), qPrintable(xml.left(400)));
    QVERIFY(xml.contains(QStringLiteral("议程一；")));
    QVERIFY(xml.contains(QStringLiteral("议程二")));
    // The body is set in SimSun at 11pt and not bold.
    QVERIFY(xml.contains(QStringLiteral("SimSun")));
    QVERIFY(xml.contains(QStringLiteral("11pt")));
    QVERIFY(!xml.contains(QStringLiteral("font-weight=\"bold\"")));
    QVERIFY(env.messages.shown.isEmpty());
}

void TstUi::userFiles_namesAndUnopenedFiles()
{
    test::TestEnv env(test::TestEnv::Database::None);
    const QString documents = env.home() + QStringLiteral("/Documents/");
    // A second file of the same day does not replace the first; a head of several lines or
    // with characters no file name holds still gives a name.
    const QString first = ui::PrintViaWord(QStringLiteral("标题"), QStringLiteral("内容"));
    // The same head on the same day gets " (2)" before .odt instead of overwriting the first file.
    const QString second = ui::PrintViaWord(QStringLiteral("标题"), QStringLiteral("内容"));
    // The slash and colon become underscores and only the first line is kept, giving a_b_c.
    const QString odd = ui::PrintViaWord(QStringLiteral("a/b:c\n第二行"), QStringLiteral("内容"));
    QCOMPARE(first, documents + QStringLiteral("标题-2026-12-12.odt"));
    QCOMPARE(second, documents + QStringLiteral("标题-2026-12-12 (2).odt"));
    QCOMPARE(odd, documents + QStringLiteral("a_b_c-2026-12-12.odt"));
    QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(second) && QFileInfo::exists(odd));

    // Where no program opens it, the user is told where the document is.
    env.openSucceeds = false;
    const QString unopened = ui::PrintViaWord(QStringLiteral("会议"), QStringLiteral("内容"));
    QVERIFY(QFileInfo::exists(unopened));
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QVERIFY(env.messages.last().text.contains(QStringLiteral("会议-2026-12-12.odt")));
    QVERIFY(env.messages.last().text.contains(env.home() + QStringLiteral("/Documents")));
}

void TstUi::chineseTranslations()
{
    // Returns true once the translations are installed. The button texts are checked with
    // startsWith because they may carry a shortcut suffix.
    QVERIFY(ui::installChineseTranslations());
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("退出吗？"), QMessageBox::Yes | QMessageBox::No);
    QVERIFY(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    QVERIFY(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    QMessageBox ok(QMessageBox::NoIcon, QString(), QStringLiteral("好"), QMessageBox::Ok);
    QVERIFY(ok.button(QMessageBox::Ok)->text().startsWith(QStringLiteral("确定")));
    // The program's own file dialog (the one a desktop without a portal shows).
    QFileDialog dialog;
    // Without a native dialog, Qt builds its own widgets, so findChild can reach the button box.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QVERIFY(buttons->button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("取消")));
}

void TstUi::messageBoxesShowTheProgramsName()
{
    // The display name set here is the text fitTitle has to make room for.
    QApplication::setApplicationDisplayName(QStringLiteral("Velnori"));
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("好"), QMessageBox::Ok);
    const int bare = box.sizeHint().width();
    ui::fitTitle(box);
    const int nameWidth = box.fontMetrics().horizontalAdvance(QStringLiteral("Velnori"));
    QVERIFY(box.sizeHint().width() > bare);
    // The box must grow beyond its own hint to at least the name's width plus eight average
    // characters.
    QVERIFY(box.sizeHint().width() >= nameWidth + 8 * box.fontMetrics().averageCharWidth());
}

void TstUi::leftChars_neverSplitsACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("kept");
    // Outside the BMP, this character takes two UTF-16 units.
    const QString ext = QString::fromUcs4(U"\U00020BB7"); // 𠮷, a name character outside the BMP
    QTest::newRow("plain") << QStringLiteral("张三李四") << 2 << QStringLiteral("张三");
    // 王 plus this character is 3 units, so a limit of 3 keeps both, while a limit of 2 would cut
    // the pair and keeps only 王.
    QTest::newRow("cut after a whole pair") << (QStringLiteral("王") + ext) << 3 << (QStringLiteral("王") + ext);
    QTest::newRow("cut inside a pair") << (QStringLiteral("王") + ext) << 2 << QStringLiteral("王");
    // The emoji takes units 2 and 3, so a limit of 3 would split it and it is dropped whole.
    QTest::newRow("emoji") << QStringLiteral("ab😀c") << 3 << QStringLiteral("ab");
    QTest::newRow("short") << QStringLiteral("ab") << 10 << QStringLiteral("ab");
}

void TstUi::leftChars_neverSplitsACharacter()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, kept);
    QCOMPARE(ui::leftChars(text, limit), kept);
    // The notes boxes cut a longer paste the same way.
    QWidget parent;
    // The notes box cuts the pasted text with the same rule as leftChars.
    QPlainTextEdit* notes = ui::makeNotes(&parent, "TxtNotes", limit);
    notes->setPlainText(text);
    QCOMPARE(notes->toPlainText(), kept);
    // So do the line boxes, whose limit counts UTF-16 units.
    QLineEdit* line = ui::makeLineEdit(&parent, "TxtLine", limit);
    line->insert(text);
    QCOMPARE(line->text(), kept);
}

QTEST_MAIN(TstUi)
#include "tst_ui.moc"
