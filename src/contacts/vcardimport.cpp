/*
 * Reads vCard files into friend records and stores them. readCards joins raw bytes into content
 * lines, parses each line into a Property, and turns each BEGIN/END block into an ImportedCard
 * through toFriend. toFriend applies the name, length, address and birthday checks a typed friend
 * gets and pulls relatives out of the note. storeCards inserts each accepted card whose name is
 * not yet stored, with its relatives, lunar marks and side rows, and counts everything into an
 * ImportReport that reportText turns into the closing message. importFriends runs file dialog,
 * read and store in that order, the store inside one runCommand call.
 */
#include "contacts/vcardimport.h"

#include "contacts/birthdayreminders.h"
#include "contacts/friendrows.h"
#include "contacts/friendsql.h"
#include "contacts/vcard.h"
#include "contacts/zodiac.h"
#include "db/database.h"
#include "db/dates.h"
#include "mail/mimedecode.h"
#include "platform/seams.h"
#include "ui/command.h"
#include "ui/message.h"
#include "ui/textutil.h"
#include "ui/weblink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace contacts::vcard {

namespace {

// Empty optional fields are stored as blanks: two for a friend, one for a relative.
constexpr int kFriendBlanks = 2;
constexpr int kRelativeBlanks = 1;
// The longest name the contact window's name box takes.
constexpr int kNameMax = 10;

// One content line split into name, parameters and raw value; later steps pick properties by name
// and types and decode the value only when they use it.
struct Property {
    QByteArray name;   // upper case, without its group ("item1.")
    QStringList types; // TYPE values, upper case (2.1's bare parameters too)
    QByteArray encoding;
    // Kept as written, not upper-cased, and handed to mail::decodeText as is.
    QByteArray charset;
    QByteArray value;  // the raw bytes after the colon
};

// The first colon outside double quotes: where a content line's value begins.
int valueStart(const QByteArray& line)
{
    // A quoted parameter value such as TYPE="a:b" may hold colons, so quotes toggle a flag and
    // only an unquoted colon counts; -1 means the line has no value.
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintableLine(const QByteArray& line)
{
    const int colon = valueStart(line);
    // Only the part before the value is searched, so the word appearing inside a value does not
    // count; colon > 0 also rejects a line that starts with ':'.
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Physical lines joined into content lines: a line beginning with a space or tab continues
// the one before; a quoted-printable value ending in '=' (vCard 2.1's soft break) continues
// on the next line.
QList<QByteArray> contentLines(const QByteArray& bytes)
{
    QList<QByteArray> out;
    bool softBreak = false;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The previous line ended in a soft-break '=': that '=' is dropped and this line is
        // appended whole, leading spaces included.
        if (softBreak) {
            out.last().chop(1);
            out.last() += line;
        } else if (!out.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            // A folded continuation: its first space or tab is the fold itself and is dropped.
            out.last() += line.mid(1);
        } else {
            out << line;
        }
        // Tested on the joined line, so a value broken over three or more physical lines keeps
        // joining; out is never empty here because every branch leaves a line in it.
        softBreak = out.last().endsWith('=') && isQuotedPrintableLine(out.last());
    }
    return out;
}

// "TEL;TYPE=CELL;CHARSET=UTF-8" gives ["TEL", "TYPE=CELL", "CHARSET=UTF-8"]; semicolons inside
// quotes stay in their part, and the quotes themselves are removed later by parseProperty.
QList<QByteArray> splitParameters(const QByteArray& head)
{
    QList<QByteArray> out;
    QByteArray part;
    bool quoted = false;
    for (char c : head) {
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            out << part;
            part.clear();
        } else {
            part += c;
        }
    }
    out << part;
    return out;
}

// False for a line without a colon, with nothing before it, or whose name is empty once its group
// is cut.
bool parseProperty(const QByteArray& line, Property& p)
{
    const int colon = valueStart(line);
    if (colon <= 0)
        return false;
    QList<QByteArray> parts = splitParameters(line.left(colon));
    p.name = parts.takeFirst().trimmed().toUpper();
    // "item1.TEL" becomes "TEL"; without a dot lastIndexOf gives -1 and the whole name stays.
    p.name = p.name.mid(p.name.lastIndexOf('.') + 1);
    if (p.name.isEmpty())
        return false;
    for (const QByteArray& param : parts) {
        const int eq = param.indexOf('=');
        // A parameter without '=' is vCard 2.1's bare form: "TEL;CELL;HOME" gives types CELL and
        // HOME, while a bare QUOTED-PRINTABLE, BASE64 or 8BIT becomes the encoding instead.
        QByteArray key = eq < 0 ? QByteArray("TYPE") : param.left(eq).trimmed().toUpper();
        QByteArray value = (eq < 0 ? param : param.mid(eq + 1)).trimmed();
        value.replace('"', "");
        const QByteArray upper = value.toUpper();
        if (eq < 0 && (upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT"))
            key = "ENCODING";
        if (key == "TYPE") {
            // "TYPE=home,voice" adds HOME and VOICE; repeated TYPE parameters accumulate, and
            // parameters other than TYPE, ENCODING and CHARSET are dropped.
            for (const QByteArray& t : value.split(','))
                p.types << QString::fromLatin1(t.trimmed().toUpper());
        } else if (key == "ENCODING") {
            p.encoding = upper;
        } else if (key == "CHARSET") {
            p.charset = value;
        }
    }
    p.value = line.mid(colon + 1);
    return true;
}

// A value's text: quoted-printable undone, then its charset; a value without one is UTF-8
// in a UTF-8 file and GB18030 in any other.
QString valueText(const Property& p, bool utf8File)
{
    // Quoted-printable is undone on the bytes before the charset is applied, since its escapes
    // stand for the charset's bytes.
    const QByteArray bytes = p.encoding == "QUOTED-PRINTABLE" ? mail::decodeQuotedPrintable(p.value) : p.value;
    QByteArray charset = p.charset;
    // A CHARSET parameter always wins; only a value without one follows the guess made for the
    // whole file.
    if (charset.isEmpty() && !utf8File)
        charset = "GB18030";
    return mail::decodeText(bytes, charset);
}

// A value's components split at unescaped separators (none when sep is null), each with its
// escapes undone.
QStringList components(const QString& value, QChar sep = QChar())
{
    QStringList out;
    QString part;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // \n or \N becomes a line break and any other escaped character stands for itself, so "\;"
        // is a literal semicolon, not a separator; a backslash at the very end is kept as is.
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            part += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
        } else if (!sep.isNull() && c == sep) {
            out << part;
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part is always added, so the list is never empty and constFirst is valid even for
    // an empty value; "a;;b" gives three parts with an empty middle one.
    out << part;
    return out;
}

// The whole value with escapes undone and outer white space cut; a semicolon in it is not treated
// as a separator.
QString unescaped(const QString& value) { return components(value).constFirst().trimmed(); }

bool hasCjk(const QString& text)
{
    // Any UTF-16 unit at or above U+2E80 counts, so kana, Hangul and surrogate halves pass the
    // test too, not Chinese alone.
    for (QChar c : text)
        if (c.unicode() >= 0x2E80)
            return true;
    return false;
}

// An address's parts as one line: Chinese addresses from the largest part down, written
// together; others street first, with commas.
QString addressLine(const QStringList& parts)
{
    // ADR components by position: 2 street, 3 locality, 4 region; post office box, extended
    // address (0, 1) and country (6) are left out, and 5, the postcode, is read by toFriend.
    const QString street = parts.value(2).trimmed(), locality = parts.value(3).trimmed(),
                  region = parts.value(4).trimmed();
    QStringList line;
    if (hasCjk(street + locality + region)) {
        // A part already contained in the line so far is skipped, so region "北京市", locality "北京市"
        // and street "朝阳区某路1号" give "北京市朝阳区某路1号" without the city twice.
        for (const QString& p : {region, locality, street})
            if (!p.isEmpty() && !line.join(QString()).contains(p))
                line << p;
        return line.join(QString());
    }
    // Street "1 Main St", locality "Springfield" and region "IL" give "1 Main St, Springfield,
    // IL".
    for (const QString& p : {street, locality, region})
        if (!p.isEmpty())
            line << p;
    return line.join(QStringLiteral(", "));
}

// None: no text; Dated: date set; NoYear: only monthDay set; Invalid: the text matched no form or
// named no real day.
enum class Birthday { None, Dated, NoYear, Invalid };

// Every date form a card writes: 19900101, 1990-01-01, 1990-01-01T00:00:00Z, and the
// month and day without a year (--0101, --01-01).
Birthday readBirthday(const QString& text, QDate& date, QString& monthDay)
{
    if (text.isEmpty())
        return Birthday::None;
    // Each dash is optional on its own, so 1990-0101 matches too; anything from a T on (a time, a
    // zone) is ignored.
    static const QRegularExpression dated(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(T.*)?$"));
    static const QRegularExpression noYear(QStringLiteral("^--(\\d{2})-?(\\d{2})$"));
    if (const auto m = dated.match(text); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // "19900230" matches the pattern but names no day, so it is Invalid, not None.
        return date.isValid() ? Birthday::Dated : Birthday::Invalid;
    }
    if (const auto m = noYear.match(text); m.hasMatch()) {
        // Checked against the leap year 2000 so that --0229 passes; it gives monthDay "02-29".
        if (!QDate(2000, m.captured(1).toInt(), m.captured(2).toInt()).isValid())
            return Birthday::Invalid;
        monthDay = m.captured(1) + u'-' + m.captured(2);
        return Birthday::NoYear;
    }
    return Birthday::Invalid;
}

// The labels a relative's note line may carry; any other label makes the whole line stay in the
// note.
const QStringList kRelativeLabels = {QStringLiteral("关系"), QStringLiteral("性别"), QStringLiteral("手机"),
                                     QStringLiteral("传呼"), QStringLiteral("电话"), QStringLiteral("单位"),
                                     QStringLiteral("职务"), QStringLiteral("生日"), QStringLiteral("提醒")};

// A relative's note line ("亲属：张父；关系：父亲；…") as its stored row, or nothing when
// the line does not pass the checks a typed relative gets (it then stays in the note).
std::optional<QVariantList> relativeRow(const QString& friendName, const QString& line)
{
    // Parts are split at the full-width '；' and labels at the full-width '：'; the first part after
    // the prefix is the relative's name.
    const QStringList parts = line.mid(kRelativePrefix.size()).split(QStringLiteral("；"));
    const QString name = parts.constFirst().trimmed();
    QHash<QString, QString> v;
    for (const QString& part : parts.mid(1)) {
        const int colon = part.indexOf(QStringLiteral("："));
        if (colon < 0 || !kRelativeLabels.contains(part.left(colon)))
            return std::nullopt;
        // A repeated label keeps its last value.
        v[part.left(colon)] = part.mid(colon + 1).trimmed();
    }
    // A missing 生日 leaves birthday at db::noBirthday(), since readBirthday returns None without
    // touching it.
    QDate birthday = db::noBirthday();
    QString monthDay;
    const Birthday b = readBirthday(v.value(QStringLiteral("生日")), birthday, monthDay);
    // A relative needs a name of 1 to kNameMax characters and a 关系; a birthday without a year is
    // refused here rather than moved to the notes, so such a line stays in the note unchanged.
    if (name.isEmpty() || name.size() > kNameMax || v.value(QStringLiteral("关系")).isEmpty()
        || b == Birthday::Invalid || b == Birthday::NoYear)
        return std::nullopt;
    const struct { const char* label; int max; } limits[] = {{"单位", 50}, {"职务", 12}, {"手机", 15},
                                                             {"传呼", 20}, {"电话", 20}};
    for (const auto& l : limits)
        if (v.value(QString::fromUtf8(l.label)).size() > l.max)
            return std::nullopt;
    auto t = [&](const char* label) { return ui::storedOrBlank(v.value(QString::fromUtf8(label)), kRelativeBlanks); };
    // Twelve values: the friend's name, then the relative's name, which toFriend and storeCards
    // read as at(1); 提醒 gives 1 only for the exact text 是.
    return QVariantList{friendName, name, t("性别"), t("关系"), t("单位"), t("职务"), t("手机"), t("传呼"), t("电话"),
                        db::toSqlDate(birthday), contacts::zodiacSign(birthday),
                        v.value(QStringLiteral("提醒")) == QStringLiteral("是") ? 1 : 0};
}

// A card's properties as a friend, after the checks a typed friend gets.
ImportedCard toFriend(const QList<Property>& props, bool utf8File)
{
    ImportedCard card;
    QString formatted, fromN, sex, cell, pager, home, work, org, title, workAddress, homeAddress, code, bday,
        web, mailAddress, note;
    QStringList extras;
    bool hidden = false, remind = false, workCode = false;
    // Each property sets at most one field; FN, N, ORG, TITLE, BDAY and NOTE overwrite earlier
    // ones, while TEL, EMAIL, URL and ADR keep the first and send later ones to extras.
    for (const Property& p : props) {
        // Pictures, sounds and keys have no place in the record.
        if (p.encoding == "B" || p.encoding == "BASE64" || p.name == "PHOTO" || p.name == "LOGO"
            || p.name == "SOUND" || p.name == "KEY")
            continue;
        const QString value = valueText(p, utf8File);
        const auto typed = [&p](const char* t) { return p.types.contains(QLatin1String(t)); };
        if (p.name == "FN") {
            formatted = unescaped(value);
        } else if (p.name == "N") {
            const QStringList n = components(value, u';');
            const QString family = n.value(0).trimmed(), given = n.value(1).trimmed();
            // Western names are turned around: N:Smith;John gives "John Smith", N:张;三 gives "张三",
            // and with one part empty the other part stands alone.
            fromN = hasCjk(family + given) || given.isEmpty() || family.isEmpty()
                        ? family + given : given + u' ' + family;
        } else if (p.name == "X-GENDER" || p.name == "GENDER") {
            // Only the first component counts (GENDER:M;text); case is folded, so m and f match
            // too.
            const QString g = components(value, u';').constFirst().trimmed().toUpper();
            if (g == u"M" || g == u"男")
                sex = QStringLiteral("男");
            else if (g == u"F" || g == u"女")
                sex = QStringLiteral("女");
        } else if (p.name == "TEL") {
            QString number = unescaped(value);
            if (number.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            if (number.isEmpty())
                continue;
            QString* slot = nullptr;
            // Fax numbers get no field and go to the notes.
            if (typed("FAX"))
                slot = nullptr;
            else if (typed("CELL") || typed("MOBILE") || typed("IPHONE"))
                slot = &cell;
            else if (typed("PAGER"))
                slot = &pager;
            else if (typed("HOME"))
                slot = &home;
            else if (typed("WORK"))
                slot = &work;
            else
                slot = cell.isEmpty() ? &cell : &home;
            // A number whose field is taken goes to the notes as "电话：…", so a second mobile is
            // kept rather than dropped.
            if (slot && slot->isEmpty())
                *slot = number;
            else
                extras << QStringLiteral("电话：") + number;
        } else if (p.name == "EMAIL") {
            const QString address = unescaped(value);
            if (mailAddress.isEmpty())
                mailAddress = address;
            else if (!address.isEmpty())
                extras << QStringLiteral("信箱：") + address;
        } else if (p.name == "URL") {
            const QString address = unescaped(value);
            if (web.isEmpty())
                web = address;
            else if (!address.isEmpty())
                extras << QStringLiteral("网址：") + address;
        } else if (p.name == "ORG") {
            QStringList parts;
            for (const QString& part : components(value, u';'))
                if (!part.trimmed().isEmpty())
                    parts << part.trimmed();
            // Organization name and units are joined by spaces with empty components dropped:
            // ORG:Acme;;Sales gives "Acme Sales".
            org = parts.join(u' ');
        } else if (p.name == "TITLE") {
            title = unescaped(value);
        } else if (p.name == "ADR") {
            const QStringList parts = components(value, u';');
            const QString line = addressLine(parts);
            const bool atHome = typed("HOME");
            // HOME goes to the home address; any other address fills the work address first; once
            // that is taken, a WORK one goes to the notes and an untyped one to the home address.
            // Two untyped ADR lines: first work, second home.
            QString* target = atHome                 ? &homeAddress
                              : workAddress.isEmpty() ? &workAddress
                              : typed("WORK")         ? nullptr
                                                      : &homeAddress;
            if (target && target->isEmpty())
                *target = line;
            else if (!line.isEmpty())
                extras << QStringLiteral("地址：") + line;
            // The postcode of the work address, else the first one given.
            const QString postcode = parts.value(5).trimmed();
            // A HOME address with 100000 and then an untyped one with 200000 give 200000; a third
            // non-home address leaves it at 200000, because workCode is then set.
            if (!postcode.isEmpty() && (code.isEmpty() || (!atHome && !workCode))) {
                code = postcode;
                workCode = !atHome;
            }
        } else if (p.name == "BDAY") {
            bday = unescaped(value);
        } else if (p.name == "NOTE") {
            note = components(value).constFirst().trimmed();
        } else if (p.name == "X-VELNORI-HIDDEN") {
            // Only the exact value 1 sets the flag; any other value, or no such property, leaves
            // it off.
            hidden = unescaped(value) == u"1";
        } else if (p.name == "X-VELNORI-REMIND") {
            remind = unescaped(value) == u"1";
        }
    }

    // FN wins; N is used only when FN is missing or empty.
    const QString name = formatted.isEmpty() ? fromN : formatted;
    card.name = name;
    auto refuse = [&card](const QString& reason) {
        card.refusal = reason;
        return card;
    };
    if (name.isEmpty())
        return refuse(QStringLiteral("没有姓名"));
    // Lengths count UTF-16 units, so "张三" is 2 and passes while a single character is refused.
    if (name.size() < 2)
        return refuse(QStringLiteral("姓名少于2个字"));
    if (name.size() > kNameMax)
        return refuse(QStringLiteral("姓名超过%1个字").arg(kNameMax));
    if (mailAddress.size() > 1 && !ui::isMailAddress(mailAddress))
        return refuse(QStringLiteral("信箱输入错误"));
    if (web.size() > 1 && !ui::isWebAddress(web))
        return refuse(QStringLiteral("网址输入错误"));
    QDate birthday = db::noBirthday();
    QString monthDay;
    // An unreadable birthday refuses the whole card; None leaves db::noBirthday() in place.
    switch (readBirthday(bday, birthday, monthDay)) {
    case Birthday::Invalid:
        return refuse(QStringLiteral("生日输入错误"));
    case Birthday::NoYear:
        // A birthday without a year keeps its month and day in the notes rather than an
        // invented year.
        extras << QStringLiteral("生日：") + monthDay;
        break;
    default:
        break;
    }

    QStringList noteLines;
    QSet<QString> relativeNames;
    // Each relative line that relativeRow accepts becomes a row and leaves the note; a second
    // relative of the same name, or a line that fails, stays among the note lines.
    for (const QString& line : note.split(u'\n')) {
        if (line.startsWith(kRelativePrefix)) {
            if (auto row = relativeRow(name, line); row && !relativeNames.contains(row->at(1).toString())) {
                relativeNames.insert(row->at(1).toString());
                card.relatives << *row;
                continue;
            }
        }
        noteLines << line;
    }
    // Remaining note lines come first, then the extra phones, mails, sites, addresses and yearless
    // birthday collected above.
    const QString notes = (noteLines + extras).join(u'\n').trimmed();

    // Checked after the notes are built, so the extras count toward the 1000 limit of 情况说明.
    const struct { const QString* value; const char* label; int max; } limits[] = {
        {&cell, "手机", 15},   {&pager, "传呼", 20},     {&home, "宅电", 20},         {&work, "单电", 20},
        {&org, "单位", 30},    {&code, "邮编", 10},      {&title, "职务", 10},        {&workAddress, "单位地址", 30},
        {&homeAddress, "住址", 30}, {&web, "网址", 50}, {&mailAddress, "信箱", 50}, {&notes, "情况说明", 1000},
    };
    // The first field over its limit refuses the card and is named, e.g. "单位超过30个字".
    for (const auto& l : limits)
        if (l.value->size() > l.max)
            return refuse(QStringLiteral("%1超过%2个字").arg(QString::fromUtf8(l.label)).arg(l.max));

    auto t = [](const QString& v) { return ui::storedOrBlank(v, kFriendBlanks); };
    // Eighteen values in column order; storeCards reads index 13 (web), 14 (mail) and 16 (hidden)
    // from here, so the order has to stay in step with it and with sql::kInsertFriend.
    card.record = {name, t(sex), t(cell), t(pager), t(home), t(org), t(code), t(work), t(title), t(workAddress),
                   t(homeAddress), db::toSqlDate(birthday), contacts::zodiacSign(birthday), t(web), t(mailAddress),
                   t(notes), hidden ? 1 : 0, remind ? 1 : 0};
    return card;
}

// A file's bytes as UTF-8 when they are UTF-16 (with its byte-order mark); the UTF-8 mark
// is dropped.
QByteArray withoutByteOrderMark(const QByteArray& bytes)
{
    // The UTF-8 mark is cut so the first line still compares equal to BEGIN:VCARD.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // Either UTF-16 mark: the decoder takes the byte order from the mark, and the text is
        // re-encoded as UTF-8 so the rest of the reader handles 8-bit lines only.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return QString(utf16(bytes)).toUtf8();
    }
    return bytes;
}

} // namespace

bool readCards(const QByteArray& raw, QVector<ImportedCard>& cards)
{
    const QByteArray bytes = withoutByteOrderMark(raw);
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    // The whole file is decoded once only to learn whether it is valid UTF-8; one bad sequence
    // anywhere makes every value without CHARSET read as GB18030.
    const bool utf8File = !utf8.hasError();

    bool sawCard = false;
    bool inCard = false;
    QList<Property> props;
    QString broken;
    // A card still open at another BEGIN or at the end of the bytes is reported by name but
    // refused, its record and relatives emptied.
    auto unfinished = [&] {
        ImportedCard card = toFriend(props, utf8File);
        card.record.clear();
        card.relatives.clear();
        card.refusal = QStringLiteral("名片不完整（缺少END:VCARD）");
        cards << card;
    };
    for (const QByteArray& line : contentLines(bytes)) {
        const QByteArray upper = line.trimmed().toUpper();
        if (upper == "BEGIN:VCARD") {
            // BEGIN inside an open card closes the earlier one as unfinished.
            if (inCard)
                unfinished();
            sawCard = inCard = true;
            props.clear();
            broken.clear();
        } else if (upper == "END:VCARD" && inCard) {
            inCard = false;
            ImportedCard card = toFriend(props, utf8File);
            // A card with an unreadable line is refused unless toFriend already refused it, in
            // which case that reason stands; only the first such line is quoted, cut to 30
            // characters.
            if (!broken.isEmpty() && card.refusal.isEmpty()) {
                card.record.clear();
                card.relatives.clear();
                card.refusal = broken;
            }
            cards << card;
        } else if (inCard && !upper.isEmpty()) {
            Property p;
            if (parseProperty(line, p))
                props << p;
            else if (broken.isEmpty())
                broken = QStringLiteral("名片格式错误（无法识别的行：%1）")
                             .arg(ui::leftChars(QString::fromUtf8(line.left(40)), 30));
        }
    }
    if (inCard)
        unfinished();
    // True once any BEGIN:VCARD was seen, even when every card is refused.
    return sawCard;
}

bool storeCards(db::Db& d, const QVector<ImportedCard>& cards, ImportReport& report)
{
    // Cards are handled in file order; the first failing statement ends the loop with false,
    // leaving the report partly filled.
    for (const ImportedCard& card : cards) {
        if (!card.refusal.isEmpty()) {
            // Listed as "name：reason", or "（无姓名）" when the card gave no name.
            report.refused << (card.name.isEmpty() ? QStringLiteral("（无姓名）") : card.name) + QStringLiteral("：")
                                  + card.refusal;
            continue;
        }
        bool stored = false;
        // A name already stored, including one inserted by an earlier card of the same file, is
        // skipped, never merged.
        if (!d.exists(sql::kFriendByName, {card.name}, stored))
            return false;
        if (stored) {
            ++report.skipped;
            report.skippedNames << card.name;
            continue;
        }
        // A card's birthdays are solar ones: a lunar mark left under the name (the relatives
        // page keeps a relative under whatever friend's name is typed) must not make them lunar.
        if (!d.exec(sql::kInsertFriend, card.record) || !birthdays::setLunarMark(d, card.name, {}, false))
            return false;
        // Each relative is inserted and its lunar mark cleared, keyed by the friend's name and the
        // relative's name at(1).
        for (const QVariantList& relative : card.relatives)
            if (!d.exec(sql::kInsertRelative, relative)
                || !birthdays::setLunarMark(d, card.name, relative.at(1).toString(), false))
                return false;
        // The friend's bookmark and mail-book row, as a friend saved in the contact window gets.
        if (!writeFriendSideRows(d, card.name, ui::trimBlanks(card.record.at(13).toString()),
                                 card.record.at(14).toString(), card.record.at(16), QStringLiteral(" ")))
            return false;
        // Only cards whose every row was written are counted.
        ++report.imported;
    }
    return true;
}

QString reportText(const ImportReport& report)
{
    QString text = QStringLiteral("导入 %1 张名片，跳过 %2 张（姓名已存在），拒绝 %3 张。")
                       .arg(report.imported)
                       .arg(report.skipped)
                       .arg(report.refused.size());
    if (!report.skippedNames.isEmpty())
        text += QStringLiteral("\n\n跳过：") + report.skippedNames.join(QStringLiteral("、"));
    if (!report.refused.isEmpty()) {
        constexpr int kListed = 30;
        // At most 30 refusals are listed; the last line then gives the total, so 45 refusals show
        // 30 lines and "……等 45 张".
        text += QStringLiteral("\n\n拒绝：\n") + report.refused.mid(0, kListed).join(u'\n');
        if (report.refused.size() > kListed)
            text += QStringLiteral("\n……等 %1 张").arg(report.refused.size());
    }
    return text;
}

void importFriends(QWidget* parent)
{
    platform::FileDialogRequest request;
    request.caption = QStringLiteral("导入通讯录名片(vCard)");
    request.directory = QDir::homePath();
    request.filter = QStringLiteral("vCard (*.vcf *.vcard);;所有文件 (*)");
    const QString path = platform::fileDialog(parent, request);
    // An empty path means the dialog was cancelled; nothing is read.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::warn(QStringLiteral("无法读取文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    QVector<ImportedCard> cards;
    // False means no BEGIN:VCARD at all, so nothing is written.
    if (!readCards(file.readAll(), cards)) {
        ui::warn(QStringLiteral("%1 不是vCard名片文件，没有导入任何内容。").arg(QDir::toNativeSeparators(path)));
        return;
    }
    ImportReport report;
    const bool done = ui::runCommand([&](db::Db& d) {
        // Cleared inside the lambda, so counts start from zero each time it runs.
        report = {};
        return storeCards(d, cards, report);
    });
    // The summary shows only when runCommand reports success.
    if (done)
        ui::info(reportText(report));
}

} // namespace contacts::vcard
