/*
 * Reads a mailbox one message at a time and keeps chosen messages in the database, in a window
 * with two tabs: the current message and the list of kept messages. The first show schedules
 * activateMailbox, which signs on through m_client and shows message 0. The previous and next
 * buttons move m_position, and DisplayMessage fetches and decodes that message into the boxes.
 * Saving checks the boxes with GetMailJy, writes the kept row and the address book inside one
 * ui::runCommand, then reloads the list with MsfgAdd. A list click fills the boxes and sets
 * MailSj, which 删除资料 needs before it does anything.
 */
#include "mail/frmgetmail.h"

#include "db/database.h"
#include "db/dates.h"
#include "mail/getmailsql.h"
#include "mail/mailservice.h"
#include "system/frmjymm.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/message.h"
#include "ui/readrows.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace sql = mail::getmailsql;

namespace {

// The number under which GridWidthStore keeps this grid's column widths: the constructor reads
// them under it and beforeClose writes them back under it.
constexpr int kGridNumber = 108;
// The body box is made with this length, and DisplayMessage cuts a longer decoded body to this
// many characters with ui::leftChars.
constexpr int kBodyLength = 2800;
// The error numbers of the mailbox, as the error boxes show them.
constexpr int kSignOnFailed = 32003;
constexpr int kNoMessage = 32050;
constexpr int kMailboxFailed = 32002;

// DisplayMessage puts this prefix before the received time, and CmdSave_Click strips it before
// parsing; a list click sets the label without it, so both forms reach shownDay.
const QString kDatePrefix = QStringLiteral("发信时间：");

// The day a shown date names: the received date-time of a message ("2004-5-1 8:05") or,
// after a list click, the kept date alone.
QDate shownDay(const QString& text)
{
    // "2004-5-1 8:05" parses here and DateOnly keeps 2004-05-01; a bare date falls through to the
    // UI form, then the SQL form, and an invalid QDate comes back when neither parses.
    const QDateTime received = QDateTime::fromString(text, QStringLiteral("yyyy-M-d H:mm"));
    if (received.isValid())
        return ui::DateOnly(received).date();
    const QDate day = db::parseUiDate(text);
    return day.isValid() ? day : db::fromSqlDate(text);
}

// Kept rows as the list shows them: trimmed texts, the date as the entry boxes write it.
// A kept message as the list shows it: every text trimmed, the date as yyyy-m-d.
QString keptText(QStringView stored) { return stored.trimmed().toString(); }
// A stored date that does not parse as an SQL date is shown as its trimmed text rather than
// blanked.
QString keptDate(QStringView stored)
{
    const QDate day = db::fromSqlDate(stored.trimmed().toString());
    return day.isValid() ? db::toUiDate(day) : stored.trimmed().toString();
}

// The box of a message that cannot be shown: the window stays usable.
void showMessageFailure(int number, const QString& description)
{
    // Only a box is shown: no field, position or list changes, so the user can go on.
    ui::plain(QStringLiteral("错误号码：") + QString::number(number) + QStringLiteral("\r\n错误内容：") + description
              + QStringLiteral("\r\n不要理会，继续"));
}

} // namespace

// The constructor touches no mailbox; it ends with Qpcls, which loads the kept list, and the
// mailbox is opened only when the window is first shown.
FrmGetMail::FrmGetMail(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmGetMail"), QStringLiteral("接收信件"), parent)
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // 接收信件
    auto* current = new QWidget(SSTab1);
    TxtName = ui::makeLineEdit(current, "TxtName", 20);
    TxtDess = ui::makeLineEdit(current, "TxtDess", 30);
    TxtBtnr = ui::makeLineEdit(current, "TxtBtnr", 30);
    TxtZwnr = ui::makeNotes(current, "TxtZwnr", kBodyLength);
    lblGetMailDate = new QLabel(current);
    lblGetMailDate->setObjectName(QStringLiteral("lblGetMailDate"));
    lblMsgCount = new QLabel(current);
    lblMsgCount->setObjectName(QStringLiteral("lblMsgCount"));
    m_progress = new QProgressBar(current);
    m_progress->setObjectName(QStringLiteral("PrgDownload"));
    m_progress->setVisible(false);
    auto* form = new QGridLayout(current);
    auto* labels = new QHBoxLayout;
    labels->addWidget(lblMsgCount);
    labels->addStretch();
    labels->addWidget(lblGetMailDate);
    form->addLayout(labels, 0, 0, 1, 4);
    ui::addField(form, QStringLiteral("来信人名"), TxtName, 1, 0);
    ui::addField(form, QStringLiteral("信箱地址"), TxtDess, 1, 1);
    ui::addField(form, QStringLiteral("信件标题"), TxtBtnr, 2, 0, 2);
    ui::addField(form, QStringLiteral("信件正文"), TxtZwnr, 3, 0, 2);
    form->addWidget(m_progress, 4, 0, 1, 4);
    form->setRowStretch(3, 1);
    SSTab1->addTab(current, QStringLiteral("接收信件"));

    // 已收信件目录
    auto* kept = new QWidget(SSTab1);
    MSFGrid = new ui::Grid(kept);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    MSFGrid->setFormatString(QStringLiteral("< 发信者 |<  发信邮箱号码|<  发信时间|<  信件标题"));
    for (int c : {0, 1, 3})
        MSFGrid->setDisplay(c, keptText);
    MSFGrid->setDisplay(2, keptDate);
    // Widths are in twips; GridWidthStore::read at the end of the constructor may replace them
    // with the stored ones.
    const int initialWidths[] = {2200, 3200, 2000, 2900};
    for (int c = 0; c < 4; ++c)
        MSFGrid->setColWidthTwips(c, initialWidths[c]);
    TxtXjsl = ui::makeLineEdit(kept, "TxtXjsl");
    TxtXjsl->setReadOnly(true);
    auto* keptLayout = new QVBoxLayout(kept);
    keptLayout->addWidget(MSFGrid, 1);
    keptLayout->addWidget(TxtXjsl);
    SSTab1->addTab(kept, QStringLiteral("已收信件目录"));

    CmdPrev = ui::makeButton(this, "CmdPrev", QStringLiteral("上封邮件"));
    CmdNext = ui::makeButton(this, "CmdNext", QStringLiteral("下封邮件"));
    CmdSave = ui::makeButton(this, "CmdSave", QStringLiteral("保存邮件"));
    CmdDele = ui::makeButton(this, "CmdDele", QStringLiteral("删除邮件"));
    CmdDele->setToolTip(QStringLiteral("删除本条信件中内容"));
    CmdDezl = ui::makeButton(this, "CmdDezl", QStringLiteral("删除资料"));
    CmdDezl->setToolTip(QStringLiteral("删除收件情况库中内容"));
    CmdFind = ui::makeButton(this, "CmdFind", QStringLiteral("查询&F"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏&Q"));
    // 编辑打印 does nothing; it is kept so the row of buttons reads as users know it.
    CmdGetM = ui::makeButton(this, "CmdGetM", QStringLiteral("编辑打印"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("&E退出"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdPrev, CmdNext, CmdSave, CmdDele, CmdDezl, CmdFind, CmdQcls, CmdGetM, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(CmdPrev, &QPushButton::clicked, this, &FrmGetMail::CmdPrev_Click);
    connect(CmdNext, &QPushButton::clicked, this, &FrmGetMail::CmdNext_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmGetMail::CmdSave_Click);
    connect(CmdDele, &QPushButton::clicked, this, &FrmGetMail::CmdDele_Click);
    connect(CmdDezl, &QPushButton::clicked, this, &FrmGetMail::CmdDezl_Click);
    connect(CmdFind, &QPushButton::clicked, this, &FrmGetMail::CmdFind_Click);
    connect(CmdQcls, &QPushButton::clicked, this, &FrmGetMail::CmdQcls_Click);
    connect(CmdExit, &QPushButton::clicked, this, &FrmGetMail::closeWindow);
    // The grid reports rows counted from 1 (row 0 is the header), which gridClicked relies on.
    connect(MSFGrid, &ui::Grid::rowClicked, this, [this](int row, int) { gridClicked(row); });
    // Enter in an empty body goes to 保存邮件; in a body with text it starts a new line.
    TxtZwnr->installEventFilter(this);

    // QProgressBar takes int, so the total is clamped to INT_MAX and the received count to the
    // total; DisplayMessage hides the bar again after each retrieval.
    m_client.progress = [this](qint64 received, qint64 total) {
        m_progress->setVisible(true);
        m_progress->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        m_progress->setValue(int(std::min(received, total)));
    };

    ui::GridWidthStore::read(*MSFGrid, kGridNumber);
    resize(900, 560);
    Qpcls();
}

FrmGetMail::~FrmGetMail() = default;

void FrmGetMail::place()
{
    // A third of the main window's free width from the left, at the top.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->move(std::max(0, (sub->mdiArea()->width() - width()) / 3), 0);
}

// m_activated makes sign-on happen on the first show only; the zero-delay timer lets the window
// appear before the logon and certificate dialogs open over it.
void FrmGetMail::showEvent(QShowEvent* event)
{
    ui::FunctionWindow::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    QTimer::singleShot(0, this, &FrmGetMail::activateMailbox);
}

void FrmGetMail::beforeClose()
{
    ui::GridWidthStore::write(*MSFGrid, kGridNumber);
}

// Only Enter in an empty body is consumed and sends focus to 保存邮件; every other event goes to the
// base filter.
bool FrmGetMail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtZwnr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TxtZwnr->toPlainText().trimmed().isEmpty()) {
            CmdSave->setFocus();
            return true;
        }
    }
    return ui::FunctionWindow::eventFilter(watched, event);
}

// --- the mailbox ---------------------------------------------------------------------------

// Signs on with the stored settings; asks for them the first time, when the server refused
// the account or password, and whether to trust a certificate no authority signed.
bool FrmGetMail::signOn()
{
    // A failed settings read gives up at once; with no stored settings the profile defaults are
    // offered for editing and must be saved before any attempt.
    mail::Pop3Settings settings;
    bool found = false;
    if (!mail::readSettings(settings, found))
        return false;
    if (!found) {
        settings = mail::profileDefaults();
        if (!mail::askLogon(this, settings) || !mail::writeSettings(settings))
            return false;
    }
    // At most three attempts. A new untrusted certificate is asked about, and once trusted its
    // fingerprint is stored and the loop retries; a refused account or password reopens the logon
    // dialog; any other failure, or a cancelled dialog, ends with false.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ui::BusyCursor busy;
        if (m_client.signOn(settings))
            return true;
        const QString untrusted = m_client.untrustedCertificate();
        if (!untrusted.isEmpty() && untrusted != settings.trustedCertificate) {
            if (!ui::askYesNo(QStringLiteral("邮件服务器 %1 的证书不是由受信任的机构签发的。\r\n"
                                             "证书指纹（SHA-256）：%2\r\n确定信任此证书吗？")
                                  .arg(settings.server, untrusted)))
                return false;
            settings.trustedCertificate = untrusted;
            if (!mail::writeSettings(settings))
                return false;
            continue;
        }
        ui::ShowErrorBox({kSignOnFailed, m_client.errorText()});
        if (!m_client.accountRefused() || !mail::askLogon(this, settings) || !mail::writeSettings(settings))
            return false;
    }
    return false;
}

// mailboxShown is emitted whether sign-on succeeded or not.
void FrmGetMail::activateMailbox()
{
    if (signOn()) {
        m_position = 0;
        DisplayMessage();
    }
    emit mailboxShown();
}

void FrmGetMail::DisplayMessage()
{
    const int count = m_client.count();
    // An empty mailbox (count 0) lands here too, and the boxes keep what they showed.
    if (m_position < 0 || m_position >= count) {
        showMessageFailure(kNoMessage, QStringLiteral("邮箱中没有可显示的邮件"));
        return;
    }
    QByteArray raw;
    bool ok;
    {
        ui::BusyCursor busy;
        ok = m_client.retrieve(m_position, raw);
    }
    // Hidden whether or not the retrieval succeeded, since the progress callback only ever shows
    // the bar.
    m_progress->setVisible(false);
    if (!ok) {
        showMessageFailure(kMailboxFailed, m_client.errorText());
        return;
    }
    const mail::DecodedMessage message = mail::decodeMessage(raw);
    // The position is shown from 1: m_position 0 of 5 messages reads "第 1 封邮件，总计 5 封邮件".
    lblMsgCount->setText(QStringLiteral("第 %1 封邮件，总计 %2 封邮件").arg(m_position + 1).arg(count));
    lblGetMailDate->setText(kDatePrefix + mail::receivedText(message.sent));
    TxtDess->setText(message.senderAddress);
    // The line end before the message's end is the server's, not the sender's text.
    QString body = message.body;
    // "hi\n\n" becomes "hi"; other whitespace at the end is kept.
    while (body.endsWith(u'\n'))
        body.chop(1);
    TxtZwnr->setPlainText(ui::leftChars(body, kBodyLength));
    TxtName->setText(message.senderName);
    TxtBtnr->setText(message.subject);
}

void FrmGetMail::CmdPrev_Click()
{
    // A negative position is also put back to 0.
    if (m_position <= 0) {
        ui::info(QStringLiteral("已经到达邮箱顶部"));
        m_position = 0;
        return;
    }
    --m_position;
    DisplayMessage();
}

void FrmGetMail::CmdNext_Click()
{
    const int count = m_client.count();
    // With count 0, 0 >= -1 holds, so an empty mailbox gives this message and the position stays
    // 0.
    if (m_position >= count - 1) {
        ui::info(QStringLiteral("已经到达邮箱底部"));
        // An empty mailbox stays at its first place rather than before it.
        m_position = std::max(0, count - 1);
        return;
    }
    ++m_position;
    DisplayMessage();
}

void FrmGetMail::CmdDele_Click()
{
    if (!ui::askYesNo(QStringLiteral("确定删除此邮件吗？"), ui::Icon::Information))
        return;
    // The callback runs after the password dialog closes and removes the message at m_position as
    // it is then; accepted or not, the mailbox is activated again.
    FrmJymm::ask(this, QStringLiteral("FXWD"), [this](bool accepted) {
        if (accepted) {
            ui::BusyCursor busy;
            if (!m_client.remove(m_position))
                ui::ShowErrorBox({kMailboxFailed, m_client.errorText()});
        }
        // Back from the password dialog the window is activated again: it signs on anew
        // and starts at the first message.
        QTimer::singleShot(0, this, &FrmGetMail::activateMailbox);
    });
}

// --- keeping a message ---------------------------------------------------------------------

bool FrmGetMail::GetMailJy()
{
    // jybl stays 1 when any check refuses and becomes 0 only after all pass. The name needs at
    // least two characters and the address an '@' and five characters; an empty subject or body
    // gets a placeholder, so saved rows never have those empty.
    jybl = 1;
    for (QLineEdit* box : {TxtName, TxtBtnr, TxtDess})
        ui::trimBox(box);
    TxtZwnr->setPlainText(ui::trimBlanks(TxtZwnr->toPlainText()));
    lblGetMailDate->setText(ui::trimBlanks(lblGetMailDate->text()));

    if (TxtName->text().size() <= 1)
        return ui::refuse(QStringLiteral("请输入来信者姓名"), ui::Icon::Information, TxtName, ui::Select::FirstN, 2);
    if (!TxtDess->text().contains(u'@') || TxtDess->text().size() < 5)
        return ui::refuse(QStringLiteral("请输入来信者邮箱"), ui::Icon::Information, TxtDess);
    if (lblGetMailDate->text().isEmpty())
        return ui::refuse(QStringLiteral("来信时间错误无法保存"), ui::Icon::Information, TxtDess, ui::Select::None);
    if (TxtBtnr->text().isEmpty())
        TxtBtnr->setText(QStringLiteral("无标题"));
    if (TxtZwnr->toPlainText().isEmpty())
        TxtZwnr->setPlainText(QStringLiteral("无正文"));
    jybl = 0;
    return true;
}

void FrmGetMail::CmdSave_Click()
{
    if (!GetMailJy())
        return;
    // A label set by a list click has no prefix and is used as it stands.
    QString dateText = lblGetMailDate->text().trimmed();
    if (dateText.startsWith(kDatePrefix))
        dateText = dateText.mid(kDatePrefix.size()).trimmed();
    // A message without a readable Date has no day to be kept under.
    const QDate day = shownDay(dateText);
    if (!day.isValid()) {
        ui::refuse(QStringLiteral("来信时间错误无法保存"), ui::Icon::Information, TxtDess, ui::Select::None);
        return;
    }
    // After a list click the text holds no time of day, so received is invalid and no stored copy
    // is looked for.
    const QDateTime received = QDateTime::fromString(dateText, QStringLiteral("yyyy-M-d H:mm"));

    ui::BusyCursor busy;
    if (TxtName->text().contains(u'@'))
        TxtName->setText(TxtName->text().section(u'@', 0, 0));
    const QString name = TxtName->text().trimmed();
    const QString address = TxtDess->text().trimmed();
    const QString subject = TxtBtnr->text().trimmed();
    const QString body = ui::trimBlanks(TxtZwnr->toPlainText());
    const QString storedDay = db::toSqlDate(day);

    // Any false from the closure makes runCommand report failure; then no success box appears and
    // the list is not reloaded.
    const bool saved = ui::runCommand([&](db::Db& database) {
        // A stored copy is looked for under the full received time; kept dates have no time
        // of day, so only a message received exactly at midnight is found again.
        QVariant copy;
        if (received.isValid() && received.time() == QTime(0, 0)) {
            // Returning false from the row callback stops after the first match; copy keeps its
            // first column, and a failed query ends the command.
            if (!database.forEach(sql::kStoredCopy, {name, storedDay}, [&](const db::Row& row) {
                    copy = row.value(0);
                    return false;
                }))
                return false;
        }
        if (copy.isValid()) {
            // An update passes subject and body through NormalizeSeparators, while a new kept row
            // stores them as trimmed.
            if (!database.exec(sql::kUpdateCopy,
                               {ui::NormalizeSeparators(subject), ui::NormalizeSeparators(body), copy}))
                return false;
        } else if (!database.exec(sql::kKeep, {name, address, storedDay, subject, body})) {
            return false;
        }
        // The address book is touched only for an address with '@': an existing name gets the new
        // address, otherwise a row is added.
        if (!address.contains(u'@'))
            return true;
        bool known = false;
        if (!database.exists(sql::kBookRow, {name}, known))
            return false;
        return known ? database.exec(sql::kBookUpdate, {address, name})
                     : database.exec(sql::kBookInsert, {name, address});
    });
    if (!saved)
        return;
    ui::info(QStringLiteral("信件保存完毕"));
    MsfgAdd();
}

// --- the kept messages ---------------------------------------------------------------------

void FrmGetMail::MsfgAdd()
{
    // A failed read leaves the grid as it was. An empty result leaves TxtXjsl alone but still
    // restores the merge of the first two columns and shows the first tab.
    ui::TextRows rows(4);
    if (!ui::readRows(sql::kKeptList, {}, rows))
        return;
    if (!rows.isEmpty()) {
        TxtXjsl->setText(QStringLiteral("已保存 %1 封信件").arg(rows.size()));
        MSFGrid->setMergeColumns({});
        MSFGrid->verticalHeader()->setDefaultSectionSize(MSFGrid->twipsToPixels(300));
        MSFGrid->setRows(std::move(rows), sql::kKeptOrder);
    }
    MSFGrid->setMergeColumns({0, 1});
    SSTab1->setCurrentIndex(0);
}

// MailSj is cleared so 删除资料 does nothing until another list row is clicked.
void FrmGetMail::Qpcls()
{
    MailSj.clear();
    for (QLineEdit* box : {TxtXjsl, TxtBtnr, TxtDess, TxtName})
        box->clear();
    TxtZwnr->clear();
    SSTab1->setCurrentIndex(0);
    MSFGrid->clearRows();
    MsfgAdd();
}

// Unlike Qpcls, this keeps the list, its count and MailSj.
void FrmGetMail::CmdQcls_Click()
{
    for (QLineEdit* box : {TxtName, TxtBtnr, TxtDess})
        box->clear();
    TxtZwnr->clear();
    SSTab1->setCurrentIndex(0);
}

void FrmGetMail::gridClicked(int row)
{
    // Rows outside 1..dataRowCount, the header included, are ignored; selectRow counts data rows
    // from 0, hence row - 1.
    if (row < 1 || row > MSFGrid->dataRowCount())
        return;
    MSFGrid->selectRow(row - 1);
    TxtName->setText(MSFGrid->text(row, 0).trimmed());
    TxtDess->setText(MSFGrid->text(row, 1).trimmed());
    MailSj = MSFGrid->text(row, 2).trimmed();
    lblGetMailDate->setText(MailSj);
    TxtBtnr->setText(MSFGrid->text(row, 3).trimmed());
    TxtZwnr->clear();
    QStringList body;
    // The body is found by name and subject; a failed read returns with the body box cleared and
    // the tab left as it is.
    if (!ui::readFirstRow(sql::kKeptBody, {TxtName->text().trimmed(), TxtBtnr->text().trimmed()}, body))
        return;
    if (!body.isEmpty())
        TxtZwnr->setPlainText(body.first().trimmed());
    SSTab1->setCurrentIndex(0);
}

void FrmGetMail::CmdDezl_Click()
{
    if (MailSj.isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("确认删除吗？")))
        return;
    // MailSj holds the list's displayed date; the name is not part of the match, only day and
    // address.
    const QDate day = shownDay(MailSj);
    const QString address = TxtDess->text().trimmed();
    // Every kept message of that day from that address goes.
    if (!ui::runCommand([&](db::Db& database) {
            return database.exec(sql::kDeleteKept, {db::toSqlDate(day), address});
        }))
        return;
    Qpcls();
}

void FrmGetMail::CmdFind_Click()
{
    ui::TextRows rows(4);
    // Each box becomes a contains-pattern through db::likeContains, in the order the search
    // statement binds them.
    const QVariantList params = {db::likeContains(TxtName->text().trimmed()), db::likeContains(TxtDess->text().trimmed()),
                                 db::likeContains(TxtBtnr->text().trimmed()),
                                 db::likeContains(ui::trimBlanks(TxtZwnr->toPlainText()))};
    if (!ui::readRows(sql::kSearch, params, rows))
        return;
    // No match leaves the grid as it was, yet the list tab is still shown. Found rows keep the
    // statement's order and get taller rows than MsfgAdd gives.
    if (!rows.isEmpty()) {
        MSFGrid->clearRows();
        MSFGrid->setMergeColumns({});
        ui::info(QStringLiteral("共查询到符合条件的内容有%1 封信件").arg(rows.size()));
        MSFGrid->verticalHeader()->setDefaultSectionSize(MSFGrid->twipsToPixels(450));
        MSFGrid->setRows(std::move(rows));
        MSFGrid->setMergeColumns({0, 1});
    }
    SSTab1->setCurrentIndex(1);
}
