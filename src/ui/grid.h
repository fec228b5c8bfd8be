#pragma once
// The one grid of the program: a read-only table built from a column format string
// ("<姓名|<性别|>金额": '<' left, '>' right, '^' centred), widths in twips, 300-twip rows,
// optional merging of equal adjacent cells in chosen columns. Rows are numbered as the
// windows count them: row 0 is the heading, data rows start at 1.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace ui {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setColumns(const QStringList& headings, const QVector<Qt::Alignment>& alignments);
    void setRows(QVector<QStringList> rows);
    const QVector<QStringList>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QStringList m_headings;
    QVector<Qt::Alignment> m_alignments;
    QVector<QStringList> m_rows;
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
    void setRows(QVector<QStringList> rows);
    void clearRows() { setRows({}); }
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
