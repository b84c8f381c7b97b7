#pragma once
// How the program tells a connection that finds no server at its address:
// 127.0.0.1 over TCP (a LoopbackProxy that refuses connections, as the
// address of a server that has stopped does).
#include <QString>

namespace testsupport {

// The client library's words, then the program's, as one line.
inline QString noServerText()
{
    return QString::fromUtf8("Can't connect to server on '127.0.0.1' (115)\r\n\r\n"
                             "데이터베이스 서버에 접속할 수 없습니다.\r\n\r\n"
                             "인터넷이 연결되어 있는지 확인 해 주세요.\r\n\r\n"
                             "인터넷이 연결되어 있다면 방화벽이나 각종 스파이웨어 차단 프로그램이 가동중인지 확인해 주세요.\r\n"
                             "관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 있습니다.");
}

// As the cause of a failure a window tells: "Error 2002 (…)".
inline QString noServerCause() { return QStringLiteral("Error 2002 (") + noServerText() + QLatin1Char(')'); }

// As the query layer's own box shows it, when no command tells it.
inline QString noServerBox() { return QStringLiteral("Error 2002 ") + noServerText(); }

} // namespace testsupport
