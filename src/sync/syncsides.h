#pragma once
// The two kinds of records the sync keeps in step, each as the engine sees it: how a record
// is read here and written as a resource, how a resource is read back into a record, and how
// a record is stored, removed and given a note. Friends are vCards, itinerary entries events.

#include "contacts/vcardimport.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <optional>

namespace db { class Db; }

namespace davsync {

// A record's key: the friend's name, or the entry's date (as stored) and title.
struct Key {
    QString date; // empty for a friend
    QString name;
    bool operator==(const Key&) const = default;
};
inline size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.date, key.name); }

// A record here: the resource it is written as (without its UID) and a digest of it.
struct Local {
    QByteArray payload;
    QByteArray digest;
};

// A resource read back.
struct Parsed {
    Key key;
    QString label;       // for reports
    QString uid;
    QString refusal;     // why it cannot become a record here
    QVariantList record; // the stored values, in column order
    contacts::vcard::ImportedCard card; // a friend's card as the vCard import reads it
};

class Side {
public:
    virtual ~Side() = default;
    virtual QString kind() const = 0;          // 类别 in 同步对照 and 同步修改
    virtual QByteArray contentType() const = 0;
    virtual QString extension() const = 0;     // of a new resource's name
    virtual QString label(const Key& key) const = 0;
    // The records kept in step (ordinary ones), all or the one given. False when a statement failed.
    virtual bool read(db::Db& database, QHash<Key, Local>& out, const Key* only = nullptr) = 0;
    virtual Parsed parse(const QByteArray& resource) const = 0;
    // The stored row of a key whatever its hide flag; empty when there is none.
    virtual bool stored(db::Db& database, const Key& key, QVariantList& row) = 0;
    // Stores a resource read back, in place of the record `old` (a record here with another
    // key is removed). refusal is set when the key is taken by another record here.
    virtual bool apply(db::Db& database, const Parsed& parsed, const std::optional<Key>& old, QString& refusal) = 0;
    // Removes an ordinary record with what belongs to it.
    virtual bool remove(db::Db& database, const Key& key) = 0;
    // Adds a paragraph to the record's notes (cut to the box's length).
    virtual bool addNote(db::Db& database, const Key& key, const QString& note) = 0;
    // The values of `loser` that differ from `winner`, as "label：value" texts.
    virtual QStringList difference(const QVariantList& loser, const QVariantList& winner) const = 0;
};

class FriendSide : public Side {
public:
    QString kind() const override;
    QByteArray contentType() const override { return "text/vcard; charset=utf-8"; }
    QString extension() const override { return QStringLiteral(".vcf"); }
    QString label(const Key& key) const override { return key.name; }
    bool read(db::Db& database, QHash<Key, Local>& out, const Key* only) override;
    Parsed parse(const QByteArray& resource) const override;
    bool stored(db::Db& database, const Key& key, QVariantList& row) override;
    bool apply(db::Db& database, const Parsed& parsed, const std::optional<Key>& old, QString& refusal) override;
    bool remove(db::Db& database, const Key& key) override;
    bool addNote(db::Db& database, const Key& key, const QString& note) override;
    QStringList difference(const QVariantList& loser, const QVariantList& winner) const override;
};

class EntrySide : public Side {
public:
    QString kind() const override;
    QByteArray contentType() const override { return "text/calendar; charset=utf-8"; }
    QString extension() const override { return QStringLiteral(".ics"); }
    QString label(const Key& key) const override { return key.date + u' ' + key.name; }
    bool read(db::Db& database, QHash<Key, Local>& out, const Key* only) override;
    Parsed parse(const QByteArray& resource) const override;
    bool stored(db::Db& database, const Key& key, QVariantList& row) override;
    bool apply(db::Db& database, const Parsed& parsed, const std::optional<Key>& old, QString& refusal) override;
    bool remove(db::Db& database, const Key& key) override;
    bool addNote(db::Db& database, const Key& key, const QString& note) override;
    QStringList difference(const QVariantList& loser, const QVariantList& winner) const override;
};

// A resource with its UID: the UID line replaced, or put after the VERSION line.
QByteArray withUid(const QByteArray& payload, const QString& uid);

} // namespace davsync
