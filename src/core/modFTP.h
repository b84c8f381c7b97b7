#pragma once
// One FTP session at a time for sending files (the seal upload), over the
// platform's transfer (platform/FtpTransfer.h). Each failure is told to the
// user here, with libcurl's result code as the error number.
#include <QString>

// Logs in: "인터넷 세션 열기 실패!" when no session can be made, "서버 접속 실패!"
// when the server cannot be reached or refuses the account. Active mode unless
// nPassive is 1; bRequireTls asks for explicit FTPS with certificate checks.
bool FTP_Open(const QString& sServer, const QString& sUser, const QString& sPassword, int nPort, int nPassive,
              bool bRequireTls = false);
// Stores the local file as a binary transfer at sFolder + "/" + sFileName.
bool FTP_UPLoad(const QString& sLocalFile, const QString& sFolder, const QString& sFileName);
// Logs out and forgets the session, whichever part of it is open.
void FTP_Close();
