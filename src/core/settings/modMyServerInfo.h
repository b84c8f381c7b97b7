#pragma once
// The managing server's address: kept in "config.ini" (section [manageserver],
// key "ip") in the user's config folder, remembered for the rest of the run,
// and fetchable as a short text file from the maker's web server.
#include <QString>

// The remembered address, else the one in config.ini (trimmed); "" when none.
QString GetManageDBHostName();
// Remembers the address and writes it to config.ini.
void SetManageDBHostName(const QString& sHost);
// The address text fetched from the web ("cs_manageip.txt"), or "". With
// httpsOnly, "" at once unless the download folder is an https address, and
// the fetch follows no redirect off https: an address that will receive a
// password must come from a server that proved who it is.
QString FetchManageDBIP(bool httpsOnly = false);
// The first 20 bytes of a file in the download folder as text; "" on failure
// (with its box) or when the server answered a web page ("<!").
QString GetCSManageDBIP(const QString& sFileName, bool httpsOnly = false);

// The path of config.ini.
QString ManageServerConfigFile();
// Forgets the remembered address (a new run starts empty).
void ResetManageDBHostName();
