/*
 * Exports the names and phone numbers of a grid's ticked rows to a text file and starts an outside
 * sending program with that file's path. TransFromSpread finds the program first, because its
 * folder decides where the list goes, then has CreateTelListFile write the list. While a list is
 * being written, the numbers already in it are kept in a module-wide list that IsDupTelNo
 * consults. Without a finished list the program gets "0" as its argument.
 */
#include "tools/modSMSLink.h"

#include "core/AppError.h"
#include "core/text/Cp949.h"
#include "core/ui/MsgBox.h"
#include "grid/Spread.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace modSMSLink {

namespace {

const QString kModule = QStringLiteral("modSMSLink");
const QString kCrLf = QStringLiteral("\r\n");
const QString kListName = QStringLiteral("ExternTelNo.txt");

// The numbers already written to the list being written; lives only while one list is written.
QStringList g_written;

// The meanings given here for Yes, No and Cancel have to match the switch in CreateTelListFile.
QString duplicateQuestion()
{
    return kCrLf + QStringLiteral("선택한 고객중에 핸드폰 번호가 중복 되어 있는 고객이 있습니다.  ") + kCrLf + kCrLf
           + QStringLiteral("  - 중복 제거 하시겠으면 [예]") + kCrLf + kCrLf
           + QStringLiteral("  - 중복 전송 하시겠으면 [아니요]") + kCrLf + kCrLf
           + QStringLiteral("  - 전송 취소 하시겠으면 [취소]") + kCrLf + kCrLf + QStringLiteral("를 선택 하세요.") + kCrLf;
}

// Canonical paths resolve links and relative parts. They are empty for a folder that does not
// exist, so without the last test two missing folders would count as the same.
bool sameFolder(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath() && !QFileInfo(a).canonicalFilePath().isEmpty();
}

// Every number of the number column, in order, blanks around each removed.
QStringList splitNumbers(QString numbers)
{
    // An empty cell gives no entries, so its row adds no line to the list. "A, B" gives "A" and
    // "B".
    QStringList out;
    while (!numbers.isEmpty()) {
        const int comma = int(numbers.indexOf(QLatin1Char(',')));
        if (comma >= 1) {
            out << numbers.left(comma).trimmed();
            numbers = numbers.mid(comma + 1).trimmed();
        } else {
            out << numbers.trimmed();
            numbers.clear();
        }
    }
    return out;
}

} // namespace

// Index 1 is the fax and voice program, any other number the text message one; ProgramSettingsApp
// splits the same way and has to stay in step.
QString ProgramFileName(int nIndex) { return nIndex == 1 ? QStringLiteral("VLPelnova.exe") : QStringLiteral("DAREV.exe"); }

QString ProgramSettingsApp(int nIndex) { return nIndex == 1 ? QStringLiteral("벨란펠노바") : QStringLiteral("벨란SMS"); }

// A comma separates name and number in the list, so one inside the name would shift the number:
// "A,B;C" becomes "ABC".
QString ListName(const QString& sName)
{
    QString s = sName;
    s.remove(QLatin1Char(';')).remove(QLatin1Char(':')).remove(QLatin1Char(','));
    return s;
}

QString ListFolderFor(const QString& sProgramDir)
{
    if (sameFolder(sProgramDir, paths::programDir())) return paths::dataDir();
    return sProgramDir;
}

// Looks beside this program first, then in the folder stored in the other program's settings. An
// empty answer means not found, and the user has already been told, so callers need no message of
// their own.
QString GetSMSProgramPath(int nIndex)
{
    const QString file = ProgramFileName(nIndex);
    const QString own = paths::programDir();
    if (QFileInfo(own + QLatin1Char('/') + file).isFile()) return own;
    QString folder = settings::GetSetting(ProgramSettingsApp(nIndex), QStringLiteral("환경설정"), QStringLiteral("AppPath")).trimmed();
    if (folder.isEmpty()) {
        ShowInfoMsg(QStringLiteral("문자전송 실행파일을 찾을 수 없습니다."));
        return QString();
    }
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))) folder.chop(1);
    if (!QFileInfo(folder + QLatin1Char('/') + file).isFile()) {
        ShowInfoMsg(QStringLiteral("문자전송 프로그램을 찾을 수 없습니다.") + kCrLf + QStringLiteral("파일명:") + folder
                    + QLatin1Char('/') + file + kCrLf
                    + QStringLiteral("벨란소프트 홈페이지에서 문자전송 프로그램을 다운받아 설치하세요."));
        return QString();
    }
    return folder;
}

// Compares the trimmed text exactly, so the same number written with and without hyphens counts as
// two. Outside CreateTelListFile the list is empty and the answer is false.
bool IsDupTelNo(const QString& sTelNo) { return g_written.contains(sTelNo.trimmed()); }

bool CreateTelListFile(spread::Spread& sp, const QString& sFilePath, int nCheckCol, int nNameCol, int nTelCol)
{
    g_written.clear();
    struct Forget {
        // Runs on every way out, including cancel and exceptions, so no numbers carry over to the
        // next list.
        ~Forget() { g_written.clear(); }
    } forget;
    try {
        // The old list goes first, so a cancelled or failed run leaves no earlier list behind to
        // be taken for the new one.
        if (QFileInfo::exists(sFilePath) && !QFile::remove(sFilePath))
            throw AppError(75, QStringLiteral("Path/File access error"));
        // QSaveFile writes to a temporary file and puts it at the final path only on commit, so a
        // half-written list never appears there.
        QSaveFile file(sFilePath);
        if (!file.open(QIODevice::WriteOnly)) throw AppError(75, QStringLiteral("Path/File access error"));
        // The two flags hold the user's answer, so the question comes at most once per list. For
        // the numbers A, B, A, A the third entry asks: Yes clears bAsk and writes A, B; No clears
        // bCheckDup and writes all four.
        bool bCheckDup = true;
        bool bAsk = true;
        const int rows = sp.maxRows();
        for (int row = 1; row <= rows; ++row) {
            if (sp.text(nCheckCol, row) != QLatin1String("1")) continue;
            const QString name = ListName(sp.text(nNameCol, row));
            for (const QString& number : splitNumbers(sp.text(nTelCol, row))) {
                bool write = true;
                if (bCheckDup) {
                    if (!IsDupTelNo(number)) {
                        g_written << number.trimmed();
                    } else if (bAsk) {
                        switch (AskYesNoCancel(duplicateQuestion())) {
                        case msg::vbYes:
                            write = false;
                            bAsk = false;
                            break;
                        case msg::vbNo:
                            bCheckDup = false;
                            break;
                        default:
                            // Drops the temporary file; numbers written so far are lost with it.
                            file.cancelWriting();
                            return false;
                        }
                    } else {
                        write = false;
                    }
                }
                if (!write) continue;
                // One line per number, so a customer with two numbers gets two lines with the same
                // name.
                const QByteArray line = cp949::encode(name + QLatin1Char(',') + number) + "\r\n";
                if (file.write(line) != line.size()) throw AppError(61, QStringLiteral("Disk full"));
            }
        }
        if (!file.commit()) throw AppError(75, QStringLiteral("Path/File access error"));
        return true;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("CreateTelListFile"), UnitKind::Module, kModule);
        return false;
    }
}

// False means the program was not found or the user declined to start it without ticked rows. True
// says only that a start was tried.
bool TransFromSpread(spread::Spread& sp, int nCheckCol, int nNameCol, int nTelCol, int nIndex)
{
    const QString programFile = ProgramFileName(nIndex);
    const QString label = nIndex == 1 ? QStringLiteral("팩스/음성전송") : QStringLiteral("문자전송");
    const QString folder = GetSMSProgramPath(nIndex);
    if (folder.isEmpty()) return false;

    // Stays "0" when nothing is ticked, and also when the list was cancelled or failed; the
    // program is started in those cases too.
    QString argument = QStringLiteral("0");
    try {
        bool ticked = false;
        for (int row = 1; row <= sp.maxRows() && !ticked; ++row) ticked = sp.text(nCheckCol, row) == QLatin1String("1");
        if (!ticked) {
            const int answer = msg::showBox(QStringLiteral("전송할 자료를 선택하지 않았습니다.") + kCrLf + QStringLiteral("그래도, ")
                                                + label + QStringLiteral(" 프로그램을 실행할까요?"),
                                            QStringLiteral("SMS"), msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton1);
            if (answer != msg::vbYes) return false;
        } else {
            const QString listFolder = ListFolderFor(folder);
            // Creates a missing folder, since opening the list would fail without it.
            QDir().mkpath(listFolder);
            const QString listPath = listFolder + QLatin1Char('/') + kListName;
            if (CreateTelListFile(sp, listPath, nCheckCol, nNameCol, nTelCol)) argument = listPath;
        }
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("TransFromSpread"), UnitKind::Module, kModule);
    }
    // The outcome of the start is the outside program's business.
    launcher::StartProgram(folder + QLatin1Char('/') + programFile, {argument}, folder);
    return true;
}

} // namespace modSMSLink
