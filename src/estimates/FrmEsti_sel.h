#pragma once
// The estimate search window "견적서 검색": the estimates of the login office
// dated within a period (this month at first), optionally of one customer,
// each with its line count; the chosen one opens in the estimate window
// (which is opened when it is not), and this window stays open for the next.
//
// One shared instance, a child window of the main window, opened by the
// estimate window's "검색 F3" through the window registry as "FrmEsti_sel",
// which calls DoReport before the first showing.
#include "grid/modFormIni.h"

#include <QString>
#include <QWidget>

class QFrame;
class QPushButton;
class ZRTerm;
class ucFindBox;
namespace spread { class Spread; class SpreadView; }

namespace estimates {

class FrmEsti_sel : public QWidget {
    Q_OBJECT
public:
    explicit FrmEsti_sel(QWidget* parent = nullptr);
    ~FrmEsti_sel() override;

    // The first listing (the estimate window runs it before showing this one).
    Q_INVOKABLE void DoReport();
    // Lists the estimates of the period and customer; the rows, -1 when the query failed.
    long Refresh_Sheet();
    // Opens the estimate of the active row in the estimate window.
    void Choose();
    // The code of the estimate last chosen ("" before a choice).
    QString Result() const { return m_result; }

    spread::Spread& list() const;

    QFrame* pnlTop = nullptr;
    ZRTerm* htDate = nullptr;
    ucFindBox* fbCust = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnClose = nullptr;
    spread::SpreadView* spList = nullptr;

    QSize sizeHint() const override { return size(); }

protected:
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void initGrid();

    QString m_result;
    FormLayout m_layout;
    bool m_shownOnce = false;
};

} // namespace estimates
