/*
 * Moves window places and grid shapes between live widgets and INI sections. The window's object
 * name picks the file, but position, size and state belong to whatever placed() returns, so
 * loading and saving both go through it. LoadFormIni restores the window first and then hands its
 * grids to LoadSpreadIni. FormLayout ties this together: load must run before save, because save
 * compares against the place load remembered.
 */
#include "grid/modFormIni.h"

#include "core/AppError.h"
#include "core/ui/Twips.h"
#include "grid/SpreadView.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

const QString kPosSection = QStringLiteral("FormPosition");
// Layout values are read through a ten-character buffer: nine characters at most.
constexpr int kValueBuffer = 10;

QString readValue(const QString& section, const QString& key, const QString& file)
{
    // The default is the empty text, which numeric() rejects, so a missing key leaves the caller's
    // value as it was.
    return ini::GetPrivateProfileString(section, key, QString(), file, kValueBuffer).trimmed();
}

bool numeric(const QString& text, double& value)
{
    bool ok = false;
    // A failed conversion still stores 0 in value, so callers that share one variable must test
    // the result before they use it.
    value = text.trimmed().toDouble(&ok);
    return ok;
}

void ensureFolder()
{
    QDir().mkpath(paths::configPath(QStringLiteral("FormIni")));
}

QString twipsText(int twips) { return QString::number(float(twips)); }

// LoadSpreadIni and SaveColWidthIni both build section names here: "spList" with index 2 gives
// "spList_2", "spList_2" with index 2 stays as it is, and -1 leaves the key alone.
QString gridKeyWithIndex(const QString& key, int index)
{
    // A control-array member's object name already carries its index.
    if (index < 0 || key.endsWith(QLatin1Char('_') + QString::number(index))) return key;
    return key + QLatin1Char('_') + QString::number(index);
}

// What is placed on the screen: a child window of the main window sits in a
// frame of the main window's client area, and the frame carries its place,
// size and state.
const QWidget* placed(const QWidget* form)
{
    if (auto* frame = qobject_cast<const QMdiSubWindow*>(form->parentWidget())) return frame;
    return form;
}
QWidget* placed(QWidget* form) { return const_cast<QWidget*>(placed(static_cast<const QWidget*>(form))); }

} // namespace

QString FormIniPath(const QString& formName, const QString& suffix)
{
    return paths::configPath(QStringLiteral("FormIni")) + QLatin1Char('/') + formName + suffix + QStringLiteral(".ini");
}

QString SpreadIniKey(const spread::SpreadView* view) { return view ? view->objectName() : QString(); }

QRect FormPlaceTwips(const QWidget* window)
{
    const QWidget* form = placed(window);
    return QRect(PxToTwips(form->x()), PxToTwips(form->y()), PxToTwips(form->width()), PxToTwips(form->height()));
}

void LoadFormIni(QWidget* window, bool bPosOnly, const QString& suffix)
{
    if (!window) return;
    const QString file = FormIniPath(window->objectName(), suffix);
    if (!QFileInfo::exists(file)) return;
    QWidget* form = placed(window);

    double v = 0;
    QPoint pos = form->pos();
    // Zero and negative coordinates are ignored, and each axis is judged alone: Left 0 with Top
    // 600 moves the window vertically only.
    if (numeric(readValue(kPosSection, QStringLiteral("Left"), file), v) && v > 0) pos.setX(TwipsToPx(int(v)));
    if (numeric(readValue(kPosSection, QStringLiteral("Top"), file), v) && v > 0) pos.setY(TwipsToPx(int(v)));
    form->move(pos);

    if (!bPosOnly) {
        QSize size = form->size();
        if (numeric(readValue(kPosSection, QStringLiteral("Width"), file), v)) size.setWidth(TwipsToPx(int(v)));
        if (numeric(readValue(kPosSection, QStringLiteral("Height"), file), v)) size.setHeight(TwipsToPx(int(v)));
        form->resize(size);
        if (numeric(readValue(kPosSection, QStringLiteral("WindowState"), file), v)) {
            const int current = form->isMinimized() ? 1 : form->isMaximized() ? 2 : 0;
            const int wanted = int(v);
            if (wanted != current) {
                // Just these two bits are cleared, so other state flags survive; a wanted 0 sets
                // nothing more and leaves the window neither minimised nor maximised.
                Qt::WindowStates st = form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
                if (wanted == 1) st |= Qt::WindowMinimized;
                else if (wanted == 2) st |= Qt::WindowMaximized;
                form->setWindowState(st);
            }
        }
    }

    for (spread::SpreadView* view : window->findChildren<spread::SpreadView*>())
        LoadSpreadIni(view->spread(), SpreadIniKey(view), file, view->property("ctlIndex").isValid()
                                                                    ? view->property("ctlIndex").toInt() : -1);
}

void LoadSpreadIni(spread::Spread& sp, const QString& gridKey, const QString& filePath, int index)
{
    const QString key = gridKeyWithIndex(gridKey, index);
    const QString widths = key + QStringLiteral("_ColsWidth");
    const QString general = key + QStringLiteral("_General");
    double v = 0;
    // Column 0, the row header, is not restored. A column without a numeric entry keeps its
    // current width.
    for (int c = 1; c <= sp.maxCols(); ++c)
        if (numeric(readValue(widths, QString::number(c), filePath), v)) sp.setColWidth(c, v);

    if (numeric(readValue(general, QStringLiteral("FontSize"), filePath), v) && v > 0) {
        sp.setFontSize(-1, -1, v);
        sp.setFontSize(-1, 0, v);
    }
    if (numeric(readValue(general, QStringLiteral("RowHeight"), filePath), v) && v > 0) {
        // Row -1 stands for the rows as a whole; header row 0 is set after it and gets 2 more, so
        // 15 gives a header of 17.
        sp.setRowHeight(-1, v);
        sp.setRowHeight(0, v + 2);
    }
}

void SaveFormIni(QWidget* window, const QString& suffix)
{
    if (!window) return;
    QWidget* form = placed(window);
    if (!form->isVisible() || form->isMinimized()) return;
    ensureFolder();
    const QString file = FormIniPath(window->objectName(), suffix);
    const bool maximised = form->isMaximized();
    // The state is written before the early return, so a maximised window keeps the Left, Top,
    // Width and Height of its last normal save in the file.
    ini::WritePrivateProfileString(kPosSection, QStringLiteral("WindowState"), maximised ? QStringLiteral("2") : QStringLiteral("0"), file);
    if (maximised) return;
    const QRect place = FormPlaceTwips(window);
    ini::WritePrivateProfileString(kPosSection, QStringLiteral("Left"), twipsText(place.x()), file);
    ini::WritePrivateProfileString(kPosSection, QStringLiteral("Top"), twipsText(place.y()), file);
    ini::WritePrivateProfileString(kPosSection, QStringLiteral("Width"), twipsText(place.width()), file);
    ini::WritePrivateProfileString(kPosSection, QStringLiteral("Height"), twipsText(place.height()), file);
}

void SaveColWidthIni(QWidget* form, spread::SpreadView* view, int col, const QString& suffix, int index)
{
    if (!form || !view || !view->isVisible()) return;
    ensureFolder();
    ini::WritePrivateProfileString(gridKeyWithIndex(SpreadIniKey(view), index) + QStringLiteral("_ColsWidth"),
                                   QString::number(col), QString::number(view->spread().colWidth(col)),
                                   FormIniPath(form->objectName(), suffix));
}

void SaveSpreadIni_Gn(QWidget* form, spread::SpreadView* view, const QString& key, const QString& value,
                      const QString& suffix)
{
    try {
        // A null argument and a failed write are both raised as errors for the handler below; the
        // function returns nothing, so a caller cannot tell whether the value was stored.
        if (!form || !view) throw AppError(91, QStringLiteral("Object variable not set"));
        ensureFolder();
        if (!ini::WritePrivateProfileString(SpreadIniKey(view) + QStringLiteral("_General"), key, value,
                                            FormIniPath(form->objectName(), suffix)))
            throw AppError(75, QStringLiteral("Path/File access error"));
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("SaveSpreadIni_Gn"), UnitKind::Module, QStringLiteral("modFormIni"));
    }
}

void DelFormIni(const QString& name)
{
    try {
        const QString file = FormIniPath(name);
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw AppError(75, QStringLiteral("Path/File access error"));
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("DelFormIni"), UnitKind::Module, QStringLiteral("modFormIni"));
    }
}

void FormLayout::load(QWidget* form)
{
    m_form = form;
    LoadFormIni(form, false);
    // Taken after the restore, so save() later sees only what changed since. With a null form,
    // m_form is null and save() does nothing.
    if (form) m_place = FormPlaceTwips(form);
}

void FormLayout::save()
{
    if (m_form && FormPlaceTwips(m_form) != m_place) SaveFormIni(m_form);
}

void FormLayout::watchColWidths(QWidget* form, spread::SpreadView* view)
{
    if (!form || !view) return;
    // view is the context object, so the connection ends with it; form is held as a bare pointer
    // and must live as long as the connection.
    QObject::connect(&view->spread(), &Spread::ColWidthChange, view, [form, view](int col1, int col2) {
        if (col1 > col2) std::swap(col1, col2);
        // Columns may come in either order, and 0 is skipped: (3, 0) is swapped to (0, 3) and
        // saves columns 1, 2 and 3.
        for (int c = std::max(col1, 1); c <= col2; ++c) SaveColWidthIni(form, view, c);
    });
}
