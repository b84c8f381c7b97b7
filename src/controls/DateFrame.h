#pragma once
// One framed date group of the period box and the quick-period picker: the
// masked box, its day stepper and its calendar button inside a grey frame.
#include <QWidget>

class DateBox;
class QToolButton;
class UpDownButtons;

class DateFrame : public QWidget {
    Q_OBJECT
public:
    // index 0 or 1 names the parts "meDate_0" …; -1 names them "meDate" ….
    DateFrame(int index, QWidget* parent);
    DateBox* box() const { return m_box; }
    UpDownButtons* stepper() const { return m_step; }
    QToolButton* calendarButton() const { return m_caln; }

signals:
    void calendarClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    DateBox* m_box;
    UpDownButtons* m_step;
    QToolButton* m_caln;
};
