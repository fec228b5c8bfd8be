/*
 * Keeps web bookmarks in the database, each under a main category and a sub-category and keyed by
 * its name. Save, edit and delete first validate the boxes through SrnrJy, then act on the one row
 * with that name, and on success offer a full reset through Qpcls. Qpcls reloads both category
 * lists and then the grid. MsfAdd lists the ordinary or the personal view, as the check box says:
 * it purges rows without an address before reading and rows with a non-web address after showing
 * them. Clicking a grid row reads that bookmark back into the boxes. Column widths are read at
 * construction and written back in beforeClose.
 */
#include "mail/frmiedress.h"

#include "db/database.h"
#include "db/shipped.h"
#include "mail/bookmarksql.h"
#include "system/categorylist.h"
#include "system/frmjymm.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/keyflow.h"
#include "ui/linkbox.h"
#include "ui/message.h"
#include "ui/purge.h"
#include "ui/readrows.h"
#include "ui/shared.h"
#include "ui/textutil.h"
#include "ui/weblink.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using ui::trimBlanks;
namespace sql = mail::sql;

namespace {

// Key under which ui::GridWidthStore keeps this grid's column widths; the constructor reads it and
// beforeClose writes it, so both must use the same number.
constexpr int kGridNumber = 105;
const QString kGridFormat = QStringLiteral("<网址总类|网址细类|网址名称|<网址");
// Matches the four headings of kGridFormat; the listing and the search both read rows of this
// width.
constexpr int kGridColumns = 4;
// Length limits handed to the name, address and description boxes when they are made.
constexpr int kNameMaxLength = 30;
constexpr int kAddressMaxLength = 200;
constexpr int kDescriptionMaxLength = 200;
// An empty description is stored as one blank.
constexpr int kDescriptionBlanks = 1;

// Asked after a successful save, edit or delete; a yes resets the whole window through Qpcls.
const QString kRefresh = QStringLiteral("刷新内容吗");

// The purges, each a rule on the stored address: none at all, and none that is a web address.
bool purgeEmpty(db::Db& d)
{
    // MsfAdd runs this inside ui::runCommand before the list is read, so rows without an address
    // are neither shown nor counted.
    return ui::purgeRows(d, sql::kBookmarkAddresses, sql::kBookmarkDeleteRow,
                         [](const QString& address) { return trimBlanks(address).isEmpty(); });
}

bool purgeMalformed(db::Db& d)
{
    // MsfAdd runs this only after the rows are shown, so a bookmark whose address fails
    // ui::isWebAddress appears in exactly one listing, the one that removes it.
    return ui::purgeRows(d, sql::kBookmarkAddresses, sql::kBookmarkDeleteRow,
                         [](const QString& address) { return !ui::isWebAddress(address); });
}

// Selects the entry of a drop-down list that equals text; false when there is none.
bool choose(QComboBox* box, const QString& text)
{
    // findText matches the whole entry exactly with Qt's default flags, which is why rowClicked
    // trims the stored category before asking.
    const int at = box->findText(text);
    if (at < 0)
        return false;
    box->setCurrentIndex(at);
    return true;
}

QComboBox* makeList(QWidget* parent, const char* objectName)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromUtf8(objectName));
    return box;
}

} // namespace

// ==================================================================== construction

FrmIedress::FrmIedress(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmIedress"), QStringLiteral("网址书签收藏"), parent),
      m_keys(new ui::KeyFlow(this))
{
    CboIezl = makeList(this, "CboIezl");
    CboIexl = makeList(this, "CboIexl");
    TxtIemc = ui::makeLineEdit(this, "TxtIemc", kNameMaxLength);
    TxtIedz = ui::makeLineEdit(this, "TxtIedz", kAddressMaxLength);
    TxtWznr = ui::makeNotes(this, "TxtWznr", kDescriptionMaxLength);
    // Caps the description box at three text lines plus 12 pixels, leaving the spare height to the
    // grid.
    TxtWznr->setMaximumHeight(TxtWznr->fontMetrics().lineSpacing() * 3 + 12);
    ChkWzxz = ui::makeCheck(this, "ChkWzxz", QStringLiteral("个人资料"));
    LabIesl = new QLabel(this);
    LabIesl->setObjectName(QStringLiteral("LabIesl"));
    MSFGrid = new ui::Grid(this);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    CmdSave = ui::makeButton(this, "CmdSave", QStringLiteral("(&S)保存"));
    CmdEdit = ui::makeButton(this, "CmdEdit", QStringLiteral("(&E)修改"));
    CmdDele = ui::makeButton(this, "CmdDele", QStringLiteral("(&D)删除"));
    CmdFind = ui::makeButton(this, "CmdFind", QStringLiteral("(&F)查询"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("(&Q)清屏"));
    CmdZlbj = ui::makeButton(this, "CmdZlbj", QStringLiteral("总类维护"));
    CmdXlbj = ui::makeButton(this, "CmdXlbj", QStringLiteral("细类维护"));
    CmdMail = ui::makeButton(this, "CmdMail", QStringLiteral("登录邮箱"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("(&T)退出"));

    auto* form = new QGridLayout;
    ui::addField(form, QStringLiteral("类别"), CboIezl, 0, 0);
    ui::addField(form, QStringLiteral("细类"), CboIexl, 0, 1);
    ui::addField(form, QStringLiteral("名称"), TxtIemc, 1, 0);
    ui::addField(form, QStringLiteral("网址"), TxtIedz, 1, 1);
    ui::addField(form, QStringLiteral("网站介绍"), TxtWznr, 2, 0, 2);
    form->addWidget(ChkWzxz, 3, 1);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 2);
    auto* categories = new QHBoxLayout;
    // The count label takes the spare width, so the three maintenance buttons sit on the right.
    categories->addWidget(LabIesl, 1);
    for (QPushButton* b : {CmdZlbj, CmdXlbj, CmdMail})
        categories->addWidget(b);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {CmdSave, CmdEdit, CmdDele, CmdFind, CmdQcls, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(categories);
    layout->addWidget(MSFGrid, 1);
    layout->addLayout(buttons);

    buildKeyTable();
    connect(CmdSave, &QPushButton::clicked, this, &FrmIedress::save);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmIedress::edit);
    connect(CmdDele, &QPushButton::clicked, this, &FrmIedress::remove);
    connect(CmdFind, &QPushButton::clicked, this, &FrmIedress::find);
    connect(CmdQcls, &QPushButton::clicked, this, &FrmIedress::Qpcls);
    connect(CmdZlbj, &QPushButton::clicked, this, [this] {
        // When the category maintenance window closes, the callback reloads the matching list, so
        // added or removed categories show at once; the reload also clears the current choice.
        CategoryListWindow::open(CategoryMember::WebMain, this, [this] { CboZlAdd(); });
    });
    connect(CmdXlbj, &QPushButton::clicked, this, [this] {
        CategoryListWindow::open(CategoryMember::WebSub, this, [this] { CboXlAdd(); });
    });
    // The address book enables this window again when it closes.
    connect(CmdMail, &QPushButton::clicked, this,
            [this] { ui::openFrom(this, QStringLiteral("FrmMailAdess"), QStringLiteral("IEMail")); });
    connect(CmdExit, &QPushButton::clicked, this, &FrmIedress::closeWindow);
    // clicked rather than toggled: only a tick by the user asks for the password, and the
    // setChecked calls in personalClicked and rowClicked do not come back here.
    connect(ChkWzxz, &QCheckBox::clicked, this, &FrmIedress::personalClicked);
    connect(MSFGrid, &ui::Grid::rowClicked, this, [this](int row) { rowClicked(row); });

    // The address box is a link: marked while the pointer is over a web address, plain again
    // over the window's background, opened by a double click.
    ui::TextLook link;
    link.colour = QColor(0, 0, 255);
    link.underline = true;
    link.toolTip = QStringLiteral("双击地址栏可直接上网");
    // A double click opens the trimmed address in the browser only when it passes
    // ui::isWebAddress; anything else is ignored.
    auto* linkBox = new ui::LinkBox(TxtIedz, ui::isWebAddress, link, ui::LinkBox::Trigger::DoubleClick, [this] {
        const QString address = trimBlanks(TxtIedz->text());
        if (ui::isWebAddress(address))
            ui::openWebAddress(address);
        return false;
    });
    linkBox->plainOver({this});

    MSFGrid->setFormatString(kGridFormat);
    // Texts show trimmed; rows order by what is stored.
    MSFGrid->setDisplay(ui::trimBlanks);
    MSFGrid->setMergeColumns({0});
    ui::GridWidthStore::read(*MSFGrid, kGridNumber);
    // The first reset fills both category lists and the grid, so the window opens showing the
    // stored bookmarks.
    Qpcls();
}

QSize FrmIedress::sizeHint() const { return QSize(760, 560); }

void FrmIedress::buildKeyTable()
{
    // Makes one check per drop-down list: Enter leaves it only while its text is not empty.
    const auto notEmpty = [](QComboBox* box) { return [box] { return !box->currentText().isEmpty(); }; };
    m_keys->field(CboIezl, CboIexl, true, notEmpty(CboIezl));
    m_keys->field(CboIexl, TxtIemc, true, notEmpty(CboIexl));
    // At least two characters after trimming, the same rule SrnrJy applies before storing.
    m_keys->field(TxtIemc, TxtIedz, true, [this] { return trimBlanks(TxtIemc->text()).size() > 1; });
    m_keys->field(TxtIedz, TxtWznr, true, [this] { return addressEntered(); });
    // The description keeps its blanks; Enter moves on instead of starting a new line.
    m_keys->field(TxtWznr, ChkWzxz);
    // The check box keeps its space: it ticks the box.
    m_keys->field(ChkWzxz, CmdSave);
}

QString FrmIedress::name() const { return TxtIemc->text(); }

QVariantList FrmIedress::values() const
{
    // ui::flag turns the check box into the stored personal flag; the order must match the
    // parameters of kBookmarkInsert, and edit appends the name after these six.
    return {CboIezl->currentText(), CboIexl->currentText(), TxtIemc->text(), TxtIedz->text(),
            TxtWznr->toPlainText(), ui::flag(ChkWzxz)};
}

// ==================================================================== shared routines

void FrmIedress::Qpcls()
{
    ui::BusyCursor busy;
    TxtIemc->clear();
    TxtIedz->clear();
    TxtWznr->clear();
    LabIesl->clear();
    // A failing step is shown once; the rest waits for the next reset.
    if (CboZlAdd() && CboXlAdd())
        MsfAdd();
}

bool FrmIedress::CboZlAdd()
{
    QStringList mains;
    // A failing read returns false before the box is touched, so the old entries stay and Qpcls
    // stops before the grid.
    if (!ui::readColumn(sql::kBookmarkMains, {}, mains))
        return false;
    CboIezl->clear();
    CboIezl->addItems(mains);
    // No entry is chosen after a reload; rowClicked chooses a bookmark's categories again.
    CboIezl->setCurrentIndex(-1);
    return true;
}

bool FrmIedress::CboXlAdd()
{
    QStringList subs;
    if (!ui::readColumn(sql::kBookmarkSubs, {}, subs))
        return false;
    CboIexl->clear();
    CboIexl->addItems(subs);
    CboIexl->setCurrentIndex(-1);
    return true;
}

// The bookmarks of the current view. Rows without an address go before the list is read;
// rows whose address is no web address are listed this once and go right after.
bool FrmIedress::MsfAdd()
{
    ui::BusyCursor busy;
    if (!ui::runCommand(purgeEmpty))
        return false;
    MSFGrid->clearRows();
    ui::TextRows rows(kGridColumns);
    // The only parameter is the state of 个人资料, so ordinary and personal bookmarks are never listed
    // together.
    if (!ui::readRows(sql::kBookmarkList, {ui::flag(ChkWzxz)}, rows))
        return false;
    // An empty view returns true without running the malformed purge, since there is nothing shown
    // to purge after.
    if (rows.isEmpty()) {
        LabIesl->clear();
        return true;
    }
    // Two blanks stand before the count.
    LabIesl->setText(QStringLiteral("共登录了  %1 条网址").arg(rows.size()));
    // With 12 rows the label reads "共登录了  12 条网址".
    showRows(std::move(rows));
    return ui::runCommand(purgeMalformed);
}

// The grid orders the rows by kBookmarkOrder.
void FrmIedress::showRows(ui::TextRows rows) { MSFGrid->setRows(std::move(rows), sql::kBookmarkOrder); }

void FrmIedress::SrnrJy()
{
    using ui::Icon;
    using ui::Select;
    // Rejected until every check has passed, so each early return leaves jybl at 1 and save, edit
    // and remove stop.
    jybl = 1;
    // The boxes are trimmed in place first, so the checks below and the values later stored see
    // the same text.
    ui::trimBox(TxtIemc);
    ui::trimBox(TxtIedz);
    ui::trimToStored(TxtWznr, kDescriptionBlanks);
    if (CboIezl->currentText().isEmpty()) {
        ui::refuse(QStringLiteral("输入网站类别"), Icon::Information, CboIezl, Select::None);
        return;
    }
    if (CboIexl->currentText().isEmpty()) {
        ui::refuse(QStringLiteral("输入网站细类"), Icon::Information, CboIexl, Select::None);
        return;
    }
    // A name of one character, such as "A", is refused like an empty one, and the focus returns to
    // the name box.
    if (TxtIemc->text().size() <= 1) {
        ui::refuse(QStringLiteral("输入网站名称"), Icon::Information, TxtIemc, Select::FirstN, 2);
        return;
    }
    if (TxtIedz->text().isEmpty()) {
        ui::refuse(QStringLiteral("输入网站地址"), Icon::Information, TxtIedz, Select::None);
        return;
    }
    // The empty address gets its own message before the format check is reached.
    if (!ui::isWebAddress(TxtIedz->text())) {
        ui::refuse(QStringLiteral("网站地址输入错误"), Icon::Information, TxtIedz, Select::All);
        return;
    }
    jybl = 0;
}

// ==================================================================== commands

void FrmIedress::askRefresh()
{
    // The focus goes back to the main category whether or not the window was reset.
    if (ui::askYesNo(kRefresh))
        Qpcls();
    CboIezl->setFocus();
}

void FrmIedress::save()
{
    SrnrJy();
    if (jybl == 1)
        return;
    const QString n = name();
    const QVariantList row = values();
    bool found = false;
    // The lookup and the insert share one ui::runCommand; when the name already exists the lambda
    // returns true without inserting, and the refusal below reports it.
    const bool ok = ui::runCommand([&](db::Db& d) {
        if (!d.exists(sql::kBookmarkByName, {n}, found))
            return false;
        return found || d.exec(sql::kBookmarkInsert, row);
    });
    if (!ok)
        return;
    if (found) {
        // An existing name can only be changed through 修改, so the focus moves to that button.
        ui::refuse(QStringLiteral("此条网址内容系统已经登录，只能修改"), ui::Icon::Information, CmdEdit, ui::Select::None);
        return;
    }
    askRefresh();
}

void FrmIedress::edit()
{
    SrnrJy();
    if (jybl == 1)
        return;
    const QString n = name();
    QVariantList row = values();
    // The name goes last as the key of kBookmarkUpdate, so edit cannot rename a bookmark: a
    // changed name is reported as not yet stored.
    row << n;
    bool found = false;
    const bool ok = ui::runCommand([&](db::Db& d) {
        if (!d.exists(sql::kBookmarkByName, {n}, found))
            return false;
        return !found || d.exec(sql::kBookmarkUpdate, row);
    });
    if (!ok)
        return;
    if (!found) {
        ui::refuse(QStringLiteral("此条网址内容系统尚未登录，不能修改"), ui::Icon::Information, CmdSave, ui::Select::None);
        return;
    }
    askRefresh();
}

void FrmIedress::remove()
{
    // The confirmation comes before validation, so an incomplete form is refused only after the
    // user answered yes.
    if (ui::message(QStringLiteral("确定删除此此网址吗？"), ui::Icon::Information, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    SrnrJy();
    if (jybl == 1)
        return;
    const QString n = name();
    // Three of the delivered bookmarks stay, silently.
    if (db::protectedBookmarks().contains(n))
        return;
    bool found = false;
    const bool ok = ui::runCommand([&](db::Db& d) {
        if (!d.exists(sql::kBookmarkByName, {n}, found))
            return false;
        // A name that is not stored deletes nothing and asks nothing.
        return !found || d.exec(sql::kBookmarkDelete, {n});
    });
    if (ok && found)
        askRefresh();
}

void FrmIedress::find()
{
    ui::BusyCursor busy;
    // The grid is emptied first, so a failed read leaves no old rows behind.
    MSFGrid->clearRows();
    QVariantList params;
    for (const QString& text : {CboIezl->currentText(), CboIexl->currentText(), TxtIemc->text(), TxtIedz->text(),
                                TxtWznr->toPlainText()})
        params << db::likeContains(trimBlanks(text));
    params << ui::flag(ChkWzxz);
    ui::TextRows rows(kGridColumns);
    if (!ui::readRows(sql::kBookmarkSearch, params, rows))
        return;
    if (rows.isEmpty()) {
        // The count of an earlier list would no longer match the empty grid.
        LabIesl->clear();
        ui::info(QStringLiteral("没有符合查询条件的内容。"));
        return;
    }
    LabIesl->setText(QStringLiteral("共搜索到符合条件的网址 %1条").arg(rows.size()));
    showRows(std::move(rows));
}

void FrmIedress::rowClicked(int row)
{
    // Data rows count from 1; row 0 and clicks past the last data row do nothing.
    if (row < 1 || row > MSFGrid->dataRowCount())
        return;
    // Cleared before the read, so a failing read leaves no stale name or address in the boxes.
    TxtIemc->clear();
    TxtIedz->clear();
    QStringList stored;
    // The bookmark is looked up by the name in grid column 2; a result with fewer than six columns
    // ends the click silently.
    if (!ui::readFirstRow(sql::kBookmarkByName, {trimBlanks(MSFGrid->text(row, 2))}, stored) || stored.size() < 6)
        return;
    // A bookmark is shown only under categories its lists still hold.
    if (!choose(CboIezl, trimBlanks(stored.at(0))) || !choose(CboIexl, trimBlanks(stored.at(1)))) {
        ui::plain(QStringLiteral("请先登录网址总类和细类中的内容"));
        CmdZlbj->setFocus();
        return;
    }
    TxtIemc->setText(trimBlanks(stored.at(2)));
    TxtIedz->setText(trimBlanks(stored.at(3)));
    TxtWznr->setPlainText(trimBlanks(stored.at(4)));
    // A stored 1 ticks the box; setChecked sends no clicked, so no password is asked here.
    ChkWzxz->setChecked(stored.at(5).toInt() == 1);
    CboIezl->setFocus();
}

// Personal bookmarks are listed, and stored, only after the super-user password.
void FrmIedress::personalClicked(bool ticked)
{
    if (!ticked) {
        showOrdinary();
        return;
    }
    // The callback runs when the password dialog ends; a refusal unticks the box and lists the
    // ordinary view again.
    FrmJymm::ask(this, QStringLiteral("STRA"), [this](bool accepted) {
        if (!accepted) {
            ChkWzxz->setChecked(false);
            showOrdinary();
            return;
        }
        // Both lists reload before MsfAdd reads with the flag now ticked.
        if (CboXlAdd() && CboZlAdd())
            MsfAdd();
    });
}

void FrmIedress::showOrdinary()
{
    // Reached with the box unticked, so MsfAdd reads the ordinary view.
    if (CboZlAdd() && CboXlAdd())
        MsfAdd();
}

// Enter in the address: a web address moves on; one with a scheme but no dot stays where
// it is; one without a scheme is refused.
bool FrmIedress::addressEntered()
{
    const QString address = trimBlanks(TxtIedz->text());
    if (!ui::hasWebScheme(address))
        return ui::refuse(QStringLiteral("网址输入错误"), ui::Icon::Information, TxtIedz);
    return address.contains(u'.');
}

// ==================================================================== closing

void FrmIedress::beforeClose()
{
    // Widths are saved under the same number the constructor read them from.
    ui::GridWidthStore::write(*MSFGrid, kGridNumber);
    OpenedFrom.clear();
}
