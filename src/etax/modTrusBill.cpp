/*
 * Talks to the relay through one connector instance held in a module global. A query or
 * transmission checks its values for XML, builds the request text, saves a log copy and only then
 * calls the connector; an accepted answer is saved the same way and its path handed back. A login
 * must come first, because requests take the user ID from the remembered pair and LiveConnector
 * throws when there is no instance. CallConnector turns exceptions into a box and false, while the
 * shared depth and flag of ConnectorOperation keep that to one box per operation. Text checks,
 * escaping and code conversions complete the module.
 */
#include "etax/modTrusBill.h"

#include "core/AppError.h"
#include "core/text/Cp949.h"
#include "core/text/Today.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowFactories.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>

namespace modTrusBill {

std::unique_ptr<EB_Connector> g_oEBConnector;
QString g_sTrusUserID;
QString g_sTrusPwd;
qint32 g_nPubSeq = 0;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Operation codes: each goes to the connector with the request and also into the log name, as in
// "GetEbillStatus(SER_S2)_IN".
const QString kStatusOp = QStringLiteral("SER_S2");
const QString kNtsOp = QStringLiteral("NTS_SND");
// This declaration also steers logBytes: it does not name UTF-8, so copies of these requests are
// written in the code page.
const QString kEucKrDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>");

// Report state of the operation in progress (see ConnectorOperation).
int g_opDepth = 0;
bool g_opReported = false;

void clearPair()
{
    g_sTrusUserID.clear();
    g_sTrusPwd.clear();
}

QString statusRequest(const QString& fromDate, const QString& toDate, const QString& taxKind, const QString& coRegNo,
                      const QString& docStatus, const QString& pubType)
{
    // Expects values that CheckXmlText has passed: XmlEscape handles the markup characters but
    // lets control characters through.
    QString r;
    r += kEucKrDecl + kCrLf;
    r += QStringLiteral("<ebconnector_rule>") + kCrLf;
    r += QStringLiteral("<info userid=\"") + XmlEscape(g_sTrusUserID) + QStringLiteral("\"/>") + kCrLf;
    r += QStringLiteral("<condition spage=\"1\">") + kCrLf;
    r += QStringLiteral("<date from=\"") + XmlEscape(fromDate) + QStringLiteral("\" to=\"") + XmlEscape(toDate)
         + QStringLiteral("\"/>") + kCrLf;
    r += QStringLiteral("<pubtype>") + XmlEscape(pubType) + QStringLiteral("</pubtype>") + kCrLf;
    r += QStringLiteral("<docstatus>") + XmlEscape(docStatus) + QStringLiteral("</docstatus>") + kCrLf;
    r += QStringLiteral("<docspec>02</docspec>") + kCrLf;
    r += QStringLiteral("<coregno>") + XmlEscape(coRegNo) + QStringLiteral("</coregno>") + kCrLf;
    r += QStringLiteral("<taxkind>") + XmlEscape(taxKind) + QStringLiteral("</taxkind>") + kCrLf;
    r += QStringLiteral("</condition>") + kCrLf;
    r += QStringLiteral("</ebconnector_rule>") + kCrLf;
    return r;
}

QString ntsRequest(const QStringList& pubCodes)
{
    const QChar tab = QLatin1Char('\t');
    QString r;
    r += kEucKrDecl + kCrLf;
    r += QStringLiteral("<ebconnector_rule>") + kCrLf;
    r += tab + QStringLiteral("<info userid=\"") + XmlEscape(g_sTrusUserID) + QStringLiteral("\" />") + kCrLf;
    r += tab + QStringLiteral("<nts>") + kCrLf;
    for (const QString& code : pubCodes)
        r += QString(2, tab) + QStringLiteral("<data pubcode=\"") + XmlEscape(code) + QStringLiteral("\" />") + kCrLf;
    r += tab + QStringLiteral("</nts>") + kCrLf;
    r += QStringLiteral("</ebconnector_rule>");
    return r;
}

// The encoding a document's declaration names decides its bytes: UTF-8 when
// it says so, else the system code page. A character the code page lacks is
// kept as a character reference, so the copy loses nothing.
QByteArray logBytes(const QString& text)
{
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = decl.match(text);
    const QString body = text + kCrLf;
    if (m.hasMatch() && m.captured(1).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) return body.toUtf8();
    QByteArray out;
    out.reserve(body.size() * 2);
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        // Anything the code page lacks is 1 byte wide outside ASCII.
        if (c.unicode() < 0x80 || cp949::charWidth(c) == 2) {
            out += cp949::encode(QString(c));
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair is one character and needs one reference: D83D and DE00 combine to
        // 1F600. The ++i consumes the second half, which would otherwise be written again as its
        // own reference.
        if (c.isHighSurrogate() && i + 1 < body.size() && body[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, body[++i]);
        out += "&#x" + QByteArray::number(uint(code), 16).toUpper() + ';';
    }
    return out;
}

void logFailure(const QString& path)
{
    ShowWarnMsg(QStringLiteral("전자계산서 기록파일을 저장할 수 없습니다.") + kCrLf + QDir::toNativeSeparators(path));
}

// Writes the request's log copy; false (after the message) when it cannot be written.
bool logRequest(const QString& request, const QString& name)
{
    return !SaveXmlLog(request, name).isEmpty();
}

} // namespace

// ---- connector calls --------------------------------------------------------

EB_Connector& LiveConnector()
{
    // Throwing instead of answering null lets callers chain the connector method directly; they do
    // so inside CallConnector, which turns the AppError into the error box.
    if (!g_oEBConnector) throw AppError(91, QStringLiteral("로그인된 연결이 없습니다."), QStringLiteral("modTrusBill"));
    return *g_oEBConnector;
}

QString ConnectorErrorText(const QString& description)
{
    return QStringLiteral("EB_Connector.dll 모듈에서 오류가 발생하였습니다.") + kCrLf + kCrLf + description;
}

ConnectorOperation::ConnectorOperation()
{
    // Only the step from depth 0 clears the flag. PublishEBills goes from 0 to 1 and clears it;
    // BuildAndPublish inside it goes from 1 to 2 and keeps whatever has been reported.
    if (g_opDepth++ == 0) g_opReported = false;
}

bool ConnectorOperation::failed() const { return g_opReported; }

ConnectorOperation::~ConnectorOperation()
{
    if (--g_opDepth == 0) g_opReported = false;
}

bool CallConnector(const std::function<void()>& call)
{
    QString description;
    try {
        // Values come back through the variables the lambda captures; true says only that nothing
        // was thrown, so callers still test the relay's result code.
        call();
        return true;
    } catch (const AppError& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    // The order matters: the flag is tested before it is set, so the first failure shows its box
    // and later ones in the operation stay silent.
    if (!g_opReported) ShowInfoMsg(ConnectorErrorText(description));
    if (g_opDepth > 0) g_opReported = true;
    return false;
}

// ---- login --------------------------------------------------------------------

bool EnsureTrusBillLogin(qint32 certFlag)
{
    // Copies, because TrusBillLogin takes references and rewrites the remembered pair itself; if
    // it fails, the window below asks for a new one.
    const QString id = g_sTrusUserID;
    const QString pwd = g_sTrusPwd;
    if (!id.isEmpty() && !pwd.isEmpty() && TrusBillLogin(id, pwd, certFlag)) return true;
    return ShowTrusBillLogin(certFlag);
}

bool ShowTrusBillLogin(qint32 certFlag)
{
    // The result is read from the pair at the end, so an old pair left here would make a cancelled
    // window look like a login.
    clearPair();
    const QString name = QString::fromUtf8(kLoginWindow);
    // The window may be destroyed while exec runs its event loop; the QPointer then turns null and
    // the delete below does nothing.
    QPointer<QWidget> w = winreg::create(name, QApplication::activeWindow());
    if (!w) return false;
    w->setProperty("CertFlag", certFlag);
    // Loaded while it is shown, so that closing every window reaches it too.
    forms::add(w, name);
    if (auto* dlg = qobject_cast<QDialog*>(w.data())) dlg->exec();
    delete w.data();
    return !g_sTrusUserID.isEmpty() && !g_sTrusPwd.isEmpty();
}

bool TrusBillLogin(const QString& userID, const QString& password, qint32 certFlag)
{
    ConnectorOperation op;
    // Inside the operation, so that a Close failing on the old instance and a failing login share
    // one box.
    ReleaseConnector();
    qint32 result = 0;
    QString message;
    // Creation and login share one call, so a connector that cannot be created is reported like a
    // login that throws. result starts at 0, which counts as a refusal without a box.
    const bool called = CallConnector([&] {
        g_oEBConnector = connector::Create();
        g_oEBConnector->Login(userID, password, certFlag, 1, result, message);
    });
    if (called && result == 1) {
        g_sTrusUserID = userID;
        g_sTrusPwd = password;
        return true;
    }
    if (called && result > 1)
        msg::showBox(message, QStringLiteral("로그인 실패 (오류번호:") + QString::number(result) + QLatin1Char(')'),
                     msg::vbOKOnly);
    clearPair();
    return false;
}

void ReleaseConnector()
{
    if (!g_oEBConnector) return;
    ConnectorOperation op;
    CallConnector([] { g_oEBConnector->Close(); });
    // Runs even when Close has thrown a standard exception or an AppError, because CallConnector
    // catches those.
    g_oEBConnector.reset();
}

// ---- status query and transmission ---------------------------------------------

QString GetEbillStatus(const QString& fromDate, const QString& toDate, const QString& taxKind, const QString& coRegNo,
                       const QString& docStatus, const QString& pubType, QString* answerText)
{
    ConnectorOperation op;
    // Every variable value the request carries, held by reference; the password is not part of it.
    // The loop stops at the first refused value, so one box appears.
    const std::pair<const QString&, const char*> values[] = {
        {g_sTrusUserID, "아이디"}, {fromDate, "조회 시작일"},  {toDate, "조회 종료일"},     {pubType, "발행구분"},
        {docStatus, "문서상태"},   {coRegNo, "사업자번호"}, {taxKind, "과세구분"},
    };
    for (const auto& [value, label] : values) {
        if (!CheckXmlText(value, QString::fromUtf8(label))) {
            ReleaseConnector();
            return QString();
        }
    }
    const QString name = QStringLiteral("GetEbillStatus(") + kStatusOp + QLatin1Char(')');
    const QString request = statusRequest(fromDate, toDate, taxKind, coRegNo, docStatus, pubType);
    // The copy comes before the call: when it cannot be written, nothing is sent.
    if (!logRequest(request, name + QStringLiteral("_IN"))) {
        ReleaseConnector();
        return QString();
    }
    qint32 result = 0;
    QString answer;
    QString path;
    if (CallConnector([&] { LiveConnector().QueryStatus(request, kStatusOp, 0, result, answer); })) {
        if (result == 1) {
            path = SaveXmlLog(answer, name + QStringLiteral("_OUT"));
        } else {
            msg::showBox(answer, QStringLiteral("조회실패(오류번호: ") + QString::number(result) + QLatin1Char(')'),
                         msg::vbOKOnly);
        }
    }
    // Whatever the result, the component expects the answer back.
    const QString answered = answer;
    // Also runs after a failed QueryStatus, and before the release because it needs the instance.
    // The copy taken above keeps the answer whatever this call does to its argument.
    CallConnector([&] { LiveConnector().FinishQuery(answer); });
    ReleaseConnector();
    // A call that failed as a call fails the whole query.
    if (op.failed()) return QString();
    // An unsaved or refused answer leaves path empty and the caller's string untouched.
    if (answerText && !path.isEmpty()) *answerText = answered;
    return path;
}

QString NtsSend(const QStringList& pubCodes)
{
    ConnectorOperation op;
    if (pubCodes.isEmpty()) {
        ShowInfoMsg(ConnectorErrorText(QStringLiteral("국세청에 전송할 발행코드가 없습니다.")));
        return QString();
    }
    bool sendable = CheckXmlText(g_sTrusUserID, QStringLiteral("아이디"));
    for (qsizetype i = 0; sendable && i < pubCodes.size(); ++i)
        sendable = CheckXmlText(pubCodes.at(i), QStringLiteral("발행코드"));
    if (!sendable) {
        ReleaseConnector();
        return QString();
    }
    const QString name = QStringLiteral("NtsSend(") + kNtsOp + QLatin1Char(')');
    const QString request = ntsRequest(pubCodes);
    QString path;
    if (logRequest(request, name + QStringLiteral("_IN"))) {
        qint32 result = 0;
        QString message;
        if (CallConnector([&] { LiveConnector().SendNts(request, kNtsOp, result, message); })) {
            if (result == 1)
                path = SaveXmlLog(message, name + QStringLiteral("_OUT"));
            else
                msg::showBox(message,
                             QStringLiteral("국세청전송실패(오류번호: ") + QString::number(result) + QLatin1Char(')'),
                             msg::vbOKOnly);
        }
    }
    ReleaseConnector();
    // failed() also covers the release just made: a Close that throws turns a saved answer into an
    // empty path.
    return op.failed() ? QString() : path;
}

// ---- log copies ----------------------------------------------------------------

QString XmlLogDir() { return paths::dataPath(QStringLiteral("전자계산서_XML")); }

QString SaveXmlLog(const QString& text, const QString& name)
{
    const QString dir = XmlLogDir();
    // The time stamp resolves only to seconds, so two copies of one operation can want the same
    // name; the loop below settles that.
    const QString base = dir + QLatin1Char('/') + Now().toString(QStringLiteral("yyyyMMdd_HHmmss_")) + name;
    constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (!QDir(dir).exists() && !QDir().mkpath(dir)) {
        logFailure(base + QStringLiteral(".xml"));
        return QString();
    }
    // The copies name the user's trading partners: only the user may read them.
    QFile::setPermissions(dir, kOwnerOnly | QFile::ExeOwner);

    const QByteArray bytes = logBytes(text);
    for (int n = 1; n < 10000; ++n) {
        const QString path = base + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".xml");
        QFile f(path);
        // NewOnly makes the existence test and the creation one step, so a file that appears
        // meanwhile is not overwritten. The first try has no suffix, the second "_2".
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
            // write may only fill a buffer; flush brings a full disk to light here, and the error
            // test after close catches a failure in closing.
            const bool written = f.write(bytes) == bytes.size() && f.flush();
            f.close();
            if (written && f.error() == QFileDevice::NoError) return QFileInfo(path).absoluteFilePath();
            // A half-written copy is removed rather than left looking complete.
            f.remove();
            logFailure(path);
            return QString();
        }
        // Open failed though no such file exists, so the cause is not a taken name and another
        // suffix would not help.
        if (!QFileInfo::exists(path)) {
            logFailure(path);
            return QString();
        }
    }
    logFailure(base + QStringLiteral(".xml"));
    return QString();
}

// ---- codes ----------------------------------------------------------------------

QString MakePubCode(const QString& bizNo, const QString& infix1, const QString& infix2)
{
    // One reading of the clock, so date and time cannot fall on two sides of midnight.
    const QDateTime now = Now();
    ++g_nPubSeq;
    // The counter is raised before use, so the first code of a run ends in "0001"; 4 is a minimum
    // width, and 12345 would give five digits.
    return QStringLiteral("LLVL") + QStringLiteral("02") + bizNo + g_sTrusUserID
           + now.toString(QStringLiteral("yyyyMMdd")) + infix1 + now.toString(QStringLiteral("HHmmss")) + infix2
           + QStringLiteral("%1").arg(g_nPubSeq, 4, 10, QLatin1Char('0'));
}

QString GetDocStatusName(const QString& code)
{
    static const struct { const char* code; const char* name; } kNames[] = {
        {"25", "미등록"}, {"30", "미확인"}, {"35", "미승인"}, {"50", "수신승인"}, {"60", "수신거부"},
        {"65", "취소요청(수신)"}, {"66", "취소요청(발신)"}, {"99", "발행취소"}, {"100", "처리대상확인"},
    };
    for (const auto& n : kNames)
        if (code == QLatin1String(n.code)) return QString::fromUtf8(n.name);
    return code;
}

QString GetNtsStatusName(const QString& code)
{
    static const struct { const char* code; const char* name; } kNames[] = {
        {"00", "전송불가"}, {"10", "미전송"}, {"11", "전송요청"}, {"20", "접수중"},
        {"21", "접수완료'"}, {"30", "전송성공"}, {"40", "전송실패"}, {"50", "전송대상아님"},
    };
    for (const auto& n : kNames)
        if (code == QLatin1String(n.code)) return QString::fromUtf8(n.name);
    return QString();
}

QString GetTaxInvoiceTypeCode(bool taxFree, bool zeroRated)
{
    const QString head = taxFree ? QStringLiteral("03") : QStringLiteral("01");
    // zeroRated counts only under head "01": taxFree with zeroRated gives "03" + "01".
    return head + (head == QLatin1String("01") && zeroRated ? QStringLiteral("02") : QStringLiteral("01"));
}

QString GetPurposeCode(bool claim) { return claim ? QStringLiteral("02") : QStringLiteral("01"); }

namespace {

// Whether a UTF-16 unit may stand in an XML 1.0 document (surrogates are
// judged as pairs by the caller).
bool isXmlUnit(char16_t c)
{
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    return c != 0xFFFE && c != 0xFFFF;
}

// The code point of the first character XML forbids in text; -1 when none.
qint32 firstNonXmlChar(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        // Complete pairs were skipped above, so a surrogate arriving here is a lone one; it is
        // returned as its own value, for example D800.
        if (QChar::isSurrogate(c) || !isXmlUnit(c)) return qint32(c);
    }
    return -1;
}

} // namespace

bool CheckXmlText(const QString& text, const QString& label)
{
    const qint32 bad = firstNonXmlChar(text);
    if (bad < 0) return true;
    // The text as the box can show it: every forbidden character as the replacement mark.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            shown += c;
            shown += text.at(++i);
        } else {
            shown += c.isSurrogate() || !isXmlUnit(c.unicode()) ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    // Four digits at least, in upper case: a form feed, value 12, reads "U+000C".
    const QString code = QStringLiteral("U+%1").arg(bad, 4, 16, QLatin1Char('0')).toUpper();
    msg::showBox(QLatin1Char('[') + label + QStringLiteral(" - ") + shown + QStringLiteral("]에 제한된 특수문자(") + code
                     + QStringLiteral(")가 발견되었습니다.") + kCrLf + kCrLf
                     + QStringLiteral("해당문자를 지운 후 다시 하세요."),
                 QString(), msg::vbOKOnly | msg::vbExclamation);
    return false;
}

bool CheckXmlChars(QString& text, const QString& label)
{
    if (!CheckXmlText(text, label)) return false;
    const auto ask = [&](QChar found, QChar with) {
        const QString q = QLatin1Char('[') + label + QStringLiteral(" - ") + text + QStringLiteral("]에 제한된 특수문자(")
                          + found + QStringLiteral(")가 발견되었습니다.") + kCrLf + kCrLf + QStringLiteral("해당문자를 ")
                          + with + QStringLiteral("로 바꾼후 발행하시겠습니까?");
        return msg::showBox(q, QString(), msg::vbYesNo | msg::vbQuestion) == msg::vbYes;
    };
    // One yes settles both brackets: "a < b > c" becomes "a [ b ] c" after a single question. The
    // second question is thus only for a text with ">" and no "<".
    if (text.contains(QLatin1Char('<'))) {
        if (!ask(QLatin1Char('<'), QLatin1Char('['))) return false;
        text.replace(QLatin1Char('<'), QLatin1Char('['));
        text.replace(QLatin1Char('>'), QLatin1Char(']'));
    }
    if (text.contains(QLatin1Char('>'))) {
        if (!ask(QLatin1Char('>'), QLatin1Char(']'))) return false;
        text.replace(QLatin1Char('>'), QLatin1Char(']'));
    }
    return true;
}

QString XmlEscape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // A single pass over the source, so the ampersand of an entity just written is not escaped
    // again.
    for (QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

void ResetForTests()
{
    g_oEBConnector.reset();
    clearPair();
    g_nPubSeq = 0;
    g_opDepth = 0;
    g_opReported = false;
}

} // namespace modTrusBill
