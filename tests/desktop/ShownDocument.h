#pragma once
// A stored document of one of the windows that hold a date of a document
// (the statement, the tax invoice, the estimate's date and delivery date),
// dated 2024-03-05, shown in its window beside another window of the
// program, and the steps the date tests take on it.
#include "Desktop.h"

#include <QPoint>
#include <QStyle>
#include <Qt>

class DateBox;
class QAbstractButton;
class QComboBox;
class QMdiSubWindow;
class ZRDate;
class ZRTerm;
namespace spread { class SpreadView; }

namespace desktop {

// The window and its date box under test.
enum class Doc { Statement, TaxInvoice, EstimateDate, EstimateDelivery };

struct DocInfo {
    Doc doc;
    const char* name;
};
inline constexpr DocInfo kDocs[] = {{Doc::Statement, "Statement"},
                                    {Doc::TaxInvoice, "TaxInvoice"},
                                    {Doc::EstimateDate, "EstimateDate"},
                                    {Doc::EstimateDelivery, "EstimateDelivery"}};

// A date the box refuses, as typed and as the box shows it.
struct RefusedDate {
    const char* typed;
    const char* shown;
    const char* name;
};
inline constexpr RefusedDate kRefusedDates[] = {{"20241345", "2024-13-45", "Month13"}, {"20240230", "2024-02-30", "Feb30"}};

inline bool estimate(Doc d) { return d == Doc::EstimateDate || d == Doc::EstimateDelivery; }

// What a window shows of its document, as the test reaches it.
struct Shown {
    QWidget* form = nullptr;
    ZRDate* date = nullptr;
    QAbstractButton* print = nullptr;
    Qt::Key printKey = Qt::Key_unknown;
    spread::SpreadView* lines = nullptr;
    spread::SpreadView* list = nullptr;
    QComboBox* headerList = nullptr;
    ZRTerm* period = nullptr;
    QString column;   // the date's column
    QString table, key, code;
};

// The first button standing inside a grid (its corner button).
QAbstractButton* cornerOf(QWidget* grid);

// The centre of a button on a frame's title bar (close, minimize), in the frame's coordinates.
QPoint titleBarButton(QMdiSubWindow* f, QStyle::SubControl button);

class StoredDocumentTest : public DesktopTest {
protected:
    // A customer, and another window of the program (the tax totals), which
    // comes forward by a click on its frame or by Ctrl+Tab.
    void SetUp() override;

    // The stored document dated 2024-03-05 (delivery 2024-03-20), shown in its window.
    void showStored(Doc d);

    // The date the document has in the database.
    QString stored();
    // The statement that writes `date` as the document's date.
    QString dateUpdate(const QString& date) const;
    // The statements among `sent` that write, past the framing of the units
    // they go in (a unit's mark, the document's revision moved).
    static QStringList writesBeyondFraming(const QStringList& sent);
    // One unit sent, whose one write is `date` as the document's date.
    void expectDateWrittenOnce(const QStringList& sent, const QString& date) const;
    DateBox* box();
    static QMdiSubWindow* frameOf(QWidget* form);

    // The user clicks into the box and types the digits over its date from its start.
    void typeOver(const char* digits);

    // A click on a frame's title bar, where no control of its form lies
    // (right of its icon, left of its caption).
    static void clickFrame(QMdiSubWindow* f);

    // A click on the frame of the other window of the program, its title bar
    // in sight below and right of this one.
    void clickOtherWindow();

    QWidget* other = nullptr;
    Shown s;
};

} // namespace desktop
