#pragma once
// The rows of a list, held compactly: every row is one block of memory with the end of each
// cell followed by the cells' UTF-16 text, cut from large shared chunks. A list of 100 000
// friends keeps about 110 bytes per row instead of a QStringList and eight QStrings.

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace db {
class Row;
}

namespace ui {

class TextRows {
public:
    // What the database held in a cell; lists order nulls first, then numbers, then texts.
    enum class Kind : std::uint8_t { Text, Number, Null };

    explicit TextRows(int columns = 0) : m_columns(columns) {}
    TextRows(TextRows&&) noexcept = default;
    TextRows& operator=(TextRows&&) noexcept = default;

    int columnCount() const { return m_columns; }
    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // The first columnCount() values of a statement's row, each as its text (empty for null).
    void append(const db::Row& row);
    // A row of texts, padded with empty cells or cut to columnCount().
    void append(const QStringList& texts);

    QStringView cell(qsizetype row, int column) const;
    Kind kind(qsizetype row, int column) const;

    // Bytes held for the rows (their chunks and the row table).
    std::size_t heapBytes() const;

private:
    // Room for `units` UTF-16 units in the current chunk; commit() takes what was used.
    char16_t* room(std::size_t units);
    void commit(std::size_t units);
    std::uint32_t cellWord(qsizetype row, int column) const;

    int m_columns = 0;
    // Each row: one 32-bit word per cell (two units, copied in and out), the end of its text
    // in UTF-16 units from the text's start with the kind in the top two bits; then the text
    // of every cell.
    std::vector<const char16_t*> m_rows;
    std::vector<std::unique_ptr<char16_t[]>> m_chunks;
    std::size_t m_chunkUnits = 0; // size of the last chunk
    std::size_t m_used = 0;       // units used in the last chunk
    std::size_t m_allocatedUnits = 0;
};

} // namespace ui
