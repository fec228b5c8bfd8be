#pragma once
// The SMTP peers of the mail tests.
//  - SmtpPeer: the aiosmtpd peer the ctest fixture started (tests/mail/smtp_peer.sh): its
//    ports, its certificate and the messages it accepted, decoded by Python's email package.
//  - ScriptedSmtp: an in-process server that answers from a table, for the faults a real
//    server does not produce on demand (silence, a cut link, no AUTH, EHLO refused).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace test {

struct SmtpPeer {
    static QString dir() { return QStringLiteral(SMTP_PEER_DIR); }
    // Ports: 0 plain (AUTH offered), 1 STARTTLS (AUTH after it), 2 implicit TLS.
    static quint16 port(int which)
    {
        QFile f(dir() + QStringLiteral("/ports"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> ports = f.readAll().simplified().split(' ');
        return which < ports.size() ? ports[which].toUShort() : 0;
    }
    static QList<QSslCertificate> certificate()
    {
        return QSslCertificate::fromPath(dir() + QStringLiteral("/cert.pem"));
    }
    static QString user() { return QStringLiteral("sender"); }
    static QString password() { return QStringLiteral("pass-w0rd"); }
    static void clearMail()
    {
        QDir mail(dir() + QStringLiteral("/mail"));
        for (const QString& name : mail.entryList(QDir::Files))
            mail.remove(name);
    }
    // Accepted messages, oldest first.
    static QList<QJsonObject> received()
    {
        QList<QJsonObject> result;
        QDir mail(dir() + QStringLiteral("/mail"));
        for (const QString& name : mail.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(mail.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                result += QJsonDocument::fromJson(f.readAll()).object();
        }
        return result;
    }
};

// Answers each command by its verb from a table. A reply "" means silence; "CLOSE" closes the
// link. The key "GREETING" is said on connect; after DATA's 354 the message lines are taken
// until "." and answered with the key "."; the key "DATA-CUT" set to anything closes the link
// after the first message line.
class ScriptedSmtp : public QTcpServer {
public:
    QHash<QByteArray, QByteArray> replies{
        {"GREETING", "220 scripted ESMTP"}, {"EHLO", "250-scripted\r\n250 AUTH LOGIN"},
        {"HELO", "250 scripted"},           {"AUTH", "334 VXNlcm5hbWU6"},
        {"MAIL", "250 OK"},                 {"RCPT", "250 OK"},
        {"DATA", "354 go on"},              {".", "250 queued"},
        {"QUIT", "221 bye"},                {"LINE", "334 UGFzc3dvcmQ6"},
        {"AUTH-DONE", "235 accepted"},
    };
    QList<QByteArray> received; // every line the client sent

    ScriptedSmtp()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection())
                serve(s);
        });
    }

private:
    void say(QTcpSocket* s, const QByteArray& key)
    {
        const QByteArray reply = replies.value(key);
        if (reply == "CLOSE")
            s->disconnectFromHost();
        else if (!reply.isEmpty())
            s->write(reply + "\r\n");
    }
    void serve(QTcpSocket* s)
    {
        auto inData = std::make_shared<bool>(false);
        auto authStep = std::make_shared<int>(0);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s, inData, authStep] {
            while (s->canReadLine()) {
                QByteArray line = s->readLine();
                line.chop(2);
                received += line;
                if (*inData) {
                    if (replies.contains("DATA-CUT")) {
                        s->abort();
                        return;
                    }
                    if (line == ".") {
                        *inData = false;
                        say(s, ".");
                    }
                    continue;
                }
                if (*authStep > 0) {
                    // The user name, then the password of AUTH LOGIN.
                    say(s, ++*authStep == 2 ? "LINE" : "AUTH-DONE");
                    if (*authStep == 3)
                        *authStep = 0;
                    continue;
                }
                const QByteArray verb = line.left(4).toUpper();
                if (verb == "DATA" && replies.value("DATA").startsWith("354"))
                    *inData = true;
                if (verb == "AUTH" && replies.value("AUTH").startsWith("334"))
                    *authStep = 1;
                say(s, verb);
            }
        });
        say(s, "GREETING");
    }
};

} // namespace test
