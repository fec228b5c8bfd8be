#pragma once
// Every statement of the laws library (法律法规), in one place. Values are always bound (?);
// contains-searches escape their value (db::likeContains). The list reads only the five
// columns it shows, never the law texts.

#include "ui/sortkeys.h"

#include <QString>
#include <QStringList>

namespace schedule::lawsql {

// The category drop-downs, in the tables' own order.
inline const QString kMainCategories = QStringLiteral("SELECT 法大 FROM 法大");
inline const QString kSubCategories = QStringLiteral("SELECT 法细 FROM 法细");

// The grid's five columns of every law.
inline const QString kList = QStringLiteral("SELECT 法规总类, 法规细类, 法规名称, 频布时间, 执行时间 FROM 法律法规");
// The search: a contains-pattern each for 法规名称, 法规总类 and 法规细类, then the bare texts
// looked for in 法规内容 and 内容补充. The two long texts are searched with instr(), which
// takes a text of any length (a whole law copied into the box) where a LIKE pattern is
// limited to 50 000 bytes; an empty text is found in every law.
inline const QString kSearch = kList
    + QStringLiteral(" WHERE 法规名称 LIKE ? ESCAPE '\\' AND 法规总类 LIKE ? ESCAPE '\\' AND 法规细类 LIKE ? ESCAPE '\\'"
                     " AND instr(法规内容, ?) > 0 AND instr(内容补充, ?) > 0");

// The five sort keys (法规总类, 法规细类, 法规名称, 颁布时间, 执行时间), each with the columns
// its ordering clause names, the key first. Texts sort by pinyin, dates as dates.
inline const QStringList kSortKeys[] = {
    {"法规总类", "法规细类", "法规名称", "频布时间", "执行时间"},
    {"法规细类", "法规总类", "法规名称", "频布时间", "执行时间"},
    {"法规名称", "法规细类", "法规总类", "频布时间", "执行时间"},
    {"频布时间", "法规细类", "法规总类", "法规名称", "执行时间"},
    {"执行时间", "法规细类", "法规总类", "法规名称", "频布时间"},
};
inline const QStringList kDateColumns = {"频布时间", "执行时间"};

enum class Direction { Ascending, Descending };
enum class Clause { FullList, Search };

// The grid's five columns, in the order the list reads them.
inline const QStringList kListColumns = {"法规总类", "法规细类", "法规名称", "频布时间", "执行时间"};

// The order of a sort key over the grid's columns. For 降序 the full list (and its re-sort)
// turns every column round, while a search turns only the last one: a search under 降序
// comes out ascending by the chosen key. The grid orders the rows it holds.
inline ui::SortOrder sortOrder(int key, Direction direction, Clause clause)
{
    const QStringList& columns = kSortKeys[key];
    ui::SortOrder order;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool last = i == columns.size() - 1;
        order.append({int(kListColumns.indexOf(columns.at(i))), !kDateColumns.contains(columns.at(i)),
                      direction == Direction::Descending && (clause == Clause::FullList || last)});
    }
    return order;
}

// The same order as a statement's clause.
inline QString orderClause(int key, Direction direction, Clause clause)
{
    return ui::orderByClause(sortOrder(key, direction, clause), kListColumns);
}

// A law is found by its name (index fgmc).
inline const QString kByName = QStringLiteral("SELECT * FROM 法律法规 WHERE 法规名称 = ?");
inline const QString kNameExists = QStringLiteral("SELECT 1 FROM 法律法规 WHERE 法规名称 = ?");
// 法规总类, 法规细类, 法规名称, 频布时间, 执行时间, 法规内容, 内容补充
inline const QString kInsert = QStringLiteral("INSERT INTO 法律法规 VALUES (?,?,?,?,?,?,?)");
// Everything but the name, which stays; the name last.
inline const QString kUpdate = QStringLiteral(
    "UPDATE 法律法规 SET 法规总类 = ?, 法规细类 = ?, 频布时间 = ?, 执行时间 = ?, 法规内容 = ?, 内容补充 = ?"
    " WHERE 法规名称 = ?");
inline const QString kDelete = QStringLiteral("DELETE FROM 法律法规 WHERE 法规名称 = ?");

} // namespace schedule::lawsql
