/*
 * Stores each entry behind a header in a chunk and records its place, so that reading one is a
 * page lookup and a chunk lookup. Outside the short path, an append reserves space with room(),
 * which leaves the place in m_pending; the units are written, and then the header, m_used and the
 * place are settled. No other append may come between these steps, as it would replace m_pending.
 * Chunks are not moved or resized, which keeps views valid.
 */
#include "core/text/TextTable.h"

#include <algorithm>
#include <limits>
#include <cstring>
#include <stdexcept>

char16_t* TextTable::room(qsizetype units)
{
    const std::size_t need = std::size_t(units + prefixUnits(units));
    // A place packs the chunk index into its upper 16 bits. Index 65535 stays unused, because with
    // offset 65535 it would equal kEmpty.
    if (m_chunks.size() + 1 >= (std::size_t(1) << (32 - kChunkBits))) throw std::length_error("TextTable: too many chunks");
    if (need > kChunk) {
        // A long text gets a chunk of its own.
        m_chunks.push_back(std::make_unique_for_overwrite<char16_t[]>(need));
        m_bytes += need * sizeof(char16_t);
        // m_current still names the shared chunk, so later short texts go on filling it.
        m_pending = std::uint32_t(m_chunks.size() - 1) << kChunkBits;
        m_pendingShared = false;
        return m_chunks.back().get();
    }
    // The unused end of the old chunk is left behind. With 256 units so far and 700 needed, the
    // size goes from 512 to 1024; need is at most kChunk here, so the doubling stops there.
    if (m_used + need > m_capacity) {
        // Chunks grow from small ones, so that a small result holds little.
        std::uint32_t size = m_capacity == 0 ? kFirstChunk : std::min(kChunk, m_capacity * 2);
        while (size < need) size *= 2;
        m_chunks.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
        m_bytes += std::size_t(size) * sizeof(char16_t);
        m_current = m_chunks.size() - 1;
        m_base = m_chunks.back().get();
        m_capacity = size;
        m_used = 0;
    }
    m_pending = (std::uint32_t(m_current) << kChunkBits) | m_used;
    m_pendingShared = true;
    return m_chunks[m_current].get() + m_used;
}

qsizetype TextTable::commit(char16_t* at, qsizetype maxUnits, qsizetype n)
{
    // m_used has not moved yet, so space in the shared chunk is simply used again.
    if (n <= 0) {
        // Nothing written: a chunk of its own is given back.
        if (!m_pendingShared) {
            m_bytes -= std::size_t(maxUnits + prefixUnits(maxUnits)) * sizeof(char16_t);
            m_chunks.pop_back();
        }
        return appendEmpty();
    }
    // The header's width follows maxUnits, not n, because the writer already started behind a
    // header of that width. A text reserved at 70,000 units keeps three header units even if only
    // ten are written.
    if (prefixUnits(maxUnits) == 1) {
        at[0] = char16_t(n);
        if (m_pendingShared) m_used += std::uint32_t(1 + n);
    } else {
        at[0] = kLongText;
        at[1] = char16_t(std::uint32_t(n) & 0xFFFF);
        at[2] = char16_t(std::uint32_t(n) >> 16);
        if (m_pendingShared) m_used += std::uint32_t(3 + n);
    }
    return enter(m_pending);
}

qsizetype TextTable::appendNumber(qint64 mantissa, int decimals)
{
    // -12345.000 arrives as -12345000 with 3 decimals, fits 32 bits and takes three units with the
    // header 0xFFF3. Decimals must stay within 0..3: a 4 would turn kNumber32 into kNumber64 for
    // the reader.
    const bool small = mantissa >= std::numeric_limits<std::int32_t>::min() && mantissa <= std::numeric_limits<std::int32_t>::max();
    const qsizetype units = small ? 3 : 5;
    // room() keeps a unit for the length: the entry takes units - 1 after it.
    char16_t* out = room(units - 1);
    const std::uint64_t m = std::uint64_t(mantissa);
    out[0] = char16_t((small ? kNumber32 : kNumber64) + decimals);
    out[1] = char16_t(m & 0xFFFF);
    out[2] = char16_t((m >> 16) & 0xFFFF);
    if (!small) {
        out[3] = char16_t((m >> 32) & 0xFFFF);
        out[4] = char16_t((m >> 48) & 0xFFFF);
    }
    if (m_pendingShared) m_used += std::uint32_t(units);
    return enter(m_pending);
}

namespace {
// A number's text: mantissa / 10^decimals with that many decimals.
QString numberText(qint64 mantissa, int decimals)
{
    const bool negative = mantissa < 0;
    // Negated as unsigned, since the smallest qint64 has no positive counterpart.
    std::uint64_t mag = negative ? 0 - std::uint64_t(mantissa) : std::uint64_t(mantissa);
    char16_t buf[32];
    int n = 32;
    for (int k = 0; k < decimals; ++k) {
        buf[--n] = char16_t(u'0' + mag % 10);
        mag /= 10;
    }
    if (decimals > 0) buf[--n] = u'.';
    // Runs at least once, so that 5 with two decimals becomes "0.05" and zero still has a digit.
    do {
        buf[--n] = char16_t(u'0' + mag % 10);
        mag /= 10;
    } while (mag > 0);
    if (negative) buf[--n] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + n), 32 - n);
}
} // namespace

QString TextTable::text(qsizetype i) const
{
    qint64 mantissa = 0;
    int decimals = 0;
    if (number(i, mantissa, decimals)) return numberText(mantissa, decimals);
    return view(i).toString();
}

QStringView TextTable::numberView(qsizetype i, const char16_t* p) const
{
    // Entry i and its text have different numbers, as texts are made in the order of viewing. The
    // second table holds them as plain text, so its view does not come back here.
    if (const auto it = m_numberTextOf.find(i); it != m_numberTextOf.end()) return m_numberTexts->view(it->second);
    qint64 mantissa = 0;
    int decimals = 0;
    readNumber(p, mantissa, decimals);
    if (!m_numberTexts) m_numberTexts = std::make_unique<TextTable>();
    const qsizetype k = m_numberTexts->append(numberText(mantissa, decimals));
    m_numberTextOf.emplace(i, k);
    return m_numberTexts->view(k);
}

qsizetype TextTable::append(QStringView text)
{
    return append(text.size(), [&](char16_t* out) {
        std::memcpy(out, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
        return text.size();
    });
}

void TextTable::newPage()
{
    // The sizes must agree with pageOf: entry 300 is slot 44 of page 1, which starts at 256.
    const std::size_t size = pageSize(m_at.size());
    m_at.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(size));
    m_bytes += size * sizeof(std::uint32_t);
    m_slot = m_at.back().get();
    m_slotEnd = m_slot + size;
}
