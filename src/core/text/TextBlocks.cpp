#include "core/text/TextBlocks.h"

#include <algorithm>

char16_t* TextBlocks::room(qsizetype units)
{
    if (!m_base || m_size - m_used < units) {
        const qsizetype size = std::max(units, m_next);
        m_next = std::min(m_next * 2, kMaxBlock);
        // A fresh block of our own: written through its raw units below, only
        // where no text handed out lies.
        m_block = QString(size, Qt::Uninitialized);
        m_base = reinterpret_cast<char16_t*>(m_block.data());
        m_size = size;
        m_used = 0;
    }
    return m_base + m_used;
}

QString TextBlocks::slice(char16_t* at, qsizetype n) const
{
    // A copy of the block's data pointer takes a reference to the block; it is
    // then narrowed to the text. Qt detaches a shared text before any change,
    // and a text that is the block's last holder may change in place: no
    // other text is left to see it.
    QString::DataPointer d = m_block.data_ptr();
    d.ptr = at;
    d.size = n;
    return QString(std::move(d));
}
