#pragma once
// Zodiac signs (星座) as the contact window derives them from a birthday.

#include <QDate>
#include <QString>

class QLineEdit;

namespace contacts {

// The sign of a month and day given as month × 100 + day (315 for 15 March); empty for a
// number that is no calendar day of any range.
QString zodiacSign(int monthDay);

// The sign of a date's month and day.
QString zodiacSign(const QDate& date);

// Writes into Nr2 the sign of Nr1, a "mmdd" text ("0315"); a text that is no month and day
// leaves Nr2 unchanged.
void SeekXznr(const QString& Nr1, QLineEdit* Nr2);

} // namespace contacts
