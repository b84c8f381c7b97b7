#pragma once
// The hand-off of ticked customers' numbers to the outside SMS program
// ("DAREV.exe") and fax / voice program ("VLPelnova.exe"): the phone list
// "ExternTelNo.txt" (CP949, "name,number" lines ended by CR LF) and the start
// of the program with the list's path as its one argument ("0" without a list).
//
// The list is written beside the program, except for a program found in our
// own program folder, which is not ours to write into: its list goes to the
// user's data folder. The list is written to a temporary file and renamed into
// place, so a cancelled or failed list never reaches the program half-written.
#include <QString>

namespace spread { class Spread; }

namespace modSMSLink {

// The program file and the label of program index 0 (SMS) or 1 (fax / voice).
QString ProgramFileName(int nIndex);
// The settings application that names the program's folder ("벨란SMS" / "벨란펠노바").
QString ProgramSettingsApp(int nIndex);

// Checks, writes the list and starts the program; true when it was started.
bool TransFromSpread(spread::Spread& sp, int nCheckCol, int nNameCol, int nTelCol, int nIndex);
// The program's folder: our program folder when the file is there, else the
// program's own "AppPath" setting; "" after a message when neither holds it.
QString GetSMSProgramPath(int nIndex);
// Writes the ticked rows' numbers into sFilePath; false when the user
// cancelled at the duplicate question or the file could not be written (no
// file is left in either case).
bool CreateTelListFile(spread::Spread& sp, const QString& sFilePath, int nCheckCol, int nNameCol, int nTelCol);
// Whether the number, blanks around it removed, was already written to the
// list being written.
bool IsDupTelNo(const QString& sTelNo);

// The name as the list writes it: without ";", ":" and ",".
QString ListName(const QString& sName);
// The folder the list goes to for a program in sProgramDir.
QString ListFolderFor(const QString& sProgramDir);

} // namespace modSMSLink
