#include "core/ui/FrmProgress.h"

#include "core/AppError.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QProgressBar>
#include <QScreen>

namespace {
// One bar shows at most this many steps.
constexpr long kBarLimit = 32767;
constexpr long kBigTotal = 3276700;          // up to here segments of 100 steps
constexpr long kHugeTotal = 1073676290;      // from here the bars no longer follow the total
}

void ProgressCounter::SetTotal(long total)
{
    long seg = 0;
    if (total <= 0) {
        m_max1 = 1;
        m_last = 0;
    } else if (total <= 100) {
        m_max0 = total;
        m_max1 = 1;
        m_last = 0;
    } else if (total < kHugeTotal) {
        seg = total <= kBigTotal ? 100 : kBarLimit;
        m_max0 = seg;
        m_last = total % seg;
        // A total that is a whole number of segments needs no extra, empty
        // segment: otherwise the lower bar never fills at the end.
        m_max1 = total / seg + (m_last > 0 ? 1 : 0);
    } else {
        m_max0 = kBarLimit;
        m_max1 = kBarLimit;
        m_last = 0;
    }
    m_value0 = 0;
    m_value1 = 1;
}

void ProgressCounter::Inc()
{
    if (m_value0 < m_max0) {
        ++m_value0;
        return;
    }
    m_value0 = 1;
    if (m_value1 < m_max1) {
        ++m_value1;
        if (m_value1 == m_max1 && m_last > 0) m_max0 = m_last;
    } else {
        m_value1 = 1;
    }
}

FrmProgress::FrmProgress(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmProgress"));
    setWindowTitle(QString());
    setFixedSize(TwipsToPx(7680), TwipsToPx(810));
    for (int i = 0; i < 2; ++i) {
        ProgressBar1[i] = new QProgressBar(this);
        ProgressBar1[i]->setObjectName(QStringLiteral("ProgressBar1_%1").arg(i));
        ProgressBar1[i]->setTextVisible(false);
        ProgressBar1[i]->setGeometry(TwipsToPx(98), TwipsToPx(i == 0 ? 90 : 435), TwipsToPx(7485), TwipsToPx(285));
    }
    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmProgress::sync()
{
    for (int i = 0; i < 2; ++i) {
        const long mx = i == 0 ? m_counter.max0() : m_counter.max1();
        const long v = i == 0 ? m_counter.value0() : m_counter.value1();
        // Range first, then the value, so a shorter range never resets the bar.
        ProgressBar1[i]->setRange(0, int(std::max(mx, v)));
        ProgressBar1[i]->setValue(int(v));
        ProgressBar1[i]->setMaximum(int(mx));
    }
}

void FrmProgress::SetFormMode(const QString& caption, long total)
{
    try {
        setWindowTitle(caption);
        m_counter.SetTotal(total);
        sync();
        show();
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("SetFormMode"), UnitKind::Form, objectName());
    }
}

void FrmProgress::ProgInc()
{
    m_counter.Inc();
    sync();
}
