/*
 * GridModel holds rows as TextRows and shows them through m_order, which maps each shown row to a
 * held row, so sorting rebuilds only that list. Grid is the read-only QTableView over it,
 * numbering data rows from 1 with row 0 as the heading. setFormatString must come before any rows,
 * because it resets the model to empty rows with the new column count. Every change of rows or
 * order is followed by applyMerges, since spans sit on shown rows. Column widths are also kept in
 * twips, so a width that was not changed reads back exactly as it was set.
 */
#include "ui/grid.h"

#include <QHeaderView>

namespace ui {

// ---------------------------------------------------------------- model

void GridModel::setColumns(const QStringList& headings, const QVector<Qt::Alignment>& alignments)
{
    // A full reset: the new column count invalidates every index the view holds, and the held rows
    // and display functions are dropped with it.
    beginResetModel();
    m_headings = headings;
    m_alignments = alignments;
    // One empty display per column, so text() shows the stored text until setDisplay is called.
    m_display = QVector<Display>(headings.size());
    m_rows = TextRows(int(headings.size()));
    // With the order cleared, rowCount() is 0.
    m_order.clear();
    endResetModel();
}

void GridModel::setDisplay(int column, Display display)
{
    // Out-of-range columns are ignored.
    if (column < 0 || column >= m_display.size())
        return;
    m_display[column] = std::move(display);
    // With no shown rows, index(rowCount() - 1, column) would be invalid, so the signal goes out
    // only when at least one row is shown.
    if (!m_order.empty())
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

void GridModel::setRows(TextRows rows, const SortOrder& order)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_sortOrder = order;
    // The order is rebuilt from the new rows, so it never points past them.
    m_order = sortedOrder(m_rows, order);
    endResetModel();
}

void GridModel::sortRows(const SortOrder& order)
{
    beginResetModel();
    m_sortOrder = order;
    // Only the order changes: the held rows stay as read, and sortedOrder is given the stored
    // rows, not the displayed text.
    m_order = sortedOrder(m_rows, order);
    endResetModel();
}

QString GridModel::text(int row, int column) const
{
    // The row is a shown position and is mapped through m_order to a held row. Example: with
    // m_order {2, 0, 1}, shown row 0 reads held row 2.
    if (row < 0 || std::size_t(row) >= m_order.size() || column < 0 || column >= m_headings.size())
        return QString();
    const QStringView stored = m_rows.cell(m_order[std::size_t(row)], column);
    const Display& display = m_display.at(column);
    // An empty std::function tests false, so a column without a display shows its stored text
    // unchanged.
    return display ? display(stored) : stored.toString();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_order.size()); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_headings.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The tooltip repeats the cell text, so a cut-off cell can still be read in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignments.value(index.column(), Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    // QStringList::value gives an empty heading for a section out of range.
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

// ---------------------------------------------------------------- view

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    // The model is a child of the grid, so it is destroyed with it.
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    // Uniform row heights keep long lists fast.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // At 96 logical dpi, 300 twips give 20 pixels, used for every data row and for the heading.
    verticalHeader()->setDefaultSectionSize(twipsToPixels(300));
    horizontalHeader()->setFixedHeight(twipsToPixels(300));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The heading passes its column index on unchanged; the data-row signals below add 1, so the
    // first data row is 1, as text() numbers it.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Grid::headingClicked);
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Q_EMIT rowClicked(i.row() + 1, i.column()); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Q_EMIT rowDoubleClicked(i.row() + 1, i.column()); });
}

void Grid::setFormatString(const QString& format)
{
    m_format = format;
    QStringList headings;
    QVector<Qt::Alignment> alignments;
    // A ';' starts the row headings, which these grids do not use.
    const QString columns = format.section(u';', 0, 0);
    // QString::split keeps empty parts, so an empty format still gives one column with an empty
    // heading.
    for (QString part : columns.split(u'|')) {
        // A part with no prefix is left-aligned and keeps its first character. Example:
        // "<Name|>Sum|Note" gives headings Name, Sum and Note, aligned left, right and left.
        Qt::Alignment a = Qt::AlignLeft;
        if (part.startsWith(u'<')) {
            part.remove(0, 1);
        } else if (part.startsWith(u'>')) {
            a = Qt::AlignRight;
            part.remove(0, 1);
        } else if (part.startsWith(u'^')) {
            a = Qt::AlignHCenter;
            part.remove(0, 1);
        }
        headings << part;
        alignments << a;
    }
    // This resets the model, so any rows shown before are dropped.
    m_model->setColumns(headings, alignments);
}

int Grid::columnCount() const { return m_model->columnCount(); }
int Grid::dataRowCount() const { return m_model->rowCount(); }

void Grid::setRows(const QVector<QStringList>& rows)
{
    // The rows are sized to the current column count, so the format string must already be set.
    TextRows held(columnCount());
    for (const QStringList& r : rows)
        held.append(r);
    setRows(std::move(held));
}

void Grid::setRows(TextRows rows, const SortOrder& order)
{
    m_model->setRows(std::move(rows), order);
    // Spans depend on the shown order, so they are rebuilt after every row change.
    applyMerges();
}

void Grid::sortRows(const SortOrder& order)
{
    m_model->sortRows(order);
    applyMerges();
}

void Grid::setDisplay(int column, GridModel::Display display) { m_model->setDisplay(column, std::move(display)); }

void Grid::setDisplay(const GridModel::Display& display)
{
    // Each column gets its own copy of the same function.
    for (int c = 0; c < columnCount(); ++c)
        m_model->setDisplay(c, display);
}

QString Grid::text(int row, int column) const
{
    // Row 0 is the heading. Any other row is shifted down by one, and a row outside the data gives
    // an empty string through GridModel::text.
    if (row == 0)
        return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return m_model->text(row - 1, column);
}

void Grid::setMergeColumns(const QVector<int>& columns)
{
    m_mergeColumns = columns;
    applyMerges();
}

void Grid::applyMerges()
{
    // Old spans are removed first, because their shown positions may now hold other rows.
    clearSpans();
    const int rows = m_model->rowCount();
    for (int c : m_mergeColumns) {
        int start = 0;
        // Runs are compared on the displayed text, so a display function can merge cells whose
        // stored text differs. With no rows, the inner loop never runs.
        QString startText = m_model->text(0, c);
        for (int r = 1; r <= rows; ++r) {
            // The step r == rows goes one past the last row, only to close the final run.
            const QString t = r < rows ? m_model->text(r, c) : QString();
            if (r == rows || t != startText) {
                // Only runs of two or more rows get a span. Example: texts A, A, B give a span
                // over rows 0 and 1 at r = 2, and the lone B gets none at r = 3.
                if (r - start > 1)
                    setSpan(start, c, r - start, 1);
                start = r;
                startText = t;
            }
        }
    }
}

// An inch is 1440 twips, so at 96 dpi, 1500 twips give 100 pixels.
int Grid::twipsToPixels(int twips) const { return qRound(twips * logicalDpiX() / 1440.0); }
int Grid::pixelsToTwips(int pixels) const { return qRound(pixels * 1440.0 / logicalDpiX()); }

int Grid::colWidthTwips(int column) const
{
    const int pixels = columnWidth(column);
    const int given = m_twips.value(column, -1);
    // Rounding to pixels loses twips: at 96 dpi, 1000 twips give 67 pixels, which convert back to
    // 1005. If the column still has the pixels its given twips produce, the given value is
    // returned; a width the user dragged is converted afresh.
    if (given >= 0 && twipsToPixels(given) == pixels)
        return given;
    return pixelsToTwips(pixels);
}

void Grid::setColWidthTwips(int column, int twips)
{
    // Columns never given a width hold -1, which colWidthTwips treats as absent.
    if (m_twips.size() <= column)
        m_twips.resize(column + 1, -1);
    m_twips[column] = twips;
    setColumnWidth(column, twipsToPixels(twips));
}

} // namespace ui
