#pragma once
// "문자, 음성, 팩스 전송": lists the login office's customers with the numbers
// of the chosen kinds, lets the user tick the ones to contact and hands their
// numbers to the outside SMS or fax / voice program (modSMSLink).
//
// Ticks: every change of a row's tick moves the count and colours the row
// (RGB(254,254,186) ticked, white not); a double click or Space / Enter outside
// the tick column flips the row, a dragged block flips every row in it, and
// "전체선택(&A)" sets every row to the box's value.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ZRDateAdv;
class ZRTerm;
class ucFindBox;
namespace spread { class SpreadView; class Spread; }

namespace tools {

class FrmTool_SMS : public QWidget {
    Q_OBJECT
public:
    explicit FrmTool_SMS(QWidget* parent = nullptr);
    ~FrmTool_SMS() override;

    // Runs the query and fills the grid.
    Q_INVOKABLE void Refresh_Sheet();

    spread::Spread& sheet();
    // The row's tick as the window sets it ("1" ticks, "" or "0" clears).
    void SetTick(int row, const QString& value);
    void FlipTick(int row);
    int tickCount() const { return m_count; }

    QRadioButton* optCustType[2] = {nullptr, nullptr};
    QCheckBox* chkPhoneType[3] = {nullptr, nullptr, nullptr};
    QRadioButton* optFilter[3] = {nullptr, nullptr, nullptr};
    ucFindBox* fbCust = nullptr;
    ZRTerm* hmDate = nullptr;
    ZRDateAdv* hdDate = nullptr;
    QCheckBox* chkAllSel = nullptr;
    QLabel* lblCountRec = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* BtnSend[2] = {nullptr, nullptr};
    QPushButton* btnClose = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void setupGrid();
    void clearGrid();
    void custTypeChosen(int index);
    void filterChosen(int index);
    // A tick changed (by the user or the window): count and colours follow.
    void tickChanged(int row);
    void setCount(int n);
    int chosenCustType() const;
    int chosenFilter() const;

    int m_count = 0;
};

} // namespace tools
