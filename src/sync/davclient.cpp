/*
 * Builds and sends the WebDAV, CardDAV and CalDAV requests the sync needs, and reads their
 * answers. Every request goes through send(), which adds Basic authentication, waits in a local
 * event loop until the reply finishes, and turns it into a DavReply. propfind() wraps send() with
 * a PROPFIND body and parses 207 answers with parseMultistatus(). discover() chains PROPFINDs from
 * the server address to the principal, then to its home sets, then to the collections under them,
 * and stores the first home in m_home. Failures go through fail(), which sets the error text and
 * the refused-account flag that the getters expose.
 */
#include "sync/davclient.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QXmlStreamReader>

namespace davsync {

namespace {

// The default transfer timeout, 30 seconds.
constexpr int kNormalTimeoutMs = 30000;
// Shared by every DavClient in the process, because setTimeoutMs() is static; send() reads it
// again for each request.
int g_timeoutMs = kNormalTimeoutMs;

// Prefix declarations pasted into each request body; the property strings passed to propfind()
// rely on the d:, c:, cal: and cs: prefixes declared here.
const QString kNamespaces = QStringLiteral(
    "xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\" "
    "xmlns:cal=\"urn:ietf:params:xml:ns:caldav\" xmlns:cs=\"http://calendarserver.org/ns/\"");

// Lower-case hex of the certificate's SHA-256 digest. This is the same form the constructor
// normalises the trusted fingerprint into, so the two compare as plain strings.
QString fingerprint(const QSslCertificate& certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

// Falls back to the whole URL when the path has no non-empty segment, as with a path of "/"; for
// "/dav/books/personal/" it gives "personal".
QString lastPathPart(const QUrl& url)
{
    const QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? url.toString() : parts.constLast();
}

} // namespace

// The Basic header is computed once from "account:password" in UTF-8, Base64-encoded. The trusted
// fingerprint is trimmed and lowered so that a pasted upper-case value still matches
// fingerprint().
DavClient::DavClient(const QString& account, const QString& password, const QString& trustedCertificate)
    : m_authorization("Basic " + (account + u':' + password).toUtf8().toBase64()),
      m_trusted(trustedCertificate.trimmed().toLower())
{
}

// Zero or any negative value restores the usual timeout; the change applies to every client,
// including ones already made.
void DavClient::setTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : kNormalTimeoutMs; }

DavReply DavClient::send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                         const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", m_authorization);
    request.setRawHeader("User-Agent", "Velnori");
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // A stalled transfer is aborted after this many milliseconds; the reply then finishes with
    // status 0 and a network error.
    request.setTransferTimeout(g_timeoutMs);
    // Redirects are not followed, so a 3xx comes back as its own status, which ok() rejects.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QString untrusted;
    QNetworkReply* reply = m_manager.sendCustomRequest(request, verb, body);
    // Runs during loop.exec() below, which is why capturing the locals by reference holds. The
    // first error's certificate is used when one is present, otherwise the peer's certificate.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&, reply](const QList<QSslError>& errors) {
        // Only the certificate the user chose to trust is accepted, and only for this server.
        const QSslCertificate certificate = errors.isEmpty() ? QSslCertificate() : errors.constFirst().certificate();
        const QString seen = fingerprint(certificate.isNull() ? reply->sslConfiguration().peerCertificate() : certificate);
        // An empty trusted fingerprint never matches, so with none stored every certificate error
        // is recorded rather than ignored.
        if (!m_trusted.isEmpty() && seen == m_trusted)
            reply->ignoreSslErrors(errors);
        else
            untrusted = seen;
    });
    // The local loop makes the call synchronous while queued events, including the window's, keep
    // running. exec() is skipped when the reply has already finished, because finished has then
    // already been emitted.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();

    DavReply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.etag = reply->rawHeader("ETag");
    out.lastModified = reply->rawHeader("Last-Modified");
    // Status 0 means no HTTP answer came. A recorded untrusted certificate explains it and is kept
    // for untrustedCertificate(); otherwise the network error text is reported.
    if (out.status == 0) {
        if (!untrusted.isEmpty())
            m_untrusted = untrusted;
        out.error = !untrusted.isEmpty() ? QStringLiteral("同步服务器的证书不受信任（SHA-256 %1）").arg(untrusted)
                                         : QStringLiteral("无法连接同步服务器：%1").arg(reply->errorString());
    }
    reply->deleteLater();
    return out;
}

// Always returns false, so callers can write return fail(reply). A 401 or 403 also sets the
// refused flag, which this class never clears; any other non-zero status is reported by its
// number.
bool DavClient::fail(const DavReply& reply)
{
    if (reply.status == 401 || reply.status == 403) {
        m_accountRefused = true;
        m_error = QStringLiteral("同步服务器拒绝了帐号或密码（%1）").arg(reply.status);
    } else if (reply.status == 0) {
        m_error = reply.error;
    } else {
        m_error = QStringLiteral("同步服务器回答 %1").arg(reply.status);
    }
    return false;
}

// Only a 207 Multi-Status body is parsed. Any other status leaves resources empty, while the reply
// is still returned for the caller to judge.
DavReply DavClient::propfind(const QUrl& url, int depth, const QString& props, QVector<DavResource>& resources)
{
    const QByteArray body = (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind ") + kNamespaces
                             + QStringLiteral("><d:prop>") + props + QStringLiteral("</d:prop></d:propfind>"))
                                .toUtf8();
    DavReply reply = send("PROPFIND", url, body,
                          {{"Depth", QByteArray::number(depth)}, {"Content-Type", "application/xml; charset=utf-8"}});
    resources = reply.status == 207 ? parseMultistatus(reply.body) : QVector<DavResource>();
    return reply;
}

bool DavClient::discover(const QUrl& server, QVector<DavCollection>& addressBooks, QVector<DavCollection>& calendars)
{
    addressBooks.clear();
    calendars.clear();
    QVector<DavResource> found;
    DavReply reply = propfind(server, 0, QStringLiteral("<d:current-user-principal/>"), found);
    // Other error statuses are tolerated at this step: the server address then stands in as the
    // principal.
    if (reply.status == 0 || reply.status == 401 || reply.status == 403)
        return fail(reply);
    // If several responses name a principal, the last one wins. Each href is resolved against the
    // server, so a bare path keeps the server's scheme and host.
    QUrl principal = server;
    for (const DavResource& r : found)
        if (const QString href = r.props.value(QStringLiteral("current-user-principal")); !href.isEmpty())
            principal = server.resolved(QUrl(href));

    // found is overwritten by each propfind, so the first result has already been consumed above.
    reply = propfind(principal, 0, QStringLiteral("<c:addressbook-home-set/><cal:calendar-home-set/>"), found);
    if (reply.status == 0 || reply.status == 401 || reply.status == 403)
        return fail(reply);
    // Address-book and calendar homes are gathered together without duplicates. A server using one
    // home for both yields it once, and a server naming neither falls back to the principal.
    QList<QUrl> homes;
    for (const DavResource& r : found)
        for (const QString& set : {QStringLiteral("addressbook-home-set"), QStringLiteral("calendar-home-set")})
            if (const QString href = r.props.value(set); !href.isEmpty() && !homes.contains(server.resolved(QUrl(href))))
                homes << server.resolved(QUrl(href));
    if (homes.isEmpty())
        homes << principal;
    // Only the first home gathered is remembered, and SyncEngine makes its new collections under
    // it.
    m_home = homes.constFirst();

    for (const QUrl& home : homes) {
        reply = propfind(home, 1,
                         QStringLiteral("<d:resourcetype/><d:displayname/><cal:supported-calendar-component-set/>"),
                         found);
        // Unlike the two earlier steps, any non-2xx status here fails the whole discovery.
        if (!reply.ok())
            return fail(reply);
        // The Depth 1 listing includes the home itself, which is skipped only because its
        // resourcetype is neither addressbook nor calendar. A calendar is kept when it declares no
        // component set, or a set containing VEVENT.
        for (const DavResource& r : found) {
            const QUrl url = server.resolved(QUrl(r.href));
            const QString name = r.props.value(QStringLiteral("displayname"), lastPathPart(url));
            const QString components = r.props.value(QStringLiteral("supported-calendar-component-set"));
            if (r.types.contains(QStringLiteral("addressbook")))
                addressBooks.push_back({url, name});
            else if (r.types.contains(QStringLiteral("calendar"))
                     && (components.isEmpty() || components.contains(QStringLiteral("VEVENT"))))
                calendars.push_back({url, name});
        }
    }
    return true;
}

bool DavClient::makeCollection(const QUrl& url, bool addressBook, const QString& name)
{
    // The display name is escaped for XML. Address books are made with an extended MKCOL that
    // carries their resourcetype; calendars are made with MKCALENDAR limited to events.
    const QString displayName = QStringLiteral("<d:displayname>") + name.toHtmlEscaped() + QStringLiteral("</d:displayname>");
    const QString body = addressBook
        ? QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><d:mkcol ") + kNamespaces
              + QStringLiteral("><d:set><d:prop><d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>")
              + displayName + QStringLiteral("</d:prop></d:set></d:mkcol>")
        : QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><cal:mkcalendar ") + kNamespaces
              + QStringLiteral("><d:set><d:prop>") + displayName
              + QStringLiteral("<cal:supported-calendar-component-set><cal:comp name=\"VEVENT\"/>"
                               "</cal:supported-calendar-component-set></d:prop></d:set></cal:mkcalendar>");
    const DavReply reply = send(addressBook ? "MKCOL" : "MKCALENDAR", url, body.toUtf8(),
                                {{"Content-Type", "application/xml; charset=utf-8"}});
    // True on 2xx; otherwise the failure is recorded through fail(), which returns false.
    return reply.ok() || fail(reply);
}

// Streams the XML and matches elements by local name, so any namespace prefix works. Each
// <response> starts a new DavResource, and each element directly under <prop> starts a property
// whose text is gathered until the path returns to <prop>. Children of <resourcetype> become
// types, and <comp name=...> values are joined with commas, for example "VEVENT,VTODO,". Text of
// nested elements, such as the <href> inside a *-set, goes into the enclosing property.
QVector<DavResource> parseMultistatus(const QByteArray& xml)
{
    QVector<DavResource> out;
    QXmlStreamReader reader(xml);
    QStringList path; // local names of the open elements
    QString prop;     // the property being read (a child of <prop>)
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString name = reader.name().toString();
            const QString parent = path.isEmpty() ? QString() : path.constLast();
            if (name == u"response")
                out.push_back({});
            else if (!out.isEmpty() && parent == u"prop") {
                prop = name;
                text.clear();
            } else if (!out.isEmpty() && prop == u"resourcetype")
                out.last().types << name;
            else if (!out.isEmpty() && name == u"comp" && !prop.isEmpty())
                text += reader.attributes().value(QStringLiteral("name")).toString() + u',';
            path << name;
        } else if (reader.isCharacters()) {
            // Only an href that is a direct child of response is the resource's address. Pieces
            // are appended because the reader may split character data.
            if (!out.isEmpty() && path.size() >= 2 && path.constLast() == u"href" && path.at(path.size() - 2) == u"response")
                out.last().href += reader.text().toString().trimmed();
            else if (!prop.isEmpty())
                text += reader.text().toString();
        } else if (reader.isEndElement()) {
            if (!path.isEmpty())
                path.removeLast();
            // The property closes only when the path is back at <prop>, so nested end tags inside
            // it do not close it. Empty values are not stored, so props.value() with a default
            // falls back to that default.
            if (!prop.isEmpty() && !path.isEmpty() && path.constLast() == u"prop") {
                const QString value = text.trimmed();
                if (!value.isEmpty())
                    out.last().props[prop] = value;
                prop.clear();
            }
        }
    }
    return out;
}

} // namespace davsync
