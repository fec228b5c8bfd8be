// The background picture: FrmJczl choosing, previewing and storing a picture file, and the
// stored picture read back as the main window's background.

#include "support/testenv.h"

#include "db/database.h"
#include "db/dates.h"
#include "platform/paths.h"
#include "system/frmjczl.h"
#include "system/frmpict.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using test::child;

namespace {

// A picture file of exactly length bytes: the picture, then zero bytes after its end.
QByteArray padded(QByteArray bytes, int length)
{
    // Appends zero bytes only when the requested length is longer. A longer picture comes back
    // unchanged, and a shorter length never truncates it.
    if (length > bytes.size())
        bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

// Writes the bytes under the environment root and returns the path for env.fileAnswers. A write
// failure only warns, so the test fails on its own comparisons. Writing an existing name replaces
// that file, which fileSpoiledAfterChoice relies on.
QString writeFile(const test::TestEnv& env, const QString& name, const QByteArray& bytes)
{
    const QString path = env.root() + u'/' + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// Reads the picture through FrmPict::readBytes, the same call the stored picture is read with.
QByteArray storedBytes()
{
    QByteArray bytes;
    db::Db database;
    FrmPict::readBytes(database, bytes);
    return bytes;
}

// Stores through FrmPict::storeBytes. A failed QVERIFY returns from this helper and marks the
// calling test failed.
void store(const QByteArray& bytes)
{
    db::Db database;
    QVERIFY(FrmPict::storeBytes(database, bytes));
}

struct Window {
    // Members are initialised in declaration order, so the window exists before the spy below
    // connects to its pictureChanged. The QPointer turns null once the window deletes itself after
    // CmdOext, which makes the destructor's delete a no-op.
    QPointer<FrmJczl> window = new FrmJczl;
    QSignalSpy changed{window.data(), &FrmJczl::pictureChanged};
    Window() { window->show(); }
    ~Window() { delete window; }
    void click(const char* name)
    {
        QTest::mouseClick(child<QPushButton>(window, QString::fromUtf8(name)), Qt::LeftButton);
    }
};

// The exact message expected whenever a chosen file does not decode as a picture, whether the file
// is refused when chosen or when confirmed.
const QString kNoPicture = QStringLiteral("错误号码：481\r\n错误内容：无效图片");

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void opensWithStoredPicture();
    void storesWholeFile_data();
    void storesWholeFile();
    void createsRowWhenTableEmpty();
    void zeroByteFile();
    void notAPicture_data();
    void notAPicture();
    void fileSpoiledAfterChoice();
    void confirmWithoutChoiceChangesNothing();
    void unreadableDatabase();
};

// The window opens with the stored picture in its preview at the picture's own size, and Picture1
// reads the same stored picture. With no answer queued in env.fileAnswers the file dialog acts as
// cancelled; the directory it opened in is still recorded.
void TestPicture::opensWithStoredPicture()
{
    test::TestEnv env;
    store(test::pictureBytes(QSize(30, 20), Qt::green, "PNG"));
    {
        Window w;
        QCOMPARE(w.window->objectName(), QStringLiteral("FrmJczl"));
        QCOMPARE(w.window->windowTitle(), QStringLiteral("系统资料登录"));
        QCOMPARE(w.window->preview().size(), QSize(30, 20));
        QVERIFY(child<QWidget>(w.window, QStringLiteral("ImageXt")));
        QCOMPARE(child<QPushButton>(w.window, QStringLiteral("CmdLoad"))->text(), QStringLiteral("选择图片(&L)"));
        QCOMPARE(child<QPushButton>(w.window, QStringLiteral("CmdOext"))->text(), QStringLiteral("确定退出(&O)"));
    }
    QCOMPARE(FrmPict::Picture1().size(), QSize(30, 20));

    // A cancelled file dialog changes nothing.
    // The dialog starts in the user's pictures folder.
    const QString pictures = env.home() + QStringLiteral("/Pictures");
    QVERIFY(QDir().mkpath(pictures));
    Window w;
    w.click("CmdLoad");
    QCOMPARE(env.fileDialogDirs, QStringList{pictures});
    QCOMPARE(w.window->preview().size(), QSize(30, 20));
    QVERIFY(env.messages.shown.isEmpty());
}

// Covers three formats and several sizes. The padded rows carry zero bytes after the picture, and
// those bytes must be stored too, because storesWholeFile compares every byte.
void TestPicture::storesWholeFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    const QSize s(64, 48);
    QTest::newRow("png") << test::pictureBytes(s, Qt::red, "PNG") << s;
    QTest::newRow("jpeg") << test::pictureBytes(s, Qt::blue, "JPG") << s;
    QTest::newRow("bmp") << test::pictureBytes(s, Qt::yellow, "BMP") << s;
    QTest::newRow("png of exactly 4096") << padded(test::pictureBytes(s, Qt::red, "PNG"), 4096) << s;
    QTest::newRow("png of exactly 8192") << padded(test::pictureBytes(s, Qt::red, "PNG"), 8192) << s;
    QTest::newRow("png of 4097") << padded(test::pictureBytes(s, Qt::red, "PNG"), 4097) << s;
    QTest::newRow("large jpeg") << test::pictureBytes(QSize(900, 700), Qt::darkCyan, "JPG") << QSize(900, 700);
    QTest::newRow("bmp of several chunks") << test::pictureBytes(QSize(300, 200), Qt::magenta, "BMP") << QSize(300, 200);
}

// Choosing a file only previews it: the stored bytes keep the old picture's size. Confirming emits
// pictureChanged once with the decoded image, closes the window and stores the file byte for byte.
void TestPicture::storesWholeFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    test::TestEnv env;
    store(test::pictureBytes(QSize(10, 10), Qt::black, "PNG"));
    env.fileAnswers.enqueue(writeFile(env, QStringLiteral("picture.img"), bytes));
    Window w;
    w.click("CmdLoad");
    QCOMPARE(w.window->preview().size(), size); // shown before anything is stored
    QCOMPARE(storedBytes().size(), test::pictureBytes(QSize(10, 10), Qt::black, "PNG").size());
    w.click("CmdOext");
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(w.changed.count(), 1);
    QCOMPARE(w.changed.first().first().value<QImage>().size(), size);
    QTRY_VERIFY(!w.window);
    QCOMPARE(storedBytes(), bytes);
    // What the main window reads at the next start.
    QCOMPARE(FrmPict::Picture1().size(), size);
}

// An empty table gives a null Picture1 and a null preview. Confirming then inserts exactly one
// row: the picture in xt04, a non-blank xt00, seven-character xt02 and xt03, and two blanks in
// xt05.
void TestPicture::createsRowWhenTableEmpty()
{
    test::TestEnv env;
    {
        db::Db database;
        QVERIFY(database.exec(QStringLiteral("DELETE FROM 系统资料")));
    }
    QVERIFY(FrmPict::Picture1().isNull());
    const QByteArray bytes = test::pictureBytes(QSize(16, 16), Qt::red, "BMP");
    env.fileAnswers.enqueue(writeFile(env, QStringLiteral("p.bmp"), bytes));
    env.clock = QDateTime(QDate(2026, 5, 1), QTime(9, 30));
    Window w;
    QVERIFY(w.window->preview().isNull());
    w.click("CmdLoad");
    w.click("CmdOext");
    QTRY_VERIFY(!w.window);
    db::Rows rows;
    db::Db database;
    QVERIFY(database.query(QStringLiteral("SELECT xt00, xt01, xt02, xt03, xt04, xt05 FROM 系统资料"), {}, rows));
    QCOMPARE(rows.size(), 1);
    const QVariantList& row = rows.first();
    QVERIFY(!row[0].toString().trimmed().isEmpty());
    // A text column holding the creation date as the program writes dates: yyyy-m-d.
    QCOMPARE(row[1].toString(), QStringLiteral("2026-5-1"));
    QCOMPARE(row[2].toString().size(), 7);
    QCOMPARE(row[3].toString().size(), 7);
    QCOMPARE(row[4].toByteArray(), bytes);
    QCOMPARE(row[5].toString(), QStringLiteral("  "));
}

// An empty file and a missing path behave the same way. Choosing shows nothing, while confirming
// shows one message ending with the path, emits no signal, still closes the window, and keeps the
// stored picture.
void TestPicture::zeroByteFile()
{
    test::TestEnv env;
    const QByteArray old = test::pictureBytes(QSize(12, 12), Qt::green, "PNG");
    store(old);
    for (const QString& path : {writeFile(env, QStringLiteral("empty.jpg"), {}), env.root() + QStringLiteral("/gone.jpg")}) {
        env.messages.clear();
        env.fileAnswers.enqueue(path);
        Window w;
        w.click("CmdLoad");
        QVERIFY(env.messages.shown.isEmpty());
        w.click("CmdOext");
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("无 内 容 或 不 存 在 !") + path});
        QCOMPARE(env.messages.last().icon, ui::Icon::None);
        QCOMPARE(w.changed.count(), 0);
        QTRY_VERIFY(!w.window);
        QCOMPARE(storedBytes(), old);
    }
}

// Text and cut files, including a BMP short by only 7 bytes, all fail to decode.
void TestPicture::notAPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray png = test::pictureBytes(QSize(200, 150), Qt::red, "PNG");
    const QByteArray jpeg = test::pictureBytes(QSize(200, 150), Qt::blue, "JPG");
    const QByteArray bmp = test::pictureBytes(QSize(200, 150), Qt::yellow, "BMP");
    QTest::newRow("text") << QByteArray("just some text, no picture at all");
    QTest::newRow("truncated png") << png.left(png.size() / 2);
    QTest::newRow("truncated jpeg") << jpeg.left(jpeg.size() / 2);
    QTest::newRow("truncated bmp") << bmp.left(bmp.size() / 2);
    QTest::newRow("bmp cut by a few bytes") << bmp.left(bmp.size() - 7);
}

// A file refused when chosen shows the information message and leaves the stored picture in the
// preview. A later confirm adds no second message and no signal, closes the window and stores
// nothing.
void TestPicture::notAPicture()
{
    QFETCH(QByteArray, bytes);
    test::TestEnv env;
    const QByteArray old = test::pictureBytes(QSize(12, 12), Qt::green, "PNG");
    store(old);
    env.fileAnswers.enqueue(writeFile(env, QStringLiteral("bad.jpg"), bytes));
    Window w;
    w.click("CmdLoad");
    QCOMPARE(env.messages.texts(), QStringList{kNoPicture});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(w.window->preview().size(), QSize(12, 12)); // the stored picture stays in view
    // The refused file is not the choice: confirming keeps the stored picture.
    w.click("CmdOext");
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(w.changed.count(), 0);
    QTRY_VERIFY(!w.window);
    QCOMPARE(storedBytes(), old);
}

// The file decodes when chosen but is overwritten with a shorter copy before confirming.
// Confirming reads the file again and refuses it, and unlike a refusal at choice time, the window
// stays open.
void TestPicture::fileSpoiledAfterChoice()
{
    test::TestEnv env;
    const QByteArray old = test::pictureBytes(QSize(12, 12), Qt::green, "PNG");
    store(old);
    const QByteArray good = test::pictureBytes(QSize(200, 150), Qt::blue, "JPG");
    const QString path = writeFile(env, QStringLiteral("p.jpg"), good);
    env.fileAnswers.enqueue(path);
    Window w;
    w.click("CmdLoad");
    QCOMPARE(w.window->preview().size(), QSize(200, 150));
    writeFile(env, QStringLiteral("p.jpg"), good.left(good.size() - 100));
    w.click("CmdOext");
    QCOMPARE(env.messages.texts(), QStringList{kNoPicture});
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QVERIFY(w.window && w.window->isVisible());
    QCOMPARE(w.changed.count(), 0);
    QCOMPARE(storedBytes(), old);
}

// Confirming without a choice closes the window silently and emits nothing.
void TestPicture::confirmWithoutChoiceChangesNothing()
{
    test::TestEnv env;
    const QByteArray old = test::pictureBytes(QSize(12, 12), Qt::green, "PNG");
    store(old);
    Window w;
    w.click("CmdOext");
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(w.changed.count(), 0);
    QTRY_VERIFY(!w.window);
    QCOMPARE(storedBytes(), old);
}

// Opening on a spoiled database shows one information message whose text carries no blank-line
// pair. Choosing and then confirming adds exactly one more message; no signal is emitted and the
// window stays open.
void TestPicture::unreadableDatabase()
{
    test::TestEnv env;
    env.spoilWorkingDatabase();
    env.fileAnswers.enqueue(writeFile(env, QStringLiteral("p.png"), test::pictureBytes(QSize(8, 8), Qt::red, "PNG")));
    Window w;
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码：3")));
    QVERIFY(!env.messages.last().text.contains(QStringLiteral("\r\n\r\n")));
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    w.click("CmdLoad");
    w.click("CmdOext");
    QCOMPARE(env.messages.shown.size(), 2);
    QCOMPARE(env.messages.last().icon, ui::Icon::Information);
    QCOMPARE(w.changed.count(), 0);
    QVERIFY(w.window && w.window->isVisible());
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
