#pragma once
// The settings dialog "환경설정": the business rules of the options table and
// the user's own choices in the settings store. Each group carries a changed
// mark that only the user's own edits set; Apply writes the marked groups in a
// fixed order.
#include <QDialog>
#include <array>

class QButtonGroup;
class QComboBox;
class ZRText;
class QPushButton;
class QTabWidget;

namespace shell {

class frmOptions : public QDialog {
    Q_OBJECT
public:
    enum Group { Decimals, VatRule, StartForm, NewProduct, MCode, BaseQty, Receive, VatBase, GroupCount };

    explicit frmOptions(QWidget* parent = nullptr);

    bool isMarked(Group g) const { return m_marks[g]; }

    // The default quantity as stored: the box's number rounded half to even; an empty box is 0.
    // nullopt-like: ok=false when it is no number or outside the 16-bit range.
    static long RoundBaseQty(const QString& text, bool* ok);

public slots:
    // Writes the marked groups; false when something was refused or failed (Apply stays enabled).
    bool Apply();

protected:
    void reject() override;

private:
    void loadValues();
    void mark(Group g);
    QButtonGroup* makeOptions(class QWidget* box, const QString& name, const QStringList& captions, Group g);
    static int selected(const QButtonGroup* g);
    static void select(QButtonGroup* g, int index);

    QTabWidget* tbsOptions = nullptr;
    std::array<QComboBox*, 3> cmbDecNum{};
    QButtonGroup* optTaxCalcType = nullptr;
    QButtonGroup* optStartForm = nullptr;
    QButtonGroup* opMsg = nullptr;
    QButtonGroup* opVATBase = nullptr;
    QButtonGroup* opMCodeSet = nullptr;
    QButtonGroup* opReceive = nullptr;
    ZRText* htField0 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;
    std::array<bool, GroupCount> m_marks{};
    bool m_closing = false;
    bool m_loading = false;
};

} // namespace shell
