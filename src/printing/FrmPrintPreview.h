#pragma once
// The print preview window "인쇄 미리보기": the first page of a document that a
// caller has just drawn into its page picture through the print engine, with a
// scroll bar, and two ways out: Print (button or F7), after which the caller
// draws the document again onto the printer, or Close (button, Esc, Alt+C, the
// close box). Documents that can be mailed show a mail button that saves the
// page picture and hands it to the mail service (PreviewSeam.h).
//
// The page picture is 8.25 × 12 inches whatever the paper, shown at one inch
// per logical inch of the screen; it scrolls in steps of 1000 twips.
#include <QDialog>
#include <QImage>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace printing {

class PicturePage;

class FrmPrintPreview : public QDialog {
    Q_OBJECT
public:
    // A new preview over owner (by default the main window "frmMain"),
    // registered as the loaded window "FrmPrintPreview"; not yet visible.
    explicit FrmPrintPreview(QWidget* owner = nullptr);
    ~FrmPrintPreview() override;

    // Loads a fresh preview: an empty page, PrnOK false, scroll position 0,
    // the mail button hidden.
    static std::unique_ptr<FrmPrintPreview> Load(QWidget* owner = nullptr);

    // The drawing target to hand to PrnInit.
    std::shared_ptr<PicturePage> picPaperTarget() const { return m_page; }
    // The page as drawn so far.
    QImage pageImage() const;

    // Keeps the texts of the next mail and shows (or hides) the mail button.
    void SyncSendMailView(const QString& sSendName, const QString& sSendMail, const QString& sRecName,
                          const QString& sRecMail, const QString& sSubject, bool bShowButton);
    // True when the window was closed with Print.
    bool PrnOK() const { return m_bPrintOK; }

    // One scroll step per call: up for a positive delta, down for a negative one.
    void MouseWheel(int keyState, int delta, int x, int y);
    int scrollPos() const;
    int scrollMax() const;
    void ScrollUp();
    void ScrollDown();

    QFrame* pnlTop = nullptr;
    QPushButton* btnSendMail = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* pnlList = nullptr;
    QWidget* picBoard = nullptr;
    QWidget* picPaper = nullptr;
    QScrollBar* VScroll1 = nullptr;

public slots:
    void printClicked();
    void mailClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void layoutControls();
    void placePaper();
    bool handleKey(int key, Qt::KeyboardModifiers mods);

    std::shared_ptr<PicturePage> m_page;
    bool m_bPrintOK = false;
};

} // namespace printing
