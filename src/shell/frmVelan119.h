#pragma once
// The maker's remote after-sales tool "벨란119": what it is, and a button that
// opens its download page in the browser. The help-desk program beside this
// one starts from RunHelpDesk.
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace shell {

class frmVelan119 : public QDialog {
    Q_OBJECT
public:
    explicit frmVelan119(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the page; an address not configured is reported (`what` names it).
    void OpenWebPage(const QString& url, const QString& what);
    void btnInstall_Click();

    QLabel* Image1;
    QLabel* Picture1;
    QLabel* Picture2;
    QFrame* pnlTop_0;
    QPushButton* btnInstall;
    QCheckBox* Check1;
    QPushButton* btnClose;
};

// Starts the help-desk program (the configured one, or `program`); when it is
// not there: "헬프데스크(<program>)를 찾을 수 없습니다." and the setting that names it.
void RunHelpDesk();
void RunHelpDesk(const QString& program);

} // namespace shell
