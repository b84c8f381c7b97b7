#pragma once
// The guide to printing the supplier's seal on documents.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace shell {

QString SignInfoText();

class FrmSignInfo : public QDialog {
    Q_OBJECT
public:
    explicit FrmSignInfo(QWidget* parent = nullptr);

private:
    QPlainTextEdit* txtMemo;
    QPushButton* btnClose;
};

} // namespace shell
