/*
 * Holds the single definitions of the process-wide variables; each starts empty, zero, false or
 * null, and code that reads one before it is filled sees that.
 */
#include "core/AppState.h"

QString g_sAppName;

QString g_sDBHost;
QString g_sDBUser;
QString g_sDBName;
QString g_sDBPassword;

QString g_sLoginID;
QString g_sUserCode;
QString g_sUserName;
int g_nOfficeCode = 0;
QString g_sOfficeName;

int g_nDecQty = 0;
int g_nDecPrice = 0;
int g_nDecAmount = 0;
int g_nVatRound = 0;
double g_nBaseQty = 0;
int g_nCheckReceive = 0;
bool g_bCheckVatBaseAuto = false;
bool g_bUseETax = false;
int g_aBasePriceChange[2] = {0, 0};

bool g_bStarting = false;

QString g_sExeFile;
cFpPreview* g_oFpPreview = nullptr;
ETaxDB* g_oETaxDB = nullptr;
