#include "shell/VersionInfo.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace shell {

QString CompanyName() { return QStringLiteral("벨란Soft"); }
QString ProductName() { return QStringLiteral("타리계산서CS"); }
QString VersionText() { return QStringLiteral(APP_VERSION); }

void ApplyVersionInfo()
{
    QCoreApplication::setOrganizationName(CompanyName());
    QCoreApplication::setApplicationName(ProductName());
    QCoreApplication::setApplicationVersion(VersionText());
}

QTranslator* LoadQtTranslations()
{
    // The program speaks Korean whatever the desktop's language, so Qt's own
    // texts follow it rather than the system locale.
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

} // namespace shell
