/*
 * Shows one short notice at a time, centred on the primary screen, that closes by timer, click or
 * Enter. The static show() replaces the previous notice, starts the timer through InitForm and, in
 * mode 1, waits in a local event loop. The ways of closing meet in closeEvent, which clears
 * s_current and emits closed() to end that loop. A notice is deleted after closing, so a pointer
 * from current() must not be kept.
 */
#include "core/ui/FloatMsgWindow.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

QPointer<FloatMsgWindow> FloatMsgWindow::s_current;

FloatMsgWindow::FloatMsgWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmFloatMsg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPx(6390), TwipsToPx(765));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(235, 240, 250));
    setPalette(pal);
    setStyleSheet(QStringLiteral("#FrmFloatMsg { border: 1px solid #404080; }"));

    lblMsg = new QLabel(QStringLiteral("메시지"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(TwipsToPx(105), TwipsToPx(255), TwipsToPx(6180), TwipsToPx(285));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("NanumGothic"));
    f.setPointSize(12);
    f.setBold(true);
    lblMsg->setFont(f);
    QPalette lp = lblMsg->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 0, 64));
    lblMsg->setPalette(lp);
    // A click on the text reaches the label first, so the filter lets it close the notice as well.
    lblMsg->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1->stop(); close(); });
}

FloatMsgWindow* FloatMsgWindow::current() { return s_current.data(); }

void FloatMsgWindow::InitForm(const QString& text, int delayMs)
{
    lblMsg->setText(text);
    // Zero or less starts no timer, so the notice stays until the next show() replaces it or other
    // code closes it.
    if (delayMs > 0) {
        Timer1->setInterval(delayMs);
        Timer1->start();
    }
}

void FloatMsgWindow::show(const QString& text, int delayMs, int mode)
{
    if (FloatMsgWindow* old = s_current.data()) {
        old->Timer1->stop();
        old->close();
        // close() merely schedules the deletion; deleting here removes the old window at once. Its
        // closeEvent has already told a modal show() waiting on it to end.
        delete old;
    }
    auto* w = new FloatMsgWindow();
    s_current = w;
    // A modal notice without a timer could never close and would hang its
    // caller: it gets the usual half second.
    if (mode == 1 && delayMs <= 0) delayMs = 500;
    w->InitForm(text, delayMs);
    if (QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect g = scr->availableGeometry();
        w->move(g.center() - QPoint(w->width() / 2, w->height() / 2));
    }
    if (mode == 1) {
        QEventLoop loop;
        connect(w, &FloatMsgWindow::closed, &loop, &QEventLoop::quit);
        w->setWindowModality(Qt::ApplicationModal);
        // Qualified because the static show() hides the one inherited from QWidget.
        w->QWidget::show();
        w->activateWindow();
        w->setFocus();
        // w must not be used after this, since closing leads to its deletion.
        loop.exec();
    } else {
        w->QWidget::show();
        SetWindowTopMost(w);
    }
}

void FloatMsgWindow::closeIfRunning()
{
    // Without a running timer the notice ignores clicks and Enter.
    if (Timer1->isActive()) {
        Timer1->stop();
        close();
    }
}

void FloatMsgWindow::mousePressEvent(QMouseEvent*) { closeIfRunning(); }

void FloatMsgWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) closeIfRunning();
}

bool FloatMsgWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == lblMsg && e->type() == QEvent::MouseButtonPress) {
        closeIfRunning();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void FloatMsgWindow::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    // The test keeps a late close of an older notice from clearing the pointer to a newer one.
    if (s_current == this) s_current = nullptr;
    emit closed();
    QWidget::closeEvent(e);
}
