#pragma once
// The about window: the application title, the version and the notice, and a
// button that starts the system-information tool.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace shell {

// "버전 " and the version numbers without leading zeros ("버전 1.2.3").
QString AboutVersionText(int major, int minor, int revision);
// The program's version numbers (major, minor, revision).
void ProgramVersion(int& major, int& minor, int& revision);
// The notice shown in the window.
QString AboutNotice();

// A configured value of the installation; false and "" when it is missing.
bool GetKeyValue(const QString& section, const QString& key, QString& value);
// Starts the configured system-information command (or `command`); when there
// is none or it cannot start: "지금은 시스템 정보를 사용할 수 없습니다.".
void StartSysInfo();
void StartSysInfo(const QString& command);

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

private:
    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};

} // namespace shell
