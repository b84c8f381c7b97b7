// F4 with Shift, or with Ctrl and Shift, in the statement's and the tax
// invoice's document list, on the row of a stored document: as in the line
// grids, only F4 alone deletes. The key asks nothing and nothing is deleted;
// the window stays with the keyboard in its list. F4 alone asks to delete the
// document, and the answer by Return (No, the default) keeps it.
#include "ShownDocument.h"

#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "grid/SpreadView.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

struct KeyInfo {
    QKeyCombination key;
    const char* name;
    bool asks;   // the question to delete the document
};
const KeyInfo kKeys[] = {
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_F4), "ShiftF4", false},
    {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F4), "CtrlShiftF4", false},
    {QKeyCombination(Qt::Key_F4), "F4", true},
};

struct ListDoc {
    DocInfo doc;
    const char* question;
};
const ListDoc kListDocs[] = {
    {kDocs[0], "현재 화면의 명세표를 삭제하시겠습니까?"},
    {kDocs[1], "현재 화면의 계산서를 삭제하시겠습니까?"},
};

struct Case {
    ListDoc doc;
    KeyInfo key;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.doc.doc.name << " / " << c.key.name; }

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const ListDoc& d : kListDocs)
        for (const KeyInfo& k : kKeys) out.push_back({d, k});
    return out;
}

class DocumentListKeys : public StoredDocumentTest, public ::testing::WithParamInterface<Case> {};

} // namespace

TEST_P(DocumentListKeys, OnlyF4AloneAsksToDelete)
{
    const Case c = GetParam();
    // The window's period (today's month) lists the document.
    TodayOverride today(QDate(2024, 3, 5));
    ASSERT_NO_FATAL_FAILURE(showStored(c.doc.doc.doc));
    const QPointer<QWidget> form(s.form);
    const QString count = u("SELECT COUNT(*) FROM %1").arg(s.table);
    ASSERT_EQ(value(count), u("1"));
    spread::SpreadView* list = s.list;
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->model()->rowCount(), 1);
    // The user clicks the document's row.
    Hands::click(list->viewport(), list->visualRect(list->model()->index(0, 1)).center());
    Settle(&main());
    ASSERT_TRUE(QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget()));
    clearBoxes();

    StatementRecorder sent;
    Hands::key(c.key.key);
    Settle(&main());

    EXPECT_EQ(boxTexts(), c.key.asks ? QStringList{u(c.doc.question)} : QStringList());
    EXPECT_EQ(windowsShown(), QStringList());
    EXPECT_EQ(value(count), u("1"));
    EXPECT_EQ(writesBeyondFraming(sent.statements()), QStringList());
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(form));
    EXPECT_TRUE(QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget()));
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentListKeys, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(info.param.doc.doc.name) + "_" + info.param.key.name;
});
