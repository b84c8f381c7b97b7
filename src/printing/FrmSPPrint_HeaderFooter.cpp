/*
 * Edits the header and footer of the current print job as a grid of lines with left, centre and
 * right text. The contents live in m_cells, and the grid shows them: showCell copies a cell to the
 * grid, and the Change handler copies typed text back. GetHeaderDetail parses the job's code
 * string into the cells, and ConfigurationText builds such a string from them again. Only one of
 * the two, header or footer, is loaded at a time, and the radio buttons decide which one is read
 * and written.
 */
#include "printing/FrmSPPrint_HeaderFooter.h"

#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "printing/modSpreadPrint.h"
#include "printing/modVBPrint.h"

#include <QApplication>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

namespace {

// Shown in a cell that stands for the page number. The cell's pageNumber flag decides what is
// written, not this text, but the text also keeps the cell from counting as empty in
// ConfigurationText.
const QString kPageText = QStringLiteral("<Page Number>");

// Shows the standard font dialog with the cell's font preset and converts the choice back. An
// empty result means the dialog was cancelled, and the caller then keeps the old font.
std::optional<HFFont> defaultChooseFont(const HFFont& f, QWidget* owner)
{
    QFont qf(f.name);
    qf.setPointSizeF(f.size);
    qf.setBold(f.bold);
    qf.setItalic(f.italic);
    qf.setUnderline(f.underline);
    qf.setStrikeOut(f.strike);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, qf, owner);
    if (!ok) return std::nullopt;
    HFFont out;
    out.name = chosen.family();
    out.size = chosen.pointSizeF();
    out.bold = chosen.bold();
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strike = chosen.strikeOut();
    return out;
}

// Text columns are 1, 3 and 5, each followed by its font button in 2, 4 or 6. The cells are stored
// without the button columns, so a text column is found at (col - 1) / 2: 1, 3 and 5 give 0, 1 and
// 2.
bool isTextCol(int col) { return col == 1 || col == 3 || col == 5; }

} // namespace

FrmSPPrint_HeaderFooter::FrmSPPrint_HeaderFooter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_HeaderFooter"));
    setWindowTitle(QStringLiteral("Change Header/Footer Attributes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The font dialog is reached through this member, so it can be replaced by another function;
    // fontButton does nothing while it is empty.
    chooseFont = defaultChooseFont;
    // Registers under the object name, which therefore has to be set first.
    forms::add(this, objectName());

    auto* help = new QLabel(QStringList{QStringLiteral("  To customize header or footer text:"),
                                        QStringLiteral("1. Choose to apply text to the Header or Footer"),
                                        QStringLiteral("2. Enter your text below and press the OK button to save your changes"),
                                        QStringLiteral("- Text in the first column will be left justified, center column will be centered, and the right column will be right justified"),
                                        QStringLiteral("- You can change the font characteristics by pressing the button next to the selected cell")}
                                .join(QLatin1Char('\n')),
                            this);
    help->setWordWrap(true);
    auto* apply = new QGroupBox(QStringLiteral("Apply to"), this);
    optHeader = new QRadioButton(QStringLiteral("Header Text"), apply);
    optHeader->setObjectName(QStringLiteral("optHeader"));
    optFooter = new QRadioButton(QStringLiteral("FooterText"), apply);
    optFooter->setObjectName(QStringLiteral("optFooter"));
    btnSave = new QPushButton(QStringLiteral("Save Header Text"), apply);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnReset = new QPushButton(QStringLiteral("Reset Text"), apply);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnDefault = new QPushButton(QStringLiteral("기본값"), apply);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    auto* applyRow = new QHBoxLayout(apply);
    applyRow->addWidget(optHeader);
    applyRow->addWidget(optFooter);
    applyRow->addWidget(btnSave);
    auto* note = new QLabel(QStringLiteral("Press the Save button before changing the 'Apply to' to avoid losing your changes"), apply);
    note->setWordWrap(true);
    applyRow->addWidget(note, 1);
    applyRow->addWidget(btnReset);
    applyRow->addWidget(btnDefault);

    fpSpread1 = new spread::SpreadView(this);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // OK stays the default button even when one of these has the focus.
    for (QPushButton* b : {btnSave, btnReset, btnDefault, btnCancel}) b->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("To Insert Page Numbers:\nRight click the mouse to insert/remove page numbering to the highlighted cell"), this), 1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(help);
    outer->addWidget(apply);
    outer->addWidget(fpSpread1, 1);
    outer->addLayout(bottom);
    resize(TwipsToPx(10500), TwipsToPx(7000));

    // Load.
    InitSpread();
    // Done by hand because no handler is connected yet and setChecked does not emit clicked, the
    // signal applyToChosen is connected to.
    optHeader->setChecked(true);
    QFont bold = optHeader->font();
    bold.setBold(true);
    optHeader->setFont(bold);
    btnSave->setEnabled(false);
    // Without a print job the window opens with empty cells.
    GetHeaderDetail(g_oPrintJob ? g_oPrintJob->header : QString());

    // The signals are connected after the first load, so filling the grid does not run the
    // handlers below.
    spread::Spread& sp = grid();
    connect(optHeader, &QRadioButton::clicked, this, &FrmSPPrint_HeaderFooter::applyToChosen);
    connect(optFooter, &QRadioButton::clicked, this, &FrmSPPrint_HeaderFooter::applyToChosen);
    connect(btnSave, &QPushButton::clicked, this, &FrmSPPrint_HeaderFooter::saveClicked);
    connect(btnReset, &QPushButton::clicked, this, &FrmSPPrint_HeaderFooter::resetClicked);
    connect(btnOK, &QPushButton::clicked, this, &FrmSPPrint_HeaderFooter::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&sp, &spread::Spread::EditMode, this, [this](int, int, int mode, bool) {
        if (mode == 1) btnSave->setEnabled(true);
    });
    connect(&sp, &spread::Spread::Change, this, [this](int col, int row) {
        // A page number cell is passed over, so that its placeholder is not taken for typed text.
        // An edit in column 5 of row 2 goes to m_cells[1][2].
        if (isTextCol(col) && row >= 1 && row <= kLines && !m_cells[row - 1][(col - 1) / 2].pageNumber)
            m_cells[row - 1][(col - 1) / 2].text = grid().text(col, row);
    });
    connect(&sp, &spread::Spread::activeCellChanged, this, [this](int, int row) { showButtons(row); });
    // The position of the click is ignored; the toggle works on the active cell.
    connect(&sp, &spread::Spread::RightClick, this, [this](int, int, int, int) { toggleNumberCell(); });
    connect(&sp, &spread::Spread::ButtonClicked, this, [this](int col, int row, int) { fontButton(col, row); });
}

FrmSPPrint_HeaderFooter::~FrmSPPrint_HeaderFooter() = default;

spread::Spread& FrmSPPrint_HeaderFooter::grid() const { return fpSpread1->spread(); }

bool FrmSPPrint_HeaderFooter::headerChosen() const { return optHeader->isChecked(); }

// Prepares the grid once: row 0 and column 0 carry the headings, and row -1 addresses a whole
// column. Button columns start as grey static text, and showButtons turns them into buttons for
// one row at a time.
void FrmSPPrint_HeaderFooter::InitSpread()
{
    spread::Spread& sp = grid();
    sp.setMaxRows(kLines);
    sp.setMaxCols(6);
    sp.setColWidth(0, 5);
    for (int c = 1; c <= 6; ++c) sp.setColWidth(c, isTextCol(c) ? 20 : 3);
    for (int r = 1; r <= kLines; ++r) sp.setText(0, r, QStringLiteral("Line ") + QString::number(r));
    const QString heads[6] = {QStringLiteral("Left Justify"), QString(), QStringLiteral("Center"), QString(),
                              QStringLiteral("Right Justify"), QString()};
    for (int c = 1; c <= 6; ++c) {
        sp.setText(c, 0, heads[c - 1]);
        if (!isTextCol(c)) {
            sp.setCellType(c, -1, spread::CellTypeDef{spread::CellTypeStaticText});
            sp.setBackColor(c, -1, RGBWin(192, 192, 192));
        }
    }
    sp.look().processTab = true;
    sp.lookChanged();
    fpSpread1->setShowGrid(false);
    for (int r = 1; r <= kLines; ++r)
        for (int c : {1, 3, 5}) showCell(r, c);
    // The handler that moves the buttons is not connected yet, so the starting row gets them here.
    showButtons(sp.activeRow());
}

// Brings one grid cell in line with m_cells and has to follow a change made there by code. A page
// number cell becomes grey, locked static text, and a normal one an editable black cell. Of the
// font, only bold and size are shown; its other attributes are kept in the cell and written on
// saving. Positions outside the text cells are ignored.
void FrmSPPrint_HeaderFooter::showCell(int line, int col)
{
    if (line < 1 || line > kLines || !isTextCol(col)) return;
    const Cell& c = m_cells[line - 1][(col - 1) / 2];
    spread::Spread& sp = grid();
    sp.setCellType(col, line, spread::CellTypeDef{c.pageNumber ? spread::CellTypeStaticText : spread::CellTypeEdit});
    sp.setLock(col, line, c.pageNumber);
    sp.setForeColor(col, line, c.pageNumber ? RGBWin(128, 128, 128) : RGBWin(0, 0, 0));
    sp.setFontBold(col, line, c.font.bold);
    sp.setFontSize(col, line, c.font.size);
    sp.setText(col, line, c.text);
}

// Moves the three font buttons to the given row. The old row is cleared before the new one is set,
// so a call with the same row still ends with its buttons in place. A row outside the lines only
// removes them.
void FrmSPPrint_HeaderFooter::showButtons(int row)
{
    spread::Spread& sp = grid();
    for (int c : {2, 4, 6}) {
        if (m_buttonRow >= 1) sp.setCellType(c, m_buttonRow, spread::CellTypeDef{spread::CellTypeStaticText});
        if (row >= 1 && row <= kLines) {
            spread::CellTypeDef button{spread::CellTypeButton};
            button.text = QStringLiteral("...");
            sp.setCellType(c, row, button);
            sp.setFontBold(c, row, true);
        }
    }
    m_buttonRow = row;
}

void FrmSPPrint_HeaderFooter::setCellText(int line, int col, const QString& text)
{
    if (line < 1 || line > kLines || !isTextCol(col)) return;
    Cell& c = m_cells[line - 1][(col - 1) / 2];
    c.text = text;
    showCell(line, col);
}

// Starts a column during parsing. The font codes stand before the column code, so the font
// collected up to here belongs to this cell. The column is remembered even when the line is beyond
// the grid, where nothing is stored.
void FrmSPPrint_HeaderFooter::AddCellData(int col)
{
    curCol = col;
    if (curLine < 1 || curLine > kLines) return;
    m_cells[curLine - 1][(col - 1) / 2].font = currentFont;
    showCell(curLine, col);
}

void FrmSPPrint_HeaderFooter::GetHeaderDetail(const QString& s)
{
    for (int r = 1; r <= kLines; ++r)
        for (int c : {1, 3, 5}) {
            m_cells[r - 1][(c - 1) / 2].text.clear();
            showCell(r, c);
        }
    if (s.isEmpty()) return;
    curLine = 1;
    curCol = 1;
    const int L = int(s.size());
    // Yields a null character past the end, so the codes below can look ahead without checking the
    // length.
    auto at = [&](int k) { return k < L ? s.at(k) : QChar(); };
    int i = 0;
    do {
        // Two characters is the length of a plain code such as /n or /l; runs and font codes set
        // their own end.
        int next = i + 2;
        if (s.at(i) != QLatin1Char('/') || at(i + 1) == QLatin1Char('/')) {
            // A run ends at the next code within 100 characters ("//" is a slash
            // of the text); without one the parse ends.
            int end = i;
            const QString run = HeaderCodeRun(s, i, end);
            if (end >= L || end - i >= 100) break;
            setCellText(curLine, curCol, run);
            next = end;
        } else {
            const QChar k = at(i + 1);
            if (k == QLatin1Char('n')) {
                // Only the line moves; the column stays until the next column code. Lines beyond
                // the grid are counted too, but the range checks keep them from being stored.
                ++curLine;
            } else if (k == QLatin1Char('l') || k == QLatin1Char('c') || k == QLatin1Char('r')) {
                AddCellData(k == QLatin1Char('l') ? 1 : k == QLatin1Char('c') ? 3 : 5);
            } else if (k == QLatin1Char('p')) {
                if (curLine >= 1 && curLine <= kLines) {
                    Cell& c = m_cells[curLine - 1][(curCol - 1) / 2];
                    c.pageNumber = true;
                    c.text = kPageText;
                    showCell(curLine, curCol);
                }
            } else if (k == QLatin1Char('f')) {
                const QChar t = at(i + 2);
                if (t == QLatin1Char('n') || t == QLatin1Char('z')) {
                    const int start = i + 4;   // behind the opening quote
                    // For /fn"Arial" the name starts four characters after the slash and the quote
                    // is found at 5, so parsing goes on ten characters after the slash. The
                    // closing quote must come within 100 characters.
                    const int q = int(s.mid(start, 100).indexOf(QLatin1Char('"')));
                    if (q < 0) {
                        msg::showBox(t == QLatin1Char('n') ? QStringLiteral("Error parsing FONT NAME")
                                                           : QStringLiteral("Error parsing FONT SIZE"),
                                     QStringLiteral("GetHeaderDetail"), msg::vbOKOnly);
                        // Leaves the parsing loop; what has been read up to here stays in the
                        // cells.
                        break;
                    }
                    const QString value = s.mid(start, q);
                    if (t == QLatin1Char('n')) {
                        currentFont.name = value;
                    } else {
                        bool ok = false;
                        const int size = value.trimmed().toInt(&ok);
                        if (ok && size > 0) currentFont.size = size;   // a size that is no number is skipped
                    }
                    next = start + q + 1;
                } else if (t == QLatin1Char('b') || t == QLatin1Char('i') || t == QLatin1Char('u') || t == QLatin1Char('k')) {
                    // Anything but 0 switches the attribute on, a missing digit at the end of the
                    // string included.
                    const bool on = at(i + 3) != QLatin1Char('0');
                    bool& flag = t == QLatin1Char('b') ? currentFont.bold : t == QLatin1Char('i') ? currentFont.italic
                               : t == QLatin1Char('u') ? currentFont.underline : currentFont.strike;
                    flag = on;
                    next = i + 4;
                } else if (t == QLatin1Char('s')) {
                    // /fs3 keeps the current font in slot 3, and /f3 further on makes it the
                    // current font again. /f0 leaves the current font as it is.
                    if (at(i + 3).isDigit()) fontSlots[at(i + 3).digitValue()] = currentFont;
                    next = i + 4;
                } else {
                    if (t.isDigit() && t.digitValue() >= 1) currentFont = fontSlots[t.digitValue()];
                    next = i + 3;
                }
            }
        }
        // The loop stops at the last character, since a code needs at least two.
        i = next;
    } while (i < L - 1);
}

// Writes one cell in the order GetHeaderDetail expects: font, column, then text. A bold 9.75 point
// Arial cell on the left with the text Total gives /fn"Arial"/fz"10"/fb1/fi0/fu0/fk0/lTotal. The
// size is rounded because the parser accepts whole numbers only.
QString FrmSPPrint_HeaderFooter::GetCellData(int col, int row) const
{
    const Cell& c = cell(row, col);
    auto flag = [](const char* code, bool on) { return QString::fromLatin1(code) + (on ? QLatin1Char('1') : QLatin1Char('0')); };
    QString out = QStringLiteral("/fn\"") + c.font.name + QStringLiteral("\"/fz\"") + QString::number(RoundHalfEven(c.font.size))
                  + QStringLiteral("\"") + flag("/fb", c.font.bold) + flag("/fi", c.font.italic)
                  + flag("/fu", c.font.underline) + flag("/fk", c.font.strike);
    out += col == 1 ? QStringLiteral("/l") : col == 3 ? QStringLiteral("/c") : QStringLiteral("/r");
    out += c.pageNumber ? QStringLiteral("/p") : HeaderCodeText(c.text);
    return out;
}

QString FrmSPPrint_HeaderFooter::ConfigurationText() const
{
    int last = 0;
    for (int r = 1; r <= kLines; ++r)
        for (int c : {1, 3, 5})
            if (!cell(r, c).text.isEmpty()) last = r;
    QString out;
    for (int r = 1; r <= last; ++r) {
        for (int c : {1, 3, 5})
            if (!cell(r, c).text.isEmpty()) out += GetCellData(c, r);
        // Also needed after the last line: the parser keeps a text run only if another code
        // follows it.
        out += QStringLiteral("/n");
    }
    return out;
}

void FrmSPPrint_HeaderFooter::SaveConfiguration()
{
    // ConfigurationText reads m_cells and not the open editor, so an edit in progress has to be
    // finished first for its text to be included.
    fpSpread1->finishEdit(true);
    QApplication::processEvents();
    if (!g_oPrintJob) return;
    (headerChosen() ? g_oPrintJob->header : g_oPrintJob->footer) = ConfigurationText();
}

// Runs after the radio button has switched, so it loads the newly chosen side from the print job.
// Edits of the other side that were not saved are lost with the reload.
void FrmSPPrint_HeaderFooter::applyToChosen()
{
    QFont on = optHeader->font(), off = optHeader->font();
    on.setBold(true);
    off.setBold(false);
    optHeader->setFont(headerChosen() ? on : off);
    optFooter->setFont(headerChosen() ? off : on);
    GetHeaderDetail(g_oPrintJob ? (headerChosen() ? g_oPrintJob->header : g_oPrintJob->footer) : QString());
    btnSave->setText(headerChosen() ? QStringLiteral("Save Header Text") : QStringLiteral("Save Footer Text"));
}

void FrmSPPrint_HeaderFooter::saveClicked()
{
    SaveConfiguration();
    // Stays disabled until the next edit begins in the grid.
    btnSave->setEnabled(false);
}

void FrmSPPrint_HeaderFooter::resetClicked()
{
    if (msg::showBox(QStringLiteral("Are you sure you want to clear the text and formatting for the selected header?"),
                     QStringLiteral("Clear Text"), msg::vbYesNo) != msg::vbYes)
        return;
    // The job's own text is cleared at once, without waiting for Save or OK, so Cancel does not
    // bring it back.
    if (g_oPrintJob) (headerChosen() ? g_oPrintJob->header : g_oPrintJob->footer).clear();
    GetHeaderDetail(QString());
}

// Stores only the side that is chosen at this moment, then closes.
void FrmSPPrint_HeaderFooter::okClicked()
{
    SaveConfiguration();
    accept();
}

void FrmSPPrint_HeaderFooter::toggleNumberCell()
{
    const int col = grid().activeCol(), row = grid().activeRow();
    if (!isTextCol(col) || row < 1 || row > kLines) return;
    Cell& c = m_cells[row - 1][(col - 1) / 2];
    if (c.pageNumber) {
        c.pageNumber = false;
        // The placeholder is removed together with the flag; otherwise it would remain as ordinary
        // text and be printed literally.
        c.text.clear();
    } else if (c.text.isEmpty()) {
        c.pageNumber = true;
        c.text = kPageText;
    } else {
        // Typed text is replaced only after a Yes; any other answer leaves the cell untouched.
        if (msg::showBox(QStringLiteral("Inserting page numbering in this cell will overwrite your exiting text.  "
                                        "Do you want to replace the existing text with page numbers?"),
                         QStringLiteral("Replace Existing Text"), msg::vbYesNo | msg::vbQuestion) != msg::vbYes)
            return;
        c.pageNumber = true;
        c.text = kPageText;
    }
    showCell(row, col);
}

// Changes the font of the text cell to the left of the button. Button columns 2, 4 and 6 give the
// indexes 0, 1 and 2, so the button in column 6 changes the cell shown in column 5. Cancelling the
// dialog leaves the font as it was.
void FrmSPPrint_HeaderFooter::fontButton(int col, int row)
{
    if (isTextCol(col) || row < 1 || row > kLines || !chooseFont) return;
    Cell& c = m_cells[row - 1][(col - 2) / 2];
    const auto chosen = chooseFont(c.font, this);
    if (!chosen) return;
    c.font = *chosen;
    showCell(row, col - 1);
}

} // namespace printing
