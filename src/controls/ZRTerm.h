/*
 * Declares a widget whose dates and most switches are held by its two boxes, while the members
 * here keep the settings that the boxes cannot give back.
 */
#pragma once
// The period box: a start and an end date, each a framed date box with its
// stepper and calendar button, and between them "▼", which opens the
// quick-period picker. Dates cross as "YYYY-MM-DD" texts.
#include <QVariantMap>
#include <QWidget>

class DateBox;
class DateFrame;
class QPushButton;

class ZRTerm : public QWidget {
    Q_OBJECT
public:
    explicit ZRTerm(QWidget* parent = nullptr);

    long ForeColor() const { return m_foreColor; }
    void SetForeColor(long v) { m_foreColor = v; }
    int BackStyle() const { return m_backStyle; }
    void SetBackStyle(int v) { m_backStyle = v; }
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int v) { m_borderStyle = v; }
    void Refresh() {}
    QString Text1() const;
    void SetText1(const QString& text);
    QString Text2() const;
    void SetText2(const QString& text);
    int EasyDateShowPos() const { return m_showPos; }
    void SetEasyDateShowPos(int v) { m_showPos = v; }
    void ToDay();
    void ThisMonth();
    void ThisYear();
    // Asking for winId makes Qt create a native window if the widget has none yet.
    WId hWnd() { return winId(); }
    bool FocusEffect() const;
    void SetFocusEffect(bool on);
    long FocusEffectParam() const { return m_focusEffectParam; }
    void SetFocusEffectParam(long bgr);
    bool AutoTab() const;
    void SetAutoTab(bool on);
    bool AllowEmpty() const;
    void SetAllowEmpty(bool on);

    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& props);

    // Takes 0 for the start or 1 for the end; the index is not checked.
    DateBox* box(int i) const;
    DateFrame* frame(int i) const { return m_frames[i]; }
    QPushButton* cmdAdvn() const { return m_advn; }

signals:
    // The code travels by reference through direct connections, so a handler's change reaches the
    // box that sent it.
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    // Follows each box's text, set by code or by the user, so one new period can raise it twice.
    void Change();
    // Raised after a pick from a frame's calendar, not after the quick-period picker.
    void DateClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void openQuickPeriod();
    DateFrame* m_frames[2] = {};
    QPushButton* m_advn;
    long m_foreColor = 0;
    int m_backStyle = 0;
    int m_borderStyle = 0;
    // Must stay equal to that constant, or an untouched control would save a colour.
    long m_focusEffectParam = 12640511L;   // design::kFocusColorDefault
    int m_showPos = 0;
};
