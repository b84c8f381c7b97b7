// The grid component at list-window sizes, without a server, against a
// minimal QAbstractTableModel under a plain QTableView holding the same
// values (one QString per value):
//   - filling 100,000 rows x 8 (six texts, two numbers) as the list windows
//     do (row count, rows written with redraw off, two number columns, the
//     "[합 계]" row with SUM formulas), from values decoded from CP949 bytes
//     before the clock starts (ours: a record set; the baseline: one buffer);
//     both views attached; bytes per cell of the grid reported;
//   - sub-total rows after every group of 10 rows, over 10,000 and 100,000
//     rows (ours: InsertSubTotal; the baseline: the model's rows made anew
//     with a sub-total row after each group);
//   - hiding every row of 10,000 rows in a view, and showing them again
//     (ours: setRowHidden with redraw off; the baseline:
//     QTableView::setRowHidden, which grows with the square of the rows);
//     and ours alone at 100,000 rows;
//   - painting a view scrolled to the top, middle and end of 100,000 rows.
//   build/bench/bench_grid [words of the cases to run] [--reps=N]
#include "BenchCompare.h"
#include "PlainModel.h"
#include "core/db/Recordset.h"
#include "core/text/Cp949.h"
#include "core/ui/Twips.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <memory>
#include <vector>

namespace {

// Every row holds six texts and then two numbers. The record set and the baseline model count
// columns from 0, so the numbers are their columns 6 and 7. The grid counts from 1, so the same
// numbers are its columns 7 and 8.
constexpr int kCols = 8;

// The fetched rows as the database hands them over: CP949 bytes.
std::vector<QByteArray> fetchedBytes(int rows)
{
    const QStringList words = {QStringLiteral("세금계산서"), QStringLiteral("ABC-123"), QStringLiteral("거래명세표 2024"),
                               QStringLiteral("(주)벨란"), QStringLiteral("product name"), QStringLiteral("서울시 강남구 101"),
                               QStringLiteral("0001234"), QStringLiteral("똠방각하 ￦1,000")};
    std::vector<QByteArray> bytes;
    // The values lie flat in row order, so value (r, c) is at r * kCols + c. Nothing else marks
    // where a row ends, so each row must push exactly kCols values.
    bytes.reserve(std::size_t(rows) * kCols);
    for (int r = 0; r < rows; ++r) {
        // The word moves on by one per row and per column, and the suffix repeats after 97 rows.
        // Row 10, column 0 takes words[2] with "10" after it.
        for (int c = 0; c < 6; ++c) bytes.push_back(cp949::encode(words[(r + c) % words.size()] + QString::number(r % 97)));
        bytes.push_back(QByteArray::number(r % 50 + 1));              // quantity
        bytes.push_back(QByteArray::number((r % 997) * 1250 + 500));  // amount
    }
    return bytes;
}

RecordsetPtr recordsetOf(const std::vector<QByteArray>& bytes)
{
    QVector<Recordset::Column> cols;
    for (int c = 0; c < kCols; ++c) cols.push_back({QStringLiteral("c%1").arg(c + 1), 40});
    auto rs = std::make_shared<Recordset>(cols);
    // The values go in flat and are committed once at the end, so the order of the bytes has to
    // match the order of the columns above.
    for (const QByteArray& b : bytes) rs->appendDecoded(b.constData(), std::size_t(b.size()));
    rs->commitRows();
    return rs;
}

// The baseline's decoded values: one buffer, offsets per value.
struct Decoded {
    std::vector<char16_t> text;
    // Holds one entry more than there are values: value i runs from offsets[i] up to offsets[i +
    // 1], so an empty value simply has two equal offsets.
    std::vector<std::size_t> offsets;
    // Builds a QString with its own copy of the characters, so the baseline pays for one string
    // per value inside its fill.
    QString string(std::size_t i) const { return QString(reinterpret_cast<const QChar*>(text.data() + offsets[i]), qsizetype(offsets[i + 1] - offsets[i])); }
};

Decoded decodedOf(const std::vector<QByteArray>& bytes)
{
    Decoded d;
    // The leading 0 is the start of the first value; each later push is both the end of one value
    // and the start of the next.
    d.offsets.push_back(0);
    for (const QByteArray& b : bytes) {
        const std::size_t at = d.text.size();
        // Makes room for the worst case before decoding: a CP949 character takes one or two bytes
        // and becomes one UTF-16 unit, so the units never outnumber the bytes. The next line cuts
        // the buffer back to what was written. "세금계산서0" is 11 bytes and leaves 6 units.
        d.text.resize(at + std::size_t(b.size()));
        d.text.resize(at + cp949::decodeInto(b.constData(), std::size_t(b.size()), d.text.data() + at));
        d.offsets.push_back(d.text.size());
    }
    return d;
}

void listDesign(Spread& sp)
{
    sp.setMaxCols(kCols);
    CommonSpreadDesign(sp, true, true, true, true, true);
    SetSpreadNumCol(sp, 7, 0);
    SetSpreadNumCol(sp, 8, 0);
}

// The list windows' fill.
void fillGrid(Spread& sp, const Recordset& rs)
{
    sp.setReDraw(false);
    // The row count is set before any cell is written, and covers the data rows only; the total
    // row is added after the fill.
    sp.setMaxRows(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r)
        for (int c = 0; c < kCols; ++c) sp.setText(c + 1, r + 1, rs, r, c);
    sp.setReDraw(true);
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    SetTotalFormula(sp, 7);
    SetTotalFormula(sp, 8);
}

std::unique_ptr<bench::PlainTableModel> listModel()
{
    // The same two number columns as listDesign sets, counted from 0 here.
    auto m = std::make_unique<bench::PlainTableModel>(kCols);
    m->setNumberColumn(6, 0);
    m->setNumberColumn(7, 0);
    return m;
}

void fillModel(bench::PlainTableModel& m, const Decoded& d, int rows)
{
    m.beginFill();
    // One row more than the data, for the total row appended at the end.
    m.reserveRows(std::size_t(rows) + 1);
    // The amounts average about 623,000, so 100,000 rows sum to some 62 billion, which does not
    // fit in 32 bits.
    qint64 qty = 0, amount = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kCols; ++c) m.append(d.string(std::size_t(r) * kCols + std::size_t(c)));
        // Reads back the value just appended, while its row is still open, so the total is summed
        // in the same pass as the fill.
        qty += bench::PlainUnits(m.at(r, 6));
        amount += bench::PlainUnits(m.at(r, 7));
        m.endRow();
    }
    m.append(QStringLiteral("[합 계]"));
    // Five blanks between the label and the two totals bring the row to kCols values.
    for (int c = 1; c < 6; ++c) m.append(QString());
    m.append(bench::PlainUnitsText(qty));
    m.append(bench::PlainUnitsText(amount));
    m.endRow(bench::PlainTableModel::Total);
    m.endFill();
}

void fillCase()
{
    const QString title = QStringLiteral("grid fill 100,000 x 8");
    if (!bench::selected(title)) return;
    constexpr int rows = 100000;
    const std::vector<QByteArray> bytes = fetchedBytes(rows);
    const RecordsetPtr rs = recordsetOf(bytes);
    const Decoded decoded = decodedOf(bytes);
    std::unique_ptr<SpreadView> view;
    std::unique_ptr<QTableView> table;
    std::unique_ptr<bench::PlainTableModel> model;
    double bytesPerCell = 0;
    const bench::Side ours{QStringLiteral("ours (grid)"), [&] { fillGrid(view->spread(), *rs); },
                           [&] {
                               // Each run needs an empty grid with the design already on it. The
                               // view does not exist until this step has run, so the fill cannot
                               // come before it.
                               view = std::make_unique<SpreadView>();
                               listDesign(view->spread());
                           },
                           [&] {
                               // The size has to be read while the filled grid still exists. It is
                               // divided by the 800,000 data cells, so the total row's memory is
                               // spread over them; the value printed is that of the last run.
                               bytesPerCell = double(view->spread().memoryBytes()) / (double(rows) * kCols);
                               view.reset();
                           }};
    const bench::Side plain{QStringLiteral("baseline (model)"), [&] { fillModel(*model, decoded, rows); },
                            [&] {
                                model = listModel();
                                table = std::make_unique<QTableView>();
                                table->setModel(model.get());
                            },
                            [&] {
                                // The view goes before the model, because it holds a plain pointer
                                // to it and does not own it.
                                table.reset();
                                model.reset();
                            }};
    bench::compare(title, ours, plain, {}, true);
    std::printf("  grid: %.1f bytes per cell (texts shared with the record set counted)\n\n", bytesPerCell);
}

// Keys in column 1 in groups of 10 rows, a number in column 3.
void fillGroups(Spread& sp, int rows)
{
    sp.setMaxCols(4);
    SetSpreadNumCol(sp, 3, 0);
    sp.setReDraw(false);
    sp.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        // The key is the group number padded to six digits: rows 1 to 10 get 000000, rows 11 to 20
        // get 000001. Equal keys are therefore always adjacent, which the baseline's grouping in
        // plainSubTotals relies on.
        sp.setText(1, r, QStringLiteral("거래처%1").arg((r - 1) / 10, 6, 10, QLatin1Char('0')));
        sp.setText(3, r, QString::number(r));
    }
    sp.setReDraw(true);
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    SetTotalFormula(sp, 3);
}

void fillGroups(bench::PlainTableModel& m, int rows)
{
    m.beginFill();
    // Rows 1 to 100,000 sum to 5,000,050,000, more than 32 bits hold.
    qint64 total = 0;
    for (int r = 1; r <= rows; ++r) {
        // Four values per row, in the grid's layout: the key, a blank, the number, a blank.
        m.append(QStringLiteral("거래처%1").arg((r - 1) / 10, 6, 10, QLatin1Char('0')));
        m.append(QString());
        m.append(QString::number(r));
        m.append(QString());
        m.endRow();
        total += r;
    }
    m.append(QStringLiteral("[합 계]"));
    m.append(QString());
    m.append(QString::number(total));
    m.append(QString());
    m.endRow(bench::PlainTableModel::Total);
    m.endFill();
}

// The baseline's sub-totals: the rows made anew, a sub-total row after every
// group of two rows or more, the total row kept last.
void plainSubTotals(std::unique_ptr<bench::PlainTableModel>& m)
{
    auto out = std::make_unique<bench::PlainTableModel>(4);
    out->setNumberColumn(2, 0);
    // Leaves out the total row, which is last in the model; its index is then exactly `rows`, used
    // below to copy it.
    const int rows = m->rows() - 1;
    out->beginFill();
    // One sub-total per ten rows and the total row: 10,000 rows reserve 11,001.
    out->reserveRows(std::size_t(rows) * 11 / 10 + 1);
    qint64 sum = 0;
    int inGroup = 0;
    // Reads `sum` by reference at the moment of the call, so it must be called before the sum is
    // cleared for the next group.
    auto subTotal = [&] {
        out->append(QString());
        out->append(QStringLiteral("[소 계]"));
        out->append(QString::number(sum));
        out->append(QString());
        out->endRow(bench::PlainTableModel::SubTotal);
    };
    for (int r = 0; r < rows; ++r) {
        // A group ends where the key differs from the row before; the test on r keeps the first
        // row from looking at row -1. With the keys of fillGroups the first sub-total is 1 + ... +
        // 10 = 55 and the second 155.
        if (r > 0 && m->at(r, 0) != m->at(r - 1, 0)) {
            if (inGroup > 1) subTotal();
            sum = 0;
            inGroup = 0;
        }
        for (int c = 0; c < 4; ++c) out->append(m->at(r, c));
        out->endRow();
        sum += m->at(r, 2).toLongLong();
        ++inGroup;
    }
    // No change of key follows the last group, so it is closed here.
    if (inGroup > 1) subTotal();
    // The total is copied, not summed again, so the sub-total rows cannot be counted into it.
    for (int c = 0; c < 4; ++c) out->append(m->at(rows, c));
    out->endRow(bench::PlainTableModel::Total);
    out->endFill();
    // Replaces the caller's model and destroys the old one. The result now contains sub-total
    // rows, so it is not valid input for another run; subTotalCase builds a new model each time.
    m = std::move(out);
}

void subTotalCase(int rows)
{
    const QString title = QStringLiteral("sub-totals over %1 rows in groups of 10").arg(QLocale(QLocale::English).toString(rows));
    if (!bench::selected(title)) return;
    std::unique_ptr<Spread> sp;
    std::unique_ptr<bench::PlainTableModel> model;
    // Taken in the clean-up steps before the data is dropped, and printed so the two results can
    // be compared. For 10,000 rows the baseline ends with 11,001.
    int oursRows = 0, plainRows = 0;
    const bench::Side ours{QStringLiteral("ours (InsertSubTotal)"),
                           [&] {
                               InsertSubTotal(*sp, 1, {3}, 0, 2, 0, 1, true, 0, false, 0, false, 0, true, 0, QStringLiteral("[소 계]"), 0,
                                              false, 0);
                           },
                           [&] {
                               // A grid without a view: this case times the rows alone, with no
                               // widget attached on either side.
                               sp = std::make_unique<Spread>();
                               fillGroups(*sp, rows);
                           },
                           [&] {
                               oursRows = sp->maxRows();
                               sp.reset();
                           }};
    const bench::Side plain{QStringLiteral("baseline (model made anew)"), [&] { plainSubTotals(model); },
                            [&] {
                                model = std::make_unique<bench::PlainTableModel>(4);
                                model->setNumberColumn(2, 0);
                                fillGroups(*model, rows);
                            },
                            [&] {
                                plainRows = model->rows();
                                model.reset();
                            }};
    bench::compare(title, ours, plain);
    std::printf("  rows: ours %d, baseline %d\n\n", oursRows, plainRows);
}

void hideCase(int rows)
{
    const QString title = QStringLiteral("hiding and showing every row of %1 in a view").arg(QLocale(QLocale::English).toString(rows));
    if (!bench::selected(title)) return;
    SpreadView view;
    view.resize(800, 600);
    fillGroups(view.spread(), rows);
    bench::PlainTableModel model(4);
    fillGroups(model, rows);
    // Declared after the model, so it is destroyed first and never points at a dead model.
    QTableView table;
    table.resize(800, 600);
    table.setModel(&model);
    Spread& sp = view.spread();
    const bench::Side ours{QStringLiteral("ours (setRowHidden)"), [&] {
                               // One run hides all rows and then shows them, so it leaves the
                               // state it started from and needs no preparation between runs.
                               for (bool hide : {true, false}) {
                                   sp.setReDraw(false);
                                   // maxRows() counts the total row too, so it is hidden with the
                                   // rest, as on the baseline's side.
                                   for (int r = 1; r <= sp.maxRows(); ++r) sp.setRowHidden(r, hide);
                                   sp.setReDraw(true);
                               }
                           }};
    const bench::Side plain{QStringLiteral("baseline (QTableView::setRowHidden)"), [&] {
                                for (bool hide : {true, false})
                                    for (int r = 0; r < model.rows(); ++r) table.setRowHidden(r, hide);
                            }};
    bench::compare(title, ours, plain);
}

void paintCase(int where)
{
    // `where` indexes this array directly and must be 0, 1 or 2.
    const char* const names[] = {"top", "middle", "end"};
    const QString title = QStringLiteral("painting 100,000 rows scrolled to the ") + QString::fromLatin1(names[where]);
    if (!bench::selected(title)) return;
    constexpr int rows = 100000;
    SpreadView view;
    view.resize(800, 600);
    fillGroups(view.spread(), rows);
    view.show();
    bench::PlainTableModel model(4);
    model.setNumberColumn(2, 0);
    fillGroups(model, rows);
    QTableView table;
    table.resize(800, 600);
    table.setModel(&model);
    table.show();
    // Counted from 1 as the grid does: 1, 50,000 or 99,980. The last leaves the final rows and the
    // total row below the top one.
    const int top = where == 0 ? 1 : (where == 1 ? rows / 2 : rows - 20);
    view.spread().setTopRow(top);
    // The model's rows start at 0, hence top - 1 for the same row.
    table.scrollTo(model.index(top - 1, 0), QAbstractItemView::PositionAtTop);
    QImage img(view.size(), QImage::Format_ARGB32_Premultiplied);
    const bench::Side ours{QStringLiteral("ours (SpreadView)"), [&] {
                               QPainter p(&img);
                               // render() draws the widget into the image at once, so the run does
                               // not depend on the event loop delivering a paint event.
                               view.render(&p);
                           }};
    const bench::Side plain{QStringLiteral("baseline (QTableView)"), [&] {
                                QPainter p(&img);
                                table.render(&p);
                            }};
    bench::compare(title, ours, plain);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede the QApplication, which picks its platform plugin when constructed. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    // Comes before the cases, since each asks bench::selected() whether it should run.
    bench::init(argc, argv);
    fillCase();
    subTotalCase(10000);
    subTotalCase(100000);
    hideCase(10000);
    // Measured without the baseline: with time growing as the square of the rows, ten times the
    // rows of hideCase(10000) would take it about a hundred times as long.
    const QString hide100k = QStringLiteral("hiding and showing every row of 100,000 in a view, ours alone");
    if (bench::selected(hide100k)) {
        SpreadView view;
        view.resize(800, 600);
        fillGroups(view.spread(), 100000);
        Spread& sp = view.spread();
        bench::measure(hide100k, {QStringLiteral("ours (setRowHidden)"), [&] {
                                      for (bool hide : {true, false}) {
                                          sp.setReDraw(false);
                                          for (int r = 1; r <= sp.maxRows(); ++r) sp.setRowHidden(r, hide);
                                          sp.setReDraw(true);
                                      }
                                  }});
    }
    for (int where : {0, 1, 2}) paintCase(where);
    bench::summary();
    return 0;
}
