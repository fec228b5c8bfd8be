// One message to 100 recipients, one SMTP conversation per recipient (connect, EHLO, AUTH
// LOGIN, MAIL, RCPT, DATA, QUIT), against the aiosmtpd peer of the tests on loopback:
// the program's conversation against Python's smtplib doing the same work, alternately in
// one run. Prints the median of each and their ratio.
//
//   build/bin/bench_smtp [rounds]

#include "mail/smtpsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Must match range(100) in kSmtplib, which does not read this constant; change both together.
constexpr int kRecipients = 100;
const QString kPython = QStringLiteral("/usr/bin/python3");
// The peer's control script is driven with start or stop plus a folder; start writes the file
// ports there.
const QString kPeer = QStringLiteral(VELNORI_SOURCE_DIR "/tests/mail/smtp_peer.sh");

const QString kSubject = QStringLiteral("周末聚会通知");
// Twenty numbered lines, 0 to 19; both sides send the same text, which is passed to Python as an
// argument.
QString body()
{
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("各位同事：本周六晚上七点在老地方聚会，请准时参加。第%1行\n").arg(i);
    return text;
}

// The same conversations in Python: smtplib with an email.message built by its email
// package (UTF-8, Base64 body), one SMTP session per recipient. Prints milliseconds.
const char* kSmtplib = R"(
import smtplib, sys, time
from email.message import EmailMessage
from email.utils import formatdate, make_msgid
port, subject, body = int(sys.argv[1]), sys.argv[2], sys.argv[3]
start = time.perf_counter()
for i in range(100):
    to = "r%d@example.net" % i
    m = EmailMessage()
    m["From"] = "sender@example.org"
    m["To"] = to
    m["Subject"] = subject
    m["Date"] = formatdate(localtime=True)
    m["Message-ID"] = make_msgid(domain="example.org")
    m.set_content(body, charset="utf-8", cte="base64")
    s = smtplib.SMTP("127.0.0.1", port, local_hostname="example.org")
    s.login("sender", "pass-w0rd")
    s.send_message(m)
    s.quit()
print((time.perf_counter() - start) * 1000)
)";

// One SmtpSession serves all 100 conversations in turn. Each start() is followed by a local event
// loop that runs until finished arrives, so conversations never overlap. The time also covers
// setting each message's recipient and date.
double runProgram(quint16 port)
{
    mail::SmtpServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = port;
    server.authenticate = true;
    server.user = QStringLiteral("sender");
    server.password = QStringLiteral("pass-w0rd");
    mail::SmtpMessage message;
    message.from = QStringLiteral("sender@example.org");
    message.subject = kSubject;
    message.body = body();

    mail::SmtpSession session;
    QEventLoop loop;
    int accepted = 0;
    QObject::connect(&session, &mail::SmtpSession::finished, &loop, [&](bool ok) {
        // ok adds 1 or 0; a failed conversation still ends the loop.
        accepted += ok;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRecipients; ++i) {
        message.to = QStringLiteral("r%1@example.net").arg(i);
        message.date = QDateTime::currentDateTime();
        session.start(server, message);
        loop.exec();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    // A shortfall is reported but the time still counts; failure() is read after the last
    // conversation.
    if (accepted != kRecipients)
        std::fprintf(stderr, "only %d of %d accepted: %s\n", accepted, kRecipients, qPrintable(session.failure()));
    return ms;
}

// The figure is the one Python measures itself, from after its imports to the last quit, so
// interpreter start-up is left out; output that is not a number reads as 0.
double runSmtplib(quint16 port)
{
    QProcess p;
    // After -c the script sees port, subject and body as sys.argv[1] to sys.argv[3].
    p.start(kPython, {QStringLiteral("-c"), QString::fromLatin1(kSmtplib), QString::number(port), kSubject, body()});
    p.waitForFinished(120000);
    return p.readAllStandardOutput().trimmed().toDouble();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // The event loops of runProgram and the QProcess calls need the application object.
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString peerDir = dir.filePath(QStringLiteral("peer"));
    // bash runs the peer script; any non-zero exit ends the benchmark before any timing.
    if (QProcess::execute(QStringLiteral("bash"), {kPeer, QStringLiteral("start"), peerDir}) != 0) {
        std::fprintf(stderr, "the SMTP peer did not start\n");
        return 1;
    }
    QFile ports(peerDir + QStringLiteral("/ports"));
    ports.open(QIODevice::ReadOnly);
    // The first space-separated field of the ports file is the port both sides use.
    const quint16 port = ports.readAll().split(' ').value(0).toUShort();

    std::vector<double> program, python;
    // One untimed pass of each comes first; then the turns alternate so both meet the same machine
    // load.
    runProgram(port); // warm up both sides once
    runSmtplib(port);
    for (int r = 0; r < rounds; ++r) {
        program.push_back(runProgram(port));
        python.push_back(runSmtplib(port));
    }
    QProcess::execute(QStringLiteral("bash"), {kPeer, QStringLiteral("stop"), peerDir});

    // A ratio above 1 means SmtpSession took longer than smtplib.
    const double a = median(program), b = median(python);
    std::printf("one message to %d recipients, one conversation each, median of %d rounds\n", kRecipients, rounds);
    std::printf("  SmtpSession        %8.1f ms\n", a);
    std::printf("  Python smtplib     %8.1f ms\n", b);
    std::printf("  ratio              %8.2fx\n", a / b);
    return 0;
}
