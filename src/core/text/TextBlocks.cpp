#include "core/text/TextBlocks.h"

#include <algorithm>

void TextBlocks::flush()
{
    if (m_pending > 0) m_block.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(m_pending);
    m_pending = 0;
}

char16_t* TextBlocks::room(qsizetype units)
{
    if (!m_base || m_size - m_used < units) {
        flush();
        const qsizetype size = std::max(units, kBlock);
        // A fresh block of our own: written through its raw units below, only
        // where no text handed out lies.
        m_block = QString(size, Qt::Uninitialized);
        m_base = reinterpret_cast<char16_t*>(m_block.data());
        m_size = size;
        m_used = 0;
    }
    return m_base + m_used;
}

QString TextBlocks::slice(char16_t* at, qsizetype n)
{
    // A data pointer to the block narrowed to the text. Its reference to the
    // block is taken with the others of the block (flush), while the block
    // itself is still held here, so the count never falls to zero early. Qt
    // detaches a shared text before any change, and a text that is the
    // block's last holder may change in place: no other text is left to see it.
    ++m_pending;
    return QString(QString::DataPointer(m_block.data_ptr().d_ptr(), at, n));
}

void TextBlocks::release(QString* texts, qsizetype n)
{
    QArrayData* run = nullptr;
    int count = 0;
    auto giveBack = [&] {
        // what QString's destructor does, for `count` of them at once
        if (run && run->ref_.fetchAndSubOrdered(count) == count) QTypedArrayData<char16_t>::deallocate(run);
    };
    for (qsizetype i = 0; i < n; ++i) {
        QString::DataPointer& d = texts[i].data_ptr();
        QArrayData* block = d.d_ptr();
        if (!block) continue;   // empty or static text: nothing held
        if (block != run) {
            giveBack();
            run = block;
            count = 0;
        }
        ++count;
        d.d = nullptr;
        d.ptr = nullptr;
        d.size = 0;
    }
    giveBack();
}
