#include "schedule/entrylist.h"

#include "db/dates.h"
#include "schedule/itineraryreminders.h"
#include "schedule/itinerarysql.h"
#include "ui/grid.h"
#include "ui/readrows.h"
#include "ui/textutil.h"

namespace schedule {
namespace {

// The column merged is the one the rows are ordered by first.
QVector<int> mergedBy(const ui::SortOrder& order)
{
    return order.isEmpty() ? QVector<int>{} : QVector<int>{order.first().column};
}

} // namespace

void setUpEntryGrid(ui::Grid& grid, const QString& format)
{
    grid.setFormatString(format);
    grid.setDisplay(0, [](QStringView stored) { return shownDate(stored.toString()); });
    grid.setDisplay(1, ui::trimBlanks);
}

// Merges go before the rows change, so the former merging is not worked out again for them.
void showEntries(ui::Grid& grid, ui::TextRows rows, const ui::SortOrder& order)
{
    grid.setMergeColumns({});
    grid.setRows(std::move(rows), order);
    grid.setMergeColumns(mergedBy(order));
}

void sortEntries(ui::Grid& grid, const ui::SortOrder& order)
{
    grid.setMergeColumns({});
    grid.sortRows(order);
    grid.setMergeColumns(mergedBy(order));
}

bool readEntryAt(const ui::Grid& grid, int row, Entry& entry)
{
    if (row < 1 || row > grid.dataRowCount())
        return false;
    const QDate date = db::parseUiDate(grid.text(row, 0));
    const QString title = ui::trimBlanks(grid.text(row, 1));
    QStringList stored;
    if (!ui::readFirstRow(sql::kEntryByPair, {db::toSqlDate(date), title}, stored) || stored.isEmpty())
        return false;
    entry = {date, title, ui::trimBlanks(stored.value(2)), ui::trimBlanks(stored.value(3)),
             stored.value(4).toInt() == 1, stored.value(5).toInt() == 1};
    return true;
}

} // namespace schedule
