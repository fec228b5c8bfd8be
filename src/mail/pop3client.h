#pragma once
// The mailbox the inbox reads: a POP3 conversation over TLS (implicit on 995, STLS on 110)
// or, only where the user allowed it, in plain text.
//
// Every wait is bounded and lets the window's events run, so the window stays responsive
// while a large message arrives. A message is downloaded when it is first shown and kept by
// its UIDL for as long as the client lives (one visit of the inbox window), so coming back to
// a message, or signing on again after a delete, never downloads it twice.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QSslSocket;

namespace mail {

enum class Security { Tls, StartTls, Plain };

struct Pop3Settings {
    QString server;
    int port = 995;
    Security security = Security::Tls;
    QString account;
    QString password;
    // SHA-256 of a server certificate the user chose to trust although no authority signed
    // it (hex, lower case); empty: only certificates the system trusts.
    QString trustedCertificate;
};

// The usual port of each kind of security.
int defaultPort(Security security);

class Pop3Client : public QObject {
    Q_OBJECT
public:
    explicit Pop3Client(QObject* parent = nullptr);
    ~Pop3Client() override;

    // The longest wait for any single step (connect, a reply, the next piece of a message).
    static int defaultTimeoutMs();
    // Tests shorten it; 0 puts back the normal 30 seconds.
    static void setDefaultTimeoutMs(int ms);

    // Connects, secures, signs on and lists the mailbox (STAT, UIDL, LIST). Any earlier
    // session is ended first without deleting anything.
    bool signOn(const Pop3Settings& settings);
    bool isSignedOn() const;

    int count() const { return m_ids.size(); }
    QString uid(int index) const { return m_ids.value(index); }
    // The raw message at a 0-based position: from the visit's cache or by RETR.
    bool retrieve(int index, QByteArray& raw);
    // Marks the message deleted and ends the session with QUIT, which makes the delete
    // happen; the list is gone until the next signOn.
    bool remove(int index);
    // Ends the session (QUIT) without deleting anything.
    void quit();

    // The last failure, as the user reads it. Never holds the password.
    QString errorText() const { return m_error; }
    // The last signOn failed because the server refused the account or the password.
    bool accountRefused() const { return m_accountRefused; }
    // The SHA-256 (hex) of the certificate the server showed when it was not trusted.
    QString untrustedCertificate() const { return m_untrusted; }

    // Progress of a download: bytes received and the size LIST announced.
    std::function<void(qint64 received, qint64 total)> progress;

private:
    bool fail(const QString& text);
    bool waitFor(const std::function<bool()>& done);
    bool readLine(QByteArray& line);
    bool command(const QByteArray& line, QByteArray* reply = nullptr, bool sensitive = false);
    bool readMultiline(QByteArray& out, qint64 expected = 0);
    bool secure();
    void drop();

    QPointer<QSslSocket> m_socket;
    QByteArray m_buffer;
    QString m_error;
    QString m_untrusted;
    QString m_trusted;
    QStringList m_ids;               // UIDL of each message, by position
    QVector<qint64> m_sizes;         // LIST sizes, by position
    QHash<QString, QByteArray> m_cache;
    bool m_signedOn = false;
    bool m_accountRefused = false;
};

} // namespace mail
