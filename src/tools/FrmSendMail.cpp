/*
 * Sends one mail with a saved page picture attached, and keeps the account's count of paid mails
 * in step with what was sent. BtnSend_Click checks the fields, the picture and the relay settings
 * first, then charges one unit, builds the message and sends it on a worker thread while a local
 * event loop keeps the window alive. A failed transfer leads to a refund, a successful one to a
 * log entry and the closing of the window. The m_sending flag ties this together: while it is set,
 * neither a new send nor closing gets through. Texts and the picture path arrive through globals,
 * and the destructor clears the path after removing the pictures.
 */
#include "tools/FrmSendMail.h"

#include "controls/FormHelpers.h"
#include "core/db/UnitOfWork.h"
#include "core/modHostInfo.h"
#include "core/settings/ServiceSettings.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "printing/PreviewSeam.h"
#include "tools/EmailDB.h"
#include "tools/MailMessage.h"
#include "tools/MailSend.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStackedLayout>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace tools {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Builds a label coloured through its palette. Plain text format makes names and other inserted
// texts appear literally, even if they contain something that looks like HTML.
QLabel* colouredLabel(const QString& text, QWidget* parent, const QColor& colour, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLineEdit* field(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QByteArray messageId(const QString& senderAddress)
{
    const QString domain = senderAddress.section(QLatin1Char('@'), 1).trimmed();
    return QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "."
           + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "@"
           + (domain.isEmpty() ? QByteArray("localhost") : domain.toUtf8());
}

} // namespace

// Builds the window and fills it from the globals once, at construction. Values changed in those
// globals later do not reach the fields.
FrmSendMail::FrmSendMail(EmailDB& db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FrmSendMail"));
    setWindowTitle(QStringLiteral("EMail 전송"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    LabName = colouredLabel(QString(), this, Qt::black, true);
    LabName->setObjectName(QStringLiteral("LabName"));
    LabRestCnt = colouredLabel(QString(), this, Qt::red, true);
    LabRestCnt->setObjectName(QStringLiteral("LabRestCnt"));
    LabRestCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabRestCnt->setMinimumWidth(40);
    auto* account = new QHBoxLayout;
    account->addWidget(LabName);
    account->addStretch();
    account->addWidget(new QLabel(QStringLiteral("EMail 잔여건수 :"), this));
    account->addWidget(LabRestCnt);
    account->addWidget(new QLabel(QStringLiteral("건"), this));

    TxtSendName = field("TxtSendName", this);
    TxtSendMail = field("TxtSendMail", this);
    TxtSendMail->setReadOnly(true);
    TxtReceName = field("TxtReceName", this);
    TxtRecMail = field("TxtRecMail", this);
    TxtSubject = field("TxtSubject", this);
    TxtDetail = new QPlainTextEdit(this);
    TxtDetail->setObjectName(QStringLiteral("TxtDetail"));
    TxtDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the text box for the next control instead of typing a tab character.
    TxtDetail->setTabChangesFocus(true);

    auto* grid = new QGridLayout;
    const char* captions[6] = {"보내는 사람", "보내는 메일", "받는 사람", "받는 메일", "제    목", "내    용"};
    QWidget* boxes[6] = {TxtSendName, TxtSendMail, TxtReceName, TxtRecMail, TxtSubject, TxtDetail};
    // The row counter runs apart from i because two notices take rows of their own: the sender
    // notice is row 2 and the portal notice row 5, so the subject (i = 4) lands in row 6 and the
    // text in row 7.
    int row = 0;
    for (int i = 0; i < 6; ++i) {
        auto* cap = new QLabel(QString::fromUtf8(captions[i]), this);
        MakeCtlArrayMember(cap, QStringLiteral("lblField"), i);
        grid->addWidget(cap, row, 0, Qt::AlignTop);
        grid->addWidget(boxes[i], row, 1);
        ++row;
        if (i == 1) grid->addWidget(colouredLabel(QStringLiteral("※ 보내는 메일 변경불가"), this, Qt::red), row++, 1);
        if (i == 3) {
            // The web-mail service whose spam setting refuses these mails, when one is named.
            const QString portal = WebMailWarnName();
            LabPortal = colouredLabel(QStringLiteral("※ ") + portal
                                          + QStringLiteral(" 메일은 스팸 설정으로 수신되지 않을 수 있으니 보내지 마십시오."),
                                      this, Qt::red);
            LabPortal->setObjectName(QStringLiteral("LabPortal"));
            LabPortal->setWordWrap(true);
            // The label is created even without a portal name and merely hidden, so LabPortal is
            // valid in both cases.
            LabPortal->setVisible(!portal.isEmpty());
            grid->addWidget(LabPortal, row++, 1);
        }
    }
    auto* notes = new QVBoxLayout;
    notes->addWidget(colouredLabel(QStringLiteral("○ 상대방의 E-Mail로 이미지 파일이 첨부되어 전송 됩니다."), this, Qt::blue));
    notes->addWidget(colouredLabel(QStringLiteral("○ 수신자는 첨부파일을 다운로드 후 출력가능 합니다."), this, Qt::blue));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Timer4 adds one step a second, so the bar is full after ten seconds and then stays there. It
    // shows elapsed time, not how much of the mail has gone out.
    ProgressBar1->setRange(0, 10);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // The button panel, and the warning panel that covers it while sending.
    auto* bottom = new QWidget(this);
    auto* stack = new QStackedLayout(bottom);
    // StackOne shows one panel at a time, so the buttons are out of sight while the warning is up.
    stack->setStackingMode(QStackedLayout::StackOne);
    picButtons = new QFrame(bottom);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* buttons = new QHBoxLayout(picButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    BtnSend = new QPushButton(QStringLiteral("전 송 &S"), picButtons);
    BtnSend->setObjectName(QStringLiteral("BtnSend"));
    btnClose = new QPushButton(QStringLiteral("취 소 &C"), picButtons);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnSend);
    buttons->addWidget(btnClose);
    picAten = new QFrame(bottom);
    picAten->setObjectName(QStringLiteral("picAten"));
    auto* atenLay = new QHBoxLayout(picAten);
    atenLay->setContentsMargins(0, 0, 0, 0);
    LabAten = colouredLabel(QStringLiteral("주의!!! E-Mail 전송중..다른 작업을 하지 마십시오."), picAten, Qt::red, true);
    LabAten->setObjectName(QStringLiteral("LabAten"));
    LabAten->setAlignment(Qt::AlignCenter);
    atenLay->addWidget(LabAten);
    stack->addWidget(picButtons);
    stack->addWidget(picAten);
    stack->setCurrentWidget(picButtons);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(account);
    outer->addLayout(grid, 1);
    outer->addLayout(notes);
    outer->addWidget(ProgressBar1);
    outer->addWidget(bottom);

    Timer4 = new QTimer(this);
    Timer4->setInterval(1000);
    connect(Timer4, &QTimer::timeout, this, [this] {
        if (ProgressBar1->value() < ProgressBar1->maximum()) ProgressBar1->setValue(ProgressBar1->value() + 1);
    });
    Timer5 = new QTimer(this);
    Timer5->setInterval(500);
    // Toggling twice a second makes the warning blink. The label can be hidden when the timer
    // stops, which is why setSending shows it again.
    connect(Timer5, &QTimer::timeout, this, [this] { LabAten->setVisible(!LabAten->isVisible()); });

    connect(BtnSend, &QPushButton::clicked, this, [this] { BtnSend_Click(); });
    connect(btnClose, &QPushButton::clicked, this, &FrmSendMail::reject);

    SetFormStyle(this, true);
    // Form_Load: the fields as the preview and the login left them.
    TxtSendName->setText(g_sSendName);
    TxtSendMail->setText(MailSenderAddress());
    TxtReceName->setText(g_sRecName);
    TxtRecMail->setText(g_sRecMail);
    TxtSubject->setText(g_sSubject);
    LabRestCnt->setText(QString::number(g_nRestCnt));
    LabName->setText(g_sEmailUserName);
    // The layout may ask for more than the base size of 6345 by 6540 twips (423 by 436 pixels at
    // 96 dpi), and the larger value wins in each direction.
    setFixedSize(std::max(TwipsToPx(6345), sizeHint().width()), std::max(TwipsToPx(6540), sizeHint().height()));
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// Closes the service connection and deletes the picture together with the bitmap of the same base
// name: for page.jpg also page.bmp in the same folder. Clearing the path keeps later code from
// using a file that is gone.
FrmSendMail::~FrmSendMail()
{
    m_db.EMAILDBClose();
    // The page pictures were made for this mail only.
    if (!g_sFilePath.isEmpty()) {
        const QFileInfo jpg(g_sFilePath);
        QFile::remove(g_sFilePath);
        QFile::remove(jpg.path() + QLatin1Char('/') + jpg.completeBaseName() + QStringLiteral(".bmp"));
        g_sFilePath.clear();
    }
}

// Takes the numeric value of a MailField, so the boxes must stand in the order of that enum. A
// number outside 0 to 4 leaves the focus where it is.
void FrmSendMail::focusField(int f)
{
    QLineEdit* boxes[5] = {TxtSendName, TxtSendMail, TxtReceName, TxtRecMail, TxtSubject};
    if (f >= 0 && f < 5) boxes[f]->setFocus();
}

// Switches the whole window between idle and sending: flag, buttons, visible panel, timers and
// bar. Each call with true needs a later call with false on every path, or the window could not be
// closed by its button, Esc or the title bar.
void FrmSendMail::setSending(bool on)
{
    m_sending = on;
    BtnSend->setText(on ? QStringLiteral("전 송 중 ...") : QStringLiteral("전 송 &S"));
    BtnSend->setEnabled(!on);
    btnClose->setEnabled(!on);
    // The cast relies on the constructor having given the parent of picButtons a QStackedLayout.
    // Moving the panel into another kind of layout would break it.
    static_cast<QStackedLayout*>(picButtons->parentWidget()->layout())->setCurrentWidget(on ? picAten : picButtons);
    LabAten->setVisible(true);
    if (on) {
        ProgressBar1->setValue(0);
        Timer4->start();
        Timer5->start();
    } else {
        Timer4->stop();
        Timer5->stop();
        ProgressBar1->setValue(0);
    }
}

// Checks, charges, sends and records one mail. Whatever can fail without the relay is tested
// before the charge, so a bad field, a missing picture or missing settings cost no unit.
bool FrmSendMail::BtnSend_Click()
{
    // The local event loop further down still delivers events, so a second call can arrive during
    // a transfer and is turned away here.
    if (m_sending) return false;
    if (g_nRestCnt < 1) {
        ShowInfoMsg(RechargeText());
        return false;
    }
    MailFields f{TxtSendName->text(), TxtSendMail->text(), TxtReceName->text(), TxtRecMail->text(), TxtSubject->text()};
    const FieldProblem problem = CheckMailFields(f);
    if (problem.field != MailField::None) {
        msg::showBox(problem.text, QString(), msg::vbOKOnly);
        focusField(int(problem.field));
        return false;
    }
    QByteArray picture;
    if (!g_sFilePath.isEmpty()) {
        QFile file(g_sFilePath);
        if (file.open(QIODevice::ReadOnly)) picture = file.readAll();
    }
    // A path that is not set, a file that cannot be opened and an empty file all end here with the
    // same message.
    if (picture.isEmpty()) {
        msg::showBox(QStringLiteral("첨부파일 설정 오류!!!"), QString(), msg::vbOKOnly);
        return false;
    }
    const std::optional<smtp::Relay> relay = MailRelaySettings();
    if (!relay) {
        ShowWarnMsg(EmailSettingsMissingText());
        return false;
    }
    // One unit off first: a mail is never sent without one.
    bool unavailable = false;
    UnitResult charged;
    // A plain failure means no unit was left to take and leads to the recharge text. When
    // unavailable is set that advice would be wrong, so it is left out.
    if (!ChargeOneMail(m_db, g_nLoginUserCode, &unavailable, &charged)) {
        if (!unavailable) ShowInfoMsg(RechargeText());
        // A lost connection is told once, with its cause (the mail is not sent).
        else if (charged.connectionLost) TellWriteNotDone(charged, QStringLiteral("메일을 보내지 못했습니다."), QStringLiteral("발송 건수 차감"), true);
        return false;
    }

    MailContent content;
    content.fromName = f.sendName.trimmed();
    content.fromAddress = f.sendMail.trimmed();
    content.toName = f.recName.trimmed();
    content.toAddress = f.recMail.trimmed();
    content.subject = f.subject;
    // The fixed line goes in front of what the user typed and is not shown in the text box.
    content.body = MailFixedLine() + TxtDetail->toPlainText();
    content.attachment = picture;
    content.attachmentName = QFileInfo(g_sFilePath).fileName();
    const QByteArray message = BuildMailMessage(content, QDateTime::currentDateTime(), messageId(content.fromAddress));

    setSending(true);
    smtp::Result result;
    {
        // The transfer runs beside the window, which keeps blinking and counting.
        QEventLoop wait;
        // The relay and addresses are copied into the thread's function, while result and message
        // are used by reference. Those two must therefore outlive the worker, which the wait below
        // ensures.
        const smtp::Relay r = *relay;
        const QString from = content.fromAddress, to = content.toAddress;
        QThread* worker = QThread::create([&result, r, from, to, &message] { result = smtp::Send(r, from, {to}, message); });
        // Connected before the start so the end cannot be missed. The signal is raised in the
        // worker and queued to this thread, so even a transfer that ends before exec begins still
        // stops the loop.
        connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
        worker->start();
        wait.exec();
        // The finished signal comes slightly before the thread has really ended. Waiting here
        // makes it legal to delete the object and to read result.
        worker->wait();
        delete worker;
    }
    // The unit was taken before the transfer, so a failure has to give it back. Sending mode ends
    // before the box is shown, which leaves the window ready for another try.
    if (!result.ok) {
        UnitResult refunded;
        RefundOneMail(m_db, g_nLoginUserCode, &refunded);
        setSending(false);
        // The unit taken for it that could not be given back for a lost
        // connection is told in the same box.
        QString told = QStringLiteral("메일을 보내지 못했습니다.") + kCrLf + kCrLf + result.answer;
        if (refunded.connectionLost)
            told += kCrLf + kCrLf
                + (refunded.unknown() ? UnitUnknownText(QStringLiteral("발송 건수 반환"))
                                      : UnitFailureText(refunded, QStringLiteral("발송 건수를 돌려놓지 못했습니다.")));
        ShowWarnMsg(told);
        return false;
    }
    UnitResult logged;
    // The mail has already gone out, so trouble with the log does not undo the success: the unit
    // stays charged and the function still returns true.
    if (!WriteMailLog(m_db, f, GetMyComputerName(), &logged) && logged.connectionLost)
        TellWriteNotDone(logged, QStringLiteral("메일은 발송되었으나, 발송 기록을 저장하지 못했습니다."), QStringLiteral("발송 기록 저장"));
    setSending(false);
    accept();
    return true;
}

// The cancel button and Esc both arrive here. During a transfer they do nothing, because
// BtnSend_Click is still running on this object.
void FrmSendMail::reject()
{
    if (m_sending) return;
    QDialog::reject();
}

void FrmSendMail::closeEvent(QCloseEvent* e)
{
    // Covers the title bar's close button. The event has to be ignored explicitly, or the window
    // would close under the running transfer.
    if (m_sending) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace tools
