/*
 * Resolves a print kind to the prefix of its setting keys, reads and writes print settings under
 * the application title, and handles the seal picture of a window. The label and margin functions
 * go through PrnSetting, as SealPicture does for its path. SealPicture keeps no copy of that path:
 * choosing or deleting a seal first writes the setting, then LoadSealImg reads it back and
 * refreshes both labels. Mouse, key and focus events reach it through an event filter on the two
 * labels.
 */
#include "printing/modPrnOption.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modCMDialog.h"
#include "platform/Printers.h"
#include "platform/SettingsStore.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>

namespace printing {

QString PrnKindPrefix(int nKind, const QString& sECTName)
{
    switch (nKind) {
    case 0: return QString::fromUtf8(cfg::kKindTax);
    case 1: return QString::fromUtf8(cfg::kKindStatement);
    case 2: return QStringLiteral("DM");
    case 3: return QString::fromUtf8(cfg::kKindA4);
    case 4: return QStringLiteral("영수증");
    case 10: return sECTName;
    default: return QString();
    }
}

QString DispDestPrinterText(const QString& sPrefix)
{
    // A stored name of blanks only counts as none after trimming. With no stored name and no
    // printer installed, the label ends after the colon.
    QString name = PrnSetting(cfg::printerKey(sPrefix), QString()).trimmed();
    if (name.isEmpty() && printers::PrinterCount() > 0) name = printers::CurrentPrinterName();
    return QStringLiteral("프린터: ") + name;
}

QString PrnSetting(const QString& key, const QString& defaultValue, const QString& section)
{
    return settings::GetSetting(g_sAppName, section, key, defaultValue);
}

bool SavePrnSetting(const QString& key, const QString& value, const QString& section)
{
    return settings::SaveSetting(g_sAppName, section, key, value);
}

PrnMargins ReadPrnMargins(const QString& sPrefix)
{
    PrnMargins m;
    // The default goes in as text and through the same LeadingNumber as a stored value, so both
    // are parsed by one rule.
    m.leftCm = LeadingNumber(PrnSetting(cfg::marginLeftKey(sPrefix), cfg::marginDefault(sPrefix, false)));
    m.topCm = LeadingNumber(PrnSetting(cfg::marginTopKey(sPrefix), cfg::marginDefault(sPrefix, true)));
    return m;
}

bool IsMarginNumber(const QString& text)
{
    // Takes "1.", ".5" and "-0.5"; refuses the empty text, a lone ".", "1,5" and "1e3".
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return re.match(text).hasMatch();
}

QString NumberText(double value)
{
    // Ten fixed decimals avoid exponent notation, then zeros and the point are cut from the end:
    // 1.5 becomes "1.5000000000", then "1.5". The loop stops once the point is gone, so 10 stays
    // "10" and does not shrink to "1".
    QString s = QString::number(value, 'f', 10);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
    // Negative zero, or a negative value that rounds to zero at ten decimals, would otherwise show
    // its sign.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

// ---- SealPicture ------------------------------------------------------------

SealPicture::SealPicture(QWidget* form, QLabel* imgPic, QLabel* picSign, QString key, QString formName,
                         bool hideOnFocusOut)
    : QObject(form), m_form(form), m_imgPic(imgPic), m_picSign(picSign), m_key(std::move(key)),
      m_formName(std::move(formName)), m_hideOnFocusOut(hideOnFocusOut)
{
    m_imgPic->setScaledContents(true);
    m_imgPic->setToolTip(QStringLiteral("확대: 클릭"));
    // The white background lies behind transparent parts of a seal, so the form's controls don't
    // show through the enlarged box.
    m_picSign->setAutoFillBackground(true);
    QPalette pal = m_picSign->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_picSign->setPalette(pal);
    m_picSign->setToolTip(QStringLiteral("도장삭제: DEL키"));
    // A QLabel takes no focus by default; the Delete key and the focus-out event depend on this
    // box having it.
    m_picSign->setFocusPolicy(Qt::StrongFocus);
    m_picSign->hide();
    m_imgPic->installEventFilter(this);
    m_picSign->installEventFilter(this);
}

QString SealPicture::StoredPath() const { return PrnSetting(m_key, QString()); }

QString SealPicture::DeleteQuestion()
{
    return QStringLiteral("공급자도장을 삭제하시겠습니까?\r\n삭제시 도장인쇄를 하지 않게 됩니다.\r\n"
                          "※도장파일이 삭제되지는 않습니다. 언제든지 재지정 가능합니다.");
}

void LoadSealPicture(QLabel* picSign, const QString& path, const QString& formName, const QString& tooLargeText)
{
    if (path.isEmpty()) {
        picSign->clear();
        return;
    }
    if (!QFileInfo(path).isFile()) return;
    // The size is asked for before decoding, so an oversized picture is turned away without its
    // pixels being loaded.
    QImageReader reader(path);
    const QSize size = reader.size();
    const int limitMB = QImageReader::allocationLimit();
    // Counts four bytes a pixel, in double so that large sides can't overflow int. With a limit of
    // 256 MB, 8192 x 8192 is exactly at the limit and is still read; one more column shows the
    // text. An unknown size or a limit of 0 skips the test.
    if (!tooLargeText.isEmpty() && size.isValid() && limitMB > 0
        && double(size.width()) * size.height() * 4 > double(limitMB) * 1024 * 1024) {
        ShowInfoMsg(tooLargeText);
        return;
    }
    const QImage img = reader.read();
    // A picture beyond the reader's limit also ends here when the caller gave no tooLargeText.
    if (img.isNull()) {
        ReportError(AppError(481, QStringLiteral("Invalid picture")), QStringLiteral("LoadSealImg"), UnitKind::Form, formName);
        return;
    }
    picSign->setPixmap(QPixmap::fromImage(img));
}

void SealPicture::LoadSealImg()
{
    const QString path = StoredPath();
    if (path.isEmpty()) {
        m_picSign->clear();
        m_imgPic->clear();
        // Without a picture the box shrinks to nothing, so showing it covers no part of the form.
        m_picSign->resize(0, 0);
        return;
    }
    if (!QFileInfo(path).isFile()) return;
    QImageReader reader(path);
    const QImage img = reader.read();
    if (img.isNull()) {
        ReportError(AppError(481, QStringLiteral("Invalid picture")), QStringLiteral("LoadSealImg"), UnitKind::Form,
                    m_formName);
        return;
    }
    const QPixmap pm = QPixmap::fromImage(img);
    m_picSign->setPixmap(pm);
    // The box isn't scaled, so it must take the picture's pixel size; the preview keeps its own
    // size and stretches the same pixmap.
    m_picSign->resize(pm.size());
    m_imgPic->setPixmap(pm);
}

bool SealPicture::ChooseFile(CommonDialog& dlg)
{
    const QString path = SelectPictureFile(dlg, ChooseTitle(), StoredPath());
    if (path.isEmpty()) return false;
    // Stored before loading because LoadSealImg takes the path from the setting. A chosen file
    // that can't be decoded therefore stays stored, and the answer is still true.
    SavePrnSetting(m_key, path);
    LoadSealImg();
    return true;
}

void SealPicture::ShowEnlarged()
{
    // Calling an unset std::function throws, so without an anchor the box stays where it is.
    if (anchor) m_picSign->move(anchor());
    m_picSign->raise();
    m_picSign->show();
    m_picSign->setFocus();
}

bool SealPicture::AskDelete()
{
    if (AskYesNo(DeleteQuestion(), QStringLiteral("공급자도장 삭제")) != msg::vbYes) return false;
    SavePrnSetting(m_key, QString());
    LoadSealImg();
    m_picSign->hide();
    return true;
}

// Answering true consumes the event. A focus-out is passed on even after hiding the box, as are
// keys other than Delete.
bool SealPicture::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_imgPic && e->type() == QEvent::MouseButtonPress) {
        ShowEnlarged();
        return true;
    }
    if (o == m_picSign) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            m_picSign->hide();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
                AskDelete();
                return true;
            }
            break;
        case QEvent::FocusOut:
            if (m_hideOnFocusOut) m_picSign->hide();
            break;
        default: break;
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace printing
