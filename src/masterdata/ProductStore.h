#pragma once
// Reading and writing one product: its row of product_m (shared by every
// office) and its prices in the login office (product_d), without widgets.
#include "core/text/Decimal.h"

#include <QString>
#include <array>

class PendingWrite;
class Recordset;
class TextSearch;

namespace masterdata {

inline constexpr long kWhite = 16777215;   // RGB(255, 255, 255), the colour of a new product

struct ProductRecord {
    QString code;
    QString code2;        // management code
    QString name;
    QString norm;         // norm
    QString classcode;
    QString unit;
    Decimal buyprice;
    Decimal saleprice;
    QString bigo;
    std::array<QString, 6> pics;   // front, back, left, right, top, bottom
    long color = kWhite;           // Windows RGB value
};

// A stored colour as the windows show it: a value outside 0..16777215 reads as white.
long StoredColor(QStringView value);
// The same for a record set's value, read as the number it keeps when it
// keeps one (no text is made for it).
long StoredColor(const Recordset& rs, int row, int field);

// The product with its prices in the login office; false (rec untouched) when
// it has no price row there. Throws AppError when the statement fails.
bool ReadProduct(const QString& code, ProductRecord& rec);

// The duplicate questions (name with norm, management code; across
// every office), then, in one transaction, the insert of the product and its
// login-office prices (mode 1) or the update of both (mode 2, stamping
// lastmodify with Now()). autoCode: a code another user has just taken is
// passed over quietly and rec.code receives the code stored; a typed code that
// exists is refused with its message. False, with
// "수정된 내용이 없거나, 자료저장을 실패하였습니다." (after its cause when the
// connection was lost), when nothing was written. A save whose outcome stays
// unknown (the server cannot be asked after its COMMIT) is kept by `pending`
// (the window's): the next save asks first and, found stored, goes on as
// PendingWrite::storedAgain says for a new product (the same entry is the
// product stored, read back into rec; another is written over it under its
// code only on the user's Yes), as the edit of its product for an edit; a
// new product deleted since by another user is told so (PendingWrite::before)
// and nothing is written: the next save stores the entry anew. An
// edit is written also when it changes nothing within the second of the last.
// Reading failures throw AppError.
bool SaveProduct(int mode, ProductRecord& rec, bool autoCode, PendingWrite* pending = nullptr);

// The product list's statement: the products (not hidden) with a price row of
// the login office, of one class (classCode) or of every class (all), with the
// search's condition (none without terms), ordered by name, norm and code;
// top is the row limit's GetSQLTop, the limit is left to GetSearchedRecordset.
// Columns: classcode, cname, code, pname, norm, buyprice, saleprice, bigo,
// code2, color, then the search's own.
QString ProdListSql(const QString& top, const QString& classCode, bool all, const TextSearch& search);

// The product list's counts: the products not hidden, of one class (all
// false) or of every class, in every office and without a search. The
// unregistered product "000000" (a name typed freely on a line) is no product
// of the list and is not counted. Throws AppError when the statement fails.
long CountProducts(const QString& classCode, bool all);

// Deletes a product unless an estimate line uses it (the message names
// "견적서"); its prices in every office go with it. Answers whether it was
// deleted; every refusal and failure has been told to the user.
bool DeleteProduct(const QString& code);

} // namespace masterdata
