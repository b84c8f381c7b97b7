#pragma once
// The header / footer editor "Change Header/Footer Attributes": the print's
// header or footer code string as a grid of nine lines with a left, centre
// and right text cell each (fonts per cell, a page-number cell by right
// click), parsed with the editor's own lossy parse and written back onto the
// print in progress only (never stored). Lines past the ninth are dropped.
#include "printing/SpreadPrintLayout.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace spread {
class Spread;
class SpreadView;
}

namespace printing {

class FrmSPPrint_HeaderFooter : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_HeaderFooter(QWidget* parent = nullptr);
    ~FrmSPPrint_HeaderFooter() override;

    static constexpr int kLines = 9;

    // One text cell of the editor grid (column 1, 3 or 5).
    struct Cell {
        QString text;
        bool pageNumber = false;
        HFFont font;
    };
    const Cell& cell(int line, int col) const { return m_cells[line - 1][(col - 1) / 2]; }

    void InitSpread();
    // Parses a code string into the grid (texts cleared first; fonts and the
    // page-number cells stay).
    void GetHeaderDetail(const QString& detailtext);
    void AddCellData(int col);
    // The code of one text cell.
    QString GetCellData(int col, int row) const;
    // The grid written back as the print's header ("Header Text") or footer.
    void SaveConfiguration();
    // The code string the grid stands for now.
    QString ConfigurationText() const;
    // Sets a text cell as the user types it.
    void setCellText(int line, int col, const QString& text);

    // The font dialog (tests stand in); nullopt when cancelled.
    std::function<std::optional<HFFont>(const HFFont&, QWidget*)> chooseFont;

    spread::SpreadView* fpSpread1 = nullptr;
    QRadioButton* optHeader = nullptr;
    QRadioButton* optFooter = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The editor state.
    HFFont currentFont;
    HFFont fontSlots[10];
    int curLine = 1, curCol = 1;

public slots:
    void applyToChosen();
    void saveClicked();
    void resetClicked();
    void okClicked();
    // A right click with the active cell in a text column.
    void toggleNumberCell();
    // The font button next to a text cell.
    void fontButton(int col, int row);

private:
    void showCell(int line, int col);
    void showButtons(int row);
    spread::Spread& grid() const;
    bool headerChosen() const;
    Cell m_cells[kLines][3];
    int m_buttonRow = 0;
};

} // namespace printing
