#include "ui/grid.h"

#include <QHeaderView>

namespace ui {

// ---------------------------------------------------------------- model

void GridModel::setColumns(const QStringList& headings, const QVector<Qt::Alignment>& alignments)
{
    beginResetModel();
    m_headings = headings;
    m_alignments = alignments;
    m_rows.clear();
    endResetModel();
}

void GridModel::setRows(QVector<QStringList> rows)
{
    beginResetModel();
    const int n = int(m_headings.size());
    for (QStringList& r : rows)
        while (r.size() < n)
            r.append(QString());
    m_rows = std::move(rows);
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_headings.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows.at(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignments.value(index.column(), Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

// ---------------------------------------------------------------- view

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    // Uniform row heights keep long lists fast.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(300));
    horizontalHeader()->setFixedHeight(twipsToPixels(300));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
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
    for (QString part : columns.split(u'|')) {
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
    m_model->setColumns(headings, alignments);
}

int Grid::columnCount() const { return m_model->columnCount(); }
int Grid::dataRowCount() const { return m_model->rowCount(); }

void Grid::setRows(QVector<QStringList> rows)
{
    m_model->setRows(std::move(rows));
    applyMerges();
}

QString Grid::text(int row, int column) const
{
    if (row == 0)
        return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return m_model->rows().value(row - 1).value(column);
}

void Grid::setMergeColumns(const QVector<int>& columns)
{
    m_mergeColumns = columns;
    applyMerges();
}

void Grid::applyMerges()
{
    clearSpans();
    const auto& rows = m_model->rows();
    for (int c : m_mergeColumns) {
        int start = 0;
        for (int r = 1; r <= rows.size(); ++r) {
            if (r == rows.size() || rows.at(r).value(c) != rows.at(start).value(c)) {
                if (r - start > 1)
                    setSpan(start, c, r - start, 1);
                start = r;
            }
        }
    }
}

int Grid::twipsToPixels(int twips) const { return qRound(twips * logicalDpiX() / 1440.0); }
int Grid::pixelsToTwips(int pixels) const { return qRound(pixels * 1440.0 / logicalDpiX()); }

int Grid::colWidthTwips(int column) const
{
    const int pixels = columnWidth(column);
    const int given = m_twips.value(column, -1);
    if (given >= 0 && twipsToPixels(given) == pixels)
        return given;
    return pixelsToTwips(pixels);
}

void Grid::setColWidthTwips(int column, int twips)
{
    if (m_twips.size() <= column)
        m_twips.resize(column + 1, -1);
    m_twips[column] = twips;
    setColumnWidth(column, twipsToPixels(twips));
}

} // namespace ui
