#include "mail/frmmailadess.h"

#include "db/database.h"
#include "mail/getmailsql.h"
#include "mail/mailbooksql.h"
#include "mail/mailrows.h"
#include "mail/mailsql.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/purge.h"
#include "ui/readrows.h"
#include "ui/shared.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

using ui::trimBlanks;
namespace sql = mail::sql;

namespace {

constexpr int kGridNumber = 104;
const QString kGridFormat = QStringLiteral("< 客户姓名 |<  客户邮箱号码");
constexpr int kAddressMaxLength = 150;
constexpr int kNameMaxLength = 30;

// The sort combos: key and direction.
const QString kByName = QStringLiteral("名称");
const QString kByAddress = QStringLiteral("地址");
const QString kAscending = QStringLiteral("升序");
const QString kDescending = QStringLiteral("降序");

// The boxes of the name and the short address carry a single apostrophe as their title.
const QString kApostropheTitle = QStringLiteral("'");

// An address as Enter lets it pass: longer than four characters, "@" present and not first.
bool tooShort(const QString& address) { return address.size() <= 4; }
bool atMissingOrFirst(const QString& address) { return !address.contains(u'@') || address.startsWith(u'@'); }

// Rows whose address is no mail address (written by another window, or by hand) go. The
// purge is housekeeping: a failure leaves the rows for the next time.
void purgeMalformed()
{
    db::Db database;
    if (!database.ok() || !database.begin())
        return;
    if (ui::purgeRows(database, sql::kAddressBookAddresses, sql::kAddressBookDeleteRow,
                      [](const QString& address) { return !ui::isMailAddress(address); }))
        database.commit();
    else
        database.rollback();
}

} // namespace

// ==================================================================== construction

FrmMailAdess::FrmMailAdess(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmMailAdess"), QStringLiteral("信箱地址登录"), parent),
      m_keys(new ui::KeyFlow(this))
{
    DBCbomc = ui::makeCombo(this, "DBCbomc");
    Txtkhma = ui::makeLineEdit(this, "Txtkhma", kAddressMaxLength);
    CboPxlb = new QComboBox(this);
    CboPxlb->setObjectName(QStringLiteral("CboPxlb"));
    CboPxfs = new QComboBox(this);
    CboPxfs->setObjectName(QStringLiteral("CboPxfs"));
    MSFGrid = new ui::Grid(this);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    LabMasl = new QLabel(this);
    LabMasl->setObjectName(QStringLiteral("LabMasl"));
    CmdSave = ui::makeButton(this, "CmdSave", QStringLiteral("保存&B"));
    CmdDele = ui::makeButton(this, "CmdDele", QStringLiteral("删除&D"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏&Q"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("退出&E"));
    Command1 = ui::makeButton(this, "Command1", QStringLiteral("发信&S"));

    auto* form = new QGridLayout;
    ui::addField(form, QStringLiteral("姓名"), DBCbomc, 0, 0);
    ui::addField(form, QStringLiteral("邮箱"), Txtkhma, 0, 1);
    ui::addField(form, QStringLiteral("排序内容"), CboPxlb, 1, 0);
    ui::addField(form, QStringLiteral("排序方式"), CboPxfs, 1, 1);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LabMasl, 1);
    for (QPushButton* b : {CmdSave, CmdDele, CmdQcls, Command1, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(MSFGrid, 1);
    layout->addLayout(buttons);

    buildKeyTable();
    connect(CmdSave, &QPushButton::clicked, this, &FrmMailAdess::save);
    connect(CmdDele, &QPushButton::clicked, this, &FrmMailAdess::remove);
    connect(CmdQcls, &QPushButton::clicked, this, [this] {
        Qpcls();
        DBCbomc->setFocus();
    });
    connect(CmdExit, &QPushButton::clicked, this, &FrmMailAdess::closeWindow);
    connect(Command1, &QPushButton::clicked, this, &FrmMailAdess::sendMail);
    connect(MSFGrid, &ui::Grid::rowClicked, this, [this](int row) { rowClicked(row); });
    connect(CboPxlb, &QComboBox::currentIndexChanged, this, &FrmMailAdess::sortChanged);
    connect(CboPxfs, &QComboBox::currentIndexChanged, this, &FrmMailAdess::sortChanged);

    MSFGrid->setFormatString(kGridFormat);
    ReadColW();
    Qpcls();
}

QSize FrmMailAdess::sizeHint() const { return QSize(640, 480); }

void FrmMailAdess::buildKeyTable()
{
    // Both boxes swallow the space key; Enter moves on after the box's check.
    m_keys->field(DBCbomc, Txtkhma, true, [this] { return nameEntered(); });
    m_keys->field(Txtkhma, CmdSave, true, [this] { return addressEntered(); });
}

QString FrmMailAdess::name() const { return DBCbomc->currentText(); }
QString FrmMailAdess::address() const { return Txtkhma->text(); }

// ==================================================================== shared routines

void FrmMailAdess::Qpcls()
{
    LabMasl->clear();
    Txtkhma->clear();
    MSFGrid->clearRows();
    // Every pair is read once. A failure is shown once; the grid is then left empty.
    ui::TextRows rows(MSFGrid->columnCount());
    if (!ui::readRows(sql::kAddressBookRows, {}, rows))
        return;
    {
        const QSignalBlocker blockKey(CboPxlb), blockWay(CboPxfs);
        CboPxlb->clear();
        CboPxlb->addItems({kByName, kByAddress});
        CboPxlb->setCurrentIndex(0);
        CboPxfs->clear();
        CboPxfs->addItems({kAscending, kDescending});
        CboPxfs->setCurrentIndex(0);
    }
    MsfAddkhqk(std::move(rows));
    // The grid now shows the names in ascending order: the name list takes them from it.
    const QSignalBlocker blockName(DBCbomc);
    DBCbomc->clear();
    for (int row = 1; row <= MSFGrid->dataRowCount(); ++row)
        DBCbomc->addItem(MSFGrid->text(row, 0));
    DBCbomc->setCurrentIndex(-1);
    DBCbomc->clearEditText();
}

void FrmMailAdess::MsfAddkhqk(ui::TextRows rows)
{
    LabMasl->clear();
    if (rows.isEmpty()) {
        MSFGrid->clearRows();
        return;
    }
    LabMasl->setText(QStringLiteral("已经登录 %1 条信箱").arg(rows.size()));
    MSFGrid->setRows(std::move(rows), sortOrder());
}

ui::SortOrder FrmMailAdess::sortOrder() const
{
    const int column = CboPxlb->currentText() == kByAddress ? 1 : 0;
    return {{column, true, CboPxfs->currentText() == kDescending}};
}

void FrmMailAdess::SrnrJy()
{
    jybl = 1;
    ui::trimBox(DBCbomc);
    ui::trimBox(Txtkhma);
    using ui::Icon;
    using ui::Select;
    const QString n = name();
    const QString a = address();
    if (n.isEmpty()) {
        ui::refuse(QStringLiteral("输入用户姓名或名称"), Icon::Information, DBCbomc, Select::None, 0, kApostropheTitle);
        return;
    }
    if (n.size() > kNameMaxLength) {
        ui::refuse(QStringLiteral("输入用户的姓名或名称不能大于30位汉字"), Icon::Information, DBCbomc, Select::All, 0,
                   kApostropheTitle);
        return;
    }
    if (tooShort(a)) {
        ui::refuse(QStringLiteral("输入用户信箱"), Icon::Information, Txtkhma, Select::FirstN, 6, kApostropheTitle);
        return;
    }
    if (atMissingOrFirst(a) || !a.contains(u'.')) {
        ui::refuse(QStringLiteral("邮件地址输入错误。"), Icon::Information, Txtkhma, Select::All);
        return;
    }
    jybl = 0;
}

// Widths of the grid, each time followed by the purge of malformed addresses.
void FrmMailAdess::ReadColW()
{
    ui::GridWidthStore::read(*MSFGrid, kGridNumber);
    purgeMalformed();
}

void FrmMailAdess::WriteColW()
{
    ui::GridWidthStore::write(*MSFGrid, kGridNumber);
    purgeMalformed();
}

// ==================================================================== commands

void FrmMailAdess::save()
{
    SrnrJy();
    if (jybl == 1)
        return;
    const QString n = name();
    const QString a = address();
    // One row per name: a stored name gets the new address, a new one a new row.
    const bool ok = ui::runCommand([&](db::Db& d) {
        bool found = false;
        if (!d.exists(mail::getmailsql::kBookRow, {n}, found))
            return false;
        return found ? d.exec(mail::getmailsql::kBookUpdate, {a, n}) : d.exec(mail::getmailsql::kBookInsert, {n, a});
    });
    if (!ok)
        return;
    Qpcls();
    DBCbomc->setFocus();
}

void FrmMailAdess::remove()
{
    if (ui::message(QStringLiteral("确定删除吗？"), ui::Icon::Information, ui::Buttons::YesNo) == ui::Answer::No)
        return;
    // A delete needs a well-formed pair too.
    SrnrJy();
    if (jybl == 1)
        return;
    const QString n = name();
    bool found = false;
    const bool ok = ui::runCommand([&](db::Db& d) {
        if (!d.exists(mail::getmailsql::kBookRow, {n}, found))
            return false;
        return !found || d.exec(sql::kDeleteMailOf, {n});
    });
    if (!ok)
        return;
    if (!found) {
        ui::refuse(QStringLiteral("系统中没有此条邮箱内容"), ui::Icon::Information, DBCbomc);
        return;
    }
    Qpcls();
    DBCbomc->setFocus();
}

void FrmMailAdess::sendMail()
{
    // Opened from the composer, this book hands control back to it (its recipients reloaded)
    // instead of opening a second one.
    if (openerCode() == QStringLiteral("SendM")) {
        closeWindow();
        return;
    }
    if (QWidget* composer = ui::openWindowNamed(QStringLiteral("FrmMail"))) {
        ui::bringToFront(composer);
        return;
    }
    MailOpenedFrom = QStringLiteral("SMail");
    // The composer disables this window while it is open and enables it when it closes.
    ui::openFrom(this, QStringLiteral("FrmMail"), QStringLiteral("SMail"), [] { MailOpenedFrom.clear(); });
}

void FrmMailAdess::rowClicked(int row)
{
    if (row < 1 || row > MSFGrid->dataRowCount())
        return;
    DBCbomc->setEditText(trimBlanks(MSFGrid->text(row, 0)));
    Txtkhma->setText(trimBlanks(MSFGrid->text(row, 1)));
}

void FrmMailAdess::sortChanged()
{
    // The rows on show are re-ordered; nothing is read again.
    if (!CboPxlb->currentText().isEmpty() && !CboPxfs->currentText().isEmpty())
        MSFGrid->sortRows(sortOrder());
}

// Enter in the name: a stored name brings its address; the address box is next either way.
bool FrmMailAdess::nameEntered()
{
    const QString n = trimBlanks(name());
    if (!n.isEmpty()) {
        QStringList row;
        if (!ui::readFirstRow(sql::kAddressOfName, {n}, row))
            return false;
        if (!row.isEmpty())
            Txtkhma->setText(trimBlanks(row.first()));
    }
    return true;
}

// Enter in the address checks its length and the "@"; the "." is checked on save.
bool FrmMailAdess::addressEntered()
{
    ui::trimBox(Txtkhma);
    const QString a = address();
    if (tooShort(a))
        return ui::refuse(QStringLiteral("输入用户信箱"), ui::Icon::Information, Txtkhma, ui::Select::FirstN, 6,
                          kApostropheTitle);
    if (atMissingOrFirst(a))
        return ui::refuse(QStringLiteral("邮件地址输入错误。"), ui::Icon::Information, Txtkhma);
    return true;
}

// ==================================================================== closing

// Whoever opened the window gets control back through the opener protocol: the composer
// reloads its recipients ("SendM"), the bookmark window is enabled again ("IEMail"), the main
// window's menus are unlocked otherwise.
void FrmMailAdess::beforeClose() { WriteColW(); }
