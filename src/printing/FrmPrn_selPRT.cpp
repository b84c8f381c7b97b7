/*
 * Lets the user pick one of the installed printers for a print kind and stores its name. The
 * constructor fills the list and selects the current printer; InitForm then sets the prefix that
 * the setting key is built from and moves the selection to the stored printer. InitForm has to run
 * before a choice is made, since both ways of storing use m_prefix.
 */
#include "printing/FrmPrn_selPRT.h"

#include "controls/FormHelpers.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/Twips.h"
#include "platform/Printers.h"
#include "printing/modPrnOption.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

FrmPrn_selPRT::FrmPrn_selPRT(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrn_selPRT"));
    setWindowTitle(QStringLiteral("프린터 드라이버 선택"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    QFont f(QStringLiteral("NanumBarunGothic"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    List1->setFont(f);
    btnDefault = new QPushButton(QStringLiteral("기본프린터 선택"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnSelect = new QPushButton(QStringLiteral("선택(&O)"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // No button may take Enter as the dialog's default; the list handles that key itself in
    // eventFilter.
    for (QPushButton* b : {btnDefault, btnSelect, btnClose}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(List1);
    outer->addLayout(buttons);
    setFixedSize(TwipsToPx(4785), TwipsToPx(3630));

    SetFormStyle(this, true);
    // The installed printers in the platform's order, the current one selected.
    const QString current = printers::CurrentPrinterName();
    for (const QString& name : printers::PrinterNames()) {
        List1->addItem(name);
        // The row just added is the last one, hence count() - 1. If no name equals the current
        // printer's, the loop selects nothing.
        if (name == current) List1->setCurrentRow(List1->count() - 1);
    }

    // Installed on the list because key presses go to the widget that has the focus, not to the
    // dialog around it.
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, &FrmPrn_selPRT::selectClicked);
    connect(btnSelect, &QPushButton::clicked, this, &FrmPrn_selPRT::selectClicked);
    connect(btnDefault, &QPushButton::clicked, this, &FrmPrn_selPRT::defaultClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmPrn_selPRT::InitForm(int PrnKind, const QString& sECTName)
{
    m_prefix = PrnKindPrefix(PrnKind, sECTName);
    setWindowTitle(m_prefix + QLatin1Char(' ') + QStringLiteral("프린터 드라이버 선택"));
    const QString stored = PrnSetting(cfg::printerKey(m_prefix), QString());
    // Nothing stored, or the empty text written by defaultClicked, keeps the selection made in the
    // constructor.
    if (stored.isEmpty()) return;
    // Exactly the stored name, letter case and blanks included; else the current printer stays selected.
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->text() == stored) {
            List1->setCurrentRow(i);
            return;
        }
    }
}

void FrmPrn_selPRT::selectClicked()
{
    const QListWidgetItem* item = List1->currentItem();
    // An item can be current without being selected, so both are tested. With no selected printer
    // the empty text is stored, the same value that defaultClicked writes.
    SavePrnSetting(cfg::printerKey(m_prefix), item && item->isSelected() ? item->text() : QString());
    accept();
}

void FrmPrn_selPRT::defaultClicked()
{
    SavePrnSetting(cfg::printerKey(m_prefix), QString());
    accept();
}

// Turns Enter in the list, from the main keys or the number pad, into the same choice as the
// button. Returning true ends the handling of that key, so neither the list nor the dialog acts on
// it after the window has accepted; other events go on to the base class.
bool FrmPrn_selPRT::eventFilter(QObject* o, QEvent* e)
{
    if (o == List1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            selectClicked();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace printing
