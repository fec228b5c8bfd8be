/*
 * Maps a fixed list of widgets to stored columns by position. values() turns each box into a bind
 * value, and fill() writes a row of texts back into the boxes. Check boxes and date boxes are
 * converted in both directions. The order of m_columns is the only link to the SQL column order.
 */
#include "ui/formmap.h"

#include "db/dates.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QCheckBox>

namespace ui {

FormMap::FormMap(QVector<QWidget*> columns, QVector<QWidget*> dateBoxes)
    : m_columns(std::move(columns)), m_dateBoxes(std::move(dateBoxes))
{
}

QVariantList FormMap::values() const
{
    QVariantList values;
    values.reserve(m_columns.size());
    for (const QWidget* w : m_columns) {
        // The check-box test comes first, so a check box is stored as a flag even if it is also
        // listed as a date box.
        if (auto* check = qobject_cast<const QCheckBox*>(w))
            values.append(flag(check));
        else if (m_dateBoxes.contains(w))
            values.append(db::toSqlDate(db::parseUiDate(boxText(w))));
        else
            values.append(boxText(w));
    }
    return values;
}

void FormMap::fill(const QStringList& row, int first, const QVector<QWidget*>& keptAsStored) const
{
    // The loop stops at the shorter of the box list and the row, so a short row leaves the later
    // boxes untouched.
    for (int k = first; k < m_columns.size() && k < row.size(); ++k) {
        QWidget* w = m_columns.at(k);
        const QString& value = row.at(k);
        if (auto* check = qobject_cast<QCheckBox*>(w)) {
            // Only a value of exactly 1 ticks the box. "0", empty text and text that is not a
            // number all untick it.
            check->setChecked(value.toInt() == 1);
        } else if (m_dateBoxes.contains(w)) {
            const QDate d = db::fromSqlDate(value);
            // A stored value that is not an ISO date is still shown, trimmed, rather than blanked.
            setBoxText(w, d.isValid() ? db::toUiDate(d) : trimBlanks(value));
        } else {
            setBoxText(w, keptAsStored.contains(w) ? value : trimBlanks(value));
        }
    }
}

} // namespace ui
