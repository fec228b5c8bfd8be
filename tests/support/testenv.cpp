/*
 * Builds the per-test world and takes it down again. The constructor makes the data, home, run and
 * program folders inside a temporary directory, points four environment variables at them after
 * saving their old values, and copies the shipped database into the program folder and, for
 * Database::Fresh, to the working path. It then routes the message, clock, file-dialog, URL,
 * program-end, free-space and timeout seams to lambdas that capture this and read or fill the
 * public fields. The destructor clears each of those seams and puts the saved variables back.
 * Helpers for picture bytes, open descriptors and typed keys follow.
 */
#include "support/testenv.h"

#include "platform/paths.h"
#include "platform/seams.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>

namespace test {

// Keeps only the text of each recorded box, in the order the boxes were shown, so a test can
// compare it with a plain QStringList.
QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto& r : shown)
        out << r.text;
    return out;
}

namespace {
// The index of each name must match `values` in the constructor and m_oldEnv: slot i of all three
// refers to the same variable.
const char* const kVars[4] = {"XDG_DATA_HOME", "HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"};
}

// The clock starts at a fixed moment; a test moves it by assigning to `clock`, which the now-seam
// reads on every call.
TestEnv::TestEnv(Database db) : clock(QDate(2026, 12, 12), QTime(9, 30))
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
    QDir(root()).mkpath(QStringLiteral("data"));
    QDir(root()).mkpath(QStringLiteral("home"));
    QDir(root()).mkpath(QStringLiteral("run"));
    QDir(root()).mkpath(QStringLiteral("program"));
    // Leaves the runtime folder open to its owner alone, as the XDG base-directory rules expect of
    // $XDG_RUNTIME_DIR.
    QFile::setPermissions(root() + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString values[4] = {dataRoot(), home(), root() + QStringLiteral("/run"), root() + QStringLiteral("/config")};
    for (int i = 0; i < 4; ++i) {
        // The old value is saved before the new one is put, so the destructor can hand it back
        // with the same index.
        m_oldEnv[i] = qgetenv(kVars[i]);
        qputenv(kVars[i], values[i].toUtf8());
    }
    // The program folder receives the shipped database whatever `db` says; only Database::Fresh
    // also creates the working copy under data/velk.
    QFile::copy(shippedDb(), programDir() + QStringLiteral("/velkdb.mdb"));
    platform::setProgramDataDir(programDir());
    if (db == Database::Fresh) {
        QDir().mkpath(dataRoot() + QStringLiteral("/velk"));
        QFile::copy(shippedDb(), workingDb());
    }

    // Every box is recorded before it is answered. Scripted answers are used first, in the order
    // queued; once none are left, Yes/No and Yes/No/Cancel boxes get Yes and all others Ok.
    ui::setMessageHandler([this](const ui::MessageRecord& r) {
        messages.shown.append(r);
        if (!messages.answers.isEmpty())
            return messages.answers.dequeue();
        return r.buttons == ui::Buttons::YesNo || r.buttons == ui::Buttons::YesNoCancel
            ? ui::Answer::Yes
            : ui::Answer::Ok;
    });
    platform::setNow([this] { return clock; });
    platform::setFileDialog([this](QWidget*, const platform::FileDialogRequest& r) {
        fileDialogDirs << r.directory;
        // With no scripted answer left the dialog gives an empty string, which counts as
        // cancelled.
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    });
    platform::setOpenUrl([this](const QUrl& url) {
        opened << url;
        return openSucceeds;
    });
    platform::setEndProgram([this](int code) { endedWith << code; });
    platform::setFreeSpace([this](const QString&) { return freeBytes; });
    // The timeout seam returns the requested milliseconds unchanged.
    platform::setTimeout([](const QString&, int ms) { return ms; });
}

TestEnv::~TestEnv()
{
    // The seams are cleared here, before the members go, because each installed lambda captures
    // this.
    ui::setMessageHandler({});
    platform::setNow({});
    platform::setFileDialog({});
    platform::setOpenUrl({});
    platform::setEndProgram({});
    platform::setFreeSpace({});
    platform::setTimeout({});
    platform::setProgramDataDir(QString());
    for (int i = 0; i < 4; ++i)
        qputenv(kVars[i], m_oldEnv[i]);
}

QString TestEnv::dataRoot() const { return root() + QStringLiteral("/data"); }
QString TestEnv::home() const { return root() + QStringLiteral("/home"); }
QString TestEnv::programDir() const { return root() + QStringLiteral("/program"); }
QString TestEnv::workingDb() const { return dataRoot() + QStringLiteral("/velk/velkdb.mdb"); }

void TestEnv::spoilWorkingDatabase() const
{
    QFile f(workingDb());
    // Writes 100 copies of a 24-byte line, 2400 bytes in all, so the file is not empty yet holds
    // no database.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(QByteArray("garbage, not a database\n").repeated(100)) <= 0)
        qWarning("cannot spoil %s", qPrintable(workingDb()));
}

QByteArray pictureBytes(const QSize& size, const QColor& colour, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

int descriptorsOn(const QString& path)
{
    // The canonical path resolves symlinks, matching the resolved targets /proc gives; a missing
    // file yields an empty target, and the check below then counts nothing.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int n = 0;
    // QDir::System also lists entries whose links point at pipes, sockets or other non-ordinary
    // targets, so every descriptor is looked at.
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        n += !target.isEmpty() && fd.symLinkTarget() == target;
    return n;
}

void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // Printable ASCII goes through QTest::keyClick with a char, which QTest turns into a real
        // key press and release; for example 'a' reaches the widget as a key event.
        if (c.unicode() < 0x80 && c.unicode() >= 0x20) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        // Characters beyond ASCII arrive as text without a key of their own, as from an
        // input method.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace test
