#pragma once
// Many texts kept in one place, each addressed by its number in the order it
// was appended: the values of a query's result, or the texts written into a
// grid's column. Their UTF-16 units lie in chunks (growing from small ones
// to 128 KB), each text whole in one chunk after a one-unit length (three
// units for 65,520 units or more), so a text costs no allocation of its own
// and two bytes besides its units and its number; an empty text costs only
// its number. The text of a number ("-12345.000": digits, at most three
// decimals) may be kept as the number it is, in three or five units; its
// text is made when first viewed and kept from then on, and `number`
// answers it without a text.
//
// A table is filled by appending and then read; a record set shares its
// table with the grids that show its values (std::shared_ptr<const
// TextTable>), so a grid filled from a record set copies no text. A view of
// a text stays valid while the table lives.
#include <QString>
#include <QStringView>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TextTable {
public:
    TextTable() = default;
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    // Appends a text of at most maxUnits units that write(out) puts at out,
    // answering the units it wrote; answers the text's number.
    template <class Write> qsizetype append(qsizetype maxUnits, Write&& write)
    {
        if (maxUnits <= 0) return appendEmpty();
        if (maxUnits < kShortLimit && m_used + std::uint32_t(maxUnits) < m_capacity) {
            // The common case: a short text with room in the chunk being filled.
            char16_t* out = m_base + m_used;
            const qsizetype n = qsizetype(write(out + 1));
            if (n <= 0) return appendEmpty();
            out[0] = char16_t(n);
            const std::uint32_t at = (std::uint32_t(m_current) << kChunkBits) | m_used;
            m_used += std::uint32_t(1 + n);
            return enter(at);
        }
        char16_t* out = room(maxUnits);
        const qsizetype n = qsizetype(write(out + prefixUnits(maxUnits)));
        return commit(out, maxUnits, n);
    }
    qsizetype append(QStringView text);
    qsizetype appendEmpty() { return enter(kEmpty); }
    // The text of a number kept as the number: mantissa / 10^decimals,
    // decimals 0..3 (the text reads back with that many decimals).
    qsizetype appendNumber(qint64 mantissa, int decimals);

    qsizetype size() const { return m_count; }
    QStringView view(qsizetype i) const
    {
        const std::uint32_t at = place(i);
        if (at == kEmpty) return {};
        const char16_t* p = m_chunks[at >> kChunkBits].get() + (at & (kChunk - 1));
        if (p[0] < kShortLimit) return QStringView(p + 1, qsizetype(p[0]));
        if (p[0] == kLongText) return QStringView(p + 3, qsizetype(std::uint32_t(p[1]) | (std::uint32_t(p[2]) << 16)));
        return numberView(i, p);
    }
    QString text(qsizetype i) const;
    bool isEmpty(qsizetype i) const { return place(i) == kEmpty; }
    // Whether text i is kept as a number, and the number (see appendNumber).
    bool number(qsizetype i, qint64& mantissa, int& decimals) const
    {
        const std::uint32_t at = place(i);
        if (at == kEmpty) return false;
        const char16_t* p = m_chunks[at >> kChunkBits].get() + (at & (kChunk - 1));
        if (p[0] < kShortLimit || p[0] == kLongText) return false;
        readNumber(p, mantissa, decimals);
        return true;
    }

    // Bytes held (for the benchmarks).
    std::size_t bytes() const { return m_bytes; }

private:
    static constexpr int kChunkBits = 16;
    static constexpr std::uint32_t kChunk = std::uint32_t(1) << kChunkBits;   // units of a full chunk
    static constexpr std::uint32_t kFirstChunk = 256;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    // The first unit of an entry: a short text's length, below kShortLimit;
    // kNumber32 + decimals (a 32-bit mantissa in two units) or kNumber64 +
    // decimals (64 bits in four); kLongText and the length in two units.
    static constexpr char16_t kShortLimit = 0xFFF0;
    static constexpr char16_t kNumber32 = 0xFFF0;
    static constexpr char16_t kNumber64 = 0xFFF4;
    static constexpr char16_t kLongText = 0xFFFF;

    static qsizetype prefixUnits(qsizetype units) { return units < kShortLimit ? 1 : 3; }
    static void readNumber(const char16_t* p, qint64& mantissa, int& decimals)
    {
        if (p[0] < kNumber64) {
            decimals = p[0] - kNumber32;
            mantissa = qint64(std::int32_t(std::uint32_t(p[1]) | (std::uint32_t(p[2]) << 16)));
        } else {
            decimals = p[0] - kNumber64;
            mantissa = qint64(std::uint64_t(p[1]) | (std::uint64_t(p[2]) << 16) | (std::uint64_t(p[3]) << 32) | (std::uint64_t(p[4]) << 48));
        }
    }
    // The text of number entry i (at p), made once.
    QStringView numberView(qsizetype i, const char16_t* p) const;
    // The places are kept in pages that grow with the table: page 0 holds
    // numbers 0..255, page k (1..7) the numbers from 2^(k+7) below 2^(k+8),
    // and from 32768 on every page 2^14 numbers.
    static constexpr int kBigPageBits = 14;
    static constexpr qsizetype kGrownAt = 32768;
    static void pageOf(qsizetype i, std::size_t& page, std::size_t& slot)
    {
        if (i < 256) {
            page = 0;
            slot = std::size_t(i);
        } else if (i < kGrownAt) {
            const int bits = int(std::bit_width(std::uint64_t(i)));   // 9 .. 15
            page = std::size_t(bits - 8);
            slot = std::size_t(i - (qsizetype(1) << (bits - 1)));
        } else {
            page = std::size_t(8 + ((i - kGrownAt) >> kBigPageBits));
            slot = std::size_t((i - kGrownAt) & ((qsizetype(1) << kBigPageBits) - 1));
        }
    }
    static std::size_t pageSize(std::size_t page)
    {
        if (page == 0) return 256;
        if (page < 8) return std::size_t(1) << (page + 7);
        return std::size_t(1) << kBigPageBits;
    }
    std::uint32_t place(qsizetype i) const
    {
        std::size_t page, slot;
        pageOf(i, page, slot);
        return m_at[page][slot];
    }
    // Room for a text of at most `units` units and its length; commit then
    // writes the length of the n units written and numbers the text.
    char16_t* room(qsizetype units);
    qsizetype commit(char16_t* at, qsizetype maxUnits, qsizetype n);
    // Numbers the text at `at` (kEmpty for an empty one).
    qsizetype enter(std::uint32_t at)
    {
        if (m_slot == m_slotEnd) newPage();
        *m_slot++ = at;
        return m_count++;
    }
    void newPage();

    // Each chunk holds up to kChunk units, or one long text of its own.
    std::vector<std::unique_ptr<char16_t[]>> m_chunks;
    std::size_t m_current = 0;       // the chunk being filled
    char16_t* m_base = nullptr;      // its units
    std::uint32_t m_capacity = 0;    // how many
    std::uint32_t m_used = 0;        // units used in it
    std::uint32_t m_pending = 0;     // the place room() gave
    bool m_pendingShared = false;
    // The place of each text: chunk << kChunkBits | offset, or kEmpty.
    std::vector<std::unique_ptr<std::uint32_t[]>> m_at;
    std::uint32_t* m_slot = nullptr;      // the next place of the last page
    std::uint32_t* m_slotEnd = nullptr;
    qsizetype m_count = 0;
    std::size_t m_bytes = 0;
    // The texts of number entries once viewed, by entry.
    mutable std::unique_ptr<TextTable> m_numberTexts;
    mutable std::unordered_map<qsizetype, qsizetype> m_numberTextOf;   // entry -> its text in m_numberTexts (viewed in any order)
};
