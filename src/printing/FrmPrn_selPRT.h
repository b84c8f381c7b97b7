#pragma once
// The printer window "프린터 드라이버 선택" of a print kind: the installed
// printers (the current one selected, or the one stored for the kind when its
// name matches exactly), stored on "선택" (also a double click or Enter in the
// list) as the kind's prefix followed by "_Printer"; "기본프린터 선택" stores
// the empty text, which means the current default printer.
#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace printing {

class FrmPrn_selPRT : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrn_selPRT(QWidget* parent = nullptr);

    // Kind 0 to 4, or 10 with the caller's name in sECTName.
    Q_INVOKABLE void InitForm(int PrnKind, const QString& sECTName = QString());
    const QString& prefix() const { return m_prefix; }

    QListWidget* List1 = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void selectClicked();
    void defaultClicked();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_prefix;
};

} // namespace printing
