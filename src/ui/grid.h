#pragma once
// The one grid of the program: a read-only table built from a column format string
// ("<姓名|<性别|>金额": '<' left, '>' right, '^' centred), widths in twips, 300-twip rows,
// optional merging of equal adjacent cells in chosen columns. Rows are numbered as the
// windows count them: row 0 is the heading, data rows start at 1.
//
// The grid holds the rows a statement gave, compactly and as they were read, and shows them
// in an order of its own: a click on a heading re-orders the rows it holds (sortRows) without
// reading them again. A column may show its stored text through a function of its own (a
// date as yyyy-m-d, a text trimmed); rows are ordered by the stored text.

#include "ui/sortkeys.h"
#include "ui/textrows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

#include <functional>

namespace ui {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Display = std::function<QString(QStringView)>;

    using QAbstractTableModel::QAbstractTableModel;
    void setColumns(const QStringList& headings, const QVector<Qt::Alignment>& alignments);
    void setDisplay(int column, Display display);
    // Replaces every row, shown in the given order (as read when it is empty).
    void setRows(TextRows rows, const SortOrder& order = {});
    // Shows the rows held in another order.
    void sortRows(const SortOrder& order);
    const SortOrder& sortOrder() const { return m_sortOrder; }
    // The text shown in a cell (row and column from 0); empty outside the rows.
    QString text(int row, int column) const;
    // Bytes held for the rows and their order.
    std::size_t heapBytes() const { return m_rows.heapBytes() + m_order.capacity() * sizeof(std::uint32_t); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QStringList m_headings;
    QVector<Qt::Alignment> m_alignments;
    QVector<Display> m_display;
    TextRows m_rows;
    // Shown row i is held row m_order[i].
    std::vector<std::uint32_t> m_order;
    SortOrder m_sortOrder;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    // "<姓名|<性别|>..." sets the headings, their number and the alignment of each column.
    void setFormatString(const QString& format);
    QString formatString() const { return m_format; }
    int columnCount() const;

    // Replaces every data row; a short row is padded with empty cells.
    void setRows(const QVector<QStringList>& rows);
    // Replaces every data row with rows read from a statement, shown in the given order.
    void setRows(TextRows rows, const SortOrder& order = {});
    void clearRows() { setRows(TextRows(columnCount())); }
    // Shows the rows held in another order, without reading them again.
    void sortRows(const SortOrder& order);
    // How a column shows its stored text (a date as yyyy-m-d); stored text when not set.
    void setDisplay(int column, GridModel::Display display);
    // The same display for every column.
    void setDisplay(const GridModel::Display& display);
    GridModel* gridModel() const { return m_model; }
    // Data rows plus the heading row, as the windows count them.
    int rows() const { return dataRowCount() + 1; }
    int dataRowCount() const;
    // Text of a cell, row numbered from 1 for the first data row; empty outside the grid.
    QString text(int row, int column) const;

    // Columns whose equal adjacent cells are shown merged.
    void setMergeColumns(const QVector<int>& columns);

    int colWidthTwips(int column) const;
    void setColWidthTwips(int column, int twips);
    int twipsToPixels(int twips) const;
    int pixelsToTwips(int pixels) const;

Q_SIGNALS:
    // Click on a heading cell.
    void headingClicked(int column);
    // Click on a data row (1 = first data row).
    void rowClicked(int row, int column);
    void rowDoubleClicked(int row, int column);

private:
    void applyMerges();

    GridModel* m_model;
    QString m_format;
    QVector<int> m_mergeColumns;
    // The twips each column was last given, so that an unchanged width is stored back exactly.
    QVector<int> m_twips;
};

} // namespace ui
