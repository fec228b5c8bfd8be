#pragma once
// Every statement of the reading digest (文摘), in one place. Values are always bound (?);
// contains-searches escape their value (db::likeContains). Every list reads only the
// excerpts whose hide mark (标志) equals the window's 隐藏 box.

#include <QString>

namespace schedule::digestsql {

// The value lists of the three drop-downs and the title list, for one hide mark.
inline const QString kMainCategories = QStringLiteral("SELECT DISTINCT 大类 FROM 文摘 WHERE 标志 = ?");
inline const QString kSubCategories = QStringLiteral("SELECT DISTINCT 细类 FROM 文摘 WHERE 标志 = ?");
inline const QString kSources = QStringLiteral("SELECT DISTINCT 来源 FROM 文摘 WHERE 标志 = ?");
inline const QString kTitles = QStringLiteral("SELECT DISTINCT 标题 FROM 文摘 WHERE 标志 = ?");

// The search: the hide mark, then one contains-pattern each for 大类, 细类, 来源, 标题, 内容.
inline const QString kSearch = QStringLiteral(
    "SELECT 标题 FROM 文摘 WHERE 标志 = ? AND 大类 LIKE ? ESCAPE '\\' AND 细类 LIKE ? ESCAPE '\\'"
    " AND 来源 LIKE ? ESCAPE '\\' AND 标题 LIKE ? ESCAPE '\\' AND 内容 LIKE ? ESCAPE '\\'");

// A title identifies an excerpt (index wzbti).
inline const QString kByTitle = QStringLiteral("SELECT * FROM 文摘 WHERE 标题 = ?");
inline const QString kTitleExists = QStringLiteral("SELECT 1 FROM 文摘 WHERE 标题 = ?");

// 大类, 细类, 标题, 来源, 页数, 内容, 标志
inline const QString kInsert = QStringLiteral("INSERT INTO 文摘 VALUES (?,?,?,?,?,?,?)");
// Everything but the title, which stays; the title last.
inline const QString kUpdate =
    QStringLiteral("UPDATE 文摘 SET 大类 = ?, 细类 = ?, 来源 = ?, 页数 = ?, 内容 = ?, 标志 = ? WHERE 标题 = ?");
inline const QString kDelete = QStringLiteral("DELETE FROM 文摘 WHERE 标题 = ?");

} // namespace schedule::digestsql
