#pragma once
// The edition of the build and the background of the main window's client
// area: a colour and an optional logo, tiled or centred, kept in the settings
// application shared with the maker's other programs.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class CommonDialog;
class QMdiArea;

namespace shell {

// Edition codes in their order; the build's edition.
inline const QStringList kEditions = {QStringLiteral("VELAN"), QStringLiteral("BRENTO"), QStringLiteral("HALDVERO"),
                                      QStringLiteral("NIMBA"), QStringLiteral("ZOT"), QStringLiteral("PLOVRACE")};
inline const QString BuildEdition = QStringLiteral("VELAN");

// Where the background lives in the settings.
inline const QString kMainBGApp = QStringLiteral("벨란공통");
inline const QString kMainBGSection = QStringLiteral("메인배경");
inline const QString kMainBGColorKey = QStringLiteral("배경색상");
inline const QString kMainBGPathKey = QStringLiteral("로고파일경로");
inline const QString kMainBGLayoutKey = QStringLiteral("로고배치형태");
constexpr long kDefaultMainBGColor = 15856113;   // 0xF1F1F1, light grey

// The logo shipped with the program.
QString DefaultMainBGPath();

// Module state.
extern bool g_bMainBGLoaded;
extern int g_nMainBGLayout;          // 0 tile, 1 centre
extern QImage g_oMainBGPicture;
extern long g_nMainBGWidth;          // twips
extern long g_nMainBGHeight;         // twips
extern long g_nMainBGBackColor;      // the main window's back colour, 0x00BBGGRR

// `client` is the main window's client area; its window is the main window.
void LoadMainBG(QMdiArea& client, bool setEditionMenu);
void ReDrawMainBG(QMdiArea& client);
void FreeMainBG();
void SetMainBGLayout(int layout, QMdiArea& client);
// One command (1 to 7) of the background menu. The dialogs are the main window's.
void ChangeMainBG(int command, QMdiArea& client, CommonDialog& dialogs);
void ChangeMainBG(int command, QMdiArea& client);

// The background image of a client area of `size` pixels: the colour, and
// over it the picture tiled (layout 0) or centred (layout 1).
QImage RenderMainBG(const QSize& size, long backColor, const QImage& picture, int layout);

} // namespace shell
