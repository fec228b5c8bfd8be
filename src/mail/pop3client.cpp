/*
 * Implements a blocking POP3 client on QSslSocket. Each step writes a command, then waitFor spins
 * a local event loop until the expected bytes arrive, the connection drops or the shared timeout
 * runs out. signOn connects (directly over TLS, or in plain text with an optional STLS upgrade),
 * logs in and records each message's unique id and size; retrieve and remove then address messages
 * by zero-based index. Received bytes collect in m_buffer, and readLine takes them one line at a
 * time. Downloaded messages stay cached by unique id after drop, which clears only the per-session
 * state and discards the socket.
 */
#include "mail/pop3client.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QSslSocket>
#include <QTimer>

namespace mail {
namespace {

constexpr int kNormalTimeoutMs = 30000;
// Shared by every client; setDefaultTimeoutMs changes it for all later waits.
int g_timeoutMs = kNormalTimeoutMs;

QString serverText(const QByteArray& reply)
{
    // "-ERR text" -> "text"
    const qsizetype blank = reply.indexOf(' ');
    return blank < 0 ? QString() : QString::fromUtf8(reply.mid(blank + 1)).trimmed();
}

QString fingerprint(const QSslCertificate& certificate)
{
    // toHex yields lowercase hex, which is why signOn lowercases the trusted fingerprint before
    // comparing.
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

} // namespace

int defaultPort(Security security)
{
    // Only direct TLS uses 995; STLS and plain connections share 110.
    return security == Security::Tls ? 995 : 110;
}

Pop3Client::Pop3Client(QObject* parent) : QObject(parent) {}

Pop3Client::~Pop3Client()
{
    drop();
}

int Pop3Client::defaultTimeoutMs() { return g_timeoutMs; }

// Zero or a negative value restores the normal 30 seconds.
void Pop3Client::setDefaultTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : kNormalTimeoutMs; }

bool Pop3Client::fail(const QString& text)
{
    m_error = text;
    return false;
}

void Pop3Client::drop()
{
    m_signedOn = false;
    m_ids.clear();
    m_sizes.clear();
    m_buffer.clear();
    if (m_socket) {
        // The socket's signals are cut from this client before abort, so the sslErrors handler no
        // longer runs on a socket being discarded; m_cache and m_error survive.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_socket = nullptr;
}

// Runs the window's events until done() holds, the connection breaks or the wait runs out.
bool Pop3Client::waitFor(const std::function<bool()>& done)
{
    // Bytes already buffered can satisfy the condition without running a loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QSslSocket* socket = m_socket;
    const auto check = [&] {
        if (done() || !m_socket || m_socket->state() == QAbstractSocket::UnconnectedState)
            loop.quit();
    };
    connect(socket, &QSslSocket::readyRead, &loop, [&] {
        // During a wait this is where arriving bytes move into m_buffer.
        m_buffer += socket->readAll();
        check();
    });
    connect(socket, &QSslSocket::connected, &loop, check);
    connect(socket, &QSslSocket::encrypted, &loop, check);
    connect(socket, &QSslSocket::disconnected, &loop, check);
    connect(socket, &QSslSocket::errorOccurred, &loop, check);
    timer.start(g_timeoutMs);
    // User input is held back until the wait ends, while other events keep being processed.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Rechecked first, so a condition met just as the timer fired still counts as success.
    if (done())
        return true;
    // Errors are ranked: timeout, then a certificate refused in sslErrors, then the socket's own
    // text. The seconds use integer division, so 30000 ms shows 30.
    if (timedOut)
        return fail(QStringLiteral("邮件服务器在 %1 秒内没有应答").arg(g_timeoutMs / 1000));
    if (!m_untrusted.isEmpty())
        return fail(QStringLiteral("邮件服务器的证书不受信任（SHA-256 %1）").arg(m_untrusted));
    return fail(QStringLiteral("与邮件服务器的连接中断：") + (socket ? socket->errorString() : QString()));
}

bool Pop3Client::readLine(QByteArray& line)
{
    if (!m_socket)
        return fail(QStringLiteral("没有连接邮件服务器"));
    // Collects bytes that arrived while no loop was listening to readyRead.
    m_buffer += m_socket->readAll();
    if (!waitFor([this] { return m_buffer.contains('\n'); }))
        return false;
    const qsizetype end = m_buffer.indexOf('\n');
    line = m_buffer.left(end);
    // Only this line and its '\n' are removed, so later lines stay for the next call; the chopped
    // '\r' lets both CRLF and bare LF endings work.
    m_buffer.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

bool Pop3Client::command(const QByteArray& line, QByteArray* reply, bool sensitive)
{
    if (!m_socket)
        return fail(QStringLiteral("没有连接邮件服务器"));
    m_socket->write(line + "\r\n");
    QByteArray answer;
    if (!readLine(answer))
        return false;
    if (reply)
        *reply = answer;
    if (answer.startsWith("+OK"))
        return true;
    // The server's own words say why; a refused password is never repeated back.
    const QByteArray verb = sensitive ? line.left(4) : line;
    return fail(QStringLiteral("邮件服务器拒绝了 %1：%2").arg(QString::fromUtf8(verb), serverText(answer)));
}

// A multi-line answer up to the lone "." line, with dot-stuffing undone. The end is never
// taken from the size LIST announced: servers count line ends their own way.
bool Pop3Client::readMultiline(QByteArray& out, qint64 expected)
{
    out.clear();
    for (;;) {
        QByteArray line;
        if (!readLine(line)) {
            // Cleared on failure, so a caller never gets a partial answer.
            out.clear();
            return false;
        }
        if (line == ".")
            return true;
        // Undoes dot-stuffing: "..x" becomes ".x". Lines are rejoined with CRLF whatever ending
        // the server sent.
        if (line.startsWith('.'))
            line.remove(0, 1);
        out += line;
        out += "\r\n";
        // Measured against the LIST size, so the count can pass expected; no report when the size
        // is unknown (0).
        if (progress && expected > 0)
            progress(out.size(), expected);
    }
}

bool Pop3Client::secure()
{
    m_socket->startClientEncryption();
    return waitFor([this] { return m_socket && m_socket->isEncrypted(); });
}

bool Pop3Client::signOn(const Pop3Settings& settings)
{
    // Any previous session is ended first, so one client holds one connection at a time.
    quit();
    m_error.clear();
    m_untrusted.clear();
    m_accountRefused = false;
    // Lowercased to match the hex that fingerprint produces.
    m_trusted = settings.trustedCertificate.trimmed().toLower();
    if (settings.server.trimmed().isEmpty())
        return fail(QStringLiteral("没有设置收信服务器"));

    m_socket = new QSslSocket(this);
    m_socket->setPeerVerifyName(settings.server.trimmed());
    // A certificate the user chose to trust is accepted for this connection only.
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>&) {
        const QString seen = fingerprint(m_socket->peerCertificate());
        // A matching fingerprint lets this handshake go on; otherwise the fingerprint is kept for
        // the error text in waitFor and the handshake fails.
        if (!m_trusted.isEmpty() && seen == m_trusted)
            m_socket->ignoreSslErrors();
        else
            m_untrusted = seen;
    });

    const QString host = settings.server.trimmed();
    const quint16 port = static_cast<quint16>(settings.port);
    if (settings.security == Security::Tls) {
        m_socket->connectToHostEncrypted(host, port);
        if (!waitFor([this] { return m_socket && m_socket->isEncrypted(); })) {
            drop();
            return false;
        }
    } else {
        m_socket->connectToHost(host, port);
        if (!waitFor([this] { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; })) {
            drop();
            return false;
        }
    }

    QByteArray line;
    if (!readLine(line) || !line.startsWith("+OK")) {
        // The wait's own error (timeout, certificate, broken link) is kept unless the server
        // answered -ERR, whose words then replace it.
        if (m_error.isEmpty() || line.startsWith("-ERR"))
            m_error = QStringLiteral("邮件服务器拒绝连接：") + serverText(line);
        drop();
        return false;
    }

    if (settings.security != Security::Tls) {
        // STLS when the server offers it; without it the password goes in plain text only
        // where the user allowed that.
        bool offered = false;
        QByteArray capabilities;
        // A failed CAPA or a list without an STLS line counts as not offered; lines are trimmed
        // and uppercased before comparing.
        if (command("CAPA") && readMultiline(capabilities))
            for (const QByteArray& cap : capabilities.split('\n'))
                offered = offered || cap.trimmed().toUpper() == "STLS";
        if (!m_socket) {
            drop();
            return false;
        }
        if (offered) {
            // Bytes left over from CAPA are thrown away before the upgrade.
            m_buffer.clear();
            if (!command("STLS") || !secure()) {
                drop();
                return false;
            }
        } else if (settings.security == Security::StartTls) {
            fail(QStringLiteral("邮件服务器不提供 STLS 加密，密码没有发送"));
            drop();
            return false;
        }
    }

    if (!command("USER " + settings.account.trimmed().toUtf8())
        || !command("PASS " + settings.password.toUtf8(), nullptr, true)) {
        // A refusal is an answer; a broken connection is not the account's fault.
        m_accountRefused = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
        if (m_accountRefused)
            m_error = QStringLiteral("收信帐号或密码错误（") + m_error + u'）';
        drop();
        return false;
    }

    QByteArray reply;
    QByteArray listing;
    if (!command("STAT", &reply)) {
        drop();
        return false;
    }
    // For "+OK 3 1200" the second word gives 3 messages; a malformed reply gives 0.
    const int total = reply.split(' ').value(1).toInt();
    m_ids = QStringList();
    // Sizes start at 0, so messages missing from LIST get no progress reports.
    m_sizes = QVector<qint64>(total, 0);
    QHash<int, QString> ids;
    if (command("UIDL") && readMultiline(listing)) {
        for (const QByteArray& entry : listing.split('\n')) {
            const QList<QByteArray> parts = entry.trimmed().split(' ');
            // UIDL lines read "number uid" and are keyed by message number.
            if (parts.size() >= 2)
                ids.insert(parts.at(0).toInt(), QString::fromLatin1(parts.at(1)));
        }
    } else if (!m_socket) {
        drop();
        return false;
    }
    if (command("LIST") && readMultiline(listing)) {
        for (const QByteArray& entry : listing.split('\n')) {
            const QList<QByteArray> parts = entry.trimmed().split(' ');
            const int number = parts.value(0).toInt();
            // LIST numbers outside 1..total are ignored, so m_sizes is never indexed out of range.
            if (parts.size() >= 2 && number >= 1 && number <= total)
                m_sizes[number - 1] = parts.at(1).toLongLong();
        }
    } else if (!m_socket) {
        drop();
        return false;
    }
    // A server without UIDL: the message number stands in, and the cache then holds only
    // for this session.
    for (int n = 1; n <= total; ++n)
        m_ids << ids.value(n, QStringLiteral("#%1@%2").arg(n).arg(quintptr(m_socket.data())));
    // Set only after the listings are read, so a failure earlier leaves isSignedOn false.
    m_signedOn = true;
    return true;
}

// Both are needed, since drop nulls the socket.
bool Pop3Client::isSignedOn() const { return m_signedOn && m_socket; }

bool Pop3Client::retrieve(int index, QByteArray& raw)
{
    // The index is zero-based and POP3 numbers start at 1: index 0 is sent as "RETR 1".
    if (index < 0 || index >= m_ids.size())
        return fail(QStringLiteral("邮箱中没有第 %1 封邮件").arg(index + 1));
    // A cached message is returned without any connection, even after drop.
    if (const auto it = m_cache.constFind(m_ids.at(index)); it != m_cache.constEnd()) {
        raw = it.value();
        return true;
    }
    if (!isSignedOn())
        return fail(QStringLiteral("没有连接邮件服务器"));
    if (!command("RETR " + QByteArray::number(index + 1)))
        return false;
    QByteArray message;
    if (!readMultiline(message, m_sizes.value(index))) {
        // Nothing of a cut download is kept; the session is no longer usable.
        drop();
        return false;
    }
    m_cache.insert(m_ids.at(index), message);
    raw = message;
    return true;
}

bool Pop3Client::remove(int index)
{
    if (index < 0 || index >= m_ids.size())
        return fail(QStringLiteral("邮箱中没有第 %1 封邮件").arg(index + 1));
    if (!isSignedOn())
        return fail(QStringLiteral("没有连接邮件服务器"));
    const QString id = m_ids.at(index);
    // A refused DELE ends the session.
    if (!command("DELE " + QByteArray::number(index + 1))) {
        quit();
        return false;
    }
    // Only QUIT makes the delete happen; a session lost before its answer deletes nothing.
    const bool done = command("QUIT");
    drop();
    if (done)
        m_cache.remove(id);
    return done;
}

void Pop3Client::quit()
{
    // QUIT is sent only on a connected socket. The earlier error is saved and restored, so a
    // failing QUIT does not hide the reason the session ended.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        const QString error = m_error;
        command("QUIT");
        m_error = error;
    }
    drop();
}

} // namespace mail
