/*
 * Describes the main window's menus and tool bar as constant tables, so that the window can be
 * built and its commands run from data. The tables refer to each other by name: items name the
 * menu they belong to, the bar order mixes menus with items, and many tool buttons name the menu
 * item they stand for. Nothing here checks those names, so a renamed row must be changed in each
 * table that uses it. findMenuItem resolves an item name to its row.
 */
#include "shell/MenuTable.h"

namespace shell {

namespace {
using C = MenuCmd;
}

const std::vector<MenuEntry>& menuEntries()
{
    // Built on the first call and kept until the program ends, so references to it stay valid. An
    // empty second field puts the menu on the bar itself; otherwise it names the parent, as
    // mnuTool_bgsetup_root does with mnuETCRoot.
    static const std::vector<MenuEntry> entries = {
        {"mnuBase", "", " 기초등록(&B) ", "", false},
        {"mnuSaleRoot", "", " 업무관리(&P) ", "", false},
        {"mnuETCRoot", "", " 보조관리(&T) ", "", false},
        {"mnuTool_bgsetup_root", "mnuETCRoot", "바탕화면 설정", "mnuImpOldVer", true},
        {"mnu_window", "", " 창(&W) ", "", false},
        {"mnuHelp", "", " 도움말(&H) ", "", false},
        {"mnuHelpDesk", "", "헬프데스크(&H)", "", false},
    };
    return entries;
}

const std::vector<const char*>& menuBarOrder()
{
    // Twelve names in bar order, from two sources: six are menus from menuEntries() with no
    // parent, and six are rows of menuItems() whose menu field is empty, such as mnuSupport and
    // mnuExit. A new entry for the bar needs its name here as well as its row in one of those
    // tables.
    static const std::vector<const char*> order = {
        "mnuBase", "mnuSaleRoot", "mnuETCRoot", "mnuSupport", "mnu_window", "mnuPaperOrder",
        "mnuHelp", "mnuHelpDesk", "mnuHelpDesk_SOS", "mnuProposal", "mnu_MSN", "mnuExit",
    };
    return order;
}

const std::vector<MenuItemDef>& menuItems()
{
    // name, menu, caption, shortcut, rights window, rights caption, command, window,
    // close others first, arg, separator after
    static const std::vector<MenuItemDef> items = {
        {"mnuUser", "mnuBase", "사용자   정보 관리(&F)", "", "FrmOffice_admin", "사업장(지점) 관리", C::Child, "FrmOffice_admin", true, 0, false},
        {"mnuLoginPwd", "mnuBase", "로그인   암호 변경(&P)", "", "FrmLoginPwd", "로그인 암호변경", C::LikeChild, "FrmLoginPwd", false, 0, true},
        {"mnuBuyer", "mnuBase", "거래처         관리(&C)", "", "FrmCust_admin", "거래처 관리", C::Child, "FrmCust_admin", false, 0, false},
        {"mnuProduct", "mnuBase", "상   품         관리(&P)", "", "FrmProd_admin", "품목 관리", C::Child, "FrmProd_admin", false, 0, true},
        {"mnuNetWorkSetUp", "mnuBase", "네트워크      설정(&N)", "", "", "", C::None, "", false, 0, true},
        {"mnuOptions", "mnuBase", "환   경         설정(&O)", "", "frmOptions", "환경설정창", C::Modal, "frmOptions", false, 0, true},
        {"mnuBase_Exit", "mnuBase", "종료(&X)", "", "", "", C::CloseMain, "", false, 0, false},

        {"mnuEstimate", "mnuSaleRoot", "견적서       발행(&E)", "Ctrl+E", "FrmSlip_esti", "견적서 관리", C::Child, "FrmSlip_esti", false, 0, true},
        {"mnuSpecification", "mnuSaleRoot", "거래명세표 발행(&F)", "Ctrl+G", "FrmSlip_sale", "거래명세표 발행", C::Child, "FrmSlip_sale", false, 0, true},
        {"mnuTax", "mnuSaleRoot", "세금계산서 발행(&T)", "Ctrl+T", "FrmSlip_tax", "세금계산서 발행", C::Child, "FrmSlip_tax", false, 0, false},
        {"mnuTaxTot", "mnuSaleRoot", "세금계산서 합계표", "Ctrl+M", "FrmTax_tot", "계산서 합계표", C::Child, "FrmTax_tot", false, 0, true},
        {"mnuSaleRoot_TaxAmount", "mnuSaleRoot", "계산서발행 집계", "", "", "", C::Child, "FrmTax_Amount", false, 0, false},

        {"mnuCash", "mnuETCRoot", "경비          입출관리(&C)", "", "FrmSlip_inout", "경비 입출관리", C::Child, "FrmSlip_inout", false, 0, true},
        {"mnuSMS", "mnuETCRoot", "문자/팩스  전송(&S)", "", "FrmTool_SMS", "문자/팩스 전송", C::Child, "FrmTool_SMS", false, 0, false},
        {"mnuSchedule", "mnuETCRoot", "스케줄       관리", "", "FrmTool_SCED", "스케줄", C::Child, "FrmTool_SCED", false, 0, true},
        {"mnuDataBackup", "mnuETCRoot", "데이터       백업(&B)", "", "FrmTool_backup", "데이터 백업", C::None, "", false, 0, true},
        {"mnuTool_ClearAll", "mnuETCRoot", "작업전표    삭제", "", "FrmTool_ClearAll", "작업전표 삭제", C::Modal, "FrmTool_ClearAll", true, 0, true},
        {"mnuTool_Calc", "mnuETCRoot", "계산기", "", "", "", C::Calculator, "", false, 0, true},
        {"mnuImpOldVer", "mnuETCRoot", "구버전 데이터 가져오기", "", "FrmImpOldVer", "구버전 데이터 가져오기", C::Modal, "FrmImpOldVer", true, 0, false},
        {"mnuTool_bgsetup1", "mnuTool_bgsetup_root", "Logo 타일형 배치", "", "", "", C::ChangeBG, "", false, 1, false},
        {"mnuTool_bgsetup2", "mnuTool_bgsetup_root", "Logo 가운데 배치", "", "", "", C::ChangeBG, "", false, 2, true},
        {"mnuTool_bgsetup3", "mnuTool_bgsetup_root", "Logo 이미지 변경", "", "", "", C::ChangeBG, "", false, 3, false},
        {"mnuTool_bgsetup4", "mnuTool_bgsetup_root", "Logo 없애기", "", "", "", C::ChangeBG, "", false, 4, false},
        {"mnuTool_bgsetup5", "mnuTool_bgsetup_root", "Logo 기본 이미지", "", "", "", C::ChangeBG, "", false, 5, true},
        {"mnuTool_bgsetup6", "mnuTool_bgsetup_root", "배경색 변경", "", "", "", C::ChangeBG, "", false, 6, false},
        {"mnuTool_bgsetup7", "mnuTool_bgsetup_root", "기본 배경색", "", "", "", C::ChangeBG, "", false, 7, false},
        {"mnuReInstall", "mnuETCRoot", "최신버전   업데이트", "", "", "", C::ReInstall, "", false, 0, false},

        {"mnuSupport", "", " 원격지원(&E) ", "", "", "", C::RemoteSupport, "", false, 0, false},
        {"mnuAllWinClose", "mnu_window", "모든 창 닫기(&C)", "", "", "", C::CloseAll, "", false, 0, false},
        {"mnuPaperOrder", "", " 용지주문(&O) ", "", "", "", C::PaperOrder, "", false, 0, false},

        {"mnuSignInfo", "mnuHelp", "도장인쇄    방법", "", "", "", C::Modal, "FrmSignInfo", false, 0, false},
        {"mnuHelp_QandA", "mnuHelp", "자주하는 질문", "Ctrl+F11", "", "", C::QandA, "FrmSignQandA", false, 0, true},
        {"mnuAbout", "mnuHelp", "프로그램    안내(&G)", "", "", "", C::Modal, "frmAbout", false, 0, false},

        {"mnuHelpDeskSub", "mnuHelpDesk", "헬프데스크 실행", "F1", "", "", C::HelpDesk, "", false, 0, false},
        {"mnuHelpDesk_ASCenter", "mnuHelpDesk", "A/S센타", "", "", "", C::LikeChild, "frmVelan119", false, 0, false},

        {"mnuHelpDesk_SOS", "", "문제해결(Q)", "", "", "", C::TroubleShooting, "", false, 0, false},
        {"mnuProposal", "", "개선건의(&R)", "", "", "", C::Child, "FrmSkill", false, 0, false},
        {"mnu_MSN", "", "메신저", "", "", "", C::Messenger, "", false, 0, false},
        {"mnuExit", "", " 종료(&X) ", "", "", "", C::CloseMain, "", false, 0, false},
    };
    return items;
}

const std::vector<ToolButtonDef>& toolButtons()
{
    // The first number is the button's place on the bar; the gaps are filled by toolSeparators().
    // A row either names a menu item and leaves rights, command and window empty, as button 2 does
    // with mnuBuyer, or names none and carries its own command, as buttons 1, 16, 17 and 19 do. A
    // menu item named here must exist in menuItems().
    static const std::vector<ToolButtonDef> buttons = {
        {1, "사용자", "", 1, "", "", "", C::EditHeadOffice, "FrmOffice_save"},
        {2, "거래처", "", 9, "mnuBuyer", "", "", C::None, ""},
        {3, "상품", "", 3, "mnuProduct", "", "", C::None, ""},
        {5, "견적서", "", 2, "mnuEstimate", "", "", C::None, ""},
        {6, "명세서", "", 10, "mnuSpecification", "", "", C::None, ""},
        {7, "계산서", "", 11, "mnuTax", "", "", C::None, ""},
        {9, "경비관리", "", 8, "mnuCash", "", "", C::None, ""},
        {11, "스케줄", "", 4, "mnuSchedule", "", "", C::None, ""},
        {12, "문자팩스", "", 5, "mnuSMS", "", "", C::None, ""},
        {14, "용지주문", "", 12, "mnuPaperOrder", "", "", C::None, ""},
        {15, "계산기", "", 13, "mnuTool_Calc", "", "", C::None, ""},
        {16, "E-TAX", "etax", 14, "", "FrmETax_manage", "전자세금계산서 관리(구)", C::Child, "FrmETax_manage"},
        {17, "전자계산", "etax2", 14, "", "FrmTrusBill_Manage", "전자세금계산서 관리(신)", C::Child, "FrmTrusBill_Manage"},
        {19, "종료", "", 6, "", "", "", C::CloseMain, ""},
    };
    return buttons;
}

const std::vector<int>& toolSeparators()
{
    // These places and the button numbers together run from 1 to 19 without a gap or a repeat.
    // Inserting a button means renumbering what follows in both tables.
    static const std::vector<int> seps = {4, 8, 10, 13, 18};
    return seps;
}

const MenuItemDef* findMenuItem(const QString& name)
{
    // A linear, case-sensitive search in which the first match wins, so a duplicate name would
    // hide the later row. The names are plain ASCII, which makes the Latin-1 comparison exact; it
    // would not work for the Korean captions. The pointer refers into the static table and must
    // not be deleted.
    for (const auto& it : menuItems())
        if (name == QLatin1String(it.name)) return &it;
    // Callers must expect null, also for names that exist only as menus: "mnuTax" is found,
    // "mnuBase" is not, because it is a row of menuEntries().
    return nullptr;
}

} // namespace shell
