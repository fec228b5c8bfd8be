/*
 * The laws window: a form of two category drop-downs, the two dates and the name above tabs for
 * the law text, its supplement and a list page. The list page holds the grid and its sort options.
 * Qpcls resets the form, refills both drop-downs from their list tables, sets both dates to today
 * and reads the full list through MsfAdd. m_list records the statement and parameters of the list
 * on display, and the sort options re-sort the rows it shows without reading them again. Save,
 * edit and delete ask first and then run SrnrJy. SrnrJy leaves srjybl at 1 when it refuses. Each
 * command then looks the name up and writes in one database step. Clicking a grid row reads that
 * law by its name into the form.
 */
#include "schedule/frmflfg.h"

#include "db/database.h"
#include "db/dates.h"
#include "platform/seams.h"
#include "schedule/lawsql.h"
#include "system/categorylist.h"
#include "ui/boxfocus.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/formmap.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/keyflow.h"
#include "ui/print.h"
#include "ui/readrows.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

using ui::boxText;
using ui::trimBlanks;
namespace sql = schedule::lawsql;

namespace {

// Keys the stored column widths that ReadColW and WriteColW read and write.
constexpr int kGridNumber = 103;
// Five headings, one per column of the rows read; the name column and the date columns 3 and 4
// below rely on this order.
const QString kGridFormat = QStringLiteral("<法规总类|<法规细类|<法律法规名称|<频布时间|<执行时间");
// The name is column 2 both in the grid and in m_lawColumns, so it serves openLaw and edit alike.
constexpr int kNameColumn = 2;
constexpr int kCategoryMaxLength = 30;
constexpr int kNameMaxLength = 100;
// Ten characters hold a date written as yyyy-mm-dd.
constexpr int kDateMaxLength = 10;
const QString kCrLf = QStringLiteral("\r\n");

// Indices of the tabs in the order the constructor adds them.
enum Page { ContentPage = 0, SupplementPage = 1, ListPage = 2 };

// A stored date as the grid shows it: 2003-12-31 as 2003年12月31日. Read straight from the
// stored ISO text, since a long list shows two dates a row; anything else is shown as read.
QString gridDate(const QString& stored)
{
    const auto digit = [&stored](int i) { return stored.at(i) >= u'0' && stored.at(i) <= u'9'; };
    // Only the first ten characters are looked at, so "2003-12-31 00:00:00" still shows as
    // 2003年12月31日; "2003/12/31" fails and is shown trimmed.
    if (stored.size() < 10 || stored.at(4) != u'-' || stored.at(7) != u'-'
        || !(digit(0) && digit(1) && digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9)))
        return trimBlanks(stored);
    // Month and day without their leading zeros.
    QString shown;
    shown.reserve(11);
    const auto part = [&](int at, QChar unit) {
        // A leading zero is dropped: "05" gives "5", "10" keeps both digits, "00" gives "0".
        if (stored.at(at) != u'0')
            shown += stored.at(at);
        shown += stored.at(at + 1);
        shown += unit;
    };
    // For example, 2003-01-05 becomes 2003年 + 1月 + 5日.
    shown += QStringView(stored).left(4);
    shown += u'年';
    part(5, u'月');
    part(8, u'日');
    return shown;
}

// Refills a category drop-down from its list table; an empty table leaves it as it was.
void fillCategories(QComboBox* box, const QString& sql)
{
    QStringList categories;
    // A failed read or an empty table leaves the drop-down's items and text as they were.
    if (!ui::readColumn(sql, {}, categories) || categories.isEmpty())
        return;
    box->clear();
    box->addItems(categories);
    // The first category is chosen, replacing any typed text.
    box->setCurrentIndex(0);
}

} // namespace

// ==================================================================== construction

FrmFlfg::FrmFlfg(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmFlfg"), QStringLiteral("法律法规编辑查询浏览"), parent),
      m_keys(new ui::KeyFlow(this))
{
    CboFlzl = ui::makeCombo(this, "CboFlzl", kCategoryMaxLength);
    CboFlxl = ui::makeCombo(this, "CboFlxl", kCategoryMaxLength);
    TxtBbsj = ui::makeLineEdit(this, "TxtBbsj", kDateMaxLength);
    TxtFgmc = ui::makeLineEdit(this, "TxtFgmc", kNameMaxLength);
    TxtZxsj = ui::makeLineEdit(this, "TxtZxsj", kDateMaxLength);
    CmdWhzl = ui::makeButton(this, "CmdWhzl", QStringLiteral("总类维护"));
    CmdWhxl = ui::makeButton(this, "CmdWhxl", QStringLiteral("细类维护"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    TxtFlnr = ui::makeNotes(nullptr, "TxtFlnr", 0);
    // Both texts are created without a parent; addTab gives them the tab widget.
    TxtNrbc = ui::makeNotes(nullptr, "TxtNrbc", 0);
    SSTab1->addTab(TxtFlnr, QStringLiteral("法律法规内容"));
    SSTab1->addTab(TxtNrbc, QStringLiteral("相关内容补充"));
    // buildListPage creates MSFGrid, which the connect and setFormatString below use.
    SSTab1->addTab(buildListPage(), QStringLiteral("法律法规目录"));

    CmdSave = ui::makeButton(this, "CmdSave", QStringLiteral("保存(&B)"));
    CmdEdit = ui::makeButton(this, "CmdEdit", QStringLiteral("修改(&E)"));
    CmdDele = ui::makeButton(this, "CmdDele", QStringLiteral("删除(&D)"));
    CmdFind = ui::makeButton(this, "CmdFind", QStringLiteral("查询(&F)"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏(&Q)"));
    CmdPrin = ui::makeButton(this, "CmdPrin", QStringLiteral("编辑打印(&P)"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("退出(&T)"));

    auto* form = new QGridLayout;
    ui::addField(form, QStringLiteral("总类"), CboFlzl, 0, 0);
    ui::addField(form, QStringLiteral("细类"), CboFlxl, 0, 1);
    form->addWidget(CmdWhzl, 0, 4);
    ui::addField(form, QStringLiteral("颁布时间"), TxtBbsj, 1, 0);
    ui::addField(form, QStringLiteral("名称"), TxtFgmc, 1, 1);
    form->addWidget(CmdWhxl, 1, 4);
    ui::addField(form, QStringLiteral("执行时间"), TxtZxsj, 2, 0);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 2);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdSave, CmdEdit, CmdDele, CmdFind, CmdQcls, CmdPrin, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    // A law in stored column order; the two dates show as yyyy-m-d and store as dates.
    m_lawColumns = {CboFlzl, CboFlxl, TxtFgmc, TxtBbsj, TxtZxsj, TxtFlnr, TxtNrbc};
    buildKeyTable();

    connect(CmdSave, &QPushButton::clicked, this, &FrmFlfg::save);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmFlfg::edit);
    connect(CmdDele, &QPushButton::clicked, this, &FrmFlfg::remove);
    connect(CmdFind, &QPushButton::clicked, this, &FrmFlfg::search);
    connect(CmdQcls, &QPushButton::clicked, this, [this] {
        Qpcls();
        CboFlzl->setFocus();
    });
    connect(CmdPrin, &QPushButton::clicked, this, &FrmFlfg::print);
    connect(CmdExit, &QPushButton::clicked, this, &FrmFlfg::closeWindow);
    // The category lists: this window waits, disabled, and refills its drop-down after.
    QPointer<FrmFlfg> self = this;
    // The QPointer lets the callbacks skip the refill when this window has closed in the meantime.
    connect(CmdWhzl, &QPushButton::clicked, this, [self] {
        CategoryListWindow::open(CategoryMember::LawMain, self, [self] {
            if (self)
                self->CboDlAdd();
        });
    });
    connect(CmdWhxl, &QPushButton::clicked, this, [self] {
        CategoryListWindow::open(CategoryMember::LawSub, self, [self] {
            if (self)
                self->CboXlAdd();
        });
    });
    // A row click reads that row's law into the form.
    connect(MSFGrid, &ui::Grid::rowClicked, this, [this](int row) { openLaw(row); });

    MSFGrid->setFormatString(kGridFormat);
    // Texts show trimmed and dates as 2003年12月31日; rows order by what is stored.
    for (int c = 0; c <= kNameColumn; ++c)
        MSFGrid->setDisplay(c, [](QStringView stored) { return trimBlanks(stored.toString()); });
    for (int c : {3, 4})
        MSFGrid->setDisplay(c, [](QStringView stored) { return gridDate(stored.toString()); });
    // The widths are read before the first fill, which Qpcls makes.
    ReadColW();
    // Qpcls ends in MsfAdd, so the window opens on the list page.
    Qpcls();
}

QSize FrmFlfg::sizeHint() const { return QSize(900, 620); }

QWidget* FrmFlfg::buildListPage()
{
    auto* page = new QWidget;
    auto* keys = new QGroupBox(QStringLiteral("排序内容"), page);
    OptPlzl = new QRadioButton(QStringLiteral("法规总类"), keys);
    OptPlxl = new QRadioButton(QStringLiteral("法规细类"), keys);
    OptPlmc = new QRadioButton(QStringLiteral("法规名称"), keys);
    OptPlbb = new QRadioButton(QStringLiteral("颁布时间"), keys);
    OptPlzx = new QRadioButton(QStringLiteral("执行时间"), keys);
    auto* direction = new QGroupBox(QStringLiteral("排序方式"), page);
    OptPlss = new QRadioButton(QStringLiteral("升序"), direction);
    OptPljs = new QRadioButton(QStringLiteral("降序"), direction);
    const std::pair<QRadioButton*, const char*> options[] = {
        {OptPlzl, "OptPlzl"}, {OptPlxl, "OptPlxl"}, {OptPlmc, "OptPlmc"}, {OptPlbb, "OptPlbb"},
        {OptPlzx, "OptPlzx"}, {OptPlss, "OptPlss"}, {OptPljs, "OptPljs"},
    };
    auto* keyColumn = new QVBoxLayout(keys);
    auto* directionColumn = new QVBoxLayout(direction);
    for (const auto& [option, name] : options) {
        option->setObjectName(QString::fromUtf8(name));
        (option->parentWidget() == keys ? keyColumn : directionColumn)->addWidget(option);
        // A click re-sorts the list on display once it holds two laws or more.
        connect(option, &QRadioButton::clicked, this, [this] {
            // With fewer than two laws there is nothing to reorder.
            if (MSFGrid->dataRowCount() >= 2)
                Nrpl();
        });
    }
    keyColumn->addStretch();
    directionColumn->addStretch();
    // The list starts ordered by main category, ascending.
    OptPlzl->setChecked(true);
    OptPlss->setChecked(true);

    MSFGrid = new ui::Grid(page);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    auto* frames = new QVBoxLayout;
    frames->addWidget(keys);
    frames->addWidget(direction);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(frames);
    layout->addWidget(MSFGrid, 1);
    return page;
}

// ==================================================================== keyboard

// Enter never reaches a box: it checks the box and moves on. Space never reaches the
// drop-downs, the promulgation date, the name or the two texts.
void FrmFlfg::buildKeyTable()
{
    struct KeyRule {
        QWidget* field;
        QWidget* next;
        ui::KeyFlow::Check check = {};
        bool swallowSpace = true;
    };
    // The text is not trimmed, so a drop-down holding only blanks passes.
    const auto hasText = [](QComboBox* box) { return [box] { return !box->currentText().isEmpty(); }; };
    const auto promulgated = [this] {
        if (db::parseUiDate(TxtBbsj->text()).isValid())
            return true;
        ui::warn(QStringLiteral("颁布时间输入错误"));
        // All ten characters of a date are selected, so typing replaces the whole date.
        ui::focusSelectFirstChars(TxtBbsj, 10);
        return false;
    };
    const auto named = [this] {
        // At least two characters after trimming; one character is refused with the first three
        // selected.
        if (trimBlanks(TxtFgmc->text()).size() >= 2)
            return true;
        ui::plain(QStringLiteral("名称输入必须多于1位汉字"));
        ui::focusSelectFirstChars(TxtFgmc, 3);
        return false;
    };
    // The effective date goes on to the end of the law text, unchecked.
    const auto toLawText = [this] {
        // The law text's page is shown first so the box can take the focus.
        ui::showPageOf(TxtFlnr);
        TxtFlnr->moveCursor(QTextCursor::End);
        TxtFlnr->setFocus();
        // Returns false so Enter does not move on to a next field.
        return false;
    };
    // In the two texts Enter starts a new line, once the law text holds something.
    const auto newLineIn = [this](QPlainTextEdit* box) {
        return [this, box] {
            // Both texts test the law text, so Enter in the supplement adds a line only while the
            // law text holds something.
            if (!trimBlanks(TxtFlnr->toPlainText()).isEmpty())
                box->insertPlainText(QStringLiteral("\n"));
            return false;
        };
    };

    const QVector<KeyRule> table = {
        {CboFlzl, CboFlxl, hasText(CboFlzl)},
        {CboFlxl, TxtBbsj, hasText(CboFlxl)},
        {TxtBbsj, TxtFgmc, promulgated},
        {TxtFgmc, TxtZxsj, named},
        {TxtZxsj, nullptr, toLawText, false},
        {TxtFlnr, nullptr, newLineIn(TxtFlnr)},
        {TxtNrbc, nullptr, newLineIn(TxtNrbc)},
    };
    for (const KeyRule& rule : table) {
        ui::KeyFlow::Field f;
        f.next = rule.next;
        f.check = rule.check;
        f.swallowSpace = rule.swallowSpace;
        m_keys->field(rule.field, f);
    }
    // Esc turns the page: from the law text to the supplement, from there back and on to Save.
    TxtFlnr->installEventFilter(this);
    TxtNrbc->installEventFilter(this);
}

bool FrmFlfg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == TxtFlnr || watched == TxtNrbc) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (watched == TxtFlnr) {
            ui::focusSelectAllOnPage(TxtNrbc);
        } else {
            SSTab1->setCurrentIndex(ContentPage);
            CmdSave->setFocus();
        }
        // The Esc key is consumed and never reaches the text.
        return true;
    }
    return ui::FunctionWindow::eventFilter(watched, event);
}

// ==================================================================== reset and lists

void FrmFlfg::Qpcls()
{
    TxtFgmc->clear();
    TxtFlnr->clear();
    TxtNrbc->clear();
    // Either drop-down keeps its old items when its table reads empty.
    CboDlAdd();
    CboXlAdd();
    const QString today = db::toUiDate(platform::today());
    TxtBbsj->setText(today);
    TxtZxsj->setText(today);
    SSTab1->setCurrentIndex(ContentPage);
    // Reads the whole list again and shows the list page.
    MsfAdd();
}

void FrmFlfg::CboDlAdd() { fillCategories(CboFlzl, sql::kMainCategories); }
void FrmFlfg::CboXlAdd() { fillCategories(CboFlxl, sql::kSubCategories); }

void FrmFlfg::ReadColW() { ui::GridWidthStore::read(*MSFGrid, kGridNumber); }
void FrmFlfg::WriteColW() { ui::GridWidthStore::write(*MSFGrid, kGridNumber); }

// Gives the index 0 to 4 of the checked key option, in the grid's column order; 0 when none is
// checked.
int FrmFlfg::sortKey() const
{
    const QRadioButton* keys[] = {OptPlzl, OptPlxl, OptPlmc, OptPlbb, OptPlzx};
    for (int k = 0; k < 5; ++k)
        if (keys[k]->isChecked())
            return k;
    return 0;
}

bool FrmFlfg::descending() const { return OptPljs->isChecked(); }

bool FrmFlfg::fillGrid(const QString& sql, const QVariantList& params, const ui::SortOrder& order,
                       ui::ErrorLayout layout, int* count)
{
    ui::BusyCursor busy;
    // The grid is emptied down to its heading row and refilled; nothing is drawn in between,
    // so it is emptied only when the selection fails.
    ui::TextRows rows(MSFGrid->columnCount());
    // On failure the grid is emptied down to its heading row; on success the old rows are replaced
    // at once.
    if (!ui::readRows(sql, params, rows, layout)) {
        MSFGrid->clearRows();
        return false;
    }
    // The count is set only when the read succeeded.
    if (count)
        *count = int(rows.size());
    MSFGrid->setRows(std::move(rows), order);
    return true;
}

void FrmFlfg::MsfAdd()
{
    // Recorded with no parameters, as the full list takes none.
    m_list = {sql::kList, {}};
    const auto direction = descending() ? sql::Direction::Descending : sql::Direction::Ascending;
    fillGrid(m_list.sql, m_list.params, sql::sortOrder(sortKey(), direction, sql::Clause::FullList),
             ui::ErrorLayout::B);
    SSTab1->setCurrentIndex(ListPage);
}

void FrmFlfg::Nrpl()
{
    // With no list recorded, the full list is read instead of sorting.
    if (m_list.sql.isEmpty()) {
        MsfAdd();
        return;
    }
    // The list on display keeps its rows, a search result included; only the order changes,
    // and nothing is read again.
    const auto direction = descending() ? sql::Direction::Descending : sql::Direction::Ascending;
    MSFGrid->sortRows(sql::sortOrder(sortKey(), direction, sql::Clause::FullList));
    SSTab1->setCurrentIndex(ListPage);
}

// ==================================================================== validation

void FrmFlfg::SrnrJy()
{
    // Set first so every early return leaves the law rejected; only the last line accepts it.
    srjybl = 1;
    // Only the name and the two texts are trimmed; the drop-downs and dates are checked as typed.
    for (QWidget* box : std::initializer_list<QWidget*>{TxtFgmc, TxtFlnr, TxtNrbc})
        ui::trimBox(box);
    // An empty supplement becomes one space before the checks, so it is never stored empty.
    if (TxtNrbc->toPlainText().isEmpty())
        TxtNrbc->setPlainText(QStringLiteral(" "));

    struct Check {
        bool passed;
        QString message;
        ui::Icon icon;
        QWidget* box;
        int selected; // the first characters selected; 0: none
    };
    const Check checks[] = {
        {!CboFlzl->currentText().isEmpty(), QStringLiteral("请选择输入法律总类名称。"), ui::Icon::Information, CboFlzl, 0},
        {!CboFlxl->currentText().isEmpty(), QStringLiteral("请选择输入法律细类名称。"), ui::Icon::Information, CboFlxl, 0},
        {TxtFgmc->text().size() >= 2, QStringLiteral("请输入法律法规名称。"), ui::Icon::Information, TxtFgmc, 2},
        {TxtFlnr->toPlainText().size() >= 6, QStringLiteral("请输入法律法规内容。"), ui::Icon::Information, TxtFlnr, 6},
        {db::parseUiDate(TxtBbsj->text()).isValid(), QStringLiteral("颁布时间输入错误"), ui::Icon::Warning, TxtBbsj, 10},
        {db::parseUiDate(TxtZxsj->text()).isValid(), QStringLiteral("执行时间输入错误"), ui::Icon::Warning, TxtZxsj, 10},
    };
    // The first failing check in the array's order is reported and ends validation.
    for (const Check& check : checks) {
        if (check.passed)
            continue;
        ui::message(check.message, check.icon);
        if (check.selected > 0) {
            ui::focusSelectFirstChars(check.box, check.selected);
        } else {
            // Selecting nothing, the box's page is shown and it takes the focus.
            ui::showPageOf(check.box);
            check.box->setFocus();
        }
        return;
    }
    for (QLineEdit* date : {TxtBbsj, TxtZxsj})
        date->setText(db::toUiDate(db::parseUiDate(date->text())));
    srjybl = 0;
}

QString FrmFlfg::lawName() const { return TxtFgmc->text(); }

QVariantList FrmFlfg::lawValues() const { return ui::FormMap(m_lawColumns, {TxtBbsj, TxtZxsj}).values(); }

// ==================================================================== commands

void FrmFlfg::save()
{
    // Unlike the digest window, the question comes before validation.
    if (!ui::askYesNo(QStringLiteral("保存吗？"), ui::Icon::Information))
        return;
    SrnrJy();
    if (srjybl == 1)
        return;
    const QVariantList values = lawValues();
    bool found = false;
    if (!ui::runCommand([&](db::Db& database) {
            // The insert runs only when the name is not found.
            return database.exists(sql::kNameExists, {lawName()}, found)
                && (found || database.exec(sql::kInsert, values));
        }))
        return;
    if (found) {
        // A duplicate name inserts nothing; the focus goes to the Edit button.
        ui::refuse(QStringLiteral("法律法规名称重复，不能保存"), ui::Icon::Warning, CmdEdit, ui::Select::None);
        return;
    }
    Qpcls();
    CboFlzl->setFocus();
}

void FrmFlfg::edit()
{
    if (!ui::askYesNo(QStringLiteral("修改吗？"), ui::Icon::Information))
        return;
    SrnrJy();
    if (srjybl == 1)
        return;
    QVariantList values = lawValues();
    // The name moves from index 2 to the end of the values, as the value that finds the row.
    const QVariant name = values.takeAt(kNameColumn); // the name stays; it names the row
    values.append(name);
    bool found = false;
    if (!ui::runCommand([&](db::Db& database) {
            return database.exists(sql::kNameExists, {name}, found) && (!found || database.exec(sql::kUpdate, values));
        }))
        return;
    if (!found) {
        ui::refuse(QStringLiteral("法律法规名称没有登录，不能修改"), ui::Icon::Warning, CmdSave, ui::Select::None);
        return;
    }
    Qpcls();
    CboFlzl->setFocus();
}

void FrmFlfg::remove()
{
    if (!ui::askYesNo(QStringLiteral("确实要删除此条法律法规内容吗？"), ui::Icon::Information))
        return;
    SrnrJy();
    if (srjybl == 1)
        return;
    // Already trimmed by SrnrJy.
    const QString name = lawName();
    bool found = false;
    if (!ui::runCommand([&](db::Db& database) {
            return database.exists(sql::kNameExists, {name}, found) && (!found || database.exec(sql::kDelete, {name}));
        }))
        return;
    if (!found) {
        ui::refuse(QStringLiteral("系统没有登录 ") + trimBlanks(name) + QStringLiteral(" 内容，不能删除"),
                   ui::Icon::Warning, CmdEdit, ui::Select::None);
        return;
    }
    // Unlike save and edit, the focus is not moved after a delete.
    Qpcls();
}

void FrmFlfg::search()
{
    // An empty box matches every law; what the user typed is matched as typed. The dates
    // take no part.
    QVariantList params;
    // The name and the two categories become contains-patterns, in that order.
    for (QWidget* box : std::initializer_list<QWidget*>{TxtFgmc, CboFlzl, CboFlxl})
        params.append(db::likeContains(trimBlanks(boxText(box))));
    for (QPlainTextEdit* text : {TxtFlnr, TxtNrbc})
        params.append(trimBlanks(text->toPlainText()));
    m_list = {sql::kSearch, params};
    const auto direction = descending() ? sql::Direction::Descending : sql::Direction::Ascending;
    int found = 0;
    if (!fillGrid(m_list.sql, m_list.params, sql::sortOrder(sortKey(), direction, sql::Clause::Search),
                  ui::ErrorLayout::A, &found))
        return;
    // The grid already shows the empty result; the message sends the focus to Clear.
    if (found == 0) {
        ui::refuse(QStringLiteral("没有符合查询条件的内容"), ui::Icon::Information, CmdQcls, ui::Select::None);
        return;
    }
    SSTab1->setCurrentIndex(ListPage);
}

void FrmFlfg::openLaw(int row)
{
    // An empty list has no law to open.
    if (MSFGrid->dataRowCount() == 0)
        return;
    ui::BusyCursor busy;
    QStringList law;
    // The law is read by the trimmed name in the clicked row's name column.
    if (!ui::readFirstRow(sql::kByName, {trimBlanks(MSFGrid->text(row, kNameColumn))}, law, ui::ErrorLayout::B)
        || law.isEmpty())
        return;
    // Fills every box in stored column order, the two dates as date boxes.
    ui::FormMap(m_lawColumns, {TxtBbsj, TxtZxsj}).fill(law);
    SSTab1->setCurrentIndex(ContentPage);
    CboFlzl->setFocus();
}

// The law on screen: its name as the head; categories, dates, text and supplement as the body.
void FrmFlfg::print()
{
    const QString text = trimBlanks(TxtFlnr->toPlainText());
    // Only the name and the law text must hold more than blanks; the dates and supplement are
    // printed as they stand.
    if (trimBlanks(TxtFgmc->text()).isEmpty() || text.isEmpty()) {
        ui::info(QStringLiteral("请检查要打印编辑的内容，校验打印时间输入是否正确"));
        return;
    }
    const QString body = QStringLiteral("法规总类：") + CboFlzl->currentText() + kCrLf + QStringLiteral("法规细类：")
        + CboFlxl->currentText() + kCrLf + QStringLiteral("颁布时间：") + TxtBbsj->text() + kCrLf
        + QStringLiteral("执行时间：") + TxtZxsj->text() + kCrLf + QStringLiteral("法律法规内容：") + kCrLf + kCrLf
        + text + kCrLf + kCrLf + QStringLiteral("法规补充：") + kCrLf + TxtNrbc->toPlainText();
    ui::PrintViaWord(TxtFgmc->text(), body, ui::ErrorLayout::D);
}
