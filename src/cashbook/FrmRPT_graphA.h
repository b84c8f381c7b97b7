#pragma once
// The invoice graph ("계산서 발행 분석 그래프"): a small top-level window of its
// own that sums the invoice lines of a period per day, week, month or year
// and hands the buckets to the graph window (FrmVLGraph), opened by name.
// After each query, and whenever its period box loses the focus, it floats
// above every ordinary window (the maximised graph window included); while a
// query runs and while the period box has the focus it is an ordinary window.
// Opened by name by the issuance summary's "그래프"; it writes nothing.
#include "cashbook/InvoiceGraph.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class ZRTerm;

namespace cashbook {

class FrmVLGraph;

class FrmRPT_graphA : public QWidget {
    Q_OBJECT
public:
    explicit FrmRPT_graphA(QWidget* parent = nullptr);
    ~FrmRPT_graphA() override;

    // btnQuery, F5 and every option: the graph window brought up, cleared,
    // filled and drawn.
    void Query();
    // The period of this month and the office list of the login.
    void FillStoreCombo();
    // Adds the buckets of the conditions to the graph window.
    void LoadGraphData(FrmVLGraph& graph);
    InvoiceGraphConditions Conditions() const;

    QFrame* pnlTop = nullptr;
    QGroupBox* fraType = nullptr;
    QRadioButton* optType[4] = {};
    QGroupBox* fraInOut = nullptr;
    QRadioButton* opInOut[2] = {};
    QGroupBox* fraTax = nullptr;
    QRadioButton* opTax[3] = {};
    QGroupBox* fraFind = nullptr;
    QComboBox* cmbStore = nullptr;
    ZRTerm* htDate = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void buildLayout();
    void periodFocus(QWidget* old, QWidget* now);
};

} // namespace cashbook
