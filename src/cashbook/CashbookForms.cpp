/*
 * Fills drop-down boxes from a ComboList and colours button captions for the windows that share
 * them.
 */
#include "cashbook/CashbookForms.h"
#include "cashbook/modCashBook_Link.h"

#include "core/ui/modComboBox.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace cashbook {

void ShowComboList(QComboBox* combo, const ComboList& list)
{
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (int i = 0; i < list.count(); ++i) {
            combo->addItem(list.texts.at(i));
            combo->setItemData(i, QVariant::fromValue(qlonglong(list.data.value(i))), kItemDataRole);
        }
        combo->setCurrentIndex(-1);
    }
    // Selected once signals are on again, so listeners hear of the final item and of nothing from
    // the filling; an index outside the list leaves no item chosen.
    if (list.listIndex >= 0 && list.listIndex < list.count()) combo->setCurrentIndex(list.listIndex);
}

void SetRedCaption(QPushButton* button)
{
    button->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #FF0000; }"));
}

void FillAccountBox(QComboBox* combo)
{
    ComboList accounts;
    FillAcntCombo(accounts, true);
    ShowComboList(combo, accounts);
    // Undoes a selection the list may have brought with it.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

} // namespace cashbook
