/*
 * Lists the 行程提醒 snapshot and shows one entry at a time. At construction, Qpcls clears the fields,
 * rebuilds the snapshot through BuildItineraryReminders, reads its rows and hands them to the grid
 * to be sorted by date. Clicking a row reads that row's whole entry with schedule::readEntryAt,
 * fills the read-only date, title, place and content fields, and switches to the content page.
 * clearEntry empties those fields and returns to the list without reading again. Column widths are
 * loaded under kGridNumber in the constructor and saved under the same number in beforeClose.
 */
#include "schedule/frmswtx.h"

#include "db/dates.h"
#include "schedule/entrylist.h"
#include "schedule/itineraryreminders.h"
#include "schedule/itinerarysql.h"
#include "system/placement.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/readrows.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sql = schedule::sql;

namespace {

// GridWidthStore::read and ::write both use this key, so it must stay the same for saved widths to
// come back.
constexpr int kGridNumber = 110;
// These indexes follow the order of the two tab titles passed to makeTabs.
enum Page { ContentPage = 0, ListPage = 1 };

} // namespace

FrmSwtx::FrmSwtx(QWidget* parent) : ui::FunctionWindow(QStringLiteral("FrmSwtx"), QStringLiteral("事务提醒"), parent)
{
    LabSwsj = new QLabel(this);
    LabSwsj->setObjectName(QStringLiteral("LabSwsj"));
    LabSwsj->setMinimumWidth(100);
    TxtSwzt = ui::makeLineEdit(this, "TxtSwzt");
    TxtSwzt->setReadOnly(true);
    TxtSwdd = ui::makeLineEdit(this, "TxtSwdd");
    TxtSwdd->setReadOnly(true);
    LabSwsl = new QLabel(this);
    LabSwsl->setObjectName(QStringLiteral("LabSwsl"));

    SSTab1 = ui::makeTabs(this, "SSTab1", {QStringLiteral("内容浏览"), QStringLiteral("主题目录")});
    QWidget* contentPage = SSTab1->widget(ContentPage);
    QWidget* listPage = SSTab1->widget(ListPage);
    TxtSwnr = ui::makeNotes(contentPage, "TxtSwnr", 0);
    TxtSwnr->setReadOnly(true);
    (new QVBoxLayout(contentPage))->addWidget(TxtSwnr);
    MSFGrid = new ui::Grid(listPage);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    schedule::setUpEntryGrid(*MSFGrid, QStringLiteral("<时间|<行程主题"));
    (new QVBoxLayout(listPage))->addWidget(MSFGrid);

    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏(&Q)"));
    Command1 = ui::makeButton(this, "Command1", QStringLiteral("退出(&T)"));

    auto* head = new QGridLayout;
    ui::addField(head, QStringLiteral("时间"), LabSwsj, 0, 0);
    ui::addField(head, QStringLiteral("主题"), TxtSwzt, 0, 1);
    ui::addField(head, QStringLiteral("地点"), TxtSwdd, 1, 0, 2);
    head->addWidget(LabSwsl, 2, 1, 1, 3);
    head->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdQcls);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(CmdQcls, &QPushButton::clicked, this, &FrmSwtx::clearEntry);
    connect(Command1, &QPushButton::clicked, this, &FrmSwtx::closeWindow);
    // The column is ignored, so a click on any cell opens that row's entry.
    connect(MSFGrid, &ui::Grid::rowClicked, this, [this](int row, int) { openRow(row); });

    // This runs after setUpEntryGrid has created the columns, so the stored widths have columns to
    // apply to.
    ui::GridWidthStore::read(*MSFGrid, kGridNumber); // ReadColW
    // The list is filled once, after every widget and connection exists.
    Qpcls();
}

QSize FrmSwtx::sizeHint() const { return QSize(720, 520); }

void FrmSwtx::place() { sys::placeNow(this, 1.0 / 11); }

void FrmSwtx::beforeClose() { ui::GridWidthStore::write(*MSFGrid, kGridNumber); }

// Every reset builds the snapshot again (and may announce it), then lists it.
void FrmSwtx::Qpcls()
{
    for (QLabel* l : {LabSwsj, LabSwsl})
        l->clear();
    TxtSwzt->clear();
    TxtSwdd->clear();
    TxtSwnr->clear();
    // The snapshot is rebuilt before it is read, so the list covers the current horizon. The
    // rebuild may show an information box.
    BuildItineraryReminders();
    ui::TextRows rows(2);
    // A snapshot never built (no horizon set yet) lists as an empty one.
    const bool read = ui::runCommand([&](db::Db& d) {
        // Both statements run inside one command. The callback returns true so every row is
        // walked.
        return d.exec(sql::kEnsureSnapshot) && d.forEach(sql::kSnapshotList, {}, [&](const db::Row& r) {
            rows.append(r);
            return true;
        });
    });
    if (!read)
        rows = ui::TextRows(2);
    // For example, three rows set the label to "共有 3 条信息".
    LabSwsl->setText(rows.isEmpty() ? QStringLiteral("没有行程提醒信息")
                                    : QStringLiteral("共有 %1 条信息").arg(rows.size()));
    // kSnapshotOrder sorts by date only, so rows with the same date keep the order in which the
    // build wrote them.
    schedule::showEntries(*MSFGrid, std::move(rows), sql::kSnapshotOrder);
    SSTab1->setCurrentIndex(ListPage);
}

// Only the entry fields are cleared. The grid and the count label keep what Qpcls put there.
void FrmSwtx::clearEntry()
{
    LabSwsj->clear();
    TxtSwzt->clear();
    TxtSwnr->clear();
    TxtSwdd->clear();
    SSTab1->setCurrentIndex(ListPage);
}

void FrmSwtx::openRow(int row)
{
    ui::BusyCursor busy;
    schedule::Entry entry;
    // If the row cannot be read, the fields keep their previous contents. The busy cursor ends at
    // this return as well.
    if (!schedule::readEntryAt(*MSFGrid, row, entry))
        return;
    LabSwsj->setText(db::toUiDate(entry.date));
    TxtSwzt->setText(entry.title);
    TxtSwdd->setText(entry.place);
    TxtSwnr->setPlainText(entry.content);
    SSTab1->setCurrentIndex(ContentPage);
}
