/*
 * Builds the SQL that stores and reads an estimate: one estimate_m row under a 12-character code,
 * and its estimate_d rows under that code and a seq. An insert checks its amounts, then gives
 * InsertWithNextCode two callbacks, one finding the next number and one building the statement for
 * it. The header has to go in before its lines, because a line's insert names the estimate as a
 * row that must exist. For changes to stored rows the functions here run nothing themselves; they
 * return column values, master references or a callback, with the values already written as SQL
 * literals.
 */
#include "estimates/EstimateStore.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/AmountLimit.h"
#include "core/db/MasterRefs.h"
#include "core/db/ReadTrap.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"

#include <QDate>

namespace estimates {

namespace {

constexpr int kCodeWidth = 12;
constexpr int kMaxOfficeCode = 32767;

// Failure, reported by a negative result or a missing recordset, becomes an AppError carrying the
// read connection's error and the given procedure name. An empty result is no failure: the caller
// gets a recordset standing at its end.
RecordsetPtr readRows(const QString& sql, const char* procedure)
{
    RecordsetPtr rs;
    if (GetRecordsetToRaise(rs, sql) < 0 || !rs)
        throw AppError(ReadDB().err_no(), ReadDB().err_description(), QString::fromLatin1(procedure));
    return rs;
}

QString whereCode(const QString& code) { return QStringLiteral(" WHERE code = ") + SqlText(code); }

} // namespace

// Options 0 and 1 trade places with the stored values, so an option index must pass through here
// before it is stored, and through OptionOfVatType on the way back.
int VatTypeOfOption(int option)
{
    switch (option) {
    case 0: return 1;
    case 1: return 0;
    default: return 2;
    }
}

int OptionOfVatType(const QString& vattype)
{
    const QString t = vattype.trimmed();
    if (t == QStringLiteral("0")) return 1;
    if (t == QStringLiteral("1")) return 0;
    return 2;
}

QString EstimateCodePrefix(const QString& estidate, const QString& userCode)
{
    const QDate d = QDate::fromString(estidate, QStringLiteral("yyyy-MM-dd"));
    // User code "7" becomes "07" and "123" becomes "12", which keeps the prefix at 8 characters
    // for a valid date: 2025-03-14 with user 7 gives "25031407", leaving 4 of the 12 for the
    // serial.
    const QString user = userCode.isEmpty() ? QStringLiteral("00") : userCode.left(2).rightJustified(2, QLatin1Char('0'));
    return d.toString(QStringLiteral("yyMMdd")) + user;
}

int SupplierOfficeCode()
{
    const double v = LeadingNumber(cfg::Get(QString::fromUtf8(cfg::kDefaultOCode)));
    // The range is tested on the double, because converting one that does not fit an int is
    // undefined. A fraction is dropped afterwards, so 3.7 means office 3, while 0.5 falls back to
    // the login office.
    if (v < 1 || v > kMaxOfficeCode) return g_nOfficeCode;
    return int(v);
}

// EstimateHeaderValue tests names against this list before accepting them. ccode and ocode are
// absent because it admits them separately, each with a master reference; code and state are in
// neither group and are refused.
const QStringList& HeaderColumns()
{
    static const QStringList cols = {QStringLiteral("estidate"), QStringLiteral("derivedate"), QStringLiteral("title"),
                                     QStringLiteral("amount"),   QStringLiteral("vattype"),    QStringLiteral("refer"),
                                     QStringLiteral("validate"), QStringLiteral("paytype"),    QStringLiteral("bigo")};
    return cols;
}

const QStringList& LineColumns()
{
    static const QStringList cols = {QStringLiteral("pname"), QStringLiteral("pnorm"), QStringLiteral("qnt"),
                                     QStringLiteral("unit"),  QStringLiteral("price"), QStringLiteral("amount")};
    return cols;
}

// Adds just the outer apostrophes; characters inside the text that need escaping are left to
// CnvSQLData. A value that went through here once must not go through again, or its apostrophes
// become part of the text.
QString SqlText(const QString& value) { return QLatin1Char('\'') + CnvSQLData(value) + QLatin1Char('\''); }

QString SqlNumber(Decimal value) { return value.toString(); }

namespace {

// The masters an estimate row names: its office and customer (none for a
// customer left empty), a line's product (none for a name typed freely).
QList<MasterRef> headerRefs(int ocode, const QString& ccode)
{
    return {{QStringLiteral("office"), QStringLiteral("code"), QString::number(ocode)},
            {QStringLiteral("customer"), QStringLiteral("code"), SqlText(ccode)}};
}

MasterRef productRef(const QString& pcode)
{
    // The unregistered product yields a default MasterRef, and an empty code yields one whose
    // literal is an empty QString, not a pair of apostrophes.
    if (pcode == QStringLiteral("000000")) return {};
    return {QStringLiteral("product_m"), QStringLiteral("code"), pcode.isEmpty() ? QString() : SqlText(pcode)};
}

} // namespace

// The amount is checked before a code is looked for, so a refused header uses no number. An empty
// answer with *told still false means that the insert itself did not store a row.
QString InsertEstimateHeader(const QString& prefix, const EstimateHeader& h, bool* told)
{
    if (told) *told = false;
    if (!CheckAmountFits(QStringLiteral("견적금액"), h.amount)) {
        if (told) *told = true;
        return QString();
    }
    // Set anew each time a code is asked for, so after InsertWithNextCode returns it tells how the
    // last request ended. The callbacks capture it by reference, which holds because they run
    // within that call.
    bool noSerial = false;
    const QString stored = InsertWithNextCode(
        [&]() -> QString {
            const QString next = GetNextCodeLike(QStringLiteral("estimate_m"), QStringLiteral("code"), kCodeWidth, prefix);
            noSerial = next.isEmpty();
            return next;
        },
        [&](const QString& code) {
            return InsertNamingMastersSql(
                QStringLiteral("estimate_m"),
                QStringLiteral("code, ocode, ccode, estidate, derivedate, title, amount, vattype, refer, validate, paytype, "
                               "bigo, state"),
                SqlText(code) + QStringLiteral(", ") + QString::number(h.ocode) + QStringLiteral(", ") + SqlText(h.ccode)
                    + QStringLiteral(", ") + SqlText(h.estidate) + QStringLiteral(", ") + SqlText(h.derivedate)
                    + QStringLiteral(", ") + SqlText(h.title) + QStringLiteral(", ") + SqlNumber(h.amount)
                    + QStringLiteral(", ") + QString::number(h.vattype) + QStringLiteral(", ") + SqlText(h.refer)
                    + QStringLiteral(", ") + SqlText(h.validate) + QStringLiteral(", ") + SqlText(h.paytype)
                    + QStringLiteral(", ") + SqlText(h.bigo) + QStringLiteral(", ") + QString::number(h.state),
                headerRefs(h.ocode, h.ccode));
        });
    if (told && noSerial) *told = true;
    return stored;
}

// The column name picks the field caption shown in the message, so a new numeric line column needs
// its own case here; without one it passes unchecked.
bool EstimateNumberFits(const QString& column, Decimal value)
{
    if (column == QStringLiteral("qnt")) return CheckAmountFits(QStringLiteral("수량"), value);
    if (column == QStringLiteral("price")) return CheckAmountFits(QStringLiteral("단가"), value);
    if (column == QStringLiteral("amount")) return CheckAmountFits(QStringLiteral("금액"), value);
    return true;
}

bool EstimateLineFits(const EstimateLine& line)
{
    return CheckAmountsFit({{"수량", line.qnt}, {"단가", line.price}, {"금액", line.amount}});
}

// A column other than "qnt" is handled as the price, and its name goes into the result as given.
// The product needs its own check because two fitting factors can make too large an amount:
// 1,000,000,000 × 10,000,000 has 17 digits. *amount is written on success alone, so a refusal
// leaves the caller's value as it was.
std::optional<documents::ColumnValues> EstimateFigureValues(const QString& column, Decimal qnt, Decimal price, Decimal* amount)
{
    const bool quantity = column == QStringLiteral("qnt");
    if (!EstimateNumberFits(column, quantity ? qnt : price)) return std::nullopt;
    const Decimal made = LineAmount(qnt, price);
    if (!EstimateNumberFits(QStringLiteral("amount"), made)) return std::nullopt;
    if (amount) *amount = made;
    return documents::ColumnValues{{column, SqlNumber(quantity ? qnt : price)}, {QStringLiteral("amount"), SqlNumber(made)}};
}

long InsertEstimateLine(const QString& code, const EstimateLine& line, RowWrite* outcome)
{
    // Each return goes through this helper, so that *outcome and the returned seq are set
    // together.
    const auto done = [outcome](RowWrite r, long seq) {
        if (outcome) *outcome = r;
        return seq;
    };
    if (!EstimateLineFits(line)) return done(RowWrite::Refused, -1);
    // The line's key is (mcode, seq): the server reports a clash as
    // "code-seq", which is what the numbering compares, so a number another
    // user has just taken is passed over like a taken code.
    const QString keyPrefix = code + QLatin1Char('-');
    // Stored only while the estimate (and a registered product) exists.
    const QList<MasterRef> refs = {{QStringLiteral("estimate_m"), QStringLiteral("code"), SqlText(code)},
                                   productRef(line.pcode)};
    const QString stored = InsertWithNextCode(
        [&]() {
            // The seq is read afresh whenever a key is asked for. With code 250314010001 and a
            // next number of 3 the key is "250314010001-3".
            return keyPrefix
                + QString::number(GetNextNo(QStringLiteral("estimate_d"), QStringLiteral("seq"),
                                            QStringLiteral("mcode = ") + SqlText(code)));
        },
        [&](const QString& key) {
            // The key's tail after the prefix is the seq again, written without apostrophes as a
            // number. The values must stay in the order of the column list above them.
            return InsertNamingMastersSql(
                QStringLiteral("estimate_d"), QStringLiteral("mcode, seq, pcode, pname, pnorm, unit, qnt, price, amount"),
                SqlText(code) + QStringLiteral(", ") + key.mid(keyPrefix.size()) + QStringLiteral(", ")
                    + SqlText(line.pcode) + QStringLiteral(", ") + SqlText(line.pname) + QStringLiteral(", ")
                    + SqlText(line.pnorm) + QStringLiteral(", ") + SqlText(line.unit) + QStringLiteral(", ")
                    + SqlNumber(line.qnt) + QStringLiteral(", ") + SqlNumber(line.price) + QStringLiteral(", ")
                    + SqlNumber(line.amount),
                refs);
        });
    if (stored.isEmpty()) {
        // An insert that found its estimate or product gone failed on nothing.
        return done(WriteDB().err_no() == 0 ? RowWrite::Gone : RowWrite::Failed, -1);
    }
    // The seq is taken from the key that was stored, not from the first one tried, which a clash
    // may have replaced.
    return done(RowWrite::Done, stored.mid(keyPrefix.size()).toLong());
}

// The list has one entry in every case; for a line without a registered product that entry is the
// blank reference productRef makes.
QList<MasterRef> EstimateLineRefs(const QString& pcode) { return {productRef(pcode)}; }

// Uses the same literal conversions as the insert in InsertEstimateLine, which spells out its
// columns separately; a column added to the line has to be added in both places.
documents::ColumnValues EstimateLineValues(const EstimateLine& line)
{
    return {{QStringLiteral("pcode"), SqlText(line.pcode)}, {QStringLiteral("pname"), SqlText(line.pname)},
            {QStringLiteral("pnorm"), SqlText(line.pnorm)}, {QStringLiteral("unit"), SqlText(line.unit)},
            {QStringLiteral("qnt"), SqlNumber(line.qnt)},   {QStringLiteral("price"), SqlNumber(line.price)},
            {QStringLiteral("amount"), SqlNumber(line.amount)}};
}

bool EstimateHeaderValue(const QString& column, const QString& literal, documents::ColumnValues& values,
                         QList<MasterRef>& refs)
{
    // All checks come before the two lists are touched, so a false answer leaves values and refs
    // as they were.
    if (!HeaderColumns().contains(column) && column != QStringLiteral("ccode") && column != QStringLiteral("ocode"))
        return false;
    // The amount arrives as SqlNumber wrote it, without apostrophes, and can therefore be read
    // back as a Decimal.
    if (column == QStringLiteral("amount") && !CheckAmountFits(QStringLiteral("견적금액"), Decimal::fromText(literal)))
        return false;
    if (column == QStringLiteral("ccode")) refs << MasterRef{QStringLiteral("customer"), QStringLiteral("code"), literal};
    else if (column == QStringLiteral("ocode")) refs << MasterRef{QStringLiteral("office"), QStringLiteral("code"), literal};
    values << qMakePair(column, literal);
    return true;
}

documents::StoredDocument::Figures EstimateFigures(std::optional<Decimal>* total)
{
    // The callback keeps the pointer itself, so the optional it points to must live until the
    // callback has run for the last time.
    return [total](const Recordset& header, const documents::LineSums* before,
                   const documents::LineSums& after) -> std::optional<QString> {
        // Cleared first, so a refusal does not leave the total of an earlier run behind.
        if (total) total->reset();
        DecimalSum sum;
        // Starts from the stored total and not from the lines, which is what preserves a typed
        // total: stored 1000, lines going from 900 to 950, gives 1000 + 950 - 900 = 1050. Without
        // a before sum the whole after sum is added.
        sum += Decimal::fromText(header[QStringLiteral("amount")]);
        // A line sum without a value cannot be moved by; it is refused below with the same message
        // as a total that is too large.
        const bool read = after.supply && (!before || before->supply);
        if (read) {
            sum += *after.supply;
            if (before) sum -= *before->supply;
        }
        // The order matters: fitsDecimal is asked before value() turns the sum into a Decimal.
        if (!read || !sum.fitsDecimal() || !AmountFits(sum.value())) {
            ShowInfoMsg(AmountTooLargeText(QStringLiteral("견적금액")));
            return std::nullopt;
        }
        if (total) *total = sum.value();
        return QStringLiteral("amount = ") + SqlNumber(sum.value());
    };
}

// No such estimate gives an empty recordset, so callers have to test for its end before reading a
// column.
RecordsetPtr ReadEstimateHeader(const QString& code)
{
    return readRows(QStringLiteral("SELECT * FROM estimate_m") + whereCode(code), "DispMaster");
}

RecordsetPtr ReadEstimateLines(const QString& code)
{
    return readRows(QStringLiteral("SELECT * FROM estimate_d WHERE mcode = ") + SqlText(code) + QStringLiteral(" ORDER BY seq"),
                    "DispDetail");
}

RecordsetPtr ReadSupplierOffice(int officeCode)
{
    return readRows(QStringLiteral("SELECT * FROM office WHERE code = ") + QString::number(officeCode), "Form_Load");
}

bool ReadCustomerPhones(const QString& ccode, QString& telno, QString& fax)
{
    RecordsetPtr rs = readRows(QStringLiteral("SELECT telno1, fax FROM customer WHERE code = ") + SqlText(ccode), "ShowCustInfo");
    // Noted before the recordset is closed, since the answer is needed afterwards. When no
    // customer matches, telno and fax keep what the caller put in them.
    const bool found = !rs->isEOF();
    if (found) {
        telno = rs->value(0);
        fax = rs->value(1);
    }
    CloseRecordset(rs);
    return found;
}

// The joins make one row for each line, which grouping folds together: an estimate of three lines
// comes out once with cnt 3. An estimate whose customer row is missing drops out, just as one
// without lines does. Every selected column except the count must also stand in GROUP BY, so a
// column added to the list goes in both.
QString EstimateListSql(int office, const QString& from, const QString& to, const QString& ccode)
{
    QString sql = QStringLiteral("SELECT m.estidate, m.ccode, c.compname, m.amount, count(*) as cnt, m.title, m.derivedate, m.code, m.state"
                                 " FROM estimate_m AS m, estimate_d AS d, customer AS c"
                                 " WHERE m.code = d.mcode AND m.ccode = c.code"
                                 " AND m.ocode = ")
        + QString::number(office) + QStringLiteral(" AND estidate between ") + SqlText(from) + QStringLiteral(" and ")
        + SqlText(to);
    if (!ccode.isEmpty()) sql += QStringLiteral(" and m.ccode = ") + SqlText(ccode);
    return sql + QStringLiteral(" GROUP BY m.estidate, m.ccode, c.compname, m.amount, m.title, m.derivedate, m.code, m.state"
                                " ORDER BY m.code");
}

// State 0, which a new EstimateHeader starts with, shows as an empty text.
QString EstimateStateText(const QString& state)
{
    const QString t = state.trimmed();
    if (t == QStringLiteral("1")) return QStringLiteral("매출");
    if (t == QStringLiteral("2")) return QStringLiteral("주문");
    return QString();
}

} // namespace estimates
