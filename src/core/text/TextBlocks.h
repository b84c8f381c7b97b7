#pragma once
// Many short texts made in one go (the values of a query's result) written
// into shared blocks instead of one allocation each. Every text handed out is
// an ordinary QString that shares its block (Qt's own reference count keeps
// the block alive while any of its texts lives), ends with a NUL as every
// QString does, and is copied out on its first change while the block is
// shared, so texts never see each other's changes.
//
// Blocks are small on purpose: a text kept alone keeps its block (kBlock
// units) alive, and Qt keeps a changed copy's room before the text (its
// offset in the block, under kBlock units) when it copies one out.
#include <QString>

#include <cstddef>

class TextBlocks {
public:
    TextBlocks() = default;
    ~TextBlocks() { flush(); }
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;

    static constexpr qsizetype kBlock = 128;   // units of a block (a longer text gets one of its own)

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

    // Lets go of n texts at once (leaving them empty): a run of texts that
    // share a block gives its references back in one step, the block freed
    // when they were its last.
    static void release(QString* texts, qsizetype n);

    // Forgets the blocks; the texts already made keep theirs.
    void clear()
    {
        flush();
        m_block = QString();
        m_base = nullptr;
        m_used = m_size = 0;
    }

private:
    char16_t* room(qsizetype units);
    QString slice(char16_t* at, qsizetype n);
    // The texts made from the current block take their references to it in
    // one step, before the block can be let go.
    void flush();

    QString m_block;          // the block being filled (its first reference)
    char16_t* m_base = nullptr;
    qsizetype m_used = 0, m_size = 0;
    int m_pending = 0;   // texts of the current block whose reference is not taken yet
};
