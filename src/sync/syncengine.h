#pragma once
// Two-way sync of the ordinary friends (as vCards in an address book) and the ordinary
// itinerary entries (as events in a calendar) with a CardDAV/CalDAV server.
//
// Each record is linked to its resource (同步对照: path, ETag, UID and a digest of the record
// as both sides last agreed). A record whose digest moved changed here; a resource whose ETag
// moved changed there. Changes go with If-Match, new resources with If-None-Match: *, so a
// change made on the server meanwhile is never overwritten unseen. When both sides changed,
// the newer change wins (here: when the record last changed, 同步修改; there: the resource's
// last-modified time) and the other version is written into the winner's notes (补充 of a
// friend, 内容 of an entry) and reported. A change beats a deletion on the other side.
// Hidden friends and private entries never leave this machine.
//
// Every record is written here in a transaction of its own together with its link, so an
// interrupted sync leaves whole records and the next one goes on from there.

#include "sync/syncsettings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace davsync {

struct Summary {
    int sent = 0;         // records written to the server
    int received = 0;     // records written here
    int deletedThere = 0; // deletions taken to the server
    int deletedHere = 0;  // deletions taken from the server
    QStringList conflicts;
    QStringList refused;  // "name：reason" of what could not be taken over
    bool interrupted = false;
};

// Called before each step with the steps done and all steps of the current part; false
// stops the sync after the step in hand.
using Progress = std::function<bool(int done, int total)>;

// Runs one sync with the stored settings. False when the server could not be used (no
// answer, account refused, certificate not trusted) or the data file failed: error() says
// why; what was synced before stays synced.
class SyncEngine {
public:
    bool run(Summary& summary, const Progress& progress = {});
    const QString& error() const { return m_error; }
    bool accountRefused() const { return m_accountRefused; }
    const QString& untrustedCertificate() const { return m_untrusted; }

private:
    QString m_error;
    bool m_accountRefused = false;
    QString m_untrusted;
};

// The message that ends a sync.
QString summaryText(const Summary& summary);

// The menu command "立即同步": asks for the settings the first time, syncs with a progress
// bar that can stop it, asks whether to trust a certificate no authority signed, and shows
// the summary.
void syncNow(QWidget* parent);

} // namespace davsync
