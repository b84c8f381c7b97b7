#pragma once
// A TrusBill relay that runs here, behind the connector seam, for tests only
// (the shipped program has no way to mark an invoice as issued without the
// real component). Installing it replaces the connector factory; it records
// every instance and call, logs users in against its own user table, keeps
// the published documents with their statuses, and answers the status query
// and the transmission as the relay does. Tests script failures, bad answers
// and calls that throw, seed documents, and read the protocol faults of the
// caller (a call after Close, a second operation on one instance, an operation
// without a login, an instance dropped without Close).
//
// Requests are parsed strictly: a request must be a well-formed XML 1.0
// document by a strict parser (Qt's stream reader: no character XML forbids,
// no undeclared entity), and besides pugixml's checks, a bare "&" and a "<"
// inside an attribute value are refused.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace testsupport {

class RelaySimulator {
public:
    struct Call {
        int instance = 0;   // 1, 2 … in the order the instances were made
        QString op;         // "new", "Login", "QueryStatus", "FinishQuery", "SendNts", "Publish", "Close"
        QStringList args;   // the in arguments as text, in order
    };

    // One document the relay keeps, as the status answer lists it.
    struct Doc {
        QString pubcode;
        QString pubdate;     // 작성일자, yyyymmdd
        QString signdate;    // 발행일자, yyyymmdd
        QString coname;
        QString coregno;
        QString itemname1;
        QString supprice;
        QString tax;
        QString status = QStringLiteral("30");
        QString nts = QStringLiteral("10");
        QString reason;
        QString typeCode = QStringLiteral("0101");
        QString pubtype = QStringLiteral("S");
        QString suppid;      // the relay user who published it; "" for any
    };

    RelaySimulator();
    ~RelaySimulator();
    RelaySimulator(const RelaySimulator&) = delete;
    RelaySimulator& operator=(const RelaySimulator&) = delete;

    void addUser(const QString& id, const QString& password);
    // The next logins answer these results, in order, whatever the user table says.
    void scriptLogin(qint32 result, const QString& message = QString());
    // The next call of op answers result and message (answer) without doing anything.
    void failNext(const QString& op, qint32 result, const QString& message);
    // The next call of op answers result 1 with this text (a bad answer).
    void answerNext(const QString& op, const QString& text);
    // The next call of op ("new" for making an instance) throws with this description.
    void throwNext(const QString& op, const QString& description);
    void seed(const Doc& doc);

    const QList<Call>& calls() const;
    QList<Call> callsOf(const QString& op) const;
    // "new", "Login" … in call order.
    QStringList ops() const;
    void clearCalls();
    const QMap<QString, Doc>& docs() const;
    QStringList violations() const;
    int liveInstances() const;

    // The relay's own messages.
    static QString WrongPasswordText();    // result 2
    static QString UnknownUserText();      // result 3
    static QString NotLoggedInText();      // result -10

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace testsupport
