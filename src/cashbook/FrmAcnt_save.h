#pragma once
// The account edit window ("계정등록 및 수정"), opened modally by the account
// window (FrmAcnt_sel) to add or change one account. After each save it tells
// its owner through AcntOwner::SyncUpdateACNT; with "계속 등록하기(&N)" ticked a
// new account's save leaves the window open for the next one.
#include "core/db/UnitOfWork.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class ZRText;

namespace cashbook {

class FrmAcnt_save : public QDialog {
    Q_OBJECT
public:
    enum FormMode : int { fmNone = 0, fmNew = 1, fmEdit = 2 };

    explicit FrmAcnt_save(QWidget* parent = nullptr);
    ~FrmAcnt_save() override;

    // Mode fmNew (param: a name to start with) or fmEdit (param: the account's
    // code); Frm: the window told after each save, or nullptr.
    void SetFormMode(long Mode, QWidget* Frm, const QString& param);
    // Shows "계속 등록하기(&N)" with the tick given.
    void ShowContinueAdd(bool checked);

    int mode() const { return m_mode; }
    long currentCode() const { return m_code; }

    QComboBox* cboGubun = nullptr;
    ZRText* htField1 = nullptr;
    QCheckBox* chkContinueAdd = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildLayout();
    void DispRec(long code);
    void ClearFields();
    bool SaveAcnt();
    void save();

    int m_mode = fmNone;
    QPointer<QWidget> m_owner;
    long m_code = 0;
    // A save whose outcome was unknown: the next save asks about it first.
    PendingWrite m_pending{QStringLiteral("자료 저장")};
    QFrame* pnlMain = nullptr;
};

} // namespace cashbook
