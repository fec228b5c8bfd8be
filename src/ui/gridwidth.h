#pragma once
// The grid-width store: one row of table 附表 per grid number (101-113), holding the widths
// of the grid's columns in twips. Failures are never reported; the grid keeps what it had.

#include <QVector>

namespace ui {

class Grid;

namespace GridWidthStore {

// The widths a grid starts with before the user changed any (empty for an unknown number).
QVector<int> defaultWidths(int gridNumber);
// Sets the 300-twip heading and the stored widths, or the defaults when none are stored.
void read(Grid& grid, int gridNumber);
// Stores the grid's current widths; columns beyond the grid's own hold 0.
void write(const Grid& grid, int gridNumber);

} // namespace GridWidthStore
} // namespace ui
