#include "ui/textrows.h"

#include "db/database.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace ui {
namespace {

constexpr std::uint32_t kKindShift = 30;
constexpr std::uint32_t kEndMask = (1u << kKindShift) - 1;
constexpr std::size_t kChunkWords = 64 * 1024; // 256 kB

std::uint32_t cellWord(std::size_t end, TextRows::Kind kind)
{
    return std::uint32_t(end) | (std::uint32_t(kind) << kKindShift);
}

const char16_t* textOf(const std::uint32_t* row, int columns)
{
    return reinterpret_cast<const char16_t*>(row + columns);
}

} // namespace

std::uint32_t* TextRows::room(std::size_t words)
{
    if (m_chunks.empty() || m_used + words > m_chunkWords) {
        m_chunkWords = std::max(words, kChunkWords);
        m_chunks.emplace_back(new std::uint32_t[m_chunkWords]);
        m_allocatedWords += m_chunkWords;
        m_used = 0;
    }
    return m_chunks.back().get() + m_used;
}

void TextRows::commit(std::size_t words)
{
    m_rows.push_back(m_chunks.back().get() + m_used);
    m_used += words;
}

void TextRows::append(const db::Row& row)
{
    sqlite3_stmt* st = row.statement();
    const int available = std::min(m_columns, sqlite3_column_count(st));
    // UTF-8 never takes fewer bytes than UTF-16 units, so the bytes bound the text.
    std::size_t bytes = 0;
    for (int c = 0; c < available; ++c) {
        sqlite3_column_text(st, c); // converts a number to its text first
        bytes += std::size_t(sqlite3_column_bytes(st, c));
    }
    std::uint32_t* block = room(std::size_t(m_columns) + (bytes + 1) / 2);
    auto* out = reinterpret_cast<char16_t*>(block + m_columns);
    char16_t* const start = out;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    for (int c = 0; c < m_columns; ++c) {
        Kind kind = Kind::Null;
        if (c < available) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                kind = Kind::Number;
                break;
            default:
                kind = Kind::Text;
            }
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            if (p)
                out = reinterpret_cast<char16_t*>(
                    utf8.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(p, sqlite3_column_bytes(st, c))));
        }
        block[c] = cellWord(std::size_t(out - start), kind);
    }
    commit(std::size_t(m_columns) + (std::size_t(out - start) + 1) / 2);
}

void TextRows::append(const QStringList& texts)
{
    std::size_t units = 0;
    for (int c = 0; c < m_columns && c < texts.size(); ++c)
        units += std::size_t(texts.at(c).size());
    std::uint32_t* block = room(std::size_t(m_columns) + (units + 1) / 2);
    auto* out = reinterpret_cast<char16_t*>(block + m_columns);
    std::size_t end = 0;
    for (int c = 0; c < m_columns; ++c) {
        if (c < texts.size()) {
            const QString& t = texts.at(c);
            std::memcpy(out + end, t.utf16(), std::size_t(t.size()) * sizeof(char16_t));
            end += std::size_t(t.size());
        }
        block[c] = cellWord(end, Kind::Text);
    }
    commit(std::size_t(m_columns) + (units + 1) / 2);
}

QStringView TextRows::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= size() || column < 0 || column >= m_columns)
        return {};
    const std::uint32_t* r = m_rows[std::size_t(row)];
    const std::uint32_t begin = column == 0 ? 0 : (r[column - 1] & kEndMask);
    const std::uint32_t end = r[column] & kEndMask;
    return QStringView(textOf(r, m_columns) + begin, qsizetype(end - begin));
}

TextRows::Kind TextRows::kind(qsizetype row, int column) const
{
    if (row < 0 || row >= size() || column < 0 || column >= m_columns)
        return Kind::Null;
    return Kind(m_rows[std::size_t(row)][column] >> kKindShift);
}

std::size_t TextRows::heapBytes() const
{
    return m_allocatedWords * sizeof(std::uint32_t) + m_rows.capacity() * sizeof(void*)
        + m_chunks.capacity() * sizeof(void*);
}

} // namespace ui
