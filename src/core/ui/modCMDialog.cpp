/*
 * Wraps the Qt file and colour dialogs and remembers the last picture folder for the whole run.
 * SelectPictureFile and SelectColor work through the CommonDialog they are given and turn a
 * cancelled dialog into a plain value, an empty string or -1. QtCommonDialog shows the real
 * dialogs, converting filters and colour values on the way in and the chosen colour on the way
 * out.
 */
#include "core/ui/modCMDialog.h"

#include "core/ui/Twips.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
// One folder for the whole run, shared by every window's picture dialog.
QString g_sPictureFolder;
}

QString RememberedPictureFolder() { return g_sPictureFolder; }
void SetRememberedPictureFolder(const QString& folder) { g_sPictureFolder = folder; }
QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

// "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg" becomes "Pictures (*.bmp *.jpg)"; further pairs are joined
// with ";;".
QString ToQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes description and patterns in pairs; a last part without a partner is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i);
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // The description carries its own pattern list; the dialog reads the
        // patterns from the parentheses, so write them there in its form.
        const int open = name.indexOf(QLatin1Char('('));
        if (open >= 0) name = name.left(open).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    // A filter without any "|" gives no pair and is passed on unchanged.
    if (out.isEmpty() && !filter.isEmpty()) out << filter;
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> QtCommonDialog::ShowOpen(const QString& title, const QString& initDir, const QString& fileName,
                                                const QString& filter)
{
    QFileDialog dlg(m_owner, title, initDir, ToQtFilter(filter));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty()) {
        const QFileInfo fi(fileName);
        // An absolute path would move the dialog to its own folder, so only the file name is
        // selected and initDir stays in force.
        if (fi.isAbsolute()) dlg.selectFile(fi.fileName());
        else dlg.selectFile(fileName);
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<long> QtCommonDialog::ShowColor(const QString& title, long initialColor)
{
    const QColor c = QColorDialog::getColor(ColorFromWin(initialColor), m_owner, title);
    if (!c.isValid()) return std::nullopt;
    return ColorToWin(c);
}

QString SelectPictureFile(CommonDialog& dlg, const QString& title, const QString& fileName, const QString& filter)
{
    // A remembered folder may have been removed since. The fallback is stored at once, so it
    // remains even when the dialog is cancelled.
    if (g_sPictureFolder.isEmpty() || !QFileInfo(g_sPictureFolder).isDir()) g_sPictureFolder = ProgramFolder();
    const auto chosen = dlg.ShowOpen(title, g_sPictureFolder, fileName, filter.isEmpty() ? kDefaultPictureFilter : filter);
    if (!chosen) return QString();
    const QString path = *chosen;
    // Accepts either separator, whichever comes last: "C:/pics/a.png" leaves "C:/pics". A path
    // without one keeps the folder as it was.
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) g_sPictureFolder = path.left(slash);
    return path;
}

// -1 can stand for a cancelled dialog because ColorToWin gives values from 0 to 0xFFFFFF.
long SelectColor(CommonDialog& dlg, const QString& title, long initialColor)
{
    const auto c = dlg.ShowColor(title, initialColor);
    return c ? *c : -1L;
}
