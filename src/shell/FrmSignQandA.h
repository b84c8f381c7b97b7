#pragma once
// A read-only text window; the main window shows its questions and answers in it.
#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace shell {

class FrmSignQandA : public QDialog {
    Q_OBJECT
public:
    explicit FrmSignQandA(QWidget* parent = nullptr);

    // Caption, text and font size; width and height in twips when above 0,
    // otherwise the designed size stays.
    void SetFormMode(const QString& sName, const QString& sMsg, int iFontSize, int iWidth, int iHeight);

    // The designed size in pixels.
    static QSize designedSize();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QFrame* pnlTop[2];
    QPlainTextEdit* Text1;
    QPushButton* btnClose;
};

// The main window's questions and answers, shown modally.
void ShowQandA(QWidget* parent = nullptr);
// The text of the questions and answers.
QString QandAText();

} // namespace shell
