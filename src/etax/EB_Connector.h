#pragma once
// The TrusBill relay's client component as the relay module sees it: the six
// operations the program calls, in the component's own order. Texts are
// Unicode strings, numbers 32-bit; out arguments are filled by the component.
//
// A call that fails as a call (the component missing, an interface error)
// throws (AppError or another std::exception); the relay module reports it.
// The component itself is a Windows library that cannot run here: the default
// factory throws "연결 모듈이 설치되어 있지 않습니다.", so the program cannot
// reach the relay until a factory of a working component is installed.
#include <QString>
#include <functional>
#include <memory>

class EB_Connector {
public:
    virtual ~EB_Connector() = default;

    // result 1: every invoice accepted; otherwise message is shown.
    virtual void Publish(const QString& request, const QString& opCode, qint32& result, QString& message) = 0;
    // result 1: answer is the status document; otherwise a message to show.
    virtual void QueryStatus(const QString& request, const QString& opCode, qint32 option, qint32& result,
                             QString& answer) = 0;
    // Called once before an instance is dropped.
    virtual void Close() = 0;
    // Called after each status query, whatever its result; nothing is read back.
    virtual void FinishQuery(QString& answer) = 0;
    // result 1: logged in; another positive result comes with a message; 0 or below: refused.
    virtual void Login(const QString& userID, const QString& password, qint32 certFlag, qint32 option,
                       qint32& result, QString& message) = 0;
    // result 1: message is the answer document; otherwise a message to show.
    virtual void SendNts(const QString& request, const QString& opCode, qint32& result, QString& message) = 0;
};

namespace connector {

// Makes a new component instance; throws when none can be made.
using Factory = std::function<std::unique_ptr<EB_Connector>()>;

// A new instance from the installed factory (throws AppError 429 when no
// component is installed).
std::unique_ptr<EB_Connector> Create();
// Installs a factory; an empty one restores the default (no component).
void setFactory(Factory factory);

// The description of the default factory's failure.
QString NotInstalledText();

} // namespace connector
