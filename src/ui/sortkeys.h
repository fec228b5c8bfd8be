#pragma once
// Ordering held rows as the database orders them: an ORDER BY on the listed columns, texts
// compared by pinyin (the PINYIN collation every connection registers: ICU for Chinese,
// case-insensitive, equal texts then by their UTF-8 bytes) or by their bytes, nulls first,
// then numbers, then texts, and rows that compare equal in the order they were read. Each row
// gets one sort key for the whole ordering, computed once; the sort then compares bytes.

#include "ui/textrows.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <vector>

namespace ui {

// One term of an ordering: a column of the held rows, by pinyin or by bytes, ascending or not.
struct SortColumn {
    int column = 0;
    bool pinyin = true;
    bool descending = false;
};
using SortOrder = QVector<SortColumn>;

// The rows' positions (0 = first row read) in the given order; the order they were read when
// the ordering is empty.
std::vector<std::uint32_t> sortedOrder(const TextRows& rows, const SortOrder& order);

// The same ordering as a statement's clause over the given column names, as the database
// would run it: " ORDER BY 姓名 COLLATE PINYIN, 时间 DESC".
QString orderByClause(const SortOrder& order, const QStringList& columnNames);

} // namespace ui
