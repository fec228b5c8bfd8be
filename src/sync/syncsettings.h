#pragma once
// Where the friends and the itinerary are kept in step: a CardDAV/CalDAV server, the account
// and its password (kept in the encrypted data file, table 同步设置), the address book and
// the calendar used there, and which of the two are kept in step. The dialog "同步设置"
// edits them.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
namespace db { class Db; }

namespace davsync {

struct Settings {
    QString server;      // http:// or https:// address of the server (or of a collection's home)
    QString account;
    QString password;
    QString addressBook; // the collections' addresses; empty: found (or made) at the next sync
    QString calendar;
    bool friends = true;
    bool itinerary = true;
    QString trustedCertificate; // SHA-256 of a certificate the user chose to trust
    QString addressBookMark;    // the collections' ctag or sync-token when last read whole
    QString calendarMark;
};

// found is false when nothing is stored yet. Creates the table in a file restored from an
// older backup.
bool readSettings(db::Db& database, Settings& settings, bool& found);
// Stores the settings. A kind whose collection, server or account changed starts afresh:
// its links and change mark are dropped, so nothing is taken for deleted on the other side.
bool writeSettings(db::Db& database, const Settings& settings);

// The address the user typed, with https:// when no scheme was given; empty when unusable.
QString serverUrl(const QString& typed);

class FrmTbsz : public QDialog {
    Q_OBJECT
public:
    explicit FrmTbsz(const Settings& settings, QWidget* parent = nullptr);
    Settings settings() const;

private:
    void findCollections();
    void accept() override;

    Settings m_settings;
    QLineEdit* TxtServer;
    QLineEdit* TxtAccount;
    QLineEdit* TxtPassword;
    QComboBox* CboAddressBook;
    QComboBox* CboCalendar;
    QCheckBox* ChkFriends;
    QCheckBox* ChkItinerary;
};

// The menu command "同步设置": the dialog over the stored settings; true when they were stored.
bool editSettings(QWidget* parent);

} // namespace davsync
