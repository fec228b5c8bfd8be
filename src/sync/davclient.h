#pragma once
// The few WebDAV, CardDAV and CalDAV requests the sync needs, over QNetworkAccessManager:
// each request waits for its reply (the window's events keep running meanwhile), sends the
// account's password as HTTP Basic authentication, and accepts a certificate no authority
// signed only when its SHA-256 is the one the user chose to trust.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

namespace davsync {

struct DavReply {
    int status = 0;     // the HTTP status; 0 when no answer came
    QByteArray body;
    QByteArray etag;    // the ETag header, quotes included
    QByteArray lastModified; // the Last-Modified header
    QString error;      // what went wrong on the way, for the user
    bool ok() const { return status >= 200 && status < 300; }
};

// One <response> of a multistatus answer.
struct DavResource {
    QString href;                  // as the server wrote it (a path)
    QHash<QString, QString> props; // local name -> text (a nested <href>'s text for the *-set properties)
    QStringList types;             // the local names inside <resourcetype>
};

// A collection found on the server.
struct DavCollection {
    QUrl url;
    QString name; // its display name, else the last part of its path
};

class DavClient {
public:
    DavClient(const QString& account, const QString& password, const QString& trustedCertificate);

    DavReply send(const QByteArray& verb, const QUrl& url, const QByteArray& body = {},
                  const QList<QPair<QByteArray, QByteArray>>& headers = {});
    // PROPFIND with the given properties (XML elements with their namespace prefixes d:, c:,
    // cal:, cs:) at the depth given; resources empty when the answer is not a multistatus.
    DavReply propfind(const QUrl& url, int depth, const QString& props, QVector<DavResource>& resources);

    // The address books and calendars the account holds, from the address given (the
    // account's principal is looked up from there); false with error() set on failure.
    bool discover(const QUrl& server, QVector<DavCollection>& addressBooks, QVector<DavCollection>& calendars);
    // Where the account keeps its collections, as the last discover() found it.
    const QUrl& home() const { return m_home; }
    // Makes a collection: an address book, or a calendar of events.
    bool makeCollection(const QUrl& url, bool addressBook, const QString& name);

    // The last failure: no answer (with the reason), the account refused (401/403), or a
    // certificate not trusted (its SHA-256 in untrustedCertificate()).
    const QString& error() const { return m_error; }
    bool accountRefused() const { return m_accountRefused; }
    const QString& untrustedCertificate() const { return m_untrusted; }
    // Records the failure of a reply (used by callers that judged a status themselves).
    bool fail(const DavReply& reply);

    static void setTimeoutMs(int ms); // tests shorten it; 0 restores the usual 30 seconds

private:
    QNetworkAccessManager m_manager;
    QByteArray m_authorization;
    QString m_trusted;
    QUrl m_home;
    QString m_error;
    QString m_untrusted;
    bool m_accountRefused = false;
};

// The resources of a multistatus text.
QVector<DavResource> parseMultistatus(const QByteArray& xml);

} // namespace davsync
