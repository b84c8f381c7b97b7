#pragma once
// "개선건의": a user sends a suggestion for the program to the service
// operator's web board. The window logs in to the board with the
// installation's board account when it opens; the save posts the suggestion
// in the same session (BoardPost) and closes the window once the board took
// it. A board that does not answer, or refuses, is reported and the window
// stays open with the text.
#include "tools/BoardPost.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tools {

class FrmSkill : public QWidget {
    Q_OBJECT
public:
    explicit FrmSkill(QWidget* parent = nullptr);

    void BoardLogin();
    void btnSave_Click();
    bool posted() const { return m_posted; }

    QLabel* pnlTop[1] = {nullptr};
    QLabel* pnlLabel[9] = {};
    QLineEdit* TxtProName = nullptr;
    QLineEdit* TxtSubject = nullptr;
    QPlainTextEdit* TxtDetail = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void closeWindow();
    board::BoardSession m_board;
    bool m_posted = false;
    bool m_placed = false;
};

} // namespace tools
