// Ctrl+F4 at a desktop whose windows' own close keys lack it (X): the main
// window gives the key, and like every command of the main window it leaves
// the box being typed in first. A stored document's date overtyped with one
// the box refuses, then Ctrl+F4: the refusal is told once and the close
// stops there; the window stays with the keyboard in its date box, and the
// document keeps its date, nothing written.
#include "ShownDocument.h"

#include "controls/DateBox.h"
#include "core/db/cMySQL.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <string>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

struct DocCase {
    DocInfo doc;
};
void PrintTo(const DocCase& c, std::ostream* os) { *os << c.doc.name; }
const DocCase kCases[] = {{kDocs[0]}, {kDocs[1]}, {kDocs[2]}, {kDocs[3]}};

class CloseKeyLeavesTheBox : public StoredDocumentTest, public ::testing::WithParamInterface<DocCase> {};

} // namespace

TEST_P(CloseKeyLeavesTheBox, ARefusedDateStopsTheClose)
{
    // Offscreen the platform's own close keys hold Ctrl+F4: the frame closes
    // by it, as by its close button.
    if (!AtX()) GTEST_SKIP() << "the main window gives Ctrl+F4 at an X display";
    const DocInfo doc = GetParam().doc;
    ASSERT_NO_FATAL_FAILURE(showStored(doc.doc));
    const QPointer<QWidget> form(s.form);
    const QString before = stored();
    ASSERT_NO_FATAL_FAILURE(typeOver("20241345"));
    ASSERT_EQ(box()->displayText(), u("2024-13-45"));
    clearBoxes();

    StatementRecorder sent;
    Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_F4));
    Settle(&main());

    EXPECT_EQ(boxTexts(), QStringList({u("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다.")}));
    ASSERT_FALSE(form.isNull()) << "the window closed";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(form));
    EXPECT_EQ(QApplication::focusWidget(), box());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(writesBeyondFraming(sent.statements()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, CloseKeyLeavesTheBox, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DocCase>& i) { return std::string(i.param.doc.name); });
