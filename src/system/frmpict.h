#pragma once
// The background picture of the main window. The database keeps it as the bytes of a JPEG,
// BMP or PNG file in 系统资料.xt04 of the first row; nothing is read from a file at start.

#include "db/database.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class FrmPict {
public:
    // The stored picture, read when the main window loads; a null image when there is none
    // (no row, an empty column, or bytes that are no picture).
    static QImage Picture1();

    // The stored bytes of the picture (empty when there are none), in the caller's scope.
    static bool readBytes(db::Db& database, QByteArray& bytes);
    // Stores bytes as the picture, adding the row with its placeholder values when the table
    // is empty.
    static bool storeBytes(db::Db& database, const QByteArray& bytes);

    // Reads a file's bytes in chunks of 4096: n / 4096 full chunks, then the remainder. A
    // missing file reads as empty; a file that cannot be read, or that ends before its
    // length, is an error.
    static bool WriteFileToField(const QString& path, QByteArray& bytes, db::DbError& error);

    // Decodes picture bytes; false for anything that is not a whole JPEG, BMP or PNG picture.
    static bool decode(const QByteArray& bytes, QImage& image);

    static constexpr qint64 kChunk = 4096;
};
