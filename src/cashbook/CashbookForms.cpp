#include "cashbook/CashbookForms.h"
#include "cashbook/modCashBook_Link.h"

#include "core/ui/modComboBox.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QShortcut>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>

namespace cashbook {

namespace {

constexpr int kMinWidth = 4635;
constexpr int kSmallHeight = 4635;
constexpr int kRaisedHeight = 5000;

} // namespace

void ShowComboList(QComboBox* combo, const ComboList& list)
{
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (int i = 0; i < list.count(); ++i) {
            combo->addItem(list.texts.at(i));
            combo->setItemData(i, QVariant::fromValue(qlonglong(list.data.value(i))), kItemDataRole);
        }
        combo->setCurrentIndex(-1);
    }
    if (list.listIndex >= 0 && list.listIndex < list.count()) combo->setCurrentIndex(list.listIndex);
}

void PlaceTopCentre(QWidget* form, int widthTwips, int heightTwips)
{
    const int w = TwipsToPx(widthTwips), h = TwipsToPx(heightTwips);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        const QMdiArea* area = frame->mdiArea();
        const int inner = area ? area->viewport()->width() : w;
        frame->setGeometry((inner - w) / 2, 0, w, h);
        return;
    }
    form->resize(w, h);
}

bool KeepListWindowSize(QWidget* form)
{
    QWidget* outer = form;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) outer = frame;
    if (outer->isMinimized() || outer->isMaximized()) return !outer->isMinimized();
    int w = outer->width(), h = outer->height();
    if (w < TwipsToPx(kMinWidth)) w = TwipsToPx(kMinWidth);
    if (h < TwipsToPx(kSmallHeight)) h = TwipsToPx(kRaisedHeight);
    if (w != outer->width() || h != outer->height()) outer->resize(w, h);
    return true;
}

void SetRedCaption(QPushButton* button)
{
    button->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #FF0000; }"));
}

void FillAccountBox(QComboBox* combo)
{
    ComboList accounts;
    FillAcntCombo(accounts, true);
    ShowComboList(combo, accounts);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

CashListWindow::CashListWindow(QWidget* parent, const QString& name, int widthTwips, int heightTwips)
    : QWidget(parent), m_widthTwips(widthTwips), m_heightTwips(heightTwips)
{
    setObjectName(name);
    resize(TwipsToPx(widthTwips), TwipsToPx(heightTwips));
}

void CashListWindow::addKey(Qt::Key key, std::function<void()> act)
{
    auto* s = new QShortcut(QKeySequence(key), this);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, std::move(act));
}

void CashListWindow::watchGrid(spread::SpreadView* view)
{
    m_layout.watchColWidths(this, view);
    connect(&view->spread(), &spread::Spread::RightClick, this,
            [this, view](int, int, int, int) { ShowSpreadMenu(this, view, false, QString(), false, true); });
}

void CashListWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    // Placed once it stands in its frame in the main window, then the saved place.
    PlaceTopCentre(this, m_widthTwips, m_heightTwips);
    m_layout.load(this);
    firstShown();
}

void CashListWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    KeepListWindowSize(this);
}

void CashListWindow::closeEvent(QCloseEvent* e)
{
    released();
    m_layout.save();
    e->accept();
}

} // namespace cashbook
