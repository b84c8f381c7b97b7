/*
 * Plays the e-tax relay in memory, behind the EB_Connector interface. The constructor installs a
 * connector factory, and each connector it makes shares one State with the simulator, so accounts,
 * documents and scripted outcomes carry over from one connector to the next. A call is recorded,
 * checked for its order and possibly made to throw; an operation then takes a scripted answer or
 * has its request XML parsed and run against the stored documents. Processing refuses by throwing
 * a Refusal, which becomes the result code and message of the call. Breaches of the calling order
 * are collected as violations for a test to read.
 */
#include "RelaySimulator.h"

#include "core/AppError.h"
#include "etax/EB_Connector.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <pugixml.hpp>
#include <sstream>

namespace testsupport {

// Owned jointly by the simulator and its live connectors, so a connector that outlives the
// simulator can still write to it. The maps keyed by operation hold one pending entry each:
// scripting the same operation again before it is called replaces the entry.
struct RelaySimulator::State {
    QList<Call> calls;
    QMap<QString, QString> users;
    // A queue, unlike the maps below: results are handed out in the order they were scripted, and
    // the accounts in users decide again once it is empty.
    QList<QPair<qint32, QString>> loginScript;
    QMap<QString, QPair<qint32, QString>> failures;
    QMap<QString, QString> badAnswers;
    QMap<QString, QString> throws;
    // Keyed by pubcode, so a status answer lists its documents in pubcode order, not in the order
    // they were published.
    QMap<QString, Doc> docs;
    QStringList violations;
    int made = 0;
    int live = 0;

    void record(int instance, const QString& op, const QStringList& args) { calls.append({instance, op, args}); }
    void throwIfScripted(const QString& op)
    {
        if (!throws.contains(op)) return;
        // The entry is removed before the throw, so the next call of the same operation goes
        // through.
        const QString description = throws.take(op);
        throw AppError(-2147467259, description, QStringLiteral("EB_Connector"));
    }
};

namespace {

using State = RelaySimulator::State;
using Doc = RelaySimulator::Doc;

// Thrown while a request is processed and caught in SimConnector::operation, which copies both
// fields into the caller's out parameters; callers of the connector see a result code, not an
// exception.
struct Refusal {
    qint32 result;
    QString message;
};

// pugixml leaves unknown entity references and "<" in attribute values alone;
// the relay does not.
void checkLexically(const QString& text)
{
    // Anchored at the ampersand and tried on a window of 12 characters, enough for the longest
    // plain reference, such as &#x10FFFF; with its 10.
    static const QRegularExpression ref(QStringLiteral("^&(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);"));
    bool inTag = false;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('&') && !ref.match(QStringView(text).mid(i, 12)).hasMatch())
            throw Refusal{-2, QStringLiteral("XML 문서 오류: '&' (%1)").arg(i)};
        // Quotes count only inside a tag: an apostrophe in running text opens nothing, and a ">"
        // within a quoted attribute value does not end the tag.
        if (!inTag) {
            if (c == QLatin1Char('<')) inTag = true;
        } else if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else if (c == QLatin1Char('<')) throw Refusal{-2, QStringLiteral("XML 문서 오류: '<' (%1)").arg(i)};
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            inTag = false;
        }
    }
}

// A well-formed document by a strict parser: characters XML forbids (control
// characters, U+FFFE, U+FFFF, also as character references), undeclared
// entities and misplaced markup are refused, as the relay refuses them. Qt's
// reader lets a lone surrogate pass, so that is looked for here.
void checkWellFormed(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Skips the low half of a valid pair; the loop's own step then moves past it. Without
            // this the low half would be taken for a lone surrogate.
            ++i;
            continue;
        }
        if (c.isSurrogate()) throw Refusal{-2, QStringLiteral("XML 문서 오류: 짝 없는 서로게이트 (%1)").arg(i)};
    }
    // The reader reports atEnd after an error too, so the loop stops at the first fault and the
    // error is looked at once afterwards.
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) reader.readNext();
    if (reader.hasError())
        throw Refusal{-2, QStringLiteral("XML 문서 오류: %1 (%2:%3)")
                              .arg(reader.errorString())
                              .arg(reader.lineNumber())
                              .arg(reader.columnNumber())};
}

// Parses a request into doc; the Unicode text's declaration is of no account.
pugi::xml_node parseRequest(pugi::xml_document& doc, const QString& text)
{
    // Both checks work on the Unicode text and must come before the conversion: toUtf8 replaces a
    // lone surrogate, which would then go unnoticed. The returned node is only a handle into doc,
    // so the caller has to keep doc alive while using it.
    checkLexically(text);
    checkWellFormed(text);
    const QByteArray utf8 = text.toUtf8();
    const pugi::xml_parse_result r = doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default,
                                                     pugi::encoding_utf8);
    // The offset here counts UTF-8 bytes, while the positions in the messages of checkLexically
    // count QString characters.
    if (!r) throw Refusal{-2, QStringLiteral("XML 문서 오류: %1 (%2)").arg(QString::fromUtf8(r.description())).arg(r.offset)};
    pugi::xml_node root = doc.child("ebconnector_rule");
    if (!root) throw Refusal{-2, QStringLiteral("XML 문서 오류: ebconnector_rule")};
    return root;
}

// pugixml answers a missing attribute or element with an empty string, so these three helpers
// cannot tell "absent" from "empty"; where that matters the node itself must be tested.
QString attr(pugi::xml_node n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }
QString text(pugi::xml_node n) { return QString::fromUtf8(n.text().get()); }
QString textAt(pugi::xml_node n, const char* path)
{
    return QString::fromUtf8(n.first_element_by_path(path).text().get());
}

void checkUser(pugi::xml_node root, const QString& user)
{
    if (attr(root.child("info"), "userid") != user) throw Refusal{-4, QStringLiteral("사용자 정보가 일치하지 않습니다.")};
}

QString answerDocument(const std::function<void(pugi::xml_node)>& fill)
{
    pugi::xml_document doc;
    // The declaration names euc-kr, but the document is written as UTF-8 and read back into a
    // QString. The answer is therefore Unicode text that merely carries the label, and a reader
    // must not decode it by that label.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "euc-kr";
    fill(doc.append_child("ebconnector_rule").append_child("result"));
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

void setAttr(pugi::xml_node n, const char* name, const QString& v) { n.append_attribute(name) = v.toUtf8().constData(); }

// A document seeded without a suppid is visible to every user; a published one belongs to the user
// who published it.
bool visibleTo(const Doc& d, const QString& user) { return d.suppid.isEmpty() || d.suppid == user; }

// Every condition is checked before a document is looked at, so a faulty request is refused with
// -5 even when nothing would match. A valid request that matches nothing gets a result element
// without data.
QString statusAnswer(State& s, pugi::xml_node root, const QString& user)
{
    const pugi::xml_node cond = root.child("condition");
    const pugi::xml_node date = cond.child("date");
    const QString from = attr(date, "from"), to = attr(date, "to");
    const QString pubtype = text(cond.child("pubtype")), docstatus = text(cond.child("docstatus"));
    const QString coregno = text(cond.child("coregno")), taxkind = text(cond.child("taxkind"));
    static const QRegularExpression ymd(QStringLiteral("^\\d{8}$"));
    static const QMap<QString, QString> kTypeOfKind{{QStringLiteral("T"), QStringLiteral("0101")},
                                                    {QStringLiteral("Z"), QStringLiteral("0102")},
                                                    {QStringLiteral("N"), QStringLiteral("0301")}};
    // Only builds the Refusal; the throw stands at each check.
    const auto bad = [](const char* what) { return Refusal{-5, QStringLiteral("조회 조건이 올바르지 않습니다: ") + QLatin1String(what)}; };
    if (!cond || attr(cond, "spage") != QLatin1String("1")) throw bad("condition");
    if (!ymd.match(from).hasMatch() || !ymd.match(to).hasMatch()) throw bad("date");
    if (!QStringList{"TOT", "S", "R", "RS", "RR"}.contains(pubtype)) throw bad("pubtype");
    if (!QStringList{"01", "30", "35", "50", "60", "65", "99"}.contains(docstatus)) throw bad("docstatus");
    if (text(cond.child("docspec")) != QLatin1String("02")) throw bad("docspec");
    if (!taxkind.isEmpty() && !kTypeOfKind.contains(taxkind)) throw bad("taxkind");
    // Both elements must be present even when empty: an empty one means no filter, a missing one
    // is refused.
    if (!cond.child("coregno") || !cond.child("taxkind")) throw bad("coregno/taxkind");

    return answerDocument([&](pugi::xml_node result) {
        for (const Doc& d : std::as_const(s.docs)) {
            // Dates are compared as strings, which orders yyyyMMdd correctly. Both ends are
            // included: from 20240501 to 20240531 keeps a signdate of 20240531 and drops 20240601.
            if (!visibleTo(d, user) || d.signdate < from || d.signdate > to) continue;
            // "TOT" here and "01" for docstatus switch their filter off; other values must equal
            // the document's own.
            if (pubtype != QLatin1String("TOT") && d.pubtype != pubtype) continue;
            if (docstatus != QLatin1String("01") && d.status != docstatus) continue;
            if (!coregno.isEmpty() && d.coregno != coregno) continue;
            // For example, taxkind "Z" keeps only documents whose typeCode is 0102.
            if (!taxkind.isEmpty() && d.typeCode != kTypeOfKind.value(taxkind)) continue;
            pugi::xml_node n = result.append_child("data");
            setAttr(n, "pubcode", d.pubcode);
            setAttr(n, "pubdate", d.pubdate);
            setAttr(n, "signdate", d.signdate);
            setAttr(n, "coname", d.coname);
            setAttr(n, "coregno", d.coregno);
            setAttr(n, "itemname1", d.itemname1);
            setAttr(n, "supprice", d.supprice);
            setAttr(n, "tax", d.tax);
            setAttr(n, "status", d.status);
            setAttr(n, "nts", d.nts);
            setAttr(n, "reason", d.reason);
        }
    });
}

QString ntsAnswer(State& s, pugi::xml_node root, const QString& user)
{
    QStringList codes;
    for (pugi::xml_node n : root.child("nts").children("data")) codes << attr(n, "pubcode");
    if (codes.isEmpty()) throw Refusal{5, QStringLiteral("전송할 발행코드가 없습니다.")};
    // All codes are checked before any document changes, so one unknown or foreign code refuses
    // the whole request. It also ensures that the lookup by operator[] below inserts no blank
    // document.
    for (const QString& code : codes)
        if (!s.docs.contains(code) || !visibleTo(s.docs[code], user))
            throw Refusal{5, QStringLiteral("발행코드를 찾을 수 없습니다: ") + code};
    return answerDocument([&](pugi::xml_node result) {
        for (const QString& code : codes) {
            Doc& d = s.docs[code];
            // Only "10" moves on, to "11"; any other state stays and is reported as it is. A code
            // listed twice is answered twice, both times with "11" if it started at "10".
            if (d.nts == QLatin1String("10")) d.nts = QStringLiteral("11");
            pugi::xml_node n = result.append_child("data");
            setAttr(n, "pubcode", code);
            setAttr(n, "nts", d.nts);
        }
    });
}

void publish(State& s, pugi::xml_node root, const QString& user)
{
    if (attr(root.child("info"), "systemcode") != QLatin1String("LLVL"))
        throw Refusal{-4, QStringLiteral("시스템 코드가 올바르지 않습니다.")};
    // New documents are gathered here and stored only after the last one has passed, so a refusal
    // midway publishes none of them.
    QList<Doc> made;
    QSet<QString> seen;
    for (pugi::xml_node data : root.child("ebill").children("data")) {
        Doc d;
        d.pubcode = attr(data, "pubcode");
        if (d.pubcode.isEmpty()) throw Refusal{6, QStringLiteral("발행코드가 없습니다.")};
        // docs catches a code published or seeded earlier, seen catches one repeated within this
        // request.
        if (s.docs.contains(d.pubcode) || seen.contains(d.pubcode))
            throw Refusal{6, QStringLiteral("이미 발행된 발행코드입니다: ") + d.pubcode};
        seen.insert(d.pubcode);
        if (attr(data, "suppid") != user) throw Refusal{-4, QStringLiteral("공급자 아이디가 일치하지 않습니다.")};
        const pugi::xml_node inv = data.child("TaxInvoice");
        if (!inv) throw Refusal{7, QStringLiteral("세금계산서 문서가 없습니다: ") + d.pubcode};
        d.suppid = user;
        d.pubdate = textAt(inv, "TaxInvoiceDocument/IssueDateTime");
        // Cut to the day, since the status query compares eight digits: 20240520120000 becomes
        // 20240520.
        d.signdate = textAt(inv, "ExchangedDocument/IssueDateTime").left(8);
        d.typeCode = textAt(inv, "TaxInvoiceDocument/TypeCode");
        d.coname = textAt(inv, "TaxInvoiceTradeSettlement/InvoiceeParty/NameText");
        d.coregno = textAt(inv, "TaxInvoiceTradeSettlement/InvoiceeParty/ID");
        d.supprice = textAt(inv, "TaxInvoiceTradeSettlement/SpecifiedMonetarySummation/ChargeTotalAmount");
        d.tax = textAt(inv, "TaxInvoiceTradeSettlement/SpecifiedMonetarySummation/TaxTotalAmount");
        if (d.tax.isEmpty()) d.tax = QStringLiteral("0");
        d.itemname1 = textAt(inv, "TaxInvoiceTradeLineItem/NameText");
        made.append(d);
    }
    for (const Doc& d : made) s.docs.insert(d.pubcode, d);
}

// One connector session: a single Login, a single operation, then Close before destruction.
// Departures from this are noted in violations and the call mostly goes on; an operation without a
// login is refused as well.
class SimConnector final : public EB_Connector {
public:
    SimConnector(std::shared_ptr<State> s, int id) : m_s(std::move(s)), m_id(id) { ++m_s->live; }
    ~SimConnector() override
    {
        --m_s->live;
        if (!m_closed) m_s->violations << QStringLiteral("instance %1 dropped without Close").arg(m_id);
    }

    void Login(const QString& userID, const QString& password, qint32 certFlag, qint32 option, qint32& result,
               QString& message) override
    {
        enter(QStringLiteral("Login"), {userID, password, QString::number(certFlag), QString::number(option)});
        if (m_loginSeen) m_s->violations << QStringLiteral("instance %1 logged in twice").arg(m_id);
        m_loginSeen = true;
        // A result scripted through failNext comes before the login queue and the accounts, and
        // returns without setting m_user.
        if (scripted(QStringLiteral("Login"), result, message)) return;
        if (!m_s->loginScript.isEmpty()) {
            const auto [r, m] = m_s->loginScript.takeFirst();
            result = r;
            message = m;
        } else if (!m_s->users.contains(userID)) {
            result = 3;
            message = RelaySimulator::UnknownUserText();
        } else if (m_s->users.value(userID) != password) {
            result = 2;
            message = RelaySimulator::WrongPasswordText();
        } else {
            result = 1;
            message.clear();
        }
        // m_user is what later operations take as proof of a login. A queued result of 1 sets it
        // even for an id that addUser never registered.
        if (result == 1) m_user = userID;
    }

    void QueryStatus(const QString& request, const QString& opCode, qint32 option, qint32& result,
                     QString& answer) override
    {
        enter(QStringLiteral("QueryStatus"), {request, opCode, QString::number(option)});
        // Set before the operation runs, so FinishQuery is in order after a refused query too.
        m_queried = true;
        operation(QStringLiteral("SER_S2"), opCode, request, result, answer,
                  [this](pugi::xml_node root) { return statusAnswer(*m_s, root, m_user); });
    }

    void FinishQuery(QString& answer) override
    {
        enter(QStringLiteral("FinishQuery"), {answer});
        if (!m_queried) m_s->violations << QStringLiteral("instance %1: FinishQuery without a query").arg(m_id);
    }

    void SendNts(const QString& request, const QString& opCode, qint32& result, QString& message) override
    {
        enter(QStringLiteral("SendNts"), {request, opCode});
        operation(QStringLiteral("NTS_SND"), opCode, request, result, message,
                  [this](pugi::xml_node root) { return ntsAnswer(*m_s, root, m_user); });
    }

    void Publish(const QString& request, const QString& opCode, qint32& result, QString& message) override
    {
        enter(QStringLiteral("Publish"), {request, opCode});
        operation(QStringLiteral("PUB_NL_V3"), opCode, request, result, message, [this](pugi::xml_node root) {
            publish(*m_s, root, m_user);
            return QString();
        });
    }

    void Close() override
    {
        // If Close is scripted to throw, enter leaves before m_closed is set, and the destructor
        // then reports the connector as dropped without Close.
        enter(QStringLiteral("Close"), {});
        m_closed = true;
    }

private:
    // Records the call, checks the calling order and throws when scripted.
    void enter(const QString& op, const QStringList& args)
    {
        // Recorded before the scripted throw, so a call that fails this way still appears in the
        // list of calls.
        m_s->record(m_id, op, args);
        if (m_closed) m_s->violations << QStringLiteral("instance %1: %2 after Close").arg(m_id).arg(op);
        m_s->throwIfScripted(op);
    }

    bool scripted(const QString& op, qint32& result, QString& message)
    {
        // A scripted failure goes first. With both kinds pending for one operation, the first call
        // gets the failure and the second the prepared answer, which is reported with result 1, as
        // a success.
        if (m_s->failures.contains(op)) {
            std::tie(result, message) = m_s->failures.take(op);
            return true;
        }
        if (m_s->badAnswers.contains(op)) {
            result = 1;
            message = m_s->badAnswers.take(op);
            return true;
        }
        return false;
    }

    void operation(const QString& expectedOp, const QString& opCode, const QString& request, qint32& result,
                   QString& out, const std::function<QString(pugi::xml_node)>& run)
    {
        // A second operation is noted but still carried out.
        if (m_operations++ > 0) m_s->violations << QStringLiteral("instance %1: a second operation").arg(m_id);
        // Checked before the scripts, so an operation without a login does not use up a scripted
        // outcome.
        if (m_user.isEmpty()) {
            m_s->violations << QStringLiteral("instance %1: an operation without a login").arg(m_id);
            result = -10;
            out = RelaySimulator::NotLoggedInText();
            return;
        }
        // Scripts are kept under the method names, such as "SendNts", not under the operation
        // codes, such as "NTS_SND".
        if (scripted(expectedOp == QLatin1String("SER_S2") ? QStringLiteral("QueryStatus")
                     : expectedOp == QLatin1String("NTS_SND") ? QStringLiteral("SendNts")
                                                               : QStringLiteral("Publish"),
                     result, out))
            return;
        try {
            if (opCode != expectedOp) throw Refusal{-3, QStringLiteral("지원하지 않는 요청입니다: ") + opCode};
            pugi::xml_document doc;
            const pugi::xml_node root = parseRequest(doc, request);
            checkUser(root, m_user);
            out = run(root);
            result = 1;
        } catch (const Refusal& r) {
            result = r.result;
            out = r.message;
        }
    }

    std::shared_ptr<State> m_s;
    int m_id;
    QString m_user;
    bool m_loginSeen = false;
    bool m_queried = false;
    bool m_closed = false;
    int m_operations = 0;
};

} // namespace

RelaySimulator::RelaySimulator() : m_state(std::make_shared<State>())
{
    // The factory holds the state weakly, so it does not keep it alive by itself; once the last
    // owner is gone it returns null.
    std::weak_ptr<State> weak = m_state;
    connector::setFactory([weak]() -> std::unique_ptr<EB_Connector> {
        const std::shared_ptr<State> s = weak.lock();
        if (!s) return nullptr;
        // Numbers start at 1. A creation scripted to throw still uses up its number and leaves a
        // "new" entry, but does not raise the count of live instances.
        const int id = ++s->made;
        s->record(id, QStringLiteral("new"), {});
        s->throwIfScripted(QStringLiteral("new"));
        return std::make_unique<SimConnector>(s, id);
    });
}

RelaySimulator::~RelaySimulator() { connector::setFactory(nullptr); }

void RelaySimulator::addUser(const QString& id, const QString& password) { m_state->users.insert(id, password); }
void RelaySimulator::scriptLogin(qint32 result, const QString& message) { m_state->loginScript.append({result, message}); }
// Takes effect for Login, QueryStatus, SendNts and Publish, as does answerNext; throwNext also
// reaches "new", FinishQuery and Close.
void RelaySimulator::failNext(const QString& op, qint32 result, const QString& message)
{
    m_state->failures.insert(op, {result, message});
}
void RelaySimulator::answerNext(const QString& op, const QString& text) { m_state->badAnswers.insert(op, text); }
void RelaySimulator::throwNext(const QString& op, const QString& description) { m_state->throws.insert(op, description); }
// Stored unchecked, and replaces a document with the same pubcode.
void RelaySimulator::seed(const Doc& doc) { m_state->docs.insert(doc.pubcode, doc); }

// Refers to the live list: it grows with later calls and is emptied by clearCalls, so keep a copy
// to compare against.
const QList<RelaySimulator::Call>& RelaySimulator::calls() const { return m_state->calls; }
QList<RelaySimulator::Call> RelaySimulator::callsOf(const QString& op) const
{
    QList<Call> out;
    for (const Call& c : m_state->calls)
        if (c.op == op) out << c;
    return out;
}
QStringList RelaySimulator::ops() const
{
    QStringList out;
    for (const Call& c : m_state->calls) out << c.op;
    return out;
}
// Violations, documents and the instance numbering stay as they are.
void RelaySimulator::clearCalls() { m_state->calls.clear(); }
const QMap<QString, RelaySimulator::Doc>& RelaySimulator::docs() const { return m_state->docs; }
QStringList RelaySimulator::violations() const { return m_state->violations; }
int RelaySimulator::liveInstances() const { return m_state->live; }

QString RelaySimulator::WrongPasswordText() { return QStringLiteral("비밀번호가 일치하지 않습니다."); }
QString RelaySimulator::UnknownUserText() { return QStringLiteral("등록되지 않은 아이디입니다."); }
QString RelaySimulator::NotLoggedInText() { return QStringLiteral("로그인 후 사용하십시오."); }

} // namespace testsupport
