/*
 * The contact window: three tab pages for a friend's record, that friend's relatives, and the
 * personality text of a zodiac sign, with one grid listing friends and one listing the chosen
 * friend's relatives. Each stored record is described once as a RecordPage value (its boxes in
 * stored column order, statements, refusals, check and reset), and recordCommand runs save, edit
 * and delete for either one through a single database command. The friends grid is read from cxnr
 * and ordered by Pxfs; the relatives grid is read from Qycxnr and ordered by QyPxnr, and loading a
 * friend points Qycxnr at that friend. A KeyFlow table moves Enter from box to box once each box's
 * check passes. The focus entering 保存 refills the friends list for the current hide flag, either
 * inside the save command or on its own.
 */
#include "contacts/frmfriend.h"

#include "contacts/birthdayreminders.h"
#include "contacts/friendrows.h"
#include "contacts/friendsql.h"
#include "contacts/lunar.h"
#include "contacts/zodiac.h"
#include "db/database.h"
#include "db/dates.h"
#include "mail/mailrows.h"
#include "platform/seams.h"
#include "system/categorylist.h"
#include "system/frmjymm.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/linkbox.h"
#include "ui/message.h"
#include "ui/readrows.h"
#include "ui/shared.h"
#include "ui/sheet.h"
#include "ui/textutil.h"
#include "ui/weblink.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using ui::addField;
using ui::boxText;
using ui::flag;
using ui::hasWebScheme;
using ui::isMailAddress;
using ui::makeCheck;
using ui::makeCombo;
using ui::makeNotes;
using ui::trimBlanks;
using ui::setBoxText;
using ui::trimBox;
using ui::trimToStored;
namespace sql = contacts::sql;
namespace mailsql = mail::sql;

namespace {

// A list ordered by the pinyin of one column, as a heading click orders it.
ui::SortOrder byColumn(int column) { return {{column}}; }

// Grid numbers of the width store.
constexpr int kFriendGridNumber = 101;
// Grid numbers under which the width store keeps each grid's column widths; ReadColW reads them at
// construction and WriteColW writes them when the window closes.
constexpr int kRelativeGridNumber = 102;

// The friend format has eight headings and the relative format seven, the same columns, in the
// same order, that kFriendList and kRelativeList select.
const QString kFriendGridFormat =
    QStringLiteral("<姓名|<性别|<手机号码|<传 呼|<单位电话|<单位|<邮政编码|>职务");
const QString kRelativeGridFormat = QStringLiteral("<姓名|<性别|<关系|<手机号码|<电话|<单位|<职务");

// The friends list as a spreadsheet.
const QString kSheetTitle = QStringLiteral("通讯录");
// Eight headings and eight widths, one per friends grid column; exportFriends passes them along
// with the grid's columnCount().
const QStringList kSheetHeadings = {QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("手机"),
                                    QStringLiteral("传呼"), QStringLiteral("电话"), QStringLiteral("单位"),
                                    QStringLiteral("邮编"), QStringLiteral("职务")};
const QVector<double> kSheetWidths = {9, 6, 12, 12, 12, 20, 6, 10};

// The most characters the notes box takes.
constexpr int kNotesMaxLength = 1000;
// The text a reset puts into both birthday boxes, so they never start empty; it parses as a valid
// date, and the birthday query only lists friends born after 1900, so it stands for a birthday not
// given.
const QString kNoBirthday = QStringLiteral("1900-1-1");
// Shown when a birthday marked lunar falls outside the range lunar::inRange accepts.
const QString kLunarOutOfRange = QStringLiteral("农历生日只能是1901年至2099年之间的日期");

// The lunar date of the date typed so far (农历庚子年八月十五 · 属鼠), or nothing.
void showLunarDate(QLabel* label, const QString& typed)
{
    // Runs on every change of the box, so half-typed dates are common; any text for which
    // fromSolar gives nothing clears the label.
    const std::optional<lunar::Date> date = lunar::fromSolar(db::parseUiDate(typed));
    label->setText(date ? lunar::fullText(*date) : QString());
}

// A birthday marked lunar must lie within the years the Chinese calendar covers.
bool lunarDateFits(QCheckBox* mark, QLineEdit* birthdayBox, const QDate& birthday)
{
    // An unticked mark passes whatever the date, so the range only limits birthdays marked lunar;
    // a refused date has its first ten characters selected for retyping.
    if (!mark->isChecked() || lunar::inRange(birthday))
        return true;
    return ui::refuse(kLunarOutOfRange, ui::Icon::Information, birthdayBox, ui::Select::FirstN, 10);
}
// Empty optional texts are stored as blanks: two in a friend's record, one in a relative's.
constexpr int kFriendBlanks = 2;
// Passed to trimToStored by srqkjy and srqyjy for the optional boxes of each page.
constexpr int kRelativeBlanks = 1;

// Sex lists and the entry each reset selects.
const QStringList kSexes = {QStringLiteral("男"), QStringLiteral("女")};
// Indexes into kSexes.
constexpr int kFriendSexAtReset = 1;   // 女
constexpr int kRelativeSexAtReset = 0; // 男

// Tab indexes, in the order the constructor adds the tabs; setCurrentIndex and widget() calls rely
// on that order.
enum Page { FriendPage = 0, FamilyPage = 1, SignPage = 2 };

} // namespace

// ==================================================================== construction

FrmFriend::FrmFriend(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmFriend"), QStringLiteral("通讯录资料登录"), parent),
      m_keys(new ui::KeyFlow(this))
{
    // The tabs must be added in the order of Page.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* friendPage = new QWidget;
    auto* familyPage = new QWidget;
    auto* signPage = new QWidget;
    friendPage->setObjectName(QStringLiteral("PageFriend"));
    familyPage->setObjectName(QStringLiteral("PageFamily"));
    signPage->setObjectName(QStringLiteral("PageSign"));
    SSTab1->addTab(friendPage, QStringLiteral("亲友资料"));
    SSTab1->addTab(familyPage, QStringLiteral("亲友家庭"));
    SSTab1->addTab(signPage, QStringLiteral("个人性格参考"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);

    // The pages create every widget before buildRecordPages, buildKeyTables, buildLinks and
    // connectCommands run, since all of these take the widget pointers.
    buildFriendPage(friendPage);
    buildFamilyPage(familyPage);
    buildSignPage(signPage);
    buildRecordPages();
    buildKeyTables();
    buildLinks();
    connectCommands();
    // The filter watches focus-in and mouse release on 保存; see eventFilter.
    CmdSave->installEventFilter(this);

    // Pxfs and the grid formats are set before ReadColW restores widths and Qpcls fills the
    // friends grid for the hide box's current state, leaving the relatives grid empty.
    Pxfs = byColumn(0);
    MSFGrid0->setFormatString(kFriendGridFormat);
    MSFGrid1->setFormatString(kRelativeGridFormat);
    ReadColW();
    Qpcls();
}

// The two stored records: their boxes in stored column order, their statements, refusals,
// checks and resets.
void FrmFriend::buildRecordPages()
{
    // The boxes follow the stored column order of 亲友资料, so values() feeds kInsertFriend whole;
    // TxtName comes first, so with keyColumns = 1 the key is the name, and kUpdateFriend takes the
    // other seventeen values in the same order, followed by the name.
    m_friend = {
        .form = ui::FormMap({TxtName, CboXb, TxtHand, TxtCall, TxtZtel, TxtDwmc, TxtYzbm, TxtPhon, TxtZwmc, TxtDwdz,
                             TxtDres, TxtDate, TxtXzqk, TxtIeAd, TxtMail, TxtQksm, ChkBmsz, ChkZltx},
                            {TxtDate}),
        .keyColumns = 1, // 姓名
        .byKey = sql::kFriendByName,
        .insert = sql::kInsertFriend,
        .update = sql::kUpdateFriend,
        .remove = sql::kDeleteFriend,
        .nameBox = TxtName,
        .alreadyStored = QStringLiteral("亲友资料的姓名系统已经登录，不能保存"),
        .notStoredEdit = QStringLiteral("亲友资料的姓名系统没有登录，不能修改"),
        .notStoredDelete = {}, // a friend's delete refuses nothing
        .check = [this] { return srqkjy(); },
        .reset = [this] { Qpcls(); },
        .lunarBox = ChkNl,
    };
    // The first box is the friend page's TxtName, so the first key column (亲友) is always the
    // friend on show; a relative is stored under that friend, and loadRelative fills from record
    // column 1 because of this.
    m_relative = {
        .form = ui::FormMap({TxtName, TxtQyname, CboQyxb, CboQygxqk, TxtQywork, TxtQyzw, TxtQyhand, TxtQycall,
                             TxtQyte, TxtQysr, TxtQyxz, ChkQytx},
                            {TxtQysr}),
        .keyColumns = 2, // 亲友, 姓名
        .byKey = sql::kRelativeByPair,
        .insert = sql::kInsertRelative,
        .update = sql::kUpdateRelative,
        .remove = sql::kDeleteRelative,
        .nameBox = TxtQyname,
        .alreadyStored = QStringLiteral("亲属资料的姓名系统已经登录，不能保存"),
        .notStoredEdit = QStringLiteral("亲属资料的姓名系统没有登录，不能修改"),
        .notStoredDelete = QStringLiteral("亲属资料的姓名系统没有登录，不能删除"),
        // Without a chosen friend the relatives' commands do nothing.
        .check = [this] { return !trimBlanks(friendName()).isEmpty() && srqyjy(); },
        .reset = [this] { Qpqy(); },
        .lunarBox = ChkQynl,
    };
}

QSize FrmFriend::sizeHint() const { return QSize(1120, 700); }

void FrmFriend::buildFriendPage(QWidget* page)
{
    TxtName = ui::makeLineEdit(page, "TxtName", 10);
    CboXb = makeCombo(page, "CboXb");
    TxtHand = ui::makeLineEdit(page, "TxtHand", 15);
    TxtCall = ui::makeLineEdit(page, "TxtCall", 20);
    TxtZtel = ui::makeLineEdit(page, "TxtZtel", 20);
    TxtPhon = ui::makeLineEdit(page, "TxtPhon", 20);
    TxtDwmc = ui::makeLineEdit(page, "TxtDwmc", 30);
    TxtYzbm = ui::makeLineEdit(page, "TxtYzbm", 10);
    TxtZwmc = ui::makeLineEdit(page, "TxtZwmc", 10);
    TxtDwdz = ui::makeLineEdit(page, "TxtDwdz", 30);
    TxtDres = ui::makeLineEdit(page, "TxtDres", 30);
    TxtDate = ui::makeLineEdit(page, "TxtDate", 10);
    TxtXzqk = ui::makeLineEdit(page, "TxtXzqk", 10);
    // Filled only from the birthday (contacts::SeekXznr), never typed.
    TxtXzqk->setReadOnly(true);
    TxtIeAd = ui::makeLineEdit(page, "TxtIeAd", 50);
    TxtMail = ui::makeLineEdit(page, "TxtMail", 50);
    TxtQksm = makeNotes(page, "TxtQksm", kNotesMaxLength);
    // Four text lines high, plus a margin.
    TxtQksm->setMaximumHeight(TxtQksm->fontMetrics().lineSpacing() * 4 + 12);
    ChkZltx = makeCheck(page, "ChkZltx", QStringLiteral("提醒"));
    ChkBmsz = makeCheck(page, "ChkBmsz", QStringLiteral("资料隐藏"));
    ChkNl = makeCheck(page, "ChkNl", QStringLiteral("农历"));
    LblNl = new QLabel(page);
    LblNl->setObjectName(QStringLiteral("LblNl"));
    // textChanged also fires on setText, so the label follows resets and loads as well as typing.
    connect(TxtDate, &QLineEdit::textChanged, LblNl, [this](const QString& t) { showLunarDate(LblNl, t); });

    CmdSave = ui::makeButton(page, "CmdSave", QStringLiteral("保存(&S)"));
    CmdEdit = ui::makeButton(page, "CmdEdit", QStringLiteral("修改(&E)"));
    CmdSeek = ui::makeButton(page, "CmdSeek", QStringLiteral("查询(&L)"));
    CmdDele = ui::makeButton(page, "CmdDele", QStringLiteral("删除(&D)"));
    CmdQcls = ui::makeButton(page, "CmdQcls", QStringLiteral("清屏(&Q)"));
    CmdFixg = ui::makeButton(page, "CmdFixg", QStringLiteral("性格"));
    Command1 = ui::makeButton(page, "Command1", QStringLiteral("导出(&L)"));
    CmdLxdl = ui::makeButton(page, "CmdLxdl", QStringLiteral("联系事项登记(&L)"));
    CmdExit = ui::makeButton(page, "CmdExit", QStringLiteral("关闭(&E)"));

    // Its column count sizes the rows read into it (MsfGrid0Add, searchFriends).
    MSFGrid0 = new ui::Grid(page);
    MSFGrid0->setObjectName(QStringLiteral("MSFGrid0"));

    auto* form = new QGridLayout;
    addField(form, QStringLiteral("姓名"), TxtName, 0, 0);
    addField(form, QStringLiteral("性别"), CboXb, 0, 1);
    addField(form, QStringLiteral("手机"), TxtHand, 0, 2);
    addField(form, QStringLiteral("传呼"), TxtCall, 1, 0);
    addField(form, QStringLiteral("宅电"), TxtZtel, 1, 1);
    addField(form, QStringLiteral("单位电话"), TxtPhon, 1, 2);
    addField(form, QStringLiteral("单位"), TxtDwmc, 2, 0);
    addField(form, QStringLiteral("邮编"), TxtYzbm, 2, 1);
    addField(form, QStringLiteral("职务"), TxtZwmc, 2, 2);
    addField(form, QStringLiteral("单位住址"), TxtDwdz, 3, 0);
    addField(form, QStringLiteral("家庭住址"), TxtDres, 3, 1, 2);
    addField(form, QStringLiteral("生日"), TxtDate, 4, 0);
    addField(form, QStringLiteral("星座"), TxtXzqk, 4, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(ChkNl);
    checks->addWidget(LblNl);
    checks->addWidget(ChkZltx);
    checks->addWidget(ChkBmsz);
    checks->addStretch();
    form->addLayout(checks, 4, 5);
    addField(form, QStringLiteral("网址"), TxtIeAd, 5, 0);
    addField(form, QStringLiteral("信箱"), TxtMail, 5, 1, 2);
    addField(form, QStringLiteral("资料补充"), TxtQksm, 6, 0, 3);
    for (int c : {1, 3, 5})
        form->setColumnStretch(c, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdSave, CmdEdit, CmdSeek, CmdDele, CmdQcls, CmdFixg, Command1, CmdLxdl, CmdExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The grid takes the spare height.
    layout->addWidget(MSFGrid0, 1);
}

void FrmFriend::buildFamilyPage(QWidget* page)
{
    TxtQyname = ui::makeLineEdit(page, "TxtQyname", 10);
    CboQyxb = makeCombo(page, "CboQyxb");
    CboQygxqk = makeCombo(page, "CboQygxqk", 20);
    TxtQywork = ui::makeLineEdit(page, "TxtQywork", 50);
    TxtQyzw = ui::makeLineEdit(page, "TxtQyzw", 12);
    TxtQyhand = ui::makeLineEdit(page, "TxtQyhand", 15);
    TxtQycall = ui::makeLineEdit(page, "TxtQycall", 20);
    TxtQyte = ui::makeLineEdit(page, "TxtQyte", 20);
    TxtQysr = ui::makeLineEdit(page, "TxtQysr", 10);
    TxtQyxz = ui::makeLineEdit(page, "TxtQyxz", 10);
    // Filled only from the birthday, like TxtXzqk.
    TxtQyxz->setReadOnly(true);
    ChkQytx = makeCheck(page, "ChkQytx", QStringLiteral("提醒"));
    ChkQynl = makeCheck(page, "ChkQynl", QStringLiteral("农历"));
    LblQynl = new QLabel(page);
    LblQynl->setObjectName(QStringLiteral("LblQynl"));
    // Follows every change of the relative's birthday text, resets and loads included.
    connect(TxtQysr, &QLineEdit::textChanged, LblQynl, [this](const QString& t) { showLunarDate(LblQynl, t); });

    CmdQybc = ui::makeButton(page, "CmdQybc", QStringLiteral("保存(&B)"));
    CmdQyxg = ui::makeButton(page, "CmdQyxg", QStringLiteral("修改(&X)"));
    CmdQysc = ui::makeButton(page, "CmdQysc", QStringLiteral("删除(&H)"));
    CmdQyqp = ui::makeButton(page, "CmdQyqp", QStringLiteral("清屏(&C)"));
    CmdQygx = ui::makeButton(page, "CmdQygx", QStringLiteral("性格查询"));
    CmdGxwh = ui::makeButton(page, "CmdGxwh", QStringLiteral("关系维护(&G)"));
    CmdQylx = ui::makeButton(page, "CmdQylx", QStringLiteral("联系事项(M)"));
    CmdQyba = ui::makeButton(page, "CmdQyba", QStringLiteral("返回首页(&F)"));

    MSFGrid1 = new ui::Grid(page);
    MSFGrid1->setObjectName(QStringLiteral("MSFGrid1"));

    auto* form = new QGridLayout;
    addField(form, QStringLiteral("姓名"), TxtQyname, 0, 0);
    addField(form, QStringLiteral("性别"), CboQyxb, 0, 1);
    addField(form, QStringLiteral("关系"), CboQygxqk, 0, 2);
    addField(form, QStringLiteral("工作单位"), TxtQywork, 1, 0, 2);
    addField(form, QStringLiteral("职务"), TxtQyzw, 1, 2);
    addField(form, QStringLiteral("手机"), TxtQyhand, 2, 0);
    addField(form, QStringLiteral("传呼"), TxtQycall, 2, 1);
    addField(form, QStringLiteral("电话"), TxtQyte, 2, 2);
    addField(form, QStringLiteral("生日"), TxtQysr, 3, 0);
    addField(form, QStringLiteral("星座"), TxtQyxz, 3, 1);
    auto* relativeChecks = new QHBoxLayout;
    relativeChecks->addWidget(ChkQynl);
    relativeChecks->addWidget(LblQynl);
    relativeChecks->addWidget(ChkQytx);
    relativeChecks->addStretch();
    form->addLayout(relativeChecks, 3, 5);
    for (int c : {1, 3, 5})
        form->setColumnStretch(c, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdQybc, CmdQyxg, CmdQysc, CmdQyqp, CmdQygx, CmdGxwh, CmdQylx, CmdQyba})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(MSFGrid1, 1);
}

void FrmFriend::buildSignPage(QWidget* page)
{
    // Read-only: it only shows the description showPersonality reads for a sign.
    TxtXgqk = makeNotes(page, "TxtXgqk", 0);
    TxtXgqk->setReadOnly(true);
    CmdBack = ui::makeButton(page, "CmdBack", QStringLiteral("返回首页"));
    CmdBase = ui::makeButton(page, "CmdBase", QStringLiteral("返回次页"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdBack);
    buttons->addWidget(CmdBase);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(TxtXgqk, 1);
    layout->addLayout(buttons);
}

// ==================================================================== keyboard

// The key tables of the two entry pages. Enter never reaches a box: it trims the text box it
// leaves (date boxes excepted), runs the row's check and, when the check passes, moves to
// the next field with its whole text selected. Space is swallowed in every text and list box.
void FrmFriend::buildKeyTables()
{
    // One rule per field: the widget Enter moves to when the check passes (nullptr moves nowhere),
    // the check, and the widget passed to KeyFlow as the field's escape.
    struct KeyRule {
        QWidget* field;
        QWidget* next;
        ui::KeyFlow::Check check = {};
        QWidget* escape = nullptr;
    };

    // Two characters after trimming, the same minimum srqkjy and srqyjy set for names; also used
    // for the relationship box, whose text boxText reads.
    const auto atLeastTwo = [](QWidget* box) { return [box] { return trimBlanks(boxText(box)).size() >= 2; }; };
    const auto hasText = [](QComboBox* box) { return [box] { return !box->currentText().isEmpty(); }; };
    // A birthday box: a valid date puts its sign into signBox and moves on.
    const auto birthday = [](QLineEdit* box, QLineEdit* signBox) {
        return [box, signBox] {
            // The raw text is parsed, since date boxes are not trimmed before this check.
            const QDate d = db::parseUiDate(box->text());
            if (!d.isValid()) {
                ui::warn(QStringLiteral("生日登录错误"));
                // The first ten characters are selected so that the date can be typed over.
                ui::KeyFlow::focusSelectFirst(box, 10);
                return false;
            }
            // The sign is looked up by month and day as four digits; 15 August gives "0815".
            contacts::SeekXznr(d.toString(QStringLiteral("MMdd")), signBox);
            return true;
        };
    };
    // Web and mail boxes: a text shorter than four characters becomes one blank and is let
    // through; otherwise it must look like an address.
    const auto address = [](QLineEdit* box, bool (*looksRight)(const QString&), const QString& error) {
        return [box, looksRight, error] {
            // A short text counts as no address at all; "abc", for example, becomes " " and
            // passes.
            if (box->text().size() < 4) {
                box->setText(QStringLiteral(" "));
                return true;
            }
            if (!looksRight(box->text())) {
                ui::info(error);
                ui::KeyFlow::focusSelect(box);
                return false;
            }
            return true;
        };
    };
    // The notes box: Enter trims it; in an (almost) empty box it leaves one blank, otherwise
    // it is a line break where the cursor stands.
    const auto notes = [this] {
        const QString text = TxtQksm->toPlainText();
        const QString trimmed = trimBlanks(text);
        // A text of one character or less is replaced by one blank; false keeps the focus in the
        // box, which has no next field anyway.
        if (trimmed.size() <= 1) {
            TxtQksm->setPlainText(QStringLiteral(" "));
            return false;
        }
        if (trimmed != text) {
            // For example, with the text "  ab  " and the cursor at 4, trimmed is "ab" and leading
            // is 2, so the cursor goes back to 2, just after "b"; the clamp keeps it within 0..2.
            const int leading = int(text.indexOf(trimmed));
            const int at = std::clamp(TxtQksm->textCursor().position() - leading, 0, int(trimmed.size()));
            TxtQksm->setPlainText(trimmed);
            QTextCursor cursor = TxtQksm->textCursor();
            cursor.setPosition(at);
            TxtQksm->setTextCursor(cursor);
        }
        // The line break always goes in where the cursor stands, after any trim, and false keeps
        // the focus in the box.
        TxtQksm->insertPlainText(QStringLiteral("\n"));
        return false;
    };

    // The read-only sign boxes get a rule with no next field, so Enter there goes nowhere; the
    // notes box never moves on through Enter, and its rule's fourth value gives ChkZltx as its
    // escape.
    const QVector<KeyRule> table = {
        // 亲友资料
        {TxtName, CboXb, atLeastTwo(TxtName)},
        {CboXb, TxtHand, hasText(CboXb)},
        {TxtHand, TxtCall}, {TxtCall, TxtZtel}, {TxtZtel, TxtDwmc}, {TxtDwmc, TxtYzbm},
        {TxtYzbm, TxtPhon}, {TxtPhon, TxtZwmc}, {TxtZwmc, TxtDwdz}, {TxtDwdz, TxtDres},
        {TxtDres, TxtDate},
        {TxtDate, TxtIeAd, birthday(TxtDate, TxtXzqk)},
        {TxtXzqk, nullptr},
        {TxtIeAd, TxtMail, address(TxtIeAd, hasWebScheme, QStringLiteral("网址输入错误"))},
        {TxtMail, TxtQksm, address(TxtMail, isMailAddress, QStringLiteral("信箱输入错误"))},
        {TxtQksm, nullptr, notes, ChkZltx},
        {ChkZltx, ChkBmsz},
        {ChkBmsz, CmdSave},
        // 亲友家庭
        {TxtQyname, CboQyxb, atLeastTwo(TxtQyname)},
        {CboQyxb, CboQygxqk, hasText(CboQyxb)},
        {CboQygxqk, TxtQywork, atLeastTwo(CboQygxqk)},
        {TxtQywork, TxtQyzw}, {TxtQyzw, TxtQyhand}, {TxtQyhand, TxtQycall}, {TxtQycall, TxtQyte},
        {TxtQyte, TxtQysr},
        {TxtQysr, ChkQytx, birthday(TxtQysr, TxtQyxz)},
        {TxtQyxz, nullptr},
        {ChkQytx, CmdQybc},
    };

    // Date boxes are left untrimmed: their check reads and rewrites the raw text itself.
    const QVector<QWidget*> dateBoxes = {TxtDate, TxtQysr};
    for (const KeyRule& rule : table) {
        ui::KeyFlow::Field f;
        f.next = rule.next;
        f.escape = rule.escape;
        // Check boxes keep their space: it ticks them.
        f.swallowSpace = !qobject_cast<QCheckBox*>(rule.field);
        auto* edit = qobject_cast<QLineEdit*>(rule.field);
        // Every other line edit is trimmed before its own check; combo boxes, check boxes and the
        // notes box keep rule.check as it is.
        if (edit && !dateBoxes.contains(edit)) {
            f.check = [edit, check = rule.check] {
                trimBox(edit);
                // A rule without a check passes once the box is trimmed.
                return !check || check();
            };
        } else {
            f.check = rule.check;
        }
        // The key handling itself lives in KeyFlow; this only registers each field's rule.
        m_keys->field(rule.field, f);
    }

    // A click or a space on a reminder box moves on as Enter does.
    connect(ChkZltx, &QCheckBox::clicked, this, [this] { ui::KeyFlow::focusSelect(ChkBmsz); });
    connect(ChkQytx, &QCheckBox::clicked, this, [this] { ui::KeyFlow::focusSelect(CmdQybc); });
}

// ==================================================================== commands

void FrmFriend::connectCommands()
{
    // Every command runs as one: a failing data file shows one error box, however many
    // lists the command refills.
    const auto on = [this](QPushButton* button, std::function<void()> command) {
        ui::connectCommand(button, &QPushButton::clicked, this, std::move(command));
    };
    // A save first takes any refill that a press or shortcut on 保存 left pending (see eventFilter),
    // inside the same command, and then stores the friend with one blank as the bookmark's note.
    on(CmdSave, [this] {
        refillBeforeSave();
        recordCommand(m_friend, Action::Save, [this](db::Db& d) { return writeSideRows(d, QStringLiteral(" ")); });
    });
    // An edit first adds any missing bookmark or mail-book row, with two blanks as note, and then
    // points the existing ones at the current address and hide flag.
    on(CmdEdit, [this] {
        recordCommand(m_friend, Action::Edit, [this](db::Db& d) {
            return writeSideRows(d, QString(kFriendBlanks, u' ')) && updateSideRows(d);
        });
    });
    // The friend's delete asks its question inside deleteFriend.
    on(CmdDele, [this] { deleteFriend(); });
    on(CmdSeek, [this] { searchFriends(); });
    on(CmdQcls, [this] {
        Qpcls();
        TxtName->setFocus();
    });
    on(CmdFixg, [this] { showPersonality(TxtXzqk); });
    on(Command1, [this] { exportFriends(); });
    on(CmdLxdl, [this] { openItinerary(); });
    on(CmdExit, [this] { closeWindow(); });
    // A tick asks for the password before the list changes; an untick refills the list at once.
    ui::connectCommand(ChkBmsz, &QCheckBox::clicked, this, [this](bool ticked) { hideFlagClicked(ticked); });
    ui::connectCommand(MSFGrid0, &ui::Grid::headingClicked, this, [this](int column) { sortFriends(column); });
    ui::connectCommand(MSFGrid0, &ui::Grid::rowClicked, this, [this](int row, int) { loadFriend(row); });

    // The relatives' commands take no side rows: only the record and its lunar mark are written.
    on(CmdQybc, [this] { recordCommand(m_relative, Action::Save); });
    on(CmdQyxg, [this] { recordCommand(m_relative, Action::Edit); });
    // Only after a yes does the relative's delete run its check and the existence test.
    on(CmdQysc, [this] {
        if (ui::askYesNo(QStringLiteral("确实要删除此条好友家人内容吗？"), ui::Icon::Information))
            recordCommand(m_relative, Action::Delete);
    });
    on(CmdQyqp, [this] {
        Qpqy();
        TxtQyname->setFocus();
    });
    on(CmdQygx, [this] { showPersonality(TxtQyxz); });
    // The relationship box is re-read when the category window calls back.
    on(CmdGxwh, [this] { CategoryListWindow::open(CategoryMember::Relation, this, [this] { CboQygxAdd(); }); });
    on(CmdQylx, [this] { openItinerary(); });
    // Going back to the friend page also clears the relative boxes.
    on(CmdQyba, [this] {
        Qpqy();
        SSTab1->setCurrentIndex(FriendPage);
    });
    ui::connectCommand(MSFGrid1, &ui::Grid::headingClicked, this, [this](int column) { sortRelatives(column); });
    ui::connectCommand(MSFGrid1, &ui::Grid::rowClicked, this, [this](int row, int) { loadRelative(row); });

    // Both buttons clear the personality text before switching pages.
    on(CmdBack, [this] { leaveSignPage(FriendPage); });
    on(CmdBase, [this] { leaveSignPage(FamilyPage); });
}

void FrmFriend::recordCommand(const RecordPage& page, Action action, const std::function<bool(db::Db&)>& sideRows)
{
    // A failing check has already shown its own refusal, except for a relative with no friend
    // chosen, which does nothing.
    if (!page.check())
        return;
    const QVariantList values = page.form.values();
    // For a relative the key is its first two values, the friend's name and the relative's name;
    // for a friend it is the name alone.
    const QVariantList key = values.mid(0, page.keyColumns);
    // A save needs a name not stored yet; an edit or a delete a stored one.
    bool found = false;
    // Save is refused when the key is found; Edit and Delete are refused when it is not.
    const auto refused = [&] { return found == (action == Action::Save); };
    const bool done = ui::runCommand([&](db::Db& d) {
        // found is only set by a successful exists; a failing side row or read ends the command as
        // failed.
        if ((sideRows && !sideRows(d)) || !d.exists(page.byKey, key, found))
            return false;
        if (refused())
            return true; // the rows written so far stay
        // The mark's key: the friend, and the relative's name for a relative.
        const auto mark = [&](bool on) {
            // An empty relative name marks the friend itself, as the birthday passes match it with
            // m.姓名 = ''.
            return birthdays::setLunarMark(d, key.value(0).toString(),
                                           page.keyColumns > 1 ? key.value(1).toString() : QString(), on);
        };
        switch (action) {
        case Action::Save:
            // setLunarMark deletes any old mark first, so saving with the box unticked leaves no
            // mark behind.
            return d.exec(page.insert, values) && mark(page.lunarBox->isChecked());
        case Action::Edit:
            // The key columns go into WHERE.
            return d.exec(page.update, values.mid(page.keyColumns) + key) && mark(page.lunarBox->isChecked());
        case Action::Delete:
            // Only the relative page reaches Delete here; deleteFriend runs its own statements,
            // lunar marks included.
            return d.exec(page.remove, key) && mark(false);
        }
        return false;
    });
    // After a failed command the boxes keep what was typed.
    if (!done)
        return;
    // found was set inside the command, so refused() is read here once the command has finished.
    if (refused()) {
        ui::refuse(action == Action::Save   ? page.alreadyStored
                   : action == Action::Edit ? page.notStoredEdit
                                            : page.notStoredDelete,
                   ui::Icon::Warning, page.nameBox);
        return;
    }
    // The reset runs only after success; for a friend it is Qpcls, for a relative Qpqy, and each
    // refills its own list.
    page.reset();
}

// ==================================================================== reset and lists

FrmFriend::ListQuery FrmFriend::ordinaryList() const { return {sql::kFriendList, {flag(ChkBmsz)}}; }

void FrmFriend::Qpcls()
{
    ui::BusyCursor busy;
    // The friends list returns to the plain list for the current hide flag, dropping any search.
    cxnr = ordinaryList();
    // No friend is chosen yet: the relatives list matches nothing (no name equals null).
    Qycxnr = {sql::kRelativeList, {QVariant()}};
    // The relatives order goes back to the first column.
    QyPxnr = byColumn(0);
    TxtXgqk->clear();
    for (QLineEdit* e : {TxtName, TxtHand, TxtCall, TxtZtel, TxtPhon, TxtDwmc, TxtYzbm, TxtZwmc, TxtDwdz,
                         TxtDres, TxtXzqk, TxtIeAd, TxtMail})
        e->clear();
    TxtQksm->clear();
    // The birthday box is never left empty by a reset.
    TxtDate->setText(kNoBirthday);
    ChkNl->setChecked(false);
    // The sex list is rebuilt on every reset, so it holds exactly kSexes.
    CboXb->clear();
    CboXb->addItems(kSexes);
    CboXb->setCurrentIndex(kFriendSexAtReset);
    // Both grids are cleared first; MsfGrid0Add refills the friends grid, and Qpqy's refill of the
    // relatives grid finds nothing, since Qycxnr matches no row.
    MSFGrid0->clearRows();
    MSFGrid1->clearRows();
    MsfGrid0Add();
    Qpqy();
    // The relative's name box opens only when a friend is loaded (loadFriend).
    TxtQyname->setEnabled(false);
    // A reset always shows the friend page.
    SSTab1->setCurrentIndex(FriendPage);
}

void FrmFriend::Qpqy()
{
    for (QLineEdit* e : {TxtQyname, TxtQywork, TxtQyte, TxtQyhand, TxtQyzw, TxtQyxz, TxtQycall})
        e->clear();
    TxtQysr->setText(kNoBirthday);
    // A cleared relative shows no lunar mark.
    ChkQynl->setChecked(false);
    CboQyxb->clear();
    CboQyxb->addItems(kSexes);
    CboQyxb->setCurrentIndex(kRelativeSexAtReset);
    // The relationship list is read again on every reset, which picks up changes made through
    // 关系维护.
    CboQygxAdd();
    // The list comes from Qycxnr, so after a relative is saved or deleted the grid shows the
    // chosen friend's relatives as they now stand.
    MsfGrid1Add();
}

void FrmFriend::MsfGrid0Add()
{
    ui::BusyCursor busy;
    MSFGrid0->clearRows();
    ui::TextRows rows(MSFGrid0->columnCount());
    // After a failed read the grid stays cleared.
    if (ui::readRows(cxnr.sql, cxnr.params, rows))
        MSFGrid0->setRows(std::move(rows), Pxfs);
}

void FrmFriend::MsfGrid1Add()
{
    ui::BusyCursor busy;
    MSFGrid1->clearRows();
    ui::TextRows rows(MSFGrid1->columnCount());
    // After a failed read the relatives grid stays cleared.
    if (ui::readRows(Qycxnr.sql, Qycxnr.params, rows))
        MSFGrid1->setRows(std::move(rows), QyPxnr);
}

void FrmFriend::CboQygxAdd()
{
    QStringList relationships;
    // A failed read keeps the old entries.
    if (!ui::readColumn(sql::kRelationships, {}, relationships))
        return;
    CboQygxqk->clear();
    CboQygxqk->addItems(relationships);
    // The first relationship is selected, so the box is never empty when the table has rows.
    if (!relationships.isEmpty())
        CboQygxqk->setCurrentIndex(0);
}

void FrmFriend::ReadColW()
{
    // Read at construction; beforeClose writes them back.
    ui::GridWidthStore::read(*MSFGrid0, kFriendGridNumber);
    ui::GridWidthStore::read(*MSFGrid1, kRelativeGridNumber);
}

void FrmFriend::WriteColW()
{
    ui::GridWidthStore::write(*MSFGrid0, kFriendGridNumber);
    ui::GridWidthStore::write(*MSFGrid1, kRelativeGridNumber);
}

void FrmFriend::sortFriends(int column)
{
    // A heading index outside the columns is ignored.
    if (column < 0 || column >= MSFGrid0->columnCount())
        return;
    // The rows on show are re-ordered, a search result included; nothing is read again.
    Pxfs = byColumn(column);
    MSFGrid0->sortRows(Pxfs);
}

void FrmFriend::sortRelatives(int column)
{
    if (column < 0 || column >= MSFGrid1->columnCount())
        return;
    // The relatives grid is re-sorted in the same way, without reading again.
    QyPxnr = byColumn(column);
    MSFGrid1->sortRows(QyPxnr);
}

// ==================================================================== friend record

QString FrmFriend::friendName() const { return TxtName->text(); }

bool FrmFriend::srqkjy()
{
    // The name is trimmed fully; empty optional boxes become kFriendBlanks blanks, as the record
    // stores them.
    trimBox(TxtName);
    for (QWidget* w : std::initializer_list<QWidget*>{TxtHand, TxtCall, TxtXzqk, TxtQksm, TxtPhon, TxtDwmc, TxtDres,
                                                      TxtMail, TxtIeAd, TxtDwdz, TxtZtel, TxtYzbm, TxtZwmc})
        trimToStored(w, kFriendBlanks);

    // The name must have at least two characters after trimming.
    if (TxtName->text().size() < 2)
        return ui::refuse(QStringLiteral("输入姓名"), ui::Icon::Information, TxtName, ui::Select::None);
    if (CboXb->currentText().isEmpty())
        return ui::refuse(QStringLiteral("选择输入性别"), ui::Icon::None, CboXb, ui::Select::None);
    // A mail or web text that is one character or less after trimming, the stored blank forms
    // included, counts as none.
    const QString mail = trimBlanks(TxtMail->text());
    if (mail.size() > 1 && !isMailAddress(mail))
        return ui::refuse(QStringLiteral("信箱输入错误"), ui::Icon::Information, TxtMail);
    const QString web = trimBlanks(TxtIeAd->text());
    if (web.size() > 1 && !ui::isWebAddress(web))
        return ui::refuse(QStringLiteral("网址输入错误"), ui::Icon::Information, TxtIeAd);
    // The birthday is required; a reset leaves kNoBirthday in the box, and that parses as a valid
    // date.
    const QDate birthday = db::parseUiDate(TxtDate->text());
    if (!birthday.isValid())
        return ui::refuse(QStringLiteral("生日输入错误"), ui::Icon::Information, TxtDate, ui::Select::FirstN, 10);
    if (!lunarDateFits(ChkNl, TxtDate, birthday))
        return false;
    // The sign is taken from the parsed birthday, and the date is rewritten in the UI format, so
    // what is stored follows the date as it was actually understood.
    contacts::SeekXznr(birthday.toString(QStringLiteral("MMdd")), TxtXzqk);
    TxtDate->setText(db::toUiDate(birthday));
    return true;
}

// The friend's personal bookmark with its categories, and its mail-book row. Rows already
// there stay as they are.
bool FrmFriend::writeSideRows(db::Db& database, const QString& bookmarkNote)
{
    // The web text is trimmed, so a stored blank gives an empty address and no bookmark.
    return contacts::writeFriendSideRows(database, friendName(), trimBlanks(TxtIeAd->text()), TxtMail->text(),
                                         flag(ChkBmsz), bookmarkNote);
}

bool FrmFriend::updateSideRows(db::Db& database)
{
    const QString name = friendName();
    const QString web = trimBlanks(TxtIeAd->text());
    const QString mail = TxtMail->text();
    // The bookmark is found by the name plus kPagesSuffix and gets the new address and hide flag;
    // with no web address, nothing is changed.
    if (!web.isEmpty()
        && !database.exec(mailsql::kUpdateBookmark, {web, flag(ChkBmsz), name + mailsql::kPagesSuffix}))
        return false;
    // A mail text without an '@' leaves the mail-book row as it is.
    return !mail.contains(u'@') || database.exec(mailsql::kUpdateMail, {mail, name});
}

// A friend goes with its relatives, its own bookmark and its mail-book row. A name that is
// not stored deletes nothing and says nothing.
void FrmFriend::deleteFriend()
{
    if (!ui::askYesNo(QStringLiteral("确实要删除此条内容吗？"), ui::Icon::Information))
        return;
    // The check runs after the question, so a bad box refuses the delete and the name is trimmed
    // before it is used.
    if (!srqkjy())
        return;
    const QString name = friendName();
    const bool done = ui::runCommand([&name](db::Db& d) {
        // The statements run in order and stop at the first failure: the record, its relatives,
        // the lunar marks of the friend and its relatives, the bookmarks filed under name plus
        // kPagesSuffix, and then the mail row.
        return d.exec(sql::kDeleteFriend, {name}) && d.exec(sql::kDeleteFriendRelatives, {name})
            && birthdays::dropLunarMarksOf(d, name)
            && d.exec(mailsql::kDeleteBookmarksOf, {name + mailsql::kPagesSuffix})
            && d.exec(mailsql::kDeleteMailOf, {name});
    });
    if (!done)
        return;
    // The reset refills the friends list without the deleted friend.
    Qpcls();
    TxtName->setFocus();
}

// ==================================================================== friends list

void FrmFriend::showLunarMark(QCheckBox* box, const QString& friendName, const QString& relativeName)
{
    bool marked = false;
    // After a failed read, marked stays false, so the box shows unticked.
    ui::runCommand([&](db::Db& d) { return birthdays::lunarMarked(d, friendName, relativeName, marked); });
    box->setChecked(marked);
}

void FrmFriend::loadFriend(int row)
{
    // Names are stored trimmed (srqkjy), so the trimmed cell text matches the key.
    const QString name = trimBlanks(MSFGrid0->text(row, 0));
    QStringList record;
    {
        ui::BusyCursor busy;
        if (!ui::readFirstRow(sql::kFriendByName, {name}, record))
            return;
    }
    // A name that is no longer stored leaves the boxes as they are and only shows the friend page.
    if (!record.isEmpty()) {
        // Qpcls also restores the plain friends list, so a search result on show is replaced.
        Qpcls();
        Qpqy();
        m_friend.form.fill(record, 0, {TxtName});
        showLunarMark(ChkNl, TxtName->text(), {});
        TxtQyname->setEnabled(true);
        // The relatives list now follows this friend; before this it matched nothing.
        Qycxnr = {sql::kRelativeList, {TxtName->text()}};
        MsfGrid1Add();
        CmdEdit->setFocus();
    }
    SSTab1->setCurrentIndex(FriendPage);
}

void FrmFriend::searchFriends()
{
    const QVector<QWidget*> trimmed = {TxtName, TxtHand, TxtCall, TxtPhon, TxtDwmc, TxtZtel,
                                       TxtDres, TxtXzqk, TxtZwmc, TxtIeAd, TxtMail, TxtQksm};
    for (QWidget* w : trimmed)
        trimBox(w);
    // Web, mail and notes count as a criterion here but take no part in the search.
    const QVector<QWidget*> criteria = {TxtName, CboXb,   TxtHand, TxtCall, TxtPhon, TxtZtel, TxtDres,
                                        TxtDwmc, TxtIeAd, TxtMail, TxtXzqk, TxtQksm, TxtZwmc};
    // With every criterion empty nothing is read, and the grid keeps its rows.
    if (std::all_of(criteria.begin(), criteria.end(), [](QWidget* w) { return boxText(w).isEmpty(); })) {
        ui::plain(QStringLiteral("输入查询条件"));
        TxtName->setFocus();
        return;
    }
    ui::BusyCursor busy;
    // One contains-pattern per searched column, in the statement's order; an empty box
    // matches every value. The sex box always restricts, and so does 提醒.
    const QVector<QWidget*> searched = {TxtName, CboXb,   TxtHand, TxtCall, TxtPhon, TxtZtel,
                                        TxtDwmc, TxtDres, TxtZwmc, TxtDwdz, TxtXzqk};
    QVariantList params;
    for (QWidget* w : searched)
        params.append(db::likeContains(boxText(w)));
    // Both flags always restrict: the search sees only friends with the current hide and reminder
    // ticks.
    params << flag(ChkBmsz) << flag(ChkZltx);
    // cxnr now holds the search, so later refills from MsfGrid0Add repeat it until Qpcls or
    // refillOrdinaryList replaces it.
    cxnr = {sql::kFriendSearch, params};
    Pxfs = byColumn(0);

    ui::TextRows rows(MSFGrid0->columnCount());
    if (!ui::readRows(cxnr.sql, cxnr.params, rows))
        return;
    // An empty result leaves the grid's rows on show as they were.
    if (rows.isEmpty()) {
        ui::plain(QStringLiteral("没有符合查询条件的内容"));
        return;
    }
    MSFGrid0->setRows(std::move(rows), Pxfs);
}

void FrmFriend::exportFriends()
{
    // Every grid column is exported under kSheetHeadings with kSheetWidths.
    ui::ExportGridToSheet(*MSFGrid0, MSFGrid0->columnCount(), kSheetTitle, kSheetHeadings, kSheetWidths,
                          Command1);
}

// ==================================================================== hide flag

void FrmFriend::hideFlagClicked(bool ticked)
{
    // Unticking needs no password.
    if (!ticked) {
        refillOrdinaryList();
        return;
    }
    // Hidden friends are shown and stored only after the super-user password.
    FrmJymm::ask(this, QStringLiteral("TXL"), [this](bool accepted) {
        // The box ends ticked only if the password was accepted; either way focusSave refills the
        // list for the flag that results.
        ChkBmsz->setChecked(accepted);
        focusSave();
    });
}

void FrmFriend::refillOrdinaryList()
{
    // Any search is dropped for the plain list of the current hide flag.
    cxnr = ordinaryList();
    MsfGrid0Add();
}

// The focus on 保存 refills the list for the current hide flag. A window that is not the
// active one gets no focus event, so the refill is done here then.
void FrmFriend::focusSave()
{
    // When setFocus gives 保存 the focus, eventFilter sees a reason other than a press or a shortcut
    // and does the refill itself; when the button already has the focus, or cannot get it, no such
    // event comes, so the refill runs here.
    if (!CmdSave->hasFocus()) {
        CmdSave->setFocus();
        if (CmdSave->hasFocus())
            return;
    }
    refillOrdinaryList();
}

// ==================================================================== relatives

bool FrmFriend::srqyjy()
{
    // Name, sign and birthday are trimmed fully; empty optional boxes become kRelativeBlanks
    // blank.
    for (QLineEdit* e : {TxtQyname, TxtQyxz, TxtQysr})
        trimBox(e);
    for (QLineEdit* e : {TxtQycall, TxtQyhand, TxtQyte, TxtQywork, TxtQyzw})
        trimToStored(e, kRelativeBlanks);

    // A short name is refused with its first character selected.
    if (TxtQyname->text().size() < 2)
        return ui::refuse(QStringLiteral("输入姓名"), ui::Icon::None, TxtQyname, ui::Select::FirstN, 1);
    if (CboQygxqk->currentText().isEmpty())
        return ui::refuse(QStringLiteral("输入与亲友关系"), ui::Icon::None, CboQygxqk, ui::Select::None);
    const QDate birthday = db::parseUiDate(TxtQysr->text());
    if (!birthday.isValid())
        return ui::refuse(QStringLiteral("家属的生日输入错误"), ui::Icon::Warning, TxtQysr, ui::Select::FirstN, 10);
    // Only a birthday marked lunar is held to the range.
    if (!lunarDateFits(ChkQynl, TxtQysr, birthday))
        return false;
    // The date is rewritten in the UI format and the sign taken from it, as for a friend.
    TxtQysr->setText(db::toUiDate(birthday));
    contacts::SeekXznr(birthday.toString(QStringLiteral("MMdd")), TxtQyxz);
    return true;
}

void FrmFriend::loadRelative(int row)
{
    const QString name = trimBlanks(MSFGrid1->text(row, 0));
    QStringList record;
    {
        ui::BusyCursor busy;
        // The key is the friend on show and the relative's trimmed name, the pair a relative is
        // stored under.
        if (!ui::readFirstRow(sql::kRelativeByPair, {friendName(), name}, record))
            return;
    }
    // A pair that is no longer stored leaves the boxes as they are and only shows the family page.
    if (!record.isEmpty()) {
        // Column 0 is the friend, who is already shown.
        m_relative.form.fill(record, 1);
        showLunarMark(ChkQynl, friendName(), TxtQyname->text());
        CmdQyxg->setFocus();
    }
    // The family page is shown whether or not a record was found.
    SSTab1->setCurrentIndex(FamilyPage);
}

// ==================================================================== zodiac page

void FrmFriend::showPersonality(QLineEdit* signBox)
{
    const QString sign = trimBlanks(signBox->text());
    // An empty sign, as when no birthday has been checked yet, does nothing.
    if (sign.isEmpty())
        return;
    QStringList row;
    {
        ui::BusyCursor busy;
        if (!ui::readFirstRow(sql::kSignDescription, {sign}, row))
            return;
    }
    const QString description = row.value(0);
    // A sign without a description leaves the page as it is.
    if (trimBlanks(description).isEmpty())
        return;
    TxtXgqk->clear();
    TxtXgqk->setPlainText(description);
    SSTab1->setCurrentIndex(SignPage);
}

void FrmFriend::leaveSignPage(int page)
{
    TxtXgqk->clear();
    SSTab1->setCurrentIndex(page);
}

// ==================================================================== links

bool FrmFriend::openMailAddress()
{
    // The return value tells the link box whether the press is used up: true only when the address
    // is refused.
    if (TxtMail->text().isEmpty())
        return false;
    if (!isMailAddress(TxtMail->text())) {
        // The press is used up here, so that the box does not place its cursor over the
        // selection.
        ui::refuse(QStringLiteral("信箱输入错误"), ui::Icon::Information, TxtMail);
        return true;
    }
    // The trimmed address follows mailto:, and a failed open is reported.
    if (!platform::openUrl(QUrl(QStringLiteral("mailto:") + trimBlanks(TxtMail->text()))))
        ui::info(QStringLiteral("没有找到可以发送邮件的程序。"));
    return false;
}

// The web box opens its address when pressed, the mail box writes to its address; both look
// like links while the pointer is over them. Pointing at the tab control gives them their
// plain look back; the clipboard is left alone, so the user's copy survives.
void FrmFriend::buildLinks()
{
    ui::TextLook webLook;
    webLook.colour = QColor(0xff, 0x00, 0xff);
    webLook.underline = true;
    ui::TextLook mailLook = webLook;
    mailLook.colour = QColor(0xff, 0x00, 0x00);
    mailLook.italic = true;
    // The web box looks like a link when its text has a web scheme; a press opens it only when the
    // trimmed text is a full web address, and never uses up the press.
    auto* web = new ui::LinkBox(TxtIeAd, ui::hasWebScheme, webLook, ui::LinkBox::Trigger::Press, [this] {
        const QString address = trimBlanks(TxtIeAd->text());
        if (ui::isWebAddress(address))
            ui::openWebAddress(address);
        return false;
    });
    auto* mailBox = new ui::LinkBox(TxtMail, ui::isMailAddress, mailLook, ui::LinkBox::Trigger::Press,
                                    [this] { return openMailAddress(); });
    // Both boxes take back their plain look when the pointer moves over the tab bar or any of the
    // three pages.
    for (ui::LinkBox* link : {web, mailBox})
        link->plainOver({SSTab1->tabBar(), SSTab1->widget(FriendPage), SSTab1->widget(FamilyPage),
                         SSTab1->widget(SignPage)});
}

// The focus entering 保存 refills the list for the current hide flag. When a press or the
// button's shortcut gives it the focus, a click follows: the refill is then the first step of
// that click, so one press is one command with one error box at most. A press released off
// the button clicks nothing; the refill then runs on its own.
bool FrmFriend::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CmdSave && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A press or a shortcut is followed by a click, so the refill is left pending for the save
        // command (refillBeforeSave) instead of being run here.
        if (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) {
            m_refillBeforeSave = true;
        } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            ui::OneErrorBox command;
            refillOrdinaryList();
        }
    } else if (watched == CmdSave && event->type() == QEvent::MouseButtonRelease) {
        // Queued until after the release: when a click followed, the save has already taken the
        // pending refill and this finds nothing to do; a release off the button leaves it pending,
        // and it runs here.
        QTimer::singleShot(0, this, [this] {
            ui::OneErrorBox command;
            refillBeforeSave();
        });
    }
    // The event always goes on to the base filter.
    return ui::FunctionWindow::eventFilter(watched, event);
}

void FrmFriend::refillBeforeSave()
{
    // exchange clears the flag, so each pending refill runs at most once.
    if (std::exchange(m_refillBeforeSave, false))
        refillOrdinaryList();
}

// ==================================================================== other windows

void FrmFriend::openItinerary()
{
    // The itinerary window re-enables this window when it closes.
    ui::openFrom(this, QStringLiteral("FrmSjjl"), QStringLiteral("TeleLx"));
}

// Column widths are written when the window closes.
void FrmFriend::beforeClose() { WriteColW(); }
