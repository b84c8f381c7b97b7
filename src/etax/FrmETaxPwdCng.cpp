/*
 * Takes the old password, the new one and its repetition, and lets ETaxPwdCngLogic make the change
 * for the business in m_sCompSN. btnOK_Click turns each result into a focus move, a close or no
 * action, and done closes the service connection once, whichever way the window ended.
 */
#include "etax/FrmETaxPwdCng.h"
#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/ui/modFrmCtrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace etax {

FrmETaxPwdCng::FrmETaxPwdCng(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmETaxPwdCng"));
    setWindowTitle(QStringLiteral("전자계산서 암호변경"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout;
    const QString captions[3] = {QStringLiteral("이전 암호:"), QStringLiteral("새 암호:"), QStringLiteral("암호확인:")};
    // The index fixes the part of each box: 0 is the old password, 1 the new one, 2 its
    // repetition, in the order in which they are passed to Change.
    for (int i = 0; i < 3; ++i) {
        // Each box selects its whole text when entered and passes Enter on as Tab.
        txtInput[i] = new ZRText(this);
        MakeCtlArrayMember(txtInput[i], QStringLiteral("txtInput"), i);
        txtInput[i]->setPasswordChar(QStringLiteral("*"));
        txtInput[i]->setIMEMode(3);
        txtInput[i]->setMinimumWidth(160);
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(txtInput[i], i, 1);
    }
    btnOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // In a QDialog a button reacts to Enter by default; here Enter has to move from box to box
    // instead.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &FrmETaxPwdCng::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetFormStyle(this, true);
    setFixedSize(sizeHint());
    m_sCompSN.clear();
}

void FrmETaxPwdCng::btnOK_Click()
{
    using R = ETaxPwdCngLogic::Result;
    switch (m_logic.Change(m_sCompSN, txtInput[0]->Text(), txtInput[1]->Text(), txtInput[2]->Text())) {
    case R::WrongOld: txtInput[0]->setFocus(); break;
    case R::SameAsOld:
    case R::Blank:
    case R::Mismatch: txtInput[1]->setFocus(); break;
    // Both results accept the dialog, so its return code does not tell a changed password from a
    // refused old one.
    case R::WrongOldClose:
    case R::Changed: accept(); break;
    // The window stays open with the typed text, so the button can be pressed again.
    case R::SaveFailed: break;
    }
}

void FrmETaxPwdCng::done(int r)
{
    if (!m_closed) {
        m_closed = true;
        if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
    }
    QDialog::done(r);
}

} // namespace etax
