/*
 * Checks the picture and colour behind the main window's MDI area: loading them from the settings,
 * drawing them tiled or centred, and changing them through numbered commands. LoadMainBG fills a
 * set of globals from the settings, ReDrawMainBG turns those into the area's background brush, and
 * ChangeMainBG stores a choice and applies it. Since the globals outlive a test, the fixture
 * resets them and points the installation folder at an empty one. File and colour dialogs are
 * scripted, and most results are read back as pixels.
 */
#include "ScriptedDialog.h"
#include "ScriptedPresenter.h"

#include "core/ui/Twips.h"
#include "core/ui/modCMDialog.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "shell/modCompileEnv.h"

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <gtest/gtest.h>

using namespace shell;
using testsupport::presenter;
using testsupport::ScriptedDialog;

namespace {

const QColor kRed(255, 0, 0);
// Converted from the program's own default, so expected and drawn colour pass through the same
// conversion.
const QColor kGrey = ColorFromWin(kDefaultMainBGColor);

// Gives each test a shown window of fixed size, no loaded picture, tiled layout, the default
// colour and an installation folder without a logo.
class MainBackground : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeMainBG();
        g_nMainBGLayout = 0;
        g_nMainBGBackColor = kDefaultMainBGColor;
        install = paths::dataDir() + QStringLiteral("/install");
        QDir().mkpath(install);
        // The folder has just been made and holds no Image subfolder, so no default logo is found
        // unless a test puts one there or lifts the override.
        paths::setInstallDataDirOverride(install);
        // The main window takes ownership of its central widget, so area is a plain pointer that
        // must not be deleted here.
        win.setCentralWidget(area = new QMdiArea);
        win.resize(320, 240);
        win.show();
    }
    void TearDown() override
    {
        FreeMainBG();
        // The override applies to the whole process; left set, it would send later tests to this
        // folder.
        paths::setInstallDataDirOverride(QString());
    }

    // A picture file of w × h pixels in one colour.
    QString picture(const QString& name, int w, int h, const QColor& c = kRed)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        const QString path = paths::dataDir() + QLatin1Char('/') + name;
        // PNG keeps colours exactly, which the pixel comparisons rely on.
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    void store(const QString& key, const QString& value) { settings::SaveSetting(kMainBGApp, kMainBGSection, key, value); }
    // The fallback text separates a key that was never written from one stored as the empty
    // string; a removed logo is the second kind.
    QString stored(const QString& key) { return settings::GetSetting(kMainBGApp, kMainBGSection, key, QStringLiteral("<none>")); }
    // What the client area shows.
    QImage shown() const
    {
        // A solid brush has no image, so one of the viewport's size is filled with its colour. A
        // texture brush hands over its picture, and the tests can read pixels the same way in both
        // cases.
        const QBrush b = area->background();
        if (b.style() == Qt::SolidPattern) {
            QImage img(area->viewport()->size(), QImage::Format_RGB32);
            img.fill(b.color());
            return img;
        }
        return b.textureImage().isNull() ? b.texture().toImage() : b.textureImage();
    }

    QString install;
    QMainWindow win;
    QMdiArea* area = nullptr;
};

TEST_F(MainBackground, WithoutSettingsOrDefaultLogoOnlyTheColourShows)
{
    LoadMainBG(*area, true);
    EXPECT_FALSE(g_bMainBGLoaded);
    ReDrawMainBG(*area);
    const QImage img = shown();
    EXPECT_EQ(img.pixelColor(0, 0), kGrey);
    EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() - 1), kGrey);
}

TEST_F(MainBackground, DefaultLogoOfTheInstallationIsUsed)
{
    QDir().mkpath(install + QStringLiteral("/Image"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(kRed);
    ASSERT_TRUE(img.save(install + QStringLiteral("/Image/mainbg.jpg"), "JPG"));
    LoadMainBG(*area, true);
    EXPECT_TRUE(g_bMainBGLoaded);
    // The width is kept in twips, 15 to the pixel, so 8 pixels give 120. No pixel colour is
    // compared, as JPEG does not keep colours exactly.
    EXPECT_EQ(g_nMainBGWidth, 8 * 15);
}

TEST_F(MainBackground, ShippedDefaultLogoLoadsAndTiledCoversTheColour)
{
    paths::setInstallDataDirOverride(QString());   // the program's own data folder
    EXPECT_EQ(DefaultMainBGPath(), QStringLiteral(APP_DATA_SOURCE_DIR "/Image/mainbg.jpg"));
    LoadMainBG(*area, true);
    ASSERT_TRUE(g_bMainBGLoaded);
    EXPECT_EQ(g_nMainBGLayout, 0);
    // With a colour the picture never holds, no pixel of that colour is left.
    const QImage canvas = RenderMainBG(QSize(1013, 701), 0xFF00FF, g_oMainBGPicture, 0);
    // A pixel still in the fill colour would be a gap between tiles. ASSERT stops at the first one
    // instead of reporting every pixel of the canvas.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            ASSERT_NE(canvas.pixelColor(x, y), QColor(255, 0, 255)) << x << "," << y;
}

TEST_F(MainBackground, TiledPictureCoversTheClientArea)
{
    for (const char* layout : {"0", "7", "x"}) {
        SCOPED_TRACE(layout);
        store(kMainBGPathKey, picture(QStringLiteral("logo.png"), 30, 20));
        store(kMainBGLayoutKey, QString::fromLatin1(layout));
        // Starts from the other layout, so the 0 expected below must come from the load. The
        // values 7 and x are no known layout and fall back to tiled.
        g_nMainBGLayout = 1;
        LoadMainBG(*area, false);
        ASSERT_TRUE(g_bMainBGLoaded);
        EXPECT_EQ(g_nMainBGLayout, 0);
        ReDrawMainBG(*area);
        const QImage img = shown();
        ASSERT_EQ(img.size(), area->viewport()->size());
        EXPECT_EQ(img.pixelColor(0, 0), kRed);
        // The far corner is covered even where the area is no whole multiple of 30 × 20; the last
        // tiles are simply cut off.
        EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() - 1), kRed);
        EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), kRed);
        FreeMainBG();
    }
}

TEST_F(MainBackground, CentredPictureIsPlacedAndCutEvenly)
{
    // 20 × 10 in 101 × 51: ((1515 - 300) \ 2) \ 15 = 40 and ((765 - 150) \ 2) \ 15 = 20.
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(kRed);
    QImage img = RenderMainBG(QSize(101, 51), kDefaultMainBGColor, small, 1);
    EXPECT_EQ(img.pixelColor(39, 25), kGrey);
    EXPECT_EQ(img.pixelColor(40, 20), kRed);
    // Last red pixel: 40 + 20 - 1 = 59 across and 20 + 10 - 1 = 29 down. Column 60 is background
    // again.
    EXPECT_EQ(img.pixelColor(59, 29), kRed);
    EXPECT_EQ(img.pixelColor(60, 25), kGrey);

    // 40 wide with its columns numbered, in an area 20 wide: columns 10 to 29 show.
    QImage wide(40, 40, QImage::Format_RGB32);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) wide.setPixelColor(x, y, QColor(x, y, 0));
    img = RenderMainBG(QSize(20, 20), kDefaultMainBGColor, wide, 1);
    // The offset is (20 - 40) / 2 = -10, so the area's first pixel shows column and row 10 of the
    // picture, and its last shows 19 + 10 = 29.
    EXPECT_EQ(img.pixelColor(0, 0), QColor(10, 10, 0));
    EXPECT_EQ(img.pixelColor(19, 19), QColor(29, 29, 0));

    // Tile: copies at every picture width and height.
    img = RenderMainBG(QSize(50, 25), kDefaultMainBGColor, wide.copy(0, 0, 20, 10), 0);
    EXPECT_EQ(img.pixelColor(20, 10), QColor(0, 0, 0));
    // 45 is 5 past the copy starting at 40, and 24 is 4 past the one starting at 20, so this shows
    // picture pixel (5, 4).
    EXPECT_EQ(img.pixelColor(45, 24), QColor(5, 4, 0));
}

TEST_F(MainBackground, ColourWhileTiledWarnsStoresAndApplies)
{
    store(kMainBGPathKey, picture(QStringLiteral("logo.png"), 30, 20));
    LoadMainBG(*area, false);
    ScriptedDialog dlg;
    dlg.color = RGBWin(0x12, 0x34, 0x56);
    ChangeMainBG(6, *area, dlg);
    EXPECT_EQ(dlg.titles, QStringList{QStringLiteral("배경색상 선택")});
    EXPECT_EQ(dlg.startColor, kDefaultMainBGColor);
    // Colours are stored as Windows does, with red in the lowest byte: 0x12, 0x34, 0x56 becomes
    // 0x563412, written as a decimal number.
    EXPECT_EQ(stored(kMainBGColorKey), QString::number(0x563412));
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("로고가 타일형으로 배치되어 있으면 배경색이 적용되지 않습니다.\r\n\r\n"
                                                      "가운데 배치 또는 로고를 없앨 경우만 적용됩니다."));
    EXPECT_EQ(presenter().last().style, msg::vbInformation);
    EXPECT_EQ(g_nMainBGBackColor, 0x563412);
    EXPECT_EQ(shown().pixelColor(0, 0), kRed);   // the tiles hide it

    // Centred, the colour shows around the picture and no warning comes.
    ChangeMainBG(2, *area, dlg);
    EXPECT_EQ(stored(kMainBGLayoutKey), QStringLiteral("1"));
    dlg.color = RGBWin(0, 0, 255);
    ChangeMainBG(6, *area, dlg);
    EXPECT_EQ(presenter().boxes().size(), 1);
    // The corner lies outside the centred 30 × 20 picture, so the new colour is visible there.
    EXPECT_EQ(shown().pixelColor(0, 0), QColor(0, 0, 255));

    // Cancel changes nothing; the default colour comes back with command 7.
    dlg.color = std::nullopt;
    // An empty dialog result stands for Cancel, so the blue stored before must still be there.
    ChangeMainBG(6, *area, dlg);
    EXPECT_EQ(stored(kMainBGColorKey), QString::number(RGBWin(0, 0, 255)));
    ChangeMainBG(7, *area, dlg);
    EXPECT_EQ(stored(kMainBGColorKey), QStringLiteral("15856113"));
    EXPECT_EQ(shown().pixelColor(0, 0), kGrey);
}

TEST_F(MainBackground, UnchangedLayoutOrColourWritesNothing)
{
    // Centred is already in force, so command 2 changes nothing, nor does 7 with the default
    // colour in use. Commands 0 and 8 have no effect either.
    g_nMainBGLayout = 1;
    ScriptedDialog dlg;
    ChangeMainBG(2, *area, dlg);
    ChangeMainBG(7, *area, dlg);
    ChangeMainBG(0, *area, dlg);
    ChangeMainBG(8, *area, dlg);
    // Asks for the whole settings application, so a write under any key of it would be noticed.
    EXPECT_FALSE(settings::ApplicationExists(kMainBGApp));
    EXPECT_TRUE(presenter().boxes().isEmpty());
    ChangeMainBG(1, *area, dlg);
    EXPECT_EQ(g_nMainBGLayout, 0);
    EXPECT_EQ(stored(kMainBGLayoutKey), QStringLiteral("0"));
}

TEST_F(MainBackground, RemovedLogoDisappearsAtOnceAndTheDefaultComesBack)
{
    store(kMainBGPathKey, picture(QStringLiteral("logo.png"), 30, 20));
    LoadMainBG(*area, false);
    ReDrawMainBG(*area);
    ASSERT_EQ(shown().pixelColor(0, 0), kRed);
    ScriptedDialog dlg;
    ChangeMainBG(4, *area, dlg);
    EXPECT_EQ(stored(kMainBGPathKey), QString());
    EXPECT_FALSE(g_bMainBGLoaded);
    // The test does not call ReDrawMainBG after the command; ChangeMainBG has refreshed the area
    // itself.
    EXPECT_EQ(shown().pixelColor(0, 0), kGrey);
    ChangeMainBG(4, *area, dlg);   // already empty: nothing

    ChangeMainBG(5, *area, dlg);
    // Command 5 stores the default path even when no file is there, so the stored path and the
    // loaded flag can disagree.
    EXPECT_EQ(stored(kMainBGPathKey), DefaultMainBGPath());
    EXPECT_FALSE(g_bMainBGLoaded);   // the installation ships no logo here
}

TEST_F(MainBackground, ChosenLogoIsStoredAndShown)
{
    const QString blue = picture(QStringLiteral("blue.png"), 10, 10, QColor(0, 0, 255));
    ScriptedDialog dlg;
    dlg.file = std::nullopt;
    ChangeMainBG(3, *area, dlg);
    EXPECT_EQ(dlg.titles, QStringList{QStringLiteral("메인 Logo이미지 선택")});
    // No path has been stored yet, so the dialog opens at the default logo.
    EXPECT_EQ(dlg.startFile, DefaultMainBGPath());
    EXPECT_FALSE(settings::ApplicationExists(kMainBGApp));
    dlg.file = blue;
    ChangeMainBG(3, *area, dlg);
    EXPECT_EQ(stored(kMainBGPathKey), blue);
    EXPECT_TRUE(g_bMainBGLoaded);
    EXPECT_EQ(shown().pixelColor(0, 0), QColor(0, 0, 255));

    // A file that is no picture loads as no picture.
    QFile junk(paths::dataDir() + QStringLiteral("/junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    dlg.file = junk.fileName();
    ChangeMainBG(3, *area, dlg);
    // The unreadable file clears the picture loaded before, and it does so without a message.
    EXPECT_FALSE(g_bMainBGLoaded);
    EXPECT_TRUE(presenter().boxes().isEmpty());
}

} // namespace
