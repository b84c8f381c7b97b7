/*
 * Hands out relay components through one factory shared by the whole program: setFactory replaces
 * it, Create runs it and passes ownership to the caller, and an empty factory or null result
 * throws.
 */
#include "etax/EB_Connector.h"

#include "core/AppError.h"

namespace connector {

namespace {
Factory g_factory;
}

QString NotInstalledText() { return QStringLiteral("연결 모듈이 설치되어 있지 않습니다."); }

std::unique_ptr<EB_Connector> Create()
{
    // 429: the component cannot be created.
    if (!g_factory) throw AppError(429, NotInstalledText(), QStringLiteral("EB_Connector"));
    std::unique_ptr<EB_Connector> made = g_factory();
    if (!made) throw AppError(429, NotInstalledText(), QStringLiteral("EB_Connector"));
    return made;
}

void setFactory(Factory factory) { g_factory = std::move(factory); }

} // namespace connector
