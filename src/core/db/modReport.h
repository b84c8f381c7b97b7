#pragma once
// The report database: a fresh copy of the shipped template, made at start-up
// in the user's "DBS" folder and deleted at shut-down.
#include <QString>

// File names of the template (install folder) and of the working copy.
QString ReportTemplateFileName();   // "dbReport_SRC.db"
QString ReportCopyFileName();       // "dbReport.db"
// The user's "DBS" folder.
QString UserDbsDir();

// Copies the template from templateDir into copyDir (replacing an older copy)
// and opens the copy. Empty folders mean the install folder and UserDbsDir().
// Shows the template / copy warnings (title "파일 오류") and answers false
// when either file is missing.
bool CreateRPTFile(const QString& templateDir = QString(), const QString& copyDir = QString());
// Closes the copy and deletes it.
void CloseRPTFile();
// Whether the copy is open (for tests and shut-down).
bool IsRPTFileOpen();
