// The contact window FrmFriend driven as a person drives it: typing with key events, Enter,
// clicks on buttons, grid lines and headings; checked against what lands in the database and
// what the window shows. Also the zodiac ranges and the spreadsheet export read back with
// openpyxl.

#include "contacts/frmfriend.h"
#include "contacts/zodiac.h"
#include "db/database.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "ui/grid.h"
#include "ui/shared.h"
#include "ui/sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

using test::answerPassword;
using test::count;
using test::exec;
using test::kSuperUser;
using test::rows;
using test::topLevel;
using test::value;

// A friend written straight into the table, as a stored record looks.
void storeFriend(const QString& name, const QVariantMap& fields = {})
{
    // The names must stay in the table's column order, because the INSERT below fills its 18
    // placeholders by position. Index k in a row read back with SELECT * is column k here: 0 is
    // 姓名, 11 is 生日, 12 is 星座, 16 is 标志, 17 is 提醒.
    const QStringList columns = {"姓名", "性别", "手机", "传呼", "宅电", "单位", "邮编", "单电", "职务",
                                 "单地", "住址", "生日", "星座", "网址", "信箱", "补充", "标志", "提醒"};
    QVariantList values;
    // An entry in fields overrides the default, even for 姓名, so the name argument is used only
    // when fields has no 姓名. For example, storeFriend("甲", {{"手机", "1"}}) stores 手机 "1", 性别 "女",
    // 生日 "1900-01-01", 标志 0 and two blanks in 单位.
    for (const QString& c : columns) {
        if (fields.contains(c))
            values << fields.value(c);
        else if (c == "姓名")
            values << name;
        else if (c == "性别")
            values << QStringLiteral("女");
        else if (c == "生日")
            values << QStringLiteral("1900-01-01");
        else if (c == "标志" || c == "提醒")
            values << 0;
        else
            values << QStringLiteral("  ");
    }
    // The placeholder count has to equal columns.size(). A column added to the table needs a name
    // above and another "?" here.
    exec(QStringLiteral("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), values);
}

// ---------------------------------------------------------------- the window

struct Win : test::Driver {
    // Each test builds its own Win inside its own TestEnv. The window therefore starts from
    // whatever database rows the test stored before this line, as friendsListSort and search rely
    // on.
    Win() { open(new FrmFriend); }

    // The pages are found by index: 0 is 亲友资料, 1 is 亲友家庭 and 2 is 个人性格参考, as buttonsAndPages
    // checks.
    QTabWidget* tabs() const { return c<QTabWidget>(QStringLiteral("SSTab1")); }
    // Chooses a friend from the list by name.
    void choose(const QString& name) const
    {
        // Page 0 is made current before the list grid is read and clicked.
        tabs()->setCurrentIndex(0);
        // indexOf gives -1 for a missing name, so row becomes 0 and the check below fails with the
        // name as its message. A match at list index 2 becomes row 3, because this file passes the
        // first data row to clickRow as 1.
        const int row = int(column(QStringLiteral("MSFGrid0"), 0).indexOf(name)) + 1;
        // A failing QVERIFY2 returns only from choose. The calling test has its failure recorded
        // but keeps running.
        QVERIFY2(row > 0, qPrintable(name));
        clickRow(QStringLiteral("MSFGrid0"), row);
    }
    // A new friend entered in the boxes and saved.
    void saveFriend(const QString& name, const QMap<QString, QString>& boxes = {}) const
    {
        // 清屏 runs first so every other box starts from its reset value: empty, 女 for the sex,
        // 1900-1-1 for the birthday.
        click(QStringLiteral("CmdQcls"));
        // The name is typed as key events, so it passes through the box's key handling.
        // friendKeyTable shows that this handling drops spaces. The other boxes are filled with
        // set.
        type(QStringLiteral("TxtName"), name);
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            set(it.key(), it.value());
        // The result of the save is not checked here. Callers read env.messages and the tables
        // themselves.
        click(QStringLiteral("CmdSave"));
    }
    void saveRelative(const QString& name, const QMap<QString, QString>& boxes = {}) const
    {
        // saveRelative neither resets the page nor chooses a friend. relativesPerFriend shows that
        // a relative save with no friend chosen stores nothing and says nothing, so callers choose
        // a friend and switch to page 1 first.
        type(QStringLiteral("TxtQyname"), name);
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            set(it.key(), it.value());
        click(QStringLiteral("CmdQybc"));
    }
};

// Reads an .xlsx back with openpyxl.
QJsonObject readWorkbook(const QString& path)
{
    // The script prints one JSON object describing the active sheet. Its value rows still contain
    // merged cells, so every row keeps the sheet's full width. The style sets (types, formats,
    // fonts) skip MergedCell objects, so only real cells count.
    static const char script[] = R"PY(
import json, sys, openpyxl
from openpyxl.utils import get_column_letter
ws = openpyxl.load_workbook(sys.argv[1]).active
# The covered cells of a merged range carry no style of their own in openpyxl.
cells = [c for row in ws.iter_rows() for c in row if type(c).__name__ != "MergedCell"]
out = {
    "max_row": ws.max_row,
    "max_col": ws.max_column,
    "merged": [str(r) for r in ws.merged_cells.ranges],
    "rows": [["" if c.value is None else str(c.value) for c in row] for row in ws.iter_rows()],
    "types": sorted({c.data_type for c in cells if c.value is not None}),
    "formats": sorted({c.number_format for c in cells}),
    "fonts": sorted({c.font.name for c in cells if c.value is not None}),
    "title_bold": bool(ws.cell(1, 1).font.b),
    "title_size": ws.cell(1, 1).font.sz,
    "title_align": ws.cell(1, 1).alignment.horizontal,
    "heading_bold": [bool(ws.cell(2, j).font.b) for j in range(1, ws.max_column + 1)],
    "body_bold": bool(ws.cell(3, 1).font.b),
    "body_size": ws.cell(3, 1).font.sz,
    "widths": [ws.column_dimensions[get_column_letter(j)].width for j in range(1, ws.max_column + 1)],
}
print(json.dumps(out, ensure_ascii=False))
)PY";
    QProcess p;
    // python3 runs the script inline with -c, and the workbook path becomes sys.argv[1]. openpyxl
    // must be installed for any export test to pass.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A timeout of 60 seconds or a non-zero exit gives an empty object, after the stderr text is
    // logged. exportFriendsList detects this failure by checking for an empty book.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("openpyxl failed: %s", p.readAllStandardError().constData());
        return {};
    }
    // ensure_ascii=False makes the script write Chinese text as raw UTF-8, which QJsonDocument
    // reads back unchanged.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// strings turns a JSON array into a QStringList. A value that is not an array gives an empty list,
// and non-string elements become empty strings.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

} // namespace

// Each slot stands alone. It builds its own TestEnv and usually its own Win. The *_data slots feed
// rows to the slot of the same name.
class TstFrmFriend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controls_data();
    void controls();
    void buttonsAndPages();
    void saveWithEmptyOptionalFields();
    void duplicateNameRefusedSideRowsStay();
    void editUpdatesRecordBookmarkAndMail();
    void everyBoxHasItsOwnColumn();
    void validation_data();
    void validation();
    void validationOrder();
    void hiddenFriendsNeedThePassword();
    void deleteRemovesOnlyItsOwnRows();
    void friendKeyTable();
    void notesBoxKeys();
    void relativesPerFriend();
    void relativeValidationAndKeys();
    void relativeValidationOrder();
    void relativesSortAndRelationList();
    void zodiacRanges_data();
    void zodiacRanges();
    void zodiacCoversEveryDay();
    void personalityPage();
    void friendsListSort_data();
    void friendsListSort();
    void search();
    void searchWildcardsAreLiteral();
    void exportFriendsList();
    void exportSharedLayout();
    void linksAndHover();
    void itineraryAndGridWidths();
    void exitUnlocksTheMainWindow();
    void unreadableDatabase();
};

// ---------------------------------------------------------------- controls

void TstFrmFriend::controls_data()
{
    // Each row carries a box name, the caption of its buddy label, the box's maxLength, and the
    // text the box shows after its page's reset.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("reset");
    // Only the two birthday boxes have a non-empty reset text, "1900-1-1". The Qy boxes belong to
    // the family page.
    const struct { const char* name; const char* label; int max; const char* reset; } table[] = {
        {"TxtName", "姓名", 10, ""},     {"TxtHand", "手机", 15, ""},      {"TxtCall", "传呼", 20, ""},
        {"TxtZtel", "宅电", 20, ""},     {"TxtPhon", "单位电话", 20, ""},  {"TxtDwmc", "单位", 30, ""},
        {"TxtYzbm", "邮编", 10, ""},     {"TxtZwmc", "职务", 10, ""},      {"TxtDwdz", "单位住址", 30, ""},
        {"TxtDres", "家庭住址", 30, ""}, {"TxtDate", "生日", 10, "1900-1-1"}, {"TxtXzqk", "星座", 10, ""},
        {"TxtIeAd", "网址", 50, ""},     {"TxtMail", "信箱", 50, ""},
        {"TxtQyname", "姓名", 10, ""},   {"TxtQywork", "工作单位", 50, ""}, {"TxtQyzw", "职务", 12, ""},
        {"TxtQyhand", "手机", 15, ""},   {"TxtQycall", "传呼", 20, ""},    {"TxtQyte", "电话", 20, ""},
        {"TxtQysr", "生日", 10, "1900-1-1"}, {"TxtQyxz", "星座", 10, ""},
    };
    // Each row is tagged with the box's object name, so a failure reports which box it was.
    for (const auto& r : table)
        QTest::newRow(r.name) << QString::fromUtf8(r.name) << QString::fromUtf8(r.label) << r.max
                              << QString::fromUtf8(r.reset);
}

void TstFrmFriend::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(int, maxLength);
    QFETCH(QString, reset);
    test::TestEnv env;
    Win win;
    // e() looks the box up as a QLineEdit. A missing box or one of another type fails here.
    QLineEdit* box = win.e(name);
    QVERIFY(box);
    QCOMPARE(box->maxLength(), maxLength);
    // "12" gives the reset something to clear. Without it, an empty box would pass the comparison
    // trivially.
    win.set(name, QStringLiteral("12"));
    // Boxes whose names start with TxtQy are cleared by the family page's 清屏 (CmdQyqp), and all
    // others by CmdQcls. For example, TxtQysr goes through CmdQyqp and must read "1900-1-1"
    // afterwards.
    win.click(name.startsWith(QLatin1String("TxtQy")) ? QStringLiteral("CmdQyqp") : QStringLiteral("CmdQcls"));
    QCOMPARE(box->text(), reset);
    bool labelled = false;
    // A label counts only if both its buddy is this box and its text matches. A same-text label
    // buddied to another box does not count; 姓名 appears on both pages.
    for (QLabel* l : win.w->findChildren<QLabel*>())
        labelled = labelled || (l->buddy() == box && l->text() == label);
    QVERIFY2(labelled, qPrintable(label));
}

void TstFrmFriend::buttonsAndPages()
{
    test::TestEnv env;
    Win win;
    QCOMPARE(win.w->objectName(), QStringLiteral("FrmFriend"));
    QCOMPARE(win.w->windowTitle(), QStringLiteral("通讯录资料登录"));
    QCOMPARE(win.tabs()->tabText(0), QStringLiteral("亲友资料"));
    QCOMPARE(win.tabs()->tabText(1), QStringLiteral("亲友家庭"));
    QCOMPARE(win.tabs()->tabText(2), QStringLiteral("个人性格参考"));
    const std::pair<const char*, const char*> buttons[] = {
        {"CmdSave", "保存(&S)"}, {"CmdEdit", "修改(&E)"}, {"CmdSeek", "查询(&L)"}, {"CmdDele", "删除(&D)"},
        {"CmdQcls", "清屏(&Q)"}, {"CmdFixg", "性格"}, {"Command1", "导出(&L)"},
        {"CmdLxdl", "联系事项登记(&L)"}, {"CmdExit", "关闭(&E)"},
        {"CmdQybc", "保存(&B)"}, {"CmdQyxg", "修改(&X)"}, {"CmdQysc", "删除(&H)"}, {"CmdQyqp", "清屏(&C)"},
        {"CmdQygx", "性格查询"}, {"CmdGxwh", "关系维护(&G)"}, {"CmdQylx", "联系事项(M)"},
        {"CmdQyba", "返回首页(&F)"}, {"CmdBack", "返回首页"}, {"CmdBase", "返回次页"},
    };
    // The captions include the & mnemonic markers, so a changed shortcut letter fails here.
    for (const auto& [name, caption] : buttons)
        QCOMPARE(win.c<QPushButton>(QString::fromUtf8(name))->text(), QString::fromUtf8(caption));
    QCOMPARE(win.check("ChkZltx")->text(), QStringLiteral("提醒"));
    QCOMPARE(win.check("ChkBmsz")->text(), QStringLiteral("资料隐藏"));
    QCOMPARE(win.check("ChkQytx")->text(), QStringLiteral("提醒"));
    QVERIFY(win.c<QPlainTextEdit>("TxtQksm"));
    // TxtXgqk, TxtXzqk and TxtQyxz are read-only. Their text comes from the birthday or the 星座
    // table, never from typing.
    QVERIFY(win.c<QPlainTextEdit>("TxtXgqk")->isReadOnly());
    QVERIFY(win.e("TxtXzqk")->isReadOnly());
    QVERIFY(win.e("TxtQyxz")->isReadOnly());
    // There are eight headings for the friends list and seven for the relatives list.
    // exportFriendsList expects the same eight columns in the sheet.
    QCOMPARE(win.grid("MSFGrid0")->formatString(),
             QStringLiteral("<姓名|<性别|<手机号码|<传 呼|<单位电话|<单位|<邮政编码|>职务"));
    QCOMPARE(win.grid("MSFGrid1")->formatString(), QStringLiteral("<姓名|<性别|<关系|<手机号码|<电话|<单位|<职务"));

    // After a reset: 女 for the friend, 男 for a relative, the first relationship, the relative's
    // name box closed until a friend is chosen, the check boxes as they were.
    win.check("ChkZltx")->setChecked(true);
    // ChkZltx was ticked just before the reset, so the check below proves that 清屏 leaves check
    // boxes alone.
    win.click("CmdQcls");
    QCOMPARE(win.combo("CboXb")->currentText(), QStringLiteral("女"));
    QCOMPARE(win.combo("CboXb")->count(), 2);
    QCOMPARE(win.combo("CboQyxb")->currentText(), QStringLiteral("男"));
    // value() returns the first row of the query, so the relationship combo starts at the first
    // stored 关系.
    QCOMPARE(win.combo("CboQygxqk")->currentText(), value("SELECT 关系 FROM 关系"));
    // The combo holds exactly one entry per row of 关系.
    QCOMPARE(win.combo("CboQygxqk")->count(), count("SELECT count(*) FROM 关系"));
    // The relative's name box stays closed after a reset. It opens only once a friend is chosen,
    // as saveWithEmptyOptionalFields checks.
    QVERIFY(!win.e("TxtQyname")->isEnabled());
    QVERIFY(win.check("ChkZltx")->isChecked());
    QCOMPARE(win.tabs()->currentIndex(), 0);
    QCOMPARE(win.focused(), QStringLiteral("TxtName"));
}

// ---------------------------------------------------------------- save, edit, delete

void TstFrmFriend::saveWithEmptyOptionalFields()
{
    test::TestEnv env;
    Win win;
    // 网址 may already hold seeded rows, so the count before the save is the baseline.
    const int bookmarks = count("SELECT count(*) FROM 网址");
    win.saveFriend(QStringLiteral("张三"));
    // The joined message texts become the failure text, so an unexpected box shows what it said.
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));

    const db::Rows stored = rows("SELECT * FROM 亲友资料");
    QCOMPARE(stored.size(), 1);
    const QVariantList& r = stored.first();
    QCOMPARE(r.at(0).toString(), QStringLiteral("张三"));
    QCOMPARE(r.at(1).toString(), QStringLiteral("女"));
    // These are the optional text columns. Each one empty on screen is stored as two blanks, not
    // as NULL or "".
    for (int k : {2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15})
        QCOMPARE(r.at(k).toString(), QStringLiteral("  "));
    QCOMPARE(r.at(11).toString(), QStringLiteral("1900-01-01"));
    // The reset birthday 1900-01-01 falls in 魔羯座, the range that zodiacRanges also checks from 1-1
    // to 1-19.
    QCOMPARE(r.at(12).toString(), QStringLiteral("魔羯座"));
    QCOMPARE(r.at(16).toInt(), 0);
    QCOMPARE(r.at(17).toInt(), 0);
    // No column of the stored row may be NULL, even the ones never typed into.
    for (int k = 0; k < r.size(); ++k)
        QVERIFY2(!r.at(k).isNull(), qPrintable(QString::number(k)));
    // No web or mail address: no side rows.
    QCOMPARE(count("SELECT count(*) FROM 网址"), bookmarks);
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), 0);

    // The reset after the save lists the friend; choosing it reads the blanks back trimmed.
    QCOMPARE(win.e("TxtName")->text(), QString());
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("张三")});
    win.choose(QStringLiteral("张三"));
    QCOMPARE(win.e("TxtName")->text(), QStringLiteral("张三"));
    // The two stored blanks are trimmed on the way back, so each box shows empty.
    for (const char* box : {"TxtHand", "TxtCall", "TxtZtel", "TxtPhon", "TxtDwmc", "TxtYzbm", "TxtZwmc",
                            "TxtDwdz", "TxtDres", "TxtIeAd", "TxtMail"})
        QCOMPARE(win.e(box)->text(), QString());
    QCOMPARE(win.c<QPlainTextEdit>("TxtQksm")->toPlainText(), QString());
    // The birthday is stored zero-padded but shown without leading zeros: 1900-01-01 appears as
    // 1900-1-1.
    QCOMPARE(win.e("TxtDate")->text(), QStringLiteral("1900-1-1"));
    QCOMPARE(win.e("TxtXzqk")->text(), QStringLiteral("魔羯座"));
    // Choosing a friend opens the relative's name box that the reset had closed.
    QVERIFY(win.e("TxtQyname")->isEnabled());
    QCOMPARE(win.focused(), QStringLiteral("CmdEdit"));
}

void TstFrmFriend::duplicateNameRefusedSideRowsStay()
{
    test::TestEnv env;
    Win win;
    // The first save stores 手机 13900001111. The second save reuses the name with a different
    // phone, so the refusal can be told from an overwrite.
    win.saveFriend(QStringLiteral("李四"), {{"TxtHand", "13900001111"}});
    win.saveFriend(QStringLiteral("李四"), {{"TxtHand", "13800002222"},
                                          {"TxtIeAd", "http://li.example.com"},
                                          {"TxtMail", "li@example.com"}});
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("亲友资料的姓名系统已经登录，不能保存")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QCOMPARE(win.focused(), QStringLiteral("TxtName"));
    // The whole name is selected, so typing a new one replaces it.
    QCOMPARE(win.e("TxtName")->selectedText(), QStringLiteral("李四"));
    // The record is unchanged, but its bookmark, categories and mail row were written first.
    QCOMPARE(value("SELECT 手机 FROM 亲友资料 WHERE 姓名 = '李四'"), QStringLiteral("13900001111"));
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 1);
    // The bookmark row is keyed by 细类, which is the name plus 网页. Its columns are 0 the category
    // 个人网页, 2 the name, 3 the URL, 4 a single-blank note and 5 the flag 0.
    const db::Rows bookmark = rows("SELECT * FROM 网址 WHERE 细类 = '李四网页'");
    QCOMPARE(bookmark.size(), 1);
    QCOMPARE(bookmark.first().at(0).toString(), QStringLiteral("个人网页"));
    QCOMPARE(bookmark.first().at(2).toString(), QStringLiteral("李四"));
    QCOMPARE(bookmark.first().at(3).toString(), QStringLiteral("http://li.example.com"));
    QCOMPARE(bookmark.first().at(4).toString(), QStringLiteral(" "));
    QCOMPARE(bookmark.first().at(5).toInt(), 0);
    QCOMPARE(count("SELECT count(*) FROM 网细 WHERE 网细 = '李四网页'"), 1);
    QCOMPARE(value("SELECT 信箱 FROM 电子信箱 WHERE 名称 = '李四'"), QStringLiteral("li@example.com"));

    // A second friend with a web address: one 个人网页, one sub-category per friend.
    env.messages.clear();
    // The second friend gets its own 网细 row, but 网大 still holds one 个人网页 row, so the top category
    // is not duplicated.
    win.saveFriend(QStringLiteral("王五"), {{"TxtIeAd", "https://wang.example.com"}});
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(count("SELECT count(*) FROM 网大 WHERE 网大 = '个人网页'"), 1);
    QCOMPARE(count("SELECT count(*) FROM 网细 WHERE 网细 IN ('李四网页', '王五网页')"), 2);
    QCOMPARE(value("SELECT 网址 FROM 亲友资料 WHERE 姓名 = '王五'"), QStringLiteral("https://wang.example.com"));
}

void TstFrmFriend::editUpdatesRecordBookmarkAndMail()
{
    test::TestEnv env;
    Win win;
    win.saveFriend(QStringLiteral("赵六"), {{"TxtIeAd", "http://zhao.example.com"}, {"TxtMail", "zhao@old.com"}});
    win.choose(QStringLiteral("赵六"));
    win.set("TxtIeAd", QStringLiteral("https://zhao.example.org"));
    win.set("TxtMail", QStringLiteral("zhao@new.com"));
    win.set("TxtDwmc", QStringLiteral("某某公司"));
    // "1980-7-23" is stored as 1980-07-23, and the sign is recomputed to 狮子座, since 7-23 is where
    // that range starts in zodiacRanges.
    win.set("TxtDate", QStringLiteral("1980-7-23"));
    // The ticked ChkZltx is stored as 提醒 1.
    win.check("ChkZltx")->setChecked(true);
    win.click("CmdEdit");
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));

    const db::Rows r = rows("SELECT 单位, 生日, 星座, 网址, 信箱, 提醒, 手机 FROM 亲友资料 WHERE 姓名 = '赵六'");
    QCOMPARE(r.first().at(0).toString(), QStringLiteral("某某公司"));
    QCOMPARE(r.first().at(1).toString(), QStringLiteral("1980-07-23"));
    QCOMPARE(r.first().at(2).toString(), QStringLiteral("狮子座"));
    QCOMPARE(r.first().at(3).toString(), QStringLiteral("https://zhao.example.org"));
    QCOMPARE(r.first().at(4).toString(), QStringLiteral("zhao@new.com"));
    QCOMPARE(r.first().at(5).toInt(), 1);
    // 手机 was never typed, so the edit writes the two blanks, just as a save does.
    QCOMPARE(r.first().at(6).toString(), QStringLiteral("  "));
    // The friend's own bookmark (by 细类) follows; its note stays as the save wrote it.
    const db::Rows b = rows("SELECT 网址, 内容 FROM 网址 WHERE 细类 = '赵六网页'");
    QCOMPARE(b.size(), 1);
    QCOMPARE(b.first().at(0).toString(), QStringLiteral("https://zhao.example.org"));
    // The edit changes only the bookmark's URL. The note column keeps the single blank the save
    // wrote.
    QCOMPARE(b.first().at(1).toString(), QStringLiteral(" "));
    QCOMPARE(value("SELECT 信箱 FROM 电子信箱 WHERE 名称 = '赵六'"), QStringLiteral("zhao@new.com"));

    // Emptying the web box leaves the old bookmark as it was.
    win.choose(QStringLiteral("赵六"));
    // With the web box emptied, the friend's 网址 column becomes two blanks while the bookmark keeps
    // the previous URL.
    win.set("TxtIeAd", QString());
    win.click("CmdEdit");
    QCOMPARE(value("SELECT 网址 FROM 网址 WHERE 细类 = '赵六网页'"), QStringLiteral("https://zhao.example.org"));
    QCOMPARE(value("SELECT 网址 FROM 亲友资料 WHERE 姓名 = '赵六'"), QStringLiteral("  "));

    // A name that is not stored cannot be changed; its mail-book row is written before the check.
    win.click("CmdQcls");
    // The name is typed after a reset, so no friend is chosen when 修改 is pressed.
    win.type("TxtName", QStringLiteral("无此人"));
    win.set("TxtMail", QStringLiteral("wu@example.com"));
    win.click("CmdEdit");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("亲友资料的姓名系统没有登录，不能修改")});
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 1);
    // The mail-book row for the unknown name exists even though the record was refused.
    QCOMPARE(value("SELECT 信箱 FROM 电子信箱 WHERE 名称 = '无此人'"), QStringLiteral("wu@example.com"));
}

// One box of a stored record: its column, and the values a save and an edit put into it, as
// typed and as stored where the two differ. Read-only boxes are not typed into; check boxes
// take "1" or "0".
struct BoxColumn {
    // The box is found by object name with c(). shown() decides how its value is read.
    const char* box;
    // This is the column name used in the SELECT built by everyBoxHasItsOwnColumn. It is placed
    // into the SQL text unquoted.
    const char* column;
    const char* saved;
    // savedStored and editedStored are nullptr when the stored text equals the typed text.
    // stored() then falls back to the typed value.
    const char* savedStored;
    const char* edited;
    const char* editedStored;
};

// Every box of both pages with a value of its own, so that two boxes that trade columns on
// the way in or out show up.
const QVector<BoxColumn> kFriendBoxes = {
    {"TxtName", "姓名", "甲乙丙", nullptr, "甲乙丙", nullptr},
    {"CboXb", "性别", "男", nullptr, "女", nullptr},
    {"TxtHand", "手机", "13900000001", nullptr, "13900000011", nullptr},
    {"TxtCall", "传呼", "12800000002", nullptr, "12800000012", nullptr},
    {"TxtZtel", "宅电", "01000000003", nullptr, "01000000013", nullptr},
    {"TxtDwmc", "单位", "甲单位", nullptr, "乙单位", nullptr},
    {"TxtYzbm", "邮编", "100005", nullptr, "100015", nullptr},
    {"TxtPhon", "单电", "01000000006", nullptr, "01000000016", nullptr},
    {"TxtZwmc", "职务", "甲职务", nullptr, "乙职务", nullptr},
    {"TxtDwdz", "单地", "甲单位地址", nullptr, "乙单位地址", nullptr},
    {"TxtDres", "住址", "甲家庭住址", nullptr, "乙家庭住址", nullptr},
    {"TxtDate", "生日", "1980-7-23", "1980-07-23", "1991-3-5", "1991-03-05"},
    {"TxtXzqk", "星座", "狮子座", nullptr, "双鱼座", nullptr},
    {"TxtIeAd", "网址", "http://jia.example.com", nullptr, "https://yi.example.com", nullptr},
    {"TxtMail", "信箱", "jia@example.com", nullptr, "yi@example.com", nullptr},
    {"TxtQksm", "补充", "甲补充", nullptr, "乙补充", nullptr},
    {"ChkBmsz", "标志", "1", nullptr, "0", nullptr},
    {"ChkZltx", "提醒", "0", nullptr, "1", nullptr},
};
// The first row maps the friend's name to the 亲友 column. Together with 姓名 it forms the WHERE key,
// so neither changes between save and edit. The birthdays give 双子座 (6-1) and 魔羯座 (12-25); those
// sign boxes are read-only and are only compared.
const QVector<BoxColumn> kRelativeBoxes = {
    {"TxtName", "亲友", "甲乙丙", nullptr, "甲乙丙", nullptr},
    {"TxtQyname", "姓名", "丁戊", nullptr, "丁戊", nullptr},
    {"CboQyxb", "性别", "女", nullptr, "男", nullptr},
    {"CboQygxqk", "关系", "表姐", nullptr, "表哥", nullptr},
    {"TxtQywork", "单位", "丁单位", nullptr, "戊单位", nullptr},
    {"TxtQyzw", "职务", "丁职务", nullptr, "戊职务", nullptr},
    {"TxtQyhand", "手机", "13700000001", nullptr, "13700000011", nullptr},
    {"TxtQycall", "传呼", "12700000002", nullptr, "12700000012", nullptr},
    {"TxtQyte", "电话", "02000000003", nullptr, "02000000013", nullptr},
    {"TxtQysr", "生日", "2001-6-1", "2001-06-01", "2002-12-25", "2002-12-25"},
    {"TxtQyxz", "星座", "双子座", nullptr, "魔羯座", nullptr},
    {"ChkQytx", "提醒", "1", nullptr, "0", nullptr},
};

// typed picks the edit value on the second pass and the save value on the first.
QString typed(const BoxColumn& b, bool edited) { return QString::fromUtf8(edited ? b.edited : b.saved); }
QString stored(const BoxColumn& b, bool edited)
{
    // For example, TxtDate saved gives "1980-07-23" from savedStored, TxtHand saved gives
    // "13900000001" through typed, and 1991-3-5 on the edit pass gives 1991-03-05 and sign 双鱼座.
    const char* s = edited ? b.editedStored : b.savedStored;
    return s ? QString::fromUtf8(s) : typed(b, edited);
}

// What a box shows, check boxes as "1" or "0".
QString shown(QWidget* box)
{
    // A check box reads as "1" or "0", so it compares with the integer text the SELECT returns.
    if (auto* check = qobject_cast<QCheckBox*>(box))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* notes = qobject_cast<QPlainTextEdit*>(box))
        return notes->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    // Any widget that is not a check box, notes box or combo is read as a QLineEdit.
    return qobject_cast<QLineEdit*>(box)->text();
}

void TstFrmFriend::everyBoxHasItsOwnColumn()
{
    test::TestEnv env;
    Win win;
    const QString name = QStringLiteral("甲乙丙");
    // A page's record: its boxes, table and key, its save and edit buttons, and how it is
    // loaded back into the boxes (a click on its list).
    struct Page {
        // The page holds a reference to the global table, which outlives the loop.
        const QVector<BoxColumn>& boxes;
        QString table, where;
        QVariantList key;
        const char* save;
        const char* edit;
        std::function<void()> load;
    };
    // The friend page comes first. Its load chooses the friend, and the relative page needs that
    // friend chosen to save or load.
    const Page pages[] = {
        {kFriendBoxes, QStringLiteral("亲友资料"), QStringLiteral("姓名 = ?"), {name}, "CmdSave", "CmdEdit",
         [&] { win.choose(name); }},
        {kRelativeBoxes, QStringLiteral("亲属资料"), QStringLiteral("亲友 = ? AND 姓名 = ?"),
         {name, QStringLiteral("丁戊")}, "CmdQybc", "CmdQyxg",
         [&] {
             // Only one relative exists, so row 1 of MSFGrid1 is always that relative.
             win.tabs()->setCurrentIndex(1);
             win.clickRow(QStringLiteral("MSFGrid1"), 1);
         }},
    };
    // Saved, then edited, with a distinct value in every box: the friend first, then one of
    // its relatives (the friend is chosen when its page was loaded back).
    win.click("CmdQcls");
    // The first pass saves with the saved values. The second pass loads the record and edits it
    // with the edited values, so a column swap shows up in both directions.
    for (const bool edited : {false, true}) {
        for (const Page& page : pages) {
            // On the save pass the page is only shown; &page == pages is true for the friend page.
            // On the edit pass, loading first puts the record and the chosen friend in place.
            if (edited)
                page.load();
            else
                win.tabs()->setCurrentIndex(&page == pages ? 0 : 1);
            for (const BoxColumn& b : page.boxes) {
                QWidget* box = win.c(QString::fromUtf8(b.box));
                // Check boxes are set directly. Read-only line edits (TxtXzqk, TxtQyxz) are
                // skipped, because their value comes from the birthday. Combos and the notes box
                // are not line edits, so they are set.
                if (auto* check = qobject_cast<QCheckBox*>(box))
                    check->setChecked(typed(b, edited) == QLatin1String("1"));
                else if (auto* line = qobject_cast<QLineEdit*>(box); !line || !line->isReadOnly())
                    win.set(QString::fromUtf8(b.box), typed(b, edited));
            }
            win.click(QString::fromUtf8(edited ? page.edit : page.save));
            QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));
            // Each column holds its own box's value (read with SQL), and each box shows it
            // again when the record is loaded.
            for (const BoxColumn& b : page.boxes) {
                const QString column = QString::fromUtf8(b.column);
                // For example, on the friend page: SELECT 生日 FROM 亲友资料 WHERE 姓名 = ? with key
                // {甲乙丙}. On the relative page the WHERE has two placeholders for 亲友 and 姓名.
                const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, page.table, page.where);
                // Appending the column name to both sides makes a failure report which column
                // differs.
                QCOMPARE(value(sql, page.key) + '/' + column, stored(b, edited) + '/' + column);
            }
            // After reloading, the boxes are compared with the typed text, not the stored text,
            // because the date reads back unpadded.
            page.load();
            for (const BoxColumn& b : page.boxes) {
                const QString box = QString::fromUtf8(b.box);
                QCOMPARE(shown(win.c(box)) + '/' + box, typed(b, edited) + '/' + box);
            }
        }
    }
    // One row in each table proves that both edits updated in place instead of inserting.
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 1);
    QCOMPARE(count("SELECT count(*) FROM 亲属资料"), 1);
}

void TstFrmFriend::validation_data()
{
    // box, typed value, the message (empty: accepted), the stored column and its value.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("input");
    // An empty message means the save must succeed. The column and stored fields are then read
    // back.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    // Examples from the rows: 04-1-5 and 2004/1/5 are both stored as 2004-01-05. 2004-02-29 is
    // checked through its sign 双鱼座. A one-character name is refused, while one-character mail and
    // web texts are kept as typed. Quotes, % and _ are stored literally.
    const struct { const char* tag; const char* box; const char* input; const char* msg; const char* col; const char* stored; } t[] = {
        {"one-character name", "TxtName", "张", "输入姓名", "", ""},
        {"name with quote and wildcards", "TxtName", "O'王*%_#", "", "姓名", "O'王*%_#"},
        {"full-width name", "TxtName", "ＡＢＣ张", "", "姓名", "ＡＢＣ张"},
        {"ten-character name", "TxtName", "一二三四五六七八九十", "", "姓名", "一二三四五六七八九十"},
        {"empty sex", "CboXb", "", "选择输入性别", "", ""},
        {"one-character mail", "TxtMail", "a", "", "信箱", "a"},
        {"mail without @", "TxtMail", "ab.example.com", "信箱输入错误", "", ""},
        {"mail without dot", "TxtMail", "ab@example", "信箱输入错误", "", ""},
        {"mail with quote", "TxtMail", "o'neil@example.com", "", "信箱", "o'neil@example.com"},
        {"web without scheme", "TxtIeAd", "www.example.com", "网址输入错误", "", ""},
        {"web without dot", "TxtIeAd", "http://localhost", "网址输入错误", "", ""},
        {"web http", "TxtIeAd", "http://www.example.com", "", "网址", "http://www.example.com"},
        {"web https", "TxtIeAd", "https://www.example.com", "", "网址", "https://www.example.com"},
        {"date 2004-2-30", "TxtDate", "2004-2-30", "生日输入错误", "", ""},
        {"date empty", "TxtDate", "", "生日输入错误", "", ""},
        {"date letters", "TxtDate", "abc", "生日输入错误", "", ""},
        {"date 2004/1/5", "TxtDate", "2004/1/5", "", "生日", "2004-01-05"},
        {"date 04-1-5", "TxtDate", "04-1-5", "", "生日", "2004-01-05"},
        {"date 1900-1-1", "TxtDate", "1900-1-1", "", "生日", "1900-01-01"},
        {"date 2004-02-29", "TxtDate", "2004-02-29", "", "星座", "双鱼座"},
        {"date full-width", "TxtDate", "２００４-1-5", "生日输入错误", "", ""},
        {"full-width phone", "TxtHand", "１３９０１２３", "", "手机", "１３９０１２３"},
        {"web one character", "TxtIeAd", "x", "", "网址", "x"},
        {"notes with quote", "TxtQksm", "it's 100% #1", "", "补充", "it's 100% #1"},
        {"office address with quote", "TxtDwdz", "'; DROP TABLE 亲友资料; --", "", "单地",
         "'; DROP TABLE 亲友资料; --"},
    };
    for (const auto& r : t)
        QTest::newRow(r.tag) << QString::fromUtf8(r.box) << QString::fromUtf8(r.input) << QString::fromUtf8(r.msg)
                             << QString::fromUtf8(r.col) << QString::fromUtf8(r.stored);
}

void TstFrmFriend::validation()
{
    QFETCH(QString, box);
    QFETCH(QString, input);
    QFETCH(QString, message);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    test::TestEnv env;
    Win win;
    win.click("CmdQcls");
    // The name 测试 has two characters, enough to pass the name check, so only the box under test
    // can fail.
    win.set("TxtName", QStringLiteral("测试"));
    win.set(box, input);
    win.click("CmdSave");
    // On a refusal there is exactly one message, no row is stored, and the focus is on the box
    // that failed.
    if (!message.isEmpty()) {
        QCOMPARE(env.messages.texts(), QStringList{message});
        QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 0);
        QCOMPARE(win.focused(), box);
        return;
    }
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 1);
    // The column name is double-quoted as an SQL identifier.
    QCOMPARE(value(QStringLiteral("SELECT \"%1\" FROM 亲友资料").arg(column)), stored);
    // A one-character mail text has no @: no mail-book row.
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), stored.contains(u'@') && column == "信箱" ? 1 : 0);
}

// A record that fails every check: each save reports only the first failure, with its icon,
// focus and selection; mending that box brings up the next one.
void TstFrmFriend::validationOrder()
{
    // Every check fails at first: a one-character name, an empty sex, mail "ab", web without a
    // scheme, and 2004-2-30.
    test::TestEnv env;
    Win win;
    win.click("CmdQcls");
    win.set("TxtName", QStringLiteral("张"));
    win.set("CboXb", QString());
    win.set("TxtMail", QStringLiteral("ab"));
    win.set("TxtIeAd", QStringLiteral("www.x.com"));
    win.set("TxtDate", QStringLiteral("2004-2-30"));
    // The icons differ per check. The sex message has no icon, the others Information. selected is
    // nullptr where the selection is not checked.
    const struct { const char* message; ui::Icon icon; const char* focus; const char* selected; const char* mend; } steps[] = {
        {"输入姓名", ui::Icon::Information, "TxtName", nullptr, "张三"},
        {"选择输入性别", ui::Icon::None, "CboXb", nullptr, "男"},
        {"信箱输入错误", ui::Icon::Information, "TxtMail", "ab", "a@b.c"},
        {"网址输入错误", ui::Icon::Information, "TxtIeAd", "www.x.com", "http://x.com"},
        {"生日输入错误", ui::Icon::Information, "TxtDate", "2004-2-30", "2004-2-29"},
    };
    for (const auto& step : steps) {
        env.messages.clear();
        win.click("CmdSave");
        QCOMPARE(env.messages.texts(), QStringList{QString::fromUtf8(step.message)});
        QCOMPARE(env.messages.last().icon, step.icon);
        QCOMPARE(win.focused(), QString::fromUtf8(step.focus));
        // Only the mail, web and birthday steps check the selection. There the whole bad text is
        // selected.
        if (step.selected)
            QCOMPARE(win.e(step.focus)->selectedText(), QString::fromUtf8(step.selected));
        // The optional boxes hold their two blanks even when the record is refused.
        QCOMPARE(win.e("TxtHand")->text(), QStringLiteral("  "));
        QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 0);
        // Mending the focused box lets the next save reach the next check. The last mend,
        // 2004-2-29, gives 双鱼座.
        win.set(step.focus, QString::fromUtf8(step.mend));
    }
    env.messages.clear();
    win.click("CmdSave");
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));
    QCOMPARE(value("SELECT 生日 || '/' || 星座 FROM 亲友资料 WHERE 姓名 = '张三'"), QStringLiteral("2004-02-29/双鱼座"));
}

void TstFrmFriend::hiddenFriendsNeedThePassword()
{
    test::TestEnv env;
    // The password table gets a row whose second value is kSuperUser. That value is accepted
    // below, while 0000 is refused.
    exec("INSERT INTO 密码 VALUES ('1234', ?)", {kSuperUser});
    Win win;
    win.saveFriend(QStringLiteral("普通"));
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("普通")});

    // Refused, then cancelled: the box is cleared and the list stays the ordinary one.
    QTest::mouseClick(win.check("ChkBmsz"), Qt::LeftButton);
    // A click on 资料隐藏 asks for the password and disables the window until the answer.
    QVERIFY(!win.w->isEnabled());
    answerPassword(QStringLiteral("0000"));
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("密码输入错误")});
    // After a wrong answer the dialog stays for another try. Only the cancel ends it.
    answerPassword(QString(), false);
    QVERIFY(win.w->isEnabled());
    QVERIFY(!win.check("ChkBmsz")->isChecked());
    QCOMPARE(win.focused(), QStringLiteral("CmdSave"));
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("普通")});

    // Accepted: the box stays ticked and only hidden friends are listed (none yet).
    QTest::mouseClick(win.check("ChkBmsz"), Qt::LeftButton);
    answerPassword(kSuperUser);
    QVERIFY(win.w->isEnabled());
    QVERIFY(win.check("ChkBmsz")->isChecked());
    QCOMPARE(win.focused(), QStringLiteral("CmdSave"));
    // With the box ticked, the list shows only hidden friends, and none exist yet.
    QCOMPARE(win.grid("MSFGrid0")->dataRowCount(), 0);

    // A friend saved now is hidden, and so is its bookmark.
    win.saveFriend(QStringLiteral("隐藏"), {{"TxtIeAd", "http://hidden.example.com"}});
    // A friend saved while 资料隐藏 is ticked gets 标志 1, and its bookmark gets 标记 1.
    QCOMPARE(value("SELECT 标志 FROM 亲友资料 WHERE 姓名 = '隐藏'"), QStringLiteral("1"));
    QCOMPARE(value("SELECT 标记 FROM 网址 WHERE 细类 = '隐藏网页'"), QStringLiteral("1"));
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("隐藏")});
    // Searching with the box ticked finds only hidden friends.
    win.set("TxtIeAd", QStringLiteral("x"));
    win.click("CmdSeek");
    // With only the web box filled, the search lists every friend under the current flag, here the
    // hidden one.
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("隐藏")});

    // Unticking needs no password and lists the ordinary friends again; a search then never
    // shows the hidden one.
    QTest::mouseClick(win.check("ChkBmsz"), Qt::LeftButton);
    // Unticking opens no password window.
    QVERIFY(!topLevel(QStringLiteral("FrmJymm")));
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("普通")});
    win.click("CmdQcls");
    win.set("TxtIeAd", QStringLiteral("x"));
    win.click("CmdSeek");
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("普通")});
}

void TstFrmFriend::deleteRemovesOnlyItsOwnRows()
{
    test::TestEnv env;
    Win win;
    // The quote tests that the delete treats O'王 as one literal name and leaves O'王二, which starts
    // with the same text, alone.
    const QString quoted = QStringLiteral("O'王");
    win.saveFriend(quoted, {{"TxtIeAd", "http://o.example.com"}, {"TxtMail", "o@example.com"}});
    win.saveFriend(QStringLiteral("O'王二"), {{"TxtIeAd", "http://o2.example.com"}, {"TxtMail", "o2@example.com"}});
    // The relative rows are written directly with all 12 columns, one for each friend.
    exec("INSERT INTO 亲属资料 VALUES (?,'小明','男','儿子',' ',' ',' ',' ',' ','2000-01-01','魔羯座',0)", {quoted});
    exec("INSERT INTO 亲属资料 VALUES ('O''王二','小明','男','儿子',' ',' ',' ',' ',' ','2000-01-01','魔羯座',0)");
    // A mail row for a name with no friend record, which the delete must leave alone.
    exec("INSERT INTO 电子信箱 VALUES ('别人', 'x@example.com')");
    const int bookmarks = count("SELECT count(*) FROM 网址");

    // No: nothing happens.
    win.choose(quoted);
    // The queued No answers the next question only. The following 删除 goes through, as the counts
    // below show.
    env.messages.answer(ui::Answer::No);
    win.click("CmdDele");
    QCOMPARE(env.messages.last().text, QStringLiteral("确实要删除此条内容吗？"));
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(env.messages.last().buttons, ui::Buttons::YesNo);
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 2);

    win.click("CmdDele");
    QCOMPARE(count("SELECT count(*) FROM 亲友资料 WHERE 姓名 = ?", {quoted}), 0);
    QCOMPARE(count("SELECT count(*) FROM 亲属资料 WHERE 亲友 = ?", {quoted}), 0);
    QCOMPARE(count("SELECT count(*) FROM 网址 WHERE 细类 = ?", {quoted + "网页"}), 0);
    QCOMPARE(count("SELECT count(*) FROM 电子信箱 WHERE 名称 = ?", {quoted}), 0);
    // Nothing else: the other friend with its relative, bookmark and mail row, the other mail
    // row, the categories.
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 1);
    QCOMPARE(count("SELECT count(*) FROM 亲属资料"), 1);
    // Exactly one bookmark is gone, O'王's own. 王二's bookmark stays.
    QCOMPARE(count("SELECT count(*) FROM 网址"), bookmarks - 1);
    QCOMPARE(count("SELECT count(*) FROM 电子信箱"), 2);
    // The 网细 category row for the deleted friend stays.
    QCOMPARE(count("SELECT count(*) FROM 网细 WHERE 网细 = ?", {quoted + "网页"}), 1);
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("O'王二")});
    QCOMPARE(win.focused(), QStringLiteral("TxtName"));

    // A name that is not stored deletes nothing and says nothing; a name the record check
    // refuses deletes nothing either.
    env.messages.clear();
    // The question still comes for an unknown name, but nothing follows it.
    win.type("TxtName", QStringLiteral("无此人"));
    win.click("CmdDele");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("确实要删除此条内容吗？")});
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 1);
    env.messages.clear();
    // The one-character name shows the question first and 输入姓名 second, so the confirmation comes
    // before the name check.
    win.type("TxtName", QStringLiteral("O"));
    win.click("CmdDele");
    QCOMPARE(env.messages.texts(), (QStringList{QStringLiteral("确实要删除此条内容吗？"), QStringLiteral("输入姓名")}));
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 1);
}

// ---------------------------------------------------------------- keyboard

void TstFrmFriend::friendKeyTable()
{
    test::TestEnv env;
    Win win;
    win.click("CmdQcls");
    // Space never reaches a text box; a one-character name does not move on.
    win.type("TxtName", QStringLiteral("张"));
    // A one-character name keeps the focus on Enter.
    win.enter("TxtName");
    QCOMPARE(win.focused(), QStringLiteral("TxtName"));
    // test::type sends " 三 " as key events. Both spaces are swallowed, giving 张三.
    test::type(win.e("TxtName"), QStringLiteral(" 三 "));
    QCOMPARE(win.e("TxtName")->text(), QStringLiteral("张三"));
    win.enter("TxtName");
    QCOMPARE(win.focused(), QStringLiteral("CboXb"));
    // An emptied sex combo keeps the focus on Enter, just as the one-character name did.
    win.combo("CboXb")->clearEditText();
    win.enter("CboXb");
    QCOMPARE(win.focused(), QStringLiteral("CboXb"));
    win.type("CboXb", QStringLiteral("男"));
    win.enter("CboXb");

    // The plain chain, each box's whole text selected on entry.
    const QStringList chain = {"TxtHand", "TxtCall", "TxtZtel", "TxtDwmc", "TxtYzbm",
                               "TxtPhon", "TxtZwmc", "TxtDwdz", "TxtDres", "TxtDate"};
    // TxtCall is filled before the chain, so the check after it shows that Enter moves on without
    // touching the text.
    win.set("TxtCall", QStringLiteral("123"));
    // The loop stops before the last box: nine Enters move across ten boxes, ending on TxtDate.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QCOMPARE(win.focused(), chain.at(i));
        win.enter(chain.at(i));
    }
    QCOMPARE(win.focused(), QStringLiteral("TxtDate"));
    QCOMPARE(win.e("TxtCall")->text(), QStringLiteral("123"));

    // The birthday: a wrong date stays with its message; a right one gives the sign.
    win.type("TxtDate", QStringLiteral("2004-2-30"));
    // The message on Enter reads 生日登录错误, while the save's birthday check reads 生日输入错误.
    win.enter("TxtDate");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("生日登录错误")});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QCOMPARE(win.focused(), QStringLiteral("TxtDate"));
    QCOMPARE(win.e("TxtDate")->selectedText(), QStringLiteral("2004-2-30"));
    // 2004-3-21 is the first day of 白羊座, and the sign is filled in as the focus moves on.
    win.type("TxtDate", QStringLiteral("2004-3-21"));
    win.enter("TxtDate");
    QCOMPARE(win.e("TxtXzqk")->text(), QStringLiteral("白羊座"));
    QCOMPARE(win.focused(), QStringLiteral("TxtIeAd"));

    // Web: short texts become one blank; a scheme is needed (http:// or https://).
    env.messages.clear();
    win.type("TxtIeAd", QStringLiteral("www.example.com"));
    win.enter("TxtIeAd");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("网址输入错误")});
    QCOMPARE(win.focused(), QStringLiteral("TxtIeAd"));
    win.type("TxtIeAd", QStringLiteral("https://example.com"));
    win.enter("TxtIeAd");
    QCOMPARE(win.focused(), QStringLiteral("TxtMail"));
    // "a@bcd" is refused as a mail address, yet the shorter "a@b" below is not checked but
    // replaced by one blank.
    win.type("TxtMail", QStringLiteral("a@bcd"));
    win.enter("TxtMail");
    QCOMPARE(env.messages.last().text, QStringLiteral("信箱输入错误"));
    QCOMPARE(win.focused(), QStringLiteral("TxtMail"));
    win.type("TxtMail", QStringLiteral("a@b"));
    win.enter("TxtMail");
    QCOMPARE(win.e("TxtMail")->text(), QStringLiteral(" "));
    QCOMPARE(win.focused(), QStringLiteral("TxtQksm"));

    // Notes: Escape goes on to 提醒; space ticks it and moves on; Enter on 资料隐藏 goes to 保存.
    QTest::keyClick(win.c("TxtQksm"), Qt::Key_Escape);
    // Enter inserts line breaks in the notes box (notesBoxKeys), so Escape is the key that moves
    // on.
    QCOMPARE(win.focused(), QStringLiteral("ChkZltx"));
    QTest::keyClick(win.c("ChkZltx"), Qt::Key_Space);
    QVERIFY(win.check("ChkZltx")->isChecked());
    QCOMPARE(win.focused(), QStringLiteral("ChkBmsz"));
    // Enter on 资料隐藏 moves to 保存 without ticking the box, so no password is asked.
    win.enter("ChkBmsz");
    QCOMPARE(win.focused(), QStringLiteral("CmdSave"));
    QVERIFY(!win.check("ChkBmsz")->isChecked());

    // Enter on 保存 saves.
    env.messages.clear();
    // Enter on the button saves, just as a click does.
    win.enter("CmdSave");
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));
    const db::Rows r = rows("SELECT 性别, 传呼, 生日, 星座, 网址, 信箱, 提醒 FROM 亲友资料 WHERE 姓名 = '张三'");
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().at(0).toString(), QStringLiteral("男"));
    QCOMPARE(r.first().at(1).toString(), QStringLiteral("123"));
    QCOMPARE(r.first().at(2).toString(), QStringLiteral("2004-03-21"));
    QCOMPARE(r.first().at(3).toString(), QStringLiteral("白羊座"));
    QCOMPARE(r.first().at(4).toString(), QStringLiteral("https://example.com"));
    // The mail box showed one blank, but the record stores two, like any empty optional field.
    QCOMPARE(r.first().at(5).toString(), QStringLiteral("  "));
    // 提醒 1 comes from the space pressed on ChkZltx.
    QCOMPARE(r.first().at(6).toInt(), 1);
}

void TstFrmFriend::notesBoxKeys()
{
    test::TestEnv env;
    Win win;
    auto* notes = win.c<QPlainTextEdit>("TxtQksm");
    notes->setFocus();
    // Enter in an empty box leaves one blank and is swallowed.
    win.enter("TxtQksm");
    // The swallowed Enter leaves a single blank in the box instead of a line break.
    QCOMPARE(notes->toPlainText(), QStringLiteral(" "));
    QCOMPARE(win.focused(), QStringLiteral("TxtQksm"));
    // With a text, Enter is a line break; spaces are swallowed.
    notes->clear();
    // The space inside "a b" is swallowed, as in the text boxes, so the box holds "ab".
    test::type(notes, QStringLiteral("a b"));
    win.enter("TxtQksm");
    test::type(notes, QStringLiteral("c"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("ab\nc"));
    // The line break goes where the cursor stands.
    QTextCursor cursor = notes->textCursor();
    // Position 1 stands between a and b, so the break splits them: "a\nb\nc".
    cursor.setPosition(1);
    notes->setTextCursor(cursor);
    win.enter("TxtQksm");
    QCOMPARE(notes->toPlainText(), QStringLiteral("a\nb\nc"));
    // At most 1000 characters.
    notes->setPlainText(QString(1200, u'x'));
    // The limit holds even for text set by code, not only for typing: 1200 characters become 1000.
    QCOMPARE(notes->toPlainText().size(), 1000);
}

// ---------------------------------------------------------------- relatives

void TstFrmFriend::relativesPerFriend()
{
    test::TestEnv env;
    Win win;
    win.saveFriend(QStringLiteral("甲友"));
    win.saveFriend(QStringLiteral("乙友"));

    // With no friend chosen the relatives commands do nothing.
    win.e("TxtQyname")->setEnabled(true);
    // The name box is forced open to show that the save button itself refuses silently when no
    // friend is chosen.
    win.set("TxtQyname", QStringLiteral("小明"));
    win.click("CmdQybc");
    QCOMPARE(count("SELECT count(*) FROM 亲属资料"), 0);
    QVERIFY(env.messages.shown.isEmpty());

    win.choose(QStringLiteral("甲友"));
    win.tabs()->setCurrentIndex(1);
    // The relative's birthday 2010-6-1 is stored as 2010-06-01 with sign 双子座.
    win.saveRelative(QStringLiteral("小明"), {{"CboQygxqk", "儿子"}, {"TxtQysr", "2010-6-1"}});
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));
    win.choose(QStringLiteral("乙友"));
    win.tabs()->setCurrentIndex(1);
    win.saveRelative(QStringLiteral("小明"), {{"CboQygxqk", "侄子"}});
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));

    // PINYIN ordering puts 甲友 (jia) before 乙友 (yi), so r.at(0) is 甲友's relative. Columns are 0 亲友,
    // 2 性别, 3 关系, 4 to 8 phones, work and position, 9 生日 and 10 星座.
    const db::Rows r = rows("SELECT * FROM 亲属资料 ORDER BY 亲友 COLLATE PINYIN");
    QCOMPARE(r.size(), 2);
    QCOMPARE(r.at(0).at(0).toString(), QStringLiteral("甲友"));
    QCOMPARE(r.at(0).at(3).toString(), QStringLiteral("儿子"));
    QCOMPARE(r.at(0).at(9).toString(), QStringLiteral("2010-06-01"));
    QCOMPARE(r.at(0).at(10).toString(), QStringLiteral("双子座"));
    QCOMPARE(r.at(1).at(0).toString(), QStringLiteral("乙友"));
    // 乙友's relative was saved without a sex choice, so it took the reset value 男.
    QCOMPARE(r.at(1).at(2).toString(), QStringLiteral("男"));
    // Empty phones, work and position are one blank each.
    for (int k : {4, 5, 6, 7, 8})
        QCOMPARE(r.at(1).at(k).toString(), QStringLiteral(" "));
    // The relative's reset birthday is stored zero-padded, like the friend's.
    QCOMPARE(r.at(1).at(9).toString(), QStringLiteral("1900-01-01"));
    // The relatives grid lists only the chosen friend's relatives; 乙友 was chosen last.
    QCOMPARE(win.column("MSFGrid1", 0), QStringList{QStringLiteral("小明")});
    QCOMPARE(win.column("MSFGrid1", 2), QStringList{QStringLiteral("侄子")});

    // The same name twice under one friend is refused.
    win.saveRelative(QStringLiteral("小明"));
    // The refusal applies within one friend only. The same name under 甲友 was accepted above.
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("亲属资料的姓名系统已经登录，不能保存")});
    QCOMPARE(win.focused(), QStringLiteral("TxtQyname"));

    // Row click loads the relative; edit changes it for this friend only.
    env.messages.clear();
    // Clicking a relative's row switches to page 1, loads the boxes, and moves the focus to 修改.
    win.clickRow("MSFGrid1", 1);
    QCOMPARE(win.tabs()->currentIndex(), 1);
    QCOMPARE(win.e("TxtQyname")->text(), QStringLiteral("小明"));
    QCOMPARE(win.combo("CboQygxqk")->currentText(), QStringLiteral("侄子"));
    // The single blank stored for the phone reads back as an empty box.
    QCOMPARE(win.e("TxtQyte")->text(), QString());
    QCOMPARE(win.e("TxtQysr")->text(), QStringLiteral("1900-1-1"));
    QCOMPARE(win.focused(), QStringLiteral("CmdQyxg"));
    win.set("TxtQyte", QStringLiteral("010-12345678"));
    win.check("ChkQytx")->setChecked(true);
    win.click("CmdQyxg");
    QCOMPARE(value("SELECT 电话 FROM 亲属资料 WHERE 亲友 = '乙友'"), QStringLiteral("010-12345678"));
    QCOMPARE(value("SELECT 提醒 FROM 亲属资料 WHERE 亲友 = '乙友'"), QStringLiteral("1"));
    QCOMPARE(value("SELECT 电话 FROM 亲属资料 WHERE 亲友 = '甲友'"), QStringLiteral(" "));
    // Renaming through 修改 is refused: the name is the key, and 无此人 has no row.
    win.type("TxtQyname", QStringLiteral("无此人"));
    win.click("CmdQyxg");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("亲属资料的姓名系统没有登录，不能修改")});

    // Delete asks first, then removes this friend's relative only.
    env.messages.clear();
    // With 无此人 still in the box, 删除 asks first and then reports the name as not found.
    win.click("CmdQysc");
    QCOMPARE(env.messages.texts(), (QStringList{QStringLiteral("确实要删除此条好友家人内容吗？"),
                                                QStringLiteral("亲属资料的姓名系统没有登录，不能删除")}));
    // Reloading the row puts 小明 back into the name box before each delete attempt.
    win.clickRow("MSFGrid1", 1);
    env.messages.answer(ui::Answer::No);
    win.click("CmdQysc");
    QCOMPARE(count("SELECT count(*) FROM 亲属资料"), 2);
    win.clickRow("MSFGrid1", 1);
    win.click("CmdQysc");
    // Only 乙友's 小明 is deleted. 甲友's 小明 remains.
    QCOMPARE(count("SELECT count(*) FROM 亲属资料"), 1);
    QCOMPARE(value("SELECT 亲友 FROM 亲属资料"), QStringLiteral("甲友"));
    QCOMPARE(win.grid("MSFGrid1")->dataRowCount(), 0);

    // 返回首页 resets the page and shows the first one.
    win.click("CmdQyba");
    QCOMPARE(win.tabs()->currentIndex(), 0);
}

void TstFrmFriend::relativeValidationAndKeys()
{
    test::TestEnv env;
    Win win;
    win.saveFriend(QStringLiteral("甲友"));
    win.choose(QStringLiteral("甲友"));
    win.tabs()->setCurrentIndex(1);

    // Validation: name, relationship (one character is enough for the save), birthday.
    win.set("TxtQyname", QStringLiteral("明"));
    // The relative's name message has no icon, while the friend's 输入姓名 uses Information.
    win.click("CmdQybc");
    QCOMPARE(env.messages.last().text, QStringLiteral("输入姓名"));
    QCOMPARE(env.messages.last().icon, ui::Icon::None);
    win.set("TxtQyname", QStringLiteral("小明"));
    win.set("CboQygxqk", QString());
    win.click("CmdQybc");
    QCOMPARE(env.messages.last().text, QStringLiteral("输入与亲友关系"));
    QCOMPARE(win.focused(), QStringLiteral("CboQygxqk"));
    // A one-character relationship passes the save. On Enter, two characters are needed, as shown
    // below.
    win.set("CboQygxqk", QStringLiteral("子"));
    win.set("TxtQysr", QStringLiteral("2004-2-30"));
    win.click("CmdQybc");
    QCOMPARE(env.messages.last().text, QStringLiteral("家属的生日输入错误"));
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QCOMPARE(win.focused(), QStringLiteral("TxtQysr"));
    QCOMPARE(count("SELECT count(*) FROM 亲属资料"), 0);
    env.messages.clear();
    // 2004/12/22 is stored as 2004-12-22. The 22nd is the first day of 魔羯座 in zodiacRanges.
    win.set("TxtQysr", QStringLiteral("2004/12/22"));
    win.click("CmdQybc");
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));
    QCOMPARE(value("SELECT 关系 || '/' || 生日 || '/' || 星座 FROM 亲属资料"), QStringLiteral("子/2004-12-22/魔羯座"));

    // The key table: name, sex, relationship (two characters to move on), ... birthday, 提醒.
    win.type("TxtQyname", QStringLiteral("小 红"));
    // Spaces are swallowed as they are typed into the relative's name.
    QCOMPARE(win.e("TxtQyname")->text(), QStringLiteral("小红"));
    win.enter("TxtQyname");
    QCOMPARE(win.focused(), QStringLiteral("CboQyxb"));
    win.enter("CboQyxb");
    QCOMPARE(win.focused(), QStringLiteral("CboQygxqk"));
    // Enter with the one-character relationship 女 keeps the focus. 女儿 moves on.
    win.type("CboQygxqk", QStringLiteral("女"));
    win.enter("CboQygxqk");
    QCOMPARE(win.focused(), QStringLiteral("CboQygxqk"));
    win.type("CboQygxqk", QStringLiteral("女儿"));
    win.enter("CboQygxqk");
    for (const char* box : {"TxtQywork", "TxtQyzw", "TxtQyhand", "TxtQycall", "TxtQyte"}) {
        QCOMPARE(win.focused(), QString::fromUtf8(box));
        win.enter(box);
    }
    QCOMPARE(win.focused(), QStringLiteral("TxtQysr"));
    // Month 13 is refused on Enter with the same 生日登录错误 as the friend's box.
    win.type("TxtQysr", QStringLiteral("2004-13-1"));
    win.enter("TxtQysr");
    QCOMPARE(env.messages.last().text, QStringLiteral("生日登录错误"));
    QCOMPARE(win.focused(), QStringLiteral("TxtQysr"));
    win.type("TxtQysr", QStringLiteral("2004-8-23"));
    win.enter("TxtQysr");
    // 2004-8-23 is the first day of 处女座.
    QCOMPARE(win.e("TxtQyxz")->text(), QStringLiteral("处女座"));
    QCOMPARE(win.focused(), QStringLiteral("ChkQytx"));
    // Space ticks 提醒 and moves the focus to the save button in one key press.
    QTest::keyClick(win.c("ChkQytx"), Qt::Key_Space);
    QVERIFY(win.check("ChkQytx")->isChecked());
    QCOMPARE(win.focused(), QStringLiteral("CmdQybc"));
    win.enter("CmdQybc");
    QCOMPARE(value("SELECT 关系 || '/' || 星座 || '/' || 提醒 FROM 亲属资料 WHERE 姓名 = '小红'"),
             QStringLiteral("女儿/处女座/1"));
}

void TstFrmFriend::relativeValidationOrder()
{
    test::TestEnv env;
    Win win;
    win.saveFriend(QStringLiteral("甲友"));
    win.choose(QStringLiteral("甲友"));
    win.tabs()->setCurrentIndex(1);
    // All three checks fail at first: a one-character name, an empty relationship, and 2004-2-30.
    win.set("TxtQyname", QStringLiteral("明"));
    win.set("CboQygxqk", QString());
    win.set("TxtQysr", QStringLiteral("2004-2-30"));
    const struct { const char* message; ui::Icon icon; const char* focus; const char* selected; const char* mend; } steps[] = {
        {"输入姓名", ui::Icon::None, "TxtQyname", "明", "小明"},
        {"输入与亲友关系", ui::Icon::None, "CboQygxqk", nullptr, "子"},
        {"家属的生日输入错误", ui::Icon::Warning, "TxtQysr", "2004-2-30", "2004-2-29"},
    };
    for (const auto& step : steps) {
        env.messages.clear();
        win.click("CmdQybc");
        QCOMPARE(env.messages.texts(), QStringList{QString::fromUtf8(step.message)});
        QCOMPARE(env.messages.last().icon, step.icon);
        QCOMPARE(win.focused(), QString::fromUtf8(step.focus));
        if (step.selected)
            QCOMPARE(win.e(step.focus)->selectedText(), QString::fromUtf8(step.selected));
        // The relative's empty optional boxes show a single blank even after a refusal, where the
        // friend page shows two.
        QCOMPARE(win.e("TxtQyhand")->text(), QStringLiteral(" "));
        QCOMPARE(count("SELECT count(*) FROM 亲属资料"), 0);
        // The final mend 2004-2-29 is a valid leap day with sign 双鱼座.
        win.set(step.focus, QString::fromUtf8(step.mend));
    }
    env.messages.clear();
    win.click("CmdQybc");
    QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.texts().join('|')));
    QCOMPARE(value("SELECT 生日 || '/' || 星座 FROM 亲属资料"), QStringLiteral("2004-02-29/双鱼座"));
}

void TstFrmFriend::relativesSortAndRelationList()
{
    test::TestEnv env;
    Win win;
    // The friends are saved in reverse pinyin order. friendsOrder records the list so that sorting
    // the relatives can be shown to leave it unchanged.
    for (const char* name : {"乙友", "甲友"})
        win.saveFriend(QString::fromUtf8(name));
    const QStringList friendsOrder = win.column("MSFGrid0", 0);
    win.choose(QStringLiteral("甲友"));
    win.tabs()->setCurrentIndex(1);
    const std::pair<const char*, const char*> family[] = {{"安安", "女儿"}, {"博博", "儿子"}, {"晨晨", "妻子"}};
    for (const auto& [name, relation] : family)
        win.saveRelative(QString::fromUtf8(name), {{"CboQygxqk", QString::fromUtf8(relation)}});
    // 乙友's relative is stored directly. It must not appear while 甲友 is chosen.
    exec("INSERT INTO 亲属资料 VALUES ('乙友','丁丁','男','丈夫',' ',' ',' ',' ',' ','2000-01-01','魔羯座',0)");
    // By name pinyin: 安 an, 博 bo, 晨 chen.
    QCOMPARE(win.column("MSFGrid1", 0), (QStringList{"安安", "博博", "晨晨"}));
    // Sorting by heading 2 orders the relationships by pinyin: 儿子 er, 女儿 nv, 妻子 qi.
    win.clickHeading("MSFGrid1", 2);
    QCOMPARE(win.column("MSFGrid1", 2), (QStringList{"儿子", "女儿", "妻子"}));
    QCOMPARE(win.column("MSFGrid0", 0), friendsOrder);
    win.clickHeading("MSFGrid1", 0);
    QCOMPARE(win.column("MSFGrid1", 0), (QStringList{"安安", "博博", "晨晨"}));

    // 关系维护 opens the relationship list; when it closes the list box shows the table anew.
    win.click("CmdGxwh");
    // The relationship window is found by object name among all widgets. The last match wins.
    QWidget* list = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QStringLiteral("FrmLxgx"))
            list = w;
    QVERIFY(list);
    QVERIFY(!win.w->isEnabled());
    // The 关系 table is replaced while the window is open. Closing it reloads the combo: 2 entries,
    // starting with 表哥.
    exec("DELETE FROM 关系");
    exec("INSERT INTO 关系 VALUES ('表哥'), ('表姐')");
    QTest::mouseClick(test::child<QPushButton>(list, QStringLiteral("CmdExit")), Qt::LeftButton);
    QVERIFY(win.w->isEnabled());
    QCOMPARE(win.combo("CboQygxqk")->count(), 2);
    QCOMPARE(win.combo("CboQygxqk")->currentText(), QStringLiteral("表哥"));
}

// ---------------------------------------------------------------- zodiac

void TstFrmFriend::zodiacRanges_data()
{
    // The rows are the first and last day of each range. 2004 is a leap year, so 2-29 is included,
    // and 1900-1-1 is the reset birthday.
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("sign");
    const std::pair<const char*, const char*> t[] = {
        {"2004-1-1", "魔羯座"},   {"2004-1-19", "魔羯座"},  {"2004-1-20", "水瓶座"},  {"2004-2-18", "水瓶座"},
        {"2004-2-19", "双鱼座"},  {"2004-2-29", "双鱼座"},  {"2004-3-20", "双鱼座"},  {"2004-3-21", "白羊座"},
        {"2004-4-19", "白羊座"},  {"2004-4-20", "金牛座"},  {"2004-5-21", "双子座"},  {"2004-6-21", "双子座"},
        {"2004-6-22", "巨蟹座"},  {"2004-7-23", "狮子座"},  {"2004-8-22", "狮子座"},  {"2004-8-23", "处女座"},
        {"2004-9-23", "天秤座"},  {"2004-10-22", "天秤座"}, {"2004-10-23", "天蝎座"}, {"2004-11-21", "天蝎座"},
        {"2004-11-22", "射手座"}, {"2004-12-21", "射手座"}, {"2004-12-22", "魔羯座"}, {"2004-12-31", "魔羯座"},
        {"1900-1-1", "魔羯座"},
    };
    for (const auto& [d, s] : t)
        QTest::newRow(d) << QString::fromUtf8(d) << QString::fromUtf8(s);
}

void TstFrmFriend::zodiacRanges()
{
    QFETCH(QString, birthday);
    QFETCH(QString, sign);
    test::TestEnv env;
    Win win;
    // The sign is filled in when Enter is pressed in the birthday box.
    win.type("TxtDate", birthday);
    win.enter("TxtDate");
    QCOMPARE(win.e("TxtXzqk")->text(), sign);
}

void TstFrmFriend::zodiacCoversEveryDay()
{
    // Every day of a leap year falls into a range; days that do not exist into none.
    QStringList seen;
    // The loop runs through all 366 days of 2004. Each day must get a sign, and there must be 12
    // distinct signs in total.
    for (QDate d(2004, 1, 1); d.year() == 2004; d = d.addDays(1)) {
        const QString s = contacts::zodiacSign(d);
        QVERIFY2(!s.isEmpty(), qPrintable(d.toString()));
        if (!seen.contains(s))
            seen << s;
    }
    QCOMPARE(seen.size(), 12);
    // The integer form returns an empty sign for 1300 and 100.
    QVERIFY(contacts::zodiacSign(1300).isEmpty());
    QVERIFY(contacts::zodiacSign(100).isEmpty());
    QLineEdit box;
    box.setText(QStringLiteral("kept"));
    // When no sign matches, SeekXznr leaves the box's text as it was, "kept" here. The text " 0315
    // " with blanks around it still gives 双鱼座.
    contacts::SeekXznr(QStringLiteral("1232"), &box);
    QCOMPARE(box.text(), QStringLiteral("kept"));
    contacts::SeekXznr(QStringLiteral(" 0315 "), &box);
    QCOMPARE(box.text(), QStringLiteral("双鱼座"));
}

void TstFrmFriend::personalityPage()
{
    test::TestEnv env;
    Win win;
    // The test needs a non-empty 狮子座 description in the seeded 星座 table.
    const QString description = value("SELECT 内容 FROM 星座 WHERE 名称 = '狮子座'");
    QVERIFY(!description.trimmed().isEmpty());
    // An empty sign box does nothing.
    win.click("CmdFixg");
    // With the sign box empty, 性格 stays on page 0.
    QCOMPARE(win.tabs()->currentIndex(), 0);
    // 1990-8-1 gives 狮子座 through Enter, which fills the sign box that 性格 reads.
    win.type("TxtDate", QStringLiteral("1990-8-1"));
    win.enter("TxtDate");
    win.click("CmdFixg");
    QCOMPARE(win.tabs()->currentIndex(), 2);
    QCOMPARE(win.c<QPlainTextEdit>("TxtXgqk")->toPlainText(), description);
    // 返回首页 goes back to page 0 and clears the description.
    win.click("CmdBack");
    QCOMPARE(win.tabs()->currentIndex(), 0);
    QCOMPARE(win.c<QPlainTextEdit>("TxtXgqk")->toPlainText(), QString());

    // From the family page, back to it; a sign without a description does nothing.
    win.tabs()->setCurrentIndex(1);
    // The sign box is read-only for typing but set directly here.
    win.set("TxtQyxz", QStringLiteral("白羊座"));
    win.click("CmdQygx");
    QCOMPARE(win.tabs()->currentIndex(), 2);
    QCOMPARE(win.c<QPlainTextEdit>("TxtXgqk")->toPlainText(), value("SELECT 内容 FROM 星座 WHERE 名称 = '白羊座'"));
    // 返回次页 goes back to page 1, the page 性格查询 came from.
    win.click("CmdBase");
    QCOMPARE(win.tabs()->currentIndex(), 1);
    QCOMPARE(win.c<QPlainTextEdit>("TxtXgqk")->toPlainText(), QString());
    // With the description set to NULL, 性格查询 stays on page 1 and shows no message.
    exec("UPDATE 星座 SET 内容 = NULL WHERE 名称 = '白羊座'");
    win.click("CmdQygx");
    QCOMPARE(win.tabs()->currentIndex(), 1);
    QVERIFY(env.messages.shown.isEmpty());
}

// ---------------------------------------------------------------- list, search, export

void TstFrmFriend::friendsListSort_data()
{
    // The clicked column's values in the order the list then shows; text sorts by pinyin
    // (阿 a, 北 bei, 成 cheng, 东 dong), not by code point.
    QTest::addColumn<int>("column");
    // The numeric columns hold 1 to 4 in a different order for each column, so each sorts to 1, 2,
    // 3, 4.
    QTest::addColumn<QStringList>("values");
    const QStringList digits = {"1", "2", "3", "4"};
    // By pinyin: 安 an, 李 li, 王 wang, 张 zhang.
    QTest::newRow("姓名") << 0 << QStringList{"安", "李", "王", "张"};
    // 男 (nan) sorts before 女 (nv).
    QTest::newRow("性别") << 1 << QStringList{"男", "男", "女", "女"};
    QTest::newRow("手机") << 2 << digits;
    QTest::newRow("传呼") << 3 << digits;
    QTest::newRow("单位电话") << 4 << digits;
    QTest::newRow("单位") << 5 << QStringList{"阿", "北", "成", "东"};
    QTest::newRow("邮编") << 6 << digits;
    QTest::newRow("职务") << 7 << digits;
}

void TstFrmFriend::friendsListSort()
{
    QFETCH(int, column);
    QFETCH(QStringList, values);
    test::TestEnv env;
    // 姓名, 性别, 手机, 传呼, 单电, 单位 (by pinyin), 邮编, 职务
    const struct { const char* name; const char* sex; const char* mobile; const char* pager; const char* office;
                   const char* employer; const char* post; const char* position; } t[] = {
        {"张", "女", "2", "1", "3", "阿", "2", "3"},
        {"李", "男", "4", "3", "1", "成", "3", "2"},
        {"王", "男", "1", "4", "2", "北", "4", "1"},
        {"安", "女", "3", "2", "4", "东", "1", "4"},
    };
    for (const auto& f : t)
        storeFriend(QString::fromUtf8(f.name),
                    {{"性别", QString::fromUtf8(f.sex)}, {"手机", QString::fromUtf8(f.mobile)},
                     {"传呼", QString::fromUtf8(f.pager)}, {"单电", QString::fromUtf8(f.office)},
                     {"单位", QString::fromUtf8(f.employer)}, {"邮编", QString::fromUtf8(f.post)},
                     {"职务", QString::fromUtf8(f.position)}});
    Win win;
    // Before any heading click, the list is ordered by name.
    QCOMPARE(win.column("MSFGrid0", 0), (QStringList{"安", "李", "王", "张"}));
    win.clickHeading("MSFGrid0", column);
    QCOMPARE(win.column("MSFGrid0", column), values);
    // The order holds through a reset.
    win.click("CmdQcls");
    QCOMPARE(win.column("MSFGrid0", column), values);
    // A heading click orders the rows on show and reads nothing again; a reset does.
    storeFriend(QStringLiteral("后来"), {{"手机", "0"}, {"传呼", "0"}, {"单电", "0"}, {"邮编", "0"}, {"职务", "0"}});
    // The row stored after the window opened does not appear through heading clicks. Only the
    // reset reads it, giving 5 rows.
    win.clickHeading("MSFGrid0", 0);
    win.clickHeading("MSFGrid0", column);
    QCOMPARE(win.column("MSFGrid0", column), values);
    win.click("CmdQcls");
    QCOMPARE(win.grid("MSFGrid0")->dataRowCount(), 5);
}

void TstFrmFriend::search()
{
    test::TestEnv env;
    storeFriend(QStringLiteral("张一"), {{"性别", "女"}, {"手机", "13900001111"}, {"单位", "北京大学"}, {"提醒", 0}});
    storeFriend(QStringLiteral("张二"), {{"性别", "男"}, {"手机", "13900002222"}, {"单位", "北京大学"}, {"提醒", 0}});
    storeFriend(QStringLiteral("张三"), {{"性别", "女"}, {"手机", "13800003333"}, {"单位", "清华大学"}, {"提醒", 1}});
    storeFriend(QStringLiteral("李四"), {{"性别", "女"}, {"手机", "13900004444"}, {"单位", "北京大学"}, {"提醒", 0}});
    // 藏友 is hidden (标志 1). It must never appear in the searches below with 资料隐藏 unticked.
    storeFriend(QStringLiteral("藏友"), {{"性别", "女"}, {"标志", 1}});
    Win win;

    // Nothing to search for (the sex box emptied by hand).
    win.combo("CboXb")->clearEditText();
    // The sex box is emptied, so no box holds a search term.
    win.click("CmdSeek");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("输入查询条件")});
    QCOMPARE(win.focused(), QStringLiteral("TxtName"));

    // A name: the sex box (女 after a reset) and 提醒 restrict too.
    env.messages.clear();
    // After a reset, sex 女 and 提醒 unticked also filter. A name starting with 张 therefore finds
    // only 张一: 张二 is 男 and 张三 has 提醒 1.
    win.click("CmdQcls");
    win.type("TxtName", QStringLiteral("张"));
    win.click("CmdSeek");
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("张一")});
    win.check("ChkZltx")->setChecked(true);
    win.click("CmdSeek");
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("张三")});
    win.check("ChkZltx")->setChecked(false);

    // One field: the mobile's digits.
    win.click("CmdQcls");
    // The mobile prefix 139 together with 女 finds 张一 and 李四 (张二 is 男). They are listed in pinyin
    // name order, li before zhang.
    win.type("TxtHand", QStringLiteral("139"));
    win.click("CmdSeek");
    QCOMPARE(win.column("MSFGrid0", 0), (QStringList{"李四", "张一"}));
    // A heading click re-sorts the search result, not the whole list.
    win.clickHeading("MSFGrid0", 2);
    // By mobile: 13900001111 comes before 13900004444.
    QCOMPARE(win.column("MSFGrid0", 0), (QStringList{"张一", "李四"}));
    win.clickHeading("MSFGrid0", 4);
    // Sorting by another heading keeps the two search results instead of reloading the full list.
    QCOMPARE(win.grid("MSFGrid0")->dataRowCount(), 2);

    // The web, mail or notes box alone lists every ordinary friend with the current flags.
    win.click("CmdQcls");
    // The notes text itself plays no part in matching. 李四 and 张一 are the ordinary 女 friends with
    // 提醒 0.
    win.set("TxtQksm", QStringLiteral("anything"));
    win.click("CmdSeek");
    QCOMPARE(win.column("MSFGrid0", 0), (QStringList{"李四", "张一"}));
    QVERIFY(!win.column("MSFGrid0", 0).contains(QStringLiteral("藏友")));

    // Nothing found: the message, and the grid keeps what it showed.
    win.click("CmdQcls");
    // After the reset the list shows the four ordinary friends.
    const QStringList before = win.column("MSFGrid0", 0);
    QCOMPARE(before.size(), 4);
    win.type("TxtName", QStringLiteral("无此人"));
    win.click("CmdSeek");
    QCOMPARE(env.messages.last().text, QStringLiteral("没有符合查询条件的内容"));
    QCOMPARE(win.column("MSFGrid0", 0), before);

    // The search stays the list's definition until the focus enters 保存.
    win.check("ChkZltx")->setChecked(true);
    // With 提醒 ticked, the mobile prefix 1380 finds only 张三.
    win.set("TxtName", QString());
    win.type("TxtHand", QStringLiteral("1380"));
    win.click("CmdSeek");
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("张三")});
    win.clickHeading("MSFGrid0", 5);
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("张三")});
    // Focus entering 保存 refills the list with all four ordinary friends, although 提醒 is still
    // ticked. Both lists are sorted before comparing, since only membership matters.
    win.c("CmdSave")->setFocus();
    QStringList ordinary = win.column("MSFGrid0", 0);
    ordinary.sort();
    QStringList all = before;
    all.sort();
    QCOMPARE(ordinary, all);

    // So does a press on 保存 released off the button, which saves nothing.
    win.click("CmdSeek");
    QCOMPARE(win.column("MSFGrid0", 0), QStringList{QStringLiteral("张三")});
    // The release happens outside the button, so there is no click. Only the focus change refills
    // the list, and QTRY_COMPARE waits for that refill.
    QTest::mousePress(win.c("CmdSave"), Qt::LeftButton);
    QTest::mouseRelease(win.c("CmdSave"), Qt::LeftButton, {}, QPoint(-40, -40));
    QTRY_COMPARE(win.column("MSFGrid0", 0).size(), all.size());
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 5); // nothing saved; 藏友 is hidden
}

void TstFrmFriend::searchWildcardsAreLiteral()
{
    test::TestEnv env;
    // Each name holds one special character. Typing that character alone must find only its own
    // name.
    for (const char* name : {"百分%比", "下划_线", "星号*名", "普通名字", "O'Neil"})
        storeFriend(QString::fromUtf8(name));
    Win win;
    const std::pair<const char*, const char*> cases[] = {
        {"%", "百分%比"}, {"_", "下划_线"}, {"*", "星号*名"}, {"'", "O'Neil"}};
    // One-character search terms are accepted, while a save refuses a one-character name.
    for (const auto& [typed, found] : cases) {
        win.click("CmdQcls");
        win.set("TxtName", QString::fromUtf8(typed));
        win.click("CmdSeek");
        QCOMPARE(win.column("MSFGrid0", 0), QStringList{QString::fromUtf8(found)});
    }
}

void TstFrmFriend::exportFriendsList()
{
    test::TestEnv env;
    Win win;
    // An empty list exports nothing.
    win.click("Command1");
    // An empty list opens no file.
    QVERIFY(env.opened.isEmpty());

    const int n = 3;
    // The mobiles start with 0 (01390000110 and so on), so the sheet can show whether leading
    // zeros survive.
    for (int i = 0; i < n; ++i)
        storeFriend(QStringLiteral("友%1").arg(i),
                    {{"手机", QStringLiteral("0139000011%1").arg(i)}, {"邮编", QStringLiteral("010000")},
                     {"单电", QStringLiteral("00861234")}, {"职务", QStringLiteral("经理")}});
    // The friends were stored after the window opened, so the reset is needed for the list to read
    // them.
    win.click("CmdQcls");
    win.click("Command1");
    // The export button is enabled again once the export has finished.
    QVERIFY(win.c("Command1")->isEnabled());
    QCOMPARE(env.opened.size(), 1);
    const QString path = env.opened.first().toLocalFile();
    QVERIFY(path.endsWith(QLatin1String(".xlsx")));
    const QJsonObject book = readWorkbook(path);
    QFile::remove(path);
    QVERIFY(!book.isEmpty());
    // There are 3 friends plus a title row and a heading row, so max_row is 5.
    QCOMPARE(book.value("max_row").toInt(), n + 2);
    QCOMPARE(book.value("max_col").toInt(), 8);
    // The title is merged across all 8 columns, A to H.
    QCOMPARE(strings(book.value("merged")), QStringList{QStringLiteral("A1:H1")});
    const QJsonArray sheetRows = book.value("rows").toArray();
    QCOMPARE(strings(sheetRows.at(0)).first(), QStringLiteral("通讯录"));
    QCOMPARE(strings(sheetRows.at(1)), (QStringList{"姓名", "性别", "手机", "传呼", "电话", "单位", "邮编", "职务"}));
    // 友0 is the first body row. 传呼 and 单位 were never given, so they carry the stored two blanks
    // into the sheet.
    QCOMPARE(strings(sheetRows.at(2)),
             (QStringList{"友0", "女", "01390000110", "  ", "00861234", "  ", "010000", "经理"}));
    // Every written cell is text, formatted as text, in 宋体; leading zeros stay.
    QCOMPARE(strings(book.value("types")), QStringList{QStringLiteral("s")});
    // Every cell, including empty and covered ones, uses the text format "@". This is why 010000
    // and 01390000110 keep their zeros.
    QCOMPARE(strings(book.value("formats")), QStringList{QStringLiteral("@")});
    QCOMPARE(strings(book.value("fonts")), QStringList{QStringLiteral("宋体")});
    QVERIFY(book.value("title_bold").toBool());
    QCOMPARE(book.value("title_size").toDouble(), 10.0);
    QCOMPARE(book.value("title_align").toString(), QStringLiteral("center"));
    for (const QJsonValue& bold : book.value("heading_bold").toArray())
        QVERIFY(bold.toBool());
    QVERIFY(!book.value("body_bold").toBool());
    QCOMPARE(book.value("body_size").toDouble(), 9.0);
    // Stored widths may differ slightly from the widths asked for, so each column allows a
    // difference of less than 1.
    const QVector<double> widths = {9, 6, 12, 12, 12, 20, 6, 10};
    const QJsonArray stored = book.value("widths").toArray();
    for (int j = 0; j < widths.size(); ++j)
        QVERIFY2(qAbs(stored.at(j).toDouble() - widths.at(j)) < 1.0, qPrintable(QString::number(j)));
}

void TstFrmFriend::exportSharedLayout()
{
    // The birthday lists' call: six columns, their own title, headings and widths.
    test::TestEnv env;
    ui::Grid grid;
    grid.setFormatString(QStringLiteral("<生日|<姓名|<性别|<手机|<电话|<说明"));
    // An empty grid produces no file, and the returned path is empty.
    QVERIFY(ui::ExportGridToSheet(grid, 6, QStringLiteral("生日提醒"), {}, {}).isEmpty());
    grid.setRows({{"5-1", "张三", "男", "0139", "010", "朋友"}, {"5-2", "李四", "女", "", "", "张三的妻子"}});
    QPushButton button;
    const QString path = ui::ExportGridToSheet(grid, 6, QStringLiteral("近期生日"),
                                               {"生日", "姓名", "性别", "手机", "电话", "说明"},
                                               {9, 9, 6, 12, 12, 12}, &button);
    QVERIFY(button.isEnabled());
    QCOMPARE(env.opened.size(), 1);
    const QJsonObject book = readWorkbook(path);
    QFile::remove(path);
    // 2 body rows plus the title and heading rows make 4.
    QCOMPARE(book.value("max_row").toInt(), 4);
    QCOMPARE(strings(book.value("merged")), QStringList{QStringLiteral("A1:F1")});
    QCOMPARE(strings(book.value("rows").toArray().at(0)).first(), QStringLiteral("近期生日"));
    // Empty grid cells come back as "", because the script maps None to "".
    QCOMPARE(strings(book.value("rows").toArray().at(3)), (QStringList{"5-2", "李四", "女", "", "", "张三的妻子"}));
    QCOMPARE(strings(book.value("formats")), QStringList{QStringLiteral("@")});

    // A one-column list keeps its title, unmerged.
    ui::Grid single;
    single.setFormatString(QStringLiteral("<姓名"));
    single.setRows({{"王五"}});
    // No button is passed here. The one-column sheet still has its title, heading and body row: 3
    // rows.
    const QString one = ui::ExportGridToSheet(single, 1, QStringLiteral("名单"), {"姓名"}, {9});
    const QJsonObject oneBook = readWorkbook(one);
    QFile::remove(one);
    QCOMPARE(strings(oneBook.value("rows").toArray().at(0)).first(), QStringLiteral("名单"));
    QCOMPARE(oneBook.value("max_row").toInt(), 3);
}

// ---------------------------------------------------------------- links, other windows, widths

void TstFrmFriend::linksAndHover()
{
    test::TestEnv env;
    Win win;
    // The clipboard is preset so the check after the hover can show it was not overwritten.
    QApplication::clipboard()->setText(QStringLiteral("keep me"));
    QLineEdit* web = win.e("TxtIeAd");
    QLineEdit* mail = win.e("TxtMail");

    web->setText(QStringLiteral("https://www.example.com/a b"));
    QEvent enterWeb(QEvent::Enter);
    // The Enter event is sent directly. It gives the web box an underline and the colour (0xff,
    // 0x00, 0xff).
    QApplication::sendEvent(web, &enterWeb);
    QVERIFY(web->font().underline());
    QCOMPARE(web->palette().color(QPalette::Text), QColor(0xff, 0x00, 0xff));
    // A press and release opens the URL. Only the scheme and host are compared, so the space in
    // the path does not matter.
    QTest::mousePress(web, Qt::LeftButton);
    QTest::mouseRelease(web, Qt::LeftButton);
    QCOMPARE(env.opened.size(), 1);
    QCOMPARE(env.opened.first().scheme(), QStringLiteral("https"));
    QCOMPARE(env.opened.first().host(), QStringLiteral("www.example.com"));

    mail->setText(QStringLiteral("ab@example.com"));
    QEvent enterMail(QEvent::Enter);
    QApplication::sendEvent(mail, &enterMail);
    // The mail box is styled differently from the web box: italic as well as underlined, and
    // coloured (0xff, 0x00, 0x00).
    QVERIFY(mail->font().italic() && mail->font().underline());
    QCOMPARE(mail->palette().color(QPalette::Text), QColor(0xff, 0x00, 0x00));
    QTest::mousePress(mail, Qt::LeftButton);
    QTest::mouseRelease(mail, Qt::LeftButton);
    QCOMPARE(env.opened.size(), 2);
    // The mail address opens as a mailto: URL.
    QCOMPARE(env.opened.at(1).toString(), QStringLiteral("mailto:ab@example.com"));

    // Pointing at the tabs gives both boxes their plain look back and keeps the clipboard.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A mouse move over the tab bar removes both hover styles.
    QApplication::sendEvent(win.tabs()->tabBar(), &move);
    QVERIFY(!web->font().underline());
    QVERIFY(!mail->font().underline() && !mail->font().italic());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep me"));

    // A mail text that is no address says so; a failing opener goes to the error box.
    mail->setText(QStringLiteral("abc"));
    // "abc" contains no @. The press reports 信箱输入错误, selects the text, and opens nothing.
    QTest::mousePress(mail, Qt::LeftButton);
    QCOMPARE(env.messages.last().text, QStringLiteral("信箱输入错误"));
    QCOMPARE(mail->selectedText(), QStringLiteral("abc"));
    QCOMPARE(env.opened.size(), 2);
    // With openSucceeds false, the failing open shows an error box whose text starts with 错误号码：.
    env.openSucceeds = false;
    QTest::mousePress(web, Qt::LeftButton);
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码：")));
    // Without a scheme the web box is no link.
    env.openSucceeds = true;
    web->setText(QStringLiteral("www.example.com"));
    QTest::mousePress(web, Qt::LeftButton);
    // The count of 3 is reached by the attempt made while openSucceeds was false. The press on the
    // text without a scheme adds nothing.
    QCOMPARE(env.opened.size(), 3);
}

void TstFrmFriend::itineraryAndGridWidths()
{
    test::TestEnv env;
    {
        // The window lives in this block, so it is gone before the widths are read and the window
        // is opened again.
        Win win;
        // 联系事项登记 and 联系事项 open the itinerary window and wait for it to close.
        for (const char* button : {"CmdLxdl", "CmdQylx"}) {
            win.click(QString::fromUtf8(button));
            // OpenedFrom holds TeleLx while the itinerary window is open, and is empty again once
            // it closes.
            QCOMPARE(OpenedFrom, QStringLiteral("TeleLx"));
            QVERIFY(!win.w->isEnabled());
            QWidget* itinerary = topLevel(QStringLiteral("FrmSjjl"));
            QVERIFY(itinerary);
            QTest::mouseClick(test::child<QPushButton>(itinerary, QStringLiteral("CmdExit")), Qt::LeftButton);
            // Re-enabling the window after the itinerary closes may be delayed, so QTRY_VERIFY
            // polls for it.
            QTRY_VERIFY(win.w->isEnabled());
            QCOMPARE(OpenedFrom, QString());
        }
        // No width stored yet: the defaults. Closing stores the widths of both grids.
        QCOMPARE(win.grid("MSFGrid0")->colWidthTwips(0), 600);
        // With no stored widths, the first columns start at 600 and 1400 twips.
        QCOMPARE(win.grid("MSFGrid1")->colWidthTwips(0), 1400);
        win.grid("MSFGrid0")->setColWidthTwips(0, 1500);
        win.click("CmdExit");
        // The test waits until the window has been destroyed, because closing is what writes the
        // widths.
        QTRY_VERIFY(!win.w);
    }
    // The 1500 set on MSFGrid0's first column is read back from 附表. Another 附表 row holds 900.
    QCOMPARE(value("SELECT \"01\" FROM 附表 WHERE \"00\" = 101"), QStringLiteral("1500"));
    QCOMPARE(value("SELECT \"02\" FROM 附表 WHERE \"00\" = 102"), QStringLiteral("900"));
    Win again;
    // A new window reads the stored width back instead of using the default.
    QCOMPARE(again.grid("MSFGrid0")->colWidthTwips(0), 1500);
}

void TstFrmFriend::exitUnlocksTheMainWindow()
{
    test::TestEnv env;
    test::FakeMainFrame frame;
    // The main menus are locked first, so closing the window has something to unlock.
    // FakeMainFrame records each call.
    LockMainMenus();
    // The QPointer becomes null when the window is deleted, which QTRY_VERIFY waits for.
    QPointer<FrmFriend> w = new FrmFriend;
    ui::showFunctionWindow(w);
    QTest::mouseClick(test::child<QPushButton>(w, QStringLiteral("CmdExit")), Qt::LeftButton);
    QTRY_VERIFY(!w);
    // The last call recorded by the frame has all four values true.
    QCOMPARE(frame.calls.last(), (QList<bool>{true, true, true, true}));
}

void TstFrmFriend::unreadableDatabase()
{
    // Every command on a data file that cannot be opened shows the common error box once
    // (layout A) and leaves the boxes as they were.
    test::TestEnv env;
    // A stored friend gives the grid a row to click before the database file is moved.
    storeFriend(QStringLiteral("张三"));
    Win win;
    // The working database is moved aside so that every read fails. The file is moved back at the
    // end.
    QVERIFY(QFile::rename(env.workingDb(), env.workingDb() + QStringLiteral(".away")));
    // The name typed here must survive every failing command.
    win.set("TxtName", QStringLiteral("李四"));
    // (command, error boxes): the press on 保存 gives it the focus, which refills the list, and
    // then saves: one command; a heading click orders the rows on show and reads nothing.
    const std::pair<std::function<void()>, int> commands[] = {
        {[&] { win.clickRow("MSFGrid0", 1); }, 1},
        {[&] { win.clickHeading("MSFGrid0", 2); }, 0},
        {[&] { win.click("CmdSeek"); }, 1},
        {[&] { win.click("CmdSave"); }, 1},
        {[&] { win.click("CmdEdit"); }, 1},
    };
    // The row click, 查询, 保存 and 修改 each show one error box, while the heading click shows none.
    for (const auto& [command, boxes] : commands) {
        env.messages.clear();
        command();
        QTest::qWait(0); // a refill left to the end of the press would show its box by now
        QCOMPARE(env.messages.shown.size(), boxes);
        for (const ui::MessageRecord& m : env.messages.shown) {
            // Each error box has the same fixed prefix and no icon.
            QVERIFY2(m.text.startsWith(QStringLiteral("错误号码： 3024\r\n错误内容：")), qPrintable(m.text));
            QCOMPARE(m.icon, ui::Icon::None);
        }
        QCOMPARE(win.e("TxtName")->text(), QStringLiteral("李四"));
        // No wait cursor may be left behind after a failure.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A command shows one box, however many lists it refills (清屏 refills three).
    const auto errorBoxes = [&env] {
        // Only error boxes are counted, because 删除 asks its question before reading.
        int n = 0;
        for (const ui::MessageRecord& m : env.messages.shown)
            n += m.text.startsWith(QStringLiteral("错误号码：")) ? 1 : 0;
        return n;
    };
    win.tabs()->setCurrentIndex(0);
    for (const char* button : {"CmdQcls", "CmdDele", "CmdQyqp", "CmdQyba"}) {
        // Each command starts with a name in the box, since 清屏 clears it.
        win.set("TxtName", QStringLiteral("李四"));
        env.messages.clear();
        win.click(QString::fromUtf8(button));
        // The button's name becomes the failure message.
        QVERIFY2(errorBoxes() == 1, button);
        QVERIFY(!QApplication::overrideCursor());
    }
    // After the file is restored, the count of 1 shows that the failed commands wrote nothing.
    QVERIFY(QFile::rename(env.workingDb() + QStringLiteral(".away"), env.workingDb()));
    QCOMPARE(count("SELECT count(*) FROM 亲友资料"), 1);
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc include is required because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TstFrmFriend)
#include "tst_frmfriend.moc"
