#pragma once
// The search-field picker of a pick window: a ticked list of the fields its
// search text is matched against, each with its own match operator ("*s*"
// contains, "s*" starts with, "*s" ends with, "=" equals). The choice is kept
// in the settings ("Config" section of the application's key) under
// <parent>_<i> ("1" / "0") and <parent>_<i>_OP, written as the user changes it.
//
// The parent's protocol: a new picker per parent; ParentName, AddFItem for each
// field in order, SelDefFItem for the default fields, ReadSetting; the search
// button shows it modally under the search box (closing only hides it); the
// list query adds " AND (" + GetSQL(text) + ")" when the text is not empty and
// SelCount() > 0, with the search's columns (GetSearch) selected, and confirms
// its rows through GetSearchedRecordset.
#include "core/db/SearchCond.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

class FrmFindFldList : public QDialog {
    Q_OBJECT
public:
    explicit FrmFindFldList(QWidget* parent = nullptr);

    void setParentName(const QString& name) { m_parentName = name; }
    QString parentName() const { return m_parentName; }

    // Appends a field: caption, SQL column(s) ("a" or "a,b,c"), default operator token.
    void AddFItem(const QString& caption, const QString& fieldName, const QString& opsql);
    // Ticks a default field when no setting for it exists yet (not saved).
    void SelDefFItem(int index);
    // Applies the saved ticks and operators and sets chkAll.
    void ReadSetting();
    int SelCount() const;
    // The condition over the ticked fields joined with " OR " ("" when none).
    QString GetSQL(const QString& sFindWd) const;
    // The search over the ticked fields: GetSQL as its condition, and the
    // character-wise confirmation of the rows it answers.
    TextSearch GetSearch(const QString& sFindWd) const;

    // The operator token of a field.
    QString fieldOperator(int index) const { return m_operators.value(index); }

    QCheckBox* chkAll = nullptr;
    QPushButton* btnClose = nullptr;
    QListWidget* lstFindFld = nullptr;
    QComboBox* cmbFindOP = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString key(int index) const;
    // Shows the current field's operator in the combo (not a change).
    void showCurrentOperator();
    void saveTick(int index);

    QString m_parentName;
    QStringList m_fieldNames;
    QStringList m_operators;
    QStringList m_defaultOperators;
    bool m_quiet = false;
};
