/*
 * Runs a two-way sync between the local records and a CardDAV address book and a CalDAV calendar.
 * SyncEngine::run() reads the settings, finds or makes the collections the first time, then runs
 * one PartSync for each wanted part; all parts share the database handle, the DavClient and the
 * Summary. PartSync::run() reads the collection's change mark, lists its resources when needed,
 * and has plan() compare each stored link against both sides. A link pairs a record with a
 * resource and holds their last agreed ETag and digest. plan() produces download, upload and
 * delete steps, which perform() carries out one at a time, checking progress between steps.
 * syncNow() wraps this in a progress dialog and retries once after the user trusts an unknown
 * certificate.
 */
#include "sync/syncengine.h"

#include "db/database.h"
#include "platform/seams.h"
#include "sync/davclient.h"
#include "sync/syncsides.h"
#include "sync/syncsql.h"
#include "ui/command.h"
#include "ui/message.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocale>
#include <QProgressDialog>
#include <QTimeZone>

namespace davsync {

namespace {

// A record linked to its resource.
struct Link {
    Key key;
    QString path;
    QString etag;       // empty: an upload not yet confirmed
    QByteArray digest;  // of the record here when both sides last agreed
    // The UID written into the payload on upload, kept so that later uploads and downloads reuse
    // it.
    QString uid;
};

// A resource as the collection lists it.
struct Remote {
    QString etag;
    QDateTime modified;
};

// Takes the day, month, year and time (the second to fifth space-separated parts) and parses them
// in the C locale, so English month names work whatever the user's language. The result is
// labelled UTC; any other text gives an invalid time.
QDateTime httpTime(const QString& text)
{
    // "Sat, 12 Dec 2026 20:34:05 GMT"
    const QDateTime t = QLocale::c().toDateTime(text.section(u' ', 1, 4), QStringLiteral("d MMM yyyy HH:mm:ss"));
    return t.isValid() ? QDateTime(t.date(), t.time(), QTimeZone::utc()) : QDateTime();
}

// One part of the sync: the friends with the address book, or the itinerary with the calendar.
class PartSync {
public:
    // Interrupted means the user stopped between steps; every step already performed stays
    // committed.
    enum class Result { Done, Interrupted, Failed };

    PartSync(db::Db& d, DavClient& client, Side& side, const QUrl& collection, Summary& summary,
             const Progress& progress)
        : d(d), client(client), side(side), collection(collection), summary(summary), progress(progress)
    {
        // The decoded path with a trailing slash, against which pathOf() results are compared to
        // recognise the collection's own entry.
        collectionPath = collection.path(QUrl::FullyDecoded);
        if (!collectionPath.endsWith(u'/'))
            collectionPath += u'/';
    }

    Result run(const QString& lastMark, QString& mark);
    QString error;

private:
    enum class Step { Download, Upload, DeleteThere, DeleteHere, Forget };
    struct Planned {
        Step step;
        QString path;
        Key key;
    };

    bool plan(bool listed, QVector<Planned>& steps);
    bool perform(const Planned& step);
    bool download(const QString& path, int depth);
    bool upload(const Key& key, int depth);
    bool deleteThere(const Link& link);
    bool deleteHere(const Link& link);

    bool readLinks();
    bool setLink(const Link& link);
    bool forget(const QString& path);
    bool refresh(const Key& key);
    QDateTime changedAt(const Key& key);
    QString newName(const Key& key) const;
    QUrl urlOf(const QString& path) const;
    QString pathOf(const QString& href) const;
    bool dbFailed();
    bool netFailed(const DavReply& reply);
    QString noteText(const QStringList& differences, const QString& whose) const;

    db::Db& d;
    DavClient& client;
    Side& side;
    QUrl collection;
    QString collectionPath;
    Summary& summary;
    const Progress& progress;

    // links and linkedPath are mirror indexes of the stored links, kept in step by setLink() and
    // forget().
    QHash<QString, Link> links;     // by path
    QHash<Key, QString> linkedPath; // by key
    // local holds each local record's digest and payload; remote holds the listed resources, or
    // the stored ETags when nothing was listed.
    QHash<Key, Local> local;
    QHash<QString, Remote> remote;
};

// Takes the database's error before rolling back any open transaction, and returns false so that
// call sites can chain it.
bool PartSync::dbFailed()
{
    error = d.error().description;
    d.rollback();
    return false;
}

// Records the failure in the client, then copies its error text into this part's error.
bool PartSync::netFailed(const DavReply& reply)
{
    client.fail(reply);
    error = client.error();
    return false;
}

// Keeps the collection's scheme, host and port and replaces only the path, which is given decoded,
// as pathOf() returns it.
QUrl PartSync::urlOf(const QString& path) const
{
    QUrl url = collection;
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

// Resolves relative and absolute hrefs against the collection and decodes them, so percent-encoded
// and plain spellings of one resource compare equal.
QString PartSync::pathOf(const QString& href) const
{
    return collection.resolved(QUrl(href)).path(QUrl::FullyDecoded);
}

// A new resource's name comes from the record's key, so an upload repeated after an
// interruption finds the resource it made the first time instead of making a second one.
QString PartSync::newName(const Key& key) const
{
    // Hex SHA-1 of kind, date and name separated by newlines; the same key always gives the same
    // 40-character name.
    return QString::fromLatin1(
        QCryptographicHash::hash((side.kind() + u'\n' + key.date + u'\n' + key.name).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

// Loads every stored link of this side's kind into both indexes. The columns are date, name, path,
// etag, digest and uid, in that order.
bool PartSync::readLinks()
{
    links.clear();
    linkedPath.clear();
    return d.forEach(sql::kLinks, {side.kind()}, [&](const db::Row& r) {
        Link link{{r.text(0), r.text(1)}, r.text(2), r.text(3), r.text(4).toLatin1(), r.text(5)};
        links.insert(link.path, link);
        linkedPath.insert(link.key, link.path);
        return true;
    });
}

bool PartSync::setLink(const Link& link)
{
    // When a path already has a link, the old key's reverse entry is dropped first, so a path
    // whose key changes does not leave the previous key looking linked. The row is replaced by a
    // delete followed by an insert, and every caller runs this inside a transaction.
    if (const Link old = links.value(link.path); !old.path.isEmpty())
        linkedPath.remove(old.key);
    links.insert(link.path, link);
    linkedPath.insert(link.key, link.path);
    return d.exec(sql::kDeleteLink, {side.kind(), link.path})
        && d.exec(sql::kInsertLink, {side.kind(), link.key.date, link.key.name, link.path, link.etag,
                                     QString::fromLatin1(link.digest), link.uid});
}

bool PartSync::forget(const QString& path)
{
    linkedPath.remove(links.value(path).key);
    links.remove(path);
    return d.exec(sql::kDeleteLink, {side.kind(), path});
}

// Rereads a single record through side.read() with a key filter, so that local matches the
// database after a write; a record no longer found is removed from local.
bool PartSync::refresh(const Key& key)
{
    QHash<Key, Local> one;
    if (!side.read(d, one, &key))
        return false;
    if (one.contains(key))
        local.insert(key, one.value(key));
    else
        local.remove(key);
    return true;
}

// Stops after the first row (the callback returns false) and reads the stored text as UTC. With no
// row the time stays invalid, which lets the server's version win in download().
QDateTime PartSync::changedAt(const Key& key)
{
    QDateTime at;
    d.forEach(sql::kChangedAt, {side.kind(), key.date, key.name}, [&](const db::Row& r) {
        const QDateTime t = QDateTime::fromString(r.text(0), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        at = QDateTime(t.date(), t.time(), QTimeZone::utc());
        return false;
    });
    return at;
}

QString PartSync::noteText(const QStringList& differences, const QString& whose) const
{
    // Stamps the note with the current time and lists the differences, or a generic text when
    // difference() found none.
    return QStringLiteral("【同步冲突 %1】未采用的%2版本：%3")
        .arg(platform::now().toString(QStringLiteral("yyyy-MM-dd HH:mm")), whose,
             differences.isEmpty() ? QStringLiteral("亲属等其他内容不同") : differences.join(QStringLiteral("；")));
}

PartSync::Result PartSync::run(const QString& lastMark, QString& mark)
{
    // The collection's change mark: unchanged since the last whole sync, nothing changed there.
    QVector<DavResource> found;
    DavReply reply = client.propfind(collection, 0, QStringLiteral("<cs:getctag/><d:sync-token/>"), found);
    if (!reply.ok()) {
        if (reply.status == 404)
            error = QStringLiteral("服务器上没有 %1").arg(collection.toString());
        else
            netFailed(reply);
        return Result::Failed;
    }
    // The collection's own response carries the mark. A sync-token is preferred over a ctag, and
    // the path is compared both with and without the trailing slash.
    mark.clear();
    for (const DavResource& r : found)
        if (pathOf(r.href) == collectionPath || pathOf(r.href) + u'/' == collectionPath)
            mark = r.props.value(QStringLiteral("sync-token"), r.props.value(QStringLiteral("getctag")));

    // The comma form returns Failed after dbFailed() has recorded the error and rolled back.
    if (!readLinks() || !side.read(d, local))
        return dbFailed(), Result::Failed;
    // An unconfirmed upload means the server may hold a resource whose ETag is unknown, so the
    // collection must be listed even when the mark is unchanged.
    bool unconfirmed = false;
    for (const Link& link : std::as_const(links))
        unconfirmed = unconfirmed || link.etag.isEmpty();
    // Example: a last mark of "abc", a current mark of "abc" and every link confirmed make listed
    // false, so the stored links stand in for the listing. An empty mark, from a server that gives
    // none, always leads to a listing.
    const bool listed = mark.isEmpty() || mark != lastMark || unconfirmed;
    if (listed) {
        reply = client.propfind(collection, 1, QStringLiteral("<d:getetag/><d:getlastmodified/><d:resourcetype/>"),
                                found);
        if (!reply.ok())
            return netFailed(reply), Result::Failed;
        for (const DavResource& r : found) {
            const QString path = pathOf(r.href);
            const QString etag = r.props.value(QStringLiteral("getetag"));
            // The collection itself, any subcollection and any entry without an ETag are left out
            // of remote.
            if (path == collectionPath || path + u'/' == collectionPath || r.types.contains(QStringLiteral("collection"))
                || etag.isEmpty())
                continue;
            remote.insert(path, {etag, httpTime(r.props.value(QStringLiteral("getlastmodified")))});
        }
    } else {
        // Without a listing, remote copies each link's stored ETag, so changedThere is false
        // everywhere and only local changes produce steps; modified stays invalid.
        for (const Link& link : std::as_const(links))
            remote.insert(link.path, {link.etag, {}});
    }

    QVector<Planned> steps;
    if (!plan(listed, steps))
        return Result::Failed;
    // Progress is asked before each step, and a false answer stops before that step is performed.
    for (int i = 0; i < steps.size(); ++i) {
        if (progress && !progress(i, int(steps.size())))
            return Result::Interrupted;
        if (!perform(steps.at(i)))
            return Result::Failed;
    }
    if (progress)
        progress(int(steps.size()), int(steps.size()));
    return Result::Done;
}

// Each link is classified by whether its record exists here with a digest changed since the last
// agreement, and whether its resource is listed there with a different ETag. For example,
// unchanged here and gone there gives DeleteHere, while gone here and changed there gives
// Download, so a remote edit outlives a local deletion. A change on both sides gives Download,
// which settles the conflict.
bool PartSync::plan(bool listed, QVector<Planned>& steps)
{
    steps.clear();
    int deletionsHere = 0;
    for (const Link& link : std::as_const(links)) {
        const bool here = local.contains(link.key);
        const bool changedHere = here && local.value(link.key).digest != link.digest;
        const bool there = remote.contains(link.path);
        const bool changedThere = there && remote.value(link.path).etag != link.etag;
        Step step;
        // A link without an ETag is an upload that was never confirmed. A listed resource is
        // fetched; failing that, the record here is uploaded again to the same path; failing that,
        // the link is dropped.
        if (link.etag.isEmpty())
            step = there ? Step::Download : here ? Step::Upload : Step::Forget;
        else if (!here && !there)
            step = Step::Forget;
        else if (!here)
            step = changedThere ? Step::Download : Step::DeleteThere;
        else if (!there)
            step = changedHere ? Step::Upload : Step::DeleteHere;
        else if (changedThere)
            step = Step::Download;
        else if (changedHere)
            step = Step::Upload;
        else
            continue;
        deletionsHere += step == Step::DeleteHere;
        steps.push_back({step, link.path, link.key});
    }

    // A collection emptied on the server (or another one behind the same address) would take
    // every record here with it: the user decides.
    if (listed && remote.isEmpty() && deletionsHere > 0) {
        const QString what = side.kind() == sql::kFriendsKind ? QStringLiteral("通讯录") : QStringLiteral("日历");
        if (!ui::askYesNo(QStringLiteral("服务器上的%1是空的。\r\n要同时删除本机已同步过的 %2 条内容吗？\r\n"
                                         "（选“否”则把本机的内容重新上传到服务器）")
                              .arg(what)
                              .arg(deletionsHere))) {
            // Answering no drops every link of this kind and plans again. With no links left,
            // nothing is deleted here and every local record becomes a fresh upload.
            if (!d.exec(sql::kDeleteLinksOfKind, {side.kind()}))
                return dbFailed();
            links.clear();
            linkedPath.clear();
            return plan(listed, steps);
        }
    }

    // Unlinked resources are downloaded; their key is known only after parsing.
    for (auto it = remote.cbegin(); it != remote.cend(); ++it)
        if (!links.contains(it.key()))
            steps.push_back({Step::Download, it.key(), {}});
    // New records last: a download above may have found one of them on the server already.
    QList<Key> fresh;
    for (auto it = local.cbegin(); it != local.cend(); ++it)
        if (!linkedPath.contains(it.key()))
            fresh << it.key();
    // Sorting by date, then name, uploads new records in a stable order.
    std::sort(fresh.begin(), fresh.end(), [](const Key& a, const Key& b) {
        return std::tie(a.date, a.name) < std::tie(b.date, b.name);
    });
    for (const Key& key : fresh)
        steps.push_back({Step::Upload, QString(), key});
    return true;
}

bool PartSync::perform(const Planned& step)
{
    switch (step.step) {
    case Step::Download:
        return download(step.path, 0);
    case Step::Upload:
        // A new record a download has linked meanwhile is in step already.
        if (step.path.isEmpty() && linkedPath.contains(step.key))
            return true;
        return upload(step.key, 0);
    case Step::DeleteThere:
        return deleteThere(links.value(step.path));
    case Step::DeleteHere:
        return deleteHere(links.value(step.path));
    case Step::Forget:
        // dbFailed() returns false, so a failed forget fails the step.
        return forget(step.path) || dbFailed();
    }
    return true;
}

// Fetches one resource, parses it, writes it here and updates the link. depth counts how often a
// download and an upload have bounced off each other for the same record, and upload() stops once
// it passes two.
bool PartSync::download(const QString& path, int depth)
{
    const DavReply reply = client.send("GET", urlOf(path));
    if (reply.status == 404)
        return true; // gone meanwhile: the next sync sees it
    if (!reply.ok())
        return netFailed(reply);
    // A payload the side refuses is noted in the summary and skipped without failing the sync.
    Parsed parsed = side.parse(reply.body);
    if (!parsed.refusal.isEmpty()) {
        summary.refused << parsed.label + QStringLiteral("：") + parsed.refusal;
        return true;
    }
    // The link that existed before this download, if any; a UID missing from the payload is taken
    // from it.
    const std::optional<Link> link = links.contains(path) ? std::optional(links.value(path)) : std::nullopt;
    if (parsed.uid.isEmpty() && link)
        parsed.uid = link->uid;
    // When another path is already linked to the parsed key, two server resources describe one
    // record; the second one is skipped rather than overwriting the first.
    if (const QString other = linkedPath.value(parsed.key); !other.isEmpty() && other != path) {
        summary.refused << parsed.label + QStringLiteral("：与服务器上的另一条内容重复");
        return true;
    }
    const QString etag = reply.etag.isEmpty() ? remote.value(path).etag : QString::fromUtf8(reply.etag);
    // When linked, the record here is found by the link's key, because the server's version may
    // carry a different key; otherwise it is found by the parsed key.
    const Key hereKey = link ? link->key : parsed.key;
    const bool here = local.contains(hereKey);
    const QByteArray digestBefore = local.value(hereKey).digest;
    // An unlinked record with the same key counts as changed here, so a first download over an
    // existing local record is handled as a conflict unless the contents turn out equal.
    const bool changedHere = here && (!link || digestBefore != link->digest);
    // A restored record was deleted here after a confirmed sync while the server changed it, which
    // is why plan() chose Download.
    const bool restored = link && !here && !link->etag.isEmpty();
    // Read before the record is written anew, which notes a change of its own.
    const QDateTime hereAt = changedHere ? changedAt(hereKey) : QDateTime();

    // before keeps the stored values of the record here, used to describe the losing side. apply()
    // runs inside a transaction so that a refusal or a lost conflict can be rolled back.
    QVariantList before;
    if ((here && !side.stored(d, hereKey, before)) || !d.begin())
        return dbFailed();
    QString refusal;
    // apply() replaces the record here if there is one, otherwise the linked key, even when that
    // record was deleted here.
    const std::optional<Key> old = here ? std::optional(hereKey) : link ? std::optional(link->key) : std::nullopt;
    if (!side.apply(d, parsed, old, refusal))
        return dbFailed();
    if (!refusal.isEmpty()) {
        d.rollback();
        summary.refused << parsed.label + QStringLiteral("：") + refusal;
        return true;
    }
    // Both keys are refreshed, because the parsed key differs from hereKey when the server's
    // version changed the key.
    if (!refresh(parsed.key) || !refresh(hereKey))
        return dbFailed();
    const QByteArray digestAfter = local.value(parsed.key).digest;
    // There is no conflict when nothing changed here, or when applying the server's version left
    // the digest as it was, meaning both sides made the same change.
    if (!changedHere || digestAfter == digestBefore) {
        if (!setLink({parsed.key, path, etag, digestAfter, parsed.uid}) || !d.commit())
            return dbFailed();
        if (!changedHere)
            ++summary.received;
        if (restored)
            summary.conflicts << QStringLiteral("%1：本机已删除，服务器上又有修改，已恢复").arg(parsed.label);
        return true;
    }

    // Changed on both sides: the newer change wins, the other is kept in the winner's notes.
    // The time the copy just read was last changed; the listing's when the answer names none.
    QDateTime thereAt = httpTime(QString::fromLatin1(reply.lastModified));
    if (!thereAt.isValid())
        thereAt = remote.value(path).modified;
    // The server wins ties and wins whenever either time is unknown; for example, a change here at
    // 10:00 UTC against one there at 09:59 keeps the local version.
    const bool thereWins = !hereAt.isValid() || !thereAt.isValid() || thereAt >= hereAt;
    Key winner = parsed.key;
    if (thereWins) {
        // The server's version is already applied; the local values it replaced are described in
        // its note.
        if (!side.addNote(d, parsed.key, noteText(side.difference(before, parsed.record), QStringLiteral("本机"))))
            return dbFailed();
        summary.conflicts << QStringLiteral("%1：两边都有修改，采用了较新的服务器版本，本机的版本记在备注中")
                                 .arg(side.label(hereKey));
    } else {
        // The rollback undoes apply() and keeps the local record; a new transaction adds the
        // server version's differences to that record's note.
        d.rollback();
        if (!d.begin()
            || !side.addNote(d, hereKey, noteText(side.difference(parsed.record, before), QStringLiteral("服务器上的"))))
            return dbFailed();
        winner = hereKey;
        summary.conflicts << QStringLiteral("%1：两边都有修改，采用了较新的本机版本，服务器上的版本记在备注中")
                                 .arg(side.label(hereKey));
    }
    // The winner, with its note, goes back to the server: the link's digest says it changed here.
    if (!setLink({winner, path, etag, QByteArray(), parsed.uid}) || !d.commit())
        return dbFailed();
    if (!refresh(parsed.key) || !refresh(hereKey))
        return dbFailed();
    // The empty digest marks the winner as changed here. Uploading now with the fetched ETag in
    // If-Match pushes the winner, and a 412 starts another round with depth raised.
    return upload(winner, depth + 1);
}

bool PartSync::upload(const Key& key, int depth)
{
    // A record deleted here in the meantime is skipped.
    if (!local.contains(key))
        return true;
    // After repeated 412 answers the record is left for the next sync instead of looping.
    if (depth > 2) {
        summary.refused << side.label(key) + QStringLiteral("：服务器上的内容在同步时一再改变，下次再同步");
        return true;
    }
    const Local record = local.value(key);
    const QString known = linkedPath.value(key);
    // A record not yet linked gets a path in the collection built from newName() and the side's
    // extension; an existing link keeps its path, ETag and UID.
    Link link = known.isEmpty() ? Link{key, collectionPath + newName(key) + side.extension(), {}, {}, {}} : links.value(known);
    if (link.uid.isEmpty())
        link.uid = newName(key) + QStringLiteral("@velnori");
    const bool create = link.etag.isEmpty();
    if (known.isEmpty() && (!d.begin() || !setLink(link) || !d.commit()))
        return dbFailed(); // noted first: an interruption after the upload is recognised next time

    // With no known ETag, If-None-Match * makes an existing resource at that path answer 412
    // instead of being overwritten. Otherwise If-Match refuses the PUT when the resource changed
    // there since the last agreement.
    const DavReply reply = client.send("PUT", urlOf(link.path), withUid(record.payload, link.uid),
                                       {{"Content-Type", side.contentType()},
                                        create ? QPair<QByteArray, QByteArray>{"If-None-Match", "*"}
                                               : QPair<QByteArray, QByteArray>{"If-Match", link.etag.toUtf8()}});
    if (reply.status == 412)
        return download(link.path, depth + 1); // changed (or made) there meanwhile
    // These statuses mean the server refuses this content; the refusal is noted and the sync moves
    // on to the next step.
    if (reply.status == 400 || reply.status == 403 || reply.status == 409 || reply.status == 415) {
        summary.refused << side.label(key) + QStringLiteral("：服务器不接受（%1）").arg(reply.status);
        return true;
    }
    if (!reply.ok())
        return netFailed(reply);
    link.etag = QString::fromUtf8(reply.etag);
    if (link.etag.isEmpty()) {
        // Not every server names the new ETag in its answer: ask for it.
        QVector<DavResource> found;
        // If this PROPFIND fails, the ETag stays empty and the link stays unconfirmed, so the next
        // sync lists the collection again.
        client.propfind(urlOf(link.path), 0, QStringLiteral("<d:getetag/>"), found);
        for (const DavResource& r : found)
            link.etag = r.props.value(QStringLiteral("getetag"));
    }
    // The digest of the record as sent becomes the agreed state.
    link.digest = record.digest;
    if (!d.begin() || !setLink(link) || !d.commit())
        return dbFailed();
    ++summary.sent;
    return true;
}

bool PartSync::deleteThere(const Link& link)
{
    // If-Match makes the server refuse the delete when the resource changed since the last
    // agreement. A 404 counts as done, because the resource is gone either way.
    const DavReply reply = client.send("DELETE", urlOf(link.path), {}, {{"If-Match", link.etag.toUtf8()}});
    if (reply.status == 412)
        return download(link.path, 1); // changed there meanwhile: the change is kept
    if (!reply.ok() && reply.status != 404)
        return netFailed(reply);
    if (!d.begin() || !forget(link.path) || !d.commit())
        return dbFailed();
    ++summary.deletedThere;
    return true;
}

bool PartSync::deleteHere(const Link& link)
{
    // Removes the record and its link in one transaction, then drops the record from local.
    if (!d.begin() || !side.remove(d, link.key) || !forget(link.path) || !d.commit() || !refresh(link.key))
        return dbFailed();
    ++summary.deletedHere;
    return true;
}

} // namespace

bool SyncEngine::run(Summary& summary, const Progress& progress)
{
    // Clears the reported state, so each call starts afresh.
    m_error.clear();
    m_accountRefused = false;
    m_untrusted.clear();
    db::Db d;
    Settings s;
    bool found = false;
    if (!d.ok() || !readSettings(d, s, found)) {
        m_error = d.error().description;
        return false;
    }
    if (!found || s.server.isEmpty()) {
        m_error = QStringLiteral("还没有设置同步服务器");
        return false;
    }
    DavClient client(s.account, s.password, s.trustedCertificate);
    // Copies the client's refused flag and untrusted certificate along with the error; syncNow()
    // uses these to decide whether to retry.
    auto failed = [&](const QString& error) {
        m_error = error;
        m_accountRefused = client.accountRefused();
        m_untrusted = client.untrustedCertificate();
        return false;
    };

    // The collections are found (or made) the first time.
    if ((s.friends && s.addressBook.isEmpty()) || (s.itinerary && s.calendar.isEmpty())) {
        QVector<DavCollection> books, calendars;
        if (!client.discover(QUrl(s.server), books, calendars))
            return failed(client.error());
        const struct {
            bool wanted;
            QString* url;
            const QVector<DavCollection>& found;
            bool addressBook;
            const char* folder;
            QString name;
        } parts[] = {{s.friends, &s.addressBook, books, true, "velnori-contacts/", QStringLiteral("Velnori 通讯录")},
                     {s.itinerary, &s.calendar, calendars, false, "velnori-itinerary/", QStringLiteral("Velnori 行程")}};
        for (const auto& part : parts) {
            if (!part.wanted || !part.url->isEmpty())
                continue;
            if (!part.found.isEmpty()) {
                *part.url = part.found.constFirst().url.toString();
                continue;
            }
            const QUrl made = client.home().resolved(QUrl(QString::fromLatin1(part.folder)));
            if (!client.makeCollection(made, part.addressBook, part.name))
                return failed(client.error());
            *part.url = made.toString();
        }
        // The settings are written and then read back, so the URLs and marks used below come from
        // the stored state.
        if (!writeSettings(d, s) || !readSettings(d, s, found))
            return failed(d.error().description);
    }

    FriendSide friends;
    EntrySide entries;
    const struct {
        bool wanted;
        Side* side;
        QString url;
        QString mark;
        const QString& setMark;
    } parts[] = {{s.friends, &friends, s.addressBook, s.addressBookMark, sql::kSetAddressBookMark},
                 {s.itinerary, &entries, s.calendar, s.calendarMark, sql::kSetCalendarMark}};
    for (const auto& part : parts) {
        if (!part.wanted)
            continue;
        // Each part gets its own PartSync sharing the database, client, summary and progress;
        // progress counts restart for each part.
        PartSync sync(d, client, *part.side, QUrl(part.url), summary, progress);
        QString mark;
        // An interruption returns success with the summary flagged and skips the remaining part. A
        // failure stops at once, while the work already committed by earlier steps stays.
        switch (sync.run(part.mark, mark)) {
        case PartSync::Result::Failed:
            return failed(sync.error);
        case PartSync::Result::Interrupted:
            summary.interrupted = true;
            return true;
        case PartSync::Result::Done:
            // The mark read before the listing: whatever changed there since is seen next time.
            if (!d.exec(part.setMark, {mark}))
                return failed(d.error().description);
            break;
        }
    }
    return true;
}

// Shows at most 20 lines per list, followed by the full count; for example, 25 conflicts show the
// first 20 and then a line giving 25.
QString summaryText(const Summary& s)
{
    QString text = s.interrupted ? QStringLiteral("同步已中断，下次同步时继续。\n") : QStringLiteral("同步完成。\n");
    text += QStringLiteral("发送 %1 条，接收 %2 条，冲突 %3 条。").arg(s.sent).arg(s.received).arg(s.conflicts.size());
    if (s.deletedThere || s.deletedHere)
        text += QStringLiteral("\n删除：服务器上 %1 条，本机 %2 条。").arg(s.deletedThere).arg(s.deletedHere);
    constexpr int kListed = 20;
    auto list = [&](const QString& heading, const QStringList& lines) {
        if (lines.isEmpty())
            return;
        text += QStringLiteral("\n\n") + heading + u'\n' + lines.mid(0, kListed).join(u'\n');
        if (lines.size() > kListed)
            text += QStringLiteral("\n……等 %1 条").arg(lines.size());
    };
    list(QStringLiteral("冲突："), s.conflicts);
    list(QStringLiteral("未能同步："), s.refused);
    return text;
}

void syncNow(QWidget* parent)
{
    Settings settings;
    bool found = false;
    if (!ui::runCommand([&](db::Db& d) { return readSettings(d, settings, found); }))
        return;
    // When no server is stored, the settings editor opens first, and the sync is dropped if that
    // editor returns false.
    if ((!found || settings.server.isEmpty()) && !editSettings(parent))
        return;

    // The 0-to-0 range shows a busy bar until progress sets a maximum. Window modality blocks the
    // parent, while processEvents() keeps the dialog and its stop button responsive.
    QProgressDialog bar(QStringLiteral("正在同步……"), QStringLiteral("停止"), 0, 0, parent);
    bar.setObjectName(QStringLiteral("PrgSync"));
    bar.setWindowTitle(QStringLiteral("立即同步"));
    bar.setWindowModality(Qt::WindowModal);
    bar.setMinimumDuration(0);
    const Progress progress = [&bar](int done, int total) {
        bar.setMaximum(total);
        bar.setValue(done);
        QCoreApplication::processEvents();
        return !bar.wasCanceled();
    };
    // At most two attempts: the second runs only after the user has trusted the certificate
    // reported by the first and it has been stored in the settings.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Summary summary;
        SyncEngine engine;
        bar.show();
        const bool done = engine.run(summary, progress);
        bar.hide();
        if (done) {
            ui::info(summaryText(summary));
            return;
        }
        const QString untrusted = engine.untrustedCertificate();
        if (attempt == 0 && !untrusted.isEmpty()) {
            if (!ui::askYesNo(QStringLiteral("同步服务器的证书不是由受信任的机构签发的。\r\n"
                                             "证书指纹（SHA-256）：%1\r\n确定信任此证书吗？")
                                  .arg(untrusted)))
                return;
            // The settings are reread before writing, so only the trusted fingerprint changes.
            const bool stored = ui::runCommand([&](db::Db& d) {
                return readSettings(d, settings, found) && (settings.trustedCertificate = untrusted, writeSettings(d, settings));
            });
            if (!stored)
                return;
            continue;
        }
        QString text = engine.error();
        if (engine.accountRefused())
            text += QStringLiteral("\n请在“同步设置”中检查帐号和密码。");
        // A partial summary is appended when some work was done before the failure.
        if (summary.sent || summary.received || summary.deletedThere || summary.deletedHere)
            text += QStringLiteral("\n\n") + summaryText(summary);
        ui::warn(text);
        return;
    }
}

} // namespace davsync
