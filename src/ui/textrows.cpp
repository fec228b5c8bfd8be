/*
 * Stores rows of cells as text in large chunks, one block per row. Each block holds one 32-bit
 * word per cell, followed by the text of all its cells. room() finds space for a block, append
 * writes the cell words and the text, and commit() records the row and advances past what was
 * used. cell() and kind() decode a row's words to find the text slice and the kind.
 */
#include "ui/textrows.h"

#include "db/database.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace ui {
namespace {

constexpr std::uint32_t kKindShift = 30;
// The low 30 bits hold a cell's end offset and the top two bits hold its kind, so a row's text
// must stay under 2^30 units.
constexpr std::uint32_t kEndMask = (1u << kKindShift) - 1;
constexpr std::size_t kChunkUnits = 128 * 1024; // 256 kB
constexpr std::size_t kWordUnits = sizeof(std::uint32_t) / sizeof(char16_t);

void putWord(char16_t* at, std::size_t end, TextRows::Kind kind)
{
    // For example, end 5 with Kind::Number (1) packs to 0x40000005.
    const std::uint32_t word = std::uint32_t(end) | (std::uint32_t(kind) << kKindShift);
    std::memcpy(at, &word, sizeof word);
}

} // namespace

char16_t* TextRows::room(std::size_t units)
{
    // When the current chunk cannot fit the block, a new chunk starts and the old chunk's tail is
    // left unused. A block larger than 128K units gets a chunk of exactly its own size.
    if (m_chunks.empty() || m_used + units > m_chunkUnits) {
        m_chunkUnits = std::max(units, kChunkUnits);
        m_chunks.emplace_back(new char16_t[m_chunkUnits]);
        m_allocatedUnits += m_chunkUnits;
        m_used = 0;
    }
    return m_chunks.back().get() + m_used;
}

void TextRows::commit(std::size_t units)
{
    // Chunks are never reallocated or freed while the object lives, so this row pointer stays
    // valid.
    m_rows.push_back(m_chunks.back().get() + m_used);
    m_used += units;
}

void TextRows::append(const db::Row& row)
{
    sqlite3_stmt* st = row.statement();
    const int available = std::min(m_columns, sqlite3_column_count(st));
    const std::size_t head = std::size_t(m_columns) * kWordUnits;
    // UTF-8 never takes fewer bytes than UTF-16 units, so the bytes bound the text.
    std::size_t bytes = 0;
    for (int c = 0; c < available; ++c) {
        sqlite3_column_text(st, c); // converts a number to its text first
        bytes += std::size_t(sqlite3_column_bytes(st, c));
    }
    char16_t* const block = room(head + bytes);
    char16_t* const start = block + head;
    char16_t* out = start;
    // The decoder is stateless, so each cell is decoded on its own.
    thread_local QStringDecoder utf8(QStringDecoder::Utf8,
                                     QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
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
        // Ends are counted from the start of the text, so a null cell, or a column past those the
        // statement has, repeats the previous end and reads as empty.
        putWord(block + std::size_t(c) * kWordUnits, std::size_t(out - start), kind);
    }
    // Only the units actually written are committed, and the rest of the room stays free for the
    // next row.
    commit(head + std::size_t(out - start));
}

// Every cell is marked Text, including the empty cells that pad a short list.
void TextRows::append(const QStringList& texts)
{
    const std::size_t head = std::size_t(m_columns) * kWordUnits;
    std::size_t units = 0;
    for (int c = 0; c < m_columns && c < texts.size(); ++c)
        units += std::size_t(texts.at(c).size());
    char16_t* const block = room(head + units);
    std::size_t end = 0;
    for (int c = 0; c < m_columns; ++c) {
        if (c < texts.size()) {
            const QString& t = texts.at(c);
            std::memcpy(block + head + end, t.utf16(), std::size_t(t.size()) * sizeof(char16_t));
            end += std::size_t(t.size());
        }
        putWord(block + std::size_t(c) * kWordUnits, end, Kind::Text);
    }
    commit(head + units);
}

std::uint32_t TextRows::cellWord(qsizetype row, int column) const
{
    std::uint32_t word;
    std::memcpy(&word, m_rows[std::size_t(row)] + std::size_t(column) * kWordUnits, sizeof word);
    return word;
}

QStringView TextRows::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= size() || column < 0 || column >= m_columns)
        return {};
    // A cell starts where the previous cell ends: with ends 3, 3 and 7, cell 1 is empty and cell 2
    // covers units 3 to 6.
    const std::uint32_t begin = column == 0 ? 0 : (cellWord(row, column - 1) & kEndMask);
    const std::uint32_t end = cellWord(row, column) & kEndMask;
    const char16_t* text = m_rows[std::size_t(row)] + std::size_t(m_columns) * kWordUnits;
    return QStringView(text + begin, qsizetype(end - begin));
}

TextRows::Kind TextRows::kind(qsizetype row, int column) const
{
    if (row < 0 || row >= size() || column < 0 || column >= m_columns)
        return Kind::Null;
    return Kind(cellWord(row, column) >> kKindShift);
}

std::size_t TextRows::heapBytes() const
{
    // The whole of each chunk is counted, including the unused tails.
    return m_allocatedUnits * sizeof(char16_t) + m_rows.capacity() * sizeof(void*)
        + m_chunks.capacity() * sizeof(void*);
}

} // namespace ui
