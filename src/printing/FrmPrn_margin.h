#pragma once
// The margin window "여백설정" of a print kind (0 to 3): where on the page a
// document prints, as top and left offsets in centimetres (negative and
// decimal values allowed), stored on "확인" under the kind's prefix followed
// by "_Margin_T" and "_Margin_L". Nothing is printed here; the documents read
// the values each time they print.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class ZRText;

namespace printing {

class FrmPrn_margin : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrn_margin(QWidget* parent = nullptr);

    // Sets the kind: caption, stored values (or the window's defaults).
    Q_INVOKABLE void InitForm(int PrnKind);
    const QString& prefix() const { return m_prefix; }

    QLabel* lblHelp = nullptr;
    ZRText* htInput[2] = {nullptr, nullptr};   // 0 top, 1 left
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    static QString HelpText();

public slots:
    // Validates both inputs, stores them and closes; a text that is not a
    // number keeps the window open and writes nothing.
    void okClicked();

private:
    QString m_prefix;
};

} // namespace printing
