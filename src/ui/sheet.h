#pragma once
// Copying a list into a spreadsheet for the user: a new .xlsx whose first row is the title
// merged across the used columns, whose second row holds the bold headings and whose rows
// below hold the grid's data lines. Every cell is formatted as text (so phone numbers and
// postcodes keep their leading zeros), in 宋体; the workbook is handed to the desktop's
// spreadsheet program and left unsaved there for the user to save or print.

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace ui {

class Grid;

// Copies data rows 1..n of grid, columns 0..columnCount-1, under title and headings, with
// the given column widths in the sheet's character units. A grid without data rows gives
// nothing. While the copy runs the export button (if given) is disabled and the busy pointer
// shown. The workbook is written to the documents folder as "<title>-<date>.xlsx" and handed
// to the desktop; when no program opens it, a message says where it is. A failure to write
// it is not reported: the user simply gets no workbook. Returns the path of the workbook,
// empty when none was written.
QString ExportGridToSheet(const Grid& grid, int columnCount, const QString& title,
                          const QStringList& headings, const QVector<double>& widths,
                          QWidget* exportButton = nullptr);

} // namespace ui
