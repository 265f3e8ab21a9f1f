/*
 * Builds the main menu once from a literal table and answers lookups on it. The table is written
 * without column numbers; the first call of menuPads stamps each pad's place, counted from 1, on
 * its entries and on those nested in them. menuEntries then flattens the tree into a list of
 * pointers into that same table, and menuEntryOf searches the list. Both are const once built and
 * last until the program ends, so callers may keep the references they get.
 */
#include "runtime/menu.h"

#include <stdexcept>

namespace rt {
namespace {

// Shared by the entries that open one page of the settings screen and by those that lead to a
// sub-menu. The plain entry in row 1 of the sixth pad names it too and stands before them, so
// menuEntryOf("advmark") returns that one, with page 0.
constexpr const char* settingsScreen = "advmark";

// The values go to the members of MenuEntry by place: row, caption, screen, page. A new member in
// front of page would shift them.
MenuEntry settings(int row, const char* caption, int page) {
    return {row, caption, settingsScreen, page};
}

// The parent has a row of its own beside those of its children: row 2 is a sub-menu and rows 3 to
// 9 are inside it. Rows must differ across the whole pad, nested entries included, because they
// all get the same column and would otherwise share a rights cell.
MenuEntry subMenu(int row, const char* caption, std::vector<MenuEntry> entries) {
    return {.row = row,
            .caption = caption,
            .screen = settingsScreen,
            .kind = MenuEntry::Kind::SubMenu,
            .subMenu = std::move(entries)};
}

// Works on a copy and returns it, so it can wrap an entry right in the table.
MenuEntry joined(MenuEntry entry) {
    entry.joined = true;
    return entry;
}

// The mark is not inherited: the sub-menu entry in row 26 stays unmarked while the three entries
// inside it carry it.
MenuEntry withCallerId(MenuEntry entry) {
    entry.needsCallerId = true;
    return entry;
}

// Users' rights are stored by column and row, so an entry keeps its numbers for good.
std::vector<MenuPad> declaredPads() {
    // clang-format off
    return {
        {"基本資料", {
            {1, "料件類別建立系統", "kind"},
            {2, "料件資料管理系統", "goods"},
            {3, "業主類別建立系統", "ctmkind"},
            {4, "工程部門建立系統", "egdept"},
            {5, "單據類別建立系統", "tkind"},
            {6, "帳號資料建立系統", "account"},
        }},
        {"工程資料", {
            {1, "工程種類建立系統", "engtype"},
            {2, "工程細目建立系統", "engdeti"},
            {3, "工程大項建立系統", "engkind"},
            {4, "單位項目建立系統", "engunit"},
            {5, "工程業務建立系統", "egsales"},
        }},
        {"估價管理", {
            {1, "工程估價管理系統", "quot"},
            {2, "業主資料管理系統", "ctm"},
            {3, "期間估價明細報表", "pquoti"},
            {4, "料件估價明細報表", "pgquoti"},
            {5, "期間估價總表明細", "pquotitot"},
        }},
        {"合約管理", {
            {1, "工程合約管理系統", "cont1"},
            {2, "期間合約明細報表", "pcont1i"},
            {3, "料件合約明細報表", "pgcont1i"},
            {4, "期間合約總表明細", "ptcont1"},
            {5, "郵寄標籤列印處理", "plabelc"},
        }},
        {"統計分析", {
            {1, "估價工程種類統計", "pqtot"},
            {2, "合約工程種類統計", "pconttot"},
            {3, "業主合約金額統計", "pctmtotc"},
            {4, "業務合約金額統計", "psalestot"},
            {5, "料件合約金額統計", "ptcitemi"},
        }},
        {"選購精靈", {
            {1, "精靈參數設定", "advmark"},
            subMenu(2, "請款精靈模組", {
                settings(3, "請款精靈參數設定", 6),
                {4, "請款項目建立系統", "paysec"},
                {5, "工程請款管理系統", "debt"},
                {6, "多期請款合併列印", "pdebta"},
                {7, "工程分期付款明細", "pcont1ip"},
                {8, "應收帳款明細報表", "pdaydeb"},
                {9, "應收帳款統計報表", "pdaydebt"},
            }),
            subMenu(10, "沖帳精靈模組", {
                settings(11, "沖帳精靈參數設定", 7),
                {12, "應收沖帳管理系統", "cashin"},
                {13, "期間收款明細報表", "pdayci"},
                {14, "期間收款票據明細", "pdayckin"},
            }),
            subMenu(15, "匯入精靈模組", {
                settings(16, "匯入精靈參數設定", 8),
            }),
            subMenu(17, "工資精靈模組", {
                settings(18, "工資精靈參數設定", 5),
                {19, "員工資料建立系統", "sales"},
                {20, "員工名冊明細報表", "psaleslist"},
                {21, "工作項目建立系統", "worktype"},
                {22, "日薪工資管理系統", "qty"},
                {23, "期間日薪薪資明細", "pdqty"},
                {24, "期間日薪薪資統計", "pdqtytot"},
                {25, "員工日薪薪資個表", "psaldqty"},
            }),
            subMenu(26, "ruda模組", {
                withCallerId(settings(27, "ruda設定處理", 1)),
                withCallerId({28, "留言記錄管理系統", "svevent"}),
                withCallerId({29, "期間留言記錄明細", "pdaymsg"}),
            }),
            subMenu(30, "郵件精靈模組", {
                settings(31, "郵件精靈參數設定", 2),
                {32, "客戶整批郵件發送", "mailctm"},
            }),
            subMenu(33, "簡訊精靈模組", {
                settings(34, "簡訊精靈參數設定", 3),
                {35, "客戶整批簡訊發送", "smsgctm"},
            }),
            subMenu(36, "待辦精靈模組", {
                settings(37, "待辦精靈參數設定", 4),
                {38, "待辦事項建立系統", "wkmsg"},
                {39, "期間待辦事項明細", "pdwkmsg"},
            }),
            subMenu(40, "進貨精靈模組", {
                settings(41, "進貨精靈參數設定", 9),
                {42, "庫別資料建立系統", "stock"},
                joined({43, "廠商資料建立系統", "sup"}),
                {44, "進貨資料管理系統", "input"},
                {45, "期間進貨明細報表", "pdayia"},
                joined({46, "期間貨品進貨明細", "pdayig"}),
                {47, "貨品庫存明細報表", "pgqty"},
                joined({48, "貨品分倉庫存報表", "pdgqty"}),
                joined({49, "貨品進出狀況明細", "pgio"}),
                {50, "應付對帳單明細表", "psupde"},
                {51, "應付沖帳管理系統", "cashout"},
                {52, "期間付款沖帳明細", "pdaysis"},
                {53, "合約進貨狀況明細", "pgconi"},
                {54, "工程進貨應付總計", "ptegio"},
            }),
            subMenu(55, "成本精靈模組", {
                settings(56, "成本精靈參數設定", 10),
                {57, "報價利潤預估明細", "pqprofit"},
                {58, "工程成本個表分析", "pengtot"},
                {59, "貨品進銷統計總表", "pengtot2"},
                {60, "工程成本類別明細", "pdaytkcost"},
            }),
            subMenu(61, "銷貨精靈模組", {
                settings(62, "銷貨精靈參數設定", 11),
                {63, "庫別資料建立系統", "stock"},
                {64, "銷貨資料管理系統", "output"},
                {65, "期間客戶銷貨明細", "pdayoc"},
                {66, "貨品庫存明細報表", "pgqty"},
                joined({67, "貨品分倉庫存明細", "pdgqty"}),
                joined({68, "貨品進出狀況明細", "pgio"}),
                {69, "應收對帳單明細表", "pctmde"},
                joined({70, "應收帳款統計分析", "ptctmde1"}),
                {71, "應收沖帳管理系統", "stcashin"},
                joined({72, "期間收款沖帳明細", "pdaycist"}),
            }),
        }},
        {"系統維護", {
            {1, "系統資料索引", "autondx"},
            {2, "片語資料建立", "phrase"},
            {3, "系統密碼設定", "usermark"},
            {4, "系統參數設定", "setmark"},
            {5, "公司抬頭設定", "settitle"},
            {6, "全省地址維護", "addredit"},
            {7, "資料備份處理", "pbackup"},
            {8, "資料還原處理", "preduce"},
            {.caption = "系統操作說明", .kind = MenuEntry::Kind::Help},
            {11, "軟體版本說明", "versview"},
            {.caption = "結束系統作業", .kind = MenuEntry::Kind::Exit},
        }},
    };
    // clang-format on
}

// Nested entries take the number of their pad, whatever their depth: row 43, inside row 40 of the
// sixth pad, gets column 6 as its parent does. Entries without a row get the number as well, so a
// column alone does not mean that there is a rights cell.
void setColumn(std::vector<MenuEntry>& entries, int column) {
    for (MenuEntry& entry : entries) {
        entry.column = column;
        setColumn(entry.subMenu, column);
    }
}

// Puts a parent before its children, so the sixth pad yields rows 1, 2, 3 and on to 72. The rising
// order comes from the table alone; nothing is sorted here. The pointers hold only while the
// vectors they point into stay unchanged.
void collect(const std::vector<MenuEntry>& entries, std::vector<const MenuEntry*>& all) {
    for (const MenuEntry& entry : entries) {
        // The help and exit entries have row 0 and are left out. The test covers the entry itself;
        // a sub-menu under it would still be searched.
        if (entry.row != 0)
            all.push_back(&entry);
        collect(entry.subMenu, all);
    }
}

} // namespace

const std::vector<MenuPad>& menuPads() {
    static const std::vector<MenuPad> pads = [] {
        std::vector<MenuPad> declared = declaredPads();
        // Raised before use, so the first pad gets 1. A pad put in between would renumber those
        // behind it, and with them the cells under which rights are stored.
        int column = 0;
        for (MenuPad& pad : declared)
            setColumn(pad.entries, ++column);
        return declared;
    }();
    return pads;
}

// Goes through menuPads, so the columns are set before the first pointer is taken, and callers
// need not call the two in any order.
const std::vector<const MenuEntry*>& menuEntries() {
    static const std::vector<const MenuEntry*> entries = [] {
        std::vector<const MenuEntry*> all;
        for (const MenuPad& pad : menuPads())
            collect(pad.entries, all);
        return all;
    }();
    return entries;
}

const MenuEntry& menuEntryOf(const QString& screen) {
    // A screen can stand in the menu twice, as "stock" does in rows 42 and 63. The search stops at
    // the first, so the caller gets row 42.
    for (const MenuEntry* entry : menuEntries())
        if (entry->screen == screen)
            return *entry;
    throw std::logic_error("the menu does not open " + screen.toStdString());
}

} // namespace rt
