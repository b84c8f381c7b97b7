#pragma once
// Menu rights, the options table and the one-value look-ups of the main
// database. Nothing is cached: every call reads the tables afresh.
#include <QString>

class Decimal;

// True when the login user (g_sUserCode) may open the menu that opens window
// sFormName; registers the menu in app_menu on first use and keeps its caption
// current. A refusal has been shown when it answers false.
bool PassAuthority(const QString& sFormName, const QString& sCaption);
// The rights half: "00" always passes; others need a priv_menu row. Shows the
// refusal. Throws AppError when the count cannot be read.
bool CheckMenuRight(const QString& sUserCode, long nMenuID, const QString& sCaption);

// The option's value; a missing option is created with sDefault. A stored empty
// value answers the empty text. On failure shows the error box, answers sDefault.
QString GetOption(const QString& sName, const QString& sDefault);
// Writes the value into every row of the name (creating one when none);
// false, after the error box, when the write failed.
bool SetOption(const QString& sName, const QString& sValue);

// Look-ups: the value of the first row the server answers; "" when none.
// GetUserName, GetCustName, GetCarNo, GetConstName and GetProdPrice throw
// AppError on a failed statement.
QString GetUserName(const QString& sCode);
QString GetCustName(const QString& sCode);
// The product's name; with bWithNorm and a non-empty norm, "name(norm)".
QString GetName_Prod(const QString& sCode, bool bWithNorm);
// The code of the product with this name and norm; "000000" when none.
QString GetPCodeByName(const QString& sName, const QString& sNorm);
// Price of the login office: kind 1 the sale price, else the buy price (kind 2
// also puts the sale price into dSalePrice). 0, dSalePrice untouched, when no row.
double GetProdPrice(const QString& sCode, int nKind, double& dSalePrice);
// The same prices exact, as the windows that reckon money want them.
Decimal GetProdPrice(const QString& sCode, int nKind, Decimal& salePrice);
// The product name of the statement's first line (by seq), "" when it has no line.
void GetPnameInSale(const QString& sCode, QString& sPname);
QString GetCarNo(long nCode);
QString GetConstName(long nCode);
