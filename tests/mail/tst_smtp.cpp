// The SMTP conversation against a real server (aiosmtpd on loopback: plain, STARTTLS and
// implicit TLS) and against a scripted one for the faults.

#include "mail/smtpsession.h"
#include "platform/seams.h"
#include "smtp_peer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QJsonArray>
#include <QTest>

using mail::SmtpMessage;
using mail::SmtpServer;
using mail::SmtpSession;
using test::ScriptedSmtp;
using test::SmtpPeer;

namespace {

// Collects what run() observed. finished is true when SmtpSession::finished was seen.
struct Outcome {
    bool finished = false;
    bool accepted = false;
    QString failure;
    QString transcript;
    qint64 ms = 0;
};

// Runs one session to completion or until limitMs expires, whichever comes first, and collects the
// outcome.
Outcome run(const SmtpServer& server, const SmtpMessage& message, int limitMs = 20000)
{
    SmtpSession session;
    Outcome o;
    // Concatenates every transcript chunk so tests can check what it does and does not contain.
    QObject::connect(&session, &SmtpSession::transcript, [&o](const QString& t) { o.transcript += t; });
    // The spy exists before start(), so a finished emitted during start() itself is still
    // recorded.
    QSignalSpy done(&session, &SmtpSession::finished);
    QElapsedTimer clock;
    clock.start();
    session.start(server, message);
    // The isEmpty() check counts a finished signal that came before wait() was entered.
    o.finished = done.wait(limitMs) || !done.isEmpty();
    // The time includes start(), which faultsEndWithinTheWait bounds.
    o.ms = clock.elapsed();
    o.accepted = session.accepted();
    o.failure = session.failure();
    return o;
}

// 0 selects the plain port by numeric address; 1 and 2 select the STARTTLS and implicit-TLS ports
// by host name. These match the rows of sendsOverEachLink.
SmtpServer peer(int which)
{
    SmtpServer s;
    s.host = which == 0 ? QStringLiteral("127.0.0.1") : QStringLiteral("localhost");
    s.port = SmtpPeer::port(which);
    s.authenticate = true;
    s.user = SmtpPeer::user();
    s.password = SmtpPeer::password();
    return s;
}

// Passing authenticate false lets the HELO fallback run with no AUTH step.
SmtpServer scripted(const ScriptedSmtp& server, bool authenticate = true)
{
    SmtpServer s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.serverPort();
    s.authenticate = authenticate;
    s.user = QStringLiteral("user");
    s.password = QStringLiteral("secret");
    return s;
}

// The date is fixed, so the Date header can be checked by its start in sendsOverEachLink.
SmtpMessage message(const QString& subject = QStringLiteral("周末聚会"),
                    const QString& body = QStringLiteral("大家好：\n周六晚上七点见。"))
{
    SmtpMessage m;
    m.from = QStringLiteral("wang.li@example.org");
    m.to = QStringLiteral("zhang.san@example.net");
    m.toName = QStringLiteral("张三");
    m.subject = subject;
    m.body = body;
    m.date = QDateTime(QDate(2004, 5, 1), QTime(9, 30, 0));
    return m;
}

// Turns CRLF into LF so a body that arrives with CRLF can be compared with the LF text that was
// sent.
QString unixLines(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

class TstSmtp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A port of 0 means the fixture never started.
        QVERIFY2(SmtpPeer::port(0) != 0, "the SMTP peer fixture did not start");
        // The peer's certificate is trusted for the whole run. untrustedCertificateIsRefused
        // clears it and restores it.
        mail::setTrustedCertificates(SmtpPeer::certificate());
    }
    // Clearing the mail before each test means received() holds only this test's messages.
    void init() { SmtpPeer::clearMail(); }
    // Removes the timeout override that faultsEndWithinTheWait installs.
    void cleanup() { platform::setTimeout({}); }

    void sendsOverEachLink_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("tls");
        QTest::newRow("plain, AUTH LOGIN") << 0 << false;
        QTest::newRow("STARTTLS, then AUTH LOGIN") << 1 << true;
        QTest::newRow("implicit TLS on its own port") << 2 << true;
    }
    void sendsOverEachLink()
    {
        QFETCH(int, which);
        QFETCH(bool, tls);
        SmtpServer server = peer(which);
        // Port 465 means TLS from the start; the peer's TLS port is another one.
        server.implicitTls = which == 2;
        const Outcome o = run(server, message());
        QVERIFY2(o.accepted, qPrintable(o.failure));
        const auto got = SmtpPeer::received();
        QCOMPARE(got.size(), 1);
        const QJsonObject m = got.first();
        QCOMPARE(m["tls"].toBool(), tls);
        QCOMPARE(m["login"].toString(), SmtpPeer::user());
        // The HELO name is the domain of the sender's address, as is the Message-ID domain below.
        QCOMPARE(m["helo"].toString(), QStringLiteral("example.org"));
        QCOMPARE(m["mail_from"].toString(), QStringLiteral("wang.li@example.org"));
        QCOMPARE(m["rcpt_tos"].toArray().size(), 1);
        QCOMPARE(m["rcpt_tos"][0].toString(), QStringLiteral("zhang.san@example.net"));
        QCOMPARE(m["subject"].toString(), QStringLiteral("周末聚会"));
        QCOMPARE(m["to"].toString(), QStringLiteral("张三 <zhang.san@example.net>"));
        QCOMPARE(m["from"].toString(), QStringLiteral("wang.li@example.org"));
        QCOMPARE(m["charset"].toString(), QStringLiteral("utf-8"));
        // Lowercased because the header value's case may differ.
        QCOMPARE(m["transfer_encoding"].toString().toLower(), QStringLiteral("base64"));
        QVERIFY(m["date"].toString().startsWith(QStringLiteral("Sat, 01 May 2004 09:30:00")));
        QVERIFY(m["message_id"].toString().endsWith(QStringLiteral("@example.org>")));
        QCOMPARE(unixLines(m["body"].toString()), QStringLiteral("大家好：\n周六晚上七点见。"));
        // Everything the server said, and nothing the client said (the password least of all).
        QVERIFY(o.transcript.contains(QStringLiteral("235")));
        QVERIFY(!o.transcript.contains(SmtpPeer::password()));
        // AUTH LOGIN sends the password base64-encoded, so that form must be absent from the
        // transcript too.
        QVERIFY(!o.transcript.contains(QString::fromLatin1(SmtpPeer::password().toUtf8().toBase64())));
        QVERIFY(!o.transcript.contains(QStringLiteral("MAIL FROM")));
    }

    void textArrivesExactly_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("Chinese") << QStringLiteral("会议通知：明天上午") << QStringLiteral("各位同事：\n请准时参加。");
        // Leading dots must be doubled on the wire and undone by the server; the body is compared
        // exactly.
        QTest::newRow("lines starting with a dot")
            << QStringLiteral(".点开头") << QStringLiteral(".第一行\n..两个点\n. 空格\n结束");
        // Without stuffing, a line holding only a dot would end DATA early.
        QTest::newRow("a lone dot line") << QStringLiteral("句点") << QStringLiteral("上面\n.\n下面");
        // 700 CJK characters at 3 UTF-8 bytes each make 2100 bytes on one line. The body encoding
        // has to wrap that below the limit.
        QTest::newRow("a line over 998 bytes") << QStringLiteral("长行") << QString(700, QChar(0x4e2d));
        // 2800 characters with a single line break at index 1000.
        QTest::newRow("2800 characters") << QStringLiteral("长信")
                                          << QString(2800, QChar(0x6587)).replace(1000, 1, QLatin1Char('\n'));
        // 300 CJK characters make 900 UTF-8 bytes, so the subject has to be folded across several
        // encoded words.
        QTest::newRow("a long subject, folded") << QString(300, QChar(0x9898)) << QStringLiteral("正文");
        QTest::newRow("mixed subject") << QStringLiteral("Re: 会议 agenda 第2版 (final)") << QStringLiteral("正文");
        // Subjects are compared trimmed, so only the body's blanks and tab are checked exactly
        // here.
        QTest::newRow("ASCII and blanks kept")
            << QStringLiteral("  spaced subject  ") << QStringLiteral("  indented\n\ttabbed\n\nlast");
    }
    void textArrivesExactly()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        const Outcome o = run(peer(0), message(subject, body));
        QVERIFY2(o.accepted, qPrintable(o.failure));
        const auto got = SmtpPeer::received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first()["subject"].toString().trimmed(), subject.trimmed());
        QCOMPARE(unixLines(got.first()["body"].toString()), body);
        // No line of what went over the wire is longer than the 998 bytes SMTP allows.
        for (const QByteArray& line : got.first()["raw"].toString().toLatin1().split('\n'))
            QVERIFY(line.size() <= 1000);
    }

    void refusalsEndWithTheServersReason_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("reason");
        // reason is the reply code the failure text must start with.
        QTest::newRow("wrong password") << QStringLiteral("wrong") << QStringLiteral("a@example.net")
                                        << QStringLiteral("535");
        QTest::newRow("unknown recipient") << SmtpPeer::password() << QStringLiteral("refused@example.net")
                                           << QStringLiteral("550");
    }
    void refusalsEndWithTheServersReason()
    {
        QFETCH(QString, password);
        QFETCH(QString, to);
        QFETCH(QString, reason);
        SmtpServer server = peer(0);
        server.password = password;
        SmtpMessage m = message();
        m.to = to;
        const Outcome o = run(server, m);
        QVERIFY(o.finished);
        QVERIFY(!o.accepted);
        QVERIFY2(o.failure.startsWith(reason), qPrintable(o.failure));
        // A refusal must deliver nothing.
        QVERIFY(SmtpPeer::received().isEmpty());
    }

    void untrustedCertificateIsRefused_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("STARTTLS") << 1;
        QTest::newRow("implicit TLS") << 2;
    }
    void untrustedCertificateIsRefused()
    {
        // Without the peer's certificate among the trusted ones, no password and no message
        // go over a link whose server cannot be told apart from an impostor.
        QFETCH(int, which);
        // Trust is restored before any check can end the function early. A failure here therefore
        // cannot leave later tests without the certificate.
        mail::setTrustedCertificates({});
        SmtpServer server = peer(which);
        server.implicitTls = which == 2;
        const Outcome o = run(server, message());
        mail::setTrustedCertificates(SmtpPeer::certificate());
        QVERIFY(o.finished);
        QVERIFY(!o.accepted);
        QVERIFY(!o.failure.isEmpty());
        QVERIFY(SmtpPeer::received().isEmpty());
    }

    void headerInjectionAddsNoHeader()
    {
        // The CRLF in the subject must not start a new header: no Bcc header may arrive and there
        // must still be only one recipient.
        const Outcome o = run(peer(0), message(QStringLiteral("hi\r\nBcc: spy@example.com"),
                                               QStringLiteral("body")));
        QVERIFY2(o.accepted, qPrintable(o.failure));
        const auto got = SmtpPeer::received();
        QCOMPARE(got.size(), 1);
        const QJsonArray names = got.first()["header_names"].toArray();
        for (const QJsonValue& n : names)
            QVERIFY(n.toString().compare(QLatin1String("Bcc"), Qt::CaseInsensitive) != 0);
        QCOMPARE(got.first()["rcpt_tos"].toArray().size(), 1);
    }

    void addressWithLineBreakIsRefusedBeforeConnecting()
    {
        ScriptedSmtp server;
        SmtpMessage m = message();
        // The refusal must happen before connecting, so the scripted server receives no line at
        // all.
        m.to = QStringLiteral("a@example.net>\r\nRCPT TO:<spy@example.com");
        const Outcome o = run(scripted(server), m);
        QVERIFY(o.finished);
        QVERIFY(!o.accepted);
        QVERIFY(!o.failure.isEmpty());
        QVERIFY(server.received.isEmpty());
    }

    void faultsEndWithinTheWait_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("reason");
        // An empty reply means silence at that step. The expected text means no answer came within
        // the given seconds.
        QTest::newRow("silent after connect") << QByteArray("GREETING") << QByteArray() << QStringLiteral("秒内没有回答");
        QTest::newRow("silent after EHLO") << QByteArray("EHLO") << QByteArray() << QStringLiteral("秒内没有回答");
        QTest::newRow("silent after the message") << QByteArray(".") << QByteArray() << QStringLiteral("秒内没有回答");
        // Rows with an empty reason accept any non-empty failure text.
        QTest::newRow("closes after MAIL FROM") << QByteArray("MAIL") << QByteArray("CLOSE") << QString();
        QTest::newRow("cut mid-DATA") << QByteArray("DATA-CUT") << QByteArray("1") << QString();
        QTest::newRow("offers no AUTH") << QByteArray("EHLO") << QByteArray("250 scripted") << QStringLiteral("AUTH");
        QTest::newRow("refuses the password") << QByteArray("AUTH-DONE") << QByteArray("535 bad credentials")
                                              << QStringLiteral("535 bad credentials");
        QTest::newRow("refuses the message") << QByteArray(".") << QByteArray("554 spam") << QStringLiteral("554 spam");
        QTest::newRow("greets with 554") << QByteArray("GREETING") << QByteArray("554 go away")
                                         << QStringLiteral("554 go away");
    }
    void faultsEndWithinTheWait()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, reply);
        QFETCH(QString, reason);
        // Every wait is cut to 400 ms, so even several silent waits stay below the 3000 ms bound
        // checked later.
        platform::setTimeout([](const QString&, int) { return 400; });
        ScriptedSmtp server;
        server.replies[key] = reply;
        const Outcome o = run(scripted(server), message(), 5000);
        QVERIFY(o.finished);
        QVERIFY(!o.accepted);
        QVERIFY(!o.failure.isEmpty());
        if (!reason.isEmpty())
            QVERIFY2(o.failure.contains(reason), qPrintable(o.failure));
        QVERIFY(o.ms < 3000);
        // A refusal is answered with QUIT; silence and cut links are not.
        if (reply.startsWith('5'))
            QTRY_VERIFY(server.received.contains("QUIT"));
    }

    void unreachableServerIsReported()
    {
        // The probe listener closes at the end of its block, leaving a loopback port where nothing
        // listens.
        quint16 port;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        SmtpServer server = peer(0);
        server.port = port;
        const Outcome o = run(server, message(), 5000);
        QVERIFY(o.finished);
        QVERIFY(!o.accepted);
        QVERIFY(!o.failure.isEmpty());
    }

    void refusedEhloFallsBackToHelo()
    {
        ScriptedSmtp server;
        // EHLO refused with 502 must lead to HELO. authenticate is false because HELO offers no
        // AUTH.
        server.replies["EHLO"] = "502 not here";
        const Outcome o = run(scripted(server, false), message());
        QVERIFY2(o.accepted, qPrintable(o.failure));
        QVERIFY(server.received.contains("HELO example.org"));
        QVERIFY(server.received.contains("MAIL FROM:<wang.li@example.org>"));
        QVERIFY(server.received.contains("RCPT TO:<zhang.san@example.net>"));
        QVERIFY(server.received.contains("QUIT"));
    }

    void plainAuthWhereLoginIsNotOffered()
    {
        ScriptedSmtp server;
        // The server offers PLAIN and CRAM-MD5 but not LOGIN, so the client must pick PLAIN.
        server.replies["EHLO"] = "250-scripted\r\n250 AUTH PLAIN CRAM-MD5";
        server.replies["AUTH"] = "235 accepted";
        const Outcome o = run(scripted(server), message());
        QVERIFY2(o.accepted, qPrintable(o.failure));
        // The PLAIN response is NUL, user, NUL, password: 1 + 4 + 1 + 6 = 12 bytes, sent
        // base64-encoded on the AUTH line.
        QVERIFY(server.received.contains("AUTH PLAIN " + QByteArray("\0user\0secret", 12).toBase64()));
    }

    void builtMessageIsMime()
    {
        // The built message must use CRLF only, so no bare "\n\n" may appear. It must also use a
        // base64 body and a UTF-8 encoded-word subject.
        const QByteArray mime = mail::buildMimeMessage(message());
        QVERIFY(mime.contains("MIME-Version: 1.0\r\n"));
        QVERIFY(mime.contains("Content-Transfer-Encoding: base64\r\n"));
        QVERIFY2(mime.toLower().contains("subject: =?utf-8?b?"), mime.constData());
        QVERIFY(!mime.contains("\n\n"));
        // Each line's leading dot is doubled and the terminator is appended: ".a" becomes "..a",
        // "." becomes "..", then ".\r\n" closes the data.
        QCOMPARE(mail::dotStuffed(".a\r\n.\r\nb\r\n"), QByteArray("..a\r\n..\r\nb\r\n.\r\n"));
    }

};

QTEST_MAIN(TstSmtp)
#include "tst_smtp.moc"
