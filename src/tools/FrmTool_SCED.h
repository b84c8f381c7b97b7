#pragma once
// The schedule book's month window: six weeks around the chosen month, one
// line per entry in each day's cell, moves between months and years, today,
// the day dialog (FrmTool_SCED_sub) to list, add, change, finish and delete a
// day's entries, the deletion of a whole day, hiding finished entries and the
// start-up reminder switch. A clock line shows the date and time each second.
//
// The cursor rests only on content rows: a move onto a day-number row goes on
// to the content row under it, or with the Up key to the week above.
#include <QDate>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class UpDownButtons;
namespace spread { class SpreadView; class Spread; }

namespace tools {

class SchedSheet;

class FrmTool_SCED : public QWidget {
    Q_OBJECT
public:
    explicit FrmTool_SCED(QWidget* parent = nullptr);
    ~FrmTool_SCED() override;

    // The procedures of the window, reachable for tests.
    void DrawMonth(int year, int month);
    // DrawMonth of the year and month the controls show.
    void DrawShownMonth();
    QDate CellDate(int col, int row) const;
    void GoToToday();
    // Opens the day dialog modally; redraws when it changed data.
    void OpenDay(const QDate& wDate, bool bAutoNewRec);
    // Deletes every entry stored for the active cell's day (btnRecDel, F4, Delete).
    void DeleteDay();
    // The clock line (Timer1).
    void UpdateClock();
    // "YYYY.MM.DD(요일) 오전/오후 hh:mm:ss" of a moment.
    static QString ClockText(const QDateTime& moment);

    spread::Spread& sheet();
    SchedSheet& sched() { return *m_sheet; }
    // How often the sheet was drawn (tests: a dialog closed unchanged draws nothing).
    int drawCount() const { return m_drawCount; }

    QFrame* Picture1 = nullptr;
    QPushButton* btnMoveMonth[2] = {nullptr, nullptr};
    QLineEdit* txtYear = nullptr;
    UpDownButtons* udYear = nullptr;
    QComboBox* cmbMonth = nullptr;
    QCheckBox* chkhide = nullptr;
    QCheckBox* chkShowmsg = nullptr;
    QLabel* lblToday = nullptr;
    QPushButton* btnToday = nullptr;
    QPushButton* btnList = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer* Timer1 = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void moveMonth(int step);
    void stepYear(int step);
    void showToday();
    void onSheetKey(int& keyCode);
    void onLeaveCell(int newCol, int newRow, bool& cancel);
    int shownYear() const;
    int shownMonth() const;

    std::unique_ptr<SchedSheet> m_sheet;
    bool m_bUpKey = false;
    int m_drawCount = 0;
};

} // namespace tools
