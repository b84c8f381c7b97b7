#pragma once
// The row-limit box: a tick "검색제한(Top):" and a record count with a
// stepper. A list window appends GetSQL to its query. The tick and the count
// are remembered per holding window in "LimitRec.INI" in the user's config folder.
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class UpDownButtons;

namespace rowlimit {

QString LimitRecFile();
// The whole number a count text starts with (0 when it does not start with one).
qint64 countOf(const QString& text);
// The limit clause of a tick and a count text.
QString LimitClause(bool ticked, const QString& countText);
// The remembered tick of a holding window (0 or 1; anything else reads as 0).
int ReadCheck(const QString& holder);
// The remembered count, by the reading rule: below 10 or no number reads as 10.
qint64 ReadCount(const QString& holder);
void SaveCheck(const QString& holder, int value);
void SaveCount(const QString& holder, const QString& text);
// One stepper click (+1 or -1) on a count: 50 up or down, held within 10 and 1000.
qint64 StepCount(qint64 count, int direction);

} // namespace rowlimit

class ZRLimit : public QWidget {
    Q_OBJECT
public:
    explicit ZRLimit(QWidget* parent = nullptr);

    QString GetSQL() const;
    QString GetSQLTop() const { return QString(); }
    // The number of rows GetSQL allows: the count while ticked, -1 when not.
    qint64 RowLimit() const;
    int CheckLimit() const;
    void SetCheckLimit(int value);

    // Restores the stored settings when the holding window is created: the
    // stored CheckLimit first, then the remembered tick and count of the
    // holding window (its objectName unless holder is given).
    void ReadProperties(const QVariantMap& props, const QString& holder = QString());
    QVariantMap WriteProperties() const;

    QCheckBox* chkRecLimit() const { return m_chk; }
    QLineEdit* htLimit(int i) const { return m_count[i]; }
    UpDownButtons* udLimit(int i) const { return m_step[i]; }

signals:
    void CheckClick();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void tickChanged();
    void step(int direction);
    QCheckBox* m_chk;
    QLineEdit* m_count[2];
    UpDownButtons* m_step[2];
    QString m_holder;          // empty until restored: nothing is saved before
    bool m_silent = false;     // a change that is not the user's (no event, no save)
};
