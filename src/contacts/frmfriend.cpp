#include "contacts/frmfriend.h"

#include "contacts/friendsql.h"
#include "contacts/zodiac.h"
#include "db/database.h"
#include "db/dates.h"
#include "platform/seams.h"
#include "system/categorylist.h"
#include "system/frmjymm.h"
#include "ui/busy.h"
#include "ui/errorbox.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/message.h"
#include "ui/readrows.h"
#include "ui/shared.h"
#include "ui/sheet.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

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

namespace {

// Grid numbers of the width store.
constexpr int kFriendGridNumber = 101;
constexpr int kRelativeGridNumber = 102;

const QString kFriendGridFormat =
    QStringLiteral("<姓名|<性别|<手机号码|<传 呼|<单位电话|<单位|<邮政编码|>职务");
const QString kRelativeGridFormat = QStringLiteral("<姓名|<性别|<关系|<手机号码|<电话|<单位|<职务");

// The friends list as a spreadsheet.
const QString kSheetTitle = QStringLiteral("通讯录");
const QStringList kSheetHeadings = {QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("手机"),
                                    QStringLiteral("传呼"), QStringLiteral("电话"), QStringLiteral("单位"),
                                    QStringLiteral("邮编"), QStringLiteral("职务")};
const QVector<double> kSheetWidths = {9, 6, 12, 12, 12, 20, 6, 10};

constexpr int kNotesMaxLength = 1000;
const QString kNoBirthday = QStringLiteral("1900-1-1");
// Empty optional texts are stored as blanks: two in a friend's record, one in a relative's.
constexpr int kFriendBlanks = 2;
constexpr int kRelativeBlanks = 1;

// Sex lists and the entry each reset selects.
const QStringList kSexes = {QStringLiteral("男"), QStringLiteral("女")};
constexpr int kFriendSexAtReset = 1;   // 女
constexpr int kRelativeSexAtReset = 0; // 男

enum Page { FriendPage = 0, FamilyPage = 1, SignPage = 2 };

// A stored ISO date as the entry boxes show it (yyyy-m-d).
QString storedDateForBox(const QString& stored)
{
    const QDate d = db::fromSqlDate(stored);
    return d.isValid() ? db::toUiDate(d) : trimBlanks(stored);
}

// The values of a record's boxes in stored column order: check boxes as 0/1, the date box
// as an ISO date, every other box as its text.
QVariantList valuesOf(const QVector<QWidget*>& columns, const QWidget* dateBox)
{
    QVariantList values;
    values.reserve(columns.size());
    for (const QWidget* w : columns) {
        if (auto* check = qobject_cast<const QCheckBox*>(w))
            values.append(flag(check));
        else if (w == dateBox)
            values.append(db::toSqlDate(db::parseUiDate(boxText(w))));
        else
            values.append(boxText(w));
    }
    return values;
}

// Fills a record's boxes from a stored row, column k into columns[k] for k >= first: values
// trimmed (keptAsStored excepted), the date as yyyy-m-d, check boxes from 0/1.
void fillFrom(const QVector<QWidget*>& columns, const QStringList& row, int first,
              const QWidget* dateBox, const QWidget* keptAsStored = nullptr)
{
    for (int k = first; k < columns.size() && k < row.size(); ++k) {
        QWidget* w = columns.at(k);
        if (auto* check = qobject_cast<QCheckBox*>(w))
            check->setChecked(row.at(k).toInt() == 1);
        else if (w == dateBox)
            setBoxText(w, storedDateForBox(row.at(k)));
        else
            setBoxText(w, w == keptAsStored ? row.at(k) : trimBlanks(row.at(k)));
    }
}

} // namespace

// ==================================================================== construction

FrmFriend::FrmFriend(QWidget* parent) : QWidget(parent), m_keys(new ui::KeyFlow(this))
{
    setObjectName(QStringLiteral("FrmFriend"));
    setWindowTitle(QStringLiteral("通讯录资料登录"));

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

    buildFriendPage(friendPage);
    buildFamilyPage(familyPage);
    buildSignPage(signPage);
    // The boxes of a friend's and of a relative's record, in stored column order.
    m_friendColumns = {TxtName, CboXb,   TxtHand, TxtCall, TxtZtel, TxtDwmc, TxtYzbm, TxtPhon, TxtZwmc,
                       TxtDwdz, TxtDres, TxtDate, TxtXzqk, TxtIeAd, TxtMail, TxtQksm, ChkBmsz, ChkZltx};
    m_relativeColumns = {TxtName,   TxtQyname, CboQyxb, CboQygxqk, TxtQywork, TxtQyzw,
                         TxtQyhand, TxtQycall, TxtQyte, TxtQysr,   TxtQyxz,   ChkQytx};
    buildKeyTables();
    connectCommands();

    // Pointing at the tab control takes the link look off the web and mail boxes.
    for (QWidget* w : {static_cast<QWidget*>(SSTab1->tabBar()), friendPage, familyPage, signPage}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    for (QWidget* w : {TxtIeAd, TxtMail}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    CmdSave->installEventFilter(this);

    Pxfs = sql::kFriendOrder.at(0);
    MSFGrid0->setFormatString(kFriendGridFormat);
    MSFGrid1->setFormatString(kRelativeGridFormat);
    ReadColW();
    Qpcls();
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
    TxtXzqk->setReadOnly(true);
    TxtIeAd = ui::makeLineEdit(page, "TxtIeAd", 50);
    TxtMail = ui::makeLineEdit(page, "TxtMail", 50);
    TxtQksm = makeNotes(page, "TxtQksm", kNotesMaxLength);
    TxtQksm->setMaximumHeight(TxtQksm->fontMetrics().lineSpacing() * 4 + 12);
    ChkZltx = makeCheck(page, "ChkZltx", QStringLiteral("提醒"));
    ChkBmsz = makeCheck(page, "ChkBmsz", QStringLiteral("资料隐藏"));

    CmdSave = ui::makeButton(page, "CmdSave", QStringLiteral("保存(&S)"));
    CmdEdit = ui::makeButton(page, "CmdEdit", QStringLiteral("修改(&E)"));
    CmdSeek = ui::makeButton(page, "CmdSeek", QStringLiteral("查询(&L)"));
    CmdDele = ui::makeButton(page, "CmdDele", QStringLiteral("删除(&D)"));
    CmdQcls = ui::makeButton(page, "CmdQcls", QStringLiteral("清屏(&Q)"));
    CmdFixg = ui::makeButton(page, "CmdFixg", QStringLiteral("性格"));
    Command1 = ui::makeButton(page, "Command1", QStringLiteral("导出(&L)"));
    CmdLxdl = ui::makeButton(page, "CmdLxdl", QStringLiteral("联系事项登记(&L)"));
    CmdExit = ui::makeButton(page, "CmdExit", QStringLiteral("关闭(&E)"));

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
    TxtQyxz->setReadOnly(true);
    ChkQytx = makeCheck(page, "ChkQytx", QStringLiteral("提醒"));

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
    form->addWidget(ChkQytx, 3, 5);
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
    struct KeyRule {
        QWidget* field;
        QWidget* next;
        ui::KeyFlow::Check check = {};
        QWidget* escape = nullptr;
    };

    const auto atLeastTwo = [](QWidget* box) { return [box] { return trimBlanks(boxText(box)).size() >= 2; }; };
    const auto hasText = [](QComboBox* box) { return [box] { return !box->currentText().isEmpty(); }; };
    // A birthday box: a valid date puts its sign into signBox and moves on.
    const auto birthday = [](QLineEdit* box, QLineEdit* signBox) {
        return [box, signBox] {
            const QDate d = db::parseUiDate(box->text());
            if (!d.isValid()) {
                ui::warn(QStringLiteral("生日登录错误"));
                ui::KeyFlow::focusSelectFirst(box, 10);
                return false;
            }
            contacts::SeekXznr(d.toString(QStringLiteral("MMdd")), signBox);
            return true;
        };
    };
    // Web and mail boxes: a text shorter than four characters becomes one blank and is let
    // through; otherwise it must look like an address.
    const auto address = [](QLineEdit* box, bool (*looksRight)(const QString&), const QString& error) {
        return [box, looksRight, error] {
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
        if (trimmed.size() <= 1) {
            TxtQksm->setPlainText(QStringLiteral(" "));
            return false;
        }
        if (trimmed != text) {
            const int leading = int(text.indexOf(trimmed));
            const int at = std::clamp(TxtQksm->textCursor().position() - leading, 0, int(trimmed.size()));
            TxtQksm->setPlainText(trimmed);
            QTextCursor cursor = TxtQksm->textCursor();
            cursor.setPosition(at);
            TxtQksm->setTextCursor(cursor);
        }
        TxtQksm->insertPlainText(QStringLiteral("\n"));
        return false;
    };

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

    const QVector<QWidget*> dateBoxes = {TxtDate, TxtQysr};
    for (const KeyRule& rule : table) {
        ui::KeyFlow::Field f;
        f.next = rule.next;
        f.escape = rule.escape;
        // Check boxes keep their space: it ticks them.
        f.swallowSpace = !qobject_cast<QCheckBox*>(rule.field);
        auto* edit = qobject_cast<QLineEdit*>(rule.field);
        if (edit && !dateBoxes.contains(edit)) {
            f.check = [edit, check = rule.check] {
                trimBox(edit);
                return !check || check();
            };
        } else {
            f.check = rule.check;
        }
        m_keys->field(rule.field, f);
    }

    // A click or a space on a reminder box moves on as Enter does.
    connect(ChkZltx, &QCheckBox::clicked, this, [this] { ui::KeyFlow::focusSelect(ChkBmsz); });
    connect(ChkQytx, &QCheckBox::clicked, this, [this] { ui::KeyFlow::focusSelect(CmdQybc); });
}

// ==================================================================== commands

void FrmFriend::connectCommands()
{
    connect(CmdSave, &QPushButton::clicked, this, &FrmFriend::saveFriend);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmFriend::editFriend);
    connect(CmdDele, &QPushButton::clicked, this, &FrmFriend::deleteFriend);
    connect(CmdSeek, &QPushButton::clicked, this, &FrmFriend::searchFriends);
    connect(CmdQcls, &QPushButton::clicked, this, [this] {
        Qpcls();
        TxtName->setFocus();
    });
    connect(CmdFixg, &QPushButton::clicked, this, [this] { showPersonality(TxtXzqk); });
    connect(Command1, &QPushButton::clicked, this, &FrmFriend::exportFriends);
    connect(CmdLxdl, &QPushButton::clicked, this, &FrmFriend::openItinerary);
    connect(CmdExit, &QPushButton::clicked, this, &FrmFriend::closeWindow);
    connect(ChkBmsz, &QCheckBox::clicked, this, &FrmFriend::hideFlagClicked);
    connect(MSFGrid0, &ui::Grid::headingClicked, this, &FrmFriend::sortFriends);
    connect(MSFGrid0, &ui::Grid::rowClicked, this, [this](int row) { loadFriend(row); });

    connect(CmdQybc, &QPushButton::clicked, this, &FrmFriend::saveRelative);
    connect(CmdQyxg, &QPushButton::clicked, this, &FrmFriend::editRelative);
    connect(CmdQysc, &QPushButton::clicked, this, &FrmFriend::deleteRelative);
    connect(CmdQyqp, &QPushButton::clicked, this, [this] {
        Qpqy();
        TxtQyname->setFocus();
    });
    connect(CmdQygx, &QPushButton::clicked, this, [this] { showPersonality(TxtQyxz); });
    connect(CmdGxwh, &QPushButton::clicked, this, [this] {
        CategoryListWindow::open(CategoryMember::Relation, this, [this] { CboQygxAdd(); });
    });
    connect(CmdQylx, &QPushButton::clicked, this, &FrmFriend::openItinerary);
    connect(CmdQyba, &QPushButton::clicked, this, [this] {
        Qpqy();
        SSTab1->setCurrentIndex(FriendPage);
    });
    connect(MSFGrid1, &ui::Grid::headingClicked, this, &FrmFriend::sortRelatives);
    connect(MSFGrid1, &ui::Grid::rowClicked, this, [this](int row) { loadRelative(row); });

    connect(CmdBack, &QPushButton::clicked, this, [this] { leaveSignPage(FriendPage); });
    connect(CmdBase, &QPushButton::clicked, this, [this] { leaveSignPage(FamilyPage); });
}

bool FrmFriend::failed(db::Db& database, bool ok)
{
    if (!ok)
        ui::ShowErrorBox(database.error());
    return !ok;
}

// ==================================================================== reset and lists

FrmFriend::ListQuery FrmFriend::ordinaryList() const { return {sql::kFriendList, {flag(ChkBmsz)}}; }

void FrmFriend::Qpcls()
{
    ui::BusyCursor busy;
    cxnr = ordinaryList();
    // No friend is chosen yet: the relatives list matches nothing (no name equals null).
    Qycxnr = {sql::kRelativeList, {QVariant()}};
    QyPxnr = sql::kRelativeOrder.at(0);
    TxtXgqk->clear();
    for (QLineEdit* e : {TxtName, TxtHand, TxtCall, TxtZtel, TxtPhon, TxtDwmc, TxtYzbm, TxtZwmc, TxtDwdz,
                         TxtDres, TxtXzqk, TxtIeAd, TxtMail})
        e->clear();
    TxtQksm->clear();
    TxtDate->setText(kNoBirthday);
    CboXb->clear();
    CboXb->addItems(kSexes);
    CboXb->setCurrentIndex(kFriendSexAtReset);
    MSFGrid0->clearRows();
    MSFGrid1->clearRows();
    MsfGrid0Add();
    Qpqy();
    TxtQyname->setEnabled(false);
    SSTab1->setCurrentIndex(FriendPage);
}

void FrmFriend::Qpqy()
{
    for (QLineEdit* e : {TxtQyname, TxtQywork, TxtQyte, TxtQyhand, TxtQyzw, TxtQyxz, TxtQycall})
        e->clear();
    TxtQysr->setText(kNoBirthday);
    CboQyxb->clear();
    CboQyxb->addItems(kSexes);
    CboQyxb->setCurrentIndex(kRelativeSexAtReset);
    CboQygxAdd();
    MsfGrid1Add();
}

void FrmFriend::MsfGrid0Add()
{
    ui::BusyCursor busy;
    MSFGrid0->clearRows();
    QVector<QStringList> rows;
    if (ui::readRows(cxnr.sql + Pxfs, cxnr.params, rows, MSFGrid0->columnCount()))
        MSFGrid0->setRows(std::move(rows));
}

void FrmFriend::MsfGrid1Add()
{
    ui::BusyCursor busy;
    MSFGrid1->clearRows();
    QVector<QStringList> rows;
    if (ui::readRows(Qycxnr.sql + QyPxnr, Qycxnr.params, rows, MSFGrid1->columnCount()))
        MSFGrid1->setRows(std::move(rows));
}

void FrmFriend::CboQygxAdd()
{
    QVector<QStringList> rows;
    if (!ui::readRows(sql::kRelationships, {}, rows, 1))
        return;
    CboQygxqk->clear();
    for (const QStringList& r : rows)
        CboQygxqk->addItem(r.first());
    if (!rows.isEmpty())
        CboQygxqk->setCurrentIndex(0);
}

void FrmFriend::ReadColW()
{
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
    if (column < 0 || column >= sql::kFriendOrder.size())
        return;
    Pxfs = sql::kFriendOrder.at(column);
    MsfGrid0Add();
}

void FrmFriend::sortRelatives(int column)
{
    if (column >= 0 && column < sql::kRelativeOrder.size())
        QyPxnr = sql::kRelativeOrder.at(column);
    MsfGrid1Add();
}

// ==================================================================== friend record

QString FrmFriend::friendName() const { return TxtName->text(); }

// The eighteen values of the friend's record in stored column order.
QVariantList FrmFriend::friendValues() const { return valuesOf(m_friendColumns, TxtDate); }

void FrmFriend::srqkjy()
{
    jybl = 1;
    trimBox(TxtName);
    for (QWidget* w : std::initializer_list<QWidget*>{TxtHand, TxtCall, TxtXzqk, TxtQksm, TxtPhon, TxtDwmc, TxtDres,
                                                      TxtMail, TxtIeAd, TxtDwdz, TxtZtel, TxtYzbm, TxtZwmc})
        trimToStored(w, kFriendBlanks);

    if (TxtName->text().size() < 2) {
        ui::info(QStringLiteral("输入姓名"));
        TxtName->setFocus();
        return;
    }
    if (CboXb->currentText().isEmpty()) {
        ui::plain(QStringLiteral("选择输入性别"));
        CboXb->setFocus();
        return;
    }
    const QString mail = trimBlanks(TxtMail->text());
    if (mail.size() > 1 && !isMailAddress(mail)) {
        ui::info(QStringLiteral("信箱输入错误"));
        ui::KeyFlow::focusSelect(TxtMail);
        return;
    }
    const QString web = trimBlanks(TxtIeAd->text());
    if (web.size() > 1 && (!hasWebScheme(web) || !web.contains(u'.'))) {
        ui::info(QStringLiteral("网址输入错误"));
        ui::KeyFlow::focusSelect(TxtIeAd);
        return;
    }
    const QDate birthday = db::parseUiDate(TxtDate->text());
    if (!birthday.isValid()) {
        ui::info(QStringLiteral("生日输入错误"));
        ui::KeyFlow::focusSelectFirst(TxtDate, 10);
        return;
    }
    contacts::SeekXznr(birthday.toString(QStringLiteral("MMdd")), TxtXzqk);
    TxtDate->setText(db::toUiDate(birthday));
    jybl = 0;
}

// The friend's personal bookmark with its categories, and its mail-book row. Rows already
// there stay as they are.
bool FrmFriend::writeSideRows(db::Db& database, const QString& bookmarkNote)
{
    const QString name = friendName();
    const QString web = trimBlanks(TxtIeAd->text());
    const QString mail = TxtMail->text();
    if (!web.isEmpty()) {
        const QString pages = name + sql::kPagesSuffix;
        if (failed(database, database.exec(sql::kInsertWebMain, {sql::kPersonalPages})))
            return false;
        if (failed(database, database.exec(sql::kInsertWebSub, {pages})))
            return false;
        if (failed(database, database.exec(sql::kInsertBookmark,
                                           {sql::kPersonalPages, pages, name, web, bookmarkNote, flag(ChkBmsz)})))
            return false;
    }
    if (mail.contains(u'@') && failed(database, database.exec(sql::kInsertMail, {name, mail})))
        return false;
    return true;
}

void FrmFriend::saveFriend()
{
    srqkjy();
    if (jybl == 1)
        return;
    ui::BusyCursor busy;
    bool found = false;
    {
        db::Db database;
        if (failed(database, database.ok()))
            return;
        // The side rows go first: a refused record still leaves them written.
        if (!writeSideRows(database, QStringLiteral(" ")))
            return;
        if (failed(database, database.exists(sql::kFriendByName, {friendName()}, found)))
            return;
        if (!found && failed(database, database.exec(sql::kInsertFriend, friendValues())))
            return;
    }
    if (found) {
        ui::warn(QStringLiteral("亲友资料的姓名系统已经登录，不能保存"));
        ui::KeyFlow::focusSelect(TxtName);
        return;
    }
    Qpcls();
}

void FrmFriend::editFriend()
{
    srqkjy();
    if (jybl == 1)
        return;
    ui::BusyCursor busy;
    bool found = false;
    {
        db::Db database;
        if (failed(database, database.ok()))
            return;
        if (!writeSideRows(database, QString(kFriendBlanks, u' ')))
            return;
        const QString name = friendName();
        const QString web = trimBlanks(TxtIeAd->text());
        const QString mail = TxtMail->text();
        if (!web.isEmpty()
            && failed(database, database.exec(sql::kUpdateBookmark,
                                               {web, flag(ChkBmsz), name + sql::kPagesSuffix})))
            return;
        if (mail.contains(u'@') && failed(database, database.exec(sql::kUpdateMail, {mail, name})))
            return;
        if (failed(database, database.exists(sql::kFriendByName, {name}, found)))
            return;
        if (found) {
            QVariantList values = friendValues();
            values.append(values.takeFirst()); // the name goes into WHERE
            if (failed(database, database.exec(sql::kUpdateFriend, values)))
                return;
        }
    }
    if (!found) {
        ui::warn(QStringLiteral("亲友资料的姓名系统没有登录，不能修改"));
        ui::KeyFlow::focusSelect(TxtName);
        return;
    }
    Qpcls();
}

void FrmFriend::deleteFriend()
{
    if (!ui::askYesNo(QStringLiteral("确实要删除此条内容吗？"), ui::Icon::Information))
        return;
    srqkjy();
    if (jybl == 1)
        return;
    ui::BusyCursor busy;
    {
        db::Db database;
        if (failed(database, database.ok()))
            return;
        const QString name = friendName();
        const QVector<std::pair<QString, QString>> steps = {
            {sql::kDeleteFriend, name},
            {sql::kDeleteFriendRelatives, name},
            {sql::kDeleteFriendBookmark, name + sql::kPagesSuffix},
            {sql::kDeleteFriendMail, name},
        };
        for (const auto& [statement, key] : steps)
            if (failed(database, database.exec(statement, {key})))
                return;
    }
    Qpcls();
    TxtName->setFocus();
}

// ==================================================================== friends list

void FrmFriend::loadFriend(int row)
{
    const QString name = trimBlanks(MSFGrid0->text(row, 0));
    QStringList record;
    {
        ui::BusyCursor busy;
        if (!ui::readFirstRow(sql::kFriendByName, {name}, record))
            return;
    }
    if (!record.isEmpty()) {
        Qpcls();
        Qpqy();
        fillFrom(m_friendColumns, record, 0, TxtDate, TxtName);
        TxtQyname->setEnabled(true);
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
    params << flag(ChkBmsz) << flag(ChkZltx);
    cxnr = {sql::kFriendSearch, params};
    Pxfs = sql::kFriendOrder.at(0);

    QVector<QStringList> rows;
    if (!ui::readRows(cxnr.sql + Pxfs, cxnr.params, rows, MSFGrid0->columnCount()))
        return;
    if (rows.isEmpty()) {
        ui::plain(QStringLiteral("没有符合查询条件的内容"));
        return;
    }
    MSFGrid0->setRows(std::move(rows));
}

void FrmFriend::exportFriends()
{
    ui::ExportGridToSheet(*MSFGrid0, MSFGrid0->columnCount(), kSheetTitle, kSheetHeadings, kSheetWidths,
                          Command1);
}

// ==================================================================== hide flag

void FrmFriend::hideFlagClicked(bool ticked)
{
    if (!ticked) {
        refillOrdinaryList();
        return;
    }
    // Hidden friends are shown and stored only after the super-user password.
    FrmJymm::ask(this, QStringLiteral("TXL"), [this](bool accepted) {
        ChkBmsz->setChecked(accepted);
        focusSave();
    });
}

void FrmFriend::refillOrdinaryList()
{
    cxnr = ordinaryList();
    MsfGrid0Add();
}

// The focus on 保存 refills the list for the current hide flag. A window that is not the
// active one gets no focus event, so the refill is done here then.
void FrmFriend::focusSave()
{
    if (!CmdSave->hasFocus()) {
        CmdSave->setFocus();
        if (CmdSave->hasFocus())
            return;
    }
    refillOrdinaryList();
}

// ==================================================================== relatives

void FrmFriend::srqyjy()
{
    jybl = 1;
    for (QLineEdit* e : {TxtQyname, TxtQyxz, TxtQysr})
        trimBox(e);
    for (QLineEdit* e : {TxtQycall, TxtQyhand, TxtQyte, TxtQywork, TxtQyzw})
        trimToStored(e, kRelativeBlanks);

    if (TxtQyname->text().size() < 2) {
        ui::plain(QStringLiteral("输入姓名"));
        ui::KeyFlow::focusSelectFirst(TxtQyname, 1);
        return;
    }
    if (CboQygxqk->currentText().isEmpty()) {
        ui::plain(QStringLiteral("输入与亲友关系"));
        CboQygxqk->setFocus();
        return;
    }
    const QDate birthday = db::parseUiDate(TxtQysr->text());
    if (!birthday.isValid()) {
        ui::warn(QStringLiteral("家属的生日输入错误"));
        ui::KeyFlow::focusSelectFirst(TxtQysr, 10);
        return;
    }
    TxtQysr->setText(db::toUiDate(birthday));
    contacts::SeekXznr(birthday.toString(QStringLiteral("MMdd")), TxtQyxz);
    jybl = 0;
}

void FrmFriend::saveRelative()
{
    if (trimBlanks(friendName()).isEmpty())
        return;
    srqyjy();
    if (jybl == 1)
        return;
    ui::BusyCursor busy;
    bool found = false;
    {
        db::Db database;
        if (failed(database, database.ok()))
            return;
        if (failed(database, database.exists(sql::kRelativeByPair, {friendName(), TxtQyname->text()}, found)))
            return;
        if (!found && failed(database, database.exec(sql::kInsertRelative, valuesOf(m_relativeColumns, TxtQysr))))
            return;
    }
    if (found) {
        ui::warn(QStringLiteral("亲属资料的姓名系统已经登录，不能保存"));
        ui::KeyFlow::focusSelect(TxtQyname);
        return;
    }
    Qpqy();
}

void FrmFriend::editRelative()
{
    if (trimBlanks(friendName()).isEmpty())
        return;
    srqyjy();
    if (jybl == 1)
        return;
    ui::BusyCursor busy;
    bool found = false;
    {
        db::Db database;
        if (failed(database, database.ok()))
            return;
        if (failed(database, database.exists(sql::kRelativeByPair, {friendName(), TxtQyname->text()}, found)))
            return;
        if (found) {
            // The pair (friend, name) goes into WHERE.
            const QVariantList record = valuesOf(m_relativeColumns, TxtQysr);
            const QVariantList values = record.mid(2) + record.mid(0, 2);
            if (failed(database, database.exec(sql::kUpdateRelative, values)))
                return;
        }
    }
    if (!found) {
        ui::warn(QStringLiteral("亲属资料的姓名系统没有登录，不能修改"));
        ui::KeyFlow::focusSelect(TxtQyname);
        return;
    }
    Qpqy();
}

void FrmFriend::deleteRelative()
{
    if (!ui::askYesNo(QStringLiteral("确实要删除此条好友家人内容吗？"), ui::Icon::Information))
        return;
    if (trimBlanks(friendName()).isEmpty())
        return;
    srqyjy();
    if (jybl == 1)
        return;
    ui::BusyCursor busy;
    bool found = false;
    {
        db::Db database;
        if (failed(database, database.ok()))
            return;
        const QVariantList pair = {friendName(), TxtQyname->text()};
        if (failed(database, database.exists(sql::kRelativeByPair, pair, found)))
            return;
        if (found && failed(database, database.exec(sql::kDeleteRelative, pair)))
            return;
    }
    if (!found) {
        ui::warn(QStringLiteral("亲属资料的姓名系统没有登录，不能删除"));
        ui::KeyFlow::focusSelect(TxtQyname);
        return;
    }
    Qpqy();
}

void FrmFriend::loadRelative(int row)
{
    const QString name = trimBlanks(MSFGrid1->text(row, 0));
    QStringList record;
    {
        ui::BusyCursor busy;
        if (!ui::readFirstRow(sql::kRelativeByPair, {friendName(), name}, record))
            return;
    }
    if (!record.isEmpty()) {
        // Column 0 is the friend, who is already shown.
        fillFrom(m_relativeColumns, record, 1, TxtQysr);
        CmdQyxg->setFocus();
    }
    SSTab1->setCurrentIndex(FamilyPage);
}

// ==================================================================== zodiac page

void FrmFriend::showPersonality(QLineEdit* signBox)
{
    const QString sign = trimBlanks(signBox->text());
    if (sign.isEmpty())
        return;
    QStringList row;
    {
        ui::BusyCursor busy;
        if (!ui::readFirstRow(sql::kSignDescription, {sign}, row))
            return;
    }
    const QString description = row.value(0);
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

void FrmFriend::openWebAddress()
{
    const QString web = trimBlanks(TxtIeAd->text());
    if (!hasWebScheme(web) || !web.contains(u'.'))
        return;
    if (!platform::openUrl(QUrl(web, QUrl::TolerantMode)))
        ui::ShowErrorBox({db::err::Generic + 5, QStringLiteral("没有找到可以打开网址的程序：") + web});
}

bool FrmFriend::openMailAddress()
{
    if (TxtMail->text().isEmpty())
        return false;
    if (!isMailAddress(TxtMail->text())) {
        ui::info(QStringLiteral("信箱输入错误"));
        // The press is used up here, so that the box does not place its cursor over the
        // selection.
        ui::KeyFlow::focusSelect(TxtMail);
        return true;
    }
    if (!platform::openUrl(QUrl(QStringLiteral("mailto:") + trimBlanks(TxtMail->text()))))
        ui::info(QStringLiteral("没有找到可以发送邮件的程序。"));
    return false;
}

void FrmFriend::showLinkStyle(QObject* box)
{
    auto* edit = qobject_cast<QLineEdit*>(box);
    QFont font = edit->font();
    QPalette palette = edit->palette();
    if (edit == TxtIeAd && hasWebScheme(edit->text())) {
        font.setUnderline(true);
        palette.setColor(QPalette::Text, QColor(0xff, 0x00, 0xff));
    } else if (edit == TxtMail && !edit->text().isEmpty() && isMailAddress(edit->text())) {
        font.setUnderline(true);
        font.setItalic(true);
        palette.setColor(QPalette::Text, QColor(0xff, 0x00, 0x00));
    } else {
        return;
    }
    if (font == edit->font() && palette == edit->palette())
        return;
    edit->setFont(font);
    edit->setPalette(palette);
}

// Back to the plain look. The clipboard is left alone: pointing at the tabs must not throw
// away what the user copied.
void FrmFriend::clearLinkStyle()
{
    for (QLineEdit* edit : {TxtIeAd, TxtMail}) {
        QFont font = edit->font();
        if (!font.underline() && !font.italic())
            continue;
        font.setUnderline(false);
        font.setItalic(false);
        edit->setFont(font);
        edit->setPalette(QPalette());
    }
}

bool FrmFriend::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == TxtIeAd || watched == TxtMail) {
        if (type == QEvent::Enter || type == QEvent::MouseMove)
            showLinkStyle(watched);
        else if (type == QEvent::MouseButtonPress && watched == TxtIeAd)
            openWebAddress();
        else if (type == QEvent::MouseButtonPress)
            return openMailAddress();
        return false;
    }
    if (watched == CmdSave) {
        if (type == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                refillOrdinaryList();
        }
        return false;
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter)
        clearLinkStyle();
    return false;
}

// ==================================================================== other windows

void FrmFriend::openItinerary()
{
    // The itinerary window re-enables this window when it closes.
    ui::openFrom(this, QStringLiteral("FrmSjjl"), QStringLiteral("TeleLx"));
}

void FrmFriend::closeWindow()
{
    WriteColW();
    ui::closeFunctionWindow(this);
    UnlockMainMenus();
}

void FrmFriend::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Centred horizontally in the main window's work area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->move(std::max(0, (sub->mdiArea()->width() - sub->width()) / 2), sub->y());
}
