#pragma once
// Search conditions of the list windows and the search-field picker, the
// match-mode combo that offers their four operators, and the check that keeps
// master data from being deleted while documents still refer to it.
//
// Text is stored as CP949 bytes in latin1 columns, so the server's LIKE
// compares bytes: "만" also finds the second byte of one syllable followed by
// the first byte of the next, and an ASCII letter finds the trail byte of a
// syllable. A text search (TextSearch) therefore asks the server for whole
// characters: beside the byte LIKE (a cheap first filter) each column's bytes
// are read as EUC-KR, which the server knows with the CP949 extension, and
// matched again character by character under the column's own letter-case
// rule. The server so answers the true rows alone, in one statement; each row
// is still confirmed on the decoded text of the searched columns (MatchesText)
// before it is listed or picked.
#include "core/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;

// The match modes, in the order of the match-mode combo.
enum enMatchMode : int { mmContains = 0, mmStarts = 1, mmEnds = 2, mmEqual = 3 };

// The four items of a match-mode combo; an item's operator is its first three
// characters with blanks trimmed ("*s*", "s*", "*s", "=").
const QStringList& SearchTypeItems();

// The condition tail of an operator for a value (quoted with CnvSQLData); "%",
// "_" and "\" in the value are matched as themselves. An unknown operator
// answers "". A value with a character CP949 lacks can be in no stored text:
// its tail (" LIKE NULL") matches no row, so such a search finds nothing,
// without a failure, and the list tells it as any search that finds nothing.
QString MakeMatchCond(const QString& sOperator, const QString& sValue);

// The condition on one column ("col LIKE '%v%'") or, for a comma-separated
// column list, "(c1 … OR c2 …)". sMatch is a match-mode combo item (or its
// operator token).
QString MakeMultiFieldCond(const QString& sColumns, const QString& sValue, const QString& sMatch);

// The letter-case rule of a column, as its collation compares: a "_ci"
// collation (the ASCII code columns) ignores the case of A-Z, any other
// ("_bin": names and free text) compares every character exactly.
enum class TextCase { Exact, IgnoreAsciiCase };

// Whether a decoded text matches the word by an operator ("*s*" contains, "s*"
// begins with, "*s" ends with, "=" equals), character by character, under the
// column's case rule (only A-Z and a-z ever fold; Hangul, full-width and other
// letters compare exactly); "=" ignores trailing blanks on both sides, as the
// server's comparison does. An unknown operator matches nothing.
bool MatchesText(const QString& text, const QString& word, const QString& sOperator, TextCase rule);

// One text search: terms joined by OR, each a word matched on one or several
// columns by an operator. The statement carries the condition, which the
// server meets on whole characters, and selects the searched columns under
// names of their own with each column's case rule; each row the server answers
// is then confirmed on those columns' decoded text, a column counting only
// when it matches by its own rule.
class TextSearch {
public:
    // A term: a column or comma-separated column list, the word and a
    // match-mode combo item (or operator token), as MakeMultiFieldCond takes them.
    void add(const QString& sColumns, const QString& sValue, const QString& sMatch);
    bool isEmpty() const { return m_terms.isEmpty(); }

    // The condition: for each column of each term, its byte LIKE (as
    // MakeMultiFieldCond writes it) and the same match on whole characters
    // (ExactMatchCond), the columns and terms joined by " OR " ("" without
    // terms). A caller puts it in parentheses where it joins others.
    QString condition() const;
    // The searched columns as further select items (", c AS srch_0,
    // (COLLATION(c) LIKE '%\\_ci') AS srchci_0, …"): each column's text and
    // whether its collation ignores letter case, to be placed right after the
    // statement's own select list ("" without terms).
    QString selectList() const;
    // Whether row r of a record set answered by a statement with selectList
    // (the whole set, ignoring its filter) matches a term on one of its
    // columns, each column by its own case rule. A term's word is compared as
    // a column holds it once stored (cp949::asStored: ₩ as ￦), so a row the
    // server matched for the word is confirmed.
    bool confirms(const Recordset& rs, int row) const;

private:
    struct Term {
        QVector<int> columns;   // indexes into m_columns
        QString word;
        QString op;
    };
    QVector<Term> m_terms;
    QStringList m_columns;      // every searched column once, in order of first use
    QStringList m_conditions;   // one per term
};

// The condition under which a column's bytes, read as EUC-KR (CP949), match
// an operator's word on whole characters, under the column's letter-case rule
// (the server picks the branch of the column's collation once, when it plans
// the statement). The word goes in as a hexadecimal literal, its "%", "_" and
// "\" escaped for LIKE; an unknown operator answers "", a word with a
// character CP949 lacks "FALSE".
QString ExactMatchCond(const QString& sColumn, const QString& sOperator, const QString& sValue);

// Runs a list statement (without a LIMIT clause) whose rows must pass a text
// search, keeping only the rows it confirms, at most `limit` of them (below 0:
// all). The statement runs once, with " LIMIT 0, <limit>": its condition lets
// only true rows through, so the limit counts them on the server. Should the
// confirmation still drop a row of a full answer (a stored text that is no
// well-formed CP949), the statement is read once more without a limit, so that
// the limit counts confirmed rows. rs receives the confirmed rows (every
// column of the statement, in its order); answers their count, -1 when a
// statement failed (rs then holds none).
long GetSearchedRecordset(RecordsetPtr& rs, const QString& sql, const TextSearch& search, qint64 limit);

// True when a row of sTable refers to the value through sColumn (and meets the
// extra condition); with bShowMsg the user is told that it cannot be deleted
// because it is used in sPlace. A value written unquoted must be a number:
// anything else throws AppError 13 (nothing is counted, so no delete goes ahead
// on it). A failed count throws AppError as well.
bool IsDataInUse(const QString& sTable, const QString& sColumn, const QString& sValue, bool bQuoted,
                 const QString& sPlace, bool bShowMsg, const QString& sExtraCond = QString());

// Fills a match-mode combo with the four items, selects nIndex when it is one
// of them and sizes the dropped list 2500 twips wide and 2000 twips high.
void FillSearchTypeCombo(QComboBox* combo, int nIndex);
