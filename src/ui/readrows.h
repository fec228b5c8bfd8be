#pragma once
// Reading a selection for a window: the command's own database scope, every value as text,
// a failure shown in the common error box. The grids fill from it, and so do the windows
// that load one stored record into their boxes.

#include "ui/errorbox.h"
#include "ui/textrows.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace ui {

// The rows of sql (values bound to its ? in order) as texts: the first `columns` values of
// each row, every value when columns < 0; at most `limit` rows, all when limit < 0. A
// failing step is shown in the error box in the given layout and gives false.
bool readRows(const QString& sql, const QVariantList& params, QVector<QStringList>& rows, int columns = -1,
              int limit = -1, ErrorLayout layout = ErrorLayout::A);

// The same for a list: the rows held compactly, rows.columnCount() values of each, in the
// order the statement gives them.
bool readRows(const QString& sql, const QVariantList& params, TextRows& rows, ErrorLayout layout = ErrorLayout::A);

// The first value of every row of sql, as texts (a drop-down's or a list box's entries).
bool readColumn(const QString& sql, const QVariantList& params, QStringList& values,
                ErrorLayout layout = ErrorLayout::A);

// The first row of sql as texts, empty when none came back; false after the error box when
// the statement failed.
bool readFirstRow(const QString& sql, const QVariantList& params, QStringList& row,
                  ErrorLayout layout = ErrorLayout::A);

} // namespace ui
