#pragma once
// The grid page set-up "Setup": orientation, margins in inches (masked "#.##",
// unfilled digits read as 0) and the preview zoom, applied and stored on "OK";
// the header / footer editor opens from here.
#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace printing {

class FrmSPPrint_PageSetup : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_PageSetup(QWidget* parent = nullptr);

    QList<QRadioButton*> porientation;   // 0 세로, 1 가로
    QLineEdit* pagemargin[4] = {nullptr, nullptr, nullptr, nullptr};   // Left, Right, Top, Bottom
    QPushButton* Command1 = nullptr;     // 머릿말/꼬릿말 변경
    QComboBox* Combo1 = nullptr;         // zoom
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    // A margin box's value: unfilled positions read as 0.
    static double MarginValue(const QLineEdit* box);

public slots:
    void okClicked();
    void headerFooterClicked();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace printing
