#pragma once
// Per-window layout files: where a window was left and how its grids were
// shaped (column widths, font size, row height, report columns), one INI file
// per window in the user's "FormIni" folder, so each workstation and user keeps
// its own layout.
//
// File: configPath("FormIni")/<window name><suffix>.ini. Sections:
//   "FormPosition"        "WindowState" (0 normal, 2 maximised), "Left", "Top",
//                         "Width", "Height" (twips)
//   <grid>_ColsWidth      column number -> width (the grid's character units)
//   <grid>_General        "FontSize", "RowHeight" ("0": the design value)
//   <grid>_RPTCOL         column number -> "1" in reports, "0" not
// A child window of the main window is placed by its frame in the main
// window's client area: place, size and state are the frame's.
// <grid> is the grid widget's object name (a control-array member is already
// named "name_index"). Reads never create the folder; writes do. Layout values
// are read as at most nine characters and trimmed; a non-numeric value is ignored.
//
// A window that keeps its layout:
//   FormLayout m_layout;                 // member
//   m_layout.load(this);                 // after its grids are set up
//   m_layout.watchColWidths(this, spList);
//   m_layout.save();                     // when it unloads (only when it moved)
#include <QRect>
#include <QString>

class QWidget;

namespace spread { class Spread; class SpreadView; }

// The layout file of a window name (plus suffix).
QString FormIniPath(const QString& formName, const QString& suffix = QString());
// The section prefix of a grid: its object name.
QString SpreadIniKey(const spread::SpreadView* view);

// Restores the window and every grid in it. bPosOnly: only Left and Top of the
// window (the grids are restored either way).
void LoadFormIni(QWidget* form, bool bPosOnly, const QString& suffix = QString());
// Restores one grid from a layout file (index: control-array index or -1).
void LoadSpreadIni(spread::Spread& sp, const QString& gridKey, const QString& filePath, int index = -1);
// Writes "FormPosition" (nothing for a hidden or minimised window; only the
// state for a maximised one).
void SaveFormIni(QWidget* form, const QString& suffix = QString());
// Writes the current width of one column (nothing while the grid is hidden).
void SaveColWidthIni(QWidget* form, spread::SpreadView* view, int col, const QString& suffix = QString(), int index = -1);
// Writes one grid-wide value ("FontSize" / "RowHeight") into <grid>_General.
void SaveSpreadIni_Gn(QWidget* form, spread::SpreadView* view, const QString& key, const QString& value,
                      const QString& suffix = QString());
// Deletes the layout file "<name>.ini" when it exists (name = window name + suffix).
void DelFormIni(const QString& name);

// The window's place in twips (what SaveFormIni writes).
QRect FormPlaceTwips(const QWidget* form);

// The load / save protocol of a layout-keeping window.
class FormLayout {
public:
    // LoadFormIni(form, false, "") and remembers the place it ended at.
    void load(QWidget* form);
    // SaveFormIni only when the place differs from the remembered one.
    void save();
    // Saves the widths of the columns a user drag changed.
    void watchColWidths(QWidget* form, spread::SpreadView* view);

private:
    QWidget* m_form = nullptr;
    QRect m_place;
};
