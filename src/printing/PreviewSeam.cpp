#include "printing/PreviewSeam.h"

#include "core/ui/MsgBox.h"
#include "printing/FrmPrintPreview.h"

QString g_sSendName;
QString g_sSendMail;
QString g_sRecName;
QString g_sRecMail;
QString g_sSubject;
QString g_sFilePath;

namespace printing {

namespace {

class DefaultPresenter : public PreviewPresenter {
public:
    void ShowModal(FrmPrintPreview& preview) override
    {
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        preview.exec();
    }
};

class DefaultMail : public MailHandOff {
public:
    void ShowEmailLogin(QWidget*) override { ShowInfoMsg(MailNotAvailableText()); }
};

PreviewPresenter* g_presenter = nullptr;
MailHandOff* g_mail = nullptr;

} // namespace

PreviewPresenter& previewPresenter()
{
    static DefaultPresenter def;
    return g_presenter ? *g_presenter : def;
}

void setPreviewPresenter(PreviewPresenter* p) { g_presenter = p; }

bool ShowPrintPreview(FrmPrintPreview& preview)
{
    previewPresenter().ShowModal(preview);
    return preview.PrnOK();
}

MailHandOff& mailHandOff()
{
    static DefaultMail def;
    return g_mail ? *g_mail : def;
}

void setMailHandOff(MailHandOff* h) { g_mail = h; }

QString MailNotAvailableText() { return QStringLiteral("메일 전송 기능이 아직 준비되지 않았습니다."); }

} // namespace printing
