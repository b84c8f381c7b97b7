/*
 * Lets the user tick which fields a search text is matched against and turns those ticks into a
 * TextSearch. Column names, current operators and default operators sit in three lists that run
 * parallel to the rows of the list widget, so one row number links them all and also forms the
 * settings key. A caller adds the rows first, then ticks the defaults, then loads the stored
 * values; each step relies on the one before. From then on the user's changes go to the settings
 * straight away, while m_quiet keeps the code's own ticks from being written.
 */
#include "grid/FrmFindFldList.h"

#include "core/AppState.h"
#include "core/text/MduETC.h"
#include "core/db/SearchCond.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Config");

QString readSetting(const QString& key, const QString& def = QString())
{
    return settings::GetSetting(g_sAppName, kSection, key, def);
}

void writeSetting(const QString& key, const QString& value) { settings::SaveSetting(g_sAppName, kSection, key, value); }

// The operator token of a match-mode item: its first three characters, trimmed.
QString tokenOf(const QString& item) { return item.left(3).trimmed(); }

// The match-mode item of a token ("" when unknown).
QString itemOf(const QString& token)
{
    // The first item with the token wins. An item must carry its token within its first three
    // characters: "*s*" fills them, while "=" is what remains after trimming.
    for (const QString& item : SearchTypeItems())
        if (tokenOf(item) == token) return item;
    return QString();
}

bool knownOperator(const QString& token)
{
    return !itemOf(token).isEmpty();
}

} // namespace

FrmFindFldList::FrmFindFldList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFindFldList"));
    setWindowTitle(QStringLiteral("검색범위 선택"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    chkAll = new QCheckBox(QStringLiteral("전체(&A)"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    lstFindFld = new QListWidget(this);
    lstFindFld->setObjectName(QStringLiteral("lstFindFld"));
    cmbFindOP = new QComboBox(this);
    cmbFindOP->setObjectName(QStringLiteral("cmbFindOP"));
    cmbFindOP->setToolTip(QStringLiteral("검색연산(Ctrl+F3)"));
    FillSearchTypeCombo(cmbFindOP, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(chkAll);
    top->addStretch();
    top->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(lstFindFld);
    lay->addWidget(cmbFindOP);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstFindFld, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Ticks set before the window is shown are not stored, so a default field keeps counting
        // as one without a setting.
        if (!m_quiet && isVisible()) saveTick(lstFindFld->row(item));
    });
    connect(lstFindFld, &QListWidget::currentRowChanged, this, [this](int) { showCurrentOperator(); });
    // The activated signal comes only from a user's choice, so showCurrentOperator can set the
    // combo without this handler writing the value back.
    connect(cmbFindOP, &QComboBox::activated, this, [this](int index) {
        const int field = lstFindFld->currentRow();
        if (field < 0 || field >= m_operators.size() || index < 0) return;
        m_operators[field] = tokenOf(cmbFindOP->itemText(index));
        writeSetting(key(field) + QStringLiteral("_OP"), m_operators[field]);
    });
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        if (chkAll->checkState() == Qt::PartiallyChecked) return;
        // Each row whose state really changes raises itemChanged, and that handler stores it. With
        // m_quiet set here the new ticks would not be saved.
        for (int i = 0; i < lstFindFld->count(); ++i) lstFindFld->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
}

// The key rests on the position, not on the column name: parent "Frm" and row 2 give "Frm_2".
// Reordering the AddFItem calls makes stored choices apply to other fields.
QString FrmFindFldList::key(int index) const { return m_parentName + QLatin1Char('_') + QString::number(index); }

void FrmFindFldList::AddFItem(const QString& caption, const QString& fieldName, const QString& opsql)
{
    // Making the item checkable and setting its state raise itemChanged, which must not reach
    // saveTick while the item is being built.
    m_quiet = true;
    auto* item = new QListWidgetItem(caption, lstFindFld);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_quiet = false;
    m_fieldNames << fieldName;
    m_operators << opsql;
    // Kept apart from m_operators so that ReadSetting can go back to it.
    m_defaultOperators << opsql;
}

void FrmFindFldList::SelDefFItem(int index)
{
    // A stored "0" is not empty, so a default field that the user has unticked stays unticked.
    if (index < 0 || index >= lstFindFld->count() || !readSetting(key(index)).isEmpty()) return;
    m_quiet = true;
    lstFindFld->item(index)->setCheckState(Qt::Checked);
    m_quiet = false;
}

void FrmFindFldList::ReadSetting()
{
    m_quiet = true;
    bool all = true;
    for (int i = 0; i < lstFindFld->count(); ++i) {
        // This only ever ticks. A missing value reads as "0" and leaves a tick from SelDefFItem in
        // place; that call comes first so that chkAll counts its tick too.
        if (readSetting(key(i), QStringLiteral("0")) == QStringLiteral("1")) lstFindFld->item(i)->setCheckState(Qt::Checked);
        const QString op = readSetting(key(i) + QStringLiteral("_OP"));
        // A stored operator this program does not know falls back to the field's default.
        if (!op.isEmpty()) m_operators[i] = knownOperator(op) ? op : m_defaultOperators[i];
        all = all && lstFindFld->item(i)->checkState() == Qt::Checked;
    }
    // The count is tested because `all` starts as true and would stay so for an empty list.
    // setChecked does not raise clicked, so the handler that ticks every row does not run.
    chkAll->setChecked(all && lstFindFld->count() > 0);
    m_quiet = false;
}

int FrmFindFldList::SelCount() const
{
    int n = 0;
    for (int i = 0; i < lstFindFld->count(); ++i) n += lstFindFld->item(i)->checkState() == Qt::Checked;
    return n;
}

QString FrmFindFldList::GetSQL(const QString& sFindWd) const { return GetSearch(sFindWd).condition(); }

TextSearch FrmFindFldList::GetSearch(const QString& sFindWd) const
{
    TextSearch search;
    for (int i = 0; i < lstFindFld->count(); ++i) {
        if (lstFindFld->item(i)->checkState() != Qt::Checked) continue;
        const QString field = m_fieldNames[i];
        // Starts again from the typed text for each field, so a dashed form made for one field
        // does not carry over to the next.
        QString word = sFindWd;
        const QString lower = field.toLower();
        // Telephone columns hold the dashed form of a number.
        if ((lower.contains(QStringLiteral("hpno")) || lower.contains(QStringLiteral("telno"))) && sFindWd.size() >= 5) {
            // The dashed form replaces the typed text only when it has at least five characters.
            // The call needs tail, but its value is not used here.
            QString tail;
            const QString dashed = FormatPhoneNo(sFindWd, tail);
            if (dashed.size() >= 5) word = dashed;
        }
        search.add(field, word, itemOf(m_operators[i]));
    }
    return search;
}

void FrmFindFldList::showCurrentOperator()
{
    const int field = lstFindFld->currentRow();
    // Row -1 means there is no current field. While AddFItem runs, a row can also exist before its
    // operator does.
    if (field < 0 || field >= m_operators.size()) return;
    // When no item carries the operator, the combo keeps what it showed before.
    for (int i = 0; i < cmbFindOP->count(); ++i)
        if (tokenOf(cmbFindOP->itemText(i)) == m_operators[field]) {
            cmbFindOP->setCurrentIndex(i);
            break;
        }
}

void FrmFindFldList::saveTick(int index)
{
    if (index < 0) return;
    writeSetting(key(index), lstFindFld->item(index)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void FrmFindFldList::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // ReadSetting may have changed the current row's operator without touching the combo.
    showCurrentOperator();
}
