// The product edit window against the real server: numbering, the added
// record, prices of the login office, pictures, colour and the save clock.
#include "MasterDataFixture.h"
#include "ScriptedDialog.h"

#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/text/Today.h"
#include "core/ui/SyncOwners.h"
#include "core/ui/Twips.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/ProductStore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <memory>

using masterdata::FrmProd_save;
using testsupport::presenter;
using testsupport::ScriptedDialog;

namespace {

const QChar NUL(0);
const QString kFailed = QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
// Indexes for field(), so the order has to match the window's own field order. An entry put in the
// middle shifts the ones after it.
enum { FCode = 0, FName, FNorm, FCode2, FUnit, FBuy, FSale, FMemo };

class ProductEditTest : public mdtest::MasterDataTest {
protected:
    // param depends on the mode: the name to start with for a new product, the product code for an
    // edit. The scripted dialog is a member of the fixture and so outlives the windows the tests
    // hold as locals.
    std::unique_ptr<FrmProd_save> open(int mode, const QString& param = QString(), QWidget* owner = nullptr,
                                       const QString& classcode = QStringLiteral("0001"))
    {
        auto w = std::make_unique<FrmProd_save>();
        w->setCommonDialog(&dialog);
        w->SetFormMode(mode, classcode, owner, param);
        return w;
    }
    static void save(FrmProd_save& w) { w.findChild<QPushButton*>(QStringLiteral("btnSave"))->click(); }
    // Looks for QAbstractButton so that check boxes work as well as push buttons. On a check box a
    // click toggles the state, so the result depends on how it stood before.
    static void click(FrmProd_save& w, const QString& name) { w.findChild<QAbstractButton*>(name)->click(); }
    // column is put in as SQL, so it may be a whole expression over p and d. The left join still
    // gives a row when the product has no price row; the d columns are then NULL. The two-argument
    // arg() fills both places in one pass.
    QString stored(const QString& column, const QString& code)
    {
        return db.value(QStringLiteral("SELECT %1 FROM product_m p LEFT JOIN product_d d ON d.pcode = p.code "
                                       "WHERE p.code = '%2'")
                            .arg(column, code));
    }
    // file and color are the answers it gives; titles and startColor keep what the window asked
    // with.
    ScriptedDialog dialog;
};

// It has to be a QWidget because SetFormMode takes the owner as one, and a ProdOwner so that the
// window can call it back.
class ProdOwnerStandIn : public QWidget, public pick::ProdOwner {
public:
    int calls = 0;
    void SyncUpdateProd(QWidget*, int) override { ++calls; }
};

} // namespace

TEST_F(ProductEditTest, CodesFromTheHighestSixDigitCodeOrATypedPrefix)
{
    // An empty want expects a refusal, an empty message expects no box. In the second case only
    // 000004 counts, giving 000005; if the five-digit 00009 counted, the result would be 000010. A
    // typed 7 is a prefix that is filled up to six digits: 700001.
    struct Case {
        const char* name;
        QStringList existing;
        bool autoCode;
        QString typed;
        QString want;
        QString message;
    } cases[] = {
        {"only the unregistered product", {}, true, QString(), QStringLiteral("000001"), QString()},
        {"letters and other lengths do not count", {QStringLiteral("A00001"), QStringLiteral("00009"), QStringLiteral("000004")},
         true, QString(), QStringLiteral("000005"), QString()},
        {"one typed digit", {}, false, QStringLiteral("7"), QStringLiteral("700001"), QString()},
        {"a full code that exists", {QStringLiteral("000004")}, false, QStringLiteral("000004"), QString(),
         QStringLiteral("『000004』는 이미 존재하는 코드입니다.")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        // The unregistered product 000000 stays, and the first case counts on from it to 000001.
        db.exec("DELETE FROM product_m WHERE code <> '000000'");
        for (const QString& code : c.existing) product(code, QStringLiteral("기존") + code);
        auto w = open(pick::kModeNew, QStringLiteral("새상품%1").arg(++n));
        // The box starts ticked, so one click switches automatic numbering off and the typed text
        // is used.
        if (!c.autoCode) click(*w, QStringLiteral("chkAutoCode"));
        w->field(FCode)->setText(c.typed);
        save(*w);
        EXPECT_EQ(presenter().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.want.isEmpty()) {
            EXPECT_TRUE(w->AddedRec().isEmpty());
            continue;
        }
        // The defaults of a new product in one string, in the order of the columns. CONCAT_WS
        // skips NULL, so a column left unset would shorten the string and fail the comparison. The
        // 1 before the last value is the login office.
        EXPECT_EQ(stored(QStringLiteral("CONCAT_WS('|', p.name, p.classcode, p.taxmode, p.packqnt, p.bmanage, p.qcode, "
                                        "p.hidden, p.color, d.ocode, d.safeqnt)"),
                         c.want),
                  QStringLiteral("새상품%1|0001|1|0|1|1|0|16777215|1|0.000").arg(n));
    }
}

TEST_F(ProductEditTest, TheAddedRecordHasTheLayoutOfAPick)
{
    auto w = open(pick::kModeNew, QStringLiteral("나사"));
    click(*w, QStringLiteral("chkAutoCode"));
    w->field(FCode)->setText(QStringLiteral("000123"));
    w->field(FNorm)->setText(QStringLiteral("M3"));
    w->field(FUnit)->setText(QStringLiteral("EA"));
    w->field(FBuy)->setText(QStringLiteral("120"));
    w->field(FSale)->setText(QStringLiteral("150"));
    save(*w);
    // Six parts with five NULs between them. The fourth is empty here, which puts two NULs in a
    // row, and the purchase price of 120 is not part of the record.
    EXPECT_EQ(w->AddedRec(), QStringLiteral("000123") + NUL + QStringLiteral("나사") + NUL + QStringLiteral("M3") + NUL + NUL
                                 + QStringLiteral("150") + NUL + QStringLiteral("EA"));
    EXPECT_EQ(stored(QStringLiteral("CONCAT_WS('|', d.buyprice, d.saleprice)"), QStringLiteral("000123")),
              QStringLiteral("120.000|150.000"));
}

TEST_F(ProductEditTest, NameWithSpecificationIsAskedAboutAcrossOffices)
{
    // The existing product is priced in office 2 while the login office is 1, so the question
    // shows that the check looks beyond the login office. The name alone is no match: without a
    // specification, or with M6, nothing is asked.
    product(QStringLiteral("000001"), QStringLiteral("볼트"), QStringLiteral("M8"), QStringLiteral("0001"), {2});
    struct Case {
        QString norm;
        int questions;
    } cases[] = {{QString(), 0}, {QStringLiteral("M6"), 0}, {QStringLiteral("M8"), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.norm.toStdString());
        presenter().reset();
        auto w = open(pick::kModeNew, QStringLiteral("볼트"));
        w->field(FNorm)->setText(c.norm);
        save(*w);
        EXPECT_EQ(presenter().boxes().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(presenter().texts()[0],
                      QStringLiteral("『볼트(M8)』는 이미 등록된 상품명(규격)입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
            EXPECT_TRUE(w->AddedRec().isEmpty());
        }
    }
}

TEST_F(ProductEditTest, APriceRowThatCannotBeWrittenTakesTheProductBack)
{
    // Declared before the window, so it is destroyed after it and the window's owner pointer stays
    // valid.
    ProdOwnerStandIn owner;
    // The login office has been deleted meanwhile: its price row cannot be written.
    g_nOfficeCode = 9;
    auto w = open(pick::kModeNew, QStringLiteral("비싼상품"), &owner);
    // Thirteen digits are within the fifteen allowed, so the price check passes and the save fails
    // at the missing office.
    w->field(FSale)->setText(QStringLiteral("9999999999999"));
    save(*w);
    EXPECT_EQ(presenter().texts(), QStringList{kFailed});
    // No product may stay behind without its price row. The owner is not called either, since
    // nothing was added.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM product_m WHERE name = '비싼상품'"), QStringLiteral("0"));
    EXPECT_TRUE(w->AddedRec().isEmpty());
    EXPECT_EQ(owner.calls, 0);
}

// Prices have 15 integer digits; one more is refused by name before anything is sent.
TEST_F(ProductEditTest, PricesOfFifteenDigitsAreStoredAndSixteenAreRefusedByName)
{
    auto w = open(pick::kModeNew, QStringLiteral("비싼상품"));
    // Fifteen nines are the largest price allowed. Reading it back as text would show any rounding
    // on the way.
    w->field(FSale)->setText(QStringLiteral("999999999999999"));
    save(*w);
    EXPECT_EQ(db.value("SELECT saleprice FROM product_d d, product_m p WHERE p.code = d.pcode AND p.name = '비싼상품'"),
              QStringLiteral("999999999999999.000"));

    presenter().reset();
    auto w2 = open(pick::kModeNew, QStringLiteral("더비싼상품"));
    // One and fifteen zeros: the smallest number with sixteen digits. The message has to name the
    // purchase price, the field that was filled.
    w2->field(FBuy)->setText(QStringLiteral("1000000000000000"));
    save(*w2);
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("매입가은(는) 15자리(999조)를 넘을 수 없습니다.")});
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM product_m WHERE name = '더비싼상품'"), QStringLiteral("0"));
}

// By default MySQL reports zero affected rows for an UPDATE that sets the values already there,
// which looks the same as a product that is gone. The new lastmodify makes the first and third
// save a real change. The second falls in the same second and has to succeed without one.
TEST_F(ProductEditTest, AnUnchangedEditSucceedsBecauseTheSaveIsStamped)
{
    product(QStringLiteral("000001"), QStringLiteral("나사"), QStringLiteral("M3"));
    const QDateTime t1(QDate(2024, 5, 17), QTime(9, 30, 15));
    {
        // The clock stands still inside these braces, so both saves get the same stamp of
        // 09:30:15.
        NowOverride now(t1);
        auto w = open(pick::kModeEdit, QStringLiteral("000001"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("상품 - 『수정』"));
        save(*w);
        EXPECT_EQ(presenter().count(), 1);
        // A successful edit shows a floating notice, not a box the user has to close.
        EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
        EXPECT_EQ(stored(QStringLiteral("p.lastmodify"), QStringLiteral("000001")), QStringLiteral("2024-05-17 09:30:15"));
        // The same values again within the same second: found, so saved
        // (the server holds what the window shows), the stamp as it was.
        presenter().reset();
        auto again = open(pick::kModeEdit, QStringLiteral("000001"));
        save(*again);
        EXPECT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
        EXPECT_EQ(stored(QStringLiteral("p.lastmodify"), QStringLiteral("000001")), QStringLiteral("2024-05-17 09:30:15"));
    }
    // One second later the stamp differs again and moves on to 09:30:16.
    NowOverride later(t1.addSecs(1));
    presenter().reset();
    auto w = open(pick::kModeEdit, QStringLiteral("000001"));
    save(*w);
    EXPECT_EQ(presenter().texts(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("p.lastmodify"), QStringLiteral("000001")), QStringLiteral("2024-05-17 09:30:16"));
}

TEST_F(ProductEditTest, PicturePathsAreStoredWithinTheirWidth)
{
    // The process id keeps test runs side by side out of each other's folder.
    const QString dir = QDir::tempPath() + QStringLiteral("/md-pics-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    const QString base = dir + QLatin1Char('/');
    // Paths of exactly 100 and 101 bytes, a Hangul syllable counting 2.
    const int baseBytes = int(base.toUtf8().size());
    // The ending 가.png takes 6 bytes, 2 for the syllable and 4 for the rest. With a base of 30
    // bytes, 64 letters are filled in: 30 + 64 + 6 = 100.
    const QString fill100 = base + QString(100 - baseBytes - 6, QLatin1Char('a')) + QStringLiteral("가.png");
    const QString fill101 = base + QString(101 - baseBytes - 6, QLatin1Char('a')) + QStringLiteral("가.png");
    // The syllable is one QChar but two bytes, so a path of 100 bytes has 99 characters. This also
    // stops the test when the temp folder's path is too long to be filled up.
    ASSERT_EQ(fill100.size() + 1, 100);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(fill100));

    auto w = open(pick::kModeNew, QStringLiteral("사진상품"));
    // No such file is written: the length alone has to refuse it, and the slot stays empty.
    dialog.file = fill101;
    click(*w, QStringLiteral("btnPic_0"));
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("이미지 경로가 너무 깁니다. 최대 100자까지 허용됩니다. "
                                                              "현재길이:101\r\n\r\n")
                                               + fill101});
    EXPECT_EQ(w->PicPath(0), QString());
    presenter().reset();
    dialog.file = fill100;
    click(*w, QStringLiteral("btnPic_0"));
    EXPECT_EQ(w->PicPath(0), fill100);
    EXPECT_EQ(dialog.titles.last(), QStringLiteral("상품 이미지(그림) 선택"));
    // A path the database's code page cannot hold is refused.
    dialog.file = base + QStringLiteral("😀.png");
    click(*w, QStringLiteral("btnPic_1"));
    // The list was last reset before the 100-byte path was picked, so this one text also shows
    // that the earlier pick went through without a message.
    EXPECT_EQ(presenter().texts().size(), 1);
    EXPECT_EQ(w->PicPath(1), QString());
    // A file that is gone leaves its slot empty and keeps its path.
    dialog.file = base + QStringLiteral("없음.png");
    click(*w, QStringLiteral("btnPic_2"));
    EXPECT_EQ(w->PicPath(2), base + QStringLiteral("없음.png"));
    save(*w);
    // The refused second picture is stored as an empty text. If it were NULL, CONCAT_WS would skip
    // it and a single bar would stand between the two paths.
    EXPECT_EQ(stored(QStringLiteral("CONCAT_WS('|', p.pic1, p.pic2, p.pic3)"), QStringLiteral("000001")),
              fill100 + QStringLiteral("||") + base + QStringLiteral("없음.png"));
    QDir(dir).removeRecursively();
}

TEST_F(ProductEditTest, APureRedProductStores255AndShowsRed)
{
    auto w = open(pick::kModeNew, QStringLiteral("빨강"));
    // Red sits in the lowest byte: 255 + 0 * 256 + 0 * 65536 = 255. Pure blue would be 16711680.
    dialog.color = RGBWin(255, 0, 0);
    click(*w, QStringLiteral("btnColor"));
    // A product without a colour of its own opens the colour dialog at white.
    EXPECT_EQ(dialog.startColor, masterdata::kWhite);
    save(*w);
    EXPECT_EQ(stored(QStringLiteral("p.color"), QStringLiteral("000001")), QStringLiteral("255"));
    auto edit = open(pick::kModeEdit, QStringLiteral("000001"));
    EXPECT_EQ(edit->Color(), 255);
    EXPECT_EQ(edit->findChild<QPushButton*>(QStringLiteral("btnColor"))->palette().color(QPalette::Button), QColor(255, 0, 0));
    // Values outside the RGB range read as white.
    for (const char* v : {"-1", "16777216", "abc"}) EXPECT_EQ(masterdata::StoredColor(QString::fromLatin1(v)), masterdata::kWhite);
    // 16777215 is the last value in range and is white itself; 16777216 above is the first one
    // outside.
    EXPECT_EQ(masterdata::StoredColor(QStringLiteral("16777215")), masterdata::kWhite);
    // Zero is a valid black, so it has to be told apart from a text that is no number.
    EXPECT_EQ(masterdata::StoredColor(QStringLiteral("0")), 0);
}

TEST_F(ProductEditTest, KeepingTheInputSavesEachNextCode)
{
    ProdOwnerStandIn owner;
    auto w = open(pick::kModeNew, QStringLiteral("연속"), &owner);
    // The window stays in use after a save. Together with the kept input, just the code is
    // cleared, so the next save numbers itself.
    w->ShowContinueAdd(true);
    click(*w, QStringLiteral("chkKeepInput"));
    w->field(FNorm)->setText(QStringLiteral("규격1"));
    save(*w);
    EXPECT_EQ(w->field(FName)->Text(), QStringLiteral("연속"));
    EXPECT_EQ(w->field(FCode)->Text(), QString());
    // A new specification keeps the second save clear of the question about an existing name with
    // the same specification.
    w->field(FNorm)->setText(QStringLiteral("규격2"));
    save(*w);
    EXPECT_EQ(owner.calls, 2);
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(CONCAT(code, norm) ORDER BY code) FROM product_m WHERE name = '연속'"),
              QStringLiteral("000001규격1,000002규격2"));
    // AddedRec holds the latest product only; the first part is its code.
    EXPECT_EQ(w->AddedRec().section(NUL, 0, 0), QStringLiteral("000002"));
}

TEST_F(ProductEditTest, AProductOfAnotherOfficeIsNotLoaded)
{
    // Priced in office 2 alone, so for the login office the edit window stays empty instead of
    // showing the other office's data.
    product(QStringLiteral("000001"), QStringLiteral("지점상품"), QString(), QStringLiteral("0001"), {2});
    auto w = open(pick::kModeEdit, QStringLiteral("000001"));
    EXPECT_EQ(w->field(FName)->Text(), QString());
    EXPECT_EQ(w->field(FCode)->Text(), QString());
}
