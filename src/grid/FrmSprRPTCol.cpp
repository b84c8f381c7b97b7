/*
 * Shows the visible columns of one grid as a ticked list and writes the ticks to the window's
 * layout file. SetParam fills the list from the grid and the file, the user changes it, and save
 * writes it back and closes. m_changed records unsaved edits and decides whether closing asks
 * first; m_filling holds that mark off while code sets the ticks. The Close button, Esc and the
 * close box all pass through confirmClose, whereas save goes around it.
 */
#include "grid/FrmSprRPTCol.h"

#include "core/ui/MsgBox.h"
#include "grid/SpreadView.h"
#include "grid/modFormIni.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Holds the grid column of an item. Hidden columns are left out, so the list row does not give it:
// with column 2 of 4 hidden, rows 0, 1 and 2 stand for columns 1, 3 and 4.
constexpr int kColumnRole = Qt::UserRole + 1;
}

FrmSprRPTCol::FrmSprRPTCol(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSprRPTCol"));
    setWindowTitle(QStringLiteral("보고서용 컬럼설정"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFont(QStringLiteral("굴림"), 9.75));
    chkAll = new QCheckBox(QStringLiteral("전체(&A)"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    cmdSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* note = new QLabel(QStringLiteral("- 체크한 컬럼만 보고서에 나타납니다."), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkAll);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(List1);
    lay->addWidget(note);
    lay->addLayout(buttons);

    connect(List1, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!m_filling) m_changed = true;
    });
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        // Set directly because m_filling silences the itemChanged handler during the loop. It is
        // set even when the rows already had the wanted state.
        m_changed = true;
        m_filling = true;
        for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
    });
    connect(cmdSave, &QPushButton::clicked, this, &FrmSprRPTCol::save);
    connect(cmdClose, &QPushButton::clicked, this, &FrmSprRPTCol::reject);
}

// Grid columns count from 1 here, so the 0 for a null item cannot be mistaken for a column.
int FrmSprRPTCol::itemColumn(const QListWidgetItem* item) { return item ? item->data(kColumnRole).toInt() : 0; }

void FrmSprRPTCol::SetParam(QWidget* frm, spread::SpreadView* sp)
{
    m_frm = frm;
    m_sp = sp;
    // Building the items raises itemChanged, which would otherwise count as edits by the user.
    m_filling = true;
    List1->clear();
    if (frm && sp) {
        const Spread& grid = sp->spread();
        const QString file = FormIniPath(frm->objectName());
        const bool haveFile = QFileInfo::exists(file);
        // save must build the section name in the same way, or the stored ticks are not found
        // again.
        const QString section = SpreadIniKey(sp) + QStringLiteral("_RPTCOL");
        for (int c = 1; c <= grid.maxCols(); ++c) {
            if (grid.colHidden(c)) continue;
            auto* item = new QListWidgetItem(grid.text(c, 0), List1);
            item->setData(kColumnRole, c);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Report-column values are read through a two-character buffer: only the first counts.
            const bool on = !haveFile
                || ini::GetPrivateProfileString(section, QString::number(c), QStringLiteral("1"), file, 2).left(1)
                       == QStringLiteral("1");
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
    m_changed = false;
}

void FrmSprRPTCol::save()
{
    if (m_frm && m_sp) {
        // The folder has to exist before the layout file can be created in it.
        QDir().mkpath(QFileInfo(FormIniPath(m_frm->objectName())).absolutePath());
        const QString file = FormIniPath(m_frm->objectName());
        const QString section = SpreadIniKey(m_sp) + QStringLiteral("_RPTCOL");
        // Only listed columns are written, so the entry of a column that was hidden when the list
        // was filled keeps its value in the file.
        for (int i = 0; i < List1->count(); ++i) {
            const QListWidgetItem* item = List1->item(i);
            ini::WritePrivateProfileString(section, QString::number(itemColumn(item)),
                                           item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"),
                                           file);
        }
    }
    msg::showBox(QStringLiteral("저장을 완료하였습니다."), QString(), msg::vbOKOnly);
    m_changed = false;
    // Calls the base class directly, as there is nothing left to ask about after saving.
    QDialog::reject();
}

bool FrmSprRPTCol::confirmClose()
{
    if (!m_changed) return true;
    // The second button, No, is the default, so a hasty Enter keeps the window open. Any answer
    // but Yes counts as a refusal.
    return msg::showBox(QStringLiteral("수정된 내용이 저장되지 않았습니다. 그래도, 닫으시겠습니까?"), QString(),
                        msg::vbYesNo | msg::vbQuestion | msg::vbDefaultButton2)
        == msg::vbYes;
}

void FrmSprRPTCol::reject()
{
    // After a refusal the ticks and m_changed stay as they are, so the next attempt asks again.
    if (confirmClose()) {
        m_changed = false;
        QDialog::reject();
    }
}

void FrmSprRPTCol::closeEvent(QCloseEvent* e)
{
    if (!confirmClose()) {
        e->ignore();
        return;
    }
    // QDialog::closeEvent calls the virtual reject() on a visible window, which leads to the
    // override above. With the flag still set, the user would be asked a second time.
    m_changed = false;
    QDialog::closeEvent(e);
}

void FrmSprRPTCol::showEvent(QShowEvent* e)
{
    // Ticks changed while the window was hidden do not count as unsaved edits.
    m_changed = false;
    QDialog::showEvent(e);
}
