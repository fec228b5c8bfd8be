#pragma once
// The lists of itinerary entries (the plan's list, the query's matches, the reminders): a grid
// of date and title showing the date as yyyy-m-d and the title trimmed, its rows ordered by
// what is stored with the ordering column's equal neighbours merged; a chosen line reads its
// entry of 行程计划 again.

#include "ui/sortkeys.h"
#include "ui/textrows.h"

#include <QDate>
#include <QString>

namespace ui {
class Grid;
}

namespace schedule {

// Gives the grid its headings ("<时间|<标题") and shows the entries' dates and titles.
void setUpEntryGrid(ui::Grid& grid, const QString& format);

// Shows rows of (时间, 标题) as stored, in the given order, the first ordering column's equal
// neighbours merged.
void showEntries(ui::Grid& grid, ui::TextRows rows, const ui::SortOrder& order);
// Shows the rows the grid holds in another order, merged in the same way; nothing is read.
void sortEntries(ui::Grid& grid, const ui::SortOrder& order);

// An entry as its boxes show it: texts trimmed, the two marks.
struct Entry {
    QDate date;
    QString title;
    QString place;
    QString content;
    bool hidden = false;
    bool remind = false;
};

// The entry on a line of the grid (1 = the first data line), read from 行程计划 by its date
// and title. False when the line is none or holds no stored entry, and after the error box
// when the read failed.
bool readEntryAt(const ui::Grid& grid, int row, Entry& entry);

} // namespace schedule
