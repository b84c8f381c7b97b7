#pragma once
// Many short texts made in one go (the values of a query's result) written
// into a few shared blocks instead of one allocation each. Every text handed
// out is an ordinary QString that shares its block (Qt's own reference count
// keeps the block alive while any of its texts lives), ends with a NUL as
// every QString does, and is copied out on its first change while the block
// is shared, so texts never see each other's changes.
//
// A text kept alone keeps its whole block (at most kMaxBlock units) alive.
#include <QString>

#include <cstddef>

class TextBlocks {
public:
    static constexpr qsizetype kFirstBlock = 256;     // units of the first block
    static constexpr qsizetype kMaxBlock = 16384;     // blocks grow by doubling up to this

    // A text of at most `maxUnits` UTF-16 units that `write(out)` puts at
    // `out` and answers the units written; the empty text (null) for none.
    template <class Write> QString make(qsizetype maxUnits, Write&& write)
    {
        if (maxUnits <= 0) return QString();
        char16_t* out = room(maxUnits + 1);
        const qsizetype n = qsizetype(write(out));
        if (n <= 0) return QString();
        out[n] = u'\0';
        m_used += n + 1;
        return slice(out, n);
    }

    // Forgets the blocks; the texts already made keep theirs.
    void clear()
    {
        m_block = QString();
        m_base = nullptr;
        m_used = m_size = 0;
    }

private:
    char16_t* room(qsizetype units);
    QString slice(char16_t* at, qsizetype n) const;

    QString m_block;          // the block being filled (its first reference)
    char16_t* m_base = nullptr;
    qsizetype m_used = 0, m_size = 0;
    qsizetype m_next = kFirstBlock;
};
