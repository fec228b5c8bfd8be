#pragma once
// One SMTP conversation: one message to one recipient, event-driven on a QSslSocket so the
// window that started it keeps running.
//
// The conversation: greeting, EHLO with the sender's domain (HELO when EHLO is refused),
// STARTTLS when the server offers it (port 465 speaks TLS from the start), AUTH LOGIN when
// asked for (AUTH PLAIN where the server offers no LOGIN), MAIL FROM, RCPT TO, DATA with a
// MIME message (UTF-8, Base64 body, encoded subject and names, Date, Message-ID),
// dot-stuffed, then QUIT. Every reply code is checked: a refusal ends the conversation and
// keeps the server's text as the reason. Every wait for a reply is bounded (30 s; the
// "smtp-reply" time-out seam shortens it in tests).
//
// Everything the server sends is handed on through transcript(); nothing the client sends
// is, so the mailbox password never shows.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>

class QSslSocket;

namespace mail {

struct SmtpServer {
    QString host;
    quint16 port = 25;
    bool implicitTls = false;  // TLS from the start; port 465 always means it
    bool authenticate = false; // AUTH with user and password
    QString user;
    QString password;
};

struct SmtpMessage {
    QString from;    // sender address
    QString to;      // recipient address
    QString toName;  // recipient's name for the To header; may be empty
    QString subject;
    QString body;    // lines separated by "\n" (or "\r\n")
    QDateTime date;  // the Date header
};

// The whole message as sent after DATA: MIME headers and Base64 body, CRLF line ends,
// without dot-stuffing and without the final ".".
QByteArray buildMimeMessage(const SmtpMessage& message);
// Lines that start with "." get a second one; line ends become CRLF; the data ends with
// CRLF "." CRLF.
QByteArray dotStuffed(const QByteArray& message);
// The domain the client names itself by: the part of the sender's address after "@".
QString heloDomain(const QString& from);
// An address fit for the envelope and the headers: no line breaks, no angle brackets,
// no blanks or control characters.
bool isSafeAddress(const QString& address);

// Certificates the program trusts besides the system's (a mail server's own certificate).
// Applies to every later conversation of this process only.
void setTrustedCertificates(const QList<QSslCertificate>& certificates);

class SmtpSession : public QObject {
    Q_OBJECT
public:
    explicit SmtpSession(QObject* parent = nullptr);
    ~SmtpSession() override;

    // Starts the conversation; finished() follows exactly once (also for bad input).
    void start(const SmtpServer& server, const SmtpMessage& message);
    bool running() const { return m_running; }
    // After finished(): whether the server accepted the message, and otherwise why not.
    bool accepted() const { return m_accepted; }
    QString failure() const { return m_failure; }

Q_SIGNALS:
    // Text the server sent, as it arrived.
    void transcript(const QString& text);
    void finished(bool accepted);

private:
    enum class Step { Idle, Connect, Greeting, Ehlo, Helo, StartTls, AuthLogin, AuthUser, AuthPassword,
                      AuthPlain, MailFrom, RcptTo, Data, Message, Quit };

    void onReadyRead();
    void onReply(int code, const QStringList& lines);
    void afterHello();
    void sendMailFrom();
    void send(const QByteArray& line, Step next);
    void expectReply(Step next);
    // Ends the conversation as failed; sayQuit when the link is in step with the server.
    void fail(const QString& reason, bool sayQuit = false);
    void refuse(const QStringList& lines);
    void finish(bool sayQuit = false);
    void onTimeout();
    void onSocketError();
    void onDisconnected();

    QSslSocket* m_socket = nullptr;
    QTimer m_timer;
    SmtpServer m_server;
    SmtpMessage m_message;
    Step m_step = Step::Idle;
    QByteArray m_buffer;
    QStringList m_lines;      // lines of the reply being read
    QStringList m_extensions; // EHLO keywords, upper case
    bool m_running = false;
    bool m_accepted = false;
    bool m_tlsDone = false;
    QString m_failure;
};

} // namespace mail
