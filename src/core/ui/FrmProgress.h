#pragma once
// A small window with two progress bars for long loops: the top bar counts
// the steps of a segment, the lower one the segments, so that totals far above
// what one bar can show still move visibly.
#include <QWidget>

class QProgressBar;

// The arithmetic of the two bars, free of widgets.
class ProgressCounter {
public:
    // Prepares both bars for `total` steps.
    void SetTotal(long total);
    // One step.
    void Inc();

    long max0() const { return m_max0; }
    long max1() const { return m_max1; }
    long value0() const { return m_value0; }
    long value1() const { return m_value1; }
    long lastSegment() const { return m_last; }

private:
    long m_max0 = 100;
    long m_max1 = 100;
    long m_value0 = 0;
    long m_value1 = 0;
    long m_last = 0;    // length of the last, shorter segment (0: all segments full)
};

class FrmProgress : public QWidget {
    Q_OBJECT
public:
    explicit FrmProgress(QWidget* parent = nullptr);

    // Caption and total; shows the window without waiting and lets pending events run once.
    void SetFormMode(const QString& caption, long total);
    void ProgInc();

    const ProgressCounter& counter() const { return m_counter; }
    QProgressBar* bar(int index) const { return ProgressBar1[index]; }

private:
    void sync();

    ProgressCounter m_counter;
    QProgressBar* ProgressBar1[2] = {nullptr, nullptr};
};
