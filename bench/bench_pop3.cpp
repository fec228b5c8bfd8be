// Retrieving and decoding a mailbox of 1 000 mixed messages (UTF-8, GB2312, Big5, GBK, HTML
// alternatives; about 20 kB each) from the Dovecot peer of the tests: the program's POP3
// client and GMime decoding against Python's poplib + email parsing of the same mailbox,
// alternately in one run. Needs dovecot, openssl and /usr/bin/python3.
//
//   build/bin/bench_pop3 [rounds]

#include "mail/mimedecode.h"
#include "mail/pop3client.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kSource = QStringLiteral(VELNORI_SOURCE_DIR);
const QString kPeer = kSource + QStringLiteral("/tests/mail/pop3_peer.sh");
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kScript = kSource + QStringLiteral("/bench/bench_pop3.py");
constexpr int kMessages = 1000;

// Runs a program and waits up to ten minutes. A timeout or a non-zero exit code gives false.
// Standard error passes through to this process, so `out` gets only standard output, and only when
// the run succeeds.
bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// Takes its copy by value and sorts it. With an even count it picks the upper of the two middle
// values: for four times it returns index 2.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication below is built, so the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, which the max raises to one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QTemporaryDir dir;
    const QString peer = dir.path() + QStringLiteral("/peer");
    if (!run(QStringLiteral("bash"), {kPeer, QStringLiteral("start"), peer})) {
        std::fprintf(stderr, "the Dovecot peer did not start\n");
        return 1;
    }
    QFile ports(peer + QStringLiteral("/ports"));
    QFile certFile(peer + QStringLiteral("/cert.pem"));
    ports.open(QIODevice::ReadOnly);
    certFile.open(QIODevice::ReadOnly);
    // The peer's ports file holds space-separated ports, and the second one is the TLS port. If
    // that field is missing, value(1) is empty and the port becomes 0.
    const int tlsPort = ports.readAll().trimmed().split(' ').value(1).toInt();
    const QSslCertificate cert(certFile.readAll());

    int status = 0;
    if (!run(kPython, {kScript, QStringLiteral("fill"), peer + QStringLiteral("/mail/u1"), QString::number(kMessages)})) {
        std::fprintf(stderr, "filling the mailbox failed\n");
        status = 1;
    }

    mail::Pop3Settings settings;
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = tlsPort;
    settings.security = mail::Security::Tls;
    settings.account = QStringLiteral("u1");
    settings.password = QStringLiteral("secret");
    // The client trusts the peer's self-made certificate by its SHA-256 digest in hex, not through
    // a certificate chain.
    settings.trustedCertificate = QString::fromLatin1(cert.digest(QCryptographicHash::Sha256).toHex());

    std::vector<double> program, python;
    qint64 programChars = 0, pythonChars = 0;
    // Checking status in the loop condition stops the rounds at the first failure, whether from
    // filling, signing on, retrieval or the Python side.
    for (int round = 0; round < rounds && status == 0; ++round) {
        // The program: a fresh client each round, so nothing comes from the visit's cache.
        QElapsedTimer timer;
        timer.start();
        {
            mail::Pop3Client client;
            if (!client.signOn(settings)) {
                std::fprintf(stderr, "sign-on failed: %s\n", qPrintable(client.errorText()));
                status = 1;
                break;
            }
            // Reset each round, so the printed count is that of the last round.
            programChars = 0;
            for (int i = 0; i < client.count(); ++i) {
                QByteArray raw;
                if (!client.retrieve(i, raw)) {
                    std::fprintf(stderr, "RETR failed: %s\n", qPrintable(client.errorText()));
                    status = 1;
                    break;
                }
                const mail::DecodedMessage m = mail::decodeMessage(raw);
                programChars += m.subject.size() + m.body.size() + m.senderName.size();
            }
            client.quit();
        }
        program.push_back(timer.nsecsElapsed() / 1e6);

        QByteArray out;
        if (!run(kPython, {kScript, QStringLiteral("read"), QString::number(tlsPort), peer + QStringLiteral("/cert.pem"),
                           QStringLiteral("u1")}, &out)) {
            std::fprintf(stderr, "the Python side failed\n");
            status = 1;
            break;
        }
        // The script prints space-separated fields: the first is its time in seconds, turned into
        // milliseconds here, and the third is its character count.
        const QList<QByteArray> fields = out.trimmed().split(' ');
        python.push_back(fields.value(0).toDouble() * 1000.0);
        pythonChars = fields.value(2).toLongLong();
    }

    // The peer is stopped on every path, before any failure status is returned.
    run(QStringLiteral("bash"), {kPeer, QStringLiteral("stop"), peer});
    if (status != 0)
        return status;
    // With three rounds, each median is the middle run. A ratio of 0.5 means the program took half
    // Python's time.
    const double a = median(program), b = median(python);
    std::printf("%d messages, median of %d rounds (characters decoded: program %lld, Python %lld)\n", kMessages,
                rounds, static_cast<long long>(programChars), static_cast<long long>(pythonChars));
    std::printf("  program (POP3 + GMime)   %8.1f ms\n", a);
    std::printf("  Python poplib + email    %8.1f ms\n", b);
    std::printf("  ratio program / Python   %8.2f\n", a / b);
    return 0;
}
