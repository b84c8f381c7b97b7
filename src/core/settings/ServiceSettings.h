#pragma once
// Addresses and numbers of the maker's services, kept as settings (section
// "Config" of the application title) so an installation can point them
// elsewhere without a new program.
#include <QString>

// A per-user "Config" value of the application title; while the user has not
// set it, the shipped default (defaults.ini), else fallback.
QString ConfigSetting(const QString& key, const char* fallback);

// Base address of the maker's download folder ("DownloadURL", else the shipped
// web server followed by "/download/"), ending in "/"; "" when neither is set.
QString DownloadBaseURL();
// The support telephone number shown in the schema warning ("SupportTel").
QString SupportTelNo();

// The public web-mail service whose mail the office window warns against (the
// receiving servers of that service refuse the program's mail), and its mail
// domain ("WebMailName", "WebMailDomain"); "" when not set, which hides the
// warning and its notice.
QString WebMailWarnName();
QString WebMailWarnDomain();
