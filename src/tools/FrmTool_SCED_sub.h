#pragma once
// The day dialog of the schedule book: lists the entries that fall on the
// picker's day (finished ones with their box ticked), shows one entry in its
// fields (time, repeat cycle, memo), and adds, changes, finishes and deletes
// entries. Every save writes the picker's day, except that a repeated entry
// listed on a day only because its own day is missing from that month keeps
// its stored date.
//
// g_bSchedChanged is its answer to the month window: False at each opening,
// True after every save, deletion or change of a finished mark.
#include "core/db/UnitOfWork.h"

#include <QDate>
#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class UpDownButtons;
namespace spread { class SpreadView; class Spread; }

namespace tools {

extern bool g_bSchedChanged;

class FrmTool_SCED_sub : public QDialog {
    Q_OBJECT
public:
    explicit FrmTool_SCED_sub(QWidget* parent = nullptr);

    // The day to list; with bAutoNewRec a new entry is started at once.
    void SetDate(const QDate& wDate, bool bAutoNewRec);

    void RefreshSheet();
    void ShowEntry(int row);
    void ClearMemo();
    void btnNew_Click();
    void btnSave_Click();
    void btnRecDel_Click();
    // The finished mark of list row `row` as the user set it.
    void FinishEntry(int row);

    long currentSeq() const { return m_nSeq; }
    spread::Spread& list();

    QCheckBox* chkDate = nullptr;
    QLineEdit* TxtTime[2] = {nullptr, nullptr};
    UpDownButtons* UpDown1[2] = {nullptr, nullptr};
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QRadioButton* optCycle[3] = {nullptr, nullptr, nullptr};
    QDateEdit* DTPicker1 = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void setCycle(int nCycle);
    // The chosen option's index, or -1 when none is chosen.
    int chosenCycle() const;
    void stepTime(int i, bool up);
    // Writes the fields of an entry into list row `row`.
    void writeListRow(int row, const QString& sTime, int nCycle, const QString& sNote, long nSeq, const QString& sDate);

    long m_nSeq = 0;
    // The entry's save whose outcome was unknown: the next save asks about it first.
    PendingWrite m_pending{QStringLiteral("자료 저장")};
    bool m_bFirstActivate = true;
};

} // namespace tools
