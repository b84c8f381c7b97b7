/*
 * Decides who shows the two kinds of print preview and who takes over mailing. Each getter returns
 * the installed object, or a default built on its first call. The setters only swap a pointer, so
 * an installed object must stay alive until it is replaced or reset with null.
 */
#include "printing/PreviewSeam.h"

#include "core/ui/MsgBox.h"
#include "printing/FrmPrintPreview.h"
#include "printing/FrmSPPrint_Preview.h"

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
        // The flag is added to the present window state, so other state bits are kept, and it is
        // set before exec blocks until the preview closes.
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        preview.exec();
    }
};

class DefaultGridPresenter : public GridPreviewPresenter {
public:
    void ShowModal(FrmSPPrint_Preview& preview) override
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
GridPreviewPresenter* g_gridPresenter = nullptr;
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
    // PrnOK is read straight afterwards, so a presenter must not return before the preview has its
    // answer.
    previewPresenter().ShowModal(preview);
    return preview.PrnOK();
}

GridPreviewPresenter& gridPreviewPresenter()
{
    static DefaultGridPresenter def;
    return g_gridPresenter ? *g_gridPresenter : def;
}

void setGridPreviewPresenter(GridPreviewPresenter* p) { g_gridPresenter = p; }

MailHandOff& mailHandOff()
{
    static DefaultMail def;
    return g_mail ? *g_mail : def;
}

void setMailHandOff(MailHandOff* h) { g_mail = h; }

QString MailNotAvailableText() { return QStringLiteral("메일 전송 기능이 아직 준비되지 않았습니다."); }

} // namespace printing
