#pragma once
// The account window ("계정선택/관리"): lists the account names by section and
// search word, adds, edits and deletes them through the edit window
// (FrmAcnt_save), and hands the chosen account back to its opener.
//
// Openers: make it, call FindRecords (it does not fill its list by itself),
// show it modally only when the user is to choose (MoveFormToCtl first), read
// Result — the code, one blank and the name ("12 접대비"; take the name with
// GetAfterFirstWord) — then delete it.
#include "cashbook/AcntOwner.h"

#include <QDialog>

class QFrame;
class QPushButton;
class QRadioButton;
namespace spread { class Spread; class SpreadView; }

namespace cashbook {

class FrmAcnt_sel : public QDialog, public AcntOwner {
    Q_OBJECT
public:
    explicit FrmAcnt_sel(QWidget* parent = nullptr);
    ~FrmAcnt_sel() override;

    // The chosen account, "" until one is chosen.
    QString Result() const { return m_result; }
    // Lists the accounts matching the word (kept for every later refresh) in
    // the chosen section; answers how many it lists. With exactly one, Result
    // becomes that account without the window being shown.
    long FindRecords(const QString& sFWord);
    // The edit window's callback: a new account is appended as the last row,
    // an edited one rewritten in the active row; neither re-sorted nor recoloured.
    void SyncUpdateACNT(long code, const QString& name, int gubun, int eUpdateMode) override;

    // Lists the accounts for the search word and the section option; answers the rows.
    long RefreshList();

    spread::Spread& list();

    QFrame* pnlTop = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnRecAdd = nullptr;
    QPushButton* btnRecEdit = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;
    QRadioButton* optGubun[3] = {nullptr, nullptr, nullptr};
    spread::SpreadView* spList = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildLayout();
    void InitSheet();
    void choose();
    void addRecord();
    void editRecord();
    void deleteRecord();
    void openEdit(int mode, const QString& param);
    long GetSelCode() const;
    QString GetSelName() const;
    void focusList();

    QString m_result;
    QString m_word;
};

} // namespace cashbook
