#pragma once
// How a print preview is shown, and where its mail button hands the page on.
//
// The preview presenter shows a loaded `FrmPrintPreview` modally (the default
// one maximised, owned by the main window); tests install a stand-in that
// reads the page picture and answers Print or Close instead, as
// msg::setPresenter does for message boxes.
//
// The mail hand-off takes the texts the preview received through
// `SyncSendMailView` and the attachment it saved, and runs the mail service's
// login window modally. Until the messaging subsystem installs its own, the
// default tells the user that mail is not available yet.
#include <QString>

class QWidget;

// The next mail's texts, set by the preview before the hand-off runs.
extern QString g_sSendName;
extern QString g_sSendMail;
extern QString g_sRecName;
extern QString g_sRecMail;
extern QString g_sSubject;
extern QString g_sFilePath;

namespace printing {

class FrmPrintPreview;
class FrmSPPrint_Preview;

class PreviewPresenter {
public:
    virtual ~PreviewPresenter() = default;
    // Shows the preview modally and returns once it has closed.
    virtual void ShowModal(FrmPrintPreview& preview) = 0;
};

// The presenter in use; installs one (not owned; nullptr restores the default).
PreviewPresenter& previewPresenter();
void setPreviewPresenter(PreviewPresenter* p);

// Shows the preview through the presenter and answers its PrnOK.
bool ShowPrintPreview(FrmPrintPreview& preview);

// The same for the grid print preview (SpreadPreview): the default shows it
// maximised and modally over the main window.
class GridPreviewPresenter {
public:
    virtual ~GridPreviewPresenter() = default;
    virtual void ShowModal(FrmSPPrint_Preview& preview) = 0;
};

GridPreviewPresenter& gridPreviewPresenter();
void setGridPreviewPresenter(GridPreviewPresenter* p);

class MailHandOff {
public:
    virtual ~MailHandOff() = default;
    // Runs the mail service's login (and then its mail window) modally over owner.
    virtual void ShowEmailLogin(QWidget* owner) = 0;
};

MailHandOff& mailHandOff();
void setMailHandOff(MailHandOff* h);

// The default hand-off's notice.
QString MailNotAvailableText();

} // namespace printing
