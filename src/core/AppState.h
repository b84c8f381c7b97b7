#pragma once
// Process-wide state shared by every subsystem: the application title, the
// server settings, the login state and the option values read at start-up.
#include <QString>

extern QString g_sAppName;

extern QString g_sDBHost;
extern QString g_sDBUser;
extern QString g_sDBName;
extern QString g_sDBPassword;

extern QString g_sLoginID;
extern QString g_sUserCode;
extern QString g_sUserName;
extern int g_nOfficeCode;
extern QString g_sOfficeName;

extern int g_nDecQty;
extern int g_nDecPrice;
extern int g_nDecAmount;
extern int g_nVatRound;
extern double g_nBaseQty;
extern int g_nCheckReceive;
extern bool g_bCheckVatBaseAuto;
extern bool g_bUseETax;
// The two base-price update flags of the options ("기초단가변경_0", "_1").
extern int g_aBasePriceChange[2];

extern bool g_bStarting;

// The program file name handed to the re-install manager's keys.
extern QString g_sExeFile;

// The shared objects start-up creates and shut-down releases.
class cFpPreview;
class ETaxDB;
extern cFpPreview* g_oFpPreview;
extern ETaxDB* g_oETaxDB;
