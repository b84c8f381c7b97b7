#pragma once
// What the cash-book window and the income-and-expense report share about the
// cash book's lines: the account and settlement-detail lists, the names of the
// settlement types, bank books and cards, and the carried balance of a period.
// Widget-free: the lists are filled into a ComboList, which a window copies
// into its drop-down box (CashbookForms.h).
//
// A line (table cashbook) holds its date, office, settlement type (ctype: 1
// cash, 2 bank book, 3 card) with its detail (subcode: 1 for cash, else the
// bank book's or card's code), the account name as text, a description and
// the amounts received (income) and paid (outlay), DECIMAL(18,3). Amounts stay
// exact: they are read as the record set's text into Decimal and summed by
// the server or in DecimalSum, never through a double.
#include "core/db/Recordset.h"
#include "core/text/Decimal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace cashbook {

// The items of a drop-down list, each with its number, and the selected one.
struct ComboList {
    QStringList texts;
    QVector<long> data;
    int listIndex = -1;

    void clear()
    {
        texts.clear();
        data.clear();
        listIndex = -1;
    }
    void add(const QString& text, long itemData = 0)
    {
        texts.append(text);
        data.append(itemData);
    }
    int count() const { return int(texts.size()); }
};

// Settlement types.
enum SettlementType : int { kCash = 1, kBankBook = 2, kCard = 3 };

// Every account name by name; an empty first item when asked.
void FillAcntCombo(ComboList& list, bool bBlankItem);

// "현금", "통장", "카드" for 1, 2, 3; "" for any other type.
QString GetSTLTypeName(int nType);

// The settlement details of a type: "전체" (0), selected; then for 1 "현금" (1);
// for 2 (or 6) the login office's bank books in use, by bank and name; for 3
// (or 5) the cards in use, by name. Items trimmed, each with its code. A
// failure is reported (FillSTLDtl of modCashBook_Link) and the items so far stay.
void FillSTLDtl(ComboList& list, int nType);

// The carried balance (전기이월) before sStartDate: the sum of income - outlay
// of the earlier lines, of the office (> 0; 0 all offices), the settlement
// type and detail (each when > 0) and the account (when the trimmed text is
// not empty, an exact match). One statement; no lines give 0. A failure is
// reported once, with its cause (GetCashBookPrevBaln of modCashBook_Link),
// and gives 0, with *ok false when asked.
Decimal GetCashBookPrevBaln(const QString& sStartDate, int nType, long nDetail, const QString& sAcntName, long nOffice,
                            bool* ok = nullptr);

// The names of the bank books and cards the lines of a list point to, by
// code. A list reads them once per query, in at most two statements: the bank
// books only when it holds a bank-book line, the cards only for a card line.
class SettlementNames {
public:
    // Reads the names; answers false after a failed statement (the database
    // layer has shown its box), leaving those names empty.
    bool load(bool bankBooks, bool cards);
    void clear();
    // The settlement detail as lists show it: "현금" for cash; the bank book's
    // bank and name, trimmed; the card's name; "" for another type or a code
    // without its bank book or card.
    QString name(int nType, long nSubcode) const;

private:
    QHash<long, QString> m_bankBooks;
    QHash<long, QString> m_cards;
};

// A text searched for inside a column: the LIKE condition that matches it
// literally ("column LIKE '%…%'", with \ % _ escaped and quoted), to be
// confirmed character by character with ContainsText, because LIKE on CP949
// bytes also matches across two characters.
QString ContainsCondition(const QString& column, const QString& text);

// The fields of a list's record set that SelectLines reads.
struct LineFields {
    int account, detail, type;
};

// The rows of a list's record set (none: no rows) whose account and
// description contain the words character by character (an empty word keeps
// every row), since the statement's LIKE on CP949 bytes also matches across
// two characters; loads into `names` the bank books and cards those rows
// need. Row numbers of the record set, in order.
std::vector<int> SelectLines(const RecordsetPtr& rs, const LineFields& f, const QString& account, const QString& detail,
                             SettlementNames& names);

// A record-set amount ("0.000", "-12.500") is 0 when it has no digit but 0.
bool IsZeroAmount(const QString& text);

} // namespace cashbook
