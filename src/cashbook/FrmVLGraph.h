#pragma once
// The graph window ("그래프"): a list of labelled values drawn as a chart page
// by page, with the user's chart options (kept under the settings application
// "벨란GraphOCX"), and printed under a title. A top-level window of its own,
// opened maximised by the invoice graph, which fills it through ClearGraph,
// AddData and ReDrawGraph. One instance; it writes nothing to the database.
#include <QWidget>

#include <memory>

class CommonDialog;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace cashbook {

class VLGraph;

class FrmVLGraph : public QWidget {
    Q_OBJECT
public:
    explicit FrmVLGraph(QWidget* parent = nullptr);
    ~FrmVLGraph() override;

    // Drops every item and empties the count.
    void ClearGraph();
    // Appends one item.
    void AddData(double value, const QString& label);
    // Shows the count, then refreshes (items per page, margin, paging, drawing).
    void ReDrawGraph();

    // The refresh of cmdRefresh, Enter in a number box and the page buttons.
    void RefreshGraph();
    // btnPrint, F7: every page under the title.
    bool PrintGraph();
    int Page() const { return m_page; }

    // The colour dialog stands in for tests.
    void setCommonDialog(CommonDialog* dlg) { m_dialog = dlg; }

    VLGraph* graph() const { return VLGraph1; }

    QFrame* pnlTop = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdMovePage[2] = {};
    QLabel* lblPage = nullptr;
    QLabel* lblDataCnt = nullptr;
    // Indexes 0 (items per page) and 2 (bottom margin); there is no 1.
    QLineEdit* htMax[3] = {};
    QToolButton* cmdRefresh = nullptr;
    QPushButton* btnColor[2] = {};
    QCheckBox* chkGrpStat[4] = {};
    QComboBox* cboGraphType = nullptr;
    QComboBox* cboUnit = nullptr;
    QLineEdit* txtTitle = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlList = nullptr;
    QFrame* picBoard = nullptr;
    VLGraph* VLGraph1 = nullptr;

private:
    void buildLayout();
    void loadOptions();
    void connectEvents();
    void numberChanged(int index);
    void optionClicked(int index);
    void chooseColor(int index);
    void movePage(int step);
    void showColor(int index, long bgr);

    int m_page = 1;
    bool m_resetting = false;
    std::unique_ptr<CommonDialog> m_ownDialog;
    CommonDialog* m_dialog = nullptr;
};

} // namespace cashbook
