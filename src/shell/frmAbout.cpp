/*
 * Builds a fixed-size dialog whose labels are filled once, in the constructor, from the
 * application title, the application object's version and a built-in notice. The version must
 * therefore be set on the application object before the dialog is made, as nothing refreshes it
 * later. The system-information button takes its command from the site settings and hands it to
 * the launcher, with a message box for every way that can fail.
 */
#include "shell/frmAbout.h"

#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "controls/FormHelpers.h"
#include "core/ui/Twips.h"
#include "platform/AppDefaults.h"
#include "platform/Launcher.h"
#include "shell/SiteSettings.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>


namespace shell {

QString AboutVersionText(int major, int minor, int revision)
{
    return QStringLiteral("버전 %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void ProgramVersion(int& major, int& minor, int& revision)
{
    const QString v = QCoreApplication::applicationVersion();
    const QStringList p = v.split(QLatin1Char('.'));
    // value() gives an empty string past the end of the list and toInt() gives 0 for text that is
    // no number, so "5.1" yields 5, 1, 0 and an unset version yields three zeros. Parts after the
    // third are ignored.
    major = p.value(0).toInt();
    minor = p.value(1).toInt();
    revision = p.value(2).toInt();
}

QString AboutNotice()
{
    // The notice promises nothing the program does not do: it keeps no backup
    // files of its own, so the lines about them are left out.
    static const char* const rows[] = {
        "",
        "제품의 하자(버그)에 대해서는 무상 a/s가 가능하지만",
        "데이터에 문제 발생시 무상a/s가 지원되지 않습니다.",
        nullptr,
        "그러므로 데이터백업을 수시로 해 주시고",
        nullptr,
        "제품사용중 버그, 불편사항, 개선점 발견시",
        "당사 홈페이지 [제품개선상담]코너에 글을 올려주시기 바랍니다.",
        nullptr,
        "벨란소프트의 제품을 이용해 주셔서 감사합니다.",
    };
    // Two empty lines come first. A nullptr row then gives an empty line, while the "" row still
    // gets the four-space indent.
    QStringList lines{QString(), QString()};
    for (const char* r : rows) lines << (r ? QStringLiteral("    ") + QString::fromUtf8(r) : QString());
    return lines.join(QLatin1Char('\n'));
}

bool GetKeyValue(const QString& section, const QString& key, QString& value)
{
    // A value that is missing reads back as this marker, which no setting holds.
    static const QString missing = QStringLiteral("\x01");
    const QString v = defaults::Get(section, key, missing);
    if (v == missing) {
        // Cleared so that the caller's earlier content does not pass for a setting. Only the
        // marker counts as missing: a value that reads back empty returns true.
        value.clear();
        return false;
    }
    value = v;
    return true;
}

void StartSysInfo() { StartSysInfo(site::SysInfoCommand()); }

void StartSysInfo(const QString& command)
{
    // The command is split into a program and its arguments without a shell.
    const QStringList parts = QProcess::splitCommand(command);
    // The order matters: first() needs a non-empty list, and the program is looked up before a
    // start is tried. A command of `tool -a "b c"` runs tool with the arguments -a and b c.
    if (!parts.isEmpty() && !launcher::FindProgram(parts.first()).isEmpty()
        && launcher::StartProgram(parts.first(), parts.mid(1)))
        return;
    msg::showBox(QStringLiteral("지금은 시스템 정보를 사용할 수 없습니다."), QString(), msg::vbOKOnly);
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(g_sAppName + QStringLiteral(" 정보"));
    // Set before the controls are placed, because their geometry is worked out from width().
    setFixedSize(TwipsToPx(7500), TwipsToPx(5700));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(16, 16, 40, 40);
    picIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    lblTitle = new QLabel(g_sAppName, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont tf = lblTitle->font();
    tf.setPointSize(12);
    lblTitle->setFont(tf);
    lblTitle->setStyleSheet(QStringLiteral("color: #0000FF;"));
    lblTitle->setGeometry(72, 14, width() - 88, 24);

    int major = 0, minor = 0, rev = 0;
    ProgramVersion(major, minor, rev);
    lblVersion = new QLabel(AboutVersionText(major, minor, rev), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(72, 42, width() - 88, 18);

    lblDescription = new QLabel(AboutNotice(), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setFrameShape(QFrame::Box);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setGeometry(16, 68, width() - 32, 216);

    lblDisclaimer = new QLabel(QString(), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setStyleSheet(QStringLiteral("color: #FF0000;"));
    // Ends 164 pixels from the right edge, which leaves a 28-pixel gap before the buttons that
    // start at 136.
    lblDisclaimer->setGeometry(16, 300, width() - 180, 40);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(16, 290, width() - 32, 4);

    cmdOK = new QPushButton(QStringLiteral("확인"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setGeometry(width() - 136, 302, 120, 26);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    cmdSysInfo = new QPushButton(QStringLiteral("시스템 정보(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // A dialog's push buttons are auto-default unless told otherwise. With this off, Enter still
    // presses the OK button when the focus is here.
    cmdSysInfo->setAutoDefault(false);
    cmdSysInfo->setGeometry(width() - 136, 332, 120, 26);
    // The lambda picks the overload without arguments, so the configured command is read again at
    // each click.
    connect(cmdSysInfo, &QPushButton::clicked, this, [] { StartSysInfo(); });
    SetFormStyle(this);
}

} // namespace shell
