/*
 * Takes a typed search text through the pick and edit windows to a code plus a record string.
 * FindCustomer and FindProduct call FindAndSelect, which loads a pick window, searches, shows it
 * when there are several matches and reads its result; on "0" they deal with registration, opening
 * the edit window through registerNew. Results travel as one string with fields separated by NUL,
 * cut by SplitPickResult. Windows are held in QPointers across the modal run and unloaded here
 * once their result is read. An empty sCode tells that nothing was chosen.
 */
#include "core/ui/FindPick.h"

#include "core/AppError.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modFrmCtrl.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace pick {

namespace {
QPointer<QWidget>& toolbarSlot()
{
    // The QPointer turns null by itself when the toolbar is destroyed, so MainToolbar() then
    // answers nullptr.
    static QPointer<QWidget> p;
    return p;
}
} // namespace

void SetMainToolbar(QWidget* toolbar) { toolbarSlot() = toolbar; }
QWidget* MainToolbar() { return toolbarSlot().data(); }

} // namespace pick

namespace {

const QChar kNul(0);

// Ends a local event loop when the watched window is hidden.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide) m_loop.quit();
        // False passes the event on, so the window still handles its own hiding.
        return false;
    }
private:
    QEventLoop& m_loop;
};

// A fresh instance of a registered window, owned by the caller.
template <class Protocol>
QWidget* loadWindow(const QString& name, QWidget* anchor, Protocol*& protocol)
{
    QWidget* w = winreg::create(name, anchor ? anchor->window() : nullptr);
    // The cast gives null for a missing window as well as for one without the protocol, so one
    // test covers both; deleting a null pointer does nothing.
    protocol = dynamic_cast<Protocol*>(w);
    if (!protocol) {
        delete w;
        throw AppError(429, QStringLiteral("The window %1 is not available").arg(name), QStringLiteral("FindAndSelect"));
    }
    // The driver reads the window after it has closed and unloads it itself.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void unload(QPointer<QWidget>& w)
{
    delete w.data();
    w.clear();
}

// Opens the edit window on a new record carrying the search text and answers
// its AddedRec once it has closed ("" when nothing was saved).
QString registerNew(const QString& sWindow, const QString& sKind, const QString& sFWord, QWidget* anchor, int nAlign)
{
    pick::EditWindow* edit = nullptr;
    QPointer<QWidget> w = loadWindow(sWindow, anchor, edit);
    edit->SetFormMode(pick::kModeNew, sKind, nullptr, sFWord);
    MoveFormToCtl(w, anchor, nAlign, 3);
    pick::ShowModal(w);
    // The window may have been destroyed during the modal run, and edit would then dangle; w
    // tells.
    const QString added = w ? edit->AddedRec() : QString();
    unload(w);
    return added;
}

// "검색한 " for a typed search text, "등록된 " for none.
QString searchedOrRegistered(const QString& sFWord)
{
    return sFWord.isEmpty() ? QStringLiteral("등록된 ") : QStringLiteral("검색한 ");
}

} // namespace

void pick::ShowModal(QWidget* w)
{
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        dlg->exec();
        return;
    }
    QPointer<QWidget> guard = w;
    // Modality works on top-level windows, and a widget created with a parent is not one until it
    // has this flag.
    w->setWindowFlag(Qt::Window, true);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    w->installEventFilter(&watcher);
    // A window destroyed while the loop runs must end it too, or the caller would go on waiting.
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    // A window that hid itself during show() has already called quit(), which does nothing before
    // exec(); entering the loop then would block.
    if (w->isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watcher);
}

void SplitPickResult(const QString& sResult, QString& sCode, QString& sRest)
{
    // Starting at index 1 keeps a leading NUL from producing an empty code. With | standing for
    // NUL, A1|Bolt|M8 gives code A1 and rest Bolt|M8.
    const qsizetype pos = sResult.indexOf(kNul, 1);
    if (pos <= 0) return;
    sCode = sResult.left(pos);
    sRest = sResult.mid(pos + 1);
}

QString FindAndSelect(const QString& sKind, const QString& sPickWindow, const QString& sFWord, QString& sCode,
                      QString& sRest, QWidget* anchor, int nAlign, bool bAddNew, const QString& sFilter)
{
    sCode.clear();
    pick::PickWindow* picker = nullptr;
    QPointer<QWidget> w = loadWindow(sPickWindow, anchor, picker);
    const long n = picker->FindRecords(sFWord, sFilter.isEmpty() ? std::nullopt : std::optional<QString>(sFilter));
    if (n < 0) {
        // The window has reported its failed search; nothing was chosen and
        // neither a not-found box nor a registration offer would be true.
        unload(w);
        return QStringLiteral("1");
    }
    if (n == 0) {
        unload(w);
        if (bAddNew) return QStringLiteral("0");
        const QString text = sFWord.isEmpty() ? QStringLiteral("등록된 %1이(가) 없습니다.").arg(sKind)
                                              : QStringLiteral("검색한 %1이(가) 등록되어 있지 않습니다.").arg(sKind);
        ShowInfoMsg(text, sKind + QStringLiteral(" 검색"));
        return QStringLiteral("1");
    }
    // A single match skips the display: Result() is read from the window unshown.
    if (n >= 2) {
        MoveFormToCtl(w, anchor, nAlign, 3);
        pick::ShowModal(w);
    }
    const QString result = w ? picker->Result() : QString();
    unload(w);
    // An empty result leaves sCode empty, yet the answer is still "1": a dismissed window must not
    // lead to a registration offer.
    if (!result.isEmpty()) SplitPickResult(result, sCode, sRest);
    return QStringLiteral("1");
}

QString FindCustomer(const QString& sFWord, QString& sCode, int nSide, QWidget* anchor, int nAlign, bool bAddNew)
{
    const QString kind = QStringLiteral("거래처");
    QString rest;
    if (FindAndSelect(kind, QString::fromUtf8(pick::kCustPickWindow), sFWord, sCode, rest, anchor, nAlign, bAddNew,
                      QString::number(nSide))
        == QStringLiteral("1"))
        return rest;

    const QString question = searchedOrRegistered(sFWord) + kind
        + (sFWord.isEmpty() ? QStringLiteral("가 없습니다.") : QStringLiteral("가 등록되어 있지 않습니다."))
        + QStringLiteral("\r\n신규 등록하겠습니까?");
    if (AskYesNo(question, QStringLiteral("거래처 검색"), true) != msg::vbYes) return QString();

    const QString added = registerNew(QString::fromUtf8(pick::kCustEditWindow), QString::number(nSide), sFWord, anchor, nAlign);
    QString name;
    SplitPickResult(added, sCode, name);
    // FindAndSelect emptied sCode, so it is still empty if the edit window saved nothing.
    return sCode.isEmpty() ? QString() : name;
}

QString FindProduct(const QString& sFWord, QString& sCode, QWidget* anchor, int nAlign, bool bAddNew, bool bRaw,
                    const QString& sFilter)
{
    const QString kind = QStringLiteral("상품");
    QString record;
    if (FindAndSelect(kind, QString::fromUtf8(pick::kProdPickWindow), sFWord, sCode, record, anchor, nAlign, bAddNew, sFilter)
        == QStringLiteral("0")) {
        // With a typed text and a setting other than "0", no question is asked and this default
        // takes the text as an unregistered product.
        int answer = msg::vbNo;
        if (sFWord.isEmpty() || cfg::Get(QString::fromUtf8(cfg::kAutoAddProduct)) == QStringLiteral("0")) {
            const QString question = searchedOrRegistered(sFWord) + kind
                + (sFWord.isEmpty() ? QStringLiteral("이 없습니다.") : QStringLiteral("이 등록되어 있지 않습니다."))
                + QStringLiteral("\r\n신규 등록하겠습니까?\r\n\r\n"
                                 "상품 기초등록을 하고 전표를 등록하려면 [예]를\r\n"
                                 "기초등록을 하지 않고 전표를 등록하려면 [아니오]를\r\n"
                                 "등록을 취소하실려면 [취소]를 누르세요.");
            answer = AskYesNoCancel(question, QStringLiteral("상품 검색"), msg::vbDefaultButton1);
        }
        if (answer == msg::vbNo) {
            sCode = QStringLiteral("000000");
            // The trailing NUL stands for an empty norm field, so the display form below is the
            // typed text alone.
            record = sFWord + kNul;
        } else if (answer == msg::vbYes) {
            const QString added = registerNew(QString::fromUtf8(pick::kProdEditWindow), QString(), sFWord, anchor, nAlign);
            SplitPickResult(added, sCode, record);
        }
    }
    // Cancel, or an edit window closed without saving, ends here.
    if (sCode.isEmpty()) return QString();
    if (bRaw) return record;

    const qsizetype nul = record.indexOf(kNul);
    if (nul < 0) return record;
    const QString name = record.left(nul);
    // Takes the field right after the name and drops later ones: Bolt|M8|x becomes Bolt(M8).
    const QString norm = record.mid(nul + 1).section(kNul, 0, 0);
    return norm.isEmpty() ? name : name + QLatin1Char('(') + norm + QLatin1Char(')');
}
