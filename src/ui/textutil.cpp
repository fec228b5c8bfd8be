/*
 * Provides small text helpers: trimming only spaces, turning ASCII commas and semicolons
 * full-width, cutting text without splitting a surrogate pair, and loose tests for web and mail
 * addresses.
 */
#include "ui/textutil.h"

namespace ui {

QString trimBlanks(QStringView text)
{
    // Only U+0020 is trimmed, so tabs and line breaks stay.
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.sliced(start, end - start).toString();
}

QString NormalizeSeparators(const QString& text)
{
    const QString trimmed = trimBlanks(text);
    QString out;
    out.reserve(trimmed.size());
    qsizetype i = 0;
    // A line break at the very start is dropped.
    while (i < trimmed.size() && (trimmed.at(i) == u'\r' || trimmed.at(i) == u'\n') && i < 2)
        ++i;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c == u',')
            out += QChar(0xFF0C); // ，
        else if (c == u';')
            out += QChar(0xFF1B); // ；
        else
            out += c;
    }
    out = trimBlanks(out);
    // An empty result becomes three spaces instead of an empty string.
    return out.isEmpty() ? QStringLiteral("   ") : out;
}

QDateTime DateOnly(const QDateTime& value) { return QDateTime(value.date(), QTime(0, 0)); }

QString storedOrBlank(const QString& value, int blanks)
{
    const QString t = trimBlanks(value);
    return t.isEmpty() ? QString(blanks, u' ') : t;
}

QString leftChars(const QString& text, qsizetype n)
{
    if (n >= text.size())
        return text;
    if (n <= 0)
        return QString();
    // If n = 3 falls between a surrogate pair at indices 2 and 3, only 2 units are kept.
    if (text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate())
        --n;
    return text.left(n);
}

bool hasWebScheme(const QString& text)
{
    return text.contains(QLatin1String("http://")) || text.contains(QLatin1String("https://"));
}

bool isMailAddress(const QString& text) { return text.contains(u'@') && text.contains(u'.'); }

} // namespace ui
