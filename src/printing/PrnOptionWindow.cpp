/*
 * Builds the controls that print-option dialogs have in common and ties them to stored settings.
 * The bind functions create a control, read its key with the caller's default, and only then
 * connect the signal that saves; each of those handlers first asks writable(), so filling a hidden
 * window stores nothing. Positions are left to the derived window. Closing passes through done,
 * which lets a pending edit save while the window still counts as visible.
 */
#include "printing/PrnOptionWindow.h"

#include "controls/CommandGate.h"
#include "controls/ZRText.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/Twips.h"
#include "core/ui/modCMDialog.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modOptionBtn.h"
#include "printing/FrmPrn_margin.h"
#include "printing/FrmPrn_selPRT.h"
#include "printing/modPrnOption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace printing {

PrnOptionWindow::PrnOptionWindow(int kind, const QString& printerCaption, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // setCommonDialog replaces only the plain pointer, so the dialog object owned here lives until
    // the window is destroyed.
    m_ownDialogs = std::make_unique<QtCommonDialog>(this);
    m_dialogs = m_ownDialogs.get();
    lblPrinter = new QLabel(this);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    btnMargin = new QPushButton(QStringLiteral("여백설정(&M)"), this);
    btnMargin->setObjectName(QStringLiteral("btnMargin"));
    btnMargin->setAutoDefault(false);
    btnPrinter = new QPushButton(printerCaption, this);
    btnPrinter->setObjectName(QStringLiteral("btnPrinter"));
    btnPrinter->setAutoDefault(false);
    connect(btnMargin, &QPushButton::clicked, this, &PrnOptionWindow::openMarginWindow);
    connect(btnPrinter, &QPushButton::clicked, this, &PrnOptionWindow::openPrinterWindow);
}

PrnOptionWindow::~PrnOptionWindow() = default;

void PrnOptionWindow::done(int r)
{
    // Must come before QDialog::done, which hides the window: from then on writable() is false and
    // the seal width's focus handler would drop an edit still in the box.
    if (isVisible()) commandgate::LeaveForCommand(this);
    QDialog::done(r);
}

void PrnOptionWindow::DispDestPrinter() { lblPrinter->setText(DispDestPrinterText(PrnKindPrefix(m_kind))); }

void PrnOptionWindow::openMarginWindow()
{
    FrmPrn_margin w(this);
    w.InitForm(m_kind);
    w.exec();
}

void PrnOptionWindow::openPrinterWindow()
{
    {
        // The inner scope destroys the printer window before the label is refreshed, so the label
        // reads the settings as they stand once that window is gone.
        FrmPrn_selPRT w(this);
        w.InitForm(m_kind, QString());
        w.exec();
    }
    DispDestPrinter();
}

QCheckBox* PrnOptionWindow::bindCheck(const QString& name, const QString& caption, const QString& key,
                                      const QString& def, bool writeAtOnce, const QString& section)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    // Any nonzero number ticks the box, although saving writes just "1" or "0".
    c->setChecked(LeadingNumber(PrnSetting(key, def, section)) != 0);
    if (writeAtOnce)
        connect(c, &QCheckBox::toggled, this, [this, key, section](bool on) {
            if (writable()) SavePrnSetting(key, on ? QStringLiteral("1") : QStringLiteral("0"), section);
        });
    return c;
}

void PrnOptionWindow::makeSealControls(const QString& caption, const QString& key)
{
    cmdSeal = new QPushButton(caption, this);
    cmdSeal->setObjectName(QStringLiteral("cmdSeal"));
    cmdSeal->setAutoDefault(false);
    imgPic = new QLabel(this);
    imgPic->setObjectName(QStringLiteral("imgPic"));
    imgPic->setFrameShape(QFrame::Box);
    imgPic->setFixedSize(TwipsToPx(375), TwipsToPx(390));
    picSign = new QLabel(this);
    picSign->setObjectName(QStringLiteral("picSign"));
    // objectName() is read at this moment, so a derived constructor has to set its own name before
    // it makes the seal controls.
    m_seal = new SealPicture(this, imgPic, picSign, key, objectName(), true);
    // Worked out when called, as the button has no final place until the derived window has laid
    // it out.
    m_seal->anchor = [this] { return cmdSeal->mapTo(this, QPoint(0, 0)); };
    connect(cmdSeal, &QPushButton::clicked, this, [this] { m_seal->ChooseFile(dialogs()); });
}

ZRText* PrnOptionWindow::bindSealWidth(const QString& key)
{
    auto* box = new ZRText(this);
    box->setObjectName(QStringLiteral("htSealWidth"));
    box->ReadProperties({{QStringLiteral("AcceptType"), 1}, {QStringLiteral("ShowSeparate"), true},
                         {QStringLiteral("DecPlace"), 1}});
    box->setFixedWidth(TwipsToPx(600));
    box->setText(NumberText(LeadingNumber(PrnSetting(key, QStringLiteral("1.7")))));
    // bChanged() keeps a mere visit to the box from rewriting the key.
    connect(box, &ZRText::LostFocus, this, [this, box, key] {
        if (writable() && box->bChanged()) SavePrnSetting(key, NumberText(LeadingNumber(box->Text())));
    });
    return box;
}

QList<QRadioButton*> PrnOptionWindow::bindOptions(const QString& name, const QStringList& captions, const QString& key,
                                                  const QString& def, bool writeAtOnce)
{
    QList<QRadioButton*> group;
    auto* exclusive = new QButtonGroup(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions.at(i), this);
        MakeCtlArrayMember(b, name, i);
        exclusive->addButton(b, i);
        group.append(b);
    }
    const int stored = int(LeadingNumber(PrnSetting(key, def)));
    // A stored index outside the group leaves every button unchecked: with three captions, 3 or -1
    // does that.
    if (stored >= 0 && stored < group.size()) group.at(stored)->setChecked(true);
    // idClicked answers a user's click and not setChecked, so a choice made by code is not saved;
    // the toggled signal of bindCheck reports both.
    if (writeAtOnce)
        connect(exclusive, &QButtonGroup::idClicked, this, [this, key](int id) {
            if (writable()) SavePrnSetting(key, QString::number(id));
        });
    return group;
}

// Copies the pointers because a list of QRadioButton does not convert to the list of
// QAbstractButton that is wanted. The index equals the id bindOptions gave the button, so it can
// be stored under the group's key as it is.
int ChosenIndex(const QList<QRadioButton*>& group)
{
    QList<QAbstractButton*> buttons;
    for (QRadioButton* b : group) buttons.append(b);
    return GetSelOptionIdx(buttons);
}

} // namespace printing
