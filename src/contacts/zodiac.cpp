#include "contacts/zodiac.h"

#include "ui/textutil.h"

#include <QLineEdit>

namespace contacts {
namespace {

struct SignRange {
    int from;
    int to;
    const char* sign;
};

// Bounds are inclusive; the first range that holds the day wins. 魔羯座 spans the turn of
// the year, so it has two ranges.
const SignRange kSigns[] = {
    {120, 218, "水瓶座"},  {219, 320, "双鱼座"},  {321, 419, "白羊座"},
    {420, 520, "金牛座"},  {521, 621, "双子座"},  {622, 722, "巨蟹座"},
    {723, 822, "狮子座"},  {823, 922, "处女座"},  {923, 1022, "天秤座"},
    {1023, 1121, "天蝎座"}, {1122, 1221, "射手座"}, {1222, 1231, "魔羯座"},
    {101, 119, "魔羯座"},
};

} // namespace

QString zodiacSign(int monthDay)
{
    for (const SignRange& r : kSigns)
        if (monthDay >= r.from && monthDay <= r.to)
            return QString::fromUtf8(r.sign);
    return QString();
}

QString zodiacSign(const QDate& date)
{
    return date.isValid() ? zodiacSign(date.month() * 100 + date.day()) : QString();
}

void SeekXznr(const QString& Nr1, QLineEdit* Nr2)
{
    bool ok = false;
    const int monthDay = ui::trimBlanks(Nr1).toInt(&ok);
    const QString sign = ok ? zodiacSign(monthDay) : QString();
    if (!sign.isEmpty() && Nr2)
        Nr2->setText(sign);
}

} // namespace contacts
