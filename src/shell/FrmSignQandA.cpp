/*
 * Provides a resizable text window and the modal call that fills it with the questions and
 * answers. The constructor creates two panels, one for the text and one for the close button;
 * SetFormMode then sets caption, size, font and text. No layout manager is used: resizeEvent
 * places everything by hand from the current window size, with distances given in twips.
 */
#include "shell/FrmSignQandA.h"

#include "controls/FormHelpers.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace shell {

QSize FrmSignQandA::designedSize() { return QSize(TwipsToPx(10500), TwipsToPx(8400)); }

FrmSignQandA::FrmSignQandA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmSignQandA"));
    setWindowTitle(QStringLiteral("자주하는 질문(Q&A)"));

    // Both panels must exist before the text box and the button, which are their children.
    // resizeEvent uses all four pointers without a check.
    for (int i = 0; i < 2; ++i) {
        pnlTop[i] = new QFrame(this);
        pnlTop[i]->setObjectName(QStringLiteral("pnlTop_%1").arg(i));
        pnlTop[i]->setFrameShape(QFrame::Panel);
        pnlTop[i]->setFrameShadow(QFrame::Raised);
    }
    // resizeEvent reads this height back to decide how much room is left for the text.
    pnlTop[0]->setFixedHeight(TwipsToPx(600));

    Text1 = new QPlainTextEdit(pnlTop[1]);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->move(TwipsToPx(52), TwipsToPx(52));

    btnClose = new QPushButton(QStringLiteral("닫기 &C"), pnlTop[0]);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->resize(TwipsToPx(1500), TwipsToPx(420));
    // Only y is final here: at 15 twips to the pixel, (40 - 28) / 2 = 6. resizeEvent sets x and
    // keeps this y.
    btnClose->move(0, (pnlTop[0]->height() - btnClose->height()) / 2);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    SetFormStyle(this);
    resize(designedSize());
    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmSignQandA::SetFormMode(const QString& sName, const QString& sMsg, int iFontSize, int iWidth, int iHeight)
{
    setWindowTitle(sName);
    QSize sz = size();
    // A value of 0 or less keeps the current width, and likewise the height: 7500 and -1 give 500
    // pixels of width at 15 twips to the pixel and an unchanged height.
    if (iWidth > 0) sz.setWidth(TwipsToPx(iWidth));
    if (iHeight > 0) sz.setHeight(TwipsToPx(iHeight));
    resize(sz);
    QFont f = Text1->font();
    if (iFontSize > 0) f.setPointSize(iFontSize);
    Text1->setFont(f);
    Text1->setPlainText(sMsg);
}

void FrmSignQandA::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    const int bottom = pnlTop[0]->height();
    // The inset is about twice the 52 twips by which the constructor moved the text box, which
    // leaves a similar margin on the right and at the bottom.
    const int gap = TwipsToPx(30), inset = TwipsToPx(105);
    // The floor of 0 keeps a very small window from giving negative sizes. At 700 x 560 with 15
    // twips to the pixel, this panel is 518 high and the button panel starts at y 520.
    pnlTop[1]->setGeometry(0, 0, w, std::max(0, h - bottom - gap));
    Text1->resize(std::max(0, w - inset), std::max(0, h - bottom - gap - inset));
    pnlTop[0]->setGeometry(0, h - bottom, w, bottom);
    btnClose->move(w - btnClose->width() - TwipsToPx(60), btnClose->y());
}

void ShowQandA(QWidget* parent)
{
    // The dialog lives on the stack and exec() blocks until it closes, so it must never be given
    // the delete-on-close attribute.
    FrmSignQandA dlg(parent);
    dlg.SetFormMode(QStringLiteral("자주하는 질문(Q&A)"), QandAText(), 9, -1, -1);
    dlg.exec();
}

} // namespace shell
