/*
 * Shows a calendar inside a modal dialog and turns a click or Enter on a day into date text. The
 * selection starts on today, setText may replace it before the dialog is shown, and pick stores
 * the result and closes.
 */
#include "controls/FrmCalendar.h"

#include "controls/DatePeriod.h"
#include "core/text/Today.h"

#include <QCalendarWidget>

FrmCalendar::FrmCalendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_cal(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("FrmCalendar"));
    setWindowTitle(QStringLiteral("날짜 선택"));
    setModal(true);
    m_cal->setObjectName(QStringLiteral("MonthView1"));
    m_cal->move(0, 0);
    m_cal->resize(m_cal->sizeHint());
    // Takes the calendar's size, so it must follow the resize above.
    setFixedSize(m_cal->size());
    m_cal->setSelectedDate(Today());
    connect(m_cal, &QCalendarWidget::clicked, this, &FrmCalendar::pick);
    // Enter (or a double click) takes the day the calendar shows selected.
    connect(m_cal, &QCalendarWidget::activated, this, &FrmCalendar::pick);
}

void FrmCalendar::setText(const QString& text)
{
    const QDate d = dateperiod::ParseHostText(text);
    if (!d.isValid()) return;
    m_text = text;
    m_cal->setSelectedDate(d);
}

void FrmCalendar::pick(const QDate& d)
{
    // Stored before accept() ends the dialog, so the text is ready when the caller reads it.
    m_text = dateperiod::DateText(d);
    accept();
}
