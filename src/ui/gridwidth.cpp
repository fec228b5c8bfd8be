/*
 * Column widths of each numbered grid are kept in twips in one database row: column "00" holds the
 * grid number, and columns "01" to "21" hold the widths, first column first. read applies the
 * stored widths, or a built-in default list when none are read. write stores the current widths
 * back and fills unused columns with 0.
 */
#include "ui/gridwidth.h"

#include "db/database.h"
#include "ui/grid.h"

#include <QHeaderView>
#include <QMap>

namespace ui::GridWidthStore {
namespace {
constexpr int kStoredColumns = 21;

// The names are digits, so they are quoted. Example: 3 gives "03" in double quotes.
QString columnName(int k) { return QStringLiteral("\"%1\"").arg(k, 2, 10, QLatin1Char('0')); }
} // namespace

QVector<int> defaultWidths(int gridNumber)
{
    static const QMap<int, QVector<int>> defaults = {
        {101, {600, 1200, 800, 2200, 2200, 2200, 2200, 2200}},
        {102, {1400, 900, 2200, 2200, 2200, 2200, 2200}},
        {103, {1100, 1100, 1200, 1000, 1000}},
        {104, {2800, 5600}},
        {105, {1500, 1500, 2200, 3000}},
        {107, {1500, 3000, 3000}},
        // The inbox's fourth column keeps the width its window gives it.
        {108, {1500, 3000, 3000}},
        {109, {1500, 2600}},
        {110, {2200, 5600}},
        {111, {2200, 5600}},
        {112, {1200, 1300, 1000, 2300, 2300, 3600}},
        {113, {1200, 1300, 1000, 2300, 2300, 3600}},
    };
    // An unknown grid number gives an empty list, which leaves the widths as they are.
    return defaults.value(gridNumber);
}

void read(Grid& grid, int gridNumber)
{
    grid.horizontalHeader()->setFixedHeight(grid.twipsToPixels(300));
    const int n = grid.columnCount();
    QVector<int> widths;
    {
        db::Db database;
        if (database.ok()) {
            database.forEach(QStringLiteral("SELECT * FROM 附表 WHERE \"00\" = ?"), {gridNumber},
                             [&](const db::Row& row) {
                                 // Column 0 of the row is the grid number, so grid column k is
                                 // read from k + 1. Reading stops at the grid's column count or at
                                 // the row's end.
                                 for (int k = 0; k < n && k + 1 < row.count(); ++k)
                                     widths << int(row.integer(k + 1));
                                 return false;
                             });
        }
    }
    // Defaults are used only when no stored width was read.
    if (widths.isEmpty())
        widths = defaultWidths(gridNumber);
    // A width of 0 or less leaves that column as it is, so the zeros that write stores for missing
    // columns are never applied.
    for (int k = 0; k < n && k < widths.size(); ++k)
        if (widths.at(k) > 0)
            grid.setColWidthTwips(k, widths.at(k));
}

void write(const Grid& grid, int gridNumber)
{
    // At most 21 widths are stored; grid columns beyond that are not kept.
    const int n = std::min(grid.columnCount(), kStoredColumns);
    QStringList names{columnName(0)};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{gridNumber};
    for (int k = 1; k <= kStoredColumns; ++k) {
        names << columnName(k);
        marks << QStringLiteral("?");
        values << (k <= n ? grid.colWidthTwips(k - 1) : 0);
    }
    db::Db database;
    if (!database.ok())
        return;
    // The grid number is bound first, followed by exactly 21 widths.
    database.exec(QStringLiteral("INSERT OR REPLACE INTO 附表 (%1) VALUES (%2)")
                      .arg(names.join(u','), marks.join(u',')),
                  values);
}

} // namespace ui::GridWidthStore
