#pragma once
// "날짜 선택": a month calendar in a small modal window. It takes a date
// text, shows that day, and hands back the day picked as "YYYY-MM-DD".
#include <QDialog>

class QCalendarWidget;

class FrmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit FrmCalendar(QWidget* parent = nullptr);

    QString Text() const { return m_text; }
    // A valid date is kept as written and shown; anything else is ignored.
    void setText(const QString& text);
    QCalendarWidget* MonthView1() const { return m_cal; }

private:
    void pick(const QDate& d);
    QCalendarWidget* m_cal;
    QString m_text;
};
