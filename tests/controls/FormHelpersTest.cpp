/*
 * Drives the form helpers on real widgets and checks what they leave there: row counts, texts,
 * selections, colours and cursors. The plain tests open no database, while those on FormHelpersDb
 * point the program's own connection at a TestDb holding a few known offices. The postal lookup
 * runs against a fake window put in through the factory. Some helpers read shared state (the login
 * office, a stored setting, the factory), so the steps inside a test build on each other and their
 * order matters.
 */
#include "ScriptedPresenter.h"
#include "TestDb.h"
#include "controls/FormHelpers.h"
#include "controls/ZRCombo.h"
#include "core/AppState.h"
#include "core/ui/Twips.h"
#include "core/ui/modComboBox.h"
#include "core/db/modMySQL_Func.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::TestDb;

TEST(FormHelpers, VatAndCustomerTypeListsPreselect)
{
    struct Case { bool blank; int count; QString selected; };
    // Asking for the blank row adds one entry, 3 becoming 4, and also moves the preselection to a
    // different text.
    const Case cases[] = {{false, 3, QStringLiteral("1 부가세포함")}, {true, 4, QStringLiteral("0 계산안함")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blank);
        QComboBox box;
        // A leftover row shows that the fill empties the list first: if it stayed, the count would
        // be 4 instead of 3.
        box.addItem(QStringLiteral("old"));
        FillVatTypeCombo(&box, c.blank);
        EXPECT_EQ(box.count(), c.count);
        EXPECT_EQ(box.currentText(), c.selected);
        ZRCombo zr;
        FillVatTypeCombo(&zr, c.blank);
        EXPECT_EQ(zr.ListCount(), c.count);
        EXPECT_EQ(zr.Text(), c.selected);
    }
    QComboBox cust;
    FillCustTypeCombo(&cust, true);
    EXPECT_EQ(cust.count(), 3);
    EXPECT_EQ(cust.currentIndex(), 0);
    EXPECT_EQ(cust.itemText(2), QStringLiteral("매출처"));
}

TEST(FormHelpers, StripCompanyPrefixAndPostalSearchText)
{
    // The company marks go wherever they stand, at the front, in the middle or twice in one name;
    // (사) is not among them and stays.
    const QPair<QString, QString> names[] = {
        {QStringLiteral("(주)가나(유)"), QStringLiteral("가나")},
        {QStringLiteral("㈜벨란"), QStringLiteral("벨란")},
        {QStringLiteral("가(주)나"), QStringLiteral("가나")},
        {QStringLiteral("(사)협회"), QStringLiteral("(사)협회")},
    };
    for (const auto& [in, out] : names) EXPECT_EQ(StripCompanyPrefix(in), out) << in.toStdString();
    // Only exactly six digits get the hyphen, after the third. Five or seven digits, a letter
    // among them or a district name are searched as typed.
    const QPair<QString, QString> zips[] = {
        {QStringLiteral("123456"), QStringLiteral("123-456")},
        {QStringLiteral("12345"), QStringLiteral("12345")},
        {QStringLiteral("1234567"), QStringLiteral("1234567")},
        {QStringLiteral("12345a"), QStringLiteral("12345a")},
        {QStringLiteral("역삼동"), QStringLiteral("역삼동")},
    };
    for (const auto& [in, out] : zips) EXPECT_EQ(ZipcodeSearchText(in), out) << in.toStdString();
}

namespace {
// The factory makes a new window for each lookup and the test never holds it, so the orders to it
// (matches, pick) and its record (searched, shown) are static. The address found belongs to the
// instance and starts empty every time.
struct FakeZip : ZipcodeWindow {
    static inline QString searched;
    static inline int matches = 0;
    static inline bool shown = false;
    static inline bool pick = false;
    QString post, addr;
    int InitForm(const QString& text) override
    {
        searched = text;
        // A single match fills in the address at once, which lets the caller finish without
        // showing the window.
        if (matches == 1) { post = QStringLiteral("123-456"); addr = QStringLiteral("서울 강남구"); }
        return matches;
    }
    void ShowModal(QWidget*) override
    {
        shown = true;
        // Without a pick the address stays empty, as when the user closes the window without
        // choosing.
        if (pick) { post = QStringLiteral("654-321"); addr = QStringLiteral("부산"); }
    }
    QString Post() const override { return post; }
    QString Addr() const override { return addr; }
};
} // namespace

TEST(FormHelpers, FindZipcodeThroughThePostalWindow)
{
    SetZipcodeWindowFactory([] { return std::make_unique<FakeZip>(); });
    QWidget form;
    auto* zip = new QLineEdit(&form);
    auto* addr = new QLineEdit(&form);
    auto* next = new QLineEdit(&form);
    new QVBoxLayout(&form);
    form.layout()->addWidget(zip);
    form.layout()->addWidget(addr);
    form.layout()->addWidget(next);
    form.show();

    // This step must come before the one with three matches: nothing sets shown back to false, so
    // it can only be checked while no window has been shown yet.
    FakeZip::matches = 1;
    zip->setText(QStringLiteral("123456"));
    FindZipcode(zip, addr, next);
    EXPECT_EQ(FakeZip::searched, QStringLiteral("123-456"));
    EXPECT_FALSE(FakeZip::shown);
    EXPECT_EQ(zip->text(), QStringLiteral("123-456"));
    EXPECT_EQ(addr->text(), QStringLiteral("서울 강남구"));

    FakeZip::matches = 0;
    zip->setText(QStringLiteral("없는동"));
    FindZipcode(zip, addr, next);
    // The whole list of messages is compared, so the successful lookup before this one must have
    // told the user nothing.
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("해당 주소를 찾을 수 없습니다.")});

    FakeZip::matches = 3;
    FakeZip::pick = false;
    QString post, address;
    EXPECT_FALSE(LookupZipcode(QStringLiteral("동"), post, address));
    EXPECT_TRUE(FakeZip::shown);
    FakeZip::pick = true;
    EXPECT_TRUE(LookupZipcode(QStringLiteral("동"), post, address));
    EXPECT_EQ(post, QStringLiteral("654-321"));
    // The factory outlives the test, so the fake is taken out again before other tests run.
    SetZipcodeWindowFactory(nullptr);
}

TEST(FormHelpers, SetFormStyleColoursLabelPanels)
{
    QWidget form;
    auto panel = [&form](const QString& text, long back) {
        auto* l = new QLabel(text, &form);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, ColorFromWin(back));
        l->setPalette(p);
        return l;
    };
    // Windows colours hold blue in the high byte, so 0x808000 is teal. Panels of that colour are
    // restyled to 16048844 (0xF4E2CC, a light blue), and a leading * turns their text blue
    // (0xFF0000). The white panel keeps its background in spite of its *.
    QLabel* required = panel(QStringLiteral("*거래처"), 0x808000);
    QLabel* plain = panel(QStringLiteral("비고"), 0x808000);
    QLabel* other = panel(QStringLiteral("*기타"), 0xFFFFFF);
    auto* button = new QPushButton(&form);
    // Set to a hand first, so that the arrow found afterwards must come from SetFormStyle.
    button->setCursor(Qt::PointingHandCursor);
    SetFormStyle(&form, true);
    EXPECT_EQ(required->palette().color(QPalette::Window), ColorFromWin(16048844));
    EXPECT_EQ(required->palette().color(QPalette::WindowText), ColorFromWin(0xFF0000));
    EXPECT_EQ(plain->palette().color(QPalette::Window), ColorFromWin(16048844));
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), ColorFromWin(0));
    EXPECT_EQ(other->palette().color(QPalette::Window), ColorFromWin(0xFFFFFF));
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
}

class FormHelpersDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        // These join office 1, which the database already holds, making three. Office 3 has no
        // compsn, so its row shows the name alone where numbers are put in front.
        db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn) VALUES (2, '가지점', '111-22-33333'), (3, '다지점', '')"));
        g_nOfficeCode = 3;
    }
    // Runs before the member db is destroyed, so the connection is closed while its database still
    // exists.
    void TearDown() override { DBClose(); }
    TestDb db{QString(), true};
};

TEST_F(FormHelpersDb, OfficeListsSelectTheDefaultOffice)
{
    QComboBox box;
    // DefaultOCode must still be unset here; the steps below store 0 and then 9, each changing
    // which office is preselected.
    FillOfficeCombo(&box, false, true);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), QStringLiteral("111-22-33333 가지점"));
    EXPECT_EQ(box.itemData(box.currentIndex(), kItemDataRole).toLongLong(), 1) << "DefaultOCode absent: office 1";

    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("DefaultOCode"), QStringLiteral("0"));
    FillOfficeCombo(&box, true, false);
    EXPECT_EQ(box.itemText(0), QStringLiteral("전체"));
    EXPECT_EQ(box.currentText(), QStringLiteral("다지점")) << "0: the login user's office";

    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("DefaultOCode"), QStringLiteral("9"));
    FillOfficeCombo(&box, false, false);
    // No office has code 9, and the fill then selects nothing instead of falling back to office 1
    // or the login office.
    EXPECT_EQ(box.currentIndex(), -1);

    SelectComboByItemData(&box, 2);
    EXPECT_EQ(box.currentText(), QStringLiteral("가지점"));
    // A value no row carries clears the selection made just before; it does not keep office 2.
    SelectComboByItemData(&box, 77);
    EXPECT_EQ(box.currentIndex(), -1);

    ZRCombo zr;
    FillOfficeZRCombo(&zr, true);
    // Three offices and the row for all of them. DefaultOCode is still 9, yet office 3 is
    // selected: this list follows the login office where the QComboBox above was left without a
    // selection.
    EXPECT_EQ(zr.ListCount(), 4);
    EXPECT_EQ(zr.Text(), QStringLiteral("다지점"));
    EXPECT_EQ(GetZRComboItemData(&zr, -1), 3);
    zr.setListIndex(-1);
    // The second argument is what comes back when no row is selected.
    EXPECT_EQ(GetZRComboItemData(&zr, -1), -1);
}

TEST_F(FormHelpersDb, ProductClassListAndListsFromSql)
{
    db.execText(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('0002', '나류'), ('0003', '가류')"));
    ZRCombo zr;
    // Index 5 lies past the three rows, so nothing is selected and no error is raised.
    FillPClassCombo(&zr, false, 5);
    EXPECT_EQ(zr.ListCount(), 3);
    EXPECT_EQ(zr.ListIndex(), -1);
    FillPClassCombo(&zr, true, 1);
    // 가류 stands at index 1 although 나류 has the lower code, so the rows are not in code order.
    EXPECT_EQ(zr.Text(), QStringLiteral("가류"));
    EXPECT_EQ(zr.Text2(), QStringLiteral("0003"));

    QComboBox box;
    FillComboFromSQL(&box, QStringLiteral("office"), QStringLiteral("compname"), true, QStringLiteral("code > 1"),
                     QString(), QStringLiteral("미지정;기타"));
    // One blank row, the two fixed entries split at the semicolon and the two offices with a code
    // above 1 make 5. The offices come last, with their codes as item data, so index 4 holds 3.
    EXPECT_EQ(box.count(), 5);
    EXPECT_EQ(box.itemText(3), QStringLiteral("가지점"));
    EXPECT_EQ(box.itemData(4, kItemDataRole).toLongLong(), 3);
    EXPECT_EQ(box.currentIndex(), -1);
}
