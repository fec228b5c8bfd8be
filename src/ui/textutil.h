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
QString trimBlanks(QStringView text);

// Texts stored for empty optional fields are blanks; read back they are trimmed.
QString storedOrBlank(const QString& value, int blanks);

// The first n UTF-16 units of a text, one fewer when the cut would split a surrogate pair
// (an emoji or a rare CJK character is kept whole or left out, never stored half).
QString leftChars(const QString& text, qsizetype n);

// Web addresses must name their scheme: "http://" or, for today's sites, "https://".
bool hasWebScheme(const QString& text);
// A mail address as the windows accept it: it holds "@" and ".".
bool isMailAddress(const QString& text);

} // namespace ui
