/*
 * Edits and lists dated itinerary entries, each known by its date and title. `Pxnr` holds the
 * selection on show: `Qpcls`, the private box, the reminder box's focus and `search` each replace
 * it. `MsfGridAdd` reads it, and `showRows` fills the grid ordered by `m_sortColumn`. Save, modify
 * and delete each run `SrnrJy` first, then test whether the pair exists and write in the same
 * `runCommand`, then call `Qpcls` to reload. `srjybl` is 1 while a validation is failing or
 * running and 0 after one passes.
 */
#include "schedule/frmsjjl.h"

#include "db/database.h"
#include "db/dates.h"
#include "platform/seams.h"
#include "schedule/entrylist.h"
#include "schedule/itinerarysql.h"
#include "system/frmjymm.h"
#include "system/placement.h"
#include "ui/activation.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/print.h"
#include "ui/readrows.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ui::boxText;
using ui::flag;
using ui::trimBlanks;
namespace sql = schedule::sql;

namespace {

// Key for the grid's column widths: the constructor reads them under this number and `beforeClose`
// writes them back under it.
constexpr int kGridNumber = 109;
// Two column headings joined by '|', handed to `setUpEntryGrid` in the constructor.
const QString kGridFormat = QStringLiteral("<时间|<标题");
// Most characters the content box takes, given to `makeNotes`.
constexpr int kContentMaxLength = 3000;
// Empty places and contents are stored as one blank.
constexpr int kBlanks = 1;
// The tab indexes follow the order of the titles passed to `makeTabs` below.
enum Page { EntryPage = 0, ListPage = 1 };

// Line break joining the heading lines that `print` hands to the word processor.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

FrmSjjl::FrmSjjl(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmSjjl"), QStringLiteral("行程计划事项"), parent),
      m_keys(new ui::KeyFlow(this))
{
    SSTab1 = ui::makeTabs(this, "SSTab1", {QStringLiteral("内容浏览登录"), QStringLiteral("目录")});
    QWidget* entryPage = SSTab1->widget(EntryPage);
    QWidget* listPage = SSTab1->widget(ListPage);

    TxtDate = ui::makeLineEdit(entryPage, "TxtDate", 10);
    TxtSjzt = ui::makeLineEdit(entryPage, "TxtSjzt", 30);
    TxtSjdd = ui::makeLineEdit(entryPage, "TxtSjdd", 30);
    TxtSjnr = ui::makeNotes(entryPage, "TxtSjnr", kContentMaxLength);
    ChkBmsz = ui::makeCheck(entryPage, "ChkBmsz", QStringLiteral("个人资料"));
    ChkSxtx = ui::makeCheck(entryPage, "ChkSxtx", QStringLiteral("提醒"));
    LabZlsl = new QLabel(entryPage);
    LabZlsl->setObjectName(QStringLiteral("LabZlsl"));

    auto* form = new QGridLayout(entryPage);
    ui::addField(form, QStringLiteral("时间"), TxtDate, 0, 0);
    ui::addField(form, QStringLiteral("主题"), TxtSjzt, 0, 1);
    ui::addField(form, QStringLiteral("地点"), TxtSjdd, 1, 0, 2);
    ui::addField(form, QStringLiteral("内容"), TxtSjnr, 2, 0, 2);
    auto* marks = new QHBoxLayout;
    marks->addWidget(ChkBmsz);
    marks->addWidget(ChkSxtx);
    marks->addStretch();
    marks->addWidget(LabZlsl);
    form->addLayout(marks, 3, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 2);
    form->setRowStretch(2, 1);

    MSFGrid = new ui::Grid(listPage);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    schedule::setUpEntryGrid(*MSFGrid, kGridFormat);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(MSFGrid);

    CmdSave = ui::makeButton(this, "CmdSave", QStringLiteral("保存(&S)"));
    CmdEdit = ui::makeButton(this, "CmdEdit", QStringLiteral("修改(&X)"));
    CmdSeek = ui::makeButton(this, "CmdSeek", QStringLiteral("查询(&L)"));
    CmdDele = ui::makeButton(this, "CmdDele", QStringLiteral("删除(&D)"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏(&Q)"));
    CmdPrin = ui::makeButton(this, "CmdPrin", QStringLiteral("编辑打印(&P)"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("退出(&E)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdSave, CmdEdit, CmdSeek, CmdDele, CmdQcls, CmdPrin, CmdExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(CmdSave, &QPushButton::clicked, this, &FrmSjjl::save);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmSjjl::edit);
    connect(CmdSeek, &QPushButton::clicked, this, &FrmSjjl::search);
    connect(CmdDele, &QPushButton::clicked, this, &FrmSjjl::remove);
    connect(CmdQcls, &QPushButton::clicked, this, &FrmSjjl::clearScreen);
    connect(CmdPrin, &QPushButton::clicked, this, &FrmSjjl::print);
    connect(CmdExit, &QPushButton::clicked, this, &FrmSjjl::closeWindow);
    // A heading click only reorders the rows already shown; see `sortBy`.
    connect(MSFGrid, &ui::Grid::headingClicked, this, &FrmSjjl::sortBy);
    // The clicked column is ignored; any cell of a row opens that row's entry.
    connect(MSFGrid, &ui::Grid::rowClicked, this, [this](int row, int) { openRow(row); });
    connect(ChkBmsz, &QCheckBox::clicked, this, &FrmSjjl::privateClicked);
    // The filter lets `eventFilter` see this box's focus and Space; no other widget is routed
    // there.
    ChkSxtx->installEventFilter(this);
    buildKeyTable();

    // Starts unticked, so `privateList` binds the unticked flag until the super-user password has
    // been given.
    ChkBmsz->setChecked(false);
    ui::GridWidthStore::read(*MSFGrid, kGridNumber); // ReadColW
    // Coming back to the window clears unsaved input and sorts by date again.
    ui::onActivation(this, [this] { activated(); });
}

QSize FrmSjjl::sizeHint() const { return QSize(760, 560); }

void FrmSjjl::place() { sys::placeNow(this, 1.0 / 6); }

void FrmSjjl::beforeClose() { ui::GridWidthStore::write(*MSFGrid, kGridNumber); }

// ==================================================================== keyboard

// Enter never reaches a box: it checks the box it leaves and moves on with the next box's
// text selected. Space never reaches the four text boxes.
void FrmSjjl::buildKeyTable()
{
    // An invalid date warns, selects the first 10 characters and returns false so focus stays. A
    // valid one is rewritten in the display form before moving on.
    const auto dateEnter = [this] {
        const QDate d = db::parseUiDate(TxtDate->text());
        if (!d.isValid()) {
            ui::warn(QStringLiteral("时间输入错误"));
            ui::KeyFlow::focusSelectFirst(TxtDate, 10);
            return false;
        }
        TxtDate->setText(db::toUiDate(d));
        return true;
    };
    // Needs at least 2 characters after `trimBlanks`; a failure returns what `refuse` returns,
    // after focusing the title.
    const auto titleEnter = [this] {
        if (trimBlanks(TxtSjzt->text()).size() < 2)
            return ui::refuse(QStringLiteral("标题内容要求在于2位汉字以上内容"), ui::Icon::None, TxtSjzt);
        return true;
    };
    // Enter in the content is a line break, once there is something to break.
    const auto contentEnter = [this] {
        // Always returns false, so Enter never leaves the content box; on an empty box it inserts
        // nothing.
        if (!trimBlanks(TxtSjnr->toPlainText()).isEmpty())
            TxtSjnr->insertPlainText(QStringLiteral("\n"));
        return false;
    };

    ui::KeyFlow::Field content;
    content.check = contentEnter;
    content.swallowSpace = true;
    content.escape = ChkBmsz;

    // Enter order: date, title, place, content, then the two check boxes, then 保存.
    m_keys->field(TxtDate, TxtSjzt, true, dateEnter)
        .field(TxtSjzt, TxtSjdd, true, titleEnter)
        .field(TxtSjdd, TxtSjnr, true)
        .field(TxtSjnr, content)
        .field(ChkBmsz, ChkSxtx)
        .field(ChkSxtx, CmdSave);
}

bool FrmSjjl::eventFilter(QObject* watched, QEvent* event)
{
    // Every other watched object goes to the base class.
    if (watched != ChkSxtx)
        return ui::FunctionWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Coming back to the window is no visit to the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Window activation and popup focus are skipped, so the list is reloaded only when the
        // user really moves onto the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            remindFocused();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Space ticks or unticks the box and moves on to 保存, as Enter does.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
            ChkSxtx->toggle();
            CmdSave->setFocus();
            return true;
        }
    }
    // Other events on the box pass through unchanged.
    return false;
}

// ==================================================================== list

FrmSjjl::Selection FrmSjjl::privateList() const { return {sql::kListByPrivate, {flag(ChkBmsz)}}; }

// Resets the sort to column 0 before `Qpcls` reloads, so returning to the window always shows the
// list in the first column's order.
void FrmSjjl::activated()
{
    m_sortColumn = 0;
    Qpcls();
}

void FrmSjjl::Qpcls()
{
    // The check boxes keep their state, so the reloaded list follows the current private flag. The
    // date box is set to today rather than cleared.
    Pxnr = privateList();
    for (QLineEdit* box : {TxtSjzt, TxtSjdd})
        box->clear();
    TxtSjnr->clear();
    LabZlsl->clear();
    TxtDate->setText(db::toUiDate(platform::today()));
    MsfGridAdd();
    SSTab1->setCurrentIndex(EntryPage);
}

// The rows in the order of the sorted column, whose equal neighbours are merged.
void FrmSjjl::showRows(ui::TextRows rows)
{
    // Counted before the rows are moved into the grid.
    const qsizetype count = rows.size();
    schedule::showEntries(*MSFGrid, std::move(rows), sql::kListOrder[m_sortColumn]);
    LabZlsl->setText(count == 0 ? QStringLiteral("没有资料记录") : QString::number(count) + QStringLiteral(" 条资料"));
}

void FrmSjjl::MsfGridAdd()
{
    // If the read fails, the grid and count label keep what they showed before.
    ui::TextRows rows(2);
    if (ui::readRows(Pxnr.sql, Pxnr.params, rows))
        showRows(std::move(rows));
}

// A heading click orders the rows on show again; nothing is read.
void FrmSjjl::sortBy(int column)
{
    // Columns outside `kListOrder` are ignored, and `m_sortColumn` keeps its value.
    if (column < 0 || column >= int(std::size(sql::kListOrder)))
        return;
    m_sortColumn = column;
    schedule::sortEntries(*MSFGrid, sql::kListOrder[m_sortColumn]);
}

void FrmSjjl::openRow(int row)
{
    schedule::Entry entry;
    // A row that yields no entry leaves every box untouched.
    if (!schedule::readEntryAt(*MSFGrid, row, entry))
        return;
    TxtDate->setText(db::toUiDate(entry.date));
    TxtSjzt->setText(entry.title);
    TxtSjdd->setText(entry.place);
    TxtSjnr->setPlainText(entry.content);
    ChkBmsz->setChecked(entry.hidden);
    ChkSxtx->setChecked(entry.remind);
    SSTab1->setCurrentIndex(EntryPage);
    // The opened entry's boxes are shown with focus on 修改.
    CmdEdit->setFocus();
}

// ==================================================================== private entries

void FrmSjjl::privateClicked(bool ticked)
{
    // Unticking needs no password and lists by both marks, unlike `privateList`, which binds only
    // the private flag.
    if (!ticked) {
        Pxnr = {sql::kListByMarks, {flag(ChkBmsz), flag(ChkSxtx)}};
        MsfGridAdd();
        return;
    }
    // Private entries are listed only after the super-user password.
    FrmJymm::ask(this, QStringLiteral("JSB"), [this](bool accepted) {
        ChkBmsz->setChecked(accepted);
        ChkSxtx->setFocus();
        // A window that is not the active one gets no focus event: list here then.
        if (!ChkSxtx->hasFocus())
            remindFocused();
    });
}

// The reminder box's focus lists the entries of the current private state.
void FrmSjjl::remindFocused()
{
    Pxnr = privateList();
    MsfGridAdd();
}

// ==================================================================== commands

bool FrmSjjl::SrnrJy()
{
    // Every `refuse` below returns with `srjybl` still 1; only a full pass reaches the reset to 0.
    srjybl = 1;
    // All four boxes are trimmed first, so the checks and the stored values both see the trimmed
    // text.
    for (QWidget* box : {static_cast<QWidget*>(TxtDate), static_cast<QWidget*>(TxtSjzt),
                         static_cast<QWidget*>(TxtSjdd), static_cast<QWidget*>(TxtSjnr)})
        ui::trimBox(box);
    const QDate d = db::parseUiDate(TxtDate->text());
    if (!d.isValid())
        return ui::refuse(QStringLiteral("时间输入错误"), ui::Icon::Warning, TxtDate, ui::Select::FirstN, 10);
    TxtDate->setText(db::toUiDate(d));
    // Checked on the already trimmed text: a single character is refused.
    if (TxtSjzt->text().size() < 2)
        return ui::refuse(QStringLiteral("输入两位以上汉字标题内容"), ui::Icon::None, TxtSjzt);
    // `kBlanks` makes an empty place or content stored as one blank.
    ui::trimToStored(TxtSjdd, kBlanks);
    ui::trimToStored(TxtSjnr, kBlanks);
    srjybl = 0;
    return true;
}

QVariantList FrmSjjl::pair() const
{
    // `SrnrJy` has already rewritten the date, so the parse here succeeds. The date goes in its
    // SQL form.
    return {db::toSqlDate(db::parseUiDate(TxtDate->text())), TxtSjzt->text()};
}

void FrmSjjl::save()
{
    if (!SrnrJy())
        return;
    bool exists = false;
    const QVariantList key = pair();
    // Key first, then place, content, private and reminder flags, in the order `kInsertEntry`
    // binds them.
    const QVariantList values = key + QVariantList{TxtSjdd->text(), TxtSjnr->toPlainText(), flag(ChkBmsz), flag(ChkSxtx)};
    if (!ui::runCommand([&](db::Db& d) {
            // When the pair exists, the `||` skips the insert and the lambda still returns true,
            // so the duplicate is reported below rather than as a database error.
            return d.exists(sql::kEntryByPair, key, exists) && (exists || d.exec(sql::kInsertEntry, values));
        }))
        return;
    if (exists) {
        // Focus goes to 修改, the command that applies to an existing pair.
        ui::refuse(QStringLiteral("相同时间的行程内容已经登录，不能保存"), ui::Icon::Warning, CmdEdit, ui::Select::None);
        return;
    }
    Qpcls();
}

void FrmSjjl::edit()
{
    if (!SrnrJy())
        return;
    bool exists = false;
    const QVariantList key = pair();
    // Unlike `save`, the key comes last here, after the four changed values, in the order
    // `kUpdateEntry` binds them.
    const QVariantList values = QVariantList{TxtSjdd->text(), TxtSjnr->toPlainText(), flag(ChkBmsz), flag(ChkSxtx)} + key;
    if (!ui::runCommand([&](db::Db& d) {
            // A missing pair skips the update and is reported below.
            return d.exists(sql::kEntryByPair, key, exists) && (!exists || d.exec(sql::kUpdateEntry, values));
        }))
        return;
    if (!exists) {
        ui::refuse(QStringLiteral("相同时间的行程内容没有登录，不能修改"), ui::Icon::Warning, CmdSave, ui::Select::None);
        return;
    }
    Qpcls();
}

void FrmSjjl::remove()
{
    // The confirmation comes before validation, so answering no leaves the boxes untrimmed.
    if (!ui::askYesNo(QStringLiteral("确定删除吗？"), ui::Icon::Information))
        return;
    if (!SrnrJy())
        return;
    bool exists = false;
    const QVariantList key = pair();
    if (!ui::runCommand([&](db::Db& d) {
            // Deletes only by the pair, so place, content and marks need not match.
            return d.exists(sql::kEntryByPair, key, exists) && (!exists || d.exec(sql::kDeleteEntry, key));
        }))
        return;
    if (!exists) {
        ui::refuse(QStringLiteral("相同时间的行程内容没有登录，不能删除"), ui::Icon::Warning, CmdSave, ui::Select::None);
        return;
    }
    Qpcls();
}

// The search takes every box as it stands, without the checks of a save: a valid date limits
// it to that day; an empty text box matches every text.
void FrmSjjl::search()
{
    const QString title = db::likeContains(trimBlanks(TxtSjzt->text()));
    const QString place = db::likeContains(trimBlanks(TxtSjdd->text()));
    const QString content = db::likeContains(trimBlanks(TxtSjnr->toPlainText()));
    const QDate d = db::parseUiDate(TxtDate->text());
    // A valid date picks the one-day query, whose values put the date second, between title and
    // place.
    if (d.isValid()) {
        TxtDate->setText(db::toUiDate(d));
        Pxnr = {sql::kSearchOnDate, {title, db::toSqlDate(d), place, content, flag(ChkBmsz), flag(ChkSxtx)}};
    } else {
        Pxnr = {sql::kSearch, {title, place, content, flag(ChkBmsz), flag(ChkSxtx)}};
    }
    // Cleared before reading, so a failed read or an empty result leaves the grid empty. The count
    // label keeps its old text.
    MSFGrid->clearRows();
    ui::TextRows rows(2);
    if (!ui::readRows(Pxnr.sql, Pxnr.params, rows))
        return;
    if (rows.isEmpty()) {
        ui::plain(QStringLiteral("没有符合查询条件的内容"));
        return;
    }
    showRows(std::move(rows));
}

void FrmSjjl::clearScreen()
{
    Qpcls();
    // Unlike a reset from activation, this one also puts focus on the date.
    ui::KeyFlow::focusSelect(TxtDate);
}

void FrmSjjl::print()
{
    const QString title = trimBlanks(TxtSjzt->text());
    const QString content = trimBlanks(TxtSjnr->toPlainText());
    const QString date = trimBlanks(TxtDate->text());
    // Title and content are checked first; only then does an empty date send the user to the list
    // page to pick an entry.
    if (title.isEmpty() || content.isEmpty()) {
        ui::info(QStringLiteral("请检查要打印编辑的内容输入是否齐全"));
        return;
    }
    if (date.isEmpty()) {
        ui::info(QStringLiteral("请选取要打印编辑的内容"));
        SSTab1->setCurrentIndex(ListPage);
        return;
    }
    // Title, date and place lines, followed by a blank line; the content follows in the body
    // passed separately.
    const QString head = QStringLiteral("标题： ") + title + kCrLf + QStringLiteral("时间：") + date + kCrLf
        + QStringLiteral("地点： ") + trimBlanks(TxtSjdd->text()) + kCrLf + kCrLf;
    // This window reports a failed print in one line, with a warning.
    ui::PrintViaWord(head, QStringLiteral("内容：") + kCrLf + content, ui::ErrorLayout::D);
}
