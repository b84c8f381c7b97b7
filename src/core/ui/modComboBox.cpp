/*
 * Works on QComboBox lists whose items carry a number under kItemDataRole. Reading, searching and
 * copying all go through itemDataAt, so an item added without data counts as 0 everywhere.
 * CmbSetSize converts twips to pixels and leaves the sizing to ApplyDropDownSize.
 */
#include "core/ui/modComboBox.h"
#include "core/AppError.h"
#include "core/ui/Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>

void CmbShowList(bool close)
{
    // While the list is open the keyboard is in the list, which belongs to its combo.
    QComboBox* combo = nullptr;
    // Climbing the parents also finds the combo when the focus is in a child of it; the nearest
    // combo wins.
    for (QWidget* w = QApplication::focusWidget(); w && !combo; w = w->parentWidget())
        combo = qobject_cast<QComboBox*>(w);
    if (!combo) return;
    if (close) combo->hidePopup();
    else combo->showPopup();
}

namespace {
// An item added without data holds 0, as a list item does.
long itemDataAt(QComboBox* combo, int index) { return long(combo->itemData(index, kItemDataRole).toLongLong()); }
}

// Several items may hold the same value: the first one wins. Without a match the selection stays
// as it was, even with select set.
int CmbFindData(QComboBox* combo, long value, bool select)
{
    if (!combo) return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (itemDataAt(combo, i) == value) {
            if (select) combo->setCurrentIndex(i);
            return i;
        }
    return -1;
}

long CmbGetData(QComboBox* combo, long defaultValue)
{
    if (!combo || combo->currentIndex() < 0) return defaultValue;
    return itemDataAt(combo, combo->currentIndex());
}

void ApplyDropDownSize(QComboBox* combo, int widthPx, int heightPx)
{
    if (!combo) return;
    QAbstractItemView* view = combo->view();
    view->setMinimumWidth(std::max(0, widthPx));
    // An empty list has no row to measure, so the height of the font plus 2 stands in. The outer
    // max keeps the division below from dividing by zero.
    const int row = std::max(1, view->sizeHintForRow(0) > 0 ? view->sizeHintForRow(0)
                                                              : QFontMetrics(view->font()).height() + 2);
    // With heightPx 200, a closed box of 24 and rows of 17, 176 pixels remain and 10 whole rows
    // show. At least one row shows however small the height is.
    const int below = heightPx - combo->height();
    combo->setMaxVisibleItems(std::max(1, below / row));
}

void CmbSetSize(QComboBox* combo, long listWidth, long height)
{
    try {
        // Thrown inside the try so that a null combo is reported, where the other routines here
        // return quietly.
        if (!combo) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        ApplyDropDownSize(combo, TwipsToPx(int(listWidth)), TwipsToPx(int(height)));
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("CmbSetSize"), UnitKind::Module, QStringLiteral("modComboBox"));
    }
}

void CmbCopyList(QComboBox* source, QComboBox* target, bool copySelection)
{
    if (!source || !target) return;
    target->clear();
    // addItem stores its second argument under Qt::UserRole, which is kItemDataRole. Other roles,
    // such as icons, are not copied.
    for (int i = 0; i < source->count(); ++i)
        target->addItem(source->itemText(i), QVariant::fromValue(qlonglong(itemDataAt(source, i))));
    if (copySelection) target->setCurrentIndex(source->currentIndex());
}
