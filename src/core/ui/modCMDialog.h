#pragma once
// The open-file and colour dialogs a window owns, and the two routines that
// drive them: a picture file (starting in the folder of the last picture
// chosen by any window) and a colour.
#include <QString>
#include <optional>

class QWidget;

// The dialogs of one window. Tests stand in for it to answer without a dialog.
class CommonDialog {
public:
    virtual ~CommonDialog() = default;
    // The open-file dialog; `filter` in the "Name (*.a;*.b)|*.a;*.b" form.
    // nullopt when cancelled.
    virtual std::optional<QString> ShowOpen(const QString& title, const QString& initDir,
                                            const QString& fileName, const QString& filter) = 0;
    // The colour dialog; colours as 0x00BBGGRR. nullopt when cancelled.
    virtual std::optional<long> ShowColor(const QString& title, long initialColor) = 0;
};

// The desktop's dialogs, owned by `owner`.
class QtCommonDialog : public CommonDialog {
public:
    explicit QtCommonDialog(QWidget* owner = nullptr) : m_owner(owner) {}
    std::optional<QString> ShowOpen(const QString& title, const QString& initDir, const QString& fileName,
                                    const QString& filter) override;
    std::optional<long> ShowColor(const QString& title, long initialColor) override;

private:
    QWidget* m_owner;
};

inline const QString kDefaultPictureFilter = QStringLiteral("Pictures (*.bmp;*.jpg;*.gif;*.png)|*.bmp;*.jpg;*.gif;*.png");

// The path chosen, or "" when cancelled (the remembered folder then stays).
QString SelectPictureFile(CommonDialog& dlg, const QString& title, const QString& fileName,
                          const QString& filter = QString());
// The colour chosen, or -1 when cancelled.
long SelectColor(CommonDialog& dlg, const QString& title, long initialColor);

// The folder the next picture dialog starts in ("" before the first choice).
QString RememberedPictureFolder();
void SetRememberedPictureFolder(const QString& folder);
// The program's own folder, where the picture dialog starts at first.
QString ProgramFolder();

// "Name (*.a;*.b)|*.a;*.b|…" as the file dialog's filter list "Name (*.a *.b);;…".
QString ToQtFilter(const QString& filter);
