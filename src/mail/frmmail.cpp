/*
 * Composes a mail message and sends it over SMTP to the names selected in the list, one
 * conversation at a time, then offers to log it; the second tab lists the logged messages.
 * CmdSend_Click validates through GetMailJy, fills m_queue, m_server and m_message and starts one
 * mail::SmtpSession. sendNext looks up the address of the first queued name and starts the
 * session; its finished signal reaches recipientDone, which drops that name and queues sendNext
 * again. Once the queue is empty, finishRun logs the accepted names, reports the failures and
 * enables the commands again. A non-null m_session marks a run in progress.
 */
#include "mail/frmmail.h"

#include "db/database.h"
#include "db/dates.h"
#include "mail/mailsql.h"
#include "platform/seams.h"
#include "system/profile.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/grid.h"
#include "ui/gridwidth.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/readrows.h"
#include "ui/shared.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Key of this grid's column widths in ui::GridWidthStore, read in the constructor and written in
// beforeClose.
constexpr int kGridNumber = 107;
// Longest recipient text logged with a sent message; finishRun cuts longer lists.
constexpr int kMaxNamesText = 200;

// Failure reason for a selected name whose stored address is empty.
QString noAddressReason() { return QStringLiteral("电子信箱中没有此收件人的地址"); }
} // namespace

FrmMail::FrmMail(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("FrmMail"), QStringLiteral("电子邮件发送程序"), parent),
      m_keys(new ui::KeyFlow(this))
{
    using ui::addField;
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // 邮件编辑
    auto* edit = new QWidget(SSTab1);
    TxtFrom = ui::makeLineEdit(edit, "TxtFrom");
    TxtFrom->setToolTip(QStringLiteral("填写发信人电子信箱地址"));
    TxtPwd = ui::makeLineEdit(edit, "TxtPwd", 0, true);
    TxtPwd->setToolTip(QStringLiteral("填写发信人电子信箱密码"));
    TxtSmtpServer = ui::makeLineEdit(edit, "TxtSmtpServer");
    TxtSmtpPort = ui::makeLineEdit(edit, "TxtSmtpPort", 5);
    TxtUser = ui::makeLineEdit(edit, "TxtUser");
    ChkSmtp = ui::makeCheck(edit, "ChkSmtp", QStringLiteral("SMTP服务器需要验证"));
    LisName = new QListWidget(edit);
    LisName->setObjectName(QStringLiteral("LisName"));
    // Several names can be selected; each becomes one entry of m_queue, in list order.
    LisName->setSelectionMode(QAbstractItemView::MultiSelection);
    TxtTo = ui::makeLineEdit(edit, "TxtTo");
    // Read-only: sendNext writes into it the address of the recipient being sent to.
    TxtTo->setReadOnly(true);
    TxtSubject = ui::makeLineEdit(edit, "TxtSubject");
    TxtContent = ui::makeNotes(edit, "TxtContent", 2800);
    TxtServerInf = new QPlainTextEdit(edit);
    TxtServerInf->setObjectName(QStringLiteral("TxtServerInf"));
    // Filled only by the session's transcript signal and cleared for each recipient.
    TxtServerInf->setReadOnly(true);

    auto* form = new QGridLayout;
    addField(form, QStringLiteral("发件人"), TxtFrom, 0, 0);
    addField(form, QStringLiteral("信箱密码"), TxtPwd, 0, 1);
    addField(form, QStringLiteral("SMTP服务器"), TxtSmtpServer, 1, 0);
    addField(form, QStringLiteral("端口号"), TxtSmtpPort, 1, 1);
    addField(form, QStringLiteral("帐号"), TxtUser, 2, 0);
    form->addWidget(ChkSmtp, 2, 3);
    addField(form, QStringLiteral("主题"), TxtSubject, 3, 0, 2);
    addField(form, QStringLiteral("邮件正文"), TxtContent, 4, 0, 2);
    addField(form, QStringLiteral("服务器信息"), TxtServerInf, 5, 0, 2);
    form->setRowStretch(4, 3);
    form->setRowStretch(5, 1);
    auto* recipients = new QVBoxLayout;
    recipients->addWidget(new QLabel(QStringLiteral("收件人"), edit));
    recipients->addWidget(LisName, 1);
    recipients->addWidget(TxtTo);
    auto* editLayout = new QHBoxLayout(edit);
    editLayout->addLayout(form, 3);
    editLayout->addLayout(recipients, 1);
    SSTab1->addTab(edit, QStringLiteral("邮件编辑"));

    // 已发送信件浏览
    auto* log = new QWidget(SSTab1);
    MSFGrid = new ui::Grid(log);
    MSFGrid->setObjectName(QStringLiteral("MSFGrid"));
    // Three columns; MsfAdd reads rows of the same width, and gridClicked takes the send time in
    // column 0 as the row's key.
    MSFGrid->setFormatString(QStringLiteral("<发信时间|<收信人|<信件主题"));
    // Texts show trimmed; rows order by what is stored.
    MSFGrid->setDisplay(ui::trimBlanks);
    auto* logLayout = new QVBoxLayout(log);
    logLayout->addWidget(MSFGrid);
    SSTab1->addTab(log, QStringLiteral("已发送信件浏览"));

    CmdSend = ui::makeButton(this, "CmdSend", QStringLiteral("发送信件"));
    CmdQcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏重输"));
    CmdDele = ui::makeButton(this, "CmdDele", QStringLiteral("删除已保存资料"));
    CmdMail = ui::makeButton(this, "CmdMail", QStringLiteral("编辑信箱"));
    CmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("关闭窗口"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {CmdSend, CmdQcls, CmdDele, CmdMail, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    resize(820, 560);

    // Keys: Enter never reaches a line box; the body box takes Enter once it holds text.
    struct KeyRule {
        QWidget* field;
        QWidget* next;
        ui::KeyFlow::Check check;
    };
    // Enter leaves the sender box only when it holds text; the password box has no next box; the
    // subject needs non-blank text, and moving into the body selects all of it so typing replaces
    // it.
    const KeyRule table[] = {
        {TxtFrom, TxtPwd, [this] { return !TxtFrom->text().isEmpty(); }},
        {TxtPwd, nullptr, {}},
        {TxtSubject, TxtContent, [this] {
             if (ui::trimBlanks(TxtSubject->text()).isEmpty())
                 return false;
             TxtContent->selectAll();
             return true;
         }},
    };
    for (const KeyRule& rule : table)
        m_keys->field(rule.field, rule.next, false, rule.check);
    // The filter handles the sender box losing the focus and the body's Enter and Escape keys; the
    // destructor removes both.
    TxtFrom->installEventFilter(this);
    TxtContent->installEventFilter(this);

    connect(CmdSend, &QPushButton::clicked, this, &FrmMail::CmdSend_Click);
    connect(CmdQcls, &QPushButton::clicked, this, [this] {
        Qpcls();
        TxtFrom->setFocus();
    });
    connect(CmdDele, &QPushButton::clicked, this, &FrmMail::CmdDele_Click);
    connect(CmdMail, &QPushButton::clicked, this, [this] {
        // After the address book closes, the names are reloaded so new recipients can be selected.
        ui::openFrom(this, QStringLiteral("FrmMailAdess"), QStringLiteral("SendM"), [this] {
            lisMail();
            TxtFrom->setFocus();
        });
    });
    connect(CmdExit, &QPushButton::clicked, this, &FunctionWindow::closeWindow);
    connect(MSFGrid, &ui::Grid::rowClicked, this, [this](int row, int) { gridClicked(row); });

    ui::GridWidthStore::read(*MSFGrid, kGridNumber);
    Qpcls();
}

FrmMail::~FrmMail()
{
    // Removed as the window is destroyed, so eventFilter is no longer reached for these boxes.
    TxtFrom->removeEventFilter(this);
    TxtContent->removeEventFilter(this);
}

void FrmMail::beforeClose()
{
    ui::GridWidthStore::write(*MSFGrid, kGridNumber);
    // Opened from the reminder list or the address book, the opener is enabled again as
    // this window goes; opened from the main window, it unlocks the menus.
    MailOpenedFrom.clear();
    if (openerCode().isEmpty())
        OpenedFrom.clear();
}

void FrmMail::Qpcls()
{
    // Forgetting SentTime means the delete command does nothing until a log row is clicked again.
    SentTime.clear();
    for (QLineEdit* box : {TxtFrom, TxtTo, TxtSubject, TxtSmtpServer, TxtUser, TxtPwd})
        box->clear();
    TxtContent->clear();
    TxtServerInf->clear();
    // Defaults: port 25 with authentication on, so leaving the sender box fills in the account and
    // the server.
    TxtSmtpPort->setText(QStringLiteral("25"));
    ChkSmtp->setChecked(true);
    LisName->clear();

    // The sender's mailbox and password from the profile.
    sys::Profile profile;
    // A missing profile or a failed read leaves the sender and the password empty.
    if (ui::runCommand([&profile](db::Db& d) { return sys::readProfile(d, profile); }, ui::ErrorLayout::BInfo)
        && profile.exists) {
        TxtFrom->setText(profile.mail);
        TxtPwd->setText(profile.password);
    }
    lisMail();
    MSFGrid->clearRows();
    MsfAdd();
    SSTab1->setCurrentIndex(0);
}

void FrmMail::lisMail()
{
    LisName->clear();
    // A failing read leaves the list empty without a message.
    db::Db database;
    if (!database.ok())
        return;
    // The first column of each row becomes one name; returning true reads on to the next row.
    database.forEach(mail::sql::kRecipientNames, {}, [this](const db::Row& row) {
        LisName->addItem(row.text(0));
        return true;
    });
}

void FrmMail::MsfAdd()
{
    ui::TextRows rows(3);
    // A failed read leaves the grid as the caller left it.
    if (ui::readRows(mail::sql::kLogList, {}, rows))
        MSFGrid->setRows(std::move(rows), mail::sql::kLogOrder);
}

void FrmMail::gridClicked(int row)
{
    // Data rows count from 1, while selectRow takes a 0-based index, hence row - 1.
    if (MSFGrid->dataRowCount() == 0 || row < 1)
        return;
    MSFGrid->selectRow(row - 1);
    // Set before the read, so the delete command acts on the clicked row's time even when the read
    // fails.
    SentTime = ui::trimBlanks(MSFGrid->text(row, 0));
    QStringList stored;
    if (!ui::readFirstRow(mail::sql::kLogRow, {SentTime}, stored, ui::ErrorLayout::B) || stored.size() < 4)
        return;
    // Only the subject and body come back; the recipients and the sender stay as they are.
    TxtSubject->setText(stored[2]);
    TxtContent->setPlainText(ui::trimBlanks(stored[3]));
    SSTab1->setCurrentIndex(0);
}

void FrmMail::CmdDele_Click()
{
    if (SentTime.isEmpty())
        return;
    const QString time = SentTime;
    // The result is not checked; Qpcls resets the form and reloads the log either way.
    ui::runCommand([&](db::Db& d) { return d.exec(mail::sql::kLogDelete, {time}); });
    Qpcls();
    TxtFrom->setFocus();
}

bool FrmMail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtFrom && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or a menu taking the focus is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            senderExitRule();
    } else if (watched == TxtContent && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Swallowing Enter while the body is blank keeps it from starting with empty lines.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ui::trimBlanks(TxtContent->toPlainText()).isEmpty())
            return true; // the body does not start with empty lines
        if (key == Qt::Key_Escape) {
            CmdSend->setFocus();
            return true;
        }
    }
    return ui::FunctionWindow::eventFilter(watched, event);
}

// Leaving the sender box: a malformed address is refused; a good one fills in the account
// and the server ("smtp." + the domain) when the server wants authentication.
bool FrmMail::senderExitRule()
{
    // A nested call while the rule is running, as its own message box takes the focus, returns
    // true at once.
    if (m_inExitRule)
        return true;
    m_inExitRule = true;
    const QString from = TxtFrom->text();
    bool ok = true;
    // An empty sender passes; "abc" lacks '@' and is refused.
    if (!from.isEmpty() && (!from.contains(QLatin1Char('@')) || !from.contains(QLatin1Char('.')))) {
        // The focus comes back once the box has finished losing it (which clears a selection).
        ok = ui::refuse(QStringLiteral("发件人电子信箱地址输入错误。"), ui::Icon::Warning, nullptr);
        QTimer::singleShot(0, TxtFrom, [this] { ui::KeyFlow::focusSelect(TxtFrom); });
    } else if (ChkSmtp->isChecked() && from.contains(QLatin1Char('@'))) {
        const qsizetype at = from.indexOf(QLatin1Char('@'));
        TxtUser->setText(from.left(at));
        TxtSmtpServer->setText(QStringLiteral("smtp.") + from.mid(at + 1));
    }
    m_inExitRule = false;
    return ok;
}

bool FrmMail::GetMailJy()
{
    using ui::Icon;
    using ui::Select;
    // The checks run in this order; the first one that fails reports through ui::refuse, and its
    // result ends GetMailJy.
    if (ui::trimBlanks(TxtSubject->text()).isEmpty())
        return ui::refuse(QStringLiteral("输入信件标题"), Icon::Warning, TxtSubject, Select::None);
    if (ui::trimBlanks(TxtContent->toPlainText()).isEmpty())
        return ui::refuse(QStringLiteral("输入信件内容"), Icon::Warning, TxtContent, Select::None);
    if (TxtPwd->text().isEmpty())
        return ui::refuse(QStringLiteral("输入邮箱密码"), Icon::Warning, TxtPwd, Select::None);
    if (LisName->selectedItems().isEmpty())
        return ui::refuse(QStringLiteral("点击输入收件人"), Icon::Warning, LisName, Select::None);
    const QString from = TxtFrom->text();
    if (from.isEmpty())
        return ui::refuse(QStringLiteral("输入发件人电子信箱地址"), Icon::Warning, TxtFrom, Select::None);
    // An address with blanks, line breaks or angle brackets would not survive the envelope
    // or the headers: refused as malformed.
    if (!from.contains(QLatin1Char('@')) || !from.contains(QLatin1Char('.')) || !mail::isSafeAddress(from))
        return ui::refuse(QStringLiteral("发件人电子信箱地址输入错误"), Icon::Warning, TxtFrom, Select::All);
    return true;
}

void FrmMail::setCommandsEnabled(bool enabled)
{
    // Every control that could start another run or change the recipients is disabled during a
    // run; the message text is already copied into m_message.
    for (QWidget* w : std::initializer_list<QWidget*>{CmdSend, CmdQcls, CmdDele, CmdMail, CmdExit, LisName, MSFGrid})
        w->setEnabled(enabled);
}

void FrmMail::CmdSend_Click()
{
    // A non-null m_session means a run is already under way.
    if (m_session || !GetMailJy())
        return;
    if (!ui::askYesNo(QStringLiteral("发送电子邮件前应保证你的电脑已经登录到InterNet，你现在在线吗")))
        return;

    // Each run starts with empty lists; the accepted and failed names are reported only for this
    // run.
    m_queue.clear();
    m_accepted.clear();
    m_failures.clear();
    for (int i = 0; i < LisName->count(); ++i)
        if (LisName->item(i)->isSelected())
            m_queue += Recipient{ui::trimBlanks(LisName->item(i)->text()), {}};

    m_server = {};
    m_server.host = TxtSmtpServer->text().trimmed();
    // toUShort yields 0 for text that is no number from 0 to 65535.
    m_server.port = TxtSmtpPort->text().trimmed().toUShort();
    m_server.authenticate = ChkSmtp->isChecked();
    m_server.user = TxtUser->text();
    m_server.password = TxtPwd->text();
    m_message = {};
    m_message.from = TxtFrom->text();
    m_message.subject = TxtSubject->text();
    m_message.body = TxtContent->toPlainText();

    // The busy cursor lasts until finishRun resets it.
    m_busy = std::make_unique<ui::BusyCursor>();
    setCommandsEnabled(false);
    m_session = new mail::SmtpSession(this);
    connect(m_session, &mail::SmtpSession::transcript, this, [this](const QString& text) {
        TxtServerInf->moveCursor(QTextCursor::End);
        TxtServerInf->insertPlainText(text);
    });
    connect(m_session, &mail::SmtpSession::finished, this,
            [this](bool accepted) { recipientDone(accepted, m_session->failure()); });
    sendNext();
}

void FrmMail::sendNext()
{
    while (!m_queue.isEmpty()) {
        // Taken by reference so the address stays with the entry that recipientDone takes off.
        Recipient& r = m_queue.first();
        QStringList row;
        // A failed address read counts as a failure for that name, and the loop moves on to the
        // next.
        if (!ui::readFirstRow(mail::sql::kAddressOfName, {r.name}, row)) {
            m_failures += r.name + QStringLiteral("：") + QStringLiteral("读取电子信箱失败");
            m_queue.removeFirst();
            continue;
        }
        r.address = row.value(0).trimmed();
        TxtTo->setText(r.address);
        // Cleared per recipient, so the transcript shows only the current conversation.
        TxtServerInf->clear();
        if (r.address.isEmpty()) {
            m_failures += r.name + QStringLiteral("：") + noAddressReason();
            m_queue.removeFirst();
            continue;
        }
        m_message.to = r.address;
        m_message.toName = r.name;
        // Each message is dated when its own conversation starts.
        m_message.date = platform::now();
        m_session->start(m_server, m_message);
        // Returns to wait for the session's finished signal, which leads to recipientDone.
        return;
    }
    // Reached when every remaining name has been sent or skipped.
    finishRun();
}

void FrmMail::recipientDone(bool accepted, const QString& failure)
{
    // The head of the queue is the recipient whose conversation just finished, since sendNext
    // started it.
    const Recipient r = m_queue.takeFirst();
    if (accepted)
        m_accepted += r.name;
    else
        m_failures += r.name + QStringLiteral(" <") + r.address + QStringLiteral(">：") + failure;
    // The next conversation starts once this one has unwound.
    QMetaObject::invokeMethod(this, &FrmMail::sendNext, Qt::QueuedConnection);
}

void FrmMail::finishRun()
{
    // deleteLater rather than delete; clearing m_session lets CmdSend_Click start a new run.
    m_session->deleteLater();
    m_session = nullptr;
    m_busy.reset();

    // Only the recipients whose copy the server accepted are logged as sent.
    if (!m_accepted.isEmpty() && ui::askYesNo(QStringLiteral("保存了送邮件内容吗？"))) {
        // Names "张三" and "李四" build "张三，李四，", and the last comma is then replaced to give
        // "张三，李四。".
        QString names;
        for (const QString& name : std::as_const(m_accepted))
            names += name + QStringLiteral("，");
        names = ui::trimBlanks(names);
        if (names.size() > kMaxNamesText)
            names = ui::leftChars(names, kMaxNamesText - 1);
        names = names.left(names.size() - 1) + QStringLiteral("。");
        // The order names, send time, subject, body must match the parameters of kLogSend.
        const QVariantList values{names, db::toSqlDateTime(platform::now()), ui::trimBlanks(m_message.subject),
                                  ui::trimBlanks(m_message.body)};
        ui::runCommand([&](db::Db& d) { return d.exec(mail::sql::kLogSend, values); }, ui::ErrorLayout::BInfo);
        MsfAdd();
    }
    if (m_failures.isEmpty())
        ui::info(QStringLiteral("邮件发送完毕"));
    else
        ui::warn(QStringLiteral("以下收件人没有收到邮件：\r\n") + m_failures.join(QStringLiteral("\r\n")));
    // The names are reloaded, which also clears the selection of the run just sent.
    lisMail();
    setCommandsEnabled(true);
    // sendDone is emitted after the last message box of the run.
    emit sendDone();
}
