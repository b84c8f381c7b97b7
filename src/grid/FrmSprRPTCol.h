#pragma once
// The report-column choice of one grid: a ticked list of the grid's visible
// column captions; the choice is kept in the window's layout file, section
// <grid>_RPTCOL (column number -> "1" / "0"). With no layout file every column
// counts as chosen; a missing key also does.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
namespace spread { class SpreadView; }

class FrmSprRPTCol : public QDialog {
    Q_OBJECT
public:
    explicit FrmSprRPTCol(QWidget* parent = nullptr);

    // Binds the window to a window and one of its grids and fills the list.
    void SetParam(QWidget* frm, spread::SpreadView* sp);

    QListWidget* List1 = nullptr;
    QCheckBox* chkAll = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    bool changed() const { return m_changed; }
    // The column number an item stands for.
    static int itemColumn(const QListWidgetItem* item);

public slots:
    void save();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // True when closing may go ahead (asks when the choice is unsaved).
    bool confirmClose();

    QPointer<QWidget> m_frm;
    QPointer<spread::SpreadView> m_sp;
    bool m_changed = false;
    bool m_filling = false;
};
