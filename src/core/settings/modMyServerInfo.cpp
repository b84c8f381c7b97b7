/*
 * Holds the managing server's address in one variable for the whole process, backed by config.ini,
 * and separately fetches an address text from the download folder. The getter reads the file only
 * while the variable is empty, and the setter updates both. A fetch changes neither, so its caller
 * must pass the result to SetManageDBHostName for it to be kept.
 */
#include "core/settings/modMyServerInfo.h"

#include "core/AppError.h"
#include "core/text/Cp949.h"
#include "core/ui/MsgBox.h"
#include "core/settings/ServiceSettings.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/WebFetch.h"

namespace {
QString g_sManageHost;
constexpr int kMaxAddressChars = 99;
constexpr int kFetchBytes = 20;
}

QString ManageServerConfigFile() { return paths::configPath(QStringLiteral("config.ini")); }

void ResetManageDBHostName() { g_sManageHost.clear(); }

QString GetManageDBHostName()
{
    try {
        // An empty address is not remembered as an answer: the file is read again on each call
        // until it yields one.
        if (!g_sManageHost.isEmpty()) return g_sManageHost;
        const QString v = ini::GetPrivateProfileString(QStringLiteral("manageserver"), QStringLiteral("ip"), QString(),
                                                       ManageServerConfigFile(), kMaxAddressChars + 1);
        g_sManageHost = v.trimmed();
        return g_sManageHost;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetManageDBHostName"), UnitKind::Module, QStringLiteral("modMyServerInfo"));
        return QString();
    }
}

void SetManageDBHostName(const QString& sHost)
{
    // Stored as given, without the trimming a value from the file gets. Setting the empty text
    // sends the next read back to the file.
    g_sManageHost = sHost;
    ini::WritePrivateProfileString(QStringLiteral("manageserver"), QStringLiteral("ip"), sHost, ManageServerConfigFile());
}

QString FetchManageDBIP(bool httpsOnly) { return GetCSManageDBIP(QStringLiteral("cs_manageip.txt"), httpsOnly); }

QString GetCSManageDBIP(const QString& sFileName, bool httpsOnly)
{
    try {
        const QString base = DownloadBaseURL();
        // Checked before any request goes out; an empty download address fails this test as well.
        if (httpsOnly && !base.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) return QString();
        const web::FetchResult r = web::fetchHead(base + sFileName, kFetchBytes, 15, httpsOnly);
        // Each failed stage shows its own box, but the caller sees just the empty text.
        switch (r.status) {
        case web::FetchStatus::InitFailed:
            msg::showBox(QStringLiteral("InternetOpen() 실패!"), QString(), msg::vbOKOnly);
            return QString();
        case web::FetchStatus::OpenFailed:
            msg::showBox(QStringLiteral("InternetOpenUrl() 실패!"), QString(), msg::vbOKOnly);
            return QString();
        case web::FetchStatus::ReadFailed:
            msg::showBox(QStringLiteral("InternetReadFile() 실패!"), QString(), msg::vbOKOnly);
            return QString();
        case web::FetchStatus::Ok:
            break;
        }
        // Nothing is trimmed here, so a line break within the fetched bytes reaches the caller.
        QString text = cp949::decode(r.data);
        // A web page (the server's answer for a missing file) is no address.
        if (text.startsWith(QLatin1String("<!"))) text.clear();
        return text;
    } catch (const std::exception& e) {
        // Exceptions end here as a report and an empty result, so callers need no handler of their
        // own for them.
        ReportError(e, QStringLiteral("GetCSManageDBIP"), UnitKind::Form, QStringLiteral("Form1"));
        return QString();
    }
}
