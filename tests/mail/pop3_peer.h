#pragma once
// The Dovecot peer that tests/mail/pop3_peer.sh starts: where it listens, the certificate it
// shows, and the maildirs the tests fill. Users u1 .. u8 (password "secret"); each test
// program takes its own users, so programs can run side by side.

#include "mail/pop3client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTest>

namespace test {

struct Pop3Peer {
    QString dir;
    int plainPort = 0;
    int tlsPort = 0;
    QString fingerprint; // SHA-256 of its self-signed certificate

    // Empty dir when the fixture did not run.
    static Pop3Peer find()
    {
        Pop3Peer peer;
        const QString dir = qEnvironmentVariable("VELNORI_POP3_PEER");
        QFile ports(dir + QStringLiteral("/ports"));
        QFile cert(dir + QStringLiteral("/cert.pem"));
        if (dir.isEmpty() || !ports.open(QIODevice::ReadOnly) || !cert.open(QIODevice::ReadOnly))
            return peer;
        const QList<QByteArray> numbers = ports.readAll().trimmed().split(' ');
        peer.dir = dir;
        peer.plainPort = numbers.value(0).toInt();
        peer.tlsPort = numbers.value(1).toInt();
        peer.fingerprint = QString::fromLatin1(
            QSslCertificate(cert.readAll()).digest(QCryptographicHash::Sha256).toHex());
        return peer;
    }

    mail::Pop3Settings settings(const QString& user, mail::Security security = mail::Security::Tls,
                                const QString& password = QStringLiteral("secret")) const
    {
        mail::Pop3Settings s;
        s.server = QStringLiteral("127.0.0.1");
        s.security = security;
        s.port = security == mail::Security::Tls ? tlsPort : plainPort;
        s.account = user;
        s.password = password;
        s.trustedCertificate = fingerprint;
        return s;
    }

    // Replaces the user's mailbox by these messages, in this order (Dovecot orders a
    // maildir by the time in its file names).
    void fill(const QString& user, const QList<QByteArray>& messages) const
    {
        QDir box(dir + QStringLiteral("/mail/") + user);
        for (const QString& sub : {QStringLiteral("cur"), QStringLiteral("new"), QStringLiteral("tmp")}) {
            QDir folder(box.filePath(sub));
            for (const QString& name : folder.entryList(QDir::Files))
                folder.remove(name);
        }
        for (const QString& name : box.entryList(QDir::Files))
            box.remove(name);
        static int serial = 0;
        for (int i = 0; i < messages.size(); ++i) {
            QFile file(box.filePath(QStringLiteral("new/%1.M%2P%3.velnori").arg(1700000000 + i).arg(++serial).arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(messages.at(i));
            file.close();
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
        }
    }

    int stored(const QString& user) const
    {
        QDir box(dir + QStringLiteral("/mail/") + user);
        return QDir(box.filePath(QStringLiteral("cur"))).entryList(QDir::Files).size()
             + QDir(box.filePath(QStringLiteral("new"))).entryList(QDir::Files).size();
    }
};

// A small message with a subject and body of our choice.
inline QByteArray simpleMessage(const QString& from, const QString& subject, const QString& body,
                                const QByteArray& date = "Sat, 12 Dec 2026 08:30:00 +0800")
{
    return "From: " + from.toUtf8() + "\nTo: me@example.com\nSubject: =?UTF-8?B?" + subject.toUtf8().toBase64()
           + "?=\nDate: " + date + "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: base64\n\n" + body.toUtf8().toBase64() + "\n";
}

} // namespace test
