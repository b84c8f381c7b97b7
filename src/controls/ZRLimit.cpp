#include "controls/ZRLimit.h"

#include "controls/UpDownButtons.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/Twips.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>

namespace rowlimit {

namespace {
const QString kCheckSection = QStringLiteral("RecentCheckVal");
// The count box is the box of index 1, and its section carries that index.
const QString kCountSection = QStringLiteral("RecentLimitVal1");
constexpr int kReadBuffer = 100;
}

QString LimitRecFile() { return paths::configPath(QStringLiteral("LimitRec.INI")); }

// Held within a range a count can have, so the conversion stays defined.
qint64 countOf(const QString& text) { return qint64(std::clamp(LeadingNumber(text), -1e15, 1e15)); }

QString LimitClause(bool ticked, const QString& countText)
{
    if (!ticked) return QString();
    return QStringLiteral(" LIMIT 0, ") + QString::number(countOf(countText));
}

int ReadCheck(const QString& holder)
{
    const QString v = ini::GetPrivateProfileString(kCheckSection, holder, QStringLiteral("0"), LimitRecFile(), kReadBuffer);
    // The file only ever holds "0" or "1"; a hand-edited other value leaves the limit off.
    return LeadingNumber(v) == 1 ? 1 : 0;
}

qint64 ReadCount(const QString& holder)
{
    const QString v = ini::GetPrivateProfileString(kCountSection, holder, QStringLiteral("50"), LimitRecFile(), kReadBuffer);
    const qint64 n = countOf(v);   // text that does not start with a number reads as 0
    return n < 10 ? 10 : n;
}

void SaveCheck(const QString& holder, int value)
{
    ini::WritePrivateProfileString(kCheckSection, holder, QString::number(value), LimitRecFile());
}

void SaveCount(const QString& holder, const QString& text)
{
    ini::WritePrivateProfileString(kCountSection, holder, text, LimitRecFile());
}

qint64 StepCount(qint64 count, int direction) { return std::clamp<qint64>(count + 50 * direction, 10, 1000); }

} // namespace rowlimit

ZRLimit::ZRLimit(QWidget* parent) : QWidget(parent), m_chk(new QCheckBox(QStringLiteral("검색제한(Top):"), this))
{
    setObjectName(QStringLiteral("ZRLimit"));
    resize(TwipsToPx(2925), TwipsToPx(345));
    m_chk->setObjectName(QStringLiteral("chkRecLimit"));
    m_chk->setGeometry(TwipsToPx(75), TwipsToPx(89), TwipsToPx(1635), TwipsToPx(195));
    for (int i = 0; i < 2; ++i) {
        m_count[i] = new QLineEdit(this);
        m_count[i]->setObjectName(QStringLiteral("htLimit_%1").arg(i));
        m_count[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_step[i] = new UpDownButtons(this);
        m_step[i]->setObjectName(QStringLiteral("udLimit_%1").arg(i));
    }
    // The start position is always 0: its box and stepper are never shown.
    m_count[0]->setText(QStringLiteral("0"));
    m_count[0]->setToolTip(QStringLiteral("자료 시작위치"));
    m_count[0]->setEnabled(false);
    m_count[0]->hide();
    m_step[0]->hide();

    QLineEdit* count = m_count[1];
    count->setToolTip(QStringLiteral("가져올 자료수"));
    // (up to the stepper's left edge, which it would otherwise cover by a pixel)
    count->setGeometry(TwipsToPx(1710), TwipsToPx(22), TwipsToPx(915), TwipsToPx(300));
    // Digits only, so the count always makes a valid limit clause.
    count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), count));
    count->setText(QStringLiteral("50"));
    count->installEventFilter(this);
    m_step[1]->setGeometry(TwipsToPx(2625), TwipsToPx(15), TwipsToPx(240), TwipsToPx(300));

    connect(m_chk, &QCheckBox::stateChanged, this, &ZRLimit::tickChanged);
    connect(count, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_holder.isEmpty()) rowlimit::SaveCount(m_holder, text);
    });
    connect(m_step[1], &UpDownButtons::up, this, [this] { step(1); });
    connect(m_step[1], &UpDownButtons::down, this, [this] { step(-1); });
}

bool ZRLimit::eventFilter(QObject* obj, QEvent* e)
{
    // The whole count is selected on entering, so typing replaces it.
    if (obj == m_count[1] && e->type() == QEvent::FocusIn) QTimer::singleShot(0, m_count[1], &QLineEdit::selectAll);
    return QWidget::eventFilter(obj, e);
}

QString ZRLimit::GetSQL() const { return rowlimit::LimitClause(CheckLimit() == 1, m_count[1]->text()); }

qint64 ZRLimit::RowLimit() const
{
    return CheckLimit() == 1 ? std::max<qint64>(0, rowlimit::countOf(m_count[1]->text())) : -1;
}

int ZRLimit::CheckLimit() const { return m_chk->isChecked() ? 1 : 0; }

void ZRLimit::SetCheckLimit(int value) { m_chk->setChecked(value == 1); }

void ZRLimit::tickChanged()
{
    if (m_silent) return;
    emit CheckClick();
    if (!m_holder.isEmpty()) rowlimit::SaveCheck(m_holder, CheckLimit());
}

void ZRLimit::step(int direction)
{
    const qint64 n = rowlimit::StepCount(rowlimit::countOf(m_count[1]->text()), direction);
    m_count[1]->setText(QString::number(n));
}

void ZRLimit::ReadProperties(const QVariantMap& props, const QString& holder)
{
    // The stored tick is put in place quietly: the remembered one decides below.
    m_silent = true;
    SetCheckLimit(props.value(QStringLiteral("CheckLimit"), 0).toInt());
    m_silent = false;
    m_holder = holder.isEmpty() ? (window() ? window()->objectName() : QString()) : holder;
    if (m_holder.isEmpty()) return;
    const int tick = rowlimit::ReadCheck(m_holder);
    if (tick != CheckLimit()) SetCheckLimit(tick);
    const qint64 count = rowlimit::ReadCount(m_holder);
    if (count != rowlimit::countOf(m_count[1]->text())) m_count[1]->setText(QString::number(count));
}

QVariantMap ZRLimit::WriteProperties() const
{
    QVariantMap m;
    if (CheckLimit() != 0) m.insert(QStringLiteral("CheckLimit"), CheckLimit());
    return m;
}
