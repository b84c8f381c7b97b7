// The phone-list window's commands given while one of its date boxes holds a
// date it refuses, typed key by key with the focus left in the box: the
// anniversary period's start or end, or the last-deal date. Each command, by
// its key where it has one, by a click and by a press and then the release of
// its button: the box's check runs first and stops it. The user reads the
// date message once, the focus stays in the box with the date as typed,
// nothing is sent to the server, no list is written and no program started,
// the window stays open (its close is stopped as well), and the list, the
// count and the choices are as they were. The date corrected where the focus stayed, the same command runs on
// it. The window is shown as the program shows it, a form in the main
// window's MDI frame, and as a window of its own.
#include "CommandPress.h"
#include "LaunchRecorder.h"
#include "SchedTestFixture.h"
#include "controls/WidgetTestUtil.h"

#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/db/cMySQL.h"
#include "core/text/Cp949.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "tools/FrmTool_SMS.h"
#include "tools/modSMSLink.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace testsupport;
using tools::FrmTool_SMS;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Dates the boxes refuse, typed over the box's date.
const struct {
    const char* typed;
    const char* shown;
} kRefused[] = {{"20241345", "2024-13-45"}, {"20240230", "2024-02-30"}};

// One of the window's date boxes, with the filter that reads it.
struct Box {
    const char* name;
    int filter;              // 1 the anniversary period, 2 the last-deal date
    std::function<DateBox*(FrmTool_SMS&)> box;
    QStringList first;       // the list on the first dates, the first row ticked
    const char* corrected;   // typed over the refused date
    const char* shown;       // the corrected date as the box shows it
    QString sent;            // what the query carries of the corrected date
    QStringList listed;      // the list the query gives on it
};

// What the window shows: the list, the count and every choice.
struct Look {
    QString header;             // the fourth column's
    QStringList rows;           // tick|name|numbers|note
    QString count;
    int custType = -1;
    int filter = -1;
    bool moreFilters = false;   // "기념일:" and "거래일:" can be chosen
    QString kinds;              // the number kinds ticked, "100" for mobile alone
    bool allTicked = false;
    QString customer;           // the look-up box's name and code
    bool operator==(const Look&) const = default;
};

void PrintTo(const Look& l, std::ostream* os)
{
    *os << "{header " << l.header.toStdString() << ", rows [" << l.rows.join(u(" / ")).toStdString() << "], count "
        << l.count.toStdString() << ", custType " << l.custType << ", filter " << l.filter << ", moreFilters "
        << l.moreFilters << ", kinds " << l.kinds.toStdString() << ", allTicked " << l.allTicked << ", customer "
        << l.customer.toStdString() << "}";
}

Look look(FrmTool_SMS& w)
{
    Look l;
    const Spread& sp = w.sheet();
    l.header = sp.text(4, 0);
    for (int r = 1; r <= sp.maxRows(); ++r)
        l.rows << QStringList{sp.text(1, r), sp.text(2, r), sp.text(3, r), sp.text(4, r)}.join(QLatin1Char('|'));
    l.count = w.lblCountRec->text();
    for (int i = 0; i < 2; ++i)
        if (w.optCustType[i]->isChecked()) l.custType = i;
    for (int i = 0; i < 3; ++i)
        if (w.optFilter[i]->isChecked()) l.filter = i;
    l.moreFilters = w.optFilter[1]->isEnabled() && w.optFilter[2]->isEnabled();
    for (QCheckBox* k : w.chkPhoneType) l.kinds += k->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    l.allTicked = w.chkAllSel->isChecked();
    l.customer = w.fbCust->Text() + u("|") + w.fbCust->code();
    return l;
}

// What a command does when it runs.
enum class Does { Query, Send, Close, Purchases, Filter, NumberKind, TickAll };

struct Command {
    const char* name;
    QKeyCombination key;   // Qt::Key_unknown: none
    std::function<QAbstractButton*(FrmTool_SMS&)> button;
    Does does;
    int index = 0;   // the program, the filter or the number kind
};

const char* const kHeaders[3] = {"비 고", "기념일", "최종거래일"};
const char* const kPrograms[2] = {"DAREV.exe", "VLPelnova.exe"};

class SmsCommandsTest : public SchedDbTest {
protected:
    void SetUp() override
    {
        SchedDbTest::SetUp();
        cust("C00001", "가나상사", "02-111-1111", "02-111-1112", "010-1234-5678", "2019-12-20", 2);
        cust("C00002", "다라전자", "011-222-3333", "", "", "2018-01-15", 1);
        cust("C00003", "마바유통", "031-333-4444", "", "010-3333-4444", "2020-06-01", 1);
        cust("C00004", "바사상사", "", "", "010-5555-6666", "2019-05-20", 1);
        db.exec("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('S1', 2, 'C00001', '2024-01-10'), "
                "('S2', 2, 'C00001', '2024-03-05'), ('S3', 2, 'C00003', '2023-11-30'), ('S4', 2, 'C00004', '2023-12-01')");
        // Both outside programs installed in a folder their settings name;
        // none in our own program folder.
        ASSERT_TRUE(dir.isValid());
        programs = dir.path() + u("/programs");
        QDir().mkpath(programs);
        QDir().mkpath(dir.path() + u("/own"));
        paths::setProgramDirOverride(dir.path() + u("/own"));
        for (int i = 0; i < 2; ++i) {
            QFile f(programs + u("/") + QString::fromLatin1(kPrograms[i]));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(f.permissions() | QFile::ExeOwner);
            settings::SaveSetting(modSMSLink::ProgramSettingsApp(i), u("환경설정"), u("AppPath"), programs);
        }
    }
    void TearDown() override
    {
        paths::setProgramDirOverride(QString());
        SchedDbTest::TearDown();
    }
    void cust(const char* code, const char* name, const char* tel, const char* fax, const char* hp, const char* open,
              int part)
    {
        db.execText(u("INSERT INTO customer (code, ocode, compname, telno1, fax, hpno, opendate, part, curn_baln_sale) "
                      "VALUES ('%1', 2, '%2', '%3', '%4', '%5', '%6', %7, 1000)")
                        .arg(u(code), u(name), u(tel), u(fax), u(hp), u(open))
                        .arg(part));
    }
    QString list() const { return programs + u("/ExternTelNo.txt"); }
    QByteArray listWritten() const
    {
        QFile f(list());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The window, active, listing by the box's filter on the first dates,
    // the first row ticked: in an MDI frame as the main window shows it, or
    // as a window of its own.
    struct Shown {
        ~Shown()
        {
            if (!area) delete w.data();
        }
        std::unique_ptr<QMdiArea> area;
        QPointer<FrmTool_SMS> w;
    };
    std::unique_ptr<Shown> open(const Box& b, bool inFrame)
    {
        auto s = std::make_unique<Shown>();
        auto* w = new FrmTool_SMS;
        w->setAttribute(Qt::WA_DeleteOnClose);
        s->w = w;
        if (inFrame) {
            s->area = std::make_unique<QMdiArea>();
            s->area->resize(900, 800);
            QMdiSubWindow* frame = s->area->addSubWindow(w);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->show();
            showActive(s->area.get());
            s->area->setActiveSubWindow(frame);
        } else {
            showActive(w);
        }
        settle();
        w->optFilter[b.filter]->setChecked(true);
        w->hmDate->SetText1(u("2024-05-01"));
        w->hmDate->SetText2(u("2024-06-30"));
        w->hdDate->SetText(u("2024-01-31"));
        w->Refresh_Sheet();
        w->SetTick(1, u("1"));
        return s;
    }

    QTemporaryDir dir;
    QString programs;
    LaunchRecorder launches;
};

// What a command did besides what the window shows.
struct Seen {
    QStringList sent;
    QList<launcher::Request> launched;
};

// Where the mouse takes a button: a check or option button on its box and
// words, not on the free space its row gives it beside them.
QPoint target(QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    if (qobject_cast<QCheckBox*>(b)) return b->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, b).center();
    if (qobject_cast<QRadioButton*>(b))
        return b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, b).center();
    return b->rect().center();
}

Seen give(const CommandWay& way, const Command& c, FrmTool_SMS& w, LaunchRecorder& launches)
{
    const qsizetype before = launches.requests.size();
    Seen seen;
    {
        StatementRecorder rec;
        QAbstractButton* b = c.button(w);
        switch (way.way) {
        case Way::Key: giveCommand(way.way, c.key, b); break;
        case Way::Click: QTest::mouseClick(b, Qt::LeftButton, {}, target(b)); break;
        case Way::PressRelease:
            QTest::mousePress(b, Qt::LeftButton, {}, target(b));
            QApplication::processEvents();
            QTest::mouseRelease(b, Qt::LeftButton, {}, target(b));
            break;
        }
        settle();
        seen.sent = rec.statements();
    }
    seen.launched = launches.requests.mid(before);
    return seen;
}

QStringList carrying(const QStringList& statements, const QString& text)
{
    QStringList out;
    for (const QString& s : statements)
        if (s.contains(text)) out << s;
    return out;
}

} // namespace

TEST_F(SmsCommandsTest, ARefusedDateStopsEveryCommandAndTheCorrectedOneRunsIt)
{
    const auto rows = [](std::initializer_list<const char*> rs) {
        QStringList out;
        for (const char* r : rs) out << u(r);
        return out;
    };
    const Box boxes[] = {
        {"the anniversary period's start", 1, [](FrmTool_SMS& w) { return w.hmDate->box(0); },
         rows({"1|마바유통|010-3333-4444|2020-06-01", "|바사상사|010-5555-6666|2019-05-20"}), "20240101", "2024-01-01", u("'01-01'"),
         rows({"|다라전자|011-222-3333|2018-01-15", "|마바유통|010-3333-4444|2020-06-01",
               "|바사상사|010-5555-6666|2019-05-20"})},
        {"the anniversary period's end", 1, [](FrmTool_SMS& w) { return w.hmDate->box(1); },
         rows({"1|마바유통|010-3333-4444|2020-06-01", "|바사상사|010-5555-6666|2019-05-20"}), "20241231", "2024-12-31", u("'12-31'"),
         rows({"|가나상사|010-1234-5678|2019-12-20", "|마바유통|010-3333-4444|2020-06-01",
               "|바사상사|010-5555-6666|2019-05-20"})},
        {"the last-deal date", 2, [](FrmTool_SMS& w) { return w.hdDate->box(); },
         rows({"1|마바유통|010-3333-4444|2023-11-30", "|바사상사|010-5555-6666|2023-12-01"}), "20240305",
         "2024-03-05", u("'2024-03-05'"),
         rows({"|가나상사|010-1234-5678|2024-03-05", "|마바유통|010-3333-4444|2023-11-30",
               "|바사상사|010-5555-6666|2023-12-01"})},
    };
    const auto send = [](int i) { return [i](FrmTool_SMS& w) -> QAbstractButton* { return w.BtnSend[i]; }; };
    const auto filter = [](int i) { return [i](FrmTool_SMS& w) -> QAbstractButton* { return w.optFilter[i]; }; };
    const auto kind = [](int i) { return [i](FrmTool_SMS& w) -> QAbstractButton* { return w.chkPhoneType[i]; }; };
    const Command commands[] = {
        {"조회", Qt::Key_F5, [](FrmTool_SMS& w) { return w.btnQuery; }, Does::Query},
        {"문자전송", Qt::Key_unknown, send(0), Does::Send, 0},
        {"팩스/음성", Qt::Key_unknown, send(1), Does::Send, 1},
        {"닫기", Qt::ALT | Qt::Key_C, [](FrmTool_SMS& w) { return w.btnClose; }, Does::Close},
        {"매입", Qt::Key_unknown, [](FrmTool_SMS& w) { return w.optCustType[0]; }, Does::Purchases},
        {"전  체:", Qt::Key_unknown, filter(0), Does::Filter, 0},
        {"기념일:", Qt::Key_unknown, filter(1), Does::Filter, 1},
        {"거래일:", Qt::Key_unknown, filter(2), Does::Filter, 2},
        {"핸드폰", Qt::Key_unknown, kind(0), Does::NumberKind, 0},
        {"일반전화", Qt::Key_unknown, kind(1), Does::NumberKind, 1},
        {"팩스", Qt::Key_unknown, kind(2), Does::NumberKind, 2},
        {"전체선택", Qt::ALT | Qt::Key_A, [](FrmTool_SMS& w) { return w.chkAllSel; }, Does::TickAll},
    };
    const struct {
        const char* name;
        bool inFrame;
        bool boxTakesActivation;   // the message takes the activation, as a real box does
    } hosts[] = {
        {"in the MDI frame", true, false},
        {"in the MDI frame, the message taking the activation", true, true},
        {"a window of its own", false, false},
    };
    for (const auto& host : hosts)
        for (const Box& b : boxes)
            for (const Command& c : commands)
                for (const CommandWay& way : kThreeWays) {
                    if (way.way == Way::Key && c.key.key() == Qt::Key_unknown) continue;
                    if (c.does == Does::Filter && c.index == b.filter) continue;   // chosen already
                    for (const auto& bad : kRefused) {
                        SCOPED_TRACE(std::string(host.name) + " / " + b.name + " / " + c.name + " / " + way.name +
                                     " / " + bad.shown);
                        QFile::remove(list());
                        auto s = open(b, host.inFrame);
                        if (HasFatalFailure()) return;
                        FrmTool_SMS& w = *s->w;
                        const Look before = look(w);
                        ASSERT_EQ(before.rows, b.first);
                        ASSERT_EQ(before.count, u("1"));
                        DateBox* box = b.box(w);
                        box->setFocus(Qt::TabFocusReason);
                        box->setCursorPosition(0);
                        QTest::keyClicks(box, QString::fromLatin1(bad.typed));
                        ASSERT_EQ(box->shownText(), QString::fromLatin1(bad.shown));
                        presenter().reset();
                        presenter().setBoxesTakeActivation(host.boxTakesActivation);

                        Seen seen = give(way, c, w, launches);
                        // The desktop gives the window the activation back.
                        if (host.boxTakesActivation)
                            showActive(host.inFrame ? static_cast<QWidget*>(s->area.get()) : &w);
                        EXPECT_EQ(seen.sent, QStringList());
                        EXPECT_TRUE(seen.launched.isEmpty());
                        EXPECT_FALSE(QFile::exists(list()));
                        ASSERT_FALSE(s->w.isNull());
                        EXPECT_TRUE(w.isVisible());
                        EXPECT_EQ(presenter().texts(), QStringList{dateperiod::InvalidDateMessage()});
                        EXPECT_EQ(presenter().count(), 1);
                        EXPECT_EQ(dateMessages(), 1);
                        EXPECT_EQ(QApplication::focusWidget(), box);
                        EXPECT_EQ(box->shownText(), QString::fromLatin1(bad.shown));
                        EXPECT_EQ(look(w), before);
                        EXPECT_FALSE(c.button(w)->isDown());

                        // Corrected where the focus stayed, the same command runs on it.
                        box->setCursorPosition(0);
                        QTest::keyClicks(box, QString::fromLatin1(b.corrected));
                        ASSERT_EQ(box->shownText(), QString::fromLatin1(b.shown));
                        presenter().reset();
                        seen = give(way, c, w, launches);
                        if (c.does == Does::Close) {
                            EXPECT_EQ(seen.sent, QStringList());
                            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u(" / ")).toStdString();
                            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                            EXPECT_TRUE(s->w.isNull());
                            if (host.inFrame) EXPECT_TRUE(s->area->subWindowList().isEmpty());
                            continue;
                        }
                        ASSERT_FALSE(s->w.isNull());
                        // Nor the month and day of the refused date, which the anniversaries are read by.
                        EXPECT_EQ(carrying(seen.sent, QString::fromLatin1(bad.shown).mid(5)), QStringList());
                        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u(" / ")).toStdString();
                        Look after = before;
                        switch (c.does) {
                        case Does::Query:
                            EXPECT_EQ(seen.sent.size(), 1);
                            EXPECT_EQ(carrying(seen.sent, b.sent).size(), 1) << seen.sent.join(u(" / ")).toStdString();
                            after.rows = b.listed;
                            after.count = u("0");
                            break;
                        case Does::Send:
                        case Does::Close: break;
                        case Does::Purchases:
                            after.custType = 0;
                            after.filter = 0;
                            after.moreFilters = false;
                            after.header = u(kHeaders[0]);
                            after.rows.clear();
                            after.count = u("0");
                            break;
                        case Does::Filter:
                            after.filter = c.index;
                            after.header = u(kHeaders[c.index]);
                            after.rows.clear();
                            after.count = u("0");
                            break;
                        case Does::NumberKind:
                            after.kinds[c.index] =
                                after.kinds[c.index] == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
                            break;
                        case Does::TickAll:
                            after.allTicked = true;
                            for (QString& r : after.rows) r = u("1") + r.mid(r.indexOf(QLatin1Char('|')));
                            after.count = QString::number(after.rows.size());
                            break;
                        }
                        if (c.does != Does::Query) EXPECT_EQ(seen.sent, QStringList());
                        EXPECT_EQ(look(w), after);
                        if (c.does == Does::Send) {
                            ASSERT_EQ(seen.launched.size(), 1);
                            EXPECT_EQ(seen.launched[0].target,
                                      programs + u("/") + QString::fromLatin1(kPrograms[c.index]));
                            EXPECT_EQ(seen.launched[0].args, QStringList{list()});
                            EXPECT_EQ(seen.launched[0].workingDir, programs);
                            EXPECT_EQ(listWritten(), cp949::encode(u("마바유통,010-3333-4444")) + "\r\n");
                        } else {
                            EXPECT_TRUE(seen.launched.isEmpty());
                            EXPECT_FALSE(QFile::exists(list()));
                        }
                        // A query with rows leaves the focus in the list; every
                        // other command gives it back to the box.
                        EXPECT_EQ(QApplication::focusWidget(),
                                  c.does == Does::Query ? static_cast<QWidget*>(w.spList) : static_cast<QWidget*>(box));
                        EXPECT_EQ(box->shownText(), QString::fromLatin1(b.shown));
                    }
                }
}
