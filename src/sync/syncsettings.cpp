/*
 * Reads, stores and edits the sync settings kept in the single row of table 同步设置. readSettings
 * creates missing tables before reading, and writeSettings reads the stored row before writing.
 * writeSettings drops the links and change mark of each kind whose server, account or collection
 * moved. The dialog FrmTbsz starts from a Settings value it keeps, so fields it never shows
 * (trusted certificate, change marks) pass through it unchanged, and its lookup of collections may
 * add a trusted certificate to that copy. editSettings chains read, dialog and write, running each
 * data step in ui::runCommand.
 */
#include "sync/syncsettings.h"

#include "db/database.h"
#include "db/schema.h"
#include "sync/davclient.h"
#include "sync/syncsql.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/message.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QUrl>

namespace davsync {

namespace {

// A file restored from an older backup may lack the table until the next start.
bool ensureTables(db::Db& database)
{
    // Stops at the first statement that fails, and the caller then gives up reading or writing.
    for (const QString& statement : db::addedTableStatements())
        if (!database.exec(statement))
            return false;
    return true;
}

// A collection as chosen in its box: the address of the item picked, or the text typed.
QString collectionOf(const QComboBox* box)
{
    const QString text = box->currentText().trimmed();
    const int i = box->currentIndex();
    // The untrimmed text is compared, so a picked item counts only while its text is shown
    // unchanged. After a lookup the items show names and hold addresses: picking a name yields the
    // address behind it, while editing the text yields what was typed.
    if (i >= 0 && box->itemText(i) == box->currentText())
        return box->itemData(i).toString();
    return text;
}

// Shows a stored address as the only item, with the address as both its text and its data, so
// collectionOf gives it back unchanged when the box is left alone.
void showCollection(QComboBox* box, const QString& url)
{
    box->clear();
    if (!url.isEmpty())
        box->addItem(url, url);
    box->setEditText(url);
}

} // namespace

QString serverUrl(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    if (!ui::hasWebScheme(text))
        text = QStringLiteral("https://") + text;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url.toString() : QString();
}

bool readSettings(db::Db& d, Settings& s, bool& found)
{
    found = false;
    // A failed table creation returns false before any row is read. The callback returns false to
    // stop after the first row, so only one stored row is ever used.
    return ensureTables(d) && d.forEach(sql::kReadSettings, {}, [&](const db::Row& r) {
        s.server = r.text(0).trimmed();
        s.account = r.text(1).trimmed();
        s.password = r.text(2);
        s.addressBook = r.text(3).trimmed();
        s.calendar = r.text(4).trimmed();
        // A missing flag counts as set, matching the defaults of Settings.
        s.friends = r.isNull(5) || r.integer(5) != 0;
        s.itinerary = r.isNull(6) || r.integer(6) != 0;
        s.trustedCertificate = r.text(7).trimmed();
        s.addressBookMark = r.text(8);
        s.calendarMark = r.text(9);
        found = true;
        return false;
    });
}

bool writeSettings(db::Db& d, const Settings& s)
{
    Settings old;
    bool found = false;
    if (!readSettings(d, old, found))
        return false;
    // The stored values were trimmed on reading, so only the new ones need trimming here.
    const bool sameServer = old.server == s.server.trimmed() && old.account == s.account.trimmed();
    // With nothing stored, found is false and both kinds count as changed, so any links left in
    // the file are dropped.
    const bool sameBook = found && sameServer && old.addressBook == s.addressBook.trimmed();
    const bool sameCalendar = found && sameServer && old.calendar == s.calendar.trimmed();
    // Links go before the row is written, and a failure here leaves the old settings row in place.
    if ((!sameBook && !d.exec(sql::kDeleteLinksOfKind, {sql::kFriendsKind}))
        || (!sameCalendar && !d.exec(sql::kDeleteLinksOfKind, {sql::kEntriesKind})))
        return false;
    return ui::writeSingleRow(
        d, QStringLiteral("同步设置"),
        {QStringLiteral("服务器"), QStringLiteral("帐号"), QStringLiteral("密码"), QStringLiteral("通讯录"),
         QStringLiteral("日历"), QStringLiteral("同步亲友"), QStringLiteral("同步行程"), QStringLiteral("证书"),
         QStringLiteral("通讯录标记"), QStringLiteral("日历标记")},
        {s.server.trimmed(), s.account.trimmed(), s.password, s.addressBook.trimmed(), s.calendar.trimmed(),
         s.friends ? 1 : 0, s.itinerary ? 1 : 0, s.trustedCertificate.trimmed(),
         sameBook ? s.addressBookMark : QString(), sameCalendar ? s.calendarMark : QString()});
}

// m_settings keeps the fields that have no control, so settings() can return them.
FrmTbsz::FrmTbsz(const Settings& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("FrmTbsz"));
    setWindowTitle(QStringLiteral("同步设置"));
    TxtServer = ui::makeLineEdit(this, "TxtServer", 200);
    TxtServer->setPlaceholderText(QStringLiteral("https://dav.example.com/"));
    TxtAccount = ui::makeLineEdit(this, "TxtAccount", 100);
    TxtPassword = ui::makeLineEdit(this, "TxtPassword", 100, true);
    CboAddressBook = ui::makeCombo(this, "CboAddressBook");
    CboCalendar = ui::makeCombo(this, "CboCalendar");
    for (QComboBox* box : {CboAddressBook, CboCalendar}) {
        box->setMinimumContentsLength(40);
        box->lineEdit()->setPlaceholderText(QStringLiteral("（同步时自动查找或建立）"));
    }
    auto* find = ui::makeButton(this, "CmdFind", QStringLiteral("查找(&F)"));
    ChkFriends = ui::makeCheck(this, "ChkFriends", QStringLiteral("同步亲友通讯录"));
    ChkItinerary = ui::makeCheck(this, "ChkItinerary", QStringLiteral("同步行程计划"));

    TxtServer->setText(settings.server);
    TxtAccount->setText(settings.account);
    TxtPassword->setText(settings.password);
    showCollection(CboAddressBook, settings.addressBook);
    showCollection(CboCalendar, settings.calendar);
    ChkFriends->setChecked(settings.friends);
    ChkItinerary->setChecked(settings.itinerary);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("服务器地址"), TxtServer);
    form->addRow(QStringLiteral("帐号"), TxtAccount);
    form->addRow(QStringLiteral("密码"), TxtPassword);
    form->addRow(QStringLiteral("通讯录"), CboAddressBook);
    form->addRow(QStringLiteral("日历"), CboCalendar);
    form->addRow(QString(), find);
    form->addRow(QString(), ChkFriends);
    form->addRow(QString(), ChkItinerary);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CmdOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CmdCancel"));
    form->addRow(buttons);
    connect(find, &QPushButton::clicked, this, &FrmTbsz::findCollections);
    connect(buttons, &QDialogButtonBox::accepted, this, &FrmTbsz::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FrmTbsz::reject);
}

Settings FrmTbsz::settings() const
{
    // Starting from the copy keeps the trusted certificate and both change marks, which no control
    // shows.
    Settings s = m_settings;
    // Normalised here, so an unusable address comes back empty and the callers' emptiness check
    // refuses it.
    s.server = serverUrl(TxtServer->text());
    s.account = TxtAccount->text().trimmed();
    s.password = TxtPassword->text();
    s.addressBook = collectionOf(CboAddressBook);
    s.calendar = collectionOf(CboCalendar);
    s.friends = ChkFriends->isChecked();
    s.itinerary = ChkItinerary->isChecked();
    return s;
}

// The address books and calendars of the account, offered in the two boxes.
void FrmTbsz::findCollections()
{
    const Settings s = settings();
    if (s.server.isEmpty()) {
        ui::refuse(QStringLiteral("请输入同步服务器地址"), ui::Icon::Information, TxtServer);
        return;
    }
    QVector<DavCollection> books, calendars;
    // At most two tries are made, and the second only after the user agreed to trust the
    // certificate the first one met.
    for (int attempt = 0; attempt < 2; ++attempt) {
        DavClient client(s.account, s.password, m_settings.trustedCertificate);
        bool found = false;
        {
            // The busy cursor ends with this block, before any question or message is shown.
            ui::BusyCursor busy;
            found = client.discover(QUrl(s.server), books, calendars);
        }
        if (found)
            break;
        const QString untrusted = client.untrustedCertificate();
        if (attempt == 0 && !untrusted.isEmpty()
            && ui::askYesNo(QStringLiteral("同步服务器的证书不是由受信任的机构签发的。\r\n"
                                           "证书指纹（SHA-256）：%1\r\n确定信任此证书吗？")
                                .arg(untrusted))) {
            // Kept in the dialog's copy: the retry's client is built with it, and accepting the
            // dialog stores it with the rest.
            m_settings.trustedCertificate = untrusted;
            continue;
        }
        // A declined or repeated certificate problem ends quietly, while other failures show the
        // client's error.
        if (untrusted.isEmpty())
            ui::warn(client.error());
        return;
    }
    // Keeps the user's earlier choice when its address is among those found. Otherwise the box
    // selects the first collection found, or is left empty when none was. Items show the
    // collection's name and hold its address as data.
    auto fill = [](QComboBox* box, const QVector<DavCollection>& found) {
        const QString chosen = collectionOf(box);
        box->clear();
        for (const DavCollection& c : found)
            box->addItem(c.name, c.url.toString());
        const int again = box->findData(chosen);
        box->setCurrentIndex(again >= 0 ? again : (found.isEmpty() ? -1 : 0));
        if (found.isEmpty())
            box->setEditText(QString());
    };
    fill(CboAddressBook, books);
    fill(CboCalendar, calendars);
    ui::info(QStringLiteral("找到 %1 个通讯录、%2 个日历。").arg(books.size()).arg(calendars.size()));
}

void FrmTbsz::accept()
{
    const Settings s = settings();
    if (s.server.isEmpty()) {
        ui::refuse(QStringLiteral("请输入同步服务器地址"), ui::Icon::Information, TxtServer);
        return;
    }
    if (s.account.isEmpty()) {
        ui::refuse(QStringLiteral("请输入同步帐号"), ui::Icon::Information, TxtAccount);
        return;
    }
    // A non-empty collection address must be usable as serverUrl would take it, and the box at
    // fault gets the focus.
    for (const auto& [url, box] : {std::pair{s.addressBook, CboAddressBook}, std::pair{s.calendar, CboCalendar}})
        if (!url.isEmpty() && serverUrl(url).isEmpty()) {
            ui::refuse(QStringLiteral("通讯录或日历的地址不正确"), ui::Icon::Information, box);
            return;
        }
    // The checks run in the order of the form, so only the first problem found is reported.
    if (!s.friends && !s.itinerary) {
        ui::refuse(QStringLiteral("请选择要同步的内容"), ui::Icon::Information, ChkFriends, ui::Select::None);
        return;
    }
    QDialog::accept();
}

bool editSettings(QWidget* parent)
{
    Settings settings;
    bool found = false;
    // A failed read ends the command before the dialog opens. False also comes from a cancelled
    // dialog or a failed write.
    if (!ui::runCommand([&](db::Db& d) { return readSettings(d, settings, found); }))
        return false;
    FrmTbsz dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return ui::runCommand([&](db::Db& d) { return writeSettings(d, settings); });
}

} // namespace davsync
