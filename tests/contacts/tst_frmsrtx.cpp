// The birthday reminder list FrmSrtx: rebuilt and listed on opening (in month-day text order,
// with its count line and the builder's message), printed to a spreadsheet read back with
// openpyxl, the mail window opened from it, and its exit storing the grid widths.

#include "contacts/birthdayreminders.h"
#include "contacts/frmsrtx.h"
#include "birthdaydata.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "ui/grid.h"
#include "ui/shared.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace bdtest;

namespace {

// Owns one FrmSrtx, created and shown for the test and deleted at scope end unless it has already
// destroyed itself.
struct Win {
    QPointer<FrmSrtx> w;
    Win()
    {
        w = new FrmSrtx;
        ui::showFunctionWindow(w);
    }
    ~Win() { delete w.data(); }
    ui::Grid* grid() const { return test::child<ui::Grid>(w, QStringLiteral("MSFGrid")); }
    QString label() const { return test::child<QLabel>(w, QStringLiteral("LabSrtx"))->text(); }
    void click(const char* name) const
    {
        QTest::mouseClick(test::child<QPushButton>(w, QString::fromUtf8(name)), Qt::LeftButton);
    }
    // Collects every column of each data row, from row 1 to dataRowCount.
    QVector<QStringList> lines() const
    {
        QVector<QStringList> out;
        for (int i = 1; i <= grid()->dataRowCount(); ++i) {
            QStringList line;
            for (int j = 0; j < grid()->columnCount(); ++j)
                line << grid()->text(i, j);
            out << line;
        }
        return out;
    }
};

// Christmas with a horizon of 60 days: birthdays from 25 December to 23 February.
bool storeWinterBirthdays(test::TestEnv& env)
{
    // 孙八, born in June, is outside the horizon and must not be listed.
    env.clock = QDateTime(QDate(2026, 12, 25), QTime(9, 0));
    return setHorizon(60) && storeFriend("张三", "1980-12-30", 1, 0, {{"手机", "13900000001"}, {"宅电", "010-1"}})
        && storeFriend("李四", "1981-12-30", 1) && storeFriend("王五", "1982-01-02", 1)
        && storeFriend("赵六", "1983-01-10", 1) && storeFriend("钱七", "1984-02-01", 1)
        && storeFriend("孙八", "1985-06-01", 1)
        && storeRelative("王五", "小王", "2001-02-01", 1, "妻子", {{"手机", "13800000002"}, {"电话", "021-2"}});
}

// The month-day text is not zero-padded, so ordering by text gives "1-10" < "1-2" < "12-30" <
// "2-1". Within one day, names sort by pinyin: 李四 (li) before 张三 (zhang), and 钱七 (qian) before 小王
// (xiao). People with no contact details show empty phone cells.
const QVector<QStringList> kWinterLines = {
    {"1-10", "赵六", "男", "", "", "朋友"},
    {"1-2", "王五", "男", "", "", "朋友"},
    {"12-30", "李四", "男", "", "", "朋友"},
    {"12-30", "张三", "男", "13900000001", "010-1", "朋友"},
    {"2-1", "钱七", "男", "", "", "朋友"},
    {"2-1", "小王", "女", "13800000002", "021-2", "王五的妻子"},
};

} // namespace

class TstFrmSrtx : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithOrderedListCountAndMessage();
    void orderIsTheDatabasesPinyinOrder();
    void withoutRemindersSaysSo_data();
    void withoutRemindersSaysSo();
    void printCopiesListToSheet();
    void sendOpensMailWindowAndWaitsForIt();
    void exitStoresWidthsAndClears();
};

void TstFrmSrtx::opensWithOrderedListCountAndMessage()
{
    test::TestEnv env;
    QVERIFY(storeWinterBirthdays(env));
    Win win;
    QCOMPARE(win.w->windowTitle(), QStringLiteral("生日提醒"));
    // By the month-day text, then the name by pinyin: 1-10 before 1-2, 12-30 before 2-1.
    QCOMPARE(win.lines(), kWinterLines);
    // On opening, the list is rebuilt, and the builder's message shows the horizon and the count:
    // 60 days, 6 people. The grid's fifth header is 联系电话, while the printed sheet says 电话.
    QCOMPARE(win.label(), QStringLiteral("有 6 条 生日提醒记录"));
    QCOMPARE(env.messages.texts(), QStringList{birthdays::countMessage(60, 6)});
    QCOMPARE(win.grid()->formatString(), QStringLiteral("<生日|<姓名|<性别|<手机|<联系电话|<说明"));
}

// The list orders its rows itself, exactly as ORDER BY 生日, 姓名 COLLATE PINYIN orders them:
// awkward names on a few shared days, inserted in no particular order.
void TstFrmSrtx::orderIsTheDatabasesPinyinOrder()
{
    test::TestEnv env;
    env.clock = QDateTime(QDate(2026, 12, 25), QTime(9, 0));
    QVERIFY(setHorizon(60));
    // The names mix cases, digits, full-width and accented letters, an emoji and a space. i % 3
    // spreads them over three days, six on the first and five on each of the others. That makes
    // the grid's own ordering meet the database's PINYIN collation on shared days.
    const QStringList names = {"王五10", "Zhang", "阿三", "zhang", "王五2", "长江", "啊", "1号", "Ａ君", "章",
                               "张", "😀", "ab c", "abc", "Ö", "o"};
    const QStringList days = {"1980-12-30", "1981-01-02", "1982-01-10"};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(storeFriend(names[i], days[i % days.size()], 1));
    Win win;
    QCOMPARE(win.grid()->dataRowCount(), names.size());
    // Both sides are compared as joined text, and the SQL trims each field as the grid does.
    QCOMPARE(test::joinedRows(*win.grid()),
             test::joinedRows(QStringLiteral("SELECT trim(生日), trim(姓名), trim(性别), trim(手机), trim(宅电), trim(说明)"
                                             " FROM 生日提醒 ORDER BY 生日, 姓名 COLLATE PINYIN")));
}

// Both rows leave nothing to list. With a 10-day horizon from 1 June, the 30 December birthday is
// not due. With no saved settings, no reminder table has been built yet.
void TstFrmSrtx::withoutRemindersSaysSo_data()
{
    QTest::addColumn<bool>("settings");
    QTest::newRow("nobody due") << true;
    QTest::newRow("settings never saved: no table built yet") << false;
}

void TstFrmSrtx::withoutRemindersSaysSo()
{
    QFETCH(bool, settings);
    test::TestEnv env;
    env.clock = QDateTime(QDate(2027, 6, 1), QTime(9, 0));
    QVERIFY(storeFriend("张三", "1980-12-30", 1));
    if (settings)
        QVERIFY(setHorizon(10));
    Win win;
    QCOMPARE(win.grid()->dataRowCount(), 0);
    // Both cases show only the label, with no message, and printing then opens no file.
    QCOMPARE(win.label(), QStringLiteral("没有生日提醒记录"));
    QVERIFY(env.messages.shown.isEmpty());
    win.click("CmdPint");
    QVERIFY(env.opened.isEmpty());
}

void TstFrmSrtx::printCopiesListToSheet()
{
    test::TestEnv env;
    QVERIFY(storeWinterBirthdays(env));
    Win win;
    win.click("CmdPint");
    QCOMPARE(env.opened.size(), 1);
    const QString path = env.opened.first().toLocalFile();
    const Workbook book = readWorkbook(path);
    QFile::remove(path);
    QCOMPARE(book.rows.size(), 2 + kWinterLines.size());
    QCOMPARE(book.rows[0].first(), QStringLiteral("生日提醒清单"));
    // The title spans A1:F1, over exactly the six columns of the header and the data.
    QCOMPARE(book.merged, QStringList{"A1:F1"});
    QCOMPARE(book.rows[1], (QStringList{"生日", "姓名", "性别", "手机", "电话", "说明"}));
    QCOMPARE(book.rows.mid(2), kWinterLines);
    const QVector<double> widths = {9, 9, 6, 12, 12, 12};
    QCOMPARE(book.widths.size(), widths.size());
    for (int j = 0; j < widths.size(); ++j)
        QVERIFY2(qAbs(book.widths[j] - widths[j]) < 1.0, qPrintable(QString::number(j)));
    // CmdPint is enabled again after the print finishes.
    QVERIFY(test::child<QPushButton>(win.w, QStringLiteral("CmdPint"))->isEnabled());
}

void TstFrmSrtx::sendOpensMailWindowAndWaitsForIt()
{
    test::TestEnv env;
    QVERIFY(storeWinterBirthdays(env));
    Win win;
    win.click("CmdSend");
    // CmdSend opens FrmMail. Both the OpenedFrom global and the window's opener property carry
    // "SrtxM", and the list stays disabled until the mail window closes.
    QPointer<QWidget> mail = ui::openWindowNamed(QStringLiteral("FrmMail"));
    QVERIFY(mail);
    QCOMPARE(OpenedFrom, QStringLiteral("SrtxM"));
    QCOMPARE(mail->property(ui::kOpenerCodeProperty).toString(), QStringLiteral("SrtxM"));
    QVERIFY(!win.w->isEnabled());
    // The mail window (its stand-in until it is built) closes through its own exit.
    QTest::mouseClick(test::child<QPushButton>(mail, QStringLiteral("CmdExit")), Qt::LeftButton);
    // Closing the mail window enables the list again and clears OpenedFrom.
    QTRY_VERIFY(!mail);
    QVERIFY(win.w->isEnabled());
    QVERIFY(OpenedFrom.isEmpty());
}

void TstFrmSrtx::exitStoresWidthsAndClears()
{
    test::TestEnv env;
    QVERIFY(storeWinterBirthdays(env));
    {
        Win win;
        win.grid()->setColWidthTwips(1, 2000);
        // Both globals are set by hand so the test can see that the exit clears them.
        OpenedFrom = QStringLiteral("SrtxM");
        MailOpenedFrom = QStringLiteral("SMail");
        win.click("CmdExit");
        QTRY_VERIFY(!win.w);
    }
    QVERIFY(OpenedFrom.isEmpty());
    QVERIFY(MailOpenedFrom.isEmpty());
    // Widths are kept under key 112, with grid column j in field "0(j+1)". Column 1's 2000 twips
    // is therefore in "02", and the seventh field, beyond the six grid columns, holds 0.
    const db::Rows stored = rows(R"(SELECT "01","02","03","04","05","06","07" FROM 附表 WHERE "00" = 112)");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].value(1).toInt(), 2000);
    QCOMPARE(stored[0].value(6).toInt(), 0);
    // The next opening reads them back.
    Win again;
    QCOMPARE(again.grid()->colWidthTwips(1), 2000);
}

QTEST_MAIN(TstFrmSrtx)
#include "tst_frmsrtx.moc"
