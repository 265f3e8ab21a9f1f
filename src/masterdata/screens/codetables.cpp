// The code tables: the vocabularies of work lines, salespersons, departments, categories and warehouses.
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "framework/families/codetable.h"
#include "masterdata/records.h"
#include "masterdata/screens/groups.h"
#include "runtime/settings.h"

namespace masterdata {
namespace {

using namespace eg;
using ui::Cell;
using ui::Cells;
using ui::CodeTable;

constexpr rt::Setting detailFees{'6', 4};

// Gives the tables declared here their common help topic. Unqualified calls in this file reach
// this function, so the inner call names ui:: to avoid calling itself.
void declare(CodeTable table) {
    table.helpTopic = "CH08";
    ui::declare(std::move(table));
}

// Makes the column function for a table of two columns. The cells are kept in the closure by
// value, since the parameters end with this call, and each request gets a fresh copy. The second
// column, the name, is shown 40 places wide.
std::function<Cells()> two(Cell first, Cell second) {
    return [cells = Cells{std::move(first), second.places(40)}] { return cells; };
}

// The setting is read when the columns are requested. With '1' the window has seven columns;
// otherwise the factor and the three fee ticks are hidden and three remain.
Cells detailCells() {
    const bool fees = detailFees.is('1');
    return {{"項次", engdeti.no},
            {"工 程 種 類", engdeti.etname},
            Cell("工 程 細 目", engdeti.edname).places(56),
            Cell("係數", engdeti.wkrate).shownIf(fees),
            Cell("處理費", engdeti.schk1).tick().shownIf(fees),
            Cell("管理費", engdeti.schk2).tick().shownIf(fees),
            Cell("進貨費", engdeti.schk3).tick().shownIf(fees)};
}

// The formula refers to its quantities as nA to nE, and the five columns after it give each of
// them a name.
Cells goodsKindCells() {
    return {
        {"項次", gkind_eg.line_no}, {"類 別 名 稱 ", gkind_eg.kindno}, {"計算公式 (nA/nB/nC/nD/nE)", gkind_eg.calfun},
        {"nA名稱", gkind_eg.aname}, {"nB名稱", gkind_eg.bname},        {"nC名稱", gkind_eg.cname},
        {"nD名稱", gkind_eg.dname}, {"nE名稱", gkind_eg.ename}};
}

// These tables are keyed by the name itself, while `number` points at the field that holds the
// line's position. The pointers refer to fields of global table objects, so they stay valid after
// this function returns.
void declareNumberedLists() {
    declare({
        .name = "engdeti",
        .caption = "工程細目建立系統",
        .view = engdeti_v,
        .key = engdeti.edname,
        .number = &engdeti.no,
        .cells = detailCells,
    });
    declare({
        .name = "engtype",
        .caption = "工程種類建立系統",
        .view = engtype_v,
        .key = engtype.etname,
        .number = &engtype.no,
        .cells = two({"項次", engtype.no}, {"工 程 種 類", engtype.etname}),
    });
    declare({
        .name = "engkind",
        .caption = "工程大項建立系統",
        .view = engkind_v,
        .key = engkind.ekname,
        .number = &engkind.no,
        .cells = two({"項次", engkind.no}, {"工 程 大 項", engkind.ekname}),
    });
    declare({
        .name = "engunit",
        .caption = "單位項目建立系統",
        .view = engunit_v,
        .key = engunit.unitname,
        .number = &engunit.no,
        .cells = two({"項次", engunit.no}, {"單位項目", engunit.unitname}),
        .adjustable = false,
    });
    // ctmkname is also the value that CustomerSelection compares with a customer's category, so
    // the name serves as the code.
    declare({
        .name = "ctmkind",
        .caption = "客戶類別資料建立",
        .view = st::ctmkind_v,
        .key = st::ctmkind.ctmkname,
        .number = &st::ctmkind.line_no,
        .cells = two({"項次", st::ctmkind.line_no}, {"客戶類別名稱", st::ctmkind.ctmkname}),
        .modal = true,
    });
    // goodsCategories() reads this same view, and goodsList() compares a kindno from it with the
    // one stored in the goods record.
    declare({
        .name = "kind",
        .caption = "料件類別建立系統",
        .view = gkind_eg_v,
        .key = gkind_eg.kindno,
        .number = &gkind_eg.line_no,
        .cells = goodsKindCells,
        .modal = true,
    });
}

void declareCodeLists() {
    declare({
        .name = "egsales",
        .caption = "工程業務資料建立",
        .view = egsales_v,
        .key = egsales.salesno,
        .cells = two({"業務代號", egsales.salesno}, {"業 務 名 稱", egsales.salesname}),
        .modal = true,
    });
    // alsoWrite hands the saved rows to mirrorDepartments() with the transaction; how much of
    // ga::dept changes then depends on its setting.
    declare({
        .name = "egdept",
        .caption = "工程部門資料建立",
        .view = egdept_v,
        .key = egdept.deptno,
        .cells = two({"部門代號", egdept.deptno}, {"部 門 名 稱", egdept.deptname}),
        .alsoWrite = mirrorDepartments,
    });
    // distinctKeys matters to the mirror as well, since mirrorCategories() inserts the rows
    // without looking for a code that is already there.
    declare({
        .name = "tkind",
        .caption = "單據類別建立系統",
        .view = egtkind_v,
        .key = egtkind.tkindno,
        .cells = two({"類別代號", egtkind.tkindno}, {"類別名稱", egtkind.tkindname}),
        .modal = true,
        .adjustable = false,
        .distinctKeys = true,
        .alsoWrite = mirrorCategories,
    });
    // Warehouses have distinct codes too, but no second table to write.
    declare({
        .name = "stock",
        .caption = "庫別資料建立",
        .view = st::stock_v,
        .key = st::stock.stno,
        .cells = two({"庫別代號  ", st::stock.stno}, {"庫   別   名   稱", st::stock.stname}),
        .adjustable = false,
        .distinctKeys = true,
    });
}

} // namespace

void declareCodeTables() {
    declareNumberedLists();
    declareCodeLists();
}

} // namespace masterdata
