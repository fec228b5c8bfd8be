#pragma once
// Functions every connection registers: the pinyin collation "PINYIN" of the sorted text
// columns and the date function format(value, pattern).

#include <QString>

struct sqlite3;
struct UCollator;

namespace db {

void registerFunctions(sqlite3* handle);

// format(value, pattern) as the statements use it: value is an ISO date or date-time,
// pattern is built from yyyy, mm, m, dd, d and literal characters ("m-d", "mm-dd", "yyyy").
// A value that is not a date gives an empty result.
QString formatDate(const QString& isoValue, const QString& pattern);

// The collation's order: Chinese by pinyin, ties broken by the UTF-8 bytes so that two
// different texts never count as equal (the unique keys stay exact).
int pinyinCompare(const QString& a, const QString& b);

// The ICU collator behind that order, one per thread: ICU's "zh" rules (pinyin),
// normalisation on, case ignored (secondary strength), no numeric mode, punctuation not
// ignored. The lists ordered in memory take their sort keys from it. Null when ICU cannot
// open it; the texts then keep their byte order.
UCollator* pinyinCollator();

} // namespace db
