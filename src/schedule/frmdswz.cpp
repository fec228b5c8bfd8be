/*
 * The reading-digest window: a form of three drop-downs, a title, a page, a hide box and the
 * excerpt text, beside a list of titles with their count. Save, edit and delete each run SrnrJy
 * first. SrnrJy trims the boxes and leaves srjybl at 1 when it refuses. Each command then looks
 * the title up and inserts, updates or deletes in one database step, and Qpcls resets the form and
 * reads the lists again. The value lists, the title list and the search all bind the hide box's
 * mark. Ticking the box waits for the answer of FrmJymm::ask before the lists are read again.
 */
#include "schedule/frmdswz.h"

#include "db/database.h"
#include "schedule/digestsql.h"
#include "system/frmjymm.h"
#include "ui/boxfocus.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/formmap.h"
#include "ui/keyflow.h"
#include "ui/print.h"
#include "ui/readrows.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

using ui::boxText;
using ui::trimBlanks;
namespace sql = schedule::digestsql;

namespace {

// The title box's length limit; the tool tip set beside it in the constructor states the same
// count, so the two change together.
constexpr int kTitleMaxLength = 15;
// Passed to makeNotes as the excerpt text's limit.
constexpr int kExcerptMaxLength = 3000;
// Joins the lines of the printed body.
const QString kCrLf = QStringLiteral("\r\n");

// A page is a whole number, 0 or more (blanks around it do no harm).
std::optional<int> pageNumber(const QString& text)
{
    // One to nine digits, so the value always fits an int (999999999 at most); a sign, a decimal
    // point or empty text does not match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    // For example, " 12 " becomes "12" and gives 12; "-3" and "" give no value.
    const QString t = trimBlanks(text);
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

// The rows' first values, trimmed.
bool readValues(db::Db& database, const QString& sql, const QVariantList& params, QStringList& out)
{
    // Each row's value is appended to out, so out keeps whatever it already held; the callback
    // returns true for every row.
    return database.forEach(sql, params, [&out](const db::Row& row) {
        out << trimBlanks(row.text(0));
        return true;
    });
}

} // namespace

// ==================================================================== construction

FrmDswz::FrmDswz(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmDswz"), QStringLiteral("学海采撷"), parent), m_keys(new ui::KeyFlow(this))
{
    CboWzzl = ui::makeCombo(this, "CboWzzl");
    CboWzxl = ui::makeCombo(this, "CboWzxl");
    TxtWzbt = ui::makeLineEdit(this, "TxtWzbt", kTitleMaxLength);
    TxtWzbt->setToolTip(QStringLiteral("最多可输入15位字符"));
    CboWgly = ui::makeCombo(this, "CboWgly");
    TxtPage = ui::makeLineEdit(this, "TxtPage");
    ChkBmsz = ui::makeCheck(this, "ChkBmsz", QStringLiteral("隐藏"));
    TxtWznr = ui::makeNotes(this, "TxtWznr", kExcerptMaxLength);
    ListBtml = new QListWidget(this);
    ListBtml->setObjectName(QStringLiteral("ListBtml"));
    LabWzsl = new QLabel(this);
    LabWzsl->setObjectName(QStringLiteral("LabWzsl"));

    CmdSave = ui::makeButton(this, "CmdSave", QStringLiteral("保存(&B)"));
    CmdEdit = ui::makeButton(this, "CmdEdit", QStringLiteral("修改(&X)"));
    CmdDele = ui::makeButton(this, "CmdDele", QStringLiteral("删除(&D)"));
    CmdSeek = ui::makeButton(this, "CmdSeek", QStringLiteral("查询(&S)"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏(&Q)"));
    CmdPrin = ui::makeButton(this, "CmdPrin", QStringLiteral("打印(&P)"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("退出(&T)"));

    auto* form = new QGridLayout;
    ui::addField(form, QStringLiteral("总类"), CboWzzl, 0, 0);
    ui::addField(form, QStringLiteral("细类"), CboWzxl, 0, 1);
    ui::addField(form, QStringLiteral("标题"), TxtWzbt, 1, 0);
    ui::addField(form, QStringLiteral("来源"), CboWgly, 1, 1);
    ui::addField(form, QStringLiteral("页数"), TxtPage, 2, 0);
    // The hide box has no label of its own; it sits in the row of the page.
    form->addWidget(ChkBmsz, 2, 3);
    ui::addField(form, QStringLiteral("文摘内容"), TxtWznr, 3, 0, 2);
    form->setRowStretch(3, 1);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto* titles = new QVBoxLayout;
    titles->addWidget(ListBtml, 1);
    titles->addWidget(LabWzsl);
    auto* body = new QHBoxLayout;
    // The form takes three parts of the width and the title list one.
    body->addLayout(form, 3);
    body->addLayout(titles, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdSave, CmdEdit, CmdDele, CmdSeek, CmdQcls, CmdPrin, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // An excerpt in stored column order: 大类, 细类, 标题, 来源, 页数, 内容, 标志.
    m_excerptColumns = {CboWzzl, CboWzxl, TxtWzbt, CboWgly, TxtPage, TxtWznr, ChkBmsz};
    // Must follow the creation of every box and of CmdSave, since the key table names them as next
    // fields and escape target.
    buildKeyTable();
    // The source's whole text shows as its tool tip when it gets the focus.
    CboWgly->installEventFilter(this);

    connect(CmdSave, &QPushButton::clicked, this, &FrmDswz::save);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmDswz::edit);
    connect(CmdDele, &QPushButton::clicked, this, &FrmDswz::remove);
    connect(CmdSeek, &QPushButton::clicked, this, &FrmDswz::search);
    connect(CmdQcls, &QPushButton::clicked, this, [this] {
        // Qpcls also reads the value lists and titles again, for the hide mark the box shows now.
        Qpcls();
        CboWzzl->setFocus();
    });
    connect(CmdPrin, &QPushButton::clicked, this, &FrmDswz::print);
    connect(CmdExit, &QPushButton::clicked, this, &FrmDswz::closeWindow);
    // A click on a title reads that excerpt into the form.
    connect(ListBtml, &QListWidget::itemClicked, this, &FrmDswz::openTitle);
    // A click and the space key both come here, so the password is asked once either way.
    connect(ChkBmsz, &QCheckBox::clicked, this, &FrmDswz::hideBoxClicked);

    // The window starts with the ordinary excerpts.
    Qpcls();
    // setChecked does not emit clicked, so neither hideBoxClicked nor the password request runs
    // here.
    ChkBmsz->setChecked(false);
}

QSize FrmDswz::sizeHint() const { return QSize(900, 560); }

// ==================================================================== keyboard

// Enter never reaches a box: it checks the box and moves on to the next one. The five typing
// fields take no blanks; only the excerpt text does.
void FrmDswz::buildKeyTable()
{
    // Defaults: no check, space kept from the box, no escape target.
    struct KeyRule {
        QWidget* field;
        QWidget* next;
        ui::KeyFlow::Check check = {};
        bool swallowSpace = true;
        QWidget* escape = nullptr;
    };
    // A box whose trimmed text is empty gets the message and keeps the focus, with its first
    // `selected` characters selected (-1: nothing selected).
    const auto filled = [](QWidget* box, const QString& message, ui::Icon icon, int selected) {
        // The lambda copies box, message, icon and selected, so it outlives buildKeyTable.
        return [=] {
            if (!trimBlanks(boxText(box)).isEmpty())
                return true;
            ui::message(message, icon);
            // With selected 2 the first two characters are selected, so typing replaces them.
            if (selected >= 0)
                ui::focusSelectFirstChars(box, selected);
            return false;
        };
    };
    const auto page = [this] {
        if (pageNumber(TxtPage->text()))
            return true;
        // The page box is refused with this message; whatever refuse returns becomes the check's
        // result.
        return ui::refuse(QStringLiteral("输入文摘所在页数"), ui::Icon::None, TxtPage);
    };
    // In a text that holds something, Enter starts a new line.
    const auto newLine = [this] {
        if (!trimBlanks(TxtWznr->toPlainText()).isEmpty())
            TxtWznr->insertPlainText(QStringLiteral("\n"));
        // Always false, so Enter never leaves the text; Esc goes to CmdSave instead. In an empty
        // text Enter adds nothing.
        return false;
    };

    // The rows follow the typing order; the hide box and the text let space through so space ticks
    // the box and types a blank.
    const QVector<KeyRule> table = {
        {CboWzzl, CboWzxl, filled(CboWzzl, QStringLiteral("输入文摘总类"), ui::Icon::Information, -1)},
        {CboWzxl, TxtWzbt, filled(CboWzxl, QStringLiteral("输入文摘细类"), ui::Icon::Information, -1)},
        {TxtWzbt, CboWgly, filled(TxtWzbt, QStringLiteral("输入文摘标题"), ui::Icon::Information, 2)},
        {CboWgly, TxtPage, filled(CboWgly, QStringLiteral("输入文摘来源"), ui::Icon::None, 2)},
        {TxtPage, ChkBmsz, page},
        {ChkBmsz, TxtWznr, {}, false},
        {TxtWznr, nullptr, newLine, false, CmdSave},
    };
    for (const KeyRule& rule : table) {
        ui::KeyFlow::Field f;
        f.next = rule.next;
        f.check = rule.check;
        f.swallowSpace = rule.swallowSpace;
        f.escape = rule.escape;
        m_keys->field(rule.field, f);
    }
}

bool FrmDswz::eventFilter(QObject* watched, QEvent* event)
{
    // An emptied source keeps the tool tip it had last.
    if (watched == CboWgly && event->type() == QEvent::FocusIn && !CboWgly->currentText().isEmpty())
        CboWgly->setToolTip(CboWgly->currentText());
    // The event always goes on to the base class; nothing is consumed here.
    return ui::FunctionWindow::eventFilter(watched, event);
}

// ==================================================================== reset and lists

void FrmDswz::Qpcls()
{
    TxtWzbt->clear();
    TxtWznr->clear();
    LabWzsl->clear();
    // "0" passes pageNumber, so a fresh form needs no page typed.
    TxtPage->setText(QStringLiteral("0"));
    // clear drops both the value list and the typed text; fillLists(true) then reads the lists
    // again.
    for (QComboBox* box : {CboWzzl, CboWzxl, CboWgly})
        box->clear();
    ListBtml->clear();
    fillLists(true);
}

void FrmDswz::fillLists(bool dropDowns)
{
    // Every read binds the same mark, so all four lists belong to one state of the hide box.
    const QVariantList hide = {ui::flag(ChkBmsz)};
    QStringList main, sub, sources, titles;
    // The && chain stops at the first failed read, and nothing on screen changes before all reads
    // succeed.
    const bool read = ui::runCommand([&](db::Db& database) {
        if (dropDowns
            && !(readValues(database, sql::kMainCategories, hide, main)
                 && readValues(database, sql::kSubCategories, hide, sub)
                 && readValues(database, sql::kSources, hide, sources)))
            return false;
        return readValues(database, sql::kTitles, hide, titles);
    });
    // On failure the drop-downs and the title list stay as they were.
    if (!read)
        return;
    if (dropDowns) {
        const std::pair<QComboBox*, const QStringList*> lists[] = {{CboWzzl, &main}, {CboWzxl, &sub},
                                                                    {CboWgly, &sources}};
        for (const auto& [box, values] : lists) {
            // Kept before clear, which would erase the typed text.
            const QString text = box->currentText();
            box->clear();
            box->addItems(*values);
            // Filling the list leaves the typed text as it was.
            box->setCurrentIndex(-1);
            box->setEditText(text);
        }
    }
    // kTitles has no ORDER BY, so titles appear in the order the database returns them.
    showTitles(titles);
}

void FrmDswz::showTitles(const QStringList& titles)
{
    ListBtml->clear();
    ListBtml->addItems(titles);
    // For example, 12 titles show as "12 条文摘信息"; none shows the empty message.
    LabWzsl->setText(titles.isEmpty() ? QStringLiteral("没有登记文摘信息")
                                      : QString::number(titles.size()) + QStringLiteral(" 条文摘信息"));
}

void FrmDswz::clearEditBoxes()
{
    for (QComboBox* box : {CboWzzl, CboWzxl, CboWgly})
        box->clearEditText();
    TxtWzbt->clear();
    // Empty, unlike Qpcls's "0", so saving after this needs a page typed.
    TxtPage->clear();
    TxtWznr->clear();
}

// ==================================================================== validation

void FrmDswz::SrnrJy()
{
    // Set first so that every early return leaves the form rejected; only the last line accepts
    // it.
    srjybl = 1;
    for (QWidget* box : std::initializer_list<QWidget*>{CboWzzl, CboWzxl, CboWgly, TxtWzbt, TxtWznr})
        ui::trimBox(box);
    // The page is checked before the four named boxes.
    if (!pageNumber(TxtPage->text())) {
        ui::refuse(QStringLiteral("文摘所在页数有误"), ui::Icon::None, TxtPage);
        return;
    }
    const std::pair<QWidget*, QString> named[] = {
        {CboWzzl, QStringLiteral("文摘总类输入有误")},
        {CboWzxl, QStringLiteral("文摘细类输入有误")},
        {TxtWzbt, QStringLiteral("文摘标题输入有误")},
        {CboWgly, QStringLiteral("文摘来源输入有误")},
    };
    for (const auto& [box, message] : named) {
        // Checked after trimming: "a" is refused, "ab" passes; the first failing box is the one
        // reported.
        if (boxText(box).size() < 2) {
            ui::refuse(message, ui::Icon::None, box);
            return;
        }
    }
    if (TxtWznr->toPlainText().isEmpty())
        TxtWznr->setPlainText(QStringLiteral(" "));
    srjybl = 0;
}

QVariantList FrmDswz::excerptValues() const
{
    QVariantList values = ui::FormMap(m_excerptColumns).values();
    // Index 4 is the page; its text is stored as a number, so " 7" becomes 7.
    values[4] = pageNumber(TxtPage->text()).value_or(0);
    return values;
}

// ==================================================================== commands

void FrmDswz::save()
{
    SrnrJy();
    if (srjybl == 1)
        return;
    const QVariantList values = excerptValues();
    bool found = false;
    if (!ui::runCommand([&](db::Db& database) {
            // The insert runs only when the title is not found; the title was already trimmed by
            // SrnrJy.
            return database.exists(sql::kTitleExists, {TxtWzbt->text()}, found)
                && (found || database.exec(sql::kInsert, values));
        }))
        return;
    if (found) {
        // A duplicate title inserts nothing; the focus goes to the Edit button.
        ui::refuse(QStringLiteral("相同标题的内容，系统已经登录，不能保存，可以修改"), ui::Icon::Warning, CmdEdit,
                   ui::Select::None);
        return;
    }
    // Reading the lists again lets the new values appear in the drop-downs and the title list.
    Qpcls();
    CboWzzl->setFocus();
}

void FrmDswz::edit()
{
    SrnrJy();
    if (srjybl == 1)
        return;
    QVariantList values = excerptValues();
    // The values become 大类, 细类, 来源, 页数, 内容, 标志, then the title, the order kUpdate binds.
    const QVariant title = values.takeAt(2); // the title stays; it names the row
    values.append(title);
    bool found = false;
    if (!ui::runCommand([&](db::Db& database) {
            return database.exists(sql::kTitleExists, {title}, found)
                && (!found || database.exec(sql::kUpdate, values));
        }))
        return;
    if (!found) {
        ui::refuse(QStringLiteral("相同标题的内容，系统没有登录，不能修改，可以保存"), ui::Icon::Warning, CmdSave,
                   ui::Select::None);
        return;
    }
    Qpcls();
    CboWzzl->setFocus();
}

void FrmDswz::remove()
{
    SrnrJy();
    if (srjybl == 1)
        return;
    // Asked after validation; declining leaves the form as it is.
    if (!ui::askYesNo(QStringLiteral("确实要删除此条内容吗？"), ui::Icon::Information))
        return;
    const QString title = TxtWzbt->text();
    bool found = false;
    if (!ui::runCommand([&](db::Db& database) {
            return database.exists(sql::kTitleExists, {title}, found)
                && (!found || database.exec(sql::kDelete, {title}));
        }))
        return;
    // An unknown title deletes nothing and shows no message; only the focus moves to Save.
    if (!found) {
        CmdSave->setFocus();
        return;
    }
    Qpcls();
    CboWzzl->setFocus();
}

void FrmDswz::search()
{
    // Trimmed as SrnrJy does, but nothing is validated; the page takes no part in the search.
    for (QWidget* box : std::initializer_list<QWidget*>{CboWzzl, CboWzxl, CboWgly, TxtWzbt, TxtWznr})
        ui::trimBox(box);
    // An empty box matches every value; what the user typed is matched as typed.
    QVariantList params = {ui::flag(ChkBmsz)};
    // The patterns follow kSearch's order: 大类, 细类, 来源, 标题, 内容.
    for (QWidget* box : std::initializer_list<QWidget*>{CboWzzl, CboWzxl, CboWgly, TxtWzbt, TxtWznr})
        params.append(db::likeContains(boxText(box)));
    QStringList titles;
    if (!ui::readColumn(sql::kSearch, params, titles))
        return;
    // With no match the boxes and the title list stay unchanged.
    if (titles.isEmpty()) {
        ui::refuse(QStringLiteral("没有符合查询条件的文摘内容"), ui::Icon::None, CboWzzl);
        return;
    }
    ui::BusyCursor busy;
    // The typed search values are cleared; the title list and its count then show only the
    // matches.
    clearEditBoxes();
    // The drop-downs keep their value lists.
    showTitles(titles);
}

void FrmDswz::openTitle(QListWidgetItem* item)
{
    // Cleared first, so a failed read or a missing excerpt leaves the form empty.
    clearEditBoxes();
    if (!item)
        return;
    QStringList row;
    if (!ui::readFirstRow(sql::kByTitle, {trimBlanks(item->text())}, row) || row.isEmpty())
        return;
    // The row fills every box in stored column order, the hide box from 标志 included.
    ui::FormMap(m_excerptColumns).fill(row);
    ui::KeyFlow::focusSelect(CboWzzl);
}

void FrmDswz::hideBoxClicked(bool ticked)
{
    clearEditBoxes();
    if (!ticked) {
        // Unticking needs no password; only the title list is read again, so the drop-downs keep
        // the values read for the earlier mark.
        WzbtAdd();
        return;
    }
    // The box shows ticked only once the password was accepted.
    ChkBmsz->setChecked(false);
    // The window may close before the answer; the callback then does nothing.
    QPointer<FrmDswz> self = this;
    FrmJymm::ask(this, QStringLiteral("WZ"), [self](bool accepted) {
        if (!self)
            return;
        // A refused password leaves the box unticked; either way the title list is read again for
        // the box's mark.
        self->ChkBmsz->setChecked(accepted);
        self->WzbtAdd();
    });
}

// The excerpt on screen: its title as the head; source, page and text as the body.
void FrmDswz::print()
{
    const QString title = trimBlanks(TxtWzbt->text());
    const QString text = trimBlanks(TxtWznr->toPlainText());
    // Both the title and the text must hold more than blanks.
    if (title.isEmpty() || text.isEmpty()) {
        ui::info(QStringLiteral("请选择列表框中要打印编辑的文摘标题，并且文摘内容不能为空"));
        return;
    }
    const QString body = QStringLiteral("文摘来源：") + trimBlanks(CboWgly->currentText()) + kCrLf
        + QStringLiteral("所在页数：") + trimBlanks(TxtPage->text()) + kCrLf + QStringLiteral("文摘内容：") + kCrLf
        + text;
    ui::PrintViaWord(title, body);
}
