#pragma once
// Find in a grid: the next cell containing a text (whole-cell on request, never
// case-sensitive), along rows or down columns from the active cell, wrapping
// back to the start. Hidden columns never match; hidden rows are searched.
// The last text, direction and whole-cell choice are kept for the run of the
// program and put back at the next opening.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace spread { class Spread; }

enum FindDirection : int { FindAlongRows = 0, FindDownCols = 1 };

// The search itself: from the active cell of the grid over columns
// (startColLess1, endCol]. Answers whether a cell other than the active one
// was found, with its column and row.
bool FindNextInSpread(const spread::Spread& sp, const QString& text, int direction, bool wholeCell,
                      int startColLess1, int endCol, int& foundCol, int& foundRow);

class FrmFindInSpread : public QDialog {
    Q_OBJECT
public:
    explicit FrmFindInSpread(QWidget* parent = nullptr);
    ~FrmFindInSpread() override;

    // Binds the window to a grid: MinCol -1 = the first column, MaxCol -1 = the last.
    void SetFormInit(spread::Spread* sp, int MinCol, int MaxCol);

    QLineEdit* txtFindWd = nullptr;
    QComboBox* cboFindDir = nullptr;
    QCheckBox* chkSameAll = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    // Finds the next cell; tells the user when there is none.
    void findNext();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void keepChoice();

    QPointer<spread::Spread> m_sp;
    int m_startColLess1 = 0;
    int m_endCol = 0;
};
