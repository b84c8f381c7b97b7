// The search-field picker: default ticks and operators, remembered choices,
// the SQL for several fields and operators, telephone fields, apostrophes.
#include "grid/FrmFindFldList.h"

#include "core/AppState.h"
#include "core/db/SearchCond.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <array>
#include <gtest/gtest.h>

namespace {

// AddFItem takes a label, one column or a comma-separated list, and a default operator. The order
// of the calls fixes the indexes 0 to 2 used for list rows, operators and saved keys, and the
// fields must be in place before ReadSetting.
void addCustomerFields(FrmFindFldList& p)
{
    p.setParentName(QStringLiteral("FrmCust_sel"));
    p.AddFItem(QStringLiteral("상호"), QStringLiteral("c.compname"), QStringLiteral("*s*"));
    p.AddFItem(QStringLiteral("전화번호"), QStringLiteral("c.telno1,c.telno2,c.telno3,c.telno4,c.hpno"), QStringLiteral("*s"));
    p.AddFItem(QStringLiteral("코드"), QStringLiteral("c.code"), QStringLiteral("s*"));
    p.SelDefFItem(0);
}

// An empty result means the key was not stored, which the tests tell apart from a stored "0".
QString setting(const QString& key) { return settings::GetSetting(g_sAppName, "Config", key); }

} // namespace

TEST(FindFldList, FirstUseDefaultsThenRememberedChoices)
{
    {
        FrmFindFldList p;
        addCustomerFields(p);
        p.ReadSetting();
        EXPECT_EQ(p.SelCount(), 1);
        EXPECT_EQ(p.fieldOperator(1), "*s");
        EXPECT_FALSE(p.chkAll->isChecked());
        EXPECT_EQ(setting("FrmCust_sel_0"), "") << "a default tick is not saved";

        p.show();
        // Unticking a default has to store "0"; with no key at all, the next picker would tick
        // field 0 again.
        p.lstFindFld->item(0)->setCheckState(Qt::Unchecked);
        p.lstFindFld->item(2)->setCheckState(Qt::Checked);
        // The operator box follows the current row, and the code is in the first three characters
        // of its entry, so row 1 must bring up its own "*s".
        p.lstFindFld->setCurrentRow(1);
        EXPECT_EQ(p.cmbFindOP->currentText().left(3).trimmed(), "*s");
        p.cmbFindOP->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt sends for a choice by the user, so the
        // test emits it.
        emit p.cmbFindOP->activated(3);
        p.hide();
    }
    EXPECT_EQ(setting("FrmCust_sel_0"), "0");
    EXPECT_EQ(setting("FrmCust_sel_2"), "1");
    EXPECT_EQ(setting("FrmCust_sel_1_OP"), "=");

    settings::SaveSetting(g_sAppName, "Config", "FrmCust_sel_2_OP", "%%");
    FrmFindFldList p;
    addCustomerFields(p);
    p.ReadSetting();
    EXPECT_EQ(p.lstFindFld->item(0)->checkState(), Qt::Unchecked) << "an unticked default stays unticked";
    EXPECT_EQ(p.SelCount(), 1);
    EXPECT_EQ(p.fieldOperator(1), "=");
    EXPECT_EQ(p.fieldOperator(2), "s*") << "an unknown stored operator falls back to the default";

    p.show();
    p.chkAll->click();
    EXPECT_EQ(p.SelCount(), 3);
    EXPECT_EQ(setting("FrmCust_sel_0"), "1");
    p.lstFindFld->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(p.chkAll->isChecked()) << "unticking a field leaves the box as it was";
}

// The picker's condition is the text search of the chosen fields, each with
// its word (telephone fields the dashed number) and operator.
TEST(FindFldList, SqlForFieldsOperatorsAndTelephoneNumbers)
{
    const QString phones = QStringLiteral("c.telno1,c.telno2,c.telno3,c.telno4,c.hpno");
    // The expected text comes from the same TextSearch class, so these comparisons check which
    // columns, words and operators the picker passes on; the literal SQL is checked once, by
    // startsWith below.
    const auto search = [](std::initializer_list<std::array<QString, 3>> terms) {
        TextSearch s;
        for (const auto& t : terms) s.add(t[0], t[1], t[2]);
        return s.condition();
    };
    FrmFindFldList p;
    addCustomerFields(p);
    p.SelDefFItem(1);
    p.ReadSetting();
    // The ten digits 0212345678 become 02-1234-5678 for the telephone columns and stay bare for
    // the name; 1234 is left as typed for both.
    EXPECT_EQ(p.GetSQL("0212345678"), search({{"c.compname", "0212345678", "*s*"}, {phones, "02-1234-5678", "*s"}}));
    EXPECT_EQ(p.GetSQL("1234"), search({{"c.compname", "1234", "*s*"}, {phones, "1234", "*s"}}));
    EXPECT_TRUE(p.GetSQL("1234").startsWith(QStringLiteral("(c.compname LIKE '%1234%' AND ")));

    p.show();
    p.lstFindFld->item(1)->setCheckState(Qt::Unchecked);
    p.lstFindFld->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(p.GetSQL("O'Neil"), search({{"c.compname", "O'Neil", "*s*"}, {"c.code", "O'Neil", "s*"}}));
    p.lstFindFld->setCurrentRow(0);
    p.cmbFindOP->setCurrentIndex(3);
    emit p.cmbFindOP->activated(3);
    EXPECT_EQ(p.GetSQL("벨란"), search({{"c.compname", "벨란", "="}, {"c.code", "벨란", "s*"}}));

    // The box is ticked first so that the click clears it and the three fields with it.
    p.chkAll->setChecked(true);
    p.chkAll->click();
    EXPECT_EQ(p.SelCount(), 0);
    EXPECT_EQ(p.GetSQL("x"), "");
}
