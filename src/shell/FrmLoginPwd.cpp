/*
 * Builds the modeless window with three masked fields, old password, new password and its repeat,
 * and hands their texts to LoginPwdLogic::Save when the save button is clicked. The logic checks,
 * stores and tells the user; the window only turns the answer into a focus move or a close.
 */
#include "shell/FrmLoginPwd.h"
#include "controls/FormHelpers.h"
#include "controls/ZRText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace shell {

FrmLoginPwd::FrmLoginPwd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLoginPwd"));
    setWindowTitle(QStringLiteral("로그인 암호 변경"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so it must be created with new. m_logic goes with it: the count
    // of wrong old passwords starts at 0 on each opening.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* grid = new QGridLayout;
    const QString captions[3] = {QStringLiteral("이전암호:"), QStringLiteral("신규암호:"), QStringLiteral("재  입력:")};
    for (int i = 0; i < 3; ++i) {
        htField[i] = new ZRText(this);
        htField[i]->setObjectName(QStringLiteral("htField_%1").arg(i));
        htField[i]->setPasswordChar(QStringLiteral("*"));
        htField[i]->setIMEMode(3);   // passwords are typed without the Hangul input method
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(htField[i], i, 1);
    }
    btnSave = new QPushButton(QStringLiteral("저장 F2"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then click one.
    btnSave->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &FrmLoginPwd::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    setFixedSize(sizeHint());
    SetFormStyle(this, true);
    for (ZRText* f : htField) f->setText(QString());
}

void FrmLoginPwd::save()
{
    switch (m_logic.Save(htField[0]->Text(), htField[1]->Text(), htField[2]->Text())) {
    case LoginPwdLogic::Result::WrongOld: htField[0]->setFocus(); break;
    case LoginPwdLogic::Result::Mismatch: htField[1]->setFocus(); break;
    case LoginPwdLogic::Result::WrongOldClose:
    case LoginPwdLogic::Result::Changed: close(); break;
    // The window stays open with its logic alive, so the next save can still settle a write whose
    // outcome is unknown.
    case LoginPwdLogic::Result::Failed: break;
    }
}

} // namespace shell
