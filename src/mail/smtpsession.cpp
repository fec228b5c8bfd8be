/*
 * Runs one SMTP submission as a state machine driven by socket signals and a single-shot reply
 * timer. start() resets the state, opens the socket and arms the timer for the greeting.
 * onReadyRead() splits the incoming bytes into whole replies and hands each to onReply(), which
 * checks the code for the current Step and sends the next command with send(). Every ending,
 * whether refusal, time-out, socket error or a normal QUIT, passes through fail() or finish(), and
 * the m_running guard there makes finished() fire once per start().
 */
#include "mail/smtpsession.h"

#include "platform/seams.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace mail {
namespace {

// The default reply wait; timeoutMs() in expectReply lets the "smtp-reply" seam replace it.
constexpr int kReplyWaitMs = 30000;

// A function-local static, shared by every session in the process; start() adds these certificates
// to a copy of the default authorities, so a change affects only sessions started later.
QList<QSslCertificate>& trusted()
{
    static QList<QSslCertificate> certificates;
    return certificates;
}

QString replyText(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

} // namespace

void setTrustedCertificates(const QList<QSslCertificate>& certificates) { trusted() = certificates; }

QString heloDomain(const QString& from)
{
    const qsizetype at = from.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? from.mid(at + 1).trimmed() : QString();
    return domain.isEmpty() || !isSafeAddress(domain) ? QStringLiteral("localhost") : domain;
}

bool isSafeAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    // Code units below 0x21 cover the control characters and the plain space; isSpace() also
    // catches non-ASCII blanks such as U+3000.
    for (const QChar c : address) {
        if (c.unicode() < 0x21 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c.isSpace())
            return false;
    }
    return true;
}

// Example: "a\n.b\n" becomes "a\r\n..b\r\n.\r\n". An empty message gives one empty line before the
// final ".".
QByteArray dotStuffed(const QByteArray& message)
{
    QByteArray out;
    // The extra room allows for some added dots and CRLFs, so appending rarely has to reallocate.
    out.reserve(message.size() + message.size() / 50 + 8);
    QByteArray text = message;
    text.replace("\r\n", "\n");
    const QList<QByteArray> lines = text.split('\n');
    // A trailing newline makes split() yield one last empty piece, which is dropped so no blank
    // line is added before the final dot.
    const qsizetype count = text.endsWith('\n') ? lines.size() - 1 : lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (lines[i].startsWith('.'))
            out += '.';
        out += lines[i];
        out += "\r\n";
    }
    out += ".\r\n";
    return out;
}

SmtpSession::SmtpSession(QObject* parent) : QObject(parent)
{
    // Single-shot: each expectReply() arms exactly one bounded wait, and a reply stops it.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SmtpSession::onTimeout);
}

SmtpSession::~SmtpSession()
{
    // m_socket is non-null only while a conversation is still running; finish() has already handed
    // the socket its own cleanup.
    if (m_socket)
        m_socket->abort();
}

void SmtpSession::start(const SmtpServer& server, const SmtpMessage& message)
{
    m_server = server;
    m_message = message;
    m_running = true;
    m_accepted = false;
    m_tlsDone = false;
    m_failure.clear();
    m_buffer.clear();
    m_lines.clear();
    m_extensions.clear();

    // The addresses are checked before any connection, because they are pasted into MAIL FROM,
    // RCPT TO and the headers. The queued failure lets the caller connect to finished() after
    // start() returns.
    if (!isSafeAddress(message.from) || !isSafeAddress(message.to)) {
        // Reported after the caller has connected to finished().
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("邮件地址含有不允许的字符")); });
        return;
    }

    if (m_socket) {
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_socket = new QSslSocket(this);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!trusted().isEmpty()) {
        QList<QSslCertificate> cas = tls.caCertificates();
        cas += trusted();
        tls.setCaCertificates(cas);
    }
    m_socket->setSslConfiguration(tls);
    // The server's certificate must match the host name, both with implicit TLS and after
    // STARTTLS.
    m_socket->setPeerVerifyName(server.host);
    connect(m_socket, &QSslSocket::readyRead, this, &SmtpSession::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &SmtpSession::onSocketError);
    connect(m_socket, &QSslSocket::sslErrors, this, &SmtpSession::onSocketError);
    connect(m_socket, &QAbstractSocket::disconnected, this, &SmtpSession::onDisconnected);
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        m_tlsDone = true;
        // encrypted() also fires for implicit TLS, during the Greeting step. Only after STARTTLS
        // does it start a second EHLO.
        if (m_step == Step::StartTls) {
            // After STARTTLS the client says hello again and forgets what it learnt before.
            m_extensions.clear();
            send("EHLO " + heloDomain(m_message.from).toUtf8(), Step::Ehlo);
        }
    });

    // The timer is armed before connecting, so a connection or TLS handshake that hangs counts
    // against the greeting wait.
    expectReply(Step::Greeting);
    // Port 465 means TLS from the first byte even when implicitTls is false.
    if (server.implicitTls || server.port == 465)
        m_socket->connectToHostEncrypted(server.host, server.port);
    else
        m_socket->connectToHost(server.host, server.port);
}

void SmtpSession::expectReply(Step next)
{
    m_step = next;
    m_timer.start(platform::timeoutMs(QStringLiteral("smtp-reply"), kReplyWaitMs));
}

void SmtpSession::send(const QByteArray& line, Step next)
{
    // The step and timer are set before the line is written, so the reply is always matched to
    // this command.
    expectReply(next);
    m_socket->write(line + "\r\n");
}

void SmtpSession::onReadyRead()
{
    // The socket is drained even after the conversation has ended, so stray data does not build up
    // in it.
    const QByteArray chunk = m_socket->readAll();
    if (!m_running)
        return;
    emit transcript(QString::fromUtf8(chunk));
    m_buffer += chunk;
    // A reply is one or more lines "ddd-text" ending with the line "ddd text".
    for (qsizetype end; m_running && (end = m_buffer.indexOf('\n')) >= 0;) {
        QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        m_lines += QString::fromUtf8(line);
        if (line.size() >= 4 && line[3] == '-')
            continue;
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        const QStringList lines = std::exchange(m_lines, {});
        // A reply without a numeric code means the client is out of step with the server, so it
        // fails without QUIT.
        if (!ok) {
            fail(QStringLiteral("服务器的回答无法识别：") + replyText(lines));
            return;
        }
        // The timer is stopped here; the next send() or expectReply() in onReply arms it again.
        m_timer.stop();
        onReply(code, lines);
    }
}

void SmtpSession::onReply(int code, const QStringList& lines)
{
    const QByteArray domain = heloDomain(m_message.from).toUtf8();
    switch (m_step) {
    case Step::Greeting:
        if (code != 220)
            return refuse(lines);
        return send("EHLO " + domain, Step::Ehlo);
    case Step::Ehlo:
        // A 5xx answer to EHLO falls back to HELO only before TLS. Once the link is encrypted, the
        // refusal ends the conversation.
        if (code >= 500 && code < 600 && !m_tlsDone)
            return send("HELO " + domain, Step::Helo);
        if (code != 250)
            return refuse(lines);
        m_extensions.clear();
        // The first line is the greeting text. mid(4) drops "250-" or "250 ", so "250-AUTH LOGIN
        // PLAIN" becomes "AUTH LOGIN PLAIN".
        for (qsizetype i = 1; i < lines.size(); ++i)
            m_extensions += lines[i].mid(4).trimmed().toUpper();
        return afterHello();
    case Step::Helo:
        if (code != 250)
            return refuse(lines);
        return afterHello();
    case Step::StartTls:
        if (code != 220)
            return refuse(lines);
        // The timer is re-armed for StartTls, so it also bounds the handshake. The encrypted()
        // handler sends the next EHLO.
        m_socket->startClientEncryption();
        return expectReply(Step::StartTls); // the hello follows once the link is encrypted
    case Step::AuthLogin:
        if (code != 334)
            return refuse(lines);
        return send(m_server.user.toUtf8().toBase64(), Step::AuthUser);
    case Step::AuthUser:
        if (code != 334)
            return refuse(lines);
        return send(m_server.password.toUtf8().toBase64(), Step::AuthPassword);
    case Step::AuthPassword:
    case Step::AuthPlain:
        if (code != 235)
            return refuse(lines);
        return sendMailFrom();
    case Step::MailFrom:
        if (code != 250)
            return refuse(lines);
        return send("RCPT TO:<" + m_message.to.toUtf8() + ">", Step::RcptTo);
    case Step::RcptTo:
        if (code != 250 && code != 251)
            return refuse(lines);
        return send("DATA", Step::Data);
    case Step::Data:
        if (code != 354)
            return refuse(lines);
        // Step and timer are set before the body is written; the 250 that follows counts as
        // acceptance.
        expectReply(Step::Message);
        m_socket->write(dotStuffed(buildMimeMessage(m_message)));
        return;
    case Step::Message:
        if (code != 250)
            return refuse(lines);
        m_accepted = true;
        return send("QUIT", Step::Quit);
    // Whatever the server answers to QUIT, the message was already accepted.
    case Step::Quit:
        return finish();
    case Step::Idle:
    case Step::Connect:
        return;
    }
}

void SmtpSession::afterHello()
{
    auto offers = [this](const QString& keyword) {
        for (const QString& e : std::as_const(m_extensions))
            if (e == keyword || e.startsWith(keyword + QLatin1Char(' ')))
                return true;
        return false;
    };
    // STARTTLS is tried once, before authentication, so the password goes only over an encrypted
    // link when the server offers one. A server that does not offer it is spoken to in plain text.
    if (!m_tlsDone && offers(QStringLiteral("STARTTLS")))
        return send("STARTTLS", Step::StartTls);
    if (m_server.authenticate) {
        QStringList mechanisms;
        for (const QString& e : std::as_const(m_extensions))
            if (e.startsWith(QLatin1String("AUTH ")) || e.startsWith(QLatin1String("AUTH=")))
                mechanisms += e.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (mechanisms.contains(QLatin1String("LOGIN")))
            return send("AUTH LOGIN", Step::AuthLogin);
        if (mechanisms.contains(QLatin1String("PLAIN"))) {
            // The token is NUL, user, NUL, password. Example: user "a" and password "b" give the
            // bytes 00 61 00 62, sent as "AUTH PLAIN AGEAYg==".
            const QByteArray token = QByteArray() + '\0' + m_server.user.toUtf8() + '\0' + m_server.password.toUtf8();
            return send("AUTH PLAIN " + token.toBase64(), Step::AuthPlain);
        }
        // sayQuit is true because the EHLO reply was read completely, so the link is still in
        // step.
        return fail(QStringLiteral("服务器不提供身份验证（AUTH LOGIN 或 AUTH PLAIN）"), true);
    }
    sendMailFrom();
}

void SmtpSession::sendMailFrom()
{
    send("MAIL FROM:<" + m_message.from.toUtf8() + ">", Step::MailFrom);
}

void SmtpSession::refuse(const QStringList& lines)
{
    // A whole reply was read, so the link is in step with the server: say goodbye.
    fail(replyText(lines), true);
}

void SmtpSession::fail(const QString& reason, bool sayQuit)
{
    if (!m_running)
        return;
    // The first reason is kept; later errors that come from the teardown do not replace it.
    if (m_failure.isEmpty())
        m_failure = reason;
    finish(sayQuit);
}

void SmtpSession::finish(bool sayQuit)
{
    // This guard makes finished() fire once, however many errors, timeouts or disconnects follow.
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    m_step = Step::Idle;
    // Clearing m_socket first keeps the error and disconnect slots, and the destructor, away from
    // a socket that is being closed.
    if (QSslSocket* socket = std::exchange(m_socket, nullptr)) {
        // Nothing the socket does from here on reaches this conversation.
        socket->disconnect(this);
        if (socket->state() == QAbstractSocket::ConnectedState) {
            // A refused STARTTLS or AUTH leaves a plain or encrypted link, never one half
            // way through a handshake.
            if (sayQuit)
                socket->write("QUIT\r\n");
            // The socket goes once what was written has left and the link is closed, also
            // when this conversation goes first.
            socket->setParent(nullptr);
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            // The socket is removed on disconnected() or after one reply wait, whichever comes
            // first. The interval is the last one expectReply() set.
            QTimer::singleShot(m_timer.interval(), socket, &QObject::deleteLater);
            socket->disconnectFromHost();
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }
    // finished() is emitted last, after m_running, m_step and m_socket are cleared, so a handler
    // may call start() again.
    emit finished(m_accepted);
}

void SmtpSession::onTimeout()
{
    if (m_step == Step::Quit)
        return finish(); // the message was accepted already
    // The wait is rounded up to whole seconds: 30000 ms gives 30, and 1500 ms gives 2.
    fail(QStringLiteral("服务器在%1秒内没有回答").arg((m_timer.interval() + 999) / 1000));
}

void SmtpSession::onSocketError()
{
    // This slot handles both errorOccurred() and sslErrors(), so several calls for one failure are
    // possible.
    if (!m_running || !m_socket)
        return;
    if (m_step == Step::Quit)
        return finish();
    QString reason = m_socket->errorString();
    // A handshake error, such as a name mismatch or an untrusted certificate, says more than the
    // generic socket text.
    if (const auto errors = m_socket->sslHandshakeErrors(); !errors.isEmpty())
        reason = errors.first().errorString();
    fail(reason);
}

void SmtpSession::onDisconnected()
{
    if (!m_running)
        return;
    // The server closing the link after QUIT is the normal end.
    if (m_step == Step::Quit)
        return finish();
    fail(QStringLiteral("服务器断开了连接"));
}

} // namespace mail
