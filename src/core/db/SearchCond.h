#pragma once
// Search conditions of the list windows and the search-field picker, the
// match-mode combo that offers their four operators, and the check that keeps
// master data from being deleted while documents still refer to it.
#include <QString>
#include <QStringList>

class QComboBox;

// The match modes, in the order of the match-mode combo.
enum enMatchMode : int { mmContains = 0, mmStarts = 1, mmEnds = 2, mmEqual = 3 };

// The four items of a match-mode combo; an item's operator is its first three
// characters with blanks trimmed ("*s*", "s*", "*s", "=").
const QStringList& SearchTypeItems();

// The condition tail of an operator for a value (quoted with CnvSQLData); "%" and
// "_" in the value keep their LIKE meaning, a backslash is matched as itself.
// An unknown operator answers "".
QString MakeMatchCond(const QString& sOperator, const QString& sValue);

// The condition on one column ("col LIKE '%v%'") or, for a comma-separated
// column list, "(c1 … OR c2 …)". sMatch is a match-mode combo item.
QString MakeMultiFieldCond(const QString& sColumns, const QString& sValue, const QString& sMatch);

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
