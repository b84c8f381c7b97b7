#include "core/text/TextTable.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

char16_t* TextTable::room(qsizetype units)
{
    const std::size_t need = std::size_t(units + prefixUnits(units));
    if (m_chunks.size() + 1 >= (std::size_t(1) << (32 - kChunkBits))) throw std::length_error("TextTable: too many chunks");
    if (need > kChunk) {
        // A long text gets a chunk of its own.
        m_chunks.push_back(std::make_unique_for_overwrite<char16_t[]>(need));
        m_bytes += need * sizeof(char16_t);
        m_pending = std::uint32_t(m_chunks.size() - 1) << kChunkBits;
        m_pendingShared = false;
        return m_chunks.back().get();
    }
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
    if (n <= 0) {
        // Nothing written: a chunk of its own is given back.
        if (!m_pendingShared) {
            m_bytes -= std::size_t(maxUnits + prefixUnits(maxUnits)) * sizeof(char16_t);
            m_chunks.pop_back();
        }
        return appendEmpty();
    }
    if (prefixUnits(maxUnits) == 1) {
        at[0] = char16_t(n);
        if (m_pendingShared) m_used += std::uint32_t(1 + n);
    } else {
        at[0] = 0xFFFF;
        at[1] = char16_t(std::uint32_t(n) & 0xFFFF);
        at[2] = char16_t(std::uint32_t(n) >> 16);
        if (m_pendingShared) m_used += std::uint32_t(3 + n);
    }
    return number(m_pending);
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
    const std::size_t size = pageSize(m_at.size());
    m_at.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(size));
    m_bytes += size * sizeof(std::uint32_t);
    m_slot = m_at.back().get();
    m_slotEnd = m_slot + size;
}
