/*
 * Adapts the two kinds of record to the sync: FriendSide maps friends to vCards, and EntrySide
 * maps itinerary entries to iCalendar events. Each side reads local records with a SHA-1 digest of
 * their text, parses a server resource into a record with key, label and UID or a refusal, and
 * writes a parsed record here. It also removes records, appends conflict notes and lists the
 * fields where two versions differ. apply returns false only on a database failure; a record that
 * can't be taken over returns true with refusal set, so the caller can go on. withUid puts a given
 * UID into an outgoing vCard.
 */
#include "sync/syncsides.h"

#include "contacts/birthdayreminders.h"
#include "contacts/friendsql.h"
#include "contacts/vcard.h"
#include "db/database.h"
#include "db/schema.h"
#include "mail/mailrows.h"
#include "schedule/icalexport.h"
#include "schedule/icalimport.h"
#include "schedule/itinerarysql.h"
#include "sync/syncsql.h"
#include "ui/textutil.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace davsync {

namespace {

namespace friendsql = contacts::sql;
namespace mailsql = mail::sql;

// A friend and its relatives: the relative's name (empty for the friend) and the birthday.
const QString kPersonsOf = QStringLiteral(
    "SELECT '', 生日 FROM 亲友资料 WHERE 姓名 = ?1 UNION ALL SELECT 姓名, 生日 FROM 亲属资料 WHERE 亲友 = ?1");

// The longest notes the windows take: a friend's 补充, an entry's 内容.
constexpr int kFriendNotesMax = 1000;
constexpr int kEntryContentMax = 3000;

// Compared with the digest stored in the link, so any change in the text, however small, counts as
// a change of the record.
QByteArray digestOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex(); }

QStringList columnsOf(const QString& table)
{
    // An unknown table gives no labels, and differing then prints each difference with an empty
    // label.
    for (const db::TableDef& t : db::tables())
        if (t.name == table)
            return t.columns;
    return {};
}

// The values at the given columns that differ, as "label：value"; flags as 是/否.
QStringList differing(const QStringList& labels, const QVariantList& loser, const QVariantList& winner,
                      std::initializer_list<int> columns, std::initializer_list<int> flags)
{
    QStringList out;
    // Only the loser's value is written. Example with flags {17}: loser "1" and winner "0" at
    // column 17 give "label：是"; a plain column that is empty on the loser's side gives
    // "label：（空）".
    for (int i : columns) {
        QString mine = loser.value(i).toString().trimmed();
        const QString theirs = winner.value(i).toString().trimmed();
        if (mine == theirs)
            continue;
        if (std::find(flags.begin(), flags.end(), i) != flags.end())
            mine = mine == u"1" ? QStringLiteral("是") : QStringLiteral("否");
        out << labels.value(i) + QStringLiteral("：") + (mine.isEmpty() ? QStringLiteral("（空）") : mine);
    }
    return out;
}

QString withNote(const QString& stored, const QString& note, int max)
{
    const QString before = stored.trimmed();
    // The note goes on a line of its own after the stored text, or stands alone when that text is
    // blank; ui::leftChars then limits the whole to max.
    return ui::leftChars(before.isEmpty() ? note : before + u'\n' + note, max);
}

// The unfolded content lines of a vCard or iCalendar text.
QStringList unfoldedLines(const QByteArray& text)
{
    QStringList out;
    for (QString line : QString::fromUtf8(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A line starting with a space or tab continues the previous one without that first
        // character: "NOTE:ab" followed by " cd" gives "NOTE:abcd". A first line so indented stays
        // on its own.
        if (!out.isEmpty() && (line.startsWith(u' ') || line.startsWith(u'\t')))
            out.last() += line.mid(1);
        else
            out << line;
    }
    return out;
}

QString vcardUid(const QByteArray& card)
{
    // Accepts a group prefix such as "item1." and parameters, in any letter case. The first UID
    // line wins and its value comes back trimmed, or empty when no line matches.
    static const QRegularExpression uid(QStringLiteral("^(?:[A-Za-z0-9-]+\\.)?UID(?:;[^:]*)?:(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : unfoldedLines(card))
        if (const auto m = uid.match(line); m.hasMatch())
            return m.captured(1).trimmed();
    return {};
}

} // namespace

// Rewrites the card with CRLF line ends and no blank lines. The first UID line is replaced by the
// folded UID line; without one before it, the line goes right after VERSION:3.0. A card with
// neither gets no UID line.
QByteArray withUid(const QByteArray& payload, const QString& uid)
{
    const QByteArray uidLine = contacts::vcard::foldLine(("UID:" + uid).toUtf8());
    QByteArray out;
    bool placed = false;
    for (const QByteArray& line : payload.split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        if (!placed && (bare.startsWith("UID:") || bare.startsWith("UID;"))) {
            out += uidLine;
            placed = true;
            continue;
        }
        out += bare + "\r\n";
        if (!placed && bare.startsWith("VERSION:3.0")) {
            out += uidLine;
            placed = true;
        }
    }
    return out;
}

// ------------------------------------------------------------------------------- friends

QString FriendSide::kind() const { return sql::kFriendsKind; }

// The key has an empty date and the friend's name. The digest is of the card text as produced
// here, and only narrows the list to one name.
bool FriendSide::read(db::Db& d, QHash<Key, Local>& out, const Key* only)
{
    QVector<contacts::vcard::NamedCard> cards;
    if (!contacts::vcard::friendCardList(d, false, cards, only ? only->name : QString()))
        return false;
    for (const contacts::vcard::NamedCard& card : cards)
        out.insert({QString(), card.name}, {card.card, digestOf(card.card)});
    return true;
}

Parsed FriendSide::parse(const QByteArray& resource) const
{
    Parsed p;
    QVector<contacts::vcard::ImportedCard> cards;
    // Only the first card of a resource is used, and a resource with none is refused as a whole.
    if (!contacts::vcard::readCards(resource, cards) || cards.isEmpty()) {
        p.refusal = QStringLiteral("不是vCard名片");
        return p;
    }
    p.card = cards.constFirst();
    p.label = p.card.name.isEmpty() ? QStringLiteral("（无姓名）") : p.card.name;
    p.refusal = p.card.refusal;
    // The UID is read from the resource text itself.
    p.uid = vcardUid(resource);
    if (p.refusal.isEmpty()) {
        // What comes from the server is an ordinary friend: hidden ones never go there.
        p.card.record[16] = 0;
        // Record and key are set only without a refusal, and the key's name is the record's column
        // 0.
        p.record = p.card.record;
        p.key = {QString(), p.record.at(0).toString()};
    }
    return p;
}

bool FriendSide::stored(db::Db& d, const Key& key, QVariantList& row)
{
    db::Rows rows;
    if (!d.query(friendsql::kFriendByName, {key.name}, rows))
        return false;
    // An empty row means no such friend; false comes only from a failed query.
    row = rows.value(0);
    return true;
}

bool FriendSide::apply(db::Db& d, const Parsed& p, const std::optional<Key>& old, QString& refusal)
{
    const QString name = p.key.name;
    QVariantList existing;
    if (!stored(d, p.key, existing))
        return false;
    const bool sameName = old && old->name == name;
    // Refused when the name belongs to another local friend, or to a hidden one (column 16 set)
    // even if it is the linked record.
    if (!existing.isEmpty() && (!sameName || existing.at(16).toInt() != 0)) {
        refusal = QStringLiteral("本机已有同名的亲友");
        // True, because the database is fine: the caller reports the refusal and goes on.
        return true;
    }
    // A renamed card moves the record, so the old name's friend, relatives, lunar marks, bookmarks
    // and mail rows go first.
    if (old && !sameName && !remove(d, *old))
        return false;
    // The record and its relatives are written anew; the bookmark and mail-book rows are
    // kept and brought up to date, as the contact window's edit does. A card knows nothing of
    // lunar birthdays: a person's lunar mark stays while the birthday stays the same.
    QVector<std::pair<QString, QString>> lunar; // (relative's name, or empty for the friend; birthday)
    // The lunar marks are collected before the rows are deleted, so they can be set again after
    // the fresh store below.
    if (!existing.isEmpty()) {
        db::Rows persons;
        if (!d.query(kPersonsOf, {name}, persons))
            return false;
        for (const QVariantList& person : std::as_const(persons)) {
            bool marked = false;
            if (!birthdays::lunarMarked(d, name, person.at(0).toString(), marked))
                return false;
            if (marked)
                lunar.push_back({person.at(0).toString(), person.at(1).toString()});
        }
        if (!d.exec(friendsql::kDeleteFriend, {name}) || !d.exec(friendsql::kDeleteFriendRelatives, {name}))
            return false;
    }
    contacts::vcard::ImportReport report;
    if (!contacts::vcard::storeCards(d, {p.card}, report))
        return false;
    // Example: if the friend's lunar-marked birthday is the same in the card, the mark is set
    // again; if it changed, no mark is set.
    for (const auto& [relative, birthday] : std::as_const(lunar)) {
        const bool same = relative.isEmpty()
            ? p.record.at(11).toString() == birthday
            : std::any_of(p.card.relatives.cbegin(), p.card.relatives.cend(), [&](const QVariantList& r) {
                  return r.at(1).toString() == relative && r.at(9).toString() == birthday;
              });
        if (same && !birthdays::setLunarMark(d, name, relative, true))
            return false;
    }
    // The web page and mail rows keyed by the friend are updated only when the card has a value. A
    // mail address without "@" leaves the stored one.
    const QString web = ui::trimBlanks(p.record.at(13).toString());
    const QString mailAddress = p.record.at(14).toString().trimmed();
    return (web.isEmpty() || d.exec(mailsql::kUpdateBookmark, {web, 0, name + mailsql::kPagesSuffix}))
        && (!mailAddress.contains(u'@') || d.exec(mailsql::kUpdateMail, {mailAddress, name}));
}

bool FriendSide::remove(db::Db& d, const Key& key)
{
    QVariantList row;
    if (!stored(d, key, row))
        return false;
    // An absent or hidden friend is left alone, and that counts as success.
    if (row.isEmpty() || row.at(16).toInt() != 0)
        return true;
    const QString& name = key.name;
    return d.exec(friendsql::kDeleteFriend, {name}) && d.exec(friendsql::kDeleteFriendRelatives, {name})
        && birthdays::dropLunarMarksOf(d, name)
        && d.exec(mailsql::kDeleteBookmarksOf, {name + mailsql::kPagesSuffix}) && d.exec(mailsql::kDeleteMailOf, {name});
}

bool FriendSide::addNote(db::Db& d, const Key& key, const QString& note)
{
    QVariantList row;
    if (!stored(d, key, row))
        return false;
    // A record gone meanwhile gets no note, and that is no failure.
    return row.isEmpty()
        || d.exec(sql::kSetFriendNote, {withNote(row.at(15).toString(), note, kFriendNotesMax), key.name});
}

QStringList FriendSide::difference(const QVariantList& loser, const QVariantList& winner) const
{
    static const QStringList labels = columnsOf(QStringLiteral("亲友资料"));
    // Columns 12 and 16 are never reported, and column 17 shows as 是/否.
    return differing(labels, loser, winner, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 17}, {17});
}

// ------------------------------------------------------------------------------- itinerary

QString EntrySide::kind() const { return sql::kEntriesKind; }

// The key is the date and title, and only narrows the list to one entry.
bool EntrySide::read(db::Db& d, QHash<Key, Local>& out, const Key* only)
{
    QVector<schedule::ical::EntryEvent> events;
    if (!schedule::ical::itineraryEvents(d, false, events, only ? only->date : QString(),
                                         only ? only->name : QString()))
        return false;
    // The stamp of the moment it was written is no change of the entry.
    static const QRegularExpression stamp(QStringLiteral("^DTSTAMP[^\\n]*\\n"),
                                          QRegularExpression::MultilineOption);
    // Removing the DTSTAMP line, its CR included, keeps the digest steady when the same entry is
    // written at another moment.
    for (const schedule::ical::EntryEvent& e : events)
        out.insert({e.date, e.title},
                   {e.calendar, digestOf(QString::fromUtf8(e.calendar).remove(stamp).toUtf8())});
    return true;
}

Parsed EntrySide::parse(const QByteArray& resource) const
{
    Parsed p;
    const schedule::ical::ImportedEntry entry = schedule::ical::readEntry(resource);
    p.label = entry.title.isEmpty() ? QStringLiteral("（无标题）") : entry.title;
    p.refusal = entry.refusal;
    p.uid = entry.uid;
    p.record = entry.record;
    // The key comes from columns 0 and 1, and the label is made from it. With a refusal, only the
    // importer's title labels the entry.
    if (p.refusal.isEmpty()) {
        p.key = {p.record.at(0).toString(), p.record.at(1).toString()};
        p.label = label(p.key);
    }
    return p;
}

bool EntrySide::stored(db::Db& d, const Key& key, QVariantList& row)
{
    db::Rows rows;
    if (!d.query(schedule::sql::kEntryByPair, {key.date, key.name}, rows))
        return false;
    row = rows.value(0);
    return true;
}

bool EntrySide::apply(db::Db& d, const Parsed& p, const std::optional<Key>& old, QString& refusal)
{
    QVariantList existing;
    if (!stored(d, p.key, existing))
        return false;
    const bool sameKey = old && *old == p.key;
    // Refused when another local entry has this date and title, or when the matching one has
    // column 4 set.
    if (!existing.isEmpty() && (!sameKey || existing.at(4).toInt() != 0)) {
        refusal = QStringLiteral("本机已有相同时间和标题的行程");
        return true;
    }
    if (old && !sameKey && !remove(d, *old))
        return false;
    // A new entry is inserted whole. An existing one gets columns 2, 3 and 5 and a 0 written, and
    // keeps its key.
    if (existing.isEmpty())
        return d.exec(schedule::sql::kInsertEntry, p.record);
    return d.exec(schedule::sql::kUpdateEntry,
                  {p.record.at(2), p.record.at(3), 0, p.record.at(5), p.key.date, p.key.name});
}

bool EntrySide::remove(db::Db& d, const Key& key)
{
    return d.exec(sql::kDeleteOrdinaryEntry, {key.date, key.name});
}

bool EntrySide::addNote(db::Db& d, const Key& key, const QString& note)
{
    QVariantList row;
    if (!stored(d, key, row))
        return false;
    // The content is column 3, limited to kEntryContentMax characters.
    return row.isEmpty()
        || d.exec(sql::kSetEntryContent, {withNote(row.at(3).toString(), note, kEntryContentMax), key.date, key.name});
}

QStringList EntrySide::difference(const QVariantList& loser, const QVariantList& winner) const
{
    static const QStringList labels = columnsOf(QStringLiteral("行程计划"));
    // Columns 0 to 3 and column 5 are compared, and column 5 shows as 是/否.
    return differing(labels, loser, winner, {0, 1, 2, 3, 5}, {5});
}

} // namespace davsync
