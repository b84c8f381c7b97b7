#pragma once
// The product classes (table pclass): numbering, adding, renaming and the
// delete rule. The class grid of the product list calls these; other windows
// only read the classes.
#include <QString>

class PendingWrite;

namespace masterdata {

// Validates and writes one class: mode 1 adds a class under the next free
// four-digit code (returned in code), mode 2 renames the class of code. An
// empty name, a name another class has, a code past 9999 and a statement that
// fails or changes no row answer false with their message; a rename to the
// name the class has already is a success. On false the caller shows the old
// text again. A write whose connection was lost after it went out is
// settled by what the server holds (the failure then names its cause); one
// whose outcome stays unknown is kept by `pending` (the caller's, for the
// entry row): the next save of the entry asks first and, found stored, takes
// the class it stored under its code: the same name is that class, another
// renames it only on the user's Yes (PendingWrite::storedAgain); a class
// deleted since by another user is told so (PendingWrite::before) and
// nothing is written: the next save adds it anew. Reading failures throw
// AppError.
bool SaveProdClass(QString& code, const QString& name, int mode, PendingWrite* pending = nullptr);

// True, after its message, when products (hidden or not, of any office) carry
// the class, which may then not be deleted.
bool ProdClassInUse(const QString& code);
// Deletes the class in one transaction, asking again with the class locked
// whether products carry it (a product saved meanwhile keeps its class); false,
// after its message, when the class is in use or no row was deleted.
bool DeleteProdClass(const QString& code);

} // namespace masterdata
