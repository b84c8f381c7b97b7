/*
 * Keeps the background of the main window's client area: the colour and logo are read from the
 * settings into module globals, painted onto one image and set as the area's brush. LoadMainBG
 * fills the globals and ReDrawMainBG paints from them, so a change to the stored logo or colour
 * shows only after a load or an update of the globals, followed by a redraw. ChangeMainBG carries
 * out the menu commands in that order: save, refresh the globals, redraw. Sizes are worked out in
 * twips and turned back into pixels when drawing.
 */
#include "shell/modCompileEnv.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modCMDialog.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QBrush>
#include <QFileInfo>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

namespace shell {

// True only while g_oMainBGPicture holds a picture that was read successfully; ReDrawMainBG and
// FreeMainBG go by this flag and not by the image.
bool g_bMainBGLoaded = false;
int g_nMainBGLayout = 0;
QImage g_oMainBGPicture;
long g_nMainBGWidth = 0;
long g_nMainBGHeight = 0;
long g_nMainBGBackColor = kDefaultMainBGColor;

namespace {

const QString kUnit = QStringLiteral("modCompileEnv");

QString getBG(const QString& key, const QString& def) { return settings::GetSetting(kMainBGApp, kMainBGSection, key, def); }
bool saveBG(const QString& key, const QString& value) { return settings::SaveSetting(kMainBGApp, kMainBGSection, key, value); }

// A stored value that is not a whole number, blank text included, gives the default colour, so
// callers need no check of their own.
long storedColor()
{
    bool ok = false;
    const long c = getBG(kMainBGColorKey, QString::number(kDefaultMainBGColor)).trimmed().toLong(&ok);
    return ok ? c : kDefaultMainBGColor;
}

// Records the colour before setting the brush, because ReDrawMainBG paints from the global. The
// plain brush replaces a rendered logo, which comes back only with the next ReDrawMainBG.
void applyBackColor(QMdiArea& client, long color)
{
    g_nMainBGBackColor = color;
    client.setBackground(QBrush(ColorFromWin(color)));
}

} // namespace

QString DefaultMainBGPath() { return paths::installDataDir() + QStringLiteral("/Image/mainbg.jpg"); }

void LoadMainBG(QMdiArea& client, bool setEditionMenu)
{
    const auto report = [](const std::exception& e) {
        ReportError(e, QStringLiteral("LoadMainBG"), UnitKind::Module, kUnit);
    };
    // The menu text and the colour are trapped separately, so a failure in the first is reported
    // and the colour is still applied.
    try {
        if (setEditionMenu && BuildEdition == QLatin1String("NIMBA"))
            if (auto* item = client.window()->findChild<QAction*>(QStringLiteral("mnuHomePage")))
                item->setText(QStringLiteral(" 제품구매(&H) "));
    } catch (const std::exception& e) { report(e); }
    try {
        applyBackColor(client, storedColor());
    } catch (const std::exception& e) { report(e); }

    // Cleared before the path is looked at: each early return below then leaves the state "no
    // picture", and the layout global keeps its former value.
    g_bMainBGLoaded = false;
    const QString path = getBG(kMainBGPathKey, DefaultMainBGPath());
    // A missing or unreadable picture is no error: the colour alone shows.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    QImage picture(path);
    if (picture.isNull()) return;
    g_oMainBGPicture = picture;
    g_nMainBGWidth = PxToTwips(picture.width());
    g_nMainBGHeight = PxToTwips(picture.height());
    g_bMainBGLoaded = true;
    bool ok = false;
    const int layout = getBG(kMainBGLayoutKey, QStringLiteral("0")).trimmed().toInt(&ok);
    // Only 0 and 1 are layouts; a stored 2, -1 or text that is no number falls back to tiling.
    g_nMainBGLayout = (ok && layout >= 0 && layout <= 1) ? layout : 0;
}

// Works from its arguments alone and touches no module state, so it can be called for a size and
// picture that are not on screen.
QImage RenderMainBG(const QSize& size, long backColor, const QImage& picture, int layout)
{
    // An empty area still gets a canvas of 1 by 1 pixel, since QPainter cannot paint on a null
    // image.
    QImage canvas(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas.fill(ColorFromWin(backColor));
    // This return also protects the tiling loops below: a picture that is not null is at least one
    // pixel wide and high, so their steps are never zero.
    if (picture.isNull()) return canvas;
    QPainter p(&canvas);
    const long cw = PxToTwips(size.width()), ch = PxToTwips(size.height());
    const long pw = PxToTwips(picture.width()), ph = PxToTwips(picture.height());
    // Centred: an area 300 pixels wide with a picture of 400 gives an offset of -50, so 50 pixels
    // are lost on each side.
    if (layout == 1) {
        // Integer division toward zero: a picture larger than the area is cut evenly.
        p.drawImage(int(((cw - pw) / 2) / kTwipsPerPixel), int(((ch - ph) / 2) / kTwipsPerPixel), picture);
    } else {
        // Tiles start at the top left corner: for a width of 250 pixels and a picture of 100 they
        // stand at 0, 100 and 200, the last one cut by the canvas edge.
        for (long x = 0; x <= cw; x += pw)
            for (long y = 0; y <= ch; y += ph)
                p.drawImage(int(x / kTwipsPerPixel), int(y / kTwipsPerPixel), picture);
    }
    return canvas;
}

void ReDrawMainBG(QMdiArea& client)
{
    try {
        if (client.window()->isMinimized()) return;
        // Without a picture the colour alone shows at once (a removed logo
        // does not linger until the next start).
        if (!g_bMainBGLoaded) {
            applyBackColor(client, g_nMainBGBackColor);
            return;
        }
        // The canvas has the viewport's size at this moment. After a resize it must be rendered
        // again, or the brush would repeat or cut the old image.
        const QImage canvas = RenderMainBG(client.viewport()->size(), g_nMainBGBackColor, g_oMainBGPicture, g_nMainBGLayout);
        client.setBackground(QBrush(QPixmap::fromImage(canvas)));
        client.viewport()->update();
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("ReDrawMainBG"), UnitKind::Module, kUnit);
    }
}

// Drops only the picture; colour, layout and the size globals stay as they are, and the area keeps
// its brush until the next redraw.
void FreeMainBG()
{
    if (!g_bMainBGLoaded) return;
    g_bMainBGLoaded = false;
    g_oMainBGPicture = QImage();
}

// Changes the running state without saving it; ChangeMainBG writes the setting. A window not yet
// visible only gets the new value, for its next redraw.
void SetMainBGLayout(int layout, QMdiArea& client)
{
    g_nMainBGLayout = layout;
    if (client.window()->isVisible()) ReDrawMainBG(client);
}

void ChangeMainBG(int command, QMdiArea& client)
{
    QtCommonDialog dialogs(client.window());
    ChangeMainBG(command, client, dialogs);
}

// Commands 1 and 2 set the layout, 3 to 5 the logo (choose, none, default), 6 and 7 the colour
// (choose, default). A cancelled choice, or a command whose result is already in force, returns
// before anything is saved.
void ChangeMainBG(int command, QMdiArea& client, CommonDialog& dialogs)
{
    QString newPath;
    long newColor = -1;
    const QString stored = getBG(kMainBGPathKey, DefaultMainBGPath());
    switch (command) {
    case 1:
    case 2: {
        const int layout = command - 1;
        if (g_nMainBGLayout == layout) return;
        SetMainBGLayout(layout, client);
        saveBG(kMainBGLayoutKey, QString::number(layout));
        return;
    }
    case 3:
        newPath = SelectPictureFile(dialogs, QStringLiteral("메인 Logo이미지 선택"), stored);
        if (newPath.isEmpty()) return;
        break;
    case 4:
        if (stored.isEmpty()) return;
        newPath = QString();
        break;
    case 5:
        if (stored == DefaultMainBGPath()) return;
        newPath = DefaultMainBGPath();
        break;
    case 6:
        newColor = SelectColor(dialogs, QStringLiteral("배경색상 선택"), storedColor());
        if (newColor == -1) return;
        break;
    case 7:
        if (storedColor() == kDefaultMainBGColor) return;
        newColor = kDefaultMainBGColor;
        break;
    default:
        return;
    }

    // The path is saved first because LoadMainBG reads it back from the settings. Freeing before
    // that releases the old picture even when the new path yields none.
    if (command >= 3 && command <= 5) {
        saveBG(kMainBGPathKey, newPath);
        FreeMainBG();
        LoadMainBG(client, false);
        ReDrawMainBG(client);
        return;
    }

    saveBG(kMainBGColorKey, QString::number(newColor));
    // With tiling the user is told that the colour will not show behind the logo; it is saved and
    // applied all the same, ready for a centred or removed logo.
    if (g_nMainBGLayout == 0)
        ShowInfoMsg(QStringLiteral("로고가 타일형으로 배치되어 있으면 배경색이 적용되지 않습니다.\r\n\r\n"
                                   "가운데 배치 또는 로고를 없앨 경우만 적용됩니다."));
    applyBackColor(client, newColor);
    ReDrawMainBG(client);
}

} // namespace shell
