#include "system/frmpict.h"

#include "db/dates.h"
#include "platform/seams.h"
#include "ui/command.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdlib>

QImage FrmPict::Picture1()
{
    QByteArray bytes;
    QImage image;
    db::Db database;
    if (database.ok() && readBytes(database, bytes) && !bytes.isEmpty())
        decode(bytes, image);
    return image;
}

bool FrmPict::readBytes(db::Db& database, QByteArray& bytes)
{
    bytes.clear();
    return database.forEach(QStringLiteral("SELECT xt04 FROM 系统资料 ORDER BY rowid LIMIT 1"), {},
                            [&bytes](const db::Row& row) {
                                bytes = row.bytes(0);
                                return false;
                            });
}

bool FrmPict::storeBytes(db::Db& database, const QByteArray& bytes)
{
    // The other columns of a new row hold placeholder values that nothing reads.
    return ui::writeSingleRow(database, QStringLiteral("系统资料"), {QStringLiteral("xt04")}, {bytes},
                              {QStringLiteral("xt00"), QStringLiteral("xt01"), QStringLiteral("xt02"),
                               QStringLiteral("xt03"), QStringLiteral("xt05")},
                              // xt01 is a text column holding the day as yyyy-m-d.
                              {QStringLiteral("Velnori"), db::toUiDate(platform::today()),
                               QStringLiteral("1000001"), QStringLiteral("2000002"), QStringLiteral("  ")});
}

bool FrmPict::WriteFileToField(const QString& path, QByteArray& bytes, db::DbError& error)
{
    bytes.clear();
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = {75, QStringLiteral("路径/文件访问错误：") + file.errorString()};
        return false;
    }
    const qint64 n = file.size();
    bytes.reserve(n);
    auto append = [&](qint64 length) {
        const QByteArray chunk = file.read(length);
        bytes.append(chunk);
        return chunk.size() == length;
    };
    bool whole = true;
    for (qint64 i = 0; whole && i < n / kChunk; ++i)
        whole = append(kChunk);
    if (whole && n % kChunk != 0)
        whole = append(n % kChunk);
    if (!whole) {
        error = {62, QStringLiteral("输入超出文件尾")};
        bytes.clear();
        return false;
    }
    return true;
}

namespace {

quint32 le32(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}

// The BMP reader fills a cut-off file with black rows instead of failing: a whole file holds
// the size its header declares and every row of its uncompressed pixels.
bool wholeBmp(const QByteArray& b)
{
    if (b.size() < 54)
        return false;
    const quint32 declared = le32(b, 2);
    if (declared > quint32(b.size()))
        return false;
    const quint32 offBits = le32(b, 10);
    const quint32 header = le32(b, 14);
    if (header < 40)
        return offBits <= quint32(b.size());
    const qint64 width = qint32(le32(b, 18));
    const qint64 height = std::abs(qint64(qint32(le32(b, 22))));
    const int bpp = quint8(b[28]) | quint8(b[29]) << 8;
    const quint32 compression = le32(b, 30);
    if (compression != 0 && compression != 3)
        return offBits <= quint32(b.size());
    const qint64 rowBytes = (width * bpp + 31) / 32 * 4;
    return qint64(offBits) + rowBytes * height <= b.size();
}

} // namespace

bool FrmPict::decode(const QByteArray& bytes, QImage& image)
{
    image = QImage();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "bmp" && format != "png")
        return false;
    // The JPEG reader draws a cut-off file with a grey rest instead of failing: a whole
    // picture ends with its end-of-image marker after the scan data.
    if (format == "jpeg" && bytes.lastIndexOf("\xFF\xD9") < bytes.indexOf("\xFF\xDA"))
        return false;
    if (format == "bmp" && !wholeBmp(bytes))
        return false;
    if (!reader.read(&image)) {
        image = QImage();
        return false;
    }
    return true;
}
