// The POP3 client against the real Dovecot peer (TLS, STLS, listing, retrieval, delete) and
// against a scripted server for what a real one rarely does on request: silence, refusals,
// a connection cut in the middle of a message, a message gone between LIST and RETR.

#include "mail/mimedecode.h"
#include "mail/pop3client.h"
#include "pop3_peer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>

using mail::Pop3Client;
using mail::Security;

namespace {

// A plain-text POP3 server whose every answer the test scripts. respond gets each command
// line and returns the bytes to send; "<close>" at the end of them cuts the connection.
class ScriptedServer : public QObject {
public:
    // If this is null, every command line is answered with "+OK\r\n".
    std::function<QByteArray(const QByteArray&)> respond;
    // Written as soon as a client connects, before any command. The faults test sets it empty to
    // get a server that never speaks.
    QByteArray greeting = "+OK scripted\r\n";
    // Holds each command line, trimmed of CRLF, in arrival order. Tests read it to see exactly
    // what the client sent.
    QList<QByteArray> received;

    // Listens on loopback with no port given, so a free port is picked; settings() reads it back.
    ScriptedServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        // The socket from nextPendingConnection is a child of m_server, so it is deleted with the
        // server at the end of the test.
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            socket->write(greeting);
            // Using the socket as the context object drops this handler together with the socket.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // One readyRead may bring several lines or only part of one. The loop handles only
                // complete lines and leaves a partial line buffered for the next signal.
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine().trimmed();
                    received << line;
                    QByteArray answer = respond ? respond(line) : QByteArray("+OK\r\n");
                    // The marker is seven bytes long and is chopped off. An answer of "<close>"
                    // alone writes nothing and cuts the link, as the "cut at the password" row
                    // needs.
                    const bool close = answer.endsWith("<close>");
                    if (close)
                        answer.chop(7);
                    socket->write(answer);
                    if (close) {
                        // Flushing sends whatever came before the marker before disconnecting. The
                        // return skips any commands still buffered.
                        socket->flush();
                        socket->disconnectFromHost();
                        return;
                    }
                }
            });
        });
    }
    mail::Pop3Settings settings() const
    {
        mail::Pop3Settings s;
        s.server = QStringLiteral("127.0.0.1");
        s.port = m_server.serverPort();
        s.security = Security::Plain;
        s.account = QStringLiteral("user");
        // faults() checks that this password string never appears in errorText.
        s.password = QStringLiteral("pw-not-for-screens");
        return s;
    }

private:
    QTcpServer m_server;
};

// The usual answers of a two-message mailbox; `retr` answers RETR.
QByteArray mailbox(const QByteArray& line, const std::function<QByteArray(const QByteArray&)>& retr = {})
{
    // Refusing CAPA leaves the client without a capability list. In particular, no STLS is ever
    // offered.
    if (line.startsWith("CAPA"))
        return "-ERR no capabilities\r\n";
    // STAT, UIDL and LIST agree on two messages: sizes 100 + 200 give the 300 that STAT reports.
    if (line.startsWith("STAT"))
        return "+OK 2 300\r\n";
    // Multi-line answers end with the ".\r\n" terminator line.
    if (line.startsWith("UIDL"))
        return "+OK\r\n1 aaa\r\n2 bbb\r\n.\r\n";
    if (line.startsWith("LIST"))
        return "+OK\r\n1 100\r\n2 200\r\n.\r\n";
    // The retr hook lets a test answer RETR its own way; without it, every RETR gets the same
    // one-message answer.
    if (line.startsWith("RETR") && retr)
        return retr(line);
    if (line.startsWith("RETR"))
        return "+OK\r\nSubject: one\r\n\r\nbody\r\n.\r\n";
    // Everything else, such as USER, PASS, DELE and QUIT, gets a bare +OK.
    return "+OK\r\n";
}

const QString kUser = QStringLiteral("u1");

} // namespace

// Covers the real peer for the normal paths and ScriptedServer for faults the real server cannot
// be made to produce.
class TstPop3Client : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Resets the timeout after every test function, so the short values set by faults and
    // cutDuringRetrKeepsNothing do not carry over into later tests.
    void cleanup() { Pop3Client::setDefaultTimeoutMs(0); }

    void signsOnAndReads_data();
    void signsOnAndReads();
    void endsAtTheDotLineNotTheSize();
    void emptyMailbox();
    void untrustedCertificateIsRefused();
    void wrongPasswordAtDovecot();
    void keepsRetrievedMessagesForTheVisit();
    void deleteTakesEffectAtQuit();

    void faults_data();
    void faults();
    void cutDuringRetrKeepsNothing();
    void messageGoneBetweenListAndRetr();
    void stlsRequiredButNotOffered();

private:
    test::Pop3Peer m_peer;
};

void TstPop3Client::initTestCase()
{
    // An empty dir means the fixture did not run. Failing in initTestCase skips every test
    // function.
    m_peer = test::Pop3Peer::find();
    QVERIFY2(!m_peer.dir.isEmpty(), "the POP3 peer fixture did not run (VELNORI_POP3_PEER)");
}

void TstPop3Client::signsOnAndReads_data()
{
    QTest::addColumn<Security>("security");
    QTest::newRow("implicit TLS") << Security::Tls;
    QTest::newRow("STLS") << Security::StartTls;
    QTest::newRow("plain allowed, STLS offered") << Security::Plain;
}

void TstPop3Client::signsOnAndReads()
{
    QFETCH(Security, security);
    // fill replaces the account's mailbox with exactly these three messages.
    m_peer.fill(kUser, {test::simpleMessage(QStringLiteral("a@example.com"), QStringLiteral("第一封"), QStringLiteral("一")),
                        test::simpleMessage(QStringLiteral("b@example.com"), QStringLiteral("第二封"), QStringLiteral("二")),
                        test::simpleMessage(QStringLiteral("c@example.com"), QStringLiteral("第三封"), QStringLiteral("三"))});
    Pop3Client client;
    QVERIFY2(client.signOn(m_peer.settings(kUser, security)), qPrintable(client.errorText()));
    QCOMPARE(client.count(), 3);
    // UIDs must be present and distinct for different messages.
    QVERIFY(!client.uid(0).isEmpty());
    QVERIFY(client.uid(0) != client.uid(1));
    QByteArray raw;
    // Indexes are zero-based, so 1 is the second message.
    QVERIFY2(client.retrieve(1, raw), qPrintable(client.errorText()));
    const mail::DecodedMessage m = mail::decodeMessage(raw);
    QCOMPARE(m.subject, QStringLiteral("第二封"));
    QCOMPARE(m.body, QStringLiteral("二"));
    // Index 3 is one past the last of three messages and must fail.
    QVERIFY(!client.retrieve(3, raw));
    client.quit();
    // Retrieving and quitting delete nothing on the server.
    QCOMPARE(m_peer.stored(kUser), 3);
}

void TstPop3Client::endsAtTheDotLineNotTheSize()
{
    // Dovecot turns bare LF into CRLF while LIST gives the stored size; a line that starts
    // with a dot travels stuffed.
    const QByteArray message = "From: x@example.com\nSubject: dots\n\nfirst\n.second starts with a dot\n.\n..\nlast\n";
    // The lone "." and ".." lines must come back intact. The client has to undo the dot stuffing
    // and stop only at the real terminator, not after the LIST size, which counts LF line ends and
    // so falls short by one byte per line.
    m_peer.fill(kUser, {message});
    Pop3Client client;
    QVERIFY2(client.signOn(m_peer.settings(kUser)), qPrintable(client.errorText()));
    QByteArray raw;
    QVERIFY(client.retrieve(0, raw));
    QByteArray expected = message;
    // The expected bytes are the original with each LF turned into CRLF, and with no terminator
    // line.
    expected.replace("\n", "\r\n");
    QCOMPARE(raw, expected);
}

void TstPop3Client::emptyMailbox()
{
    m_peer.fill(kUser, {});
    Pop3Client client;
    QVERIFY2(client.signOn(m_peer.settings(kUser)), qPrintable(client.errorText()));
    QCOMPARE(client.count(), 0);
    QByteArray raw;
    // An empty mailbox makes retrieve(0) fail with a message.
    QVERIFY(!client.retrieve(0, raw));
    QVERIFY(!client.errorText().isEmpty());
}

void TstPop3Client::untrustedCertificateIsRefused()
{
    mail::Pop3Settings settings = m_peer.settings(kUser);
    // With no trusted fingerprint, sign-on fails. untrustedCertificate() then reports the peer's
    // own fingerprint, and the error text must mention the certificate.
    settings.trustedCertificate.clear();
    Pop3Client client;
    QVERIFY(!client.signOn(settings));
    QCOMPARE(client.untrustedCertificate(), m_peer.fingerprint);
    QVERIFY(client.errorText().contains(QStringLiteral("证书")));
    // Another certificate's fingerprint does not open the door either.
    settings.trustedCertificate = QString(64, u'0');
    QVERIFY(!client.signOn(settings));
}

void TstPop3Client::wrongPasswordAtDovecot()
{
    Pop3Client client;
    QVERIFY(!client.signOn(m_peer.settings(kUser, Security::Tls, QStringLiteral("wrong-secret"))));
    // The error text must mention the password but never contain the password sent.
    QVERIFY2(client.errorText().contains(QStringLiteral("密码")), qPrintable(client.errorText()));
    QVERIFY(!client.errorText().contains(QStringLiteral("wrong-secret")));
    QVERIFY(!client.isSignedOn());
}

void TstPop3Client::keepsRetrievedMessagesForTheVisit()
{
    m_peer.fill(kUser, {test::simpleMessage(QStringLiteral("a@example.com"), QStringLiteral("留存"), QStringLiteral("正文"))});
    Pop3Client client;
    QVERIFY(client.signOn(m_peer.settings(kUser)));
    QByteArray first;
    QVERIFY(client.retrieve(0, first));
    // Signed on again (as after the password dialog): the same message comes from the cache,
    // even with the server's copy changed behind its back.
    m_peer.fill(kUser, {});
    QVERIFY(client.signOn(m_peer.settings(kUser)));
    // After the server's mailbox is emptied, the count follows the server and the cache adds
    // nothing to it.
    QCOMPARE(client.count(), 0);
    // quit() ends the session, but the messages already retrieved stay with the client object.
    client.quit();
    m_peer.fill(kUser, {test::simpleMessage(QStringLiteral("a@example.com"), QStringLiteral("留存"), QStringLiteral("正文"))});
    QVERIFY(client.signOn(m_peer.settings(kUser)));
    QByteArray again;
    QVERIFY(client.retrieve(0, again));
    QCOMPARE(again, first);
}

void TstPop3Client::deleteTakesEffectAtQuit()
{
    m_peer.fill(kUser, {test::simpleMessage(QStringLiteral("a@example.com"), QStringLiteral("甲"), QStringLiteral("1")),
                        test::simpleMessage(QStringLiteral("b@example.com"), QStringLiteral("乙"), QStringLiteral("2")),
                        test::simpleMessage(QStringLiteral("c@example.com"), QStringLiteral("丙"), QStringLiteral("3"))});
    Pop3Client client;
    QVERIFY(client.signOn(m_peer.settings(kUser)));
    // remove(1) ends the session, because POP3 deletions take effect only at QUIT. The server
    // count drops from 3 to 2 right away.
    QVERIFY2(client.remove(1), qPrintable(client.errorText()));
    QVERIFY(!client.isSignedOn());
    QCOMPARE(m_peer.stored(kUser), 2);
    QVERIFY(client.signOn(m_peer.settings(kUser)));
    QCOMPARE(client.count(), 2);
    QByteArray raw;
    QVERIFY(client.retrieve(1, raw));
    // After the deletion, index 1 holds what was the third message.
    QCOMPARE(mail::decodeMessage(raw).subject, QStringLiteral("丙"));
}

void TstPop3Client::faults_data()
{
    QTest::addColumn<QByteArray>("greeting");
    QTest::addColumn<QByteArray>("passAnswer");
    QTest::addColumn<QString>("message");

    // An empty greeting means the server never speaks. The client must give up within the 500 ms
    // set below.
    QTest::newRow("silent server") << QByteArray() << QByteArray("+OK\r\n") << QStringLiteral("没有应答");
    // A refused greeting must pass the server's own text through to errorText.
    QTest::newRow("refused greeting") << QByteArray("-ERR go away\r\n") << QByteArray("+OK\r\n")
                                      << QStringLiteral("go away");
    // A refused PASS is reported in the client's own wording rather than the server's text.
    QTest::newRow("wrong password") << QByteArray("+OK hi\r\n") << QByteArray("-ERR [AUTH] Authentication failed.\r\n")
                                    << QStringLiteral("帐号或密码错误");
    // The link is cut just as PASS arrives.
    QTest::newRow("cut at the password") << QByteArray("+OK hi\r\n") << QByteArray("<close>")
                                         << QStringLiteral("连接中断");
}

void TstPop3Client::faults()
{
    QFETCH(QByteArray, greeting);
    QFETCH(QByteArray, passAnswer);
    QFETCH(QString, message);

    Pop3Client::setDefaultTimeoutMs(500);
    ScriptedServer server;
    server.greeting = greeting;
    // Captures passAnswer by reference; the server and the lambda both end with this test
    // function.
    server.respond = [&](const QByteArray& line) {
        return line.startsWith("PASS") ? passAnswer : mailbox(line);
    };
    Pop3Client client;
    QVERIFY(!client.signOn(server.settings()));
    QVERIFY2(client.errorText().contains(message), qPrintable(client.errorText()));
    // Whatever the fault, the scripted password never reaches errorText.
    QVERIFY(!client.errorText().contains(QStringLiteral("pw-not-for-screens")));
    QVERIFY(!client.isSignedOn());
}

void TstPop3Client::cutDuringRetrKeepsNothing()
{
    Pop3Client::setDefaultTimeoutMs(2000);
    ScriptedServer server;
    server.respond = [](const QByteArray& line) {
        // The RETR answer breaks off mid-message with no terminating dot, and the link is closed.
        return mailbox(line, [](const QByteArray&) { return QByteArray("+OK\r\nSubject: half\r\n\r\nthe first ha<close>"); });
    };
    Pop3Client client;
    QVERIFY(client.signOn(server.settings()));
    QByteArray raw = "stale";
    QVERIFY(!client.retrieve(0, raw));
    QVERIFY2(client.errorText().contains(QStringLiteral("连接中断")), qPrintable(client.errorText()));
    // A cut during RETR ends the session.
    QVERIFY(!client.isSignedOn());
    // Nothing of the half message was kept for the next look.
    server.respond = [](const QByteArray& line) { return mailbox(line); };
    // Signs on again to the same server, now answering normally. A full message here shows that
    // none of the half message was kept.
    QVERIFY(client.signOn(server.settings()));
    QVERIFY(client.retrieve(0, raw));
    QVERIFY(raw.contains("Subject: one"));
}

void TstPop3Client::messageGoneBetweenListAndRetr()
{
    ScriptedServer server;
    server.respond = [](const QByteArray& line) {
        return mailbox(line, [](const QByteArray& retr) {
            // retrieve(0) sends "RETR 1" because POP3 numbers messages from 1. Only the first
            // message is refused.
            return retr == "RETR 1" ? QByteArray("-ERR Message is deleted.\r\n")
                                    : QByteArray("+OK\r\nSubject: two\r\n\r\nstill here\r\n.\r\n");
        });
    };
    Pop3Client client;
    QVERIFY(client.signOn(server.settings()));
    QByteArray raw;
    QVERIFY(!client.retrieve(0, raw));
    // The server's -ERR text is passed through.
    QVERIFY2(client.errorText().contains(QStringLiteral("Message is deleted")), qPrintable(client.errorText()));
    // The session goes on: the other message still comes.
    QVERIFY(client.retrieve(1, raw));
    QVERIFY(raw.contains("still here"));
}

void TstPop3Client::stlsRequiredButNotOffered()
{
    ScriptedServer server;
    // mailbox() refuses CAPA, so STLS is never offered.
    server.respond = [](const QByteArray& line) { return mailbox(line); };
    mail::Pop3Settings settings = server.settings();
    settings.security = Security::StartTls;
    Pop3Client client;
    QVERIFY(!client.signOn(settings));
    QVERIFY(client.errorText().contains(QStringLiteral("STLS")));
    // When StartTls is required and not available, no USER or PASS line may go over the
    // unencrypted link.
    for (const QByteArray& line : server.received)
        QVERIFY2(!line.startsWith("PASS") && !line.startsWith("USER"), line.constData());
}

QTEST_MAIN(TstPop3Client)
#include "tst_pop3client.moc"
