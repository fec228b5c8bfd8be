#pragma once
// Small text and date helpers shared by the windows.

#include <QDateTime>
#include <QString>

namespace ui {

// Commas and semicolons become full-width, a line break at the very start goes, blanks at
// both ends go; an empty result becomes three blanks.
QString NormalizeSeparators(const QString& text);

// The calendar date of a date-time, at midnight.
QDateTime DateOnly(const QDateTime& value);

// Trims blanks only (not tabs or line breaks), as the entry boxes' values are trimmed.
QString trimBlanks(const QString& text);

// Texts stored for empty optional fields are blanks; read back they are trimmed.
QString storedOrBlank(const QString& value, int blanks);

} // namespace ui
