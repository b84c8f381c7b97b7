#pragma once
// What the print-option, margin, printer and seal windows share: the key
// prefixes of the print kinds, the printer label, the settings they read and
// write (under the application title, only while the window is visible), the
// number text of a margin, and the seal picture with its preview, enlarged
// box and removal.
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class CommonDialog;
class QLabel;
class QWidget;

namespace printing {

// Print kinds: 0 "세금계산서", 1 "거래명세표", 2 "DM", 3 "A4일반", 4 "영수증",
// 10 the caller's name; "" for any other kind.
QString PrnKindPrefix(int nKind, const QString& sECTName = QString());

// "프린터: " and the printer of the prefix: the stored device name (trimmed,
// shown even when that printer is gone), else the current printer when one is
// installed.
QString DispDestPrinterText(const QString& sPrefix);

// A print setting under the application title (section "Config" unless given).
QString PrnSetting(const QString& key, const QString& defaultValue, const QString& section = QStringLiteral("Config"));
bool SavePrnSetting(const QString& key, const QString& value, const QString& section = QStringLiteral("Config"));

// The margins of a print kind in centimetres, as its printing paths use
// them: the stored values, else the kind's defaults (cfg::marginDefault).
struct PrnMargins {
    double leftCm = 0, topCm = 0;
};
PrnMargins ReadPrnMargins(const QString& sPrefix);

// A margin as typed: an optional sign, digits and one decimal point, blanks
// around them ignored.
bool IsMarginNumber(const QString& text);
// The plain decimal text of a number ("1.5" for 1.50, "2" for 2.0, "-0.5").
QString NumberText(double value);

// The seal picture a document window prints (its LoadSealImg): an empty path
// clears the picture, a missing file keeps the one loaded before, a file that
// is no picture is reported as "Error 481 (Invalid picture) in procedure
// LoadSealImg of Form <formName>" and the picture stays. With tooLargeText, a
// picture beyond the reader's allocation limit shows that text instead of
// being read.
void LoadSealPicture(QLabel* picSign, const QString& path, const QString& formName,
                     const QString& tooLargeText = QString());

// The seal picture of a window: the small preview (stretched), the enlarged
// box at the picture's own size, and the settings key holding the file's path.
// Only the path is stored; the file is never copied, changed or deleted.
class SealPicture : public QObject {
    Q_OBJECT
public:
    // formName names the window in the error line of LoadSealImg; with
    // hideOnFocusOut the enlarged box hides when it loses the focus.
    SealPicture(QWidget* form, QLabel* imgPic, QLabel* picSign, QString key, QString formName, bool hideOnFocusOut);

    // Where the enlarged box's top-left corner goes when the preview is clicked.
    std::function<QPoint()> anchor;

    // Empty path: both pictures cleared; an existing file: loaded into both;
    // a missing file: nothing loaded. A file that is no picture is reported
    // and the pictures stay.
    void LoadSealImg();
    // The picture-file dialog at the stored path; a chosen path is stored at
    // once and loaded. Answers whether a path was chosen.
    bool ChooseFile(CommonDialog& dlg);
    // Shows the enlarged box at the anchor and gives it the focus.
    void ShowEnlarged();
    // The DEL question of the enlarged box; on Yes the path becomes empty, the
    // pictures are cleared and the box hides. Answers whether it was removed.
    bool AskDelete();
    // The path stored in the key.
    QString StoredPath() const;

    static QString DeleteQuestion();
    static QString ChooseTitle() { return QStringLiteral("공급자도장 이미지(그림) 선택"); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* m_form;
    QLabel* m_imgPic;
    QLabel* m_picSign;
    QString m_key;
    QString m_formName;
    bool m_hideOnFocusOut;
};

} // namespace printing
