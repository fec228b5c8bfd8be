/*
 * Lists the friends and relatives whose birthdays fall between two days of one year. find turns
 * the two dates into month-day bounds and, in one database command, drops and recreates the work
 * table, fills it from friends, relatives and lunar-marked birthdays, and reads it back into the
 * grid in kQueryOrder. Qpcls resets the range and empties the grid, and both the constructor and a
 * click on the 个人资料 box call it. Column widths are read under grid number 113 when the window is
 * built and written back in beforeClose.
 */
#include "contacts/frmsrseek.h"

#include "contacts/birthdayreminders.h"
#include "contacts/birthdaysql.h"
#include "db/database.h"
#include "platform/seams.h"
#include "system/frmjymm.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/keyflow.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The number under which this grid's column widths are stored; FrmSrtx uses 112, so the two
// windows keep separate widths.
constexpr int kGridNumber = 113;

QDateEdit* makeDatePicker(QWidget* parent, const char* name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromUtf8(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    return picker;
}

// "03-07" as the list shows it: 3月7日.
QString monthDayText(const QString& mmdd)
{
    const QStringList parts = mmdd.split(u'-');
    // Text without exactly one dash, such as an empty cell, is shown unchanged; non-numeric parts
    // read as 0.
    if (parts.size() != 2)
        return mmdd;
    return QStringLiteral("%1月%2日").arg(parts[0].toInt()).arg(parts[1].toInt());
}

} // namespace

FrmSrSeek::FrmSrSeek(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmSrSeek"), QStringLiteral("生日查询"), parent)
{
    auto* frame = new QGroupBox(QStringLiteral("生日区间"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    TxtKssj = makeDatePicker(frame, "TxtKssj");
    TxtJzsj = makeDatePicker(frame, "TxtJzsj");
    auto* range = new QHBoxLayout(frame);
    range->addWidget(TxtKssj);
    range->addWidget(new QLabel(QStringLiteral("至"), frame));
    range->addWidget(TxtJzsj);
    ChkBmsz = ui::makeCheck(this, "ChkBmsz", QStringLiteral("个人资料"));
    LabSrtx = new QLabel(this);
    LabSrtx->setObjectName(QStringLiteral("LabSrtx"));
    MSFGrid = new ui::Grid(this);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    MSFGrid->setFormatString(QStringLiteral("<生日 |<姓名|<性别|<手机|<电话|<说明"));
    // Texts show trimmed, birthdays as 3月7日; rows order by what is stored ("03-07").
    MSFGrid->setDisplay(birthdays::shownText);
    // Column 0 (生日) gets its own display: the shared trimming first, then the month-day text.
    MSFGrid->setDisplay(0, [](QStringView stored) { return monthDayText(birthdays::shownText(stored)); });
    CmdFind = ui::makeButton(this, "CmdFind", QStringLiteral("查询(&F)"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏(&Q)"));
    CmdPint = ui::makeButton(this, "CmdPint", QStringLiteral("打印(&P)"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("退出(&T)"));

    auto* top = new QHBoxLayout;
    top->addWidget(frame);
    top->addWidget(ChkBmsz);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LabSrtx, 1);
    for (QPushButton* b : {CmdFind, CmdQcls, CmdPint, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MSFGrid, 1);
    layout->addLayout(buttons);

    auto* keys = new ui::KeyFlow(this);
    // Focus order the KeyFlow follows: start date, end date, the box, then 查询.
    keys->field(TxtKssj, TxtJzsj).field(TxtJzsj, ChkBmsz).field(ChkBmsz, CmdFind);
    // A click, or Space while the box is unticked, runs the reset; ticking asks for the
    // super-user password.
    connect(ChkBmsz, &QCheckBox::clicked, this, &FrmSrSeek::privateClicked);
    connect(CmdFind, &QPushButton::clicked, this, &FrmSrSeek::find);
    connect(CmdQcls, &QPushButton::clicked, this, [this] {
        Qpcls();
        TxtKssj->setFocus();
    });
    connect(CmdPint, &QPushButton::clicked, this,
            [this] { birthdays::exportList(*MSFGrid, QStringLiteral("提醒清单"), CmdPint); });
    connect(CmdExit, &QPushButton::clicked, this, &FunctionWindow::closeWindow);
    setFocusProxy(TxtKssj);

    ui::GridWidthStore::read(*MSFGrid, kGridNumber);
    // The box starts unticked, so hidden entries stay out of any query until the password has been
    // accepted.
    ChkBmsz->setChecked(false);
    Qpcls();
}

QSize FrmSrSeek::sizeHint() const { return QSize(MSFGrid->twipsToPixels(12000), 460); }

void FrmSrSeek::Qpcls()
{
    const QDate today = platform::today();
    // Default range from 1 January of this year to one month after today, e.g. 2024-03-07 gives
    // 2024-01-01 to 2024-04-07; in December the end date falls in the next year and find refuses
    // it until a date is changed.
    TxtJzsj->setDate(today.addMonths(1));
    TxtKssj->setDate(QDate(today.year(), 1, 1));
    LabSrtx->clear();
    MSFGrid->clearRows();
}

void FrmSrSeek::privateClicked()
{
    // Every click resets first, so no list made under the other setting stays on screen; after
    // that only a tick goes on, and the box keeps the tick only if the password is accepted.
    Qpcls();
    if (!ChkBmsz->isChecked())
        return;
    FrmJymm::ask(this, QStringLiteral("SRCX"), [this](bool accepted) { ChkBmsz->setChecked(accepted); });
}

void FrmSrSeek::find()
{
    const QDate start = TxtKssj->date(), end = TxtJzsj->date();
    // The bounds are month-day strings without a year, so both dates must lie in one year;
    // 2024-12-01 to 2025-01-31 is refused.
    if (start.year() != end.year()) {
        ui::plain(QStringLiteral("查询起始与终止的年度时间应该相等"));
        TxtKssj->setFocus();
        return;
    }
    namespace sql = birthdays::sql;
    // Bound in this order to both queries, e.g. 2024-03-07 to 2024-04-07 gives "03-07", "04-07",
    // the leap-day value for 2024 and the box's flag.
    const QVariantList bounds = {start.toString(QStringLiteral("MM-dd")), end.toString(QStringLiteral("MM-dd")),
                                 birthdays::leapDayIn(start.year()), ui::flag(ChkBmsz)};
    ui::TextRows rows(6);
    const bool done = ui::runCommand([&](db::Db& database) {
        // The drop's result is not checked, so a missing table does not stop the command; every
        // later step must succeed, and && stops at the first failure.
        database.exec(sql::kDropQuery);
        return database.exec(sql::kCreateQuery) && database.exec(sql::kQueryFriends, bounds)
            && database.exec(sql::kQueryRelatives, bounds)
            // Birthdays marked lunar, on the solar day their lunar date falls on that year.
            && birthdays::addLunarQueryRows(database, bounds[0].toString(), bounds[1].toString(), start.year(),
                                            ui::flag(ChkBmsz))
            && database.forEach(sql::kQueryList, {}, [&rows](const db::Row& r) {
                   rows.append(r);
                   return true;
               });
    });
    // A failed command returns here, so the earlier list and count stay as they were.
    if (!done)
        return;
    // A query that finds nothing leaves no earlier result on the screen.
    MSFGrid->clearRows();
    LabSrtx->clear();
    if (rows.isEmpty()) {
        ui::info(QStringLiteral("没有符合查询条件的内容"));
        return;
    }
    // The count label, e.g. "5 条信息".
    LabSrtx->setText(QStringLiteral("%1 条信息").arg(rows.size()));
    MSFGrid->setRows(std::move(rows), sql::kQueryOrder);
}

// Saves the grid's column widths under 113 for the next opening.
void FrmSrSeek::beforeClose() { ui::GridWidthStore::write(*MSFGrid, kGridNumber); }
