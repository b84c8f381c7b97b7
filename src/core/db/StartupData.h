#pragma once
// The database-side steps of start-up, in the order start-up runs them:
// the ODBC data source, the schema check, the report database, the database's
// identity and the business options.
#include <QString>

// The identification text the options row "appname" of a prepared database holds.
QString AppIdentText();

// GetOption("appname") must equal AppIdentText(); otherwise shows
// "비정상적인 Database입니다." and answers false.
bool CheckAppIdentity();

// Loads the option values into the login state (creating missing options with
// their defaults) and the per-user defaults of "Config". False after the error
// report line when an option cannot be read.
bool ReadOptions();

// The data source name and description written at start-up.
QString AppDsnName();          // "velan_taxcs"
QString AppDsnDescription();   // "VelanSoft TarixC/S"
