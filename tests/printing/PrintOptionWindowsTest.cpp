// The print-option, margin, printer and seal windows driven as a user does:
// what they show, what they write, and when.
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"
#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modCMDialog.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "printing/FrmPrn_Options.h"
#include "printing/FrmPrn_margin.h"
#include "printing/FrmPrn_saleopt.h"
#include "printing/FrmPrn_selPRT.h"
#include "printing/FrmSealSave.h"
#include "printing/FrmSlip_esti_prnopt.h"
#include "printing/PrintingWindows.h"
#include "printing/modPrnOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace printing;
using testsupport::presenter;

namespace {

// The fallback text "<missing>" keeps a key that was never written apart from one written as empty
// text. A cancelled seal choice reads back "<missing>", while a removed seal reads back "". A
// check for "nothing was written" has to compare with the former.
QString stored(const QString& key, const QString& section = QStringLiteral("Config"))
{
    return settings::GetSetting(g_sAppName, section, key, QStringLiteral("<missing>"));
}
void store(const QString& key, const QString& value) { settings::SaveSetting(g_sAppName, QStringLiteral("Config"), key, value); }
// Counts the "Config" section alone, so a count of 0 says nothing about keys kept in
// "Config_Form", such as 견적서규격인쇄.
int storedCount() { return int(settings::GetAllSettings(g_sAppName, QStringLiteral("Config")).size()); }

// The open-file dialog answers from a script.
class ScriptedDialog : public CommonDialog {
public:
    // Records what the window asked for and returns the scripted answer unchanged. std::nullopt
    // plays the user cancelling. The file is not looked at here, so a test can hand back a path
    // that is no picture and see what the window does with it.
    std::optional<QString> ShowOpen(const QString& title, const QString&, const QString& fileName, const QString&) override
    {
        titles << title;
        startFiles << fileName;
        return answer;
    }
    std::optional<long> ShowColor(const QString&, long) override { return std::nullopt; }
    // Stays in force for every later call until a test assigns another one, and starts as a
    // cancel.
    std::optional<QString> answer;
    QStringList titles, startFiles;
};

// A small seal picture on disk.
QString makeSeal(const QString& name, QColor colour = Qt::red)
{
    // QImage::save does not create directories, so the data directory has to exist before the
    // picture is written.
    QDir().mkpath(paths::dataDir());
    // Tests rely on this size: the enlarged seal box is expected to measure exactly 40 by 30.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = paths::dataPath(name);
    img.save(path, "PNG");
    return path;
}

// Moves the focus into a box, changes its text when given, and out again.
void editAndLeave(ZRText* box, QWidget* next, const std::optional<QString>& text)
{
    // The focus goes to the inner edit of the box. The window must already be active, because Qt
    // sends focus events only within the active window; the callers run showActive first. Events
    // are processed after each move so that the box has handled entering before its text changes,
    // and leaving before the caller reads the store.
    box->txtBox()->setFocus();
    QApplication::processEvents();
    // std::nullopt only visits the box. An empty string is a real edit and would clear it.
    if (text) box->setText(*text);
    next->setFocus();
    QApplication::processEvents();
}

} // namespace

TEST(StatementOptions, OpensWithTheDefaultsAndWritesNothing)
{
    // Made before the window, whose printer label is checked against this list. With no stored
    // printer name the label falls back to "Laser".
    testsupport::PrinterStandIn list({QStringLiteral("Laser")});
    FrmPrn_saleopt w;
    showActive(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("거래명세표 발행"));
    EXPECT_EQ(w.cmbPaperStyle->currentText(), QStringLiteral("『 A4 반장 』양식지"));
    // The two lists together fix the default of every checkbox named here, and a failure prints
    // the object name because the loop line alone would not tell which box was wrong.
    const QList<QCheckBox*> ticked = {w.chkPrnDate, w.chkPrnSerial, w.chkPrnCP, w.chkPrnPrice, w.chkTotFirstPg};
    const QList<QCheckBox*> clear = {w.chk_Phone, w.chkPrnSEQ, w.ChkNonKum, w.chkPrnQntTot, w.chkTwoCopy, w.chkSkipPreview};
    for (QCheckBox* c : ticked) EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    for (QCheckBox* c : clear) EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(w.htBBookNo->Text(), QString());
    EXPECT_EQ(w.txtMoneySign->text(), QStringLiteral("￦"));
    EXPECT_EQ(w.htSealWidth->shownText(), QStringLiteral("1.7"));
    EXPECT_TRUE(w.imgPic->pixmap().isNull());
    EXPECT_EQ(w.lblPrinter->text(), QStringLiteral("프린터: Laser"));
    // The box shows 1.7 although nothing is stored. Leaving it untouched must not turn that
    // default into a stored value, which is why the count below is still 0 after both boxes were
    // visited.
    editAndLeave(w.htSealWidth, w.htBBookNo, std::nullopt);   // visited, not changed
    editAndLeave(w.htBBookNo, w.htSealWidth, std::nullopt);
    EXPECT_EQ(storedCount(), 0);
}

TEST(StatementOptions, TheDateBoxEnablesTheSerialBox)
{
    // Stored before the window is built, because the constructor loads the options and the first
    // two checks run before it is shown.
    store(QStringLiteral("거래명세표_발행일자인쇄"), QStringLiteral("0"));
    store(QStringLiteral("거래명세표_일련번호인쇄"), QStringLiteral("1"));
    FrmPrn_saleopt w;
    EXPECT_FALSE(w.chkPrnSerial->isEnabled());   // also while loading
    EXPECT_TRUE(w.chkPrnSerial->isChecked());    // its stored value stays
    showActive(&w);
    w.chkPrnDate->click();
    EXPECT_TRUE(w.chkPrnSerial->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("거래명세표_발행일자인쇄")), QStringLiteral("1"));
    // Unticking the date only disables the serial box. Its tick and its stored "1" are kept, so
    // ticking the date again brings the earlier choice back.
    w.chkPrnDate->click();
    EXPECT_FALSE(w.chkPrnSerial->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("거래명세표_일련번호인쇄")), QStringLiteral("1"));

    // The batch statement disables the serial box itself; a click applies the rule again.
    store(QStringLiteral("거래명세표_발행일자인쇄"), QStringLiteral("1"));
    // The stored date must be "1" again, since the clicks above left it at "0". Showing the window
    // keeps the serial box disabled as set from outside. The two clicks then go from ticked to
    // unticked and back, ending with the date ticked and so the serial box enabled.
    FrmPrn_saleopt batch;
    batch.chkPrnSerial->setEnabled(false);
    showActive(&batch);
    EXPECT_FALSE(batch.chkPrnSerial->isEnabled());
    batch.chkPrnDate->click();
    batch.chkPrnDate->click();
    EXPECT_TRUE(batch.chkPrnSerial->isEnabled());
}

TEST(StatementOptions, CurrencyAccountDiameterAndPaperAreWrittenAsTheyChange)
{
    // "1.70" is shown as 1.7, and this difference makes an unwanted write visible: if leaving the
    // unchanged box wrote what it shows, the store would read "1.7" instead of "1.70".
    store(QStringLiteral("거래명세표_도장지름"), QStringLiteral("1.70"));
    // A value without a matching item leaves the combo with no selection. The "5" has to survive
    // opening the window and editing other options, until the user picks a paper.
    store(QStringLiteral("거래명세표_양식종류"), QStringLiteral("5"));
    FrmPrn_saleopt w;
    EXPECT_EQ(w.htSealWidth->shownText(), QStringLiteral("1.7"));
    EXPECT_EQ(w.cmbPaperStyle->currentIndex(), -1);   // no item has that value
    showActive(&w);

    w.cmdMoneySign[1]->click();
    EXPECT_EQ(stored(QStringLiteral("거래명세표_화폐기호")), QStringLiteral("$"));
    // This button clears the sign. The key is then present with empty text, which differs from
    // "<missing>", the state in which the default ￦ is shown.
    w.cmdMoneySign[2]->click();
    EXPECT_EQ(w.txtMoneySign->text(), QString());
    EXPECT_EQ(stored(QStringLiteral("거래명세표_화폐기호")), QString());
    // Written as soon as the text changes, without leaving the box, and with the surrounding
    // blanks trimmed: " € " is stored as "€".
    w.txtMoneySign->setText(QStringLiteral(" € "));
    EXPECT_EQ(stored(QStringLiteral("거래명세표_화폐기호")), QStringLiteral("€"));

    editAndLeave(w.htSealWidth, w.htBBookNo, std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("거래명세표_도장지름")), QStringLiteral("1.70"));   // unchanged: not written
    editAndLeave(w.htSealWidth, w.htBBookNo, QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("거래명세표_도장지름")), QStringLiteral("2"));
    editAndLeave(w.htBBookNo, w.htSealWidth, QStringLiteral("농협 123-45"));
    EXPECT_EQ(stored(QStringLiteral("거래명세표_계좌번호")), QStringLiteral("농협 123-45"));

    EXPECT_EQ(stored(QStringLiteral("거래명세표_양식종류")), QStringLiteral("5"));
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user.
    // The signal is therefore emitted by hand; the value stored is the item's index, here "1".
    w.cmbPaperStyle->setCurrentIndex(1);
    emit w.cmbPaperStyle->activated(1);
    EXPECT_EQ(stored(QStringLiteral("거래명세표_양식종류")), QStringLiteral("1"));
    w.chkTwoCopy->click();
    EXPECT_EQ(stored(QStringLiteral("거래명세표_2부인쇄")), QStringLiteral("1"));
}

TEST(StatementOptions, SealIsChosenShownAndRemovedByItsPath)
{
    const QString seal = makeSeal(QStringLiteral("seal.png"));
    // Declared before the window so that it is destroyed after it: the window is given a plain
    // pointer to this object.
    ScriptedDialog dlg;
    FrmPrn_saleopt w;
    w.setCommonDialog(&dlg);
    showActive(&w);

    dlg.answer = std::nullopt;   // cancelled: nothing changes
    w.cmdSeal->click();
    EXPECT_EQ(stored(QStringLiteral("거래명세표_공급자도장경로")), QStringLiteral("<missing>"));
    dlg.answer = seal;
    w.cmdSeal->click();
    EXPECT_EQ(dlg.titles.last(), QStringLiteral("공급자도장 이미지(그림) 선택"));
    EXPECT_EQ(stored(QStringLiteral("거래명세표_공급자도장경로")), seal);   // at once
    EXPECT_FALSE(w.imgPic->pixmap().isNull());

    // A click on the preview shows the enlarged box on the seal button, at the picture's size.
    QTest::mouseClick(w.imgPic, Qt::LeftButton);
    EXPECT_TRUE(w.picSign->isVisible());
    // pos() is relative to the parent, so the corner of the button is first mapped into the
    // window's coordinates. The comparison then also holds when the button sits inside a
    // container.
    EXPECT_EQ(w.picSign->pos(), w.cmdSeal->mapTo(&w, QPoint(0, 0)));
    EXPECT_EQ(w.picSign->size(), QSize(40, 30));

    // The answer has to be queued before the key is sent, because the question is asked while the
    // key press is being handled.
    presenter().answer({msg::vbNo});
    QTest::keyClick(w.picSign, Qt::Key_Delete);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, SealPicture::DeleteQuestion());
    EXPECT_EQ(presenter().last().title, QStringLiteral("공급자도장 삭제"));
    // In a Yes/No question the second button is No, so pressing Enter without reading keeps the
    // seal.
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton2);
    EXPECT_EQ(stored(QStringLiteral("거래명세표_공급자도장경로")), seal);

    // The preview is clicked again so that the Delete key goes to an open box, whatever the
    // refusal did to it.
    QTest::mouseClick(w.imgPic, Qt::LeftButton);
    presenter().answer({msg::vbYes});
    QTest::keyClick(w.picSign, Qt::Key_Delete);
    // Removal stores empty text under the key rather than dropping it, so the result is "" and not
    // "<missing>".
    EXPECT_EQ(stored(QStringLiteral("거래명세표_공급자도장경로")), QString());
    EXPECT_TRUE(w.imgPic->pixmap().isNull());
    EXPECT_FALSE(w.picSign->isVisible());
    EXPECT_TRUE(QFile::exists(seal));   // the file is left alone
}

TEST(StatementOptions, ASealFileThatIsNoPictureIsReportedAndAMissingOneShowsNothing)
{
    const QString good = makeSeal(QStringLiteral("seal.png"));
    // A stored path whose file has gone is passed over in silence: no picture and no message. Only
    // a file that exists but cannot be read as a picture is reported, as the second half shows.
    store(QStringLiteral("거래명세표_공급자도장경로"), paths::dataPath(QStringLiteral("gone.png")));
    {
        FrmPrn_saleopt w;
        EXPECT_TRUE(w.imgPic->pixmap().isNull());
        EXPECT_EQ(presenter().count(), 0);
    }
    const QString bad = paths::dataPath(QStringLiteral("not-a-picture.gif"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    // Closing flushes the text to disk before the window tries to load the file.
    f.close();
    ScriptedDialog dlg;
    // The window starts with a valid picture, so the last check can tell "kept the old picture"
    // from "never had one".
    store(QStringLiteral("거래명세표_공급자도장경로"), good);
    FrmPrn_saleopt w;
    w.setCommonDialog(&dlg);
    showActive(&w);
    dlg.answer = bad;
    w.cmdSeal->click();
    // The whole list is compared, so exactly one message may appear.
    EXPECT_EQ(presenter().texts(),
              QStringList{QStringLiteral("Error 481 (Invalid picture) in procedure LoadSealImg of Form FrmPrn_saleopt")});
    EXPECT_FALSE(w.imgPic->pixmap().isNull());   // the picture it had
}

TEST(PrinterLabel, ShowsTheStoredNameElseTheCurrentPrinter)
{
    {
        testsupport::PrinterStandIn list({QStringLiteral("Laser"), QStringLiteral("Color")}, QStringLiteral("Color"));
        EXPECT_EQ(DispDestPrinterText(QStringLiteral("세금계산서")), QStringLiteral("프린터: Color"));
        // The stored name is trimmed and shown even though no such printer is in the list: "  Gone
        // Printer " gives "Gone Printer".
        store(QStringLiteral("세금계산서_Printer"), QStringLiteral("  Gone Printer "));
        EXPECT_EQ(DispDestPrinterText(QStringLiteral("세금계산서")), QStringLiteral("프린터: Gone Printer"));
    }
    testsupport::PrinterStandIn none(QStringList{}, QString());
    // Another prefix is used here because 세금계산서 has a stored name by now, which would hide the
    // case of no printer at all.
    EXPECT_EQ(DispDestPrinterText(QStringLiteral("거래명세표")), QStringLiteral("프린터: "));
}

TEST(TaxInvoiceOptions, ChecksAndTheDateModeAreWrittenAtOnce)
{
    // The stored number is the index of the radio button: "2" ticks optPrnDate[2], and clicking
    // optPrnDate[0] stores "0".
    store(QStringLiteral("세금계산서_발행일자인쇄"), QStringLiteral("2"));
    FrmPrn_Options w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("프린터 설정"));
    EXPECT_TRUE(w.optPrnDate[2]->isChecked());
    EXPECT_TRUE(w.chkPrnSerial->isChecked());
    EXPECT_FALSE(w.chkETaxPaper->isChecked());
    EXPECT_EQ(w.htSealWidth->shownText(), QStringLiteral("1.7"));
    showActive(&w);
    w.optPrnDate[0]->click();
    EXPECT_EQ(stored(QStringLiteral("세금계산서_발행일자인쇄")), QStringLiteral("0"));
    w.chkETaxPaper->click();
    EXPECT_EQ(stored(QStringLiteral("세금계산서_전자발행종이양식지")), QStringLiteral("1"));
    w.chkPrnBookNo->click();
    EXPECT_EQ(stored(QStringLiteral("세금계산서_책번호인쇄")), QStringLiteral("0"));
    // The three keys are the date mode stored at the start and the two boxes clicked. Each click
    // writes its own key and leaves the other options unwritten.
    EXPECT_EQ(storedCount(), 3);
}

TEST(EstimateOptions, OnlyTheSealAndItsBoxSurviveCancel)
{
    FrmSlip_esti_prnopt w;
    showActive(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("견적서 인쇄옵션"));
    // Both boxes are clicked but only the seal is stored straight away. The sum waits for OK, so
    // cancelling leaves its key missing.
    w.chkPrnSum->click();
    w.chkSeal->click();
    w.btnCancel->click();
    EXPECT_EQ(stored(QStringLiteral("견적서합계인쇄")), QStringLiteral("<missing>"));
    EXPECT_EQ(stored(QStringLiteral("견적서_도장인쇄")), QStringLiteral("0"));
}

TEST(EstimateOptions, OkWritesEveryOptionAndTheFontSizeFallsBackToTen)
{
    // The stored 14 comes up as 10, and OK then writes 10 over it even though the user never
    // touched the size.
    store(QStringLiteral("견적서_인쇄폰트크기"), QStringLiteral("14"));
    store(QStringLiteral("견적서_사용자제목"), QStringLiteral("견 적 의 뢰"));
    FrmSlip_esti_prnopt w;
    EXPECT_EQ(w.cmbFontSize->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(w.opTitle[0]->isChecked());
    EXPECT_FALSE(w.htTitle->isEnabled());   // until "사용자정의 :" is chosen
    showActive(&w);
    w.opTitle[1]->click();
    EXPECT_TRUE(w.htTitle->isEnabled());
    // Choosing the first title again disables the title box before OK, which sets up the last
    // check: the stored title is still written back and not lost.
    w.opTitle[0]->click();
    w.optPrnDate[3]->click();
    w.chkPrnNorm->click();
    w.btnOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored(QStringLiteral("견적서_인쇄폰트크기")), QStringLiteral("10"));
    // This option lives in "Config_Form", unlike the others checked here. Reading it from the
    // default section would give "<missing>".
    EXPECT_EQ(stored(QStringLiteral("견적서규격인쇄"), QStringLiteral("Config_Form")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("견적년월만인쇄")), QStringLiteral("3"));
    EXPECT_EQ(stored(QStringLiteral("견적번호인쇄")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("견적서공급자인쇄")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("견적서합계인쇄")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("견적서_제목설정")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("견적서_사용자제목")), QStringLiteral("견 적 의 뢰"));   // also while disabled
}

TEST(MarginWindow, CaptionsAndDefaultsPerKind)
{
    struct Case {
        int kind;
        const char* caption;
        const char* top;
        const char* left;
    };
    // Unset margins show what the printing paths use for them.
    const Case cases[] = {
        {0, "세금계산서 여백설정", "0", "0"},
        {1, "거래명세표 여백설정", "0", "0"},
        {2, "DM 여백설정", "0", "0"},
        {3, "A4일반 여백설정", "1", "1.5"},
    };
    // The kind number selects the caption, the key prefix and the defaults together, so InitForm
    // has to run before the boxes are read. Kind 3 is the one with margins other than 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FrmPrn_margin w;
        w.InitForm(c.kind);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.htInput[0]->Text(), QString::fromUtf8(c.top));
        EXPECT_EQ(w.htInput[1]->Text(), QString::fromUtf8(c.left));
    }
    EXPECT_EQ(storedCount(), 0);
    FrmPrn_margin w;
    EXPECT_EQ(w.lblHelp->text(), FrmPrn_margin::HelpText());
}

TEST(MarginWindow, OnlyNumbersAreStoredAsTheirPlainText)
{
    struct Case {
        const char* top;
        const char* left;
        bool ok;
        const char* storedTop;
        const char* storedLeft;
    };
    // The stored columns are read for accepted input only. Accepted text is stored as a plain
    // number: "1.50" becomes "1.5", " -0.5 " loses its blanks, "+2" becomes "2" and ".5" becomes
    // "0.5".
    const Case cases[] = {
        {"", "0", false, "", ""},
        {"1", "a", false, "", ""},
        {"1.2.3", "0", false, "", ""},
        {"-", "0", false, "", ""},
        {"1.50", " -0.5 ", true, "1.5", "-0.5"},
        {"+2", ".5", true, "2", "0.5"},
        {"-1", "0", true, "-1", "0"},   // unchanged defaults are written too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        // The checks below expect exact counts of keys and messages, so each case starts from an
        // empty store and a fresh presenter.
        settings::DeleteSetting(g_sAppName);
        presenter().reset();
        FrmPrn_margin w;
        w.InitForm(1);
        w.show();
        w.htInput[0]->setText(QString::fromUtf8(c.top));
        w.htInput[1]->setText(QString::fromUtf8(c.left));
        w.btnOK->click();
        if (!c.ok) {
            EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("여백은 숫자만 입력가능합니다.")});
            EXPECT_TRUE(w.isVisible());
            // Both boxes are checked before either is stored. With "1" and "a" the valid top
            // margin is not written either, and the window stays open for correction.
            EXPECT_EQ(storedCount(), 0);
            continue;
        }
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(stored(QStringLiteral("거래명세표_Margin_T")), QString::fromUtf8(c.storedTop));
        EXPECT_EQ(stored(QStringLiteral("거래명세표_Margin_L")), QString::fromUtf8(c.storedLeft));
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
        EXPECT_EQ(presenter().last().text, QStringLiteral("여백설정이 적용 되었습니다."));
    }
    // Cancel writes nothing.
    settings::DeleteSetting(g_sAppName);
    FrmPrn_margin w;
    w.InitForm(0);
    w.show();
    w.btnCancel->click();
    EXPECT_EQ(storedCount(), 0);
}

TEST(PrinterWindow, SelectsExactlyAndStoresTheChoice)
{
    testsupport::PrinterStandIn list({QStringLiteral("Laser"), QStringLiteral("Color"), printers::PdfDeviceName()},
                                     QStringLiteral("Laser"));
    {
        FrmPrn_selPRT w;
        EXPECT_EQ(w.List1->count(), 3);
        EXPECT_EQ(w.List1->currentItem()->text(), QStringLiteral("Laser"));
        w.InitForm(1, QString());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("거래명세표 프린터 드라이버 선택"));
    }
    struct Case {
        const char* storedName;
        const char* selected;
    };
    // The match is case-sensitive: "color" does not find "Color". A name that is not found selects
    // the current printer, "Laser", and pressing select then replaces the stored name with it.
    const Case cases[] = {{"Color", "Color"}, {"color", "Laser"}, {"Gone", "Laser"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedName);
        store(QStringLiteral("세금계산서_Printer"), QString::fromUtf8(c.storedName));
        FrmPrn_selPRT w;
        w.InitForm(0, QString());
        w.show();
        EXPECT_EQ(w.List1->currentItem()->text(), QString::fromUtf8(c.selected));
        w.btnSelect->click();
        EXPECT_EQ(stored(QStringLiteral("세금계산서_Printer")), QString::fromUtf8(c.selected));
    }
    // "기본프린터 선택" stores the empty text whatever is selected.
    FrmPrn_selPRT w;
    // For kind 10 the text passed in serves as the prefix, both in the caption and in the key
    // "라벨_Printer". The fixed kinds above are given an empty string and use their own prefix.
    w.InitForm(10, QStringLiteral("라벨"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("라벨 프린터 드라이버 선택"));
    w.List1->setCurrentRow(1);
    w.btnDefault->click();
    EXPECT_EQ(stored(QStringLiteral("라벨_Printer")), QString());
    // Closing writes nothing.
    FrmPrn_selPRT closing;
    closing.InitForm(4, QString());
    closing.List1->setCurrentRow(2);
    closing.btnClose->click();
    EXPECT_EQ(stored(QStringLiteral("영수증_Printer")), QStringLiteral("<missing>"));
}

TEST(PrinterWindow, NoPrinterStoresTheEmptyText)
{
    testsupport::PrinterStandIn none(QStringList{}, QString());
    // An old name is stored first so that the empty text read at the end must come from the click.
    // The list has no current item here, and selecting has to cope with that.
    store(QStringLiteral("A4일반_Printer"), QStringLiteral("Old"));
    FrmPrn_selPRT w;
    w.InitForm(3, QString());
    EXPECT_EQ(w.List1->count(), 0);
    w.btnSelect->click();
    EXPECT_EQ(stored(QStringLiteral("A4일반_Printer")), QString());
}

TEST(PrinterWindow, TheOptionWindowsPrinterButtonRefreshesItsLabel)
{
    testsupport::PrinterStandIn list({QStringLiteral("Laser"), QStringLiteral("Color")}, QStringLiteral("Laser"));
    FrmSlip_esti_prnopt w;
    showActive(&w);
    EXPECT_EQ(w.lblPrinter->text(), QStringLiteral("프린터: Laser"));
    // The second function works on the window while it is open and has to close it, here through
    // its select button. The label is checked afterwards, once the option window has read the new
    // choice.
    withModal<FrmPrn_selPRT>([&] { w.btnPrinter->click(); },
                             [](FrmPrn_selPRT* p) {
                                 // The estimate window keeps its printer and its margins under the
                                 // shared prefix A4일반, so a change made here is stored under that
                                 // prefix and not under one of its own.
                                 EXPECT_EQ(p->windowTitle(), QStringLiteral("A4일반 프린터 드라이버 선택"));
                                 p->List1->setCurrentRow(1);
                                 p->btnSelect->click();
                             });
    EXPECT_EQ(stored(QStringLiteral("A4일반_Printer")), QStringLiteral("Color"));
    EXPECT_EQ(w.lblPrinter->text(), QStringLiteral("프린터: Color"));
    withModal<FrmPrn_margin>([&] { w.btnMargin->click(); },
                             [](FrmPrn_margin* m) {
                                 EXPECT_EQ(m->prefix(), QStringLiteral("A4일반"));
                                 m->btnCancel->click();
                             });
}

TEST(SealWindow, RegistersRemovesAndClosesTheServiceConnection)
{
    const QString seal = makeSeal(QStringLiteral("도장.png"));
    ScriptedDialog dlg;
    // The global is a plain pointer that the test owns. The inner scope destroys the window first;
    // only then is the global cleared and the object deleted, so no window can reach a deleted
    // service object.
    auto* etax = new ETaxDB();
    g_oETaxDB = etax;
    {
        FrmSealSave w;
        w.setCommonDialog(&dlg);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("종이계산서용 도장등록"));
        EXPECT_TRUE(FrmSealSave::MainText().startsWith(
            QStringLiteral("도장이미지를 등록하면 출력시 공급자 대표명 오른쪽에 도장이 함께 인쇄 됩니다.\r\n\r\n")));
        EXPECT_TRUE(w.imgPic->pixmap().isNull());
        showActive(&w);
        QTest::mouseClick(w.imgPic, Qt::LeftButton);   // an empty enlarged box
        EXPECT_TRUE(w.picSign->isVisible());
        // The enlarged box has a fixed place in this window, given in twips and converted to
        // pixels, whereas the statement window puts it on the seal button.
        EXPECT_EQ(w.picSign->pos(), QPoint(TwipsToPx(180), TwipsToPx(135)));
        w.btnClose->setFocus();
        EXPECT_TRUE(w.picSign->isVisible());   // losing the focus does not hide it here

        dlg.answer = seal;
        w.cmdSeal->click();
        EXPECT_EQ(stored(QStringLiteral("세금계산서_공급자도장경로")), seal);
        EXPECT_FALSE(w.imgPic->pixmap().isNull());

        presenter().answer({msg::vbNo});
        w.btnRecDel->click();
        EXPECT_EQ(presenter().last().text, QStringLiteral("지정된 도장 이미지 경로를 정말로 삭제하시겠습니까?"));
        EXPECT_EQ(presenter().last().title, g_sAppName);
        EXPECT_EQ(stored(QStringLiteral("세금계산서_공급자도장경로")), seal);

        presenter().answer({msg::vbYes});
        // F4 does the same as the remove button clicked above. After the Yes a second message
        // reports the removal, which is why the last text is no longer the question.
        QTest::keyClick(&w, Qt::Key_F4);
        EXPECT_EQ(stored(QStringLiteral("세금계산서_공급자도장경로")), QString());
        EXPECT_TRUE(w.imgPic->pixmap().isNull());
        EXPECT_EQ(presenter().last().text, QStringLiteral("도장이미지 경로가 삭제되었습니다."));
        EXPECT_TRUE(QFile::exists(seal));

        // The flag is set by hand to act as an open connection, so no database is needed. Closing
        // the window must clear it.
        etax->m_bDBOpened = true;
        w.btnClose->click();
        EXPECT_FALSE(etax->m_bDBOpened);
    }
    g_oETaxDB = nullptr;
    delete etax;
    // Without the service object (before start-up) closing does no harm.
    FrmSealSave w;
    w.show();
    w.close();
}

TEST(PrintingWindows, RegisteredByName)
{
    // The factories have to be registered before the registry can create a window by name.
    printing::RegisterPrintingWindows();
    for (const char* name : {"FrmPrn_saleopt", "FrmPrn_Options", "FrmSlip_esti_prnopt", "FrmPrn_margin", "FrmPrn_selPRT",
                             "FrmSealSave"}) {
        EXPECT_TRUE(winreg::hasFactory(QString::fromUtf8(name))) << name;
        std::unique_ptr<QWidget> w(winreg::create(QString::fromUtf8(name)));
        // A fatal check, because the next line dereferences the window. The created window belongs
        // to the caller, and its object name must equal the registered name.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromUtf8(name));
    }
}
