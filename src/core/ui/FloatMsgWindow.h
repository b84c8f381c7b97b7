#pragma once
// The borderless floating notice ("자료가 저장되었습니다." and the like).
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

class FloatMsgWindow : public QWidget {
    Q_OBJECT
public:
    // Removes a notice still on screen, then shows a fresh one. Modal (mode 1):
    // returns after the notice has closed.
    static void show(const QString& text, int delayMs, int mode);
    // The notice now on screen, if any (tests click it or press Enter on it).
    static FloatMsgWindow* current();

    void InitForm(const QString& text, int delayMs);
    QLabel* label() const { return lblMsg; }
    QTimer* timer() const { return Timer1; }

signals:
    void closed();

protected:
    void mousePressEvent(class QMouseEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;

private:
    explicit FloatMsgWindow();
    void closeIfRunning();
    QLabel* lblMsg;
    QTimer* Timer1;
    static QPointer<FloatMsgWindow> s_current;
};
