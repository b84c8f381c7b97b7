// The program's own icon: drawn at the sizes asked for (a blue tile with round
// corners, a white sheet and a red seal), and shown by a window of the program
// that sets none of its own.
#include "shell/ProgramIcon.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ProgramIcon, ItsOwnPictureAtEverySizeAndOnEveryWindow)
{
    const QIcon before = QApplication::windowIcon();
    shell::ApplyProgramIcon();
    const QIcon icon = QApplication::windowIcon();
    for (int size : {16, 24, 32, 48, 64, 256}) {
        SCOPED_TRACE(size);
        const QImage img = icon.pixmap(size).toImage();
        ASSERT_EQ(img.size(), QSize(size, size));
        const auto at = [&](double x, double y) { return img.pixelColor(int(x * size / 64), int(y * size / 64)); };
        EXPECT_EQ(at(0, 0).alpha(), 0);                        // the tile's round corner
        EXPECT_GT(at(6, 32).blue(), at(6, 32).red() + 60);     // the tile
        EXPECT_GT(at(20, 50).lightness(), 230);                // the sheet
        EXPECT_GT(at(44, 47).red(), at(44, 47).green() + 100); // the seal
    }
    QWidget window;
    EXPECT_EQ(window.windowIcon().pixmap(32).toImage(), icon.pixmap(32).toImage());
    QApplication::setWindowIcon(before);
}
