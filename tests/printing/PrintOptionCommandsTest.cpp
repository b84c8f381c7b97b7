// The print-option windows closed while a box is being typed in, every way a
// user closes them: by their key, a click and a press then the release of
// their buttons, Escape and the window's close box. The statement and tax
// invoice windows write a box when it is left, so each way writes exactly
// what leaving the box writes; the estimate window writes on "확인" alone,
// and every other way of closing it keeps only what it writes at once.
#include "BoxTyping.h"
#include "CommandPress.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"
#include "controls/ZRText.h"
#include "core/AppState.h"
#include "platform/SettingsStore.h"
#include "printing/FrmPrn_Options.h"
#include "printing/FrmPrn_saleopt.h"
#include "printing/FrmSlip_esti_prnopt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace printing;
using testsupport::CommandWay;
using testsupport::kThreeWays;
using testsupport::presenter;
using testsupport::typeInto;
using testsupport::Way;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Every key written, "key=value" in the store's order, both sections.
QStringList written()
{
    QStringList out;
    for (const char* section : {"Config", "Config_Form"})
        for (const auto& [key, value] : settings::GetAllSettings(g_sAppName, u(section))) out << key + u("=") + value;
    return out;
}

// The ways of closing: a command (its key and button), Escape, the close box.
enum class Closing { Command, Escape, CloseBox };
struct Closer {
    std::string name;
    Closing closing;
    Way way = Way::Key;
    QKeyCombination key;
    std::function<QAbstractButton*(QDialog&)> button;
};

std::vector<Closer> closers(const char* command, const std::vector<QKeyCombination>& keys,
                            std::function<QAbstractButton*(QDialog&)> button, bool withEscapeAndCloseBox)
{
    std::vector<Closer> out;
    for (const CommandWay& way : kThreeWays) {
        if (way.way != Way::Key) {
            out.push_back({std::string(command) + " by " + way.name, Closing::Command, way.way, QKeyCombination(), button});
            continue;
        }
        for (QKeyCombination k : keys)
            out.push_back({std::string(command) + " by " + QKeySequence(k).toString().toStdString(), Closing::Command,
                           Way::Key, k, button});
    }
    if (withEscapeAndCloseBox) {
        out.push_back({"Escape", Closing::Escape});
        out.push_back({"the close box", Closing::CloseBox});
    }
    return out;
}

void close(QDialog& w, const Closer& c)
{
    switch (c.closing) {
    case Closing::Command: testsupport::giveCommand(c.way, c.key, c.button(w)); break;
    case Closing::Escape: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    case Closing::CloseBox: w.close(); break;
    }
    settle();
}

} // namespace

TEST(PrintOptionCommands, ABoxBeingTypedIsWrittenAsLeavingItWritesHoweverTheWindowCloses)
{
    const auto closeButton = [](QDialog& w) { return w.findChild<QAbstractButton*>(u("btnClose")); };
    const struct {
        const char* window;
        std::function<std::unique_ptr<QDialog>()> make;
        std::vector<Closer> closers;
    } windows[] = {
        {"statement options", [] { return std::make_unique<FrmPrn_saleopt>(); },
         closers("닫기", {Qt::Key_F7, Qt::ALT | Qt::Key_C}, closeButton, true)},
        {"tax-invoice options", [] { return std::make_unique<FrmPrn_Options>(); },
         closers("닫기", {Qt::ALT | Qt::Key_C}, closeButton, true)},
    };
    // The boxes written on leaving: what is typed, and what leaving writes.
    const struct {
        const char* window;   // the window that has the box
        const char* box;
        const char* keys;
        const char* writes;
    } boxes[] = {
        {"statement options", "htBBookNo", "110-234-567890", "거래명세표_계좌번호=110-234-567890"},
        {"statement options", "htSealWidth", "2.5", "거래명세표_도장지름=2.5"},
        {"statement options", "htSealWidth", "1234.5", "거래명세표_도장지름=1234.5"},
        {"tax-invoice options", "htSealWidth", "2.5", "세금계산서_도장지름=2.5"},
        {"tax-invoice options", "htSealWidth", "3", "세금계산서_도장지름=3"},
    };
    for (const auto& win : windows)
        for (const auto& b : boxes) {
            if (std::string(b.window) != win.window) continue;
            for (const Closer& c : win.closers) {
                SCOPED_TRACE(std::string(win.window) + ", " + b.box + " typed " + b.keys + ", closed by " + c.name);
                settings::DeleteSetting(g_sAppName);
                presenter().reset();
                std::unique_ptr<QDialog> w = win.make();
                showActive(w.get());
                auto* box = w->findChild<ZRText*>(u(b.box));
                ASSERT_NE(box, nullptr);
                typeInto(box, b.keys);
                ASSERT_TRUE(written().isEmpty());   // written when the box is left

                close(*w, c);

                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(written(), QStringList{u(b.writes)});
                EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
            }
        }
}

// The estimate window: "확인" writes every option, the title as typed in its
// box; "취소", Escape and the close box write nothing but the seal switch,
// which is written at once.
TEST(PrintOptionCommands, TheEstimateWindowWritesTheTitleTypedOnlyOnOk)
{
    const auto button = [](const char* name) {
        return [name](QDialog& w) { return w.findChild<QAbstractButton*>(u(name)); };
    };
    std::vector<Closer> ways = closers("확인", {Qt::ALT | Qt::Key_O}, button("btnOK"), false);
    for (const Closer& c : closers("취소", {Qt::ALT | Qt::Key_C}, button("btnCancel"), true)) ways.push_back(c);
    const QStringList allWritten = {u("견적년월만인쇄=0"),    u("견적번호인쇄=1"),        u("견적서_도장인쇄=0"),
                                    u("견적서_사용자제목=Our Quote"), u("견적서_인쇄폰트크기=10"), u("견적서_제목설정=1"),
                                    u("견적서공급자인쇄=1"),  u("견적서합계인쇄=1"),      u("견적서규격인쇄=1")};
    for (const Closer& c : ways) {
        SCOPED_TRACE(c.name);
        settings::DeleteSetting(g_sAppName);
        presenter().reset();
        FrmSlip_esti_prnopt w;
        showActive(&w);
        QTest::mouseClick(w.chkSeal, Qt::LeftButton);   // written at once
        QTest::mouseClick(w.opTitle[1], Qt::LeftButton);
        ASSERT_TRUE(w.htTitle->isEnabled());
        typeInto(w.htTitle, "Our Quote");

        close(w, c);

        EXPECT_FALSE(w.isVisible());
        const bool ok = c.name.rfind("확인", 0) == 0;
        QStringList got = written();
        got.sort();
        QStringList want = ok ? allWritten : QStringList{u("견적서_도장인쇄=0")};
        want.sort();
        EXPECT_EQ(got, want);
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
    }
}

// The margin and printer buttons open their windows after the box being
// typed in is left: what leaving writes is written by then, and the focus
// comes back into the box with the option window still open.
TEST(PrintOptionCommands, TheMarginAndPrinterWindowsOpenOnceTheBoxIsLeft)
{
    testsupport::PrinterStandIn printers({u("Laser")});
    const struct {
        const char* window;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* box;
        const char* keys;
        QStringList writes;   // by the time the other window shows
    } windows[] = {
        {"statement options", [] { return std::make_unique<FrmPrn_saleopt>(); }, "htSealWidth", "1234.5",
         {u("거래명세표_도장지름=1234.5")}},
        {"statement options", [] { return std::make_unique<FrmPrn_saleopt>(); }, "htBBookNo", "110-234",
         {u("거래명세표_계좌번호=110-234")}},
        {"tax-invoice options", [] { return std::make_unique<FrmPrn_Options>(); }, "htSealWidth", "2.5",
         {u("세금계산서_도장지름=2.5")}},
        {"estimate options", [] { return std::make_unique<FrmSlip_esti_prnopt>(); }, "htTitle", "Our Quote", {}},
    };
    const struct {
        const char* name;
        QKeyCombination key;
        const char* button;
        const char* opens;   // the object name of the window it opens
    } commands[] = {
        {"the margin button", Qt::ALT | Qt::Key_M, "btnMargin", "FrmPrn_margin"},
        {"the printer button", Qt::ALT | Qt::Key_P, "btnPrinter", "FrmPrn_selPRT"},
    };
    for (const auto& win : windows)
        for (const auto& cmd : commands)
            for (const CommandWay& way : kThreeWays) {
                SCOPED_TRACE(std::string(win.window) + ", " + win.box + " typed, " + cmd.name + " by " + way.name);
                settings::DeleteSetting(g_sAppName);
                presenter().reset();
                std::unique_ptr<QDialog> w = win.make();
                showActive(w.get());
                auto* box = w->findChild<ZRText*>(u(win.box));
                ASSERT_NE(box, nullptr);
                if (!box->isEnabled()) QTest::mouseClick(w->findChild<QAbstractButton*>(u("opTitle_1")), Qt::LeftButton);
                typeInto(box, win.keys);

                QString opened;
                QStringList writtenThen;
                QTimer watch;
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    if (!other || other == w.get()) return;
                    opened = other->objectName();
                    writtenThen = written();
                    other->reject();
                });
                watch.start(0);
                testsupport::giveCommand(way.way, cmd.key, w->findChild<QAbstractButton*>(u(cmd.button)));
                settle();
                watch.stop();

                EXPECT_EQ(opened, u(cmd.opens));
                EXPECT_EQ(writtenThen, win.writes);
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
                EXPECT_EQ(w->focusWidget(), box->txtBox());
            }
}
