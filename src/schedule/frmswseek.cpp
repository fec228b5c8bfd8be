/*
 * Searches entries between a start and an end date, filtered by title, content and place text and
 * by the hidden and reminder marks. `Qpcls` resets the range to today through `kRangeDays` ahead
 * and empties the grid. `find` checks both dates, binds seven values to `kQuery` and shows the
 * hits on the list tab with a count. `openRow` copies a hit back into the boxes. Ticking the
 * hidden mark requires the super-user password.
 */
#include "schedule/frmswseek.h"

#include "db/database.h"
#include "db/dates.h"
#include "platform/seams.h"
#include "schedule/entrylist.h"
#include "schedule/itinerarysql.h"
#include "system/frmjymm.h"
#include "system/placement.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/readrows.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ui::flag;
using ui::trimBlanks;
namespace sql = schedule::sql;

namespace {

// Key under which the grid's column widths are read in the constructor and written in
// `beforeClose`.
constexpr int kGridNumber = 111;
// `Qpcls` sets the end date this many days after today's start date.
constexpr int kRangeDays = 20;
enum Page { ContentPage = 0, ListPage = 1 };
const QString kBadStart = QStringLiteral("查询起始时间输入错误");
const QString kBadEnd = QStringLiteral("查询截止时间输入错误");

// Space moves on from a check box, as Enter does, after ticking or unticking it.
class SpaceMovesOn : public QObject {
public:
    // The filter is parented to the box, so it goes away with the box. It is installed at once.
    SpaceMovesOn(QCheckBox* box, QWidget* next) : QObject(box), m_box(box), m_next(next)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a fresh Space press acts, so holding the key toggles once.
        if (key->key() != Qt::Key_Space || key->isAutoRepeat())
            return false;
        m_box->toggle();
        ui::KeyFlow::focusSelect(m_next);
        return true;
    }

private:
    QCheckBox* m_box;
    QWidget* m_next;
};

} // namespace

FrmSwSeek::FrmSwSeek(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmSwSeek"), QStringLiteral("事务计划查询"), parent),
      m_keys(new ui::KeyFlow(this))
{
    TxtKssj = ui::makeLineEdit(this, "TxtKssj", 10);
    TxtJssj = ui::makeLineEdit(this, "TxtJssj", 10);
    TxtSwzt = ui::makeLineEdit(this, "TxtSwzt");
    TxtSjdd = ui::makeLineEdit(this, "TxtSjdd");
    ChkSxtx = ui::makeCheck(this, "ChkSxtx", QStringLiteral("提醒"));
    ChkBmsz = ui::makeCheck(this, "ChkBmsz", QStringLiteral("隐藏"));

    SSTab1 = ui::makeTabs(this, "SSTab1", {QStringLiteral("内容浏览"), QStringLiteral("  目录")});
    QWidget* contentPage = SSTab1->widget(ContentPage);
    QWidget* listPage = SSTab1->widget(ListPage);
    TxtSwnr = ui::makeNotes(contentPage, "TxtSwnr", 0);
    (new QVBoxLayout(contentPage))->addWidget(TxtSwnr);
    LabCxsl = new QLabel(listPage);
    LabCxsl->setObjectName(QStringLiteral("LabCxsl"));
    MSFGrid = new ui::Grid(listPage);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    schedule::setUpEntryGrid(*MSFGrid, QStringLiteral("<时间|<   主题"));
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(LabCxsl);
    listLayout->addWidget(MSFGrid, 1);

    CmdFind = ui::makeButton(this, "CmdFind", QStringLiteral("查询(&F)"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏(&Q)"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("退出(&T)"));

    auto* form = new QGridLayout;
    ui::addField(form, QStringLiteral("时间"), TxtKssj, 0, 0);
    ui::addField(form, QStringLiteral("至"), TxtJssj, 0, 1);
    ui::addField(form, QStringLiteral("主题"), TxtSwzt, 1, 0, 2);
    ui::addField(form, QStringLiteral("地址"), TxtSjdd, 2, 0, 2);
    auto* marks = new QHBoxLayout;
    marks->addWidget(ChkSxtx);
    marks->addWidget(ChkBmsz);
    marks->addStretch();
    // The two marks sit in row 0, column 4, beside the date range.
    form->addLayout(marks, 0, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {CmdFind, CmdQcls, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(CmdFind, &QPushButton::clicked, this, &FrmSwSeek::find);
    connect(CmdQcls, &QPushButton::clicked, this, &FrmSwSeek::clearScreen);
    connect(CmdExit, &QPushButton::clicked, this, &FrmSwSeek::closeWindow);
    connect(MSFGrid, &ui::Grid::rowClicked, this, [this](int row, int) { openRow(row); });
    connect(ChkBmsz, &QCheckBox::clicked, this, &FrmSwSeek::hiddenClicked);
    buildKeyTable();

    ui::GridWidthStore::read(*MSFGrid, kGridNumber); // ReadColW
    // The reset runs once here; this window has no reset on activation.
    Qpcls();
}

QSize FrmSwSeek::sizeHint() const { return QSize(720, 560); }

void FrmSwSeek::place() { sys::placeNow(this, 1.0 / 11); }

void FrmSwSeek::beforeClose() { ui::GridWidthStore::write(*MSFGrid, kGridNumber); }

// Space never reaches the five text boxes and Enter never types into them.
void FrmSwSeek::buildKeyTable()
{
    // Makes an Enter handler that shows the content tab before focusing `next`. It returns false
    // and the fields have no next of their own, so the handler alone moves focus.
    const auto toContent = [this](QWidget* next) {
        return [this, next] {
            SSTab1->setCurrentIndex(ContentPage);
            ui::KeyFlow::focusSelect(next);
            return false;
        };
    };
    // A bad date keeps focus in its box; a good end date moves to the reminder box.
    m_keys->field(TxtKssj, TxtJssj, true, [this] { return checkDate(TxtKssj, kBadStart); })
        .field(TxtJssj, ChkSxtx, true, [this] { return checkDate(TxtJssj, kBadEnd); })
        .field(TxtSwzt, nullptr, true, toContent(TxtSjdd))
        .field(TxtSjdd, nullptr, true, toContent(TxtSwnr))
        .field(TxtSwnr, ChkBmsz, true)
        .field(ChkSxtx, ChkBmsz)
        .field(ChkBmsz, CmdFind);
    // Only the reminder box gets this; `ChkBmsz` relies on the key table alone.
    new SpaceMovesOn(ChkSxtx, ChkBmsz);
}

bool FrmSwSeek::checkDate(QLineEdit* box, const QString& message)
{
    // A valid date is rewritten in the display form. An invalid one warns and selects its first 10
    // characters.
    const QDate d = db::parseUiDate(box->text());
    if (!d.isValid())
        return ui::refuse(message, ui::Icon::Warning, box, ui::Select::FirstN, 10);
    box->setText(db::toUiDate(d));
    return true;
}

void FrmSwSeek::Qpcls()
{
    TxtSwzt->clear();
    LabCxsl->clear();
    TxtSwnr->clear();
    TxtSjdd->clear();
    const QDate today = platform::today();
    TxtKssj->setText(db::toUiDate(today));
    TxtJssj->setText(db::toUiDate(today.addDays(kRangeDays)));
    MSFGrid->clearRows();
    SSTab1->setCurrentIndex(ContentPage);
}

void FrmSwSeek::clearScreen()
{
    Qpcls();
    ui::KeyFlow::focusSelectFirst(TxtKssj, 10);
}

void FrmSwSeek::find()
{
    // The `||` stops at a bad start date, so the end date is not checked or rewritten then.
    if (!checkDate(TxtKssj, kBadStart) || !checkDate(TxtJssj, kBadEnd))
        return;
    // The order is start, end, title, content, place, hidden, reminder, which is not the order of
    // the boxes on screen.
    const QVariantList params = {db::toSqlDate(db::parseUiDate(TxtKssj->text())),
                                 db::toSqlDate(db::parseUiDate(TxtJssj->text())),
                                 db::likeContains(trimBlanks(TxtSwzt->text())),
                                 db::likeContains(trimBlanks(TxtSwnr->toPlainText())),
                                 db::likeContains(trimBlanks(TxtSjdd->text())),
                                 flag(ChkBmsz),
                                 flag(ChkSxtx)};
    ui::TextRows rows(2);
    if (!ui::readRows(sql::kQuery, params, rows))
        return;
    // No hits clears the grid and returns to the content tab. The count label keeps its old text.
    if (rows.isEmpty()) {
        ui::info(QStringLiteral("没有符合查询条件的内容"));
        MSFGrid->clearRows();
        SSTab1->setCurrentIndex(ContentPage);
        return;
    }
    LabCxsl->setText(QStringLiteral("查找到%1 条信息").arg(rows.size()));
    schedule::showEntries(*MSFGrid, std::move(rows), sql::kQueryOrder);
    SSTab1->setCurrentIndex(ListPage);
}

void FrmSwSeek::openRow(int row)
{
    schedule::Entry entry;
    if (!schedule::readEntryAt(*MSFGrid, row, entry))
        return;
    TxtKssj->setText(db::toUiDate(entry.date));
    // Both ends are set to the entry's date, so a following find covers that single day.
    TxtJssj->setText(db::toUiDate(entry.date));
    TxtSwzt->setText(entry.title);
    TxtSjdd->setText(entry.place);
    TxtSwnr->setPlainText(entry.content);
    SSTab1->setCurrentIndex(ContentPage);
}

// Hidden entries are searched only after the super-user password; unticking needs none.
void FrmSwSeek::hiddenClicked(bool ticked)
{
    // Unticking is allowed at once and lists nothing, since results appear only on `find`.
    if (!ticked)
        return;
    // The box stays ticked only if the password was accepted. Focus then goes to the title either
    // way.
    FrmJymm::ask(this, QStringLiteral("XCCX"), [this](bool accepted) {
        ChkBmsz->setChecked(accepted);
        ui::KeyFlow::focusSelect(TxtSwzt);
    });
}
