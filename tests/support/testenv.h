#pragma once
// The fixture every test uses. Constructing a TestEnv gives the test:
//  - its own data root ($XDG_DATA_HOME, $HOME, $XDG_RUNTIME_DIR and $XDG_CONFIG_HOME in a
//    temporary folder);
//  - a fresh working database copied from the shipped one (unless asked not to), and a
//    program folder holding the shipped database;
//  - the message recorder with scripted answers, a fixed clock, scripted file dialogs, a
//    recording desktop opener and a recorded end of the program.
// Destroying it puts every seam back.

#include "ui/message.h"

#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVector>

#include <QApplication>
#include <QTest>
#include <optional>

namespace test {

class MessageRecorder {
public:
    QVector<ui::MessageRecord> shown;
    QQueue<ui::Answer> answers; // scripted answers; unscripted boxes answer Ok or Yes

    void answer(ui::Answer a) { answers.enqueue(a); }
    QStringList texts() const;
    const ui::MessageRecord& last() const { return shown.constLast(); }
    void clear() { shown.clear(); }
};

class TestEnv {
public:
    enum class Database { Fresh, None };
    explicit TestEnv(Database db = Database::Fresh);
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString root() const { return m_dir.path(); }
    QString dataRoot() const;      // $XDG_DATA_HOME
    QString home() const;          // $HOME
    QString programDir() const;    // the program folder with the shipped database
    QString workingDb() const;     // <data root>/velk/velkdb.mdb
    static QString shippedDb() { return QStringLiteral(VELNORI_SHIPPED_DB); }
    // Overwrites the working database with bytes that are no database: every command then
    // fails to open it.
    void spoilWorkingDatabase() const;

    MessageRecorder messages;
    QDateTime clock;                   // what the program sees as now
    QQueue<QString> fileAnswers;       // scripted file-dialog answers ("" = cancelled)
    QStringList fileDialogDirs;        // folders the dialogs started in
    QList<QUrl> opened;                // what was handed to the desktop
    bool openSucceeds = true;
    QList<int> endedWith;              // codes of every end of the program
    std::optional<qint64> freeBytes;   // free space the program sees; nothing: the real one

private:
    QTemporaryDir m_dir;
    QByteArray m_oldEnv[4];
};

// Finds a widget of a window by its objectName; fails the test when it is missing.
template <typename T>
T* child(QObject* parent, const QString& name)
{
    T* w = parent->findChild<T*>(name);
    if (!w)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return w;
}

// The bytes of a one-colour picture file in the given format ("PNG", "JPG", "BMP").
QByteArray pictureBytes(const QSize& size, const QColor& colour, const char* format = "PNG");

// How many of the process's open file descriptors refer to the file at path (0 when none,
// as for a closed database file).
int descriptorsOn(const QString& path);

// Sends Enter to a widget, as a person pressing the key in it.
void pressEnter(QWidget* w);
// Types text into a widget with real key events.
void type(QWidget* w, const QString& text);

} // namespace test
