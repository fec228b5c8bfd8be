#include "ui/sortkeys.h"

#include "db/functions.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unicode/ucol.h>

namespace ui {
namespace {

// Writes the sort keys of all rows, one after the other; each term of a key is free of
// prefixes (it ends in a 0 that appears nowhere inside it), so the whole key compares
// byte by byte as the terms compare one after the other.
class KeyWriter {
public:
    explicit KeyWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void byte(std::uint8_t b) { m_out.push_back(b); }

    // The UTF-8 bytes of a text (SQLite's BINARY order) with 0 and 1 escaped, then a 0.
    void utf8(QStringView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t cp = text[i].unicode();
            if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                cp = QChar::surrogateToUcs4(char16_t(cp), text[++i].unicode());
            if (cp < 0x80) {
                if (cp <= 1) {
                    byte(1);
                    byte(std::uint8_t(cp + 1));
                } else {
                    byte(std::uint8_t(cp));
                }
            } else if (cp < 0x800) {
                byte(std::uint8_t(0xC0 | (cp >> 6)));
                byte(std::uint8_t(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                byte(std::uint8_t(0xE0 | (cp >> 12)));
                byte(std::uint8_t(0x80 | ((cp >> 6) & 0x3F)));
                byte(std::uint8_t(0x80 | (cp & 0x3F)));
            } else {
                byte(std::uint8_t(0xF0 | (cp >> 18)));
                byte(std::uint8_t(0x80 | ((cp >> 12) & 0x3F)));
                byte(std::uint8_t(0x80 | ((cp >> 6) & 0x3F)));
                byte(std::uint8_t(0x80 | (cp & 0x3F)));
            }
        }
        byte(0);
    }

    // ICU's sort key, which ends in its only 0.
    void pinyin(QStringView text)
    {
        UCollator* c = db::pinyinCollator();
        const std::size_t at = m_out.size();
        std::size_t room = 16 + std::size_t(text.size()) * 4;
        for (;;) {
            m_out.resize(at + room);
            const int n = ucol_getSortKey(c, reinterpret_cast<const UChar*>(text.utf16()), int(text.size()),
                                          m_out.data() + at, int(room));
            if (n > 0 && std::size_t(n) <= room) {
                m_out.resize(at + std::size_t(n));
                return;
            }
            if (n <= 0) { // no collator: the texts keep their byte order
                m_out.resize(at);
                byte(0);
                return;
            }
            room = std::size_t(n);
        }
    }

    // A number in 8 bytes that compare as the numbers do.
    void number(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bits = (bits & (1ull << 63)) ? ~bits : bits | (1ull << 63);
        for (int shift = 56; shift >= 0; shift -= 8)
            byte(std::uint8_t(bits >> shift));
    }

    // Turns the bytes written since `from` round, for a descending term.
    void invertFrom(std::size_t from)
    {
        for (std::size_t i = from; i < m_out.size(); ++i)
            m_out[i] = std::uint8_t(~m_out[i]);
    }

    std::size_t size() const { return m_out.size(); }

private:
    std::vector<std::uint8_t>& m_out;
};

void writeKey(KeyWriter& w, const TextRows& rows, qsizetype row, const SortOrder& order)
{
    for (const SortColumn& term : order) {
        const std::size_t from = w.size();
        const QStringView text = rows.cell(row, term.column);
        switch (rows.kind(row, term.column)) {
        case TextRows::Kind::Null:
            w.byte(1);
            break;
        case TextRows::Kind::Number:
            w.byte(2);
            w.number(text.toDouble());
            break;
        case TextRows::Kind::Text:
            w.byte(3);
            // Texts equal to the collator are ordered by their bytes, as the collation does.
            if (term.pinyin)
                w.pinyin(text);
            w.utf8(text);
            break;
        }
        if (term.descending)
            w.invertFrom(from);
    }
}

} // namespace

std::vector<std::uint32_t> sortedOrder(const TextRows& rows, const SortOrder& order)
{
    const std::size_t n = std::size_t(rows.size());
    std::vector<std::uint32_t> result(n);
    if (order.isEmpty()) {
        for (std::size_t i = 0; i < n; ++i)
            result[i] = std::uint32_t(i);
        return result;
    }

    std::vector<std::uint8_t> keys;
    keys.reserve(n * 40);
    std::vector<std::uint32_t> starts(n + 1);
    KeyWriter writer(keys);
    for (std::size_t i = 0; i < n; ++i) {
        starts[i] = std::uint32_t(keys.size());
        writeKey(writer, rows, qsizetype(i), order);
    }
    starts[n] = std::uint32_t(keys.size());

    // The first eight bytes of each key sit beside the row, so most comparisons stay in the
    // cache; equal beginnings compare the rest, and equal keys the reading order.
    struct Entry {
        std::uint64_t head;
        std::uint32_t row;
    };
    std::vector<Entry> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t head[8] = {};
        std::memcpy(head, keys.data() + starts[i], std::min<std::size_t>(8, starts[i + 1] - starts[i]));
        entries[i] = {qFromBigEndian<std::uint64_t>(head), std::uint32_t(i)};
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.head != b.head)
            return a.head < b.head;
        const std::uint32_t la = starts[a.row + 1] - starts[a.row], lb = starts[b.row + 1] - starts[b.row];
        if (la > 8 || lb > 8) {
            const std::uint32_t ra = la > 8 ? la - 8 : 0, rb = lb > 8 ? lb - 8 : 0;
            const int c = std::memcmp(keys.data() + starts[a.row] + 8, keys.data() + starts[b.row] + 8,
                                      std::min(ra, rb));
            if (c != 0)
                return c < 0;
            if (ra != rb)
                return ra < rb;
        }
        return a.row < b.row;
    });
    for (std::size_t i = 0; i < n; ++i)
        result[i] = entries[i].row;
    return result;
}

QString orderByClause(const SortOrder& order, const QStringList& columnNames)
{
    QStringList terms;
    for (const SortColumn& term : order) {
        QString t = columnNames.value(term.column);
        if (term.pinyin)
            t += QStringLiteral(" COLLATE PINYIN");
        if (term.descending)
            t += QStringLiteral(" DESC");
        terms << t;
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

} // namespace ui
