/*
 * Builds vCard 3.0 cards for friends and exports them to a file. friendCardList first reads the
 * relatives into note lines grouped by friend name, then writes one card per friend with phones,
 * organisation, addresses, birthday, URL, mail and a note made of the supplement text followed by
 * that friend's relatives. Writer escapes text values, joins structured components with ';' and
 * folds every line. exportFriends checks for hidden friends and asks for the password only when
 * they exist; writeCards asks for the path, builds the cards and saves the file.
 */
#include "contacts/vcard.h"

#include "db/database.h"
#include "platform/seams.h"
#include "system/frmjymm.h"
#include "ui/command.h"
#include "ui/message.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>

namespace contacts::vcard {

namespace {

// The day a friend without a birthday carries.
const QString kNoBirthday = QStringLiteral("1900-01-01");

// The first ? takes the hidden flag: 0 keeps only rows with 标志 = 0, 1 keeps all. The second and
// third both take the same name, and an empty name means every friend.
const QString kFriends = QStringLiteral(
    "SELECT 姓名,性别,手机,传呼,宅电,单位,邮编,单电,职务,单地,住址,生日,网址,信箱,补充,标志,提醒"
    " FROM 亲友资料 WHERE (标志 = 0 OR ?) AND (? = '' OR 姓名 = ?) ORDER BY 姓名 COLLATE PINYIN");
// The same name filter, applied to the friend a relative belongs to.
const QString kRelatives = QStringLiteral(
    "SELECT 亲友,姓名,关系,性别,手机,传呼,电话,单位,职务,生日,提醒 FROM 亲属资料"
    " WHERE ? = '' OR 亲友 = ? ORDER BY 亲友, 姓名 COLLATE PINYIN");
// Used with exists, so a single matching row is enough.
const QString kHiddenCount = QStringLiteral("SELECT 1 FROM 亲友资料 WHERE 标志 <> 0");

// The labels of a relative's values in its note line, in the order of kRelatives from 关系.
const QStringList kRelativeLabels = {QStringLiteral("关系"), QStringLiteral("性别"),
                                     QStringLiteral("手机"), QStringLiteral("传呼"),
                                     QStringLiteral("电话"), QStringLiteral("单位"),
                                     QStringLiteral("职务"), QStringLiteral("生日")};

// Keeps the yyyy-MM-dd part; an empty value or the 1900-01-01 placeholder gives an empty string,
// so no birthday is written.
QString birthday(const QString& stored)
{
    const QString day = stored.left(10);
    return day.isEmpty() || day == kNoBirthday ? QString() : day;
}

// "亲属：张三；关系：父亲；手机：139…": the name first, then every value that is not empty.
QString relativeLine(const db::Row& r)
{
    QStringList parts{kRelativePrefix + r.text(1).trimmed()};
    for (int i = 0; i < kRelativeLabels.size(); ++i) {
        // Columns 2 to 9 follow kRelativeLabels; the last one (生日) goes through birthday so that
        // the placeholder day is left out.
        QString v = r.text(2 + i).trimmed();
        if (i == kRelativeLabels.size() - 1)
            v = birthday(v);
        if (!v.isEmpty())
            parts << kRelativeLabels[i] + QStringLiteral("：") + v;
    }
    // Column 10 is 提醒; the line says so only when the value is non-zero.
    if (r.integer(10))
        parts << QStringLiteral("提醒：是");
    // The full-width ；and ： are not vCard separators, so escapeText passes them unchanged.
    return parts.join(QStringLiteral("；"));
}

} // namespace

QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Backslash, comma and semicolon get a backslash in front, e.g. "a,b" becomes "a\,b"; a
        // CRLF pair or a lone CR or LF becomes the two characters \n. Colons are left as they are.
        if (c == u'\\' || c == u',' || c == u';')
            out += u'\\', out += c;
        else if (c == u'\r') {
            // Skips the LF of a CRLF pair, so the pair yields a single \n.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("\\n");
        } else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QByteArray foldLine(const QByteArray& line)
{
    QByteArray out;
    int start = 0;
    int room = 75; // the first line holds 75 octets, a continuation a space and 74
    // Example: a 200-byte line becomes 75 bytes, CRLF and a space, 74 bytes, CRLF and a space,
    // then the last 51 bytes.
    while (line.size() - start > room) {
        int cut = start + room;
        // Step back over continuation bytes (10xxxxxx) so a character is never split.
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        room = 74;
    }
    out += line.mid(start);
    // Every line, including a short one, ends in CRLF.
    out += "\r\n";
    return out;
}

void Writer::begin()
{
    // A card's lines go between begin and end; friendCardList calls them first and last for each
    // friend.
    raw(QStringLiteral("BEGIN"), QStringLiteral("VCARD"));
    raw(QStringLiteral("VERSION"), QStringLiteral("3.0"));
}

void Writer::end() { raw(QStringLiteral("END"), QStringLiteral("VCARD")); }

void Writer::raw(const QString& nameAndParams, const QString& value)
{
    // Writes the value as given, with no escaping; text and structured escape before they call it.
    m_data += foldLine((nameAndParams + u':' + value).toUtf8());
}

void Writer::text(const QString& nameAndParams, const QString& value)
{
    // An empty value writes no line.
    if (!value.isEmpty())
        raw(nameAndParams, escapeText(value));
}

void Writer::structured(const QString& nameAndParams, const QStringList& components)
{
    QStringList escaped;
    bool any = false;
    for (const QString& c : components) {
        // The line is written only when at least one component has text, so an empty 单位 gives no
        // ORG. Each component is escaped on its own, and the ';' separators are added afterwards.
        any = any || !c.isEmpty();
        escaped << escapeText(c);
    }
    if (any)
        raw(nameAndParams, escaped.join(u';'));
}

bool friendCardList(db::Db& d, bool withHidden, QVector<NamedCard>& out, const QString& only)
{
    QHash<QString, QStringList> relatives;
    // Relatives are read first into a hash keyed by the trimmed friend name; if this read fails,
    // out is left untouched and nothing is built.
    const bool relativesRead = d.forEach(kRelatives, {only, only}, [&](const db::Row& r) {
        relatives[r.text(0).trimmed()] << relativeLine(r);
        return true;
    });
    if (!relativesRead)
        return false;

    out.clear();
    return d.forEach(kFriends, {withHidden ? 1 : 0, only, only}, [&](const db::Row& r) {
        auto t = [&](int i) { return r.text(i).trimmed(); };
        const QString name = t(0);
        Writer w;
        w.begin();
        w.text(QStringLiteral("FN"), name);
        // The whole name goes in the family-name slot, and the other four parts stay empty.
        w.structured(QStringLiteral("N"), {name, QString(), QString(), QString(), QString()});
        w.text(QStringLiteral("X-GENDER"), t(1));
        w.text(QStringLiteral("TEL;TYPE=CELL"), t(2));
        w.text(QStringLiteral("TEL;TYPE=PAGER"), t(3));
        w.text(QStringLiteral("TEL;TYPE=HOME,VOICE"), t(4));
        w.text(QStringLiteral("TEL;TYPE=WORK,VOICE"), t(7));
        w.structured(QStringLiteral("ORG"), {t(5)});
        w.text(QStringLiteral("TITLE"), t(8));
        // The postcode goes with the work address, as 邮编 sits beside 单位 in the record.
        w.structured(QStringLiteral("ADR;TYPE=WORK"),
                     {QString(), QString(), t(9), QString(), QString(), t(6), QString()});
        // Only the street component holds text: the home address, 住址.
        w.structured(QStringLiteral("ADR;TYPE=HOME"),
                     {QString(), QString(), t(10), QString(), QString(), QString(), QString()});
        const QString bday = birthday(t(11));
        if (!bday.isEmpty())
            w.raw(QStringLiteral("BDAY;VALUE=DATE"), bday);
        w.text(QStringLiteral("URL"), t(12));
        w.text(QStringLiteral("EMAIL;TYPE=INTERNET"), t(13));
        QStringList note;
        if (!r.text(14).trimmed().isEmpty())
            note << r.text(14).trimmed();
        // Relatives are matched to the card by trimmed name; a friend without relatives adds
        // nothing, and relatives whose friend is not in the result are never written.
        note += relatives.value(name);
        // Lines are joined with a newline, which escapeText turns into \n.
        w.text(QStringLiteral("NOTE"), note.join(u'\n'));
        // The hidden and reminder flags go into private X- properties as "1", and only when they
        // are set.
        if (r.integer(15))
            w.raw(QStringLiteral("X-VELNORI-HIDDEN"), QStringLiteral("1"));
        if (r.integer(16))
            w.raw(QStringLiteral("X-VELNORI-REMIND"), QStringLiteral("1"));
        w.end();
        out.push_back({name, w.data()});
        return true;
    });
}

bool friendCards(db::Db& d, bool withHidden, QByteArray& out, int& count)
{
    QVector<NamedCard> cards;
    // Every card goes into one byte array; count is the number of cards built, and writeCards
    // writes nothing when ok is false.
    const bool ok = friendCardList(d, withHidden, cards);
    out.clear();
    for (const NamedCard& card : cards)
        out += card.card;
    count = int(cards.size());
    return ok;
}

namespace {

void writeCards(QWidget* parent, bool withHidden)
{
    platform::FileDialogRequest request;
    request.save = true;
    request.caption = QStringLiteral("导出通讯录名片(vCard)");
    request.directory = QDir::homePath();
    request.filter = QStringLiteral("vCard (*.vcf)");
    request.defaultSuffix = QStringLiteral("vcf");
    const QString path = platform::fileDialog(parent, request);
    // A cancelled dialog gives an empty path, so the database is never read.
    if (path.isEmpty())
        return;

    QByteArray cards;
    int count = 0;
    if (!ui::runCommand([&](db::Db& d) { return friendCards(d, withHidden, cards, count); }))
        return;
    // Written whole or not at all: an interrupted export never leaves half a file behind.
    QSaveFile file(path);
    // A short write counts as a failure, the same as a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(cards) != cards.size() || !file.commit()) {
        ui::warn(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    ui::info(QStringLiteral("已导出 %1 位亲友的名片到 %2。").arg(count).arg(QDir::toNativeSeparators(path)));
}

} // namespace

void exportFriends(QWidget* parent)
{
    bool hasHidden = false;
    // exists sets hasHidden; if the check fails, the export stops.
    if (!ui::runCommand([&](db::Db& d) { return d.exists(kHiddenCount, {}, hasHidden); }))
        return;
    if (hasHidden && ui::askYesNo(QStringLiteral("是否同时导出隐藏的亲友？（需要输入管理员密码）"))) {
        // The callback passes the result on, so a refused password still exports, but without the
        // hidden friends. Answering no exports only the ordinary friends.
        FrmJymm::ask(parent, QStringLiteral("TXL"), [parent](bool accepted) { writeCards(parent, accepted); });
        return;
    }
    writeCards(parent, false);
}

} // namespace contacts::vcard
