/*
 * Supplies the SQL extras that registerFunctions adds to a connection: the PINYIN collation,
 * backed by a per-thread ICU collator with a byte-order tie-break, and a two-argument format()
 * that renders an ISO date by a yyyy/mm/m/dd/d pattern through formatDate.
 */
#include "db/functions.h"

#include "db/dates.h"

#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <unicode/ucol.h>

namespace db {
namespace {

int collatePinyin(void*, int lenA, const void* a, int lenB, const void* b)
{
    // Identical bytes are the only case that returns 0, so texts that differ in any byte never
    // compare equal.
    if (lenA == lenB && std::memcmp(a, b, size_t(lenA)) == 0)
        return 0;
    if (UCollator* c = pinyinCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, static_cast<const char*>(a), lenA,
                                                    static_cast<const char*>(b), lenB, &status);
        // An ICU tie, such as texts differing only in case at secondary strength, or an ICU error
        // falls through to the byte comparison.
        if (U_SUCCESS(status) && r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
    }
    const int n = std::memcmp(a, b, size_t(std::min(lenA, lenB)));
    // On a common prefix the shorter text sorts first: ab against abc gives 2 - 3 = -1.
    return n != 0 ? n : lenA - lenB;
}

void formatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A NULL value or a call with another argument count gives SQL NULL.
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

UCollator* pinyinCollator()
{
    struct Closer {
        void operator()(UCollator* c) const { ucol_close(c); }
    };
    // Built on each thread's first call and closed by Closer when that thread ends.
    thread_local const std::unique_ptr<UCollator, Closer> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("zh", &status);
        // A failed open leaves a null collator that is never retried on that thread.
        if (U_FAILURE(status))
            return std::unique_ptr<UCollator, Closer>();
        ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(c, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        return std::unique_ptr<UCollator, Closer>(c);
    }();
    return collator.get();
}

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
        // Longer tokens are tried first, so mm is not read as two m: on 2004-05-01, m-d gives 5-1,
        // mm-dd gives 05-01 and YYYY gives 2004.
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
            // Any other character, including a lone y, is copied as it stands.
            out += pattern.at(i);
            i += 1;
        }
    }
    return out;
}

void registerFunctions(sqlite3* handle)
{
    sqlite3_create_collation_v2(handle, "PINYIN", SQLITE_UTF8, nullptr, collatePinyin, nullptr);
    // SQLITE_DETERMINISTIC lets SQLite use format() in index expressions and fold repeated calls.
    sqlite3_create_function_v2(handle, "format", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               formatFunction, nullptr, nullptr, nullptr);
}

} // namespace db
