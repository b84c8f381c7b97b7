#pragma once
// The date boxes: ZRDate (a masked box and a calendar button) and ZRDateAdv
// (adds a day stepper and a grey frame, and refuses to let the focus leave
// while the box holds a wrong date). Dates cross as "YYYY-MM-DD" texts, no
// date as the empty text.
#include "controls/DesignProps.h"

#include <QVariantMap>
#include <QWidget>

class DateBox;
class DateFrame;
class QToolButton;
class UpDownButtons;

class ZRDateBase : public QWidget {
    Q_OBJECT
public:
    static constexpr long kSystemWindowColor = design::kSysWindowBack;
    static constexpr long kDefaultFocusEffectParam = design::kFocusColorDefault;

    long ForeColor() const { return m_foreColor; }
    void SetForeColor(long v) { m_foreColor = v; }
    int BackStyle() const { return m_backStyle; }
    void SetBackStyle(int v) { m_backStyle = v; }
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int v) { m_borderStyle = v; }
    void Refresh() {}
    QString Text() const;
    void SetText(const QString& text);
    void ToDay();
    bool Enabled() const;
    void SetEnabled(bool on);
    WId hWnd() { return winId(); }
    bool FocusEffect() const;
    void SetFocusEffect(bool on);
    long FocusEffectParam() const { return m_focusEffectParam; }
    void SetFocusEffectParam(long bgr);
    long BackColor() const { return m_backColor; }
    void SetBackColor(long bgr);
    bool AutoTab() const;
    void SetAutoTab(bool on);
    bool AllowEmpty() const;
    void SetAllowEmpty(bool on);

    // The properties saved with the host window's layout: values equal to
    // their defaults are left out, missing ones read as their defaults.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& props);

    DateBox* box() const { return m_box; }
    QToolButton* calendarButton() const { return m_caln; }
    UpDownButtons* stepper() const { return m_step; }

signals:
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void Change();
    // A day picked in the calendar (also the one the box held): a host
    // writes the date on this as on leftWithDate.
    void DateClick();
    // The box was left for another control of the window with a date it
    // accepted (DateBox::leftWithDate): what a host writes a date on.
    void leftWithDate();

protected:
    ZRDateBase(bool advanced, QWidget* parent);
    void resizeEvent(QResizeEvent* e) override;

private:
    void openCalendar();
    DateFrame* m_frame = nullptr;   // ZRDateAdv only
    DateBox* m_box;
    QToolButton* m_caln;
    UpDownButtons* m_step = nullptr;
    long m_foreColor = 0;
    int m_backStyle = 0;
    int m_borderStyle = 0;
    long m_focusEffectParam = kDefaultFocusEffectParam;
    long m_backColor = kSystemWindowColor;
};

class ZRDate : public ZRDateBase {
    Q_OBJECT
public:
    explicit ZRDate(QWidget* parent = nullptr);
};

class ZRDateAdv : public ZRDateBase {
    Q_OBJECT
public:
    explicit ZRDateAdv(QWidget* parent = nullptr);
};

// The calendar button of the date controls.
QToolButton* MakeCalendarButton(QWidget* parent);
