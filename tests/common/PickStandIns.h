#pragma once
// Stand-ins for the master-data pick and edit windows, registered under the
// real window names for the lifetime of a PickStandIns object. Each call of the
// pick driver makes fresh instances, which follow the script and record what
// the driver asked of them.
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace testsupport {

struct PickScript {
    // What FindRecords answers, and the Result it prepares for exactly one match.
    long count = 0;
    QString single;
    // The record the user chooses once the window is shown ("": closes without a choice).
    QString chosen;

    // Recorded.
    QStringList words;
    QList<std::optional<QString>> filters;
    int shown = 0;
    QPoint shownAt;
    int alive = 0;
};

struct EditScript {
    // AddedRec after the window closes ("": closed without saving).
    QString added;

    // Recorded SetFormMode calls: mode, kind, owner, param.
    QList<int> modes;
    QStringList kinds;
    QList<QWidget*> owners;
    QStringList params;
    int shown = 0;
    int alive = 0;
};

class StandInPick : public QDialog, public pick::PickWindow {
public:
    StandInPick(QWidget* parent, PickScript& s) : QDialog(parent), m_s(s)
    {
        ++m_s.alive;
        resize(300, 200);
    }
    ~StandInPick() override { --m_s.alive; }
    long FindRecords(const QString& sFWord, const std::optional<QString>& filter) override
    {
        m_s.words << sFWord;
        m_s.filters << filter;
        if (m_s.count == 1) m_result = m_s.single;
        return m_s.count;
    }
    QString Result() const override { return m_result; }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++m_s.shown;
        m_s.shownAt = pos();
        QTimer::singleShot(0, this, [this] {
            m_result = m_s.chosen;
            if (m_result.isEmpty()) reject();
            else accept();
        });
    }

private:
    PickScript& m_s;
    QString m_result;
};

class StandInEdit : public QDialog, public pick::EditWindow {
public:
    StandInEdit(QWidget* parent, EditScript& s) : QDialog(parent), m_s(s) { ++m_s.alive; }
    ~StandInEdit() override { --m_s.alive; }
    void SetFormMode(int Mode, const QString& kind, QWidget* owner, const QString& param) override
    {
        m_s.modes << Mode;
        m_s.kinds << kind;
        m_s.owners << owner;
        m_s.params << param;
    }
    QString AddedRec() const override { return m_added; }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++m_s.shown;
        QTimer::singleShot(0, this, [this] {
            m_added = m_s.added;
            accept();
        });
    }

private:
    EditScript& m_s;
    QString m_added;
};

// The four windows of the customer and product picks, scripted.
struct PickStandIns {
    PickScript cust, prod;
    EditScript custEdit, prodEdit;

    PickStandIns()
    {
        m_reg.emplace_back(std::make_unique<winreg::ScopedFactory>(
            QString::fromUtf8(pick::kCustPickWindow), [this](QWidget* p) { return new StandInPick(p, cust); }));
        m_reg.emplace_back(std::make_unique<winreg::ScopedFactory>(
            QString::fromUtf8(pick::kProdPickWindow), [this](QWidget* p) { return new StandInPick(p, prod); }));
        m_reg.emplace_back(std::make_unique<winreg::ScopedFactory>(
            QString::fromUtf8(pick::kCustEditWindow), [this](QWidget* p) { return new StandInEdit(p, custEdit); }));
        m_reg.emplace_back(std::make_unique<winreg::ScopedFactory>(
            QString::fromUtf8(pick::kProdEditWindow), [this](QWidget* p) { return new StandInEdit(p, prodEdit); }));
    }
    // Every window the driver made has been unloaded again.
    bool allUnloaded() const { return cust.alive == 0 && prod.alive == 0 && custEdit.alive == 0 && prodEdit.alive == 0; }

private:
    std::vector<std::unique_ptr<winreg::ScopedFactory>> m_reg;
};

// A pick record: fields joined by NUL.
inline QString rec(std::initializer_list<QString> fields)
{
    QStringList l(fields);
    return l.join(QChar(0));
}

} // namespace testsupport
