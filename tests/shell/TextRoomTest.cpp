// Every registered window (RegisteredWindows.h): each label, button, option,
// check box, combo box entry, text shown in a box and list column header shows
// its whole text, and each list column has room for its widest usual value.
#include "RegisteredWindows.h"

#include "grid/SpreadView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

namespace {

using shelltest::ControlPath;
using shelltest::ShownIn;

// One text that does not fit, with the pixels it needs and the pixels it has. They are widths,
// except for wrapped labels and the "(height)" entries, where they are heights.
struct Clip {
    QString where;   // window/control
    QString text;
    int need;
    int room;
};

// The full advance width of the widest line. With mnemonic set, the ampersand that marks a
// shortcut takes no width, so "&Save" measures like "Save".
int textWidth(const QFontMetrics& fm, const QString& text, bool mnemonic)
{
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.size(mnemonic ? Qt::TextShowMnemonic : 0, line).width());
    return w;
}

// The width up to the end of the ink of each line's last character (a glyph's
// advance may end in blank space).
int inkWidth(const QFontMetrics& fm, const QString& text, bool mnemonic)
{
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Trimming only serves to find the last visible character; the width is still measured on
        // the whole line. A blank line has no such character and is skipped.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) continue;
        // A negative bearing means that the ink runs past the advance. It counts as 0 here, so the
        // correction can only shorten a width: an advance of 40 with a bearing of 2 gives 38.
        const int bearing = std::max(0, fm.rightBearing(trimmed.back()));
        w = std::max(w, fm.size(mnemonic ? Qt::TextShowMnemonic : 0, line).width() - bearing);
    }
    return w;
}

// Goes through the descendants of one window that are shown in it and measures each kind of
// control by its own rule, because each loses different space to frames, icons and indicators.
// Controls of other kinds are passed over.
QList<Clip> clipsIn(QWidget* top)
{
    QList<Clip> clips;
    auto add = [&](const QWidget* w, const QString& text, int need, int room) {
        // A text that fills its room exactly still fits.
        if (need > room) clips << Clip{ControlPath(w, top), text, need, room};
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!ShownIn(w, top)) continue;
        const QFontMetrics fm(w->font());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Rich text is left out because plain font metrics would measure its tags as if they
            // were visible.
            if (l->text().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) continue;
            const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            // A wrapping label can take more lines instead of more width, so it is judged by the
            // height it needs at its present width.
            if (l->wordWrap()) {
                add(l, l->text(), l->heightForWidth(l->width()), l->height());
                continue;
            }
            int room = cr.width();
            // A framed label keeps half an x of indent on its aligned side.
            const bool sided = !(l->alignment() & Qt::AlignHCenter);
            if (sided && l->indent() < 0 && l->frameWidth() > 0) room -= fm.horizontalAdvance(QLatin1Char('x')) / 2;
            else if (sided && l->indent() > 0) room -= l->indent();
            // An ampersand in a label marks a shortcut only when the label has a buddy; otherwise
            // it is drawn and has to be measured.
            add(l, l->text(), inkWidth(fm, l->text(), l->buddy() != nullptr), room);
            // Every line break costs one full line spacing and the last line only the height of
            // its ink. Three lines with a spacing of 16 and a last line of 11 need 2 * 16 + 11 =
            // 43.
            const int lines = int(l->text().count(QLatin1Char('\n')));
            add(l, l->text() + QStringLiteral(" (height)"), lines * fm.lineSpacing() + fm.tightBoundingRect(l->text().section(QLatin1Char('\n'), -1)).height(),
                cr.height());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            // The size hint includes the check mark and its gap. The text's advance in it is
            // exchanged for the ink width: a hint of 100 with an advance of 80 and ink of 77 needs
            // 97.
            if (!c->text().isEmpty())
                add(c, c->text(), c->sizeHint().width() - textWidth(fm, c->text(), true) + inkWidth(fm, c->text(), true), c->width());
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            if (!r->text().isEmpty())
                add(r, r->text(), r->sizeHint().width() - textWidth(fm, r->text(), true) + inkWidth(fm, r->text(), true), r->width());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->text().isEmpty()) continue;
            // The text is drawn inside the button's contents rectangle.
            QStyleOptionButton opt;
            // Fills in the state, font and rectangle common to all widgets. The features
            // particular to a push button have to be added by hand, since the style may use them
            // when it works out the contents rectangle.
            opt.initFrom(b);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
            if (b->menu()) opt.features |= QStyleOptionButton::HasMenu;
            int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            // The arrow of a button with a menu is drawn inside the contents rectangle and takes
            // its width from the text.
            if (b->menu()) room -= b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
            int need = inkWidth(fm, b->text(), true);
            if (!b->icon().isNull()) need += b->iconSize().width() + 4;
            add(b, b->text(), need, room);
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            // In the icon-only style the text is never drawn on the button, so it cannot be cut
            // off.
            if (t->text().isEmpty() || t->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
            int need = inkWidth(fm, t->text(), true);
            if (t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !t->icon().isNull()) need += t->iconSize().width() + 4;
            add(t, t->text(), need, t->width() - 2 * t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t));
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(cb);
            opt.editable = cb->isEditable();
            opt.frame = cb->hasFrame();
            const int room = cb->isEditable() && cb->lineEdit()
                ? cb->lineEdit()->width() - 4
                : cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).width() - 2;
            // Every entry is measured and not just the current one, since the user can select any
            // of them.
            for (int i = 0; i < cb->count(); ++i) {
                const QString text = cb->itemText(i);
                int need = inkWidth(fm, text, false);
                if (!cb->itemIcon(i).isNull()) need += cb->iconSize().width() + 4;
                add(cb, text, need, room);
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The line edit inside a combo box is already covered by the combo box branch, and a
            // field that masks its input does not show the text itself.
            if (qobject_cast<QComboBox*>(e->parentWidget()) || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal) continue;
            const QMargins m = e->textMargins();
            const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
            add(e, e->text(), inkWidth(fm, e->text(), false), e->width() - 2 * frame - 4 - m.left() - m.right());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->title().isEmpty()) add(g, g->title(), textWidth(fm, g->title(), true) + 8, g->width());
        } else if (auto* v = qobject_cast<spread::SpreadView*>(w)) {
            // The columns' cell types of a list that holds no row yet: read on a
            // row lent for the moment.
            spread::Spread& sp = v->spread();
            // Spread columns count from 1, so slot 0 stays unused.
            QVector<spread::CellTypeDef> types(sp.maxCols() + 1);
            const bool lend = sp.maxRows() == 0;
            if (lend) sp.setMaxRows(1);
            for (int col = 1; col <= sp.maxCols(); ++col) types[col] = sp.cellStyle(col, 1).type;
            // Taken back before the rows are measured below, so that an empty list is left as it
            // was found and reports no cell texts.
            if (lend) sp.setMaxRows(0);
            const QHeaderView* h = v->horizontalHeader();
            for (int col = 1; col <= sp.maxCols(); ++col) {
                // The view counts columns from 0 and the spread from 1: spread column 1 is section
                // 0. Hidden columns and those without width show nothing that could be cut off.
                if (v->isColumnHidden(col - 1) || h->sectionSize(col - 1) <= 0) continue;
                const int width = h->sectionSize(col - 1);
                // A cell's text has its width less the grid line and the margins.
                const int cellRoom = width - (v->showGrid() ? 1 : 0) - 6;
                // Headers of several rows are not measured. Their texts serve only to form the
                // caption by which an amount column is recognised.
                if (h->isVisible() && sp.colHeaderRows() <= 1) {
                    QFont f = h->font();
                    // Row 0 is the header. Its style overrides the header font only where it says
                    // something; a font size of 0 leaves the view's size in place.
                    const spread::CellStyle st = sp.cellStyle(col, 0);
                    if (st.bold) f.setBold(true);
                    if (st.fontSize > 0) f.setPointSizeF(st.fontSize);
                    add(v, QStringLiteral("[header] ") + sp.colHeaderText(col), inkWidth(QFontMetrics(f), sp.colHeaderText(col), false),
                        width - 4);
                }
                // An amount column has room for an amount of fifteen digits.
                const spread::CellTypeDef type = types[col];
                QString caption;
                // Header rows are joined from top to bottom, so "매출" above "금액" is judged as
                // "매출금액".
                for (int hr = 0; hr < sp.colHeaderRows(); ++hr) caption += sp.colHeaderText(col, hr);
                if (sp.colHeaderRows() <= 1) caption = sp.colHeaderText(col);
                static const QStringList amountWords = {QStringLiteral("금액"), QStringLiteral("공급가"), QStringLiteral("세액"),
                    QStringLiteral("부가세"), QStringLiteral("합계"), QStringLiteral("잔액"), QStringLiteral("수입"),
                    QStringLiteral("지출"), QStringLiteral("미수"), QStringLiteral("매출"), QStringLiteral("매입"),
                    QStringLiteral("차액"), QStringLiteral("입금"), QStringLiteral("출금"), QStringLiteral("액")};
                // (a price, "단가", "매입가", is no amount)
                const bool price = caption.contains(QStringLiteral("단가")) || caption.trimmed().endsWith(QStringLiteral("가"));
                // One of the words anywhere in the caption is enough: "공급가액" contains "공급가" and
                // does not end in "가". A text column with the same caption is not held to the
                // fifteen digits.
                const bool amount = type.kind == spread::CellTypeNumber && !price
                    && std::any_of(amountWords.begin(), amountWords.end(), [&](const QString& w) { return caption.contains(w); });
                if (amount) {
                    QString widest = QStringLiteral("999,999,999,999,999");
                    // Decimal places come on top of the fifteen digits: with 2 of them the sample
                    // ends in "999.99".
                    if (type.decPlaces > 0) widest += QLatin1Char('.') + QString(type.decPlaces, QLatin1Char('9'));
                    // (a number cell's whole advance: the grid cuts a number that overruns it)
                    add(v, QStringLiteral("[amount %1] ").arg(caption) + widest, QFontMetrics(v->cellFont(col, 1)).horizontalAdvance(widest),
                        cellRoom);
                }
                // At most the first 200 rows are measured, so a text further down in a longer list
                // goes unreported.
                for (int row = 1; row <= std::min(sp.maxRows(), 200); ++row) {
                    const int kind = sp.cellStyle(col, row).type.kind;
                    // These cells draw a control instead of plain text, so the text measurement
                    // does not apply to them.
                    if (kind == spread::CellTypeCheckBox || kind == spread::CellTypeButton) continue;
                    if (v->isRowHidden(row - 1)) continue;
                    const QString text = sp.displayText(col, row);
                    if (text.isEmpty()) continue;
                    const QFontMetrics cfm(v->cellFont(col, row));
                    add(v, QStringLiteral("[%1,%2] ").arg(col).arg(row) + text,
                        kind == spread::CellTypeNumber ? cfm.horizontalAdvance(text) : inkWidth(cfm, text, false), cellRoom);
                }
            }
        }
    }
    return clips;
}

class TextRoom : public shelltest::RegisteredWindows {};

// What may stay cut off, and why. Each must still be met (a stale entry fails).
struct Exception {
    const char* window;   // the window's name (its "document shown" pass included)
    const char* where;    // the control
    const char* text;     // the start of the text reported
    const char* reason;
};
// Both entries excuse only the "[amount " sample of the named grid. A header or an actual cell
// text cut off in the same grid is still reported.
const Exception kExceptions[] = {
    {"FrmSlip_sale", "spDetl", "[amount ",
     "the line grid stands on the statement's paper form and keeps its columns; a line amount too wide for its "
     "cell shows \"…\" before its last digits and whole in the cell's tip"},
    {"FrmSlip_esti", "spList", "[amount ",
     "the line grid's widths are the printed estimate's columns; a line amount too wide for its cell shows \"…\" "
     "before its last digits and whole in the cell's tip"},
};

TEST_F(TextRoom, EveryRegisteredWindowShowsItsWholeTexts)
{
    // Also handed to forEachWindow, so whatever that adds fails the test in the same way as a
    // clipped text.
    QStringList report;
    QSet<int> excused;
    forEachWindow(
        [&](const QString& name, QWidget* w) {
            for (const Clip& c : clipsIn(w)) {
                bool excepted = false;
                // The search goes on after a match, so every exception that applies to a clip is
                // marked as met.
                for (int i = 0; i < int(std::size(kExceptions)); ++i) {
                    const Exception& e = kExceptions[i];
                    // Only the name up to the first blank is compared, so one exception covers
                    // every pass over the same window. The control must match in full and the text
                    // by its beginning.
                    if (name.section(QLatin1Char(' '), 0, 0) == QLatin1String(e.window) && c.where == QLatin1String(e.where)
                        && c.text.startsWith(QString::fromUtf8(e.text))) {
                        excused.insert(i);
                        excepted = true;
                    }
                }
                if (!excepted)
                    report << QStringLiteral("%1/%2: \"%3\" needs %4 px, has %5").arg(name, c.where, c.text).arg(c.need).arg(c.room);
            }
        },
        report);
    EXPECT_TRUE(report.isEmpty()) << report.size() << " clipped:\n" << report.join(QLatin1Char('\n')).toStdString();
    // Runs after all windows have been visited, because an exception may be met in any of them.
    for (int i = 0; i < int(std::size(kExceptions)); ++i)
        EXPECT_TRUE(excused.contains(i)) << "no longer cut off, the exception can go: " << kExceptions[i].window << "/"
                                         << kExceptions[i].where;
}

} // namespace
