/*
 * Helpers shared by the forms: they make caption panels and buttons, fill combo boxes from fixed
 * lists or database tables, place child frames, move the focus and look up postcodes.
 * MakeLabelPanel and SetFormStyle are tied by a colour, since the teal given to a panel by the
 * first is what the second looks for when it restyles a form. A postcode search runs from
 * FindZipcode through ZipcodeSearchText to LookupZipcode, which gets its window from the factory
 * set with SetZipcodeWindowFactory.
 */
#include "controls/FormHelpers.h"
#include "controls/ZRCombo.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modComboBox.h"
#include "core/db/modMySQL_Func.h"
#include "platform/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVariant>

#include <algorithm>

namespace {

// Empty until SetZipcodeWindowFactory is called; until then every lookup ends as "not found".
std::function<std::unique_ptr<ZipcodeWindow>()> g_zipFactory;

// "DefaultOCode" as a number: absent means office 1.
long defaultOfficeCode()
{
    return long(LeadingNumber(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("DefaultOCode"),
                                                   QStringLiteral("1"))));
}

// The fixed lists, on either kind of list.
template <class Add, class Select>
void fillFixed(const QStringList& items, bool addBlank, int selectIndex, Add add, Select select)
{
    if (addBlank) add(QString());
    for (const QString& s : items) add(s);
    // The index counts a leading blank row too, so the same index picks a different text when
    // addBlank is set.
    select(selectIndex);
}

const QStringList kCustTypes = {QStringLiteral("매입처"), QStringLiteral("매출처")};
const QStringList kVatTypes = {QStringLiteral("0 계산안함"), QStringLiteral("1 부가세포함"), QStringLiteral("2 부가세별도")};

} // namespace

void SetFormStyle(QWidget* form, bool setIcon)
{
    if (!form) return;
    if (setIcon) form->setWindowIcon(QApplication::windowIcon());
    // Exact match only: a frame with any other background keeps its look, and a panel already
    // restyled is no longer teal, so a second call passes it by.
    const QColor teal = ColorFromWin(0x808000);
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->unsetCursor();
            continue;
        }
        auto* panel = qobject_cast<QFrame*>(w);
        if (!panel || !panel->autoFillBackground() || panel->palette().color(QPalette::Window) != teal) continue;
        const auto* label = qobject_cast<QLabel*>(panel);
        const bool required = label && label->text().startsWith(QLatin1Char('*'));
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, ColorFromWin(16048844));
        // Windows colour numbers hold blue in the high byte, so 0xFF0000 is blue: captions
        // starting with '*' turn blue, the others black.
        pal.setColor(QPalette::WindowText, ColorFromWin(required ? 0xFF0000 : 0));
        panel->setPalette(pal);
    }
}

void FitComboToItems(QComboBox* combo, QWidget* box)
{
    if (!combo) return;
    // The widest item is measured on the combo, but the width is applied to box, which may be a
    // control wrapped around it. The box only ever grows.
    if (!box) box = combo;
    const QFontMetrics fm(combo->font());
    int text = 0;
    for (int i = 0; i < combo->count(); ++i) {
        int w = fm.horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull()) w += combo->iconSize().width() + 4;
        text = std::max(text, w);
    }
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    // What the style adds around the text: the frame, margins and the arrow.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // Taking the edit field from the combo's width leaves the style's share, whatever the present
    // width. With a combo of 120, a field of 95 and a widest text of 110, around is 29 and needed
    // is 139.
    const int around = combo->width() - field.width() + 4;
    // (a box holding the combo is filled by it)
    const int needed = text + around;
    // A layout would undo a plain resize, so a box managed by one gets a minimum width instead.
    if (box->parentWidget() && box->parentWidget()->layout() && box->parentWidget()->layout()->indexOf(box) >= 0) {
        if (box->minimumWidth() < needed) box->setMinimumWidth(needed);
    } else if (box->width() < needed) {
        box->resize(needed, box->height());
    }
}

void FitComboToItems(ZRCombo* combo)
{
    if (combo) FitComboToItems(combo->cmbMain(), combo);
}

QLabel* MakeLabelPanel(QWidget* parent, const QString& caption, int widthTwips)
{
    auto* l = new QLabel(caption, parent);
    // Without this the Window colour is not painted, and SetFormStyle would skip the panel.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, ColorFromWin(0x808000));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setFixedWidth(TwipsToPx(widthTwips));
    l->setContentsMargins(3, 0, 0, 0);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in a dialog from pressing whichever button happens to be an auto-default one.
    b->setAutoDefault(false);
    // Tab passes the button by, but a click still moves the focus to it, so the field being edited
    // is left first.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

// Override cursors stack, so waits may nest; the destructor takes off one level, also on an early
// return or an exception.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

void FillCustTypeCombo(QComboBox* combo, bool addBlank)
{
    combo->clear();
    fillFixed(kCustTypes, addBlank, 0, [combo](const QString& s) { combo->addItem(s); },
              [combo](int i) { combo->setCurrentIndex(i); });
}

void FillCustTypeCombo(ZRCombo* combo, bool addBlank)
{
    combo->Clear();
    fillFixed(kCustTypes, addBlank, 0, [combo](const QString& s) { combo->AddItem(s); },
              [combo](int i) { combo->setListIndex(i); });
}

void FillVatTypeCombo(QComboBox* combo, bool addBlank)
{
    combo->clear();
    fillFixed(kVatTypes, addBlank, 1, [combo](const QString& s) { combo->addItem(s); },
              [combo](int i) { combo->setCurrentIndex(i); });
}

void FillVatTypeCombo(ZRCombo* combo, bool addBlank)
{
    combo->Clear();
    fillFixed(kVatTypes, addBlank, 1, [combo](const QString& s) { combo->AddItem(s); },
              [combo](int i) { combo->setListIndex(i); });
}

void FillOfficeZRCombo(ZRCombo* combo, bool addAll)
{
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT code, compname FROM office ORDER BY compname"));
    // Thrown before the list is cleared, so a failed query leaves the old entries in place.
    if (!rs) throw AppError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("FillOfficeZRCombo"));
    combo->Clear();
    if (addAll) combo->AddItem(QStringLiteral("전체"), -1, QString());
    int remembered = -1;
    for (; !rs->isEOF(); rs->MoveNext()) {
        combo->AddItem((*rs)[QStringLiteral("compname")], -1, QString());
        const long code = (*rs)[QStringLiteral("code")].toLong();
        combo->setItemData(combo->NewIndex(), code);
        if (code == g_nOfficeCode) remembered = combo->NewIndex();
    }
    // If the current office is not among the rows, no selection is set here.
    if (remembered >= 0) combo->setListIndex(remembered);
}

void FillOfficeCombo(QComboBox* combo, bool addAll, bool withBizNo)
{
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT code, compname, compsn FROM office ORDER BY compname"));
    if (!rs) throw AppError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("FillOfficeCombo"));
    combo->clear();
    if (addAll) combo->addItem(QStringLiteral("전체"), QVariant::fromValue(0L));
    long target = defaultOfficeCode();
    // A stored default of 0 means no fixed office, and the current one is used instead.
    if (target == 0) target = g_nOfficeCode;
    int remembered = -1;
    for (; !rs->isEOF(); rs->MoveNext()) {
        const QString name = (*rs)[QStringLiteral("compname")];
        const long code = (*rs)[QStringLiteral("code")].toLong();
        combo->addItem(withBizNo ? (*rs)[QStringLiteral("compsn")] + QLatin1Char(' ') + name : name);
        combo->setItemData(combo->count() - 1, QVariant::fromValue(code), kItemDataRole);
        if (code == target) remembered = combo->count() - 1;
    }
    // Still -1 when no row matched, which leaves the combo without a selection.
    combo->setCurrentIndex(remembered);
}

void FillPClassCombo(ZRCombo* combo, bool addAll, int index)
{
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT code, name FROM pclass ORDER BY name"));
    if (!rs) throw AppError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("FillPClassCombo"));
    combo->Clear();
    if (addAll) combo->AddItem(QStringLiteral("전체"));
    // The code travels as AddItem's third argument here, not as item data as in the office lists.
    for (; !rs->isEOF(); rs->MoveNext()) combo->AddItem((*rs)[QStringLiteral("name")], -1, (*rs)[QStringLiteral("code")]);
    // The index counts the "전체" row when there is one; an index out of range is ignored.
    if (index >= 0 && index < combo->ListCount()) combo->setListIndex(index);
    combo->SetListSize(3000, 5000);
}

void FillComboFromSQL(QComboBox* combo, const QString& table, const QString& textField, bool addAll,
                      const QString& where, const QString& orderBy, const QString& extraItems)
{
    combo->clear();
    // The table, field, condition and order are joined in as SQL text, so callers pass them ready
    // to use and without the WHERE or ORDER BY words.
    QString sql = QStringLiteral("SELECT ") + textField + QStringLiteral(", code FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    // Code as the last key fixes the order of rows with equal values: "name" becomes "ORDER BY
    // name, code".
    sql += orderBy.isEmpty() ? QStringLiteral(" ORDER BY code") : QStringLiteral(" ORDER BY ") + orderBy + QStringLiteral(", code");
    if (addAll) combo->addItem(QStringLiteral("전체"), QVariant::fromValue(0L));
    // The extra entries come in one string separated by semicolons and all carry the value 0, like
    // "전체".
    if (!extraItems.isEmpty())
        for (const QString& s : extraItems.split(QLatin1Char(';'))) combo->addItem(s, QVariant::fromValue(0L));
    RecordsetPtr rs;
    GetRecordset(rs, sql);
    // With no rows the function ends here, before the selection is cleared below.
    if (!rs || rs->isEOF()) return;
    for (; !rs->isEOF(); rs->MoveNext()) {
        combo->addItem(rs->value(0));
        combo->setItemData(combo->count() - 1, QVariant::fromValue((*rs)[QStringLiteral("code")].toLong()), kItemDataRole);
    }
    combo->setCurrentIndex(-1);
}

long GetZRComboItemData(ZRCombo* combo, long defaultValue)
{
    // With no row chosen there is no item data to read, so the caller's default stands in.
    if (combo->ListIndex() < 0) return defaultValue;
    return combo->ItemData();
}

void SelectComboByItemData(QComboBox* combo, long value)
{
    // Cleared first so that a value not in the list leaves nothing selected; among duplicates the
    // first row wins.
    combo->setCurrentIndex(-1);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i, kItemDataRole).toLongLong() == value) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

bool PlaceChildFrame(QWidget* form, int topPx)
{
    // Works only once the form sits directly inside an MDI subwindow; otherwise nothing changes
    // and the answer is false.
    auto* frame = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    if (!frame) return false;
    frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Must come before the centring, which uses the frame's final width.
    frame->adjustSize();
    if (QWidget* area = frame->parentWidget())
        frame->move(std::max(0, (area->width() - frame->width()) / 2), topPx < 0 ? frame->y() : topPx);
    frame->show();
    return true;
}

void SetFocusSafe(QWidget* control, bool force)
{
    if (!control) return;
    // isVisible is also false while a parent is hidden, as on a form not yet shown; force skips
    // this test.
    if (!force && (!control->isEnabled() || !control->isVisible())) return;
    control->setFocus();
}

QString StripCompanyPrefix(const QString& name)
{
    QString s = name;
    // Each mark is removed wherever it stands, also at the end of the name; spaces around it stay.
    for (const QString& mark : {QStringLiteral("(주)"), QStringLiteral("(유)"), QStringLiteral("㈜")}) s.remove(mark);
    return s;
}

void SetZipcodeWindowFactory(std::function<std::unique_ptr<ZipcodeWindow>()> factory) { g_zipFactory = std::move(factory); }

QString ZipcodeSearchText(const QString& typed)
{
    if (typed.size() == 6) {
        bool digits = true;
        for (const QChar c : typed) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // "123456" becomes "123-456"; text of another length or with anything but the digits 0 to
        // 9 goes through unchanged.
        if (digits) return typed.left(3) + QLatin1Char('-') + typed.mid(3);
    }
    return typed;
}

bool LookupZipcode(const QString& text, QString& post, QString& addr)
{
    // Read before the search window is made, so it is the window the user was working in.
    QWidget* owner = QApplication::activeWindow();
    std::unique_ptr<ZipcodeWindow> w = g_zipFactory ? g_zipFactory() : nullptr;
    const int found = w ? w->InitForm(text) : 0;
    if (found == 0) {
        ShowInfoMsg(QStringLiteral("해당 주소를 찾을 수 없습니다."));
        return false;
    }
    // A single hit is taken without showing the window. With several the user picks one, and an
    // empty postcode afterwards counts as no pick, leaving post and addr untouched.
    if (found > 1) {
        w->ShowModal(owner);
        if (w->Post().isEmpty()) return false;
    }
    post = w->Post();
    addr = w->Addr();
    return true;
}

void FindZipcode(QWidget* zipBox, QWidget* addrBox, QWidget* nextControl)
{
    // The boxes are reached through their "text" property, so plain edits and the program's own
    // controls both fit if they have one.
    const QString s = ZipcodeSearchText(zipBox->property("text").toString());
    QString post, addr;
    if (LookupZipcode(s, post, addr)) {
        zipBox->setProperty("text", post);
        addrBox->setProperty("text", addr);
        SetFocusSafe(nextControl);
    } else {
        // After a failed or abandoned search both boxes keep their text, and the user is back at
        // the postcode to try again.
        SetFocusSafe(zipBox);
    }
}
