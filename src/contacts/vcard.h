#pragma once
// Friends as vCard 3.0 cards, the form phones and address books import most reliably. One
// card per friend (亲友资料), its relatives (亲属资料) as lines of the card's note. The field
// mapping is described in the README ("vCard and iCalendar").

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;
namespace db { class Db; }

namespace contacts::vcard {

// A value of a text property with backslash, comma, semicolon and line breaks escaped.
QString escapeText(const QString& text);
// One content line folded to at most 75 octets per line (continuations begin with a space),
// never inside a UTF-8 sequence; ends with CRLF.
QByteArray foldLine(const QByteArray& line);

// Builds a .vcf text line by line.
class Writer {
public:
    void begin();
    void end();
    // NAME[;params]:value, the value written as given (already escaped).
    void raw(const QString& nameAndParams, const QString& value);
    // A text property: escaped, left out when the value is empty.
    void text(const QString& nameAndParams, const QString& value);
    // A structured property (N, ADR, ORG): its components escaped and joined by ';', left out
    // when every component is empty.
    void structured(const QString& nameAndParams, const QStringList& components);
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

// The prefix of a relative's line in a card's note, and its separators.
inline const QString kRelativePrefix = QStringLiteral("亲属：");

// One friend's card, by name.
struct NamedCard {
    QString name;
    QByteArray card;
};

// The card of every ordinary friend, and of the hidden ones too when withHidden, ordered by
// name; only the friend named `only` when it is given. False when a statement failed.
bool friendCardList(db::Db& database, bool withHidden, QVector<NamedCard>& out, const QString& only = {});

// The cards of every ordinary friend, and of the hidden ones too when withHidden, ordered by
// name; count gets the number of cards. False when a statement failed.
bool friendCards(db::Db& database, bool withHidden, QByteArray& out, int& count);

// The menu command "导出通讯录名片(vCard)…": asks whether hidden friends go too (then the
// super-user password, once), asks for the file and writes it whole or not at all.
void exportFriends(QWidget* parent);

} // namespace contacts::vcard
