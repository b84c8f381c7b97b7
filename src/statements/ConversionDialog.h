#pragma once
// What the two conversion dialogs (one statement, or the statements of a
// period, into a tax invoice) share: the issue date, the claim / receipt
// choice, the remark, the book, number and serial boxes with their proposal,
// the invoice code they answer (`TaxNo`), and the invoice they write.
#include "statements/SaleToTax.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ZRDate;
class ZRText;

namespace statements {

class ConversionDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString TaxNo READ TaxNo)
public:
    // The code of the invoice the dialog made; empty when it made none.
    QString TaxNo() const { return m_sTaxNo; }

    // Proposes serial, book and number for the office (the year of the issue date).
    void NewTaxNumber(long ocode);

    ZRDate* hdField0 = nullptr;
    QRadioButton* optRecv[2] = {};
    QPlainTextEdit* txtInput0 = nullptr;
    ZRText* htInputNo[3] = {};

protected:
    explicit ConversionDialog(QWidget* parent);
    // The boxes of the dialog's lower part, from its top y (twips).
    void buildCommonBoxes(int top);
    // The draft of the boxes; the caller adds office, customer and the line.
    // Nothing when a number box's number is refused (told by its name).
    std::optional<InvoiceDraft> draftFromBoxes() const;
    // Makes the invoice and links the selected statements (one unit of
    // work); a failure is told with what the database holds and the dialog
    // stays. An outcome the server could not be asked about is asked again
    // first at the next try, so that a stored invoice is not made twice.
    bool makeInvoice(const InvoiceDraft& d, const StatementSelection& select);
    QLabel* caption(const QString& text, int x, int y, int w = 900);
    QPushButton* button(const char* name, const QString& caption, int x, int y, int w);

    QString m_sTaxNo;
    QString m_sUnit;   // the dialog's name in error lines
    // The conversion whose outcome is unknown: its unit's marker and the
    // invoice code it has if the server committed it.
    QString m_pendingToken, m_pendingCode;

private:
    void numberBoxLeft(int index);
};

} // namespace statements
