#pragma once
// Friends from a .vcf written by a phone or another address book: vCard 2.1 (quoted-printable
// values, CHARSET parameters), 3.0 and 4.0; UTF-8 files, or GB18030 (GBK, GB2312) files of
// older Chinese phones, told apart by whether the bytes are valid UTF-8.
//
// Each card becomes a friend after the checks a friend typed into the contact window gets;
// a card whose name is already stored is skipped, never merged. Relatives written into a
// card's note by our own export ("亲属：…") become relatives again.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class QWidget;
namespace db { class Db; }

namespace contacts::vcard {

// One card, read: the friend's 18 stored values (亲友资料, in column order) and its relatives'
// 12 values each (亲属资料), or the reason it is refused.
struct ImportedCard {
    QString name;        // as the card gives it, for the report
    QVariantList record; // empty when refused
    QVector<QVariantList> relatives;
    QString refusal;
};

// The cards of a file's bytes; false when the bytes hold no vCard at all.
bool readCards(const QByteArray& bytes, QVector<ImportedCard>& cards);

struct ImportReport {
    int imported = 0;
    int skipped = 0;         // the name was stored already (or came twice in the file)
    QStringList skippedNames;
    QStringList refused;     // "name: reason"
};

// Stores the cards that passed their checks and whose name is new, with their relatives,
// bookmark and mail-book rows. False when a statement failed.
bool storeCards(db::Db& database, const QVector<ImportedCard>& cards, ImportReport& report);

// The message that ends an import.
QString reportText(const ImportReport& report);

// The menu command "导入通讯录名片(vCard)…": asks for the file and imports it in one
// transaction; a file that is no vCard changes nothing.
void importFriends(QWidget* parent);

} // namespace contacts::vcard
