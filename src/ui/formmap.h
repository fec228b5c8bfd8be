#pragma once
// The boxes of a stored record and its columns: one list of boxes in stored column order
// reads the boxes into the values a statement binds and fills them back from a stored row.

#include <QStringList>
#include <QVariantList>
#include <QVector>

class QWidget;

namespace ui {

class FormMap {
public:
    // columns: one box per stored column, in column order. Date boxes show yyyy-m-d and
    // store ISO dates; check boxes store 0/1; every other box stores its text.
    explicit FormMap(QVector<QWidget*> columns = {}, QVector<QWidget*> dateBoxes = {});

    // The boxes' values in stored column order.
    QVariantList values() const;
    // Fills the boxes from a stored row (values as texts), column k into box k for
    // k >= first: texts trimmed (the boxes in keptAsStored excepted), dates as yyyy-m-d,
    // check boxes ticked for 1.
    void fill(const QStringList& row, int first = 0, const QVector<QWidget*>& keptAsStored = {}) const;

    const QVector<QWidget*>& columns() const { return m_columns; }
    int indexOf(const QWidget* box) const { return int(m_columns.indexOf(const_cast<QWidget*>(box))); }

private:
    QVector<QWidget*> m_columns;
    QVector<QWidget*> m_dateBoxes;
};

} // namespace ui
