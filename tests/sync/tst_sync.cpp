// Two-way sync of the friends and the itinerary with a real CardDAV/CalDAV server (Radicale,
// started by tests/sync/radicale.cmake). What the server holds is read from its storage
// folder, independently of the program's own client.

#include "support/driver.h"
#include "support/testenv.h"
#include "sync/davclient.h"
#include "sync/syncengine.h"
#include "sync/syncsettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTcpServer>
#include <QtTest>

namespace {

using test::count;
using test::exec;
using test::value;

// The Radicale peer: where it listens and the storage folder it keeps its collections in.
struct DavPeer {
    QString dir;
    int plainPort = 0;
    int tlsPort = 0;
    QString fingerprint;

    static DavPeer find()
    {
        DavPeer peer;
        peer.dir = qEnvironmentVariable("VELNORI_DAV_PEER");
        QFile ports(peer.dir + QStringLiteral("/ports"));
        QFile cert(peer.dir + QStringLiteral("/cert.pem"));
        if (peer.dir.isEmpty() || !ports.open(QIODevice::ReadOnly) || !cert.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> numbers = ports.readAll().trimmed().split(' ');
        peer.plainPort = numbers.value(0).toInt();
        peer.tlsPort = numbers.value(1).toInt();
        peer.fingerprint =
            QString::fromLatin1(QSslCertificate(cert.readAll()).digest(QCryptographicHash::Sha256).toHex());
        return peer;
    }
    QString url(bool tls = false) const
    {
        return tls ? QStringLiteral("https://127.0.0.1:%1/").arg(tlsPort)
                   : QStringLiteral("http://127.0.0.1:%1/").arg(plainPort);
    }
};

const QString kBook = QStringLiteral("velnori-contacts");
const QString kCalendar = QStringLiteral("velnori-itinerary");

const QString kInsertFriend = QStringLiteral("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
const QString kInsertEntry = QStringLiteral("INSERT INTO 行程计划 VALUES (?,?,?,?,?,?)");

void addFriend(const QString& name, const QString& phone, int hidden = 0, const QString& mail = QStringLiteral("  "))
{
    exec(kInsertFriend, {name, QStringLiteral("男"), phone, QStringLiteral("  "), QStringLiteral("  "),
                         QStringLiteral("星河公司"), QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("  "),
                         QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("1990-05-01"),
                         QStringLiteral("金牛座"), QStringLiteral("  "), mail, QStringLiteral("老同学"), hidden, 1});
}

void addEntry(const QString& date, const QString& title, const QString& place, int personal = 0)
{
    exec(kInsertEntry, {date, title, place, QStringLiteral("带上资料"), personal, 1});
}

// Everything the sync may touch here, as text: compared before and after a failed sync.
QString localData()
{
    QStringList out;
    for (const QString& table : {QStringLiteral("亲友资料"), QStringLiteral("亲属资料"), QStringLiteral("行程计划"),
                                 QStringLiteral("电子信箱"), QStringLiteral("同步对照")})
        for (const QVariantList& row : test::rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2").arg(table))) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            out << table + u':' + cells.join(u'|');
        }
    return out.join(u'\n');
}

} // namespace

class TstSync : public QObject {
    Q_OBJECT

    DavPeer peer;

    // A fresh start for a user on the server: both collections gone.
    void clearServer(const QString& user)
    {
        davsync::DavClient client(user, QStringLiteral("secret"), {});
        for (const QString& name : {kBook, kCalendar})
            client.send("DELETE", QUrl(peer.url() + user + u'/' + name + u'/'));
    }

    void useServer(const QString& user, const QString& password = QStringLiteral("secret"), bool tls = false)
    {
        davsync::Settings s;
        s.server = peer.url(tls);
        s.account = user;
        s.password = password;
        db::Db d;
        QVERIFY(davsync::writeSettings(d, s));
    }

    davsync::Summary syncOnce(const davsync::Progress& progress = {})
    {
        davsync::Summary summary;
        davsync::SyncEngine engine;
        const bool done = engine.run(summary, progress);
        if (!done)
            qWarning("sync failed: %s", qPrintable(engine.error()));
        [&] { QVERIFY(done); }();
        return summary;
    }

    QString folder(const QString& user, const QString& collection) const
    {
        return peer.dir + QStringLiteral("/storage/collection-root/") + user + u'/' + collection;
    }

    // The resources the server keeps in a collection, by file name.
    QMap<QString, QString> serverItems(const QString& user, const QString& collection) const
    {
        QMap<QString, QString> out;
        QDir dir(folder(user, collection));
        for (const QString& name : dir.entryList({QStringLiteral("*.vcf"), QStringLiteral("*.ics")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out.insert(name, QString::fromUtf8(f.readAll()));
        }
        return out;
    }

    // The one resource holding the text; its file name in name.
    QString serverItem(const QString& user, const QString& collection, const QString& holding, QString* name = nullptr)
    {
        const QMap<QString, QString> items = serverItems(user, collection);
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            if (it.value().contains(holding)) {
                if (name)
                    *name = it.key();
                return it.value();
            }
        return {};
    }

    // What a phone does: writes a resource into a collection.
    void putOnServer(const QString& user, const QString& collection, const QString& name, const QString& body)
    {
        davsync::DavClient client(user, QStringLiteral("secret"), {});
        const davsync::DavReply reply =
            client.send("PUT", QUrl(peer.url() + user + u'/' + collection + u'/' + name), body.toUtf8(),
                        {{"Content-Type", collection == kBook ? "text/vcard" : "text/calendar"}});
        QVERIFY2(reply.ok(), qPrintable(QString::number(reply.status)));
    }

    void deleteOnServer(const QString& user, const QString& collection, const QString& name)
    {
        davsync::DavClient client(user, QStringLiteral("secret"), {});
        QVERIFY(client.send("DELETE", QUrl(peer.url() + user + u'/' + collection + u'/' + name)).ok());
    }

    // A resource changed as a phone would: one text replaced by another.
    void editOnServer(const QString& user, const QString& collection, const QString& holding, const QString& from,
                      const QString& to)
    {
        QString name;
        QString body = serverItem(user, collection, holding, &name);
        QVERIFY2(body.contains(from), qPrintable(body));
        putOnServer(user, collection, name, body.replace(from, to));
    }

private slots:
    void initTestCase()
    {
        peer = DavPeer::find();
        if (peer.dir.isEmpty())
            QSKIP("the CardDAV/CalDAV peer did not start (see tests/sync/radicale.cmake)");
    }

    // The first sync finds no collection, makes both, and uploads every ordinary friend and
    // entry; hidden and private records stay here. A second sync has nothing to do.
    void firstSyncUploadsEverything()
    {
        test::TestEnv env;
        clearServer(QStringLiteral("u1"));
        addFriend(QStringLiteral("张伟"), QStringLiteral("13800000001"), 0, QStringLiteral("zhang@example.com"));
        addFriend(QStringLiteral("李娜"), QStringLiteral("13800000002"));
        addFriend(QStringLiteral("王秘"), QStringLiteral("13800000003"), 1);
        exec(QStringLiteral("INSERT INTO 亲属资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
             {QStringLiteral("张伟"), QStringLiteral("张小伟"), QStringLiteral("男"), QStringLiteral("儿子"), QStringLiteral(" "),
              QStringLiteral(" "), QStringLiteral("13900000009"), QStringLiteral(" "), QStringLiteral(" "),
              QStringLiteral("2015-06-01"), QStringLiteral("双子座"), 0});
        addEntry(QStringLiteral("2026-12-20"), QStringLiteral("年终总结会"), QStringLiteral("三楼会议室"));
        addEntry(QStringLiteral("2026-12-24"), QStringLiteral("平安夜聚餐"), QStringLiteral("老地方"));
        addEntry(QStringLiteral("2026-12-25"), QStringLiteral("私人体检"), QStringLiteral("医院"), 1);
        useServer(QStringLiteral("u1"));

        davsync::Summary s = syncOnce();
        QCOMPARE(s.sent, 4);
        QCOMPARE(s.received, 0);
        QVERIFY(s.conflicts.isEmpty() && s.refused.isEmpty());

        const QMap<QString, QString> cards = serverItems(QStringLiteral("u1"), kBook);
        const QMap<QString, QString> events = serverItems(QStringLiteral("u1"), kCalendar);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(events.size(), 2);
        const QString zhang = serverItem(QStringLiteral("u1"), kBook, QStringLiteral("FN:张伟"));
        QVERIFY(zhang.contains(QStringLiteral("13800000001")));
        QVERIFY(zhang.contains(QStringLiteral("亲属：张小伟")));
        QVERIFY(zhang.contains(QStringLiteral("UID:")));
        QVERIFY(serverItem(QStringLiteral("u1"), kBook, QStringLiteral("王秘")).isEmpty());
        QVERIFY(serverItem(QStringLiteral("u1"), kCalendar, QStringLiteral("SUMMARY:年终总结会")).contains(QStringLiteral("三楼会议室")));
        QVERIFY(serverItem(QStringLiteral("u1"), kCalendar, QStringLiteral("私人体检")).isEmpty());

        // Links with the ETags the server gave; the collections found are kept in the settings.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 同步对照 WHERE 标签 <> ''")), 4);
        QVERIFY(value(QStringLiteral("SELECT 通讯录 FROM 同步设置")).endsWith(QStringLiteral("/u1/") + kBook + u'/'));
        QVERIFY(value(QStringLiteral("SELECT 日历 FROM 同步设置")).endsWith(QStringLiteral("/u1/") + kCalendar + u'/'));

        const QString before = localData();
        s = syncOnce();
        QCOMPARE(s.sent + s.received + s.deletedHere + s.deletedThere, 0);
        QCOMPARE(localData(), before);
        QCOMPARE(serverItems(QStringLiteral("u1"), kBook), cards);
    }
};

QTEST_MAIN(TstSync)
#include "tst_sync.moc"
