#pragma once
// The frame the master-data list windows share (offices, customers,
// products): a top strip with the row limit, the record count and the
// buttons "인쇄 F7", "엑셀 F8", "도움말", "닫기 &C"; a second strip with
// "검색(F3):", the search key, the operator, the search word and the buttons
// "조회 F5", "추가 F2", "수정 &E", "삭제 F4"; the list grid below.
//
// The frame wires the keys (F2 add, F3 / Shift+F3 / Ctrl+F3 the word, key and
// operator, F4 delete, F5 refresh, F7 print, F8 Excel), the buttons, a
// double-click or Enter on a row (edit), the grid menu, the column widths and
// the window's layout file, the opening place (centred at the top of the main
// window's client area) and the smallest size. A window adds its own controls
// into the strips, sets up its grid and search keys in its constructor, and
// implements the record actions; its list query runs through fillList, which
// keeps the active row across a refresh.
#include "grid/modFormIni.h"

#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShortcut;
class Recordset;
class TextSearch;
class ZRCombo;
class ZRLimit;
class ZRText;
namespace spread { class Spread; class SpreadView; }

namespace masterdata {

class MasterListFrame : public QWidget {
    Q_OBJECT
public:
    // name: the window name (layout file, row-limit holder); the opening
    // size in twips; countCaption: the label before the record count.
    MasterListFrame(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                    const QString& countCaption, QWidget* parent = nullptr);
    ~MasterListFrame() override;

    spread::Spread& list();
    spread::SpreadView* listView() const { return spList; }

    // The record actions of the buttons and keys.
    virtual void RefreshList() = 0;
    virtual void ShowRecCount() = 0;
    virtual void AddRecord() = 0;
    virtual void EditRecord() = 0;
    virtual void DeleteRecord() = 0;
    virtual void PrintList() = 0;
    // "엑셀 F8": the list grid into a workbook, with its captions.
    virtual void ExportList();

    // The search of the key, operator and word; no term for an empty word.
    TextSearch search() const;

protected:
    // "조회 F5" clicked: RefreshList unless a window does more.
    virtual void queryClicked();
    // Enter in the search word: refresh, then the grid takes the focus when it has rows.
    virtual void wordEntered();
    // F4 and F5 as the window handles them.
    virtual void keyF4() { DeleteRecord(); }
    virtual void keyF5() { RefreshList(); }
    // Runs once the window is shown for the first time, placed and laid out.
    virtual void opened() { RefreshList(); }

    // The list query's frame: hourglass, redrawing off, the grid emptied and
    // sized to the result, writeRow for each record (row 1, 2, …), the active
    // row kept when it still exists (else row 1) in column activeCol, the
    // notice "검색된 결과가 없습니다." for an empty result while the window is
    // visible (notifyEmpty). The statement (with the search's columns and
    // condition, without a LIMIT) runs through GetSearchedRecordset with the
    // row limit's count, so only rows the search confirms are listed, record r
    // being row r of the whole set. Answers the row count; a failed query
    // (already reported) leaves the grid empty and answers -1.
    long fillList(const QString& sql, const TextSearch& search, const std::function<void(const Recordset&, int row)>& writeRow,
                  int activeCol, bool notifyEmpty, const QString& procedure);
    // As fillList, every row written at once by writeRows (record r is row r + 1).
    long fillListRows(const QString& sql, const TextSearch& search, const std::function<void(Recordset&)>& writeRows,
                      int activeCol, bool notifyEmpty, const QString& procedure);

    // The delete of the active row: without a selected record the notice
    // "먼저 그리드에서 삭제할 자료를 선택하세요.", else the question "선택된 자료를
    // 정말로 삭제 하시겠습니까?" (No the default) and after Yes remove; the row
    // of a record it deleted leaves the grid (with its notice) and the count is
    // shown again. False when nothing was selected or the user said No.
    bool deleteSelectedRow(bool selected, const std::function<bool()>& remove);

    // RowForSavedRecord of the list grid; a new record's row shows the count again.
    int rowForSavedRecord(int eUpdateMode);

    // F4 left to the grids, for a window whose grids each delete their own rows.
    void leaveF4ToGrids();

    // The search keys: captions with the column lists they search.
    void setFindKeys(const QList<QPair<QString, QString>>& keys, int selected);

    // Places for a window's own controls.
    void addTopControl(QWidget* w);             // after the record count
    void addBottomBeforeSearch(QWidget* w);     // before "검색(F3):"
    void addBottomAfterWord(QWidget* w);        // after the search word
    QHBoxLayout* listLayout() const { return m_listLayout; }

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    // The window name (kUnit of its error reports).
    const QString& unitName() const { return m_name; }

    QFrame* pnlTop = nullptr;
    ZRLimit* zrlimit = nullptr;
    QFrame* pnlRecCount = nullptr;
    QLabel* lblRecCount = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlBottom = nullptr;
    ZRCombo* cmbFindKey = nullptr;
    ZRCombo* cmbFindOP = nullptr;
    ZRText* htName = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnRecAdd = nullptr;
    QPushButton* btnRecEdit = nullptr;
    QPushButton* btnRecDel = nullptr;
    QFrame* pnlList = nullptr;
    spread::SpreadView* spList = nullptr;

private:
    void buildFrame(const QString& countCaption);
    void wireFrame();
    void placeAtOpening();
    QWidget* placedWindow();

    QString m_name;
    int m_widthTwips;
    int m_heightTwips;
    bool m_shown = false;
    bool m_adjusting = false;
    FormLayout m_layout;
    QShortcut* m_f4 = nullptr;
    QHBoxLayout* m_topLayout = nullptr;
    QHBoxLayout* m_bottomLayout = nullptr;
    QHBoxLayout* m_listLayout = nullptr;
    int m_topInsert = 0;
    int m_bottomBefore = 0;
    int m_bottomAfter = 0;
};

} // namespace masterdata
