// Text searches match whole characters: the server's LIKE on CP949 bytes also
// matches across two syllables and in a syllable's trail byte, and typed "%"
// and "_" would be wildcards; a word with a character CP949 lacks finds nothing. Every list, pick window and look-up lists or
// picks only the rows confirmed on their decoded text, and its row limit
// counts those rows. Against the real server.
#include "ListTestHelpers.h"
#include "MasterDataFixture.h"

#include "controls/ZRLimit.h"
#include "controls/ucFindBox.h"
#include "core/ui/FindPick.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmCust_sel.h"
#include "masterdata/FrmOffice_admin.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_sel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

using masterdata::FrmCust_admin;
using masterdata::FrmCust_sel;
using masterdata::FrmOffice_admin;
using masterdata::FrmProd_admin;
using masterdata::FrmProd_sel;
using testsupport::presenter;

namespace {

enum Op { Contains, Starts, Ends, Equals };

// Names whose CP949 bytes the server's LIKE finds for words they do not hold
// (구리상회: 구 B1B8 리 B8AE holds 만 B8B8; 개산상사: 개 B0B3 산 BBEA holds
// 내 B3BB; 갂 is 81 41, so "A" is its trail byte), their counterparts, and
// names with typed wildcards, and a name with ₩ (U+20A9), which CP949 lacks:
// it is stored as ￦ (A3DC) and read back as that (U+FFE6). Codes 01 … 13,
// the index + 1.
const char* const kNames[] = {"구리상회", "개산상사", "갂갃상갂", "Cotton 1000", "axb",    "만물상", "내외상사",
                              "상사A",   "Cotton 100%", "a_b",   "구리선M3",    "M3구리", "가₩나"};

struct Case {
    const char* word;
    int op;
    QList<int> want;   // indexes into kNames
};

// The same table serves every list and pick window that searches names.
const Case kCases[] = {
    {"만", Contains, {5}},
    {"내", Contains, {6}},
    {"A", Contains, {7}},
    {"A", Ends, {7}},
    {"100%", Contains, {8}},
    {"a_b", Contains, {9}},
    {"상사", Contains, {1, 6, 7}},
    {"개산", Starts, {1}},
    {"상사", Ends, {1, 6}},
    {"구리", Starts, {0, 10}},
    {"M3", Ends, {10}},
    {"M3", Starts, {11}},
    {"개산상사", Equals, {1}},
    // ₩ typed finds what the server matched for it, as ￦ typed does.
    {"₩", Contains, {12}},
    {"가₩나", Equals, {12}},
    {"￦", Contains, {12}},
};

QString name(int i) { return QString::fromUtf8(kNames[i]); }

QStringList sorted(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

// The names as the lists show them: as the server holds them (₩ as ￦).
QStringList namesOf(const QList<int>& indexes)
{
    QStringList out;
    for (int i : indexes) out << name(i).replace(QChar(0x20A9), QChar(0xFFE6));
    return sorted(out);
}

std::string traceOf(const Case& c) { return std::string(c.word) + " op " + std::to_string(c.op); }

void setRowLimit(QWidget& w, int rows)
{
    ZRLimit* limit = w.findChild<ZRLimit*>(QStringLiteral("zrlimit"));
    limit->htLimit(1)->setText(QString::number(rows));
    limit->chkRecLimit()->setChecked(true);
}

class CharacterSearchTest : public mdtest::MasterDataTest {
protected:
    void customers()
    {
        for (int i = 0; i < int(std::size(kNames)); ++i)
            customer(QStringLiteral("0000%1").arg(i + 1, 2, 10, QLatin1Char('0')), name(i));
        // 가 B0A1, ￦ A3DC, 나 B3AA.
        ASSERT_EQ(db.value(QStringLiteral("SELECT HEX(compname) FROM customer WHERE code = '000013'")),
                  QStringLiteral("B0A1A3DCB3AA"));
    }
    void products()
    {
        db.exec("UPDATE product_m SET hidden = 1 WHERE code = '000000'");
        for (int i = 0; i < int(std::size(kNames)); ++i) product(QStringLiteral("0000%1").arg(i + 1, 2, 10, QLatin1Char('0')), name(i));
    }
};

} // namespace

TEST_F(CharacterSearchTest, TheCustomerListListsConfirmedNamesOnly)
{
    customers();
    auto w = mdtest::openList<FrmCust_admin>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(traceOf(c));
        mdtest::search(*w, 1, c.op, QString::fromUtf8(c.word));
        EXPECT_EQ(sorted(mdtest::column(w->list(), 3)), namesOf(c.want));   // the short name (= the name)
    }
}

TEST_F(CharacterSearchTest, TheOfficeListListsConfirmedNamesOnly)
{
    for (int i = 0; i < int(std::size(kNames)); ++i)
        db.execText(QStringLiteral("INSERT INTO office (code, compname) VALUES (%1, '%2')").arg(i + 2).arg(name(i)));
    auto w = mdtest::openList<FrmOffice_admin>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(traceOf(c));
        mdtest::search(*w, 1, c.op, QString::fromUtf8(c.word));
        EXPECT_EQ(sorted(mdtest::column(w->list(), 2)), namesOf(c.want));
    }
}

TEST_F(CharacterSearchTest, TheProductListListsConfirmedNamesOnly)
{
    products();
    auto w = mdtest::openList<FrmProd_admin>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(traceOf(c));
        mdtest::search(*w, 2, c.op, QString::fromUtf8(c.word), "btnPQuery");
        EXPECT_EQ(sorted(mdtest::column(w->list(), 5)), namesOf(c.want));
    }
}

TEST_F(CharacterSearchTest, BothPickWindowsCountConfirmedRowsOnly)
{
    customers();
    products();
    // The pick windows' default fields: code, name and short name (customers),
    // code, name, norm and management code (products), each with
    // its own operator; the table's words that those operators search.
    const Case cases[] = {
        {"만", Contains, {5}},   {"내", Contains, {6}},         {"A", Contains, {7}},  {"100%", Contains, {8}},
        {"a_b", Contains, {9}},  {"상사", Contains, {1, 6, 7}}, {"M3", Contains, {10, 11}}, {"₩", Contains, {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(traceOf(c));
        const QString word = QString::fromUtf8(c.word);
        {
            FrmCust_sel w;
            EXPECT_EQ(w.FindRecords(word, QStringLiteral("1")), long(c.want.size()));
            QStringList listed;
            for (int r = 1; r <= w.list().maxRows(); ++r) listed << w.list().text(2, r);
            EXPECT_EQ(sorted(listed), namesOf(c.want));
        }
        {
            FrmProd_sel w;
            EXPECT_EQ(w.FindRecords(word, std::nullopt), long(c.want.size()));
            QStringList listed;
            for (int r = 1; r <= w.productList().maxRows(); ++r) listed << w.productList().text(4, r);
            EXPECT_EQ(sorted(listed), namesOf(c.want));
        }
    }
}

TEST_F(CharacterSearchTest, AFalseMatchIsNeverPickedAndATrueOneStillIsSilently)
{
    customer(QStringLiteral("000001"), QStringLiteral("개산상사"));
    product(QStringLiteral("000001"), QStringLiteral("구리선"), QStringLiteral("M3"));
    // No window may show: one match is taken at once, none is told.
    int shown = 0;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&shown] {
        if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++shown;
            m->reject();
        }
    });
    guard.start(0);

    struct Pick {
        bool customer;
        const char* word;
        QString code;
    } picks[] = {
        {true, "내", QString()},
        {true, "상사", QStringLiteral("000001")},
        {true, "개산", QStringLiteral("000001")},
        {false, "만", QString()},
        {false, "구리", QStringLiteral("000001")},
        {false, "M3", QStringLiteral("000001")},
        // A word with a character the database cannot hold finds nothing, as any word that matches nothing.
        {true, "상사😀", QString()},
        {false, "구리😀", QString()},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.word);
        presenter().reset();
        QString code = QStringLiteral("stale");
        const QString word = QString::fromUtf8(p.word);
        const QString answer = p.customer ? FindCustomer(word, code, 1, nullptr, pick::kAlignCentre, false)
                                          : FindProduct(word, code, nullptr, pick::kAlignCentre, false, false, QString());
        EXPECT_EQ(code, p.code);
        if (p.code.isEmpty()) {
            EXPECT_EQ(answer, QString());
            ASSERT_EQ(presenter().count(), 1);
            EXPECT_EQ(presenter().last().text, p.customer ? QStringLiteral("검색한 거래처이(가) 등록되어 있지 않습니다.")
                                                          : QStringLiteral("검색한 상품이(가) 등록되어 있지 않습니다."));
        } else {
            EXPECT_EQ(answer, p.customer ? QStringLiteral("개산상사") : QStringLiteral("구리선(M3)"));
            EXPECT_EQ(presenter().count(), 0);
        }
    }

    // The documents' customer look-up box, typed and entered as a user does.
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* box = new ucFindBox(&window);
    box->setFilterVal(QStringLiteral("1"));   // the sales side, as a statement's buyer box
    lay->addWidget(box);
    lay->addWidget(new QLineEdit(&window));
    showActive(&window);
    for (const Pick& p : {picks[0], picks[1], picks[6]}) {
        SCOPED_TRACE(p.word);
        presenter().reset();
        box->setText(QString::fromUtf8(p.word));
        box->txtName()->setFocus();
        QTest::keyClick(box->txtName(), Qt::Key_Return);
        EXPECT_EQ(box->code(), p.code);
        EXPECT_EQ(presenter().texts(), p.code.isEmpty() ? QStringList{QStringLiteral("검색한 거래처이(가) 등록되어 있지 않습니다.")}
                                                        : QStringList());
    }
    QApplication::processEvents();
    EXPECT_EQ(shown, 0);
}

// Short names are compared with letter case (latin1_bin), codes without it
// (latin1_general_ci), and a row counts only through a column that matches by
// its own rule: "갵" (8C 61) holds no "a", nor does the short name "ABC".
TEST_F(CharacterSearchTest, EachColumnMatchesByItsOwnCaseRule)
{
    customer(QStringLiteral("000001"), QStringLiteral("갵"), 1, 1, 0, QStringLiteral("ABC"));
    customer(QStringLiteral("000002"), QStringLiteral("나라"), 1, 1, 0, QStringLiteral("abc상사"));
    product(QStringLiteral("AB0001"), QStringLiteral("볼펜"));
    db.exec("UPDATE product_m SET hidden = 1 WHERE code = '000000'");
    struct Pick {
        bool customer;
        const char* word;
        QString code;
    } picks[] = {
        {true, "a", QStringLiteral("000002")},
        {true, "A", QStringLiteral("000001")},
        {true, "ab", QStringLiteral("000002")},
        {false, "ab00", QStringLiteral("AB0001")},   // the product code, whatever its case
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.word);
        presenter().reset();
        QString code;
        const QString word = QString::fromUtf8(p.word);
        if (p.customer) FindCustomer(word, code, 1, nullptr, pick::kAlignCentre, false);
        else FindProduct(word, code, nullptr, pick::kAlignCentre, false, false, QString());
        EXPECT_EQ(code, p.code);
        EXPECT_EQ(presenter().count(), 0);
    }
    auto list = mdtest::openList<FrmCust_admin>();
    mdtest::search(*list, 2, Contains, QStringLiteral("a"));   // the short name
    EXPECT_EQ(mdtest::column(list->list(), 3), QStringList{QStringLiteral("abc상사")});
}

TEST_F(CharacterSearchTest, TheRowLimitCountsConfirmedRows)
{
    // Twelve false matches of "내" come first in every list's order.
    for (int i = 1; i <= 12; ++i) {
        const QString code = QStringLiteral("0000%1").arg(i, 2, 10, QLatin1Char('0'));
        customer(code, QStringLiteral("개산상사%1").arg(i, 2, 10, QLatin1Char('0')));
        product(code, QStringLiteral("개산상사%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    for (int i = 1; i <= 3; ++i) {
        customer(QStringLiteral("00010%1").arg(i), QStringLiteral("내외%1").arg(i));
        product(QStringLiteral("00010%1").arg(i), QStringLiteral("내외%1").arg(i));
    }
    const QStringList two = {QStringLiteral("내외1"), QStringLiteral("내외2")};

    auto list = mdtest::openList<FrmCust_admin>();
    setRowLimit(*list, 2);
    mdtest::search(*list, 1, Contains, QStringLiteral("내"));
    EXPECT_EQ(mdtest::column(list->list(), 3), two);
    setRowLimit(*list, 10);
    mdtest::search(*list, 1, Contains, QStringLiteral("내"));
    EXPECT_EQ(mdtest::column(list->list(), 3).size(), 3);

    auto products = mdtest::openList<FrmProd_admin>();
    setRowLimit(*products, 2);
    mdtest::search(*products, 2, Contains, QStringLiteral("내"), "btnPQuery");
    EXPECT_EQ(mdtest::column(products->list(), 5), two);

    FrmCust_sel cust;
    setRowLimit(cust, 2);
    EXPECT_EQ(cust.FindRecords(QStringLiteral("내"), QStringLiteral("1")), 2);
    EXPECT_EQ(cust.list().text(2, 1) + cust.list().text(2, 2), two.join(QString()));

    FrmProd_sel prod;
    setRowLimit(prod, 2);
    EXPECT_EQ(prod.FindRecords(QStringLiteral("내"), std::nullopt), 2);
    EXPECT_EQ(prod.productList().text(4, 1) + prod.productList().text(4, 2), two.join(QString()));
}
