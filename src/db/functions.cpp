#include "db/functions.h"

#include "db/dates.h"

#include <QCollator>
#include <QLocale>

#include <cstring>
#include <sqlite3.h>

namespace db {
namespace {

const QCollator& collator()
{
    thread_local const QCollator c = [] {
        QCollator col(QLocale(QLocale::Chinese, QLocale::China));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setNumericMode(false);
        return col;
    }();
    return c;
}

int collatePinyin(void*, int lenA, const void* a, int lenB, const void* b)
{
    if (lenA == lenB && std::memcmp(a, b, size_t(lenA)) == 0)
        return 0;
    const int c = collator().compare(QString::fromUtf8(static_cast<const char*>(a), lenA),
                                     QString::fromUtf8(static_cast<const char*>(b), lenB));
    if (c != 0)
        return c;
    const int n = std::memcmp(a, b, size_t(std::min(lenA, lenB)));
    return n != 0 ? n : lenA - lenB;
}

void formatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* v = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const QByteArray out =
        formatDate(QString::fromUtf8(v ? v : ""), QString::fromUtf8(p ? p : "")).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

int pinyinCompare(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return collatePinyin(nullptr, int(ua.size()), ua.constData(), int(ub.size()), ub.constData());
}

QString formatDate(const QString& isoValue, const QString& pattern)
{
    const QDate d = fromSqlDate(isoValue);
    if (!d.isValid())
        return QString();
    QString out;
    for (int i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(u"yyyy", Qt::CaseInsensitive)) {
            out += QString::number(d.year()).rightJustified(4, u'0');
            i += 4;
        } else if (rest.startsWith(u"mm", Qt::CaseInsensitive)) {
            out += QString::number(d.month()).rightJustified(2, u'0');
            i += 2;
        } else if (rest.startsWith(u"dd", Qt::CaseInsensitive)) {
            out += QString::number(d.day()).rightJustified(2, u'0');
            i += 2;
        } else if (rest.startsWith(u"m", Qt::CaseInsensitive)) {
            out += QString::number(d.month());
            i += 1;
        } else if (rest.startsWith(u"d", Qt::CaseInsensitive)) {
            out += QString::number(d.day());
            i += 1;
        } else {
            out += pattern.at(i);
            i += 1;
        }
    }
    return out;
}

void registerFunctions(sqlite3* handle)
{
    sqlite3_create_collation_v2(handle, "PINYIN", SQLITE_UTF8, nullptr, collatePinyin, nullptr);
    sqlite3_create_function_v2(handle, "format", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               formatFunction, nullptr, nullptr, nullptr);
}

} // namespace db
