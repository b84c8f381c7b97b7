// Every registered window (RegisteredWindows.h), at its design size and each
// child window once more at the size it opens at in the main window: no
// visible control lies over another of the same parent, unless the list
// below says why it must.
#include "RegisteredWindows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QSet>
#include <QTabBar>
#include <QToolBar>

#include <iterator>

namespace {

struct Overlap {
    QString parent;   // the control both lie in
    QString first;    // the first in their parent's order
    QString second;
    QRect a, b;
};

// A control by its name, or by its kind and text when it has no name.
QString controlName(const QWidget* w)
{
    if (!w->objectName().isEmpty()) return w->objectName();
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    const QString kind = QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1);
    return text.isEmpty() ? kind : kind + QStringLiteral(" \"") + text + QLatin1Char('"');
}

QString rectText(const QRect& r) { return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Qt's own composite widgets place their parts themselves (a combo box's
// editor, a spin box's buttons, a scroll area's bars, the windows of an MDI
// area): only their own place among their siblings counts.
bool placesItsParts(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QToolBar*>(w)
        || qobject_cast<const QMdiArea*>(w)
        || (w->objectName() == QLatin1String("qt_scrollarea_viewport") && qobject_cast<const QMdiArea*>(w->parentWidget()));
}

QList<Overlap> overlapsIn(QWidget* top)
{
    QList<Overlap> found;
    QList<QWidget*> parents{top};
    parents += top->findChildren<QWidget*>();
    for (QWidget* parent : parents) {
        if (parent != top && (parent->isWindow() || !shelltest::ShownIn(parent, top))) continue;
        if (placesItsParts(parent)) continue;
        QList<QWidget*> kids;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !shelltest::ShownIn(w, top)) continue;
            // (the parts Qt adds to a scroll area or a dialog: its bars, its size grip)
            if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
            kids << w;
        }
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    found << Overlap{parent == top ? QStringLiteral("the window") : controlName(parent), controlName(kids[i]),
                                     controlName(kids[j]), kids[i]->geometry(), kids[j]->geometry()};
    }
    return found;
}

class ControlOverlap : public shelltest::RegisteredWindows {};

// Controls that lie over another on purpose, and why. Each must still be met
// (a stale entry fails).
struct Exception {
    const char* window;   // the window's name (its "document shown" and "in the main window" passes included)
    const char* first;    // the two controls, in their parent's order
    const char* second;
    const char* reason;
};
const Exception kExceptions[] = {
    {"FrmSlip_tax", "pnlLeft", "chkTaxRegID",
     "\"종사업장\" lies on the window itself, not in the invoice's panel: over a free place of the board, beside "
     "\"새로입력:ESC\", covering none of the panel's controls"},
};

TEST_F(ControlOverlap, NoVisibleControlLiesOverAnotherOfItsParent)
{
    QStringList report;
    QSet<int> excused;
    const auto look = [&](const QString& name, QWidget* w) {
        for (const Overlap& o : overlapsIn(w)) {
            bool excepted = false;
            for (int i = 0; i < int(std::size(kExceptions)); ++i) {
                const Exception& e = kExceptions[i];
                if (name.section(QLatin1Char(' '), 0, 0) == QLatin1String(e.window) && o.first == QLatin1String(e.first)
                    && o.second == QLatin1String(e.second)) {
                    excused.insert(i);
                    excepted = true;
                }
            }
            if (!excepted)
                report << QStringLiteral("%1: in %2, %3 %4 and %5 %6")
                              .arg(name, o.parent, o.first, rectText(o.a), o.second, rectText(o.b));
        }
    };
    forEachWindow(look, report);
    forEachChildInMain(look, report);
    EXPECT_TRUE(report.isEmpty()) << report.size() << " overlapping:\n" << report.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < int(std::size(kExceptions)); ++i)
        EXPECT_TRUE(excused.contains(i)) << "no longer overlapping, the exception can go: " << kExceptions[i].window << "/"
                                         << kExceptions[i].first << "/" << kExceptions[i].second;
}

} // namespace
