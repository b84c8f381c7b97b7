// A picture of the main window with its Korean menus, toolbar and status bar,
// kept in the build folder ("artifacts/frmMain.png") for people to look at.
#include "MainWindowFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

using namespace testsupport;

TEST_F(MainWindowTest, ScreenshotWithKoreanTexts)
{
    registerAllWindows();
    main().resize(1280, 720);
    main().RunMenuItem(QStringLiteral("mnuTax"));
    QApplication::processEvents();

    // Every Korean caption is drawn with a font that has Hangul glyphs.
    for (QWidget* w : {static_cast<QWidget*>(main().menuBar()), static_cast<QWidget*>(main().toolbar()),
                       static_cast<QWidget*>(main().userNamePanel()), static_cast<QWidget*>(main().statusPanel(8))})
        EXPECT_TRUE(QFontMetrics(w->font()).inFont(QChar(0xAC00))) << w->objectName().toStdString();

    const QImage shot = main().grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/frmMain.png")));
    // Not a blank picture: the menus and panels left more than one colour.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 10);
}
