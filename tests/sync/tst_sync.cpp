// Two-way sync of the friends and the itinerary with a real CardDAV/CalDAV server (Radicale,
// started by tests/sync/radicale.cmake). What the server holds is read from its storage
// folder, independently of the program's own client.

#include "support/driver.h"
#include "support/testenv.h"
#include "sync/davclient.h"
#include "sync/syncengine.h"
#include "sync/syncsettings.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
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
    // Folder named by VELNORI_DAV_PEER; it stays empty when the peer cannot be found, and
    // initTestCase then skips every test.
    QString dir;
    int plainPort = 0;
    int tlsPort = 0;
    // The SHA-256 digest of the peer's certificate as lowercase hex, the form compared with what
    // the engine reports as untrusted and stored as trusted.
    QString fingerprint;

    // Reads "<plain> <tls>" from the ports file, plain port first; with "5232 5233" plainPort is
    // 5232 and tlsPort 5233. A missing variable, ports file or certificate gives a default peer
    // whose empty dir signals absence.
    static DavPeer find()
    {
        DavPeer peer;
        peer.dir = qEnvironmentVariable("VELNORI_DAV_PEER");
        QFile ports(peer.dir + QStringLiteral("/ports"));
        QFile cert(peer.dir + QStringLiteral("/cert.pem"));
        if (peer.dir.isEmpty() || !ports.open(QIODevice::ReadOnly) || !cert.open(QIODevice::ReadOnly))
            return {};
        // value(i) yields an empty array for a missing number, so a file holding only one port
        // leaves tlsPort at 0.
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

// Collection names the engine is expected to create under each user; serverItems and folder look
// for these very names in the storage.
const QString kBook = QStringLiteral("velnori-contacts");
const QString kCalendar = QStringLiteral("velnori-itinerary");

// Eighteen placeholders, one per value addFriend passes; the values follow the table's column
// order, not names.
const QString kInsertFriend = QStringLiteral("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
const QString kInsertEntry = QStringLiteral("INSERT INTO 行程计划 VALUES (?,?,?,?,?,?)");

// Inserts a friend with fixed values in every field but name, phone, the hidden flag and mail. The
// last but one value is `hidden`; firstSyncUploadsEverything shows a friend with 1 there is never
// sent to the server.
void addFriend(const QString& name, const QString& phone, int hidden = 0, const QString& mail = QStringLiteral("  "))
{
    exec(kInsertFriend, {name, QStringLiteral("男"), phone, QStringLiteral("  "), QStringLiteral("  "),
                         QStringLiteral("星河公司"), QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("  "),
                         QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("1990-05-01"),
                         QStringLiteral("金牛座"), QStringLiteral("  "), mail, QStringLiteral("老同学"), hidden, 1});
}

// Inserts an itinerary entry; the fifth value is `personal`, and an entry with 1 there stays off
// the server in firstSyncUploadsEverything.
void addEntry(const QString& date, const QString& title, const QString& place, int personal = 0)
{
    exec(kInsertEntry, {date, title, place, QStringLiteral("带上资料"), personal, 1});
}

// Everything the sync may touch here, as text: compared before and after a failed sync.
QString localData()
{
    // Rows are ordered by their first two columns so two reads of unchanged data give the same
    // text; each line starts with its table name, so a row moving between tables also shows up.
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

// Each slot builds its own TestEnv, so every case begins with a fresh working database; the tests
// that talk to the server first remove their user's collections with clearServer, giving them an
// empty server too.
class TstSync : public QObject {
    Q_OBJECT

    DavPeer peer;

    // A fresh start for a user on the server: both collections gone.
    void clearServer(const QString& user)
    {
        // The DELETE replies are not looked at, so a collection that does not exist yet leaves the
        // start as clean as one that does.
        davsync::DavClient client(user, QStringLiteral("secret"), {});
        for (const QString& name : {kBook, kCalendar})
            client.send("DELETE", QUrl(peer.url() + user + u'/' + name + u'/'));
    }

    // Stores only server, account and password; the collection addresses are left for the engine
    // to find, and firstSyncUploadsEverything checks it stored them.
    void useServer(const QString& user, const QString& password = QStringLiteral("secret"), bool tls = false)
    {
        davsync::Settings s;
        s.server = peer.url(tls);
        s.account = user;
        s.password = password;
        db::Db d;
        QVERIFY(davsync::writeSettings(d, s));
    }

    // Runs one full sync with an optional progress callback; on failure the engine's error is
    // printed and the test marked failed, yet the summary so far is still returned.
    davsync::Summary syncOnce(const davsync::Progress& progress = {})
    {
        davsync::Summary summary;
        davsync::SyncEngine engine;
        const bool done = engine.run(summary, progress);
        if (!done)
            qWarning("sync failed: %s", qPrintable(engine.error()));
        // QVERIFY returns with no value when it fails; the void lambda lets it be used inside a
        // function that returns a Summary.
        [&] { QVERIFY(done); }();
        return summary;
    }

    // The path of a collection inside Radicale's storage, read straight from disk so the result
    // does not depend on the program's own client.
    QString folder(const QString& user, const QString& collection) const
    {
        return peer.dir + QStringLiteral("/storage/collection-root/") + user + u'/' + collection;
    }

    // The resources the server keeps in a collection, by file name.
    QMap<QString, QString> serverItems(const QString& user, const QString& collection) const
    {
        // Keyed by file name, so iteration follows name order; only .vcf and .ics files count, and
        // a missing folder gives an empty map.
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
        // Returns the first resource, in file-name order, whose text contains `holding`; an empty
        // string means none does, which tests use to show a record is absent.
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
        // The Content-Type follows the collection: vCard for kBook, calendar data for every other
        // name. A failed PUT prints the HTTP status.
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
        // Looks the resource up by its text, then writes the changed body back under the same file
        // name, so the server sees an edit rather than a new resource.
        QString body = serverItem(user, collection, holding, &name);
        // Stops with the whole body printed when `from` is not in it, since replacing nothing
        // would write back an unchanged resource.
        QVERIFY2(body.contains(from), qPrintable(body));
        putOnServer(user, collection, name, body.replace(from, to));
    }

    // A user's fresh start: both collections emptied on the server; here 张伟 and, with
    // `entry`, the year-end meeting.
    void start(const QString& user, bool entry = true)
    {
        // Order matters: the server is emptied before the local rows exist, so no earlier run's
        // resources mix with this one's.
        clearServer(user);
        addFriend(QStringLiteral("张伟"), QStringLiteral("13800000001"));
        if (entry)
            addEntry(QStringLiteral("2026-12-20"), QStringLiteral("年终总结会"), QStringLiteral("三楼会议室"));
    }

    // The same with the user's account set, and a first sync that puts both on the server.
    void startSynced(const QString& user, bool entry = true)
    {
        // After this the server holds one card and, with `entry`, one event, and every local
        // record has its link.
        start(user, entry);
        useServer(user);
        syncOnce();
    }

    // A further sync finds nothing left to do on either side.
    void settled()
    {
        // Adds up every count the summary keeps; any non-zero total means the previous sync left
        // something unmatched.
        const davsync::Summary again = syncOnce();
        QCOMPARE(again.sent + again.received + again.deletedHere + again.deletedThere + again.conflicts.size(), 0);
    }

    // The record start() writes, 张伟 or the year-end meeting: its collection and the line that
    // finds its resource there.
    struct Record {
        QString collection;
        QString holding;
    };
    // Picks the kBook card of 张伟 or the kCalendar event of the year-end meeting, with the line
    // that finds that resource among the server items.
    static Record record(bool friendRecord)
    {
        return friendRecord ? Record{kBook, QStringLiteral("FN:张伟")} : Record{kCalendar, QStringLiteral("SUMMARY:年终总结会")};
    }

    // Cases for a friend and for an itinerary entry, each with `flag` set ("<record><yes>") and
    // not ("<record><no>").
    static void recordCases(const char* flag, const char* yes, const char* no)
    {
        // Gives four rows, friend or entry each with the flag true and false; the row name is the
        // kind plus the matching text, e.g. "friend" + " deleted here".
        QTest::addColumn<bool>("friendRecord");
        QTest::addColumn<bool>(flag);
        for (const bool friendRecord : {true, false})
            for (const bool set : {true, false})
                QTest::newRow(qPrintable(QLatin1String(friendRecord ? "friend" : "entry") + QLatin1String(set ? yes : no)))
                    << friendRecord << set;
    }

private slots:
    void initTestCase()
    {
        // Every case needs the peer, so it is looked up once for the whole run.
        peer = DavPeer::find();
        if (peer.dir.isEmpty())
            QSKIP("the CardDAV/CalDAV peer did not start (see tests/sync/radicale.cmake)");
    }

    // The first sync finds no collection, makes both, and uploads every ordinary friend and
    // entry; hidden and private records stay here. A second sync has nothing to do.
    void firstSyncUploadsEverything()
    {
        // Three friends, one hidden, and three entries, one personal, so two cards and two events
        // should go up: sent is 2 + 2 = 4.
        test::TestEnv env;
        clearServer(QStringLiteral("u1"));
        addFriend(QStringLiteral("张伟"), QStringLiteral("13800000001"), 0, QStringLiteral("zhang@example.com"));
        addFriend(QStringLiteral("李娜"), QStringLiteral("13800000002"));
        addFriend(QStringLiteral("王秘"), QStringLiteral("13800000003"), 1);
        // 张伟's relative row is expected to travel inside his card, as the line 亲属：张小伟 checked
        // below.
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
        // The collections the engine found are expected stored as full addresses ending in
        // /u1/<collection>/.
        QVERIFY(value(QStringLiteral("SELECT 通讯录 FROM 同步设置")).endsWith(QStringLiteral("/u1/") + kBook + u'/'));
        QVERIFY(value(QStringLiteral("SELECT 日历 FROM 同步设置")).endsWith(QStringLiteral("/u1/") + kCalendar + u'/'));

        // Snapshot of local data before a second sync; that sync must change neither side, checked
        // here and on the server's cards.
        const QString before = localData();
        settled();
        QCOMPARE(localData(), before);
        QCOMPARE(serverItems(QStringLiteral("u1"), kBook), cards);
    }

    // A change, or a new record, on one side arrives on the other; nothing is doubled and the
    // next sync has nothing left to do.
    void changeArrives_data()
    {
        // Six rows: friend and entry, each changed here, changed on the server or newly created on
        // the server.
        QTest::addColumn<bool>("friendRecord");
        QTest::addColumn<QString>("step");
        for (const bool friendRecord : {true, false})
            for (const char* step : {"changed here", "changed there", "new there"})
                QTest::newRow(qPrintable((friendRecord ? QStringLiteral("friend ") : QStringLiteral("entry "))
                                         + QString::fromLatin1(step)))
                    << friendRecord << QString::fromLatin1(step);
    }
    void changeArrives()
    {
        QFETCH(bool, friendRecord);
        QFETCH(QString, step);
        test::TestEnv env;
        const QString user = QStringLiteral("u2");
        startSynced(user);
        // A birthday kept by the Chinese calendar: a card knows nothing of it, the mark stays.
        exec(QStringLiteral("INSERT INTO 农历生日 VALUES ('张伟', '')"));
        const Record r = record(friendRecord);

        if (step == u"changed here") {
            if (friendRecord)
                exec(QStringLiteral("UPDATE 亲友资料 SET 手机 = '13911112222' WHERE 姓名 = '张伟'"));
            else
                exec(QStringLiteral("UPDATE 行程计划 SET 地址 = '五楼大厅' WHERE 标题 = '年终总结会'"));
        } else if (step == u"changed there") {
            // The edit swaps the value start() wrote for the one the local branch uses, so both
            // branches end with the same expected text.
            editOnServer(user, r.collection, r.holding,
                         friendRecord ? QStringLiteral("13800000001") : QStringLiteral("三楼会议室"),
                         friendRecord ? QStringLiteral("13911112222") : QStringLiteral("五楼大厅"));
        } else if (friendRecord) {
            // A card written by another client, with its own UID and a mail address; it should
            // produce a friend and a row in 电子信箱.
            putOnServer(user, kBook, QStringLiteral("phone-1.vcf"),
                        QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:赵敏\r\nN:赵;敏;;;\r\n"
                                       "TEL;TYPE=CELL:13700000000\r\nEMAIL:zhao@example.com\r\nEND:VCARD\r\n"));
        } else {
            // An all-day event with an alarm; the new row is expected to read 大剧院|1|0 across 地址,
            // 提醒 and 标志.
            putOnServer(user, kCalendar, QStringLiteral("phone-2.ics"),
                        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n"
                                       "UID:phone-2\r\nDTSTAMP:20261201T080000Z\r\nDTSTART;VALUE=DATE:20261230\r\n"
                                       "SUMMARY:新年音乐会\r\nLOCATION:大剧院\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                       "TRIGGER:-P1D\r\nDESCRIPTION:新年音乐会\r\nEND:VALARM\r\nEND:VEVENT\r\n"
                                       "END:VCALENDAR\r\n"));
        }
        davsync::Summary s = syncOnce();
        // Only the local change is sent; both server-side steps are received: changed here gives
        // sent 1, received 0, the other two give sent 0, received 1.
        const bool here = step == u"changed here";
        QCOMPARE(s.sent, here ? 1 : 0);
        QCOMPARE(s.received, here ? 0 : 1);
        QVERIFY(s.conflicts.isEmpty() && s.refused.isEmpty());

        if (step == u"new there") {
            if (friendRecord) {
                QCOMPARE(value(QStringLiteral("SELECT 手机 FROM 亲友资料 WHERE 姓名 = '赵敏'")), QStringLiteral("13700000000"));
                QCOMPARE(value(QStringLiteral("SELECT 信箱 FROM 电子信箱 WHERE 名称 = '赵敏'")), QStringLiteral("zhao@example.com"));
            } else {
                QCOMPARE(value(QStringLiteral("SELECT 地址 || '|' || 提醒 || '|' || 标志 FROM 行程计划 WHERE 时间 = '2026-12-30'"
                                              " AND 标题 = '新年音乐会'")),
                         QStringLiteral("大剧院|1|0"));
            }
            // Exactly one link points at a resource from another client, and it has a tag.
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 同步对照 WHERE 地址 LIKE '%phone-%' AND 标签 <> ''")), 1);
        } else if (friendRecord) {
            QCOMPARE(value(QStringLiteral("SELECT 手机 FROM 亲友资料 WHERE 姓名 = '张伟'")), QStringLiteral("13911112222"));
            QVERIFY(serverItem(user, kBook, QStringLiteral("FN:张伟")).contains(QStringLiteral("13911112222")));
        } else {
            QCOMPARE(value(QStringLiteral("SELECT 地址 FROM 行程计划 WHERE 标题 = '年终总结会'")), QStringLiteral("五楼大厅"));
            QVERIFY(serverItem(user, kCalendar, QStringLiteral("SUMMARY:年终总结会")).contains(QStringLiteral("五楼大厅")));
        }
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 农历生日 WHERE 亲友 = '张伟' AND 姓名 = ''")), 1);
        // With a new record on the server, its own kind grows by one: a new card gives two
        // friends, one entry, two cards and one event.
        const int extra = step == u"new there" ? 1 : 0;
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 亲友资料")), 1 + (friendRecord ? extra : 0));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 行程计划")), 1 + (friendRecord ? 0 : extra));
        QCOMPARE(serverItems(user, kBook).size(), 1 + (friendRecord ? extra : 0));
        QCOMPARE(serverItems(user, kCalendar).size(), 1 + (friendRecord ? 0 : extra));
        settled();
    }

    // A deletion on one side arrives on the other: a friend goes with its relatives and its
    // mail-book row.
    void deletionArrives_data() { recordCases("deletedHere", " deleted here", " deleted there"); }
    // Setup: two friends, two entries and 张伟's mail-book and relative rows, all synced, then one
    // record deleted on one side.
    void deletionArrives()
    {
        QFETCH(bool, friendRecord);
        QFETCH(bool, deletedHere);
        test::TestEnv env;
        const QString user = QStringLiteral("u3");
        clearServer(user);
        addFriend(QStringLiteral("张伟"), QStringLiteral("13800000001"), 0, QStringLiteral("zhang@example.com"));
        exec(QStringLiteral("INSERT INTO 电子信箱 VALUES ('张伟', 'zhang@example.com')"));
        exec(QStringLiteral("INSERT INTO 亲属资料 VALUES ('张伟','张小伟','男','儿子',' ',' ',' ',' ',' ','2015-06-01','双子座',0)"));
        addFriend(QStringLiteral("李娜"), QStringLiteral("13800000002"));
        addEntry(QStringLiteral("2026-12-20"), QStringLiteral("年终总结会"), QStringLiteral("三楼会议室"));
        addEntry(QStringLiteral("2026-12-24"), QStringLiteral("平安夜聚餐"), QStringLiteral("老地方"));
        useServer(user);
        syncOnce();

        if (deletedHere) {
            if (friendRecord)
                exec(QStringLiteral("DELETE FROM 亲友资料 WHERE 姓名 = '张伟'"));
            else
                exec(QStringLiteral("DELETE FROM 行程计划 WHERE 标题 = '年终总结会'"));
        } else {
            const Record r = record(friendRecord);
            QString name;
            // The server file of the record is found by its text, since its name is chosen by the
            // sync.
            serverItem(user, r.collection, r.holding, &name);
            deleteOnServer(user, r.collection, name);
        }
        const davsync::Summary s = syncOnce();
        QCOMPARE(s.deletedThere, deletedHere ? 1 : 0);
        QCOMPARE(s.deletedHere, deletedHere ? 0 : 1);
        // A deletion neither sends nor receives anything.
        QCOMPARE(s.sent + s.received, 0);

        if (friendRecord) {
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 亲友资料 WHERE 姓名 = '张伟'")), 0);
            QVERIFY(serverItem(user, kBook, QStringLiteral("FN:张伟")).isEmpty());
            QVERIFY(!serverItem(user, kBook, QStringLiteral("FN:李娜")).isEmpty());
            // The mail-book and relative rows are checked only when the deletion came from the
            // server, the case where the sync itself removes the friend here.
            if (!deletedHere) {
                QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 亲属资料 WHERE 亲友 = '张伟'")), 0);
                QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 电子信箱 WHERE 名称 = '张伟'")), 0);
            }
        } else {
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 行程计划 WHERE 标题 = '年终总结会'")), 0);
            QVERIFY(serverItem(user, kCalendar, QStringLiteral("SUMMARY:年终总结会")).isEmpty());
            QVERIFY(!serverItem(user, kCalendar, QStringLiteral("SUMMARY:平安夜聚餐")).isEmpty());
        }
        // Four links before the deletion, three after: the deleted record's link is gone and no
        // other.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 同步对照")), 3);
    }

    // Changed on both sides: the newer change wins on both sides, and the other version is
    // kept in the winner's notes here and there.
    void conflictGoesToNewerChange_data() { recordCases("newerHere", ", newer here", ", newer there"); }
    void conflictGoesToNewerChange()
    {
        QFETCH(bool, friendRecord);
        QFETCH(bool, newerHere);
        test::TestEnv env;
        const QString user = QStringLiteral("u4");
        startSynced(user);

        const Record r = record(friendRecord);
        const QString mine = friendRecord ? QStringLiteral("13911111111") : QStringLiteral("本机写的地点");
        const QString theirs = friendRecord ? QStringLiteral("13922222222") : QStringLiteral("手机写的地点");
        // The local value and the server value both replace the same original, so each side holds
        // a different change of the same field.
        exec(friendRecord ? QStringLiteral("UPDATE 亲友资料 SET 手机 = ? WHERE 姓名 = '张伟'")
                          : QStringLiteral("UPDATE 行程计划 SET 地址 = ? WHERE 标题 = '年终总结会'"),
             {mine});
        editOnServer(user, r.collection, r.holding,
                     friendRecord ? QStringLiteral("13800000001") : QStringLiteral("三楼会议室"), theirs);
        // When the change here was made: long before, or long after, the one on the server.
        exec(QStringLiteral("UPDATE 同步修改 SET 修改 = ?"),
             {newerHere ? QStringLiteral("2100-01-01 00:00:00") : QStringLiteral("2000-01-01 00:00:00")});

        const davsync::Summary s = syncOnce();
        // Exactly one conflict, and its message names which version was taken.
        QCOMPARE(s.conflicts.size(), 1);
        QVERIFY2(s.conflicts.constFirst().contains(newerHere ? QStringLiteral("采用了较新的本机版本")
                                                             : QStringLiteral("采用了较新的服务器版本")),
                 qPrintable(s.conflicts.constFirst()));
        const QString winner = newerHere ? mine : theirs;
        const QString loser = newerHere ? theirs : mine;
        // Joins the changed field and its notes with '|': the winner must be in the field, the
        // loser in the notes next to the 同步冲突 mark.
        const QString field = friendRecord ? QStringLiteral("SELECT 手机 || '|' || 补充 FROM 亲友资料 WHERE 姓名 = '张伟'")
                                           : QStringLiteral("SELECT 地址 || '|' || 内容 FROM 行程计划 WHERE 标题 = '年终总结会'");
        const QStringList stored = value(field).split(u'|');
        QCOMPARE(stored.value(0), winner);
        QVERIFY2(stored.value(1).contains(loser) && stored.value(1).contains(QStringLiteral("同步冲突")),
                 qPrintable(stored.value(1)));
        const QString onServer = serverItem(user, r.collection, r.holding);
        QVERIFY2(onServer.contains(winner) && onServer.contains(loser), qPrintable(onServer));
        // The conflict leaves one resource on the server, not a second copy.
        QCOMPARE(serverItems(user, r.collection).size(), 1);
        settled();
    }

    // A sync stopped half-way, an upload whose answer never came, or links lost: the next
    // sync goes on without doubling anything on either side.
    void interruptedSyncResumes_data()
    {
        QTest::addColumn<QString>("interruption");
        QTest::newRow("stopped after two steps") << QStringLiteral("stopped");
        QTest::newRow("uploads not confirmed") << QStringLiteral("unconfirmed");
        QTest::newRow("links lost") << QStringLiteral("lost");
    }
    // Four friends and two entries: six records to send across the two syncs.
    void interruptedSyncResumes()
    {
        QFETCH(QString, interruption);
        test::TestEnv env;
        const QString user = QStringLiteral("u5");
        clearServer(user);
        for (int i = 1; i <= 4; ++i)
            addFriend(QStringLiteral("朋友%1号").arg(i), QStringLiteral("1380000000%1").arg(i));
        addEntry(QStringLiteral("2026-12-20"), QStringLiteral("年终总结会"), QStringLiteral("三楼会议室"));
        addEntry(QStringLiteral("2026-12-24"), QStringLiteral("平安夜聚餐"), QStringLiteral("老地方"));
        useServer(user);
        int sent = 0;
        if (interruption == u"stopped") {
            // The callback answers false once two steps are done, and the sync is expected to stop
            // then with two uploads.
            const davsync::Summary first = syncOnce([](int done, int) { return done < 2; });
            QVERIFY(first.interrupted);
            QCOMPARE(first.sent, 2);
            sent = first.sent;
        } else {
            sent = syncOnce().sent;
            // Blanking 标签 and 摘要 keeps the links yet drops what the server confirmed; deleting the
            // links drops even the pairing. Either way the next sync must match what is already
            // there.
            if (interruption == u"unconfirmed")
                exec(QStringLiteral("UPDATE 同步对照 SET 标签 = '', 摘要 = ''"));
            else
                exec(QStringLiteral("DELETE FROM 同步对照"));
        }
        const davsync::Summary s = syncOnce();
        QVERIFY(!s.interrupted);
        // Stopped: 2 sent first, 4 after; unconfirmed or lost: 6 sent first, and the second must
        // send nothing.
        QCOMPARE(sent + s.sent, 6);
        QVERIFY(s.conflicts.isEmpty() && s.refused.isEmpty());
        QCOMPARE(s.received, 0);
        QCOMPARE(serverItems(user, kBook).size(), 4);
        QCOMPARE(serverItems(user, kCalendar).size(), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 亲友资料")), 4);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 行程计划")), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 同步对照 WHERE 标签 <> ''")), 6);
        settled();
    }

    // A server that cannot be used changes nothing here; once it can, the sync goes on.
    void faultsLeaveDataAlone_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server down") << QStringLiteral("down");
        QTest::newRow("wrong password") << QStringLiteral("password");
        QTest::newRow("certificate not trusted") << QStringLiteral("certificate");
    }
    // Each fault must make run() fail with a message, flag the refused account only for the wrong
    // password, report the fingerprint only for the certificate, and leave local data and the
    // server's book as they were.
    void faultsLeaveDataAlone()
    {
        QFETCH(QString, fault);
        test::TestEnv env;
        const QString user = QStringLiteral("u6");
        start(user);
        davsync::Settings s;
        s.server = peer.url(fault == u"certificate");
        s.account = user;
        s.password = fault == u"password" ? QStringLiteral("wrong") : QStringLiteral("secret");
        if (fault == u"down") {
            // A port nothing listens on any more.
            QTcpServer closed;
            // The system picks a free local port; closing the server right away leaves an address
            // where, most likely, nothing answers.
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            s.server = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
            closed.close();
        }
        {
            db::Db d;
            QVERIFY(davsync::writeSettings(d, s));
        }
        const QString before = localData();
        davsync::Summary summary;
        davsync::SyncEngine engine;
        QVERIFY(!engine.run(summary));
        QVERIFY(!engine.error().isEmpty());
        QCOMPARE(engine.accountRefused(), fault == u"password");
        QCOMPARE(engine.untrustedCertificate(), fault == u"certificate" ? peer.fingerprint : QString());
        QCOMPARE(localData(), before);
        QCOMPARE(serverItems(user, kBook).size(), 0);

        // Put right: the server address, the password, or the certificate trusted.
        s.server = peer.url(fault == u"certificate");
        s.password = QStringLiteral("secret");
        // The fingerprint is only stored in the certificate case; the other two cases are put
        // right by the address or password alone.
        s.trustedCertificate = fault == u"certificate" ? peer.fingerprint : QString();
        {
            db::Db d;
            QVERIFY(davsync::writeSettings(d, s));
        }
        // Two records go up, 张伟 and the meeting, and the book then holds his one card.
        QCOMPARE(syncOnce().sent, 2);
        QCOMPARE(serverItems(user, kBook).size(), 1);
    }

    // A card the server holds that cannot become a friend here (a one-character name), and
    // an event without a usable title: reported, nothing here changed, the rest synced.
    void recordsWeCannotMapAreReported()
    {
        test::TestEnv env;
        const QString user = QStringLiteral("u7");
        // No entry here, so the server holds only 张伟's card; it is renamed to one character, a
        // valid card and an event titled with one character are added.
        startSynced(user, false);
        editOnServer(user, kBook, QStringLiteral("FN:张伟"), QStringLiteral("FN:张伟"), QStringLiteral("FN:张"));
        putOnServer(user, kBook, QStringLiteral("phone-3.vcf"),
                    QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-3\r\nFN:钱多多\r\n"
                                   "TEL;TYPE=CELL:13600000000\r\nEND:VCARD\r\n"));
        putOnServer(user, kCalendar, QStringLiteral("phone-4.ics"),
                    QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n"
                                   "UID:phone-4\r\nDTSTAMP:20261201T080000Z\r\nDTSTART:20261230T100000Z\r\n"
                                   "SUMMARY:会\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        // 张伟's phone and notes as they stand, to show the refused card changed nothing here.
        const QString friendBefore = value(QStringLiteral("SELECT group_concat(手机 || 补充) FROM 亲友资料 WHERE 姓名 = '张伟'"));
        const davsync::Summary s = syncOnce();
        // Two refusals, the renamed card and the event; the valid card is the single thing
        // received, so 亲友资料 ends with two rows and 行程计划 with none.
        QCOMPARE(s.refused.size(), 2);
        QVERIFY2(s.refused.join(u'\n').contains(QStringLiteral("张：姓名少于2个字")), qPrintable(s.refused.join(u'\n')));
        QCOMPARE(s.received, 1);
        QCOMPARE(value(QStringLiteral("SELECT group_concat(手机 || 补充) FROM 亲友资料 WHERE 姓名 = '张伟'")), friendBefore);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 亲友资料")), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 行程计划")), 0);
    }

    // The server's copy changes between the listing and the upload: the upload is refused
    // (412), the server's version is read, and the conflict goes by the rule.
    void uploadRefusedAsStaleBecomesConflict()
    {
        test::TestEnv env;
        const QString user = QStringLiteral("u7");
        startSynced(user, false);
        exec(QStringLiteral("UPDATE 亲友资料 SET 手机 = '13911111111' WHERE 姓名 = '张伟'"));
        // Backdates the local change so the server's version, written during the sync, is the
        // newer one.
        exec(QStringLiteral("UPDATE 同步修改 SET 修改 = '2000-01-01 00:00:00'"));
        bool edited = false;
        // The progress callback runs during the sync; it edits the server's card on its first call
        // only and always lets the sync go on.
        const davsync::Summary s = syncOnce([&](int, int) {
            if (!edited)
                editOnServer(user, kBook, QStringLiteral("FN:张伟"), QStringLiteral("13800000001"),
                             QStringLiteral("13922222222"));
            edited = true;
            return true;
        });
        QCOMPARE(s.conflicts.size(), 1);
        QVERIFY2(s.conflicts.constFirst().contains(QStringLiteral("采用了较新的服务器版本")), qPrintable(s.conflicts.constFirst()));
        QCOMPARE(value(QStringLiteral("SELECT 手机 FROM 亲友资料 WHERE 姓名 = '张伟'")), QStringLiteral("13922222222"));
        QVERIFY(value(QStringLiteral("SELECT 补充 FROM 亲友资料 WHERE 姓名 = '张伟'")).contains(QStringLiteral("13911111111")));
        const QString onServer = serverItem(user, kBook, QStringLiteral("FN:张伟"));
        QVERIFY2(onServer.contains(QStringLiteral("13922222222")) && onServer.contains(QStringLiteral("13911111111")),
                 qPrintable(onServer));
        QCOMPARE(serverItems(user, kBook).size(), 1);
    }

    // An address book emptied on the server would take every friend here with it: asked
    // first; "no" puts them back on the server.
    void emptiedCollectionIsAsked_data()
    {
        QTest::addColumn<bool>("deleteHere");
        QTest::newRow("yes: deleted here too") << true;
        QTest::newRow("no: uploaded again") << false;
    }
    void emptiedCollectionIsAsked()
    {
        QFETCH(bool, deleteHere);
        test::TestEnv env;
        const QString user = QStringLiteral("u8");
        start(user, false);
        addFriend(QStringLiteral("李娜"), QStringLiteral("13800000002"));
        useServer(user);
        syncOnce();
        // Deletes every card on the server, so the book is empty while both friends still have
        // links here.
        for (const QString& name : serverItems(user, kBook).keys())
            deleteOnServer(user, kBook, name);
        // The one question is answered from the script: Yes deletes both friends here, No sends
        // both back.
        env.messages.answer(deleteHere ? ui::Answer::Yes : ui::Answer::No);
        const davsync::Summary s = syncOnce();
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.last().text.contains(QStringLiteral("服务器上的通讯录是空的")));
        QCOMPARE(s.deletedHere, deleteHere ? 2 : 0);
        QCOMPARE(s.sent, deleteHere ? 0 : 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 亲友资料")), deleteHere ? 0 : 2);
        QCOMPARE(serverItems(user, kBook).size(), deleteHere ? 0 : 2);
    }

    // Another address book, server or account: the links of that part are dropped, so the
    // records here are not taken for deleted there; the other part keeps its links.
    void changedCollectionStartsAfresh()
    {
        test::TestEnv env;
        // No sync runs here: only the settings and two hand-made links are written, then settings
        // changes decide which links stay.
        db::Db d;
        davsync::Settings s;
        s.server = peer.url();
        s.account = QStringLiteral("u1");
        s.addressBook = peer.url() + QStringLiteral("u1/a/");
        s.calendar = peer.url() + QStringLiteral("u1/b/");
        QVERIFY(davsync::writeSettings(d, s));
        // The first column holds the kind, 亲友 or 行程, which later checks read back.
        exec(QStringLiteral("INSERT INTO 同步对照 VALUES ('亲友', '', '张伟', '/u1/a/1.vcf', '\"1\"', 'x', 'u')"));
        exec(QStringLiteral("INSERT INTO 同步对照 VALUES ('行程', '2026-12-20', '年终总结会', '/u1/b/1.ics', '\"1\"', 'x', 'u')"));
        s.password = QStringLiteral("new");
        // A new password alone keeps both links.
        QVERIFY(davsync::writeSettings(d, s));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 同步对照")), 2);
        s.addressBook = peer.url() + QStringLiteral("u1/c/");
        // A new address book drops only the 亲友 link; the 行程 link stays.
        QVERIFY(davsync::writeSettings(d, s));
        QCOMPARE(value(QStringLiteral("SELECT group_concat(类别) FROM 同步对照")), QStringLiteral("行程"));
        s.account = QStringLiteral("u2");
        // A new account drops every link.
        QVERIFY(davsync::writeSettings(d, s));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 同步对照")), 0);
    }

    // The dialog refuses what cannot be used, each with its message, and stores the rest.
    void settingsDialogChecks_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("anything");
        QTest::addColumn<QString>("refusal");
        // Each row fills the server and account boxes and ticks friends or nothing; the itinerary
        // box is always left clear.
        QTest::newRow("no server") << "" << "u1" << true << "请输入同步服务器地址";
        QTest::newRow("no account") << "dav.example.com" << "" << true << "请输入同步帐号";
        QTest::newRow("nothing chosen") << "dav.example.com" << "u1" << false << "请选择要同步的内容";
        QTest::newRow("accepted") << "dav.example.com" << "u1" << true << "";
    }
    void settingsDialogChecks()
    {
        QFETCH(QString, server);
        QFETCH(QString, account);
        QFETCH(bool, anything);
        QFETCH(QString, refusal);
        test::TestEnv env;
        // The dialog starts from empty settings; its fields are filled directly, then OK is
        // clicked.
        davsync::FrmTbsz dialog(davsync::Settings{});
        test::child<QLineEdit>(&dialog, QStringLiteral("TxtServer"))->setText(server);
        test::child<QLineEdit>(&dialog, QStringLiteral("TxtAccount"))->setText(account);
        test::child<QLineEdit>(&dialog, QStringLiteral("TxtPassword"))->setText(QStringLiteral("secret"));
        test::child<QCheckBox>(&dialog, QStringLiteral("ChkFriends"))->setChecked(anything);
        test::child<QCheckBox>(&dialog, QStringLiteral("ChkItinerary"))->setChecked(false);
        test::child<QPushButton>(&dialog, QStringLiteral("CmdOk"))->click();
        // Accepted exactly when no refusal is expected; a refusal shows exactly one box, with that
        // text.
        QCOMPARE(dialog.result() == QDialog::Accepted, refusal.isEmpty());
        QCOMPARE(env.messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (refusal.isEmpty()) {
            const davsync::Settings s = dialog.settings();
            QCOMPARE(s.server, QStringLiteral("https://dav.example.com"));
            QVERIFY(s.friends && !s.itinerary);
        }
    }

    // The menu command asks whether to trust a certificate no authority signed; only a yes
    // stores its fingerprint and syncs.
    void untrustedCertificateIsAsked_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted") << true;
        QTest::newRow("refused") << false;
    }
    void untrustedCertificateIsAsked()
    {
        QFETCH(bool, trusted);
        test::TestEnv env;
        const QString user = QStringLiteral("u8");
        start(user, false);
        // The TLS address points at the peer's certificate, which the engine does not trust by
        // default.
        useServer(user, QStringLiteral("secret"), true);
        env.messages.answer(trusted ? ui::Answer::Yes : ui::Answer::No);
        // Runs the menu command with no parent window; its first box must show the fingerprint,
        // and the scripted answer decides.
        davsync::syncNow(nullptr);
        QVERIFY(env.messages.shown.value(0).text.contains(peer.fingerprint));
        QCOMPARE(value(QStringLiteral("SELECT 证书 FROM 同步设置")), trusted ? peer.fingerprint : QString());
        QCOMPARE(serverItems(user, kBook).size(), trusted ? 1 : 0);
        // On yes the card goes up and the last box reports the counts; on no that first box is the
        // only one shown.
        if (trusted)
            QVERIFY2(env.messages.last().text.contains(QStringLiteral("发送 1 条，接收 0 条，冲突 0 条")),
                     qPrintable(env.messages.last().text));
        else
            QCOMPARE(env.messages.shown.size(), 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn; the moc file is included
// because TstSync is declared in this .cpp with Q_OBJECT.
QTEST_MAIN(TstSync)
#include "tst_sync.moc"
