// The print preview window: scrolling, keys, answers, the mail button, and
// the two passes of a document through the preview seam.
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "PreviewStandIn.h"
#include "ScriptedPresenter.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "platform/Paths.h"
#include "printing/FrmPrintPreview.h"
#include "printing/PreviewSeam.h"
#include "printing/modVBPrint.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace printing;
using testsupport::presenter;

namespace {

// Construction registers the recorder as the hand-off and destruction sets it back to null, so
// each test that declares one leaves none behind for the next. Only one can usefully be alive at a
// time: the last one built takes the calls, and the first one destroyed clears the registration
// for both.
class MailRecorder : public MailHandOff {
public:
    MailRecorder() { setMailHandOff(this); }
    ~MailRecorder() override { setMailHandOff(nullptr); }
    void ShowEmailLogin(QWidget* owner) override
    {
        ++calls;
        this->owner = owner;
        // Copied at the moment of the call, so a later change to the global does not alter what
        // was recorded.
        filePath = g_sFilePath;
    }
    int calls = 0;
    QWidget* owner = nullptr;
    QString filePath;
};

// The delta goes in as the vertical angle, 120 being one notch, with no pixel delta. sendEvent
// delivers before it returns, so the scroll position can be checked on the next line.
void sendWheel(QWidget* w, int delta)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Some of every kind of drawing on the preview's page.
void drawSample(FrmPrintPreview& prv)
{
    PrnInit(prv.picPaperTarget(), QString(), 0, 0, 1, vbCentimeters);
    PrintText_abs(2, 2, QStringLiteral("미리보기 1쪽"), 0, 14, true);
    PrintLine_abs(1, 4, 19, -1, 4);
    PrnNewPage();
    PrintText_abs(2, 6, QStringLiteral("2쪽은 보이지 않습니다"), 0, 14, false);
    // No PrnEndDoc comes before this, unlike in the printer pass of TwoPassesPrintOnlyAfterPrint.
    PrnClose();
}

// True at the first pixel that is not opaque pure white, so even a faint antialiased edge counts.
// The rectangle must lie inside the image; an empty one gives false.
bool hasInk(const QImage& img, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

} // namespace

TEST(PrintPreview, LoadsEmptyWithItsNoticesAndTheMainWindowAsOwner)
{
    // Declared before the preview so that it outlives it: as the Qt parent it would otherwise
    // delete a child that prv still owns.
    QWidget mainWin;
    forms::add(&mainWin, QStringLiteral("frmMain"));
    auto prv = FrmPrintPreview::Load();
    EXPECT_EQ(prv->parentWidget(), &mainWin);
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("FrmPrintPreview")));
    EXPECT_EQ(prv->windowTitle(), QStringLiteral("인쇄 미리보기"));
    EXPECT_EQ(prv->Label1->text(), QStringLiteral("- 미리보기는 실제출력위치와 다를 수 있습니다."));
    EXPECT_EQ(prv->Label2->text(), QStringLiteral("- 미리보기는 여백이 적용되지 않습니다."));
    // isHidden asks about the button itself; isVisible would be false here anyway, as the window
    // has not been shown.
    EXPECT_TRUE(prv->btnSendMail->isHidden());
    EXPECT_FALSE(prv->PrnOK());
    EXPECT_EQ(prv->scrollPos(), 0);
    const QImage page = prv->pageImage();
    EXPECT_EQ(page.size(), QSize(792, 1152));   // 8.25 × 12 inches at 96 per inch
    EXPECT_FALSE(hasInk(page, page.rect()));
    prv.reset();
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("FrmPrintPreview")));
}

TEST(PrintPreview, ScrollsInStepsOf1000TwipsByKeysAndWheel)
{
    auto prv = FrmPrintPreview::Load();
    // A viewport of 8250 twips: the page (17280) scrolls to 9 (9.03 rounded).
    prv->resize(900, TwipsToPx(8250) + TwipsToPx(495) + 2 * TwipsToPx(45));
    // A hidden widget gets its resize event only when shown, so the board has its height only from
    // here on.
    prv->show();
    ASSERT_EQ(PxToTwips(prv->picBoard->height()), 8250);
    EXPECT_EQ(prv->scrollMax(), 9);

    struct Step {
        int key;
        int expected;
    };
    // The steps run on one window, each starting where the last ended. Page Down goes from 1 to 9
    // and Page Up from 9 to 0, so a page covers the whole range here; Down at 9 and Up at 0 stay
    // put.
    const Step steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1},  {Qt::Key_PageDown, 9},
                          {Qt::Key_Down, 9}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0},   {Qt::Key_End, 9},
                          {Qt::Key_PageUp, 0}};
    for (const Step& s : steps) {
        QTest::keyClick(prv->btnPrint, Qt::Key(s.key));   // the window sees keys before its buttons
        EXPECT_EQ(prv->scrollPos(), s.expected) << s.key;
    }
    QTest::keyClick(prv.get(), Qt::Key_End);
    // The page is shown from 9000 twips down; its last 30 twips stay below.
    EXPECT_EQ(prv->picPaper->y(), TwipsToPx(-9000));
    EXPECT_EQ(PxToTwips(prv->picPaper->height()) - 9000 - PxToTwips(prv->picBoard->height()), 30);

    // The position is 9 after the End key, so the four messages give 8, 7, 7 and 8.
    sendWheel(prv->picPaper, 120);
    EXPECT_EQ(prv->scrollPos(), 8);
    sendWheel(prv->picBoard, 360);   // one step per message, whatever its size
    EXPECT_EQ(prv->scrollPos(), 7);
    sendWheel(prv->picPaper, 0);
    EXPECT_EQ(prv->scrollPos(), 7);
    sendWheel(prv->picPaper, -120);
    EXPECT_EQ(prv->scrollPos(), 8);
    EXPECT_FALSE(prv->PrnOK());
}

TEST(PrintPreview, OnlyPrintAnswersPrint)
{
    struct Case {
        const char* how;
        std::function<void(FrmPrintPreview&)> close;
        bool printOK;
    };
    // The keys are sent to the button with the opposite meaning, F7 to the close button and Esc to
    // the print button, so the answer has to come from the window's key handling.
    const Case cases[] = {
        {"F7 on a button", [](FrmPrintPreview& w) { QTest::keyClick(w.btnClose, Qt::Key_F7); }, true},
        {"print button", [](FrmPrintPreview& w) { w.btnPrint->click(); }, true},
        {"Esc", [](FrmPrintPreview& w) { QTest::keyClick(w.btnPrint, Qt::Key_Escape); }, false},
        {"Alt+C", [](FrmPrintPreview& w) { QTest::keyClick(w.btnPrint, Qt::Key_C, Qt::AltModifier); }, false},
        {"close button", [](FrmPrintPreview& w) { w.btnClose->click(); }, false},
        {"close box", [](FrmPrintPreview& w) { w.close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new window for each case, so that a Print answer cannot carry over into the next.
        auto prv = FrmPrintPreview::Load();
        prv->show();
        c.close(*prv);
        EXPECT_FALSE(prv->isVisible());
        EXPECT_EQ(prv->PrnOK(), c.printOK);
    }
}

TEST(PrintPreview, MailButtonSavesThePageAndHandsItOn)
{
    MailRecorder mail;
    auto prv = FrmPrintPreview::Load();
    drawSample(*prv);
    prv->show();

    // Hidden: Alt+S does nothing.
    prv->SyncSendMailView(QStringLiteral("벨란상사"), QStringLiteral("a@b.kr"), QStringLiteral("고객"),
                          QStringLiteral("c@d.kr"), QStringLiteral("[벨란상사] - 견 적 서"), false);
    QTest::keyClick(prv->btnPrint, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(mail.calls, 0);
    // Holds only if no earlier run or test left a prtimg.bmp in the data folder.
    EXPECT_FALSE(QFile::exists(paths::dataPath(QStringLiteral("prtimg.bmp"))));
    // The mail fields are set even when the button stays hidden.
    EXPECT_EQ(g_sSubject, QStringLiteral("[벨란상사] - 견 적 서"));

    prv->SyncSendMailView(QStringLiteral("벨란상사"), QStringLiteral("a@b.kr"), QStringLiteral("고객"),
                          QStringLiteral("c@d.kr"), QStringLiteral("제목"), true);
    EXPECT_FALSE(prv->btnSendMail->isHidden());
    QTest::keyClick(prv->btnPrint, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(mail.calls, 1);
    EXPECT_EQ(mail.owner, prv.get());
    const QString bmp = paths::dataPath(QStringLiteral("prtimg.bmp"));
    const QString jpg = paths::dataPath(QStringLiteral("prtimg.jpg"));
    EXPECT_EQ(mail.filePath, jpg);
    EXPECT_EQ(g_sSendName, QStringLiteral("벨란상사"));
    EXPECT_EQ(g_sRecMail, QStringLiteral("c@d.kr"));
    const QImage saved(bmp);
    ASSERT_FALSE(saved.isNull());
    // QImage's comparison also fails on differing formats, hence the conversion of both sides. The
    // bitmap is lossless and can be compared pixel for pixel; the JPEG can only be checked for
    // loading.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), prv->pageImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(QImage(jpg).isNull());
    EXPECT_TRUE(prv->isVisible());   // the preview stays open
    EXPECT_FALSE(prv->PrnOK());
}

TEST(PrintPreview, DefaultMailHandOffSaysMailIsNotAvailable)
{
    auto prv = FrmPrintPreview::Load();
    prv->SyncSendMailView(QString(), QString(), QString(), QString(), QString(), true);
    prv->btnSendMail->click();
    // Compares the whole list, so a second message would fail too.
    EXPECT_EQ(presenter().texts(), QStringList{MailNotAvailableText()});
}

TEST(PrintPreview, TwoPassesPrintOnlyAfterPrint)
{
    testsupport::PrinterStandIn list;
    testsupport::PreviewStandIn preview;
    // One answer for each preview shown, in order: run 0 is closed and skips the printer pass, run
    // 1 prints. That makes two preview passes and one printer pass.
    preview.answer({testsupport::PreviewStandIn::Close, testsupport::PreviewStandIn::Print});
    PassRecorder recorder;
    for (int run = 0; run < 2; ++run) {
        auto prv = FrmPrintPreview::Load();
        drawSample(*prv);
        if (!ShowPrintPreview(*prv)) continue;
        // A null target sends the same drawing to the printer instead of the preview's page.
        PrnInit(nullptr, QString(), 0, 0, 1, vbCentimeters);
        PrintText_abs(2, 2, QStringLiteral("미리보기 1쪽"), 0, 14, true);
        PrintLine_abs(1, 4, 19, -1, 4);
        PrnNewPage();
        PrintText_abs(2, 6, QStringLiteral("2쪽은 보이지 않습니다"), 0, 14, false);
        EXPECT_TRUE(PrnEndDoc());
        PrnClose();
    }
    ASSERT_EQ(preview.shown().size(), 2);
    EXPECT_FALSE(preview.shown()[0].printOK);
    EXPECT_TRUE(preview.shown()[1].printOK);
    ASSERT_EQ(list.files().size(), 1);   // Close printed nothing

    // The preview's page holds page 1 only, regular and with thinner lines.
    const RecordedPass& pv = recorder.previewPasses()[0];
    ASSERT_EQ(pv.texts().size(), 1);
    EXPECT_FALSE(pv.texts()[0].bold);
    // The same PrintLine_abs call is recorded with width 2 here and 4 in the printer pass.
    EXPECT_EQ(pv.recording->ops(OpKind::Line)[0].drawWidth, 2);
    const QImage page = preview.shown()[0].page;
    // About 37.8 pixels per cm: the text at 2 cm starts near pixel 75, and page 2's text at 6 cm
    // would start near 226. The line at 4 cm, near 151, touches neither rectangle.
    const double pxPerCm = 96 / 2.54;
    EXPECT_TRUE(hasInk(page, QRect(int(2 * pxPerCm), int(2 * pxPerCm), 40, 15)));
    EXPECT_FALSE(hasInk(page, QRect(int(2 * pxPerCm), int(6 * pxPerCm), 200, 15)));

    const RecordedPass& pr = recorder.printerPasses()[0];
    EXPECT_TRUE(pr.texts()[0].bold);
    EXPECT_EQ(pr.recording->ops(OpKind::Line)[0].drawWidth, 4);
    const testsupport::PdfText pdf = testsupport::ReadPdfText(list.lastFile());
    EXPECT_EQ(pdf.pages, 2);
    ASSERT_NE(pdf.find(QStringLiteral("2쪽은 보이지 않습니다"), 2), nullptr);
}
