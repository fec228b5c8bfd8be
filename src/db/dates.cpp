/*
 * Converts dates between QDate/QDateTime, the ISO text the database stores and the yyyy-m-d text
 * of the entry boxes, reading text through cached regular expressions.
 */
#include "db/dates.h"

#include <QRegularExpression>

namespace db {

QString toSqlDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString toSqlDateTime(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QDate fromSqlDate(const QString& text)
{
    // Anchored only at the start, so a trailing time part is ignored; an impossible date such as
    // 2004-02-30 gives an invalid QDate.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QDateTime fromSqlDateTime(const QString& text)
{
    const QDate d = fromSqlDate(text);
    if (!d.isValid())
        return QDateTime();
    // The time is read from the end, and missing seconds read as 0: 2004-05-01 7:05 gives
    // 07:05:00, while an impossible time such as 25:00 falls back to midnight.
    static const QRegularExpression re(QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const auto m = re.match(text);
    QTime t(0, 0);
    if (m.hasMatch())
        t = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

QString toUiDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-M-d")); }

QDate parseUiDate(const QString& text)
{
    // The \2 back-reference makes both separators the same, so 2004-5/1 is rejected.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{2}|\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    int year = m.captured(1).toInt();
    if (m.captured(1).size() == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(3).toInt(), m.captured(4).toInt());
}

QDate noBirthday() { return QDate(1900, 1, 1); }

} // namespace db
