// The grid's storage: values kept by column, number cells and formula results
// as exact thousandths. Whatever the storage, a cell reads as the text it was
// given (rounded in number cells), rewriting the same value changes nothing,
// and moving rows moves every value with its row's settings.
#include "core/db/Recordset.h"
#include "grid/Spread.h"
#include "grid/SpreadFormula.h"
#include "grid/modSpread60.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace spread;

namespace {

Spread& grid(Spread& sp, int cols, int rows)
{
    sp.setMaxCols(cols);
    sp.setMaxRows(rows);
    return sp;
}

// What a number cell of `dec` decimals (0..3) must keep of a plain number
// text: the exact amount rounded half away from zero.
QString expectedNumber(const QString& in, int dec)
{
    const auto d = Decimal::parse(in);
    return d ? d->round(dec, RoundRule::HalfAway).toString() : QString();
}

// Every way the grid reads a cell agrees with reading its text.
void expectReadsAgree(const Spread& sp, int col, int row)
{
    const QString t = sp.text(col, row);
    EXPECT_EQ(sp.value(col, row), t.isEmpty() ? 0.0 : t.toDouble()) << t.toStdString();
    EXPECT_EQ(sp.number(col, row).format(3, false), GridNumber::fromText(t).format(3, false)) << t.toStdString();
    EXPECT_EQ(sp.number(col, row).isExact(), GridNumber::fromText(t).isExact()) << t.toStdString();
    if (Decimal::parse(t) || t.isEmpty()) EXPECT_EQ(sp.decimal(col, row), Decimal::fromText(t)) << t.toStdString();
}

} // namespace

TEST(SpreadStorage, NumberCellsReadAsTheTextTheyKeep)
{
    Spread sp;
    grid(sp, 5, 1);
    for (int dec = 0; dec <= 3; ++dec) sp.setNumberType(dec + 1, -1, dec, true, -1e18, 1e18, true);
    sp.setNumberType(5, -1, 4, false, -1e18, 1e18, false);   // more decimals than an amount holds

    // Plain numbers as the server and the user write them, at random.
    QRandomGenerator rnd(4711);
    for (int i = 0; i < 3000; ++i) {
        QString in;
        if (rnd.bounded(4) == 0) in += QLatin1Char('-');
        const int intDigits = 1 + int(rnd.bounded(15));
        for (int k = 0; k < intDigits; ++k) in += QChar(u'0' + int(rnd.bounded(10)));
        if (rnd.bounded(3) != 0) {
            in += QLatin1Char('.');
            const int fracDigits = 1 + int(rnd.bounded(7));
            for (int k = 0; k < fracDigits; ++k) in += QChar(u'0' + int(rnd.bounded(10)));
        }
        for (int dec = 0; dec <= 3; ++dec) {
            SCOPED_TRACE(in.toStdString() + " into decimals " + std::to_string(dec));
            sp.setText(dec + 1, 1, in);
            EXPECT_EQ(sp.text(dec + 1, 1), expectedNumber(in, dec));
            expectReadsAgree(sp, dec + 1, 1);
        }
    }
    // Other texts, the largest amounts and more decimals than thousandths.
    struct Case { const char* in; int col; const char* text; const char* shown; };
    const Case cases[] = {
        {" 1,234.5 ", 3, "1234.5", "1,234.50"},
        {"+7", 1, "7", "7"},
        {"1e3", 1, "1000", "1,000"},
        {"12원", 1, "12", "12"},
        {"-0.0004", 4, "0", "0.000"},
        {"-0.0005", 4, "-0.001", "-0.001"},
        {"9223372036854775.807", 4, "9223372036854775.807", "9,223,372,036,854,775.807"},
        {"12345678901234567", 1, "12345678901234567", "12,345,678,901,234,568"},   // past an amount's range: a double
        {"1.23456", 5, "1.2346", "1.2346"},
        {"-1.5", 5, "-1.5", "-1.5000"},
        {"abc", 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        sp.setText(c.col, 1, QString::fromUtf8(c.in));
        EXPECT_EQ(sp.text(c.col, 1), QString::fromUtf8(c.text));
        EXPECT_EQ(sp.displayText(c.col, 1), QString::fromUtf8(c.shown));
        expectReadsAgree(sp, c.col, 1);
    }
    // setDecimal writes what setText of the value's text writes.
    for (const char* v : {"1234.5678", "-0.5", "0.0005", "99.995"}) {
        SCOPED_TRACE(v);
        const Decimal d = *Decimal::parse(QString::fromLatin1(v));
        for (int col = 1; col <= 5; ++col) {
            sp.setText(col, 1, d.toString());
            const QString byText = sp.text(col, 1);
            sp.setText(col, 1, QString());
            sp.setDecimal(col, 1, d);
            EXPECT_EQ(sp.text(col, 1), byText);
        }
    }
}

TEST(SpreadStorage, RewritingTheSameValueChangesNothing)
{
    Spread sp;
    grid(sp, 3, 3);
    sp.setNumberType(1, -1, 3, true, -1e12, 1e12, false);
    sp.setText(1, 1, QStringLiteral("1.5"));
    sp.setText(2, 1, QStringLiteral("1.5"));
    sp.setFormula(3, 1, QStringLiteral("R1C1*2"));
    sp.setFormula(3, 2, QStringLiteral("SUM(R1C1:R1C2)"));
    ASSERT_EQ(sp.text(3, 1), QStringLiteral("3"));
    ASSERT_EQ(sp.text(3, 2), QStringLiteral("3"));
    QSignalSpy data(&sp, &QAbstractItemModel::dataChanged);
    QSignalSpy changes(&sp, &Spread::Change);
    // the same amount in other words, a number cell written with its own text
    sp.setText(1, 1, QStringLiteral("1.500"));
    sp.setText(1, 1, QStringLiteral("1.5"));
    sp.setDecimal(1, 1, Decimal::fromUnits(1500));
    sp.setText(2, 1, QStringLiteral("1.5"));
    sp.recalc();
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(changes.count(), 0);

    // a text cell made a number cell keeps its text until written again
    sp.setNumberType(2, 1, 0, false, -1e12, 1e12, false);
    EXPECT_EQ(sp.text(2, 1), QStringLiteral("1.5"));
    data.clear();
    sp.setText(2, 1, QStringLiteral("1.5"));   // rounded now: a change
    EXPECT_EQ(sp.text(2, 1), QStringLiteral("2"));
    EXPECT_EQ(sp.text(3, 2), QStringLiteral("3.5"));   // the sum followed
    EXPECT_EQ(data.count(), 2);
    EXPECT_EQ(changes.count(), 1);
    // and a number cell made a text cell keeps its value's text
    sp.setCellType(1, -1, CellTypeDef{});
    data.clear();
    sp.setText(1, 1, QStringLiteral("1.5"));
    EXPECT_EQ(data.count(), 0);
    sp.setText(1, 1, QStringLiteral("1.50"));
    EXPECT_EQ(sp.text(1, 1), QStringLiteral("1.50"));
    EXPECT_EQ(sp.text(3, 1), QStringLiteral("3"));
    EXPECT_EQ(changes.count(), 1);
}

// Every row move carries a row's values (texts and numbers), its tag, its
// settings, height, hidden state, item data and formulas together.
TEST(SpreadStorage, RowMovesCarryValuesAndSettingsTogether)
{
    auto fill = [](Spread& sp) {
        grid(sp, 4, 8);
        sp.setNumberType(2, -1, 2, true, -1e12, 1e12, false);
        for (int r = 1; r <= 6; ++r) {
            sp.setText(1, r, QStringLiteral("k%1").arg(7 - r));
            sp.setText(2, r, QStringLiteral("%1.25").arg(r * 10));
            if (r % 2) sp.setText(3, r, QStringLiteral("t%1").arg(r));
            sp.setRowHeight(r, 10 + r);
            // rows 7 and 8 lie past the last row with item data; row 4 has
            // none, row 5 only a second number
            if (r != 4 && r != 5) sp.setRowItemData(r, 5000000000LL + r);
            if (r >= 3) sp.setRowItemData(r, 100 + r, 1);
        }
        sp.setCellTag(0, 2, QStringLiteral("subtot"));
        sp.setFontBold(-1, 2, true);
        sp.setRowHidden(3, true);
        sp.setFormula(4, 4, QStringLiteral("RC2*2"));
    };
    // A row as one text: its cells, tag, boldness, height, hidden state, item
    // data and formula (a sort moves a formula without re-aiming it: not
    // compared then).
    auto rowText = [](const Spread& sp, int r, bool formula) {
        return QStringList{sp.text(1, r), sp.text(2, r), sp.text(3, r), formula ? sp.text(4, r) : QString(), sp.cellTag(0, r),
                           sp.cellStyle(1, r).bold ? QStringLiteral("B") : QString(), QString::number(sp.rowHeight(r)),
                           sp.rowHidden(r) ? QStringLiteral("H") : QString(), QString::number(sp.rowItemData(r)),
                           QString::number(sp.rowItemData(r, 1)),
                           formula ? sp.formula(4, r) : QString()}
            .join(QLatin1Char('|'));
    };
    struct Case {
        const char* name;
        std::function<void(Spread&)> move;
        std::vector<int> from;   // each row's old row afterwards, 0 for an empty row
        bool formula = true;
    };
    const Case cases[] = {
        {"insert two at 3", [](Spread& sp) { sp.insertRows(3, 2); }, {1, 2, 0, 0, 3, 4, 5, 6}},
        {"delete two at 2", [](Spread& sp) { sp.deleteRows(2, 2); }, {1, 4, 5, 6, 7, 8, 0, 0}},
        {"runs", [](Spread& sp) { sp.insertRowRuns({{1, 1}, {4, 2}, {9, 1}}); }, {0, 1, 2, 3, 0, 0, 4, 5, 6, 7, 8, 0}},
        {"sort by key", [](Spread& sp) { sp.sortRows(1, 6, {SortKey{1, true}}); }, {6, 5, 4, 3, 2, 1, 7, 8}, false},
        {"sort by number, descending", [](Spread& sp) { sp.sortRows(1, 8, {SortKey{2, false}}); }, {6, 5, 4, 3, 2, 1, 7, 8}, false},
        {"fewer rows, then more", [](Spread& sp) { sp.setMaxRows(3); sp.setMaxRows(5); }, {1, 2, 3, 0, 0}},
    };
    Spread empty;
    grid(empty, 4, 1);
    const QString emptyRow = rowText(empty, 1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spread before, sp;
        fill(before);
        fill(sp);
        c.move(sp);
        ASSERT_EQ(sp.maxRows(), int(c.from.size()));
        for (int r = 1; r <= sp.maxRows(); ++r) {
            SCOPED_TRACE(r);
            const int o = c.from[std::size_t(r - 1)];
            QString expected = o > 0 ? rowText(before, o, c.formula) : emptyRow;
            if (o == 0) expected.replace(QStringLiteral("|13|"), QLatin1Char('|') + QString::number(sp.rowHeight(r)) + QLatin1Char('|'));
            // the formula is re-aimed with its row, so it reads its own row's number
            EXPECT_EQ(rowText(sp, r, c.formula), expected);
        }
        for (int r = 1; r <= sp.maxRows(); ++r) expectReadsAgree(sp, 2, r);
        EXPECT_EQ(sp.dataRowCnt(), [&] {
            int last = 0;
            for (int r = 1; r <= sp.maxRows(); ++r)
                if (c.from[std::size_t(r - 1)] > 0 && c.from[std::size_t(r - 1)] <= 6) last = r;
            return last;
        }());
    }
}

// A row's item data goes with the row's settings when whole rows are
// cleared, and stays when only the data, or some columns, are cleared.
TEST(SpreadStorage, RowItemDataGoesWithAClearedRow)
{
    Spread sp;
    grid(sp, 3, 5);
    for (int r = 1; r <= 5; ++r) {
        sp.setRowItemData(r, r * 10);
        sp.setRowItemData(r, r, 1);
    }
    sp.setRowItemData(0, 7);   // the header row, rows outside the grid and slots past the last keep none
    sp.setRowItemData(6, 7);
    sp.setRowItemData(1, 7, Spread::kRowItemSlots);
    sp.clearRange(-1, 1, -1, 1, true);
    sp.clearRange(1, 2, 2, 2, false);
    sp.clearRange(-1, 3, -1, 4, false);
    sp.clearRange(1, 5, 3, 5, false);
    const qint64 expected[][2] = {{0, 0}, {10, 1}, {20, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    for (int r = 0; r <= 6; ++r)
        for (int slot = 0; slot < 2; ++slot) EXPECT_EQ(sp.rowItemData(r, slot), expected[r][slot]) << "row " << r << " slot " << slot;
    EXPECT_EQ(sp.rowItemData(1, Spread::kRowItemSlots), 0);
}

TEST(SpreadStorage, SumsReadFormulaCellsTextsAndNumbersInRowOrder)
{
    Spread sp;
    grid(sp, 3, 9);
    sp.setNumberType(1, -1, 3, false, -1e15, 1e15, false);
    sp.setText(1, 1, QStringLiteral("0.1"));
    sp.setText(1, 2, QStringLiteral("0.2"));
    sp.setFormula(1, 3, QStringLiteral("R1C1+R2C1"));   // a formula inside the range
    sp.setFormula(1, 4, QStringLiteral("R3C1*10"));     // reads the one above it: a double
    sp.setText(2, 5, QStringLiteral("12원"));            // a text cell of another column
    sp.setFormula(1, 5, QStringLiteral("R5C2"));
    sp.setText(2, 6, QStringLiteral("#REF!"));
    sp.setFormula(1, 6, QStringLiteral("R6C2"));
    sp.setFormula(3, 9, QStringLiteral("SUM(R1C1:R8C1)"));
    sp.setFormula(3, 8, QStringLiteral("SUM(R1C1:R2C2)"));
    sp.recalc();
    EXPECT_EQ(sp.text(1, 3), QStringLiteral("0.3"));
    EXPECT_EQ(sp.text(1, 4), QStringLiteral("3"));
    // 0.1 + 0.2 + 0.3 + 3 (a product: kept as its text) + 12 + 0
    EXPECT_EQ(sp.text(3, 9), QStringLiteral("15.6"));
    EXPECT_TRUE(sp.number(3, 9).isExact());
    EXPECT_EQ(sp.text(3, 8), QStringLiteral("0.3"));
    EXPECT_TRUE(sp.number(3, 8).isExact());
    // a change inside the range reaches the sum, and the formula between
    sp.setText(1, 1, QStringLiteral("1"));
    EXPECT_EQ(sp.text(1, 3), QStringLiteral("1.2"));
    EXPECT_EQ(sp.text(1, 4), QStringLiteral("12"));
    EXPECT_EQ(sp.text(3, 9), QStringLiteral("26.4"));
}

TEST(SpreadStorage, ClearingAndCountingSparseColumns)
{
    Spread sp;
    grid(sp, 5, 1000);
    sp.setNumberType(2, -1, 0, false, -1e12, 1e12, false);
    sp.setText(1, 1, QStringLiteral("top"));
    sp.setText(2, 500, QStringLiteral("5"));
    sp.setText(4, 20, QStringLiteral("x"));
    EXPECT_EQ(sp.dataRowCnt(), 500);
    EXPECT_EQ(sp.dataColCnt(), 4);
    sp.clearRange(2, 1, 2, 1000, true);   // a whole column
    EXPECT_EQ(sp.dataRowCnt(), 20);
    sp.clearRange(1, 1, 5, 10, true);     // a block
    EXPECT_EQ(sp.text(1, 1), QString());
    EXPECT_EQ(sp.dataRowCnt(), 20);
    EXPECT_EQ(sp.dataColCnt(), 4);
    sp.setMaxRows(10);
    EXPECT_EQ(sp.dataRowCnt(), 0);
    EXPECT_EQ(sp.dataColCnt(), 0);
    sp.setMaxRows(30);
    EXPECT_EQ(sp.text(4, 20), QString());   // gone with its row, not back with the count
    sp.setText(2, 30, QStringLiteral("7"));
    EXPECT_EQ(sp.dataRowCnt(), 30);
    EXPECT_EQ(sp.memoryBytes() > 0, true);
}

// Sub-totals add the columns' numbers exactly, skip tagged rows, and keep the
// rows they go between in their places; hidden rows count as any other.
TEST(SpreadStorage, SubTotalsOverNumbersAndHiddenRows)
{
    Spread sp;
    grid(sp, 3, 7);
    sp.setNumberType(3, -1, 3, true, -1e15, 1e15, false);
    const char* keys[] = {"a", "a", "a", "b", "b", "c", "c"};
    const char* amounts[] = {"0.1", "0.2", "999999999999.999", "1.5", "-1.5", "7", "abc"};
    for (int r = 1; r <= 7; ++r) {
        sp.setText(1, r, QString::fromLatin1(keys[r - 1]));
        sp.setText(3, r, QString::fromLatin1(amounts[r - 1]));
    }
    sp.setRowHidden(2, true);
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), 0);
    SetTotalFormula(sp, 3);
    ASSERT_EQ(sp.text(3, 8), QStringLiteral("1000000000007.299"));
    InsertSubTotal(sp, 1, {3}, 0, 2, 0, 1, true, 0, false, 0, false, 0, true, 0, QStringLiteral("[소 계]"), 0, false, 0);
    QStringList rows;
    for (int r = 1; r <= sp.maxRows(); ++r)
        rows << sp.text(1, r) + QLatin1Char('|') + sp.text(2, r) + QLatin1Char('|') + sp.text(3, r) + QLatin1Char('|')
                + (sp.rowHidden(r) ? QStringLiteral("H") : QString());
    EXPECT_EQ(rows, (QStringList{"a||0.1|", "a||0.2|H", "a||999999999999.999|", "|[소 계]|1000000000000.299|", "b||1.5|",
                                 "b||-1.5|", "|[소 계]|0|", "c||7|", "c|||", "|[소 계]|7|", "[합 계]||1000000000007.299|"}));
    EXPECT_EQ(sp.displayText(3, 4), QStringLiteral("1,000,000,000,000.299"));
}

// Cells filled from a record set show its texts without copies of their own
// (the record set may be closed); a text written later, a text of another
// record set, row moves and many rewrites of a column leave every cell
// reading what was written last, with the colours set on single cells
// moving with their rows.
TEST(SpreadStorage, CellsFilledFromARecordSetKeepTheirTextsThroughChanges)
{
    const int rows = 300;
    auto recordSet = [](int rows, const QString& prefix) {
        auto rs = std::make_shared<Recordset>(QVector<Recordset::Column>{{QStringLiteral("k"), 10}, {QStringLiteral("v"), 10}});
        for (int r = 0; r < rows; ++r) {
            rs->appendValue(QStringLiteral("%1%2").arg(prefix).arg((r * 37) % rows, 3, 10, QLatin1Char('0')));
            rs->appendValue(r % 10 == 0 ? QString() : QStringLiteral("%1").arg(r));
        }
        rs->commitRows();
        return rs;
    };
    Spread sp;
    grid(sp, 3, rows);
    sp.setNumberType(3, -1, 0, true, -1e12, 1e12, false);
    // What each cell must read: column 1, 2 and 3 of every row, and its colour.
    std::vector<QStringList> expected(static_cast<std::size_t>(rows));
    {
        RecordsetPtr rs = recordSet(rows, QStringLiteral("키"));
        for (int r = 1; r <= rows; ++r) {
            sp.setText(1, r, *rs, r - 1, 0);
            sp.setText(2, r, *rs, r - 1, 1);
            sp.setText(3, r, *rs, r - 1, 1);   // a number column keeps the number
            if (r % 3 == 0) sp.setBackColor(2, r, r);
            expected[std::size_t(r - 1)] = {rs->rawValue(r - 1, 0), rs->rawValue(r - 1, 1), rs->rawValue(r - 1, 1),
                                           r % 3 == 0 ? QString::number(r) : QString()};
        }
        CloseRecordset(rs);
    }
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(sp.maxRows(), int(expected.size()));
        for (int r = 1; r <= sp.maxRows(); ++r) {
            const QStringList& e = expected[std::size_t(r - 1)];
            const long back = sp.cellStyle(2, r).backColor;
            const QStringList got = {sp.text(1, r), sp.text(2, r), sp.text(3, r), back == kNoColor ? QString() : QString::number(back)};
            ASSERT_EQ(got, e) << "row " << r;
        }
    };
    check("filled, the record set closed");

    // Texts of another record set, and texts written as texts.
    RecordsetPtr other = recordSet(rows, QStringLiteral("다른"));
    for (int r = 1; r <= rows; r += 4) {
        sp.setText(1, r, *other, r - 1, 0);
        expected[std::size_t(r - 1)][0] = other->rawValue(r - 1, 0);
    }
    for (int r = 2; r <= rows; r += 5) {
        sp.setText(2, r, QStringLiteral("쓴 %1").arg(r));
        expected[std::size_t(r - 1)][1] = QStringLiteral("쓴 %1").arg(r);
    }
    sp.setText(1, 3, QString());
    expected[2][0].clear();
    CloseRecordset(other);
    check("rewritten");

    // Row moves: a sort by the key, an insert, a delete.
    sp.sortRows(1, rows, {SortKey{1, true}});
    std::stable_sort(expected.begin(), expected.end(), [](const QStringList& a, const QStringList& b) {
        if (a[0].isEmpty() != b[0].isEmpty()) return b[0].isEmpty();
        return a[0] < b[0];
    });
    check("sorted");
    sp.insertRows(10, 3);
    expected.insert(expected.begin() + 9, 3, QStringList{QString(), QString(), QString(), QString()});
    expected.resize(std::size_t(rows));
    check("rows inserted");
    sp.deleteRows(20, 5);
    expected.erase(expected.begin() + 19, expected.begin() + 24);
    expected.resize(std::size_t(rows), QStringList{QString(), QString(), QString(), QString()});
    check("rows deleted");

    // Many rewrites of one column: its own texts are kept compact (kept
    // whole, 120,000 texts would take some 1.5 MB).
    for (int round = 0; round < 400; ++round)
        for (int r = 1; r <= rows; ++r) {
            const QString t = QStringLiteral("%1-%2").arg(round).arg(r);
            sp.setText(2, r, t);
            expected[std::size_t(r - 1)][1] = t;
        }
    check("rewritten many times");
    EXPECT_LT(sp.memoryBytes(), std::size_t(300000));

    // A cleared block loses its colours with its settings; data alone keeps them.
    sp.clearRange(1, 1, 3, 3, true);
    for (int r = 1; r <= 3; ++r) expected[std::size_t(r - 1)] = {QString(), QString(), QString(), expected[std::size_t(r - 1)][3]};
    check("data cleared");
    sp.clearRange(1, 1, 3, 6, false);
    for (int r = 1; r <= 6; ++r) expected[std::size_t(r - 1)] = {QString(), QString(), QString(), QString()};
    check("cleared");
    sp.setMaxRows(0);
    EXPECT_EQ(sp.dataRowCnt(), 0);
}

// A column filled at once reads as the same column filled cell by cell,
// whatever it held before and whatever its values are.
TEST(SpreadStorage, AColumnFilledAtOnceReadsAsFilledCellByCell)
{
    auto rs = std::make_shared<Recordset>(QVector<Recordset::Column>{{QStringLiteral("t"), 10}, {QStringLiteral("n"), 10}});
    const char* numbers[] = {"12.345", "", "7", "1,234.5", "-0.5", "abc", "3"};
    for (int r = 0; r < 7; ++r) {
        rs->appendValue(r == 2 ? QString() : QStringLiteral("값%1").arg(r));
        rs->appendValue(QString::fromUtf8(numbers[r]));
    }
    rs->commitRows();
    struct Case {
        const char* name;
        int firstRow;
        std::function<void(Spread&)> before;
    };
    const Case cases[] = {
        {"empty grid", 1, [](Spread&) {}},
        {"from row 3, the rest beyond the grid", 3, [](Spread&) {}},
        {"texts and numbers there already", 1, [](Spread& sp) {
             sp.setText(1, 4, QStringLiteral("old"));
             sp.setText(2, 2, QStringLiteral("5"));
         }},
        {"a formula and a tag in the column", 1, [](Spread& sp) {
             sp.setFormula(2, 6, QStringLiteral("R1C2*2"));
             sp.setCellTag(1, 5, QStringLiteral("subtot"));
         }},
        {"a cell's own type", 1, [](Spread& sp) { sp.setNumberType(1, 3, 1, true, -1e12, 1e12, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spread atOnce, byCell;
        for (Spread* sp : {&atOnce, &byCell}) {
            grid(*sp, 3, 8);
            sp->setNumberType(2, -1, 1, true, -1e12, 1e12, false);
            c.before(*sp);
        }
        atOnce.setColumn(1, c.firstRow, *rs, 0);
        atOnce.setColumn(2, c.firstRow, *rs, 1);
        for (int r = 0; r < 7 && c.firstRow + r <= 8; ++r) {
            byCell.setText(1, c.firstRow + r, *rs, r, 0);
            byCell.setText(2, c.firstRow + r, *rs, r, 1);
        }
        for (int r = 1; r <= 8; ++r)
            for (int col = 1; col <= 2; ++col) {
                SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(col).arg(r).toStdString());
                EXPECT_EQ(atOnce.text(col, r), byCell.text(col, r));
                EXPECT_EQ(atOnce.displayText(col, r), byCell.displayText(col, r));
                EXPECT_EQ(atOnce.formula(col, r), byCell.formula(col, r));
                EXPECT_EQ(atOnce.cellTag(col, r), byCell.cellTag(col, r));
            }
        EXPECT_EQ(atOnce.dataRowCnt(), byCell.dataRowCnt());
        // Later changes meet the column as any other.
        for (Spread* sp : {&atOnce, &byCell}) {
            sp->setText(1, 2, QStringLiteral("새"));
            sp->sortRows(1, 8, {SortKey{1, true}});
        }
        for (int r = 1; r <= 8; ++r) EXPECT_EQ(atOnce.text(1, r) + atOnce.text(2, r), byCell.text(1, r) + byCell.text(2, r)) << r;
    }
}
