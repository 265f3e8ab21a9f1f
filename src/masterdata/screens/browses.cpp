// The browse windows of the customer, supplier, goods and bank account screens. Quitting one sends its screen to the
// first record.
#include "data/ck/banks.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/suppliers.h"
#include "framework/families/browse.h"
#include "masterdata/costs.h"
#include "masterdata/screens/groups.h"
#include "runtime/settings.h"

namespace masterdata {
namespace {

using ck::account;
using st::ctm;
using st::goods;
using st::sup;
using ui::Browse;
using ui::Cell;
using ui::Cells;

/// The columns behind the code and the name, which customers and suppliers share.
template <class Party>
Cells partyCells(Cells cells, const Party& party, const Cells& furtherAddresses) {
    // The handler keeps a reference to `party` and lives on in the cell, which holds because
    // st::ctm and st::sup outlast the windows; a local Party would not. Type 1 with payday 30
    // reads 貨到30期票, and any other type with 60 reads 月結60期票.
    const auto terms = [&party](const db::Row& row) {
        return (row[party.paytype] == 1 ? "貨到" : "月結") + QString::number(row[party.payday].toInt()) + "期票";
    };
    // `cells` arrives with the code and the name, so these columns follow them.
    cells.insert(cells.end(), {{"電      話", party.tel1},
                               {"傳       真", party.fax1},
                               {"統一編號", party.idno},
                               {"公司地址", party.addressc},
                               {"發票地址", party.addressr},
                               {"送 貨 地 址 1", party.addresss}});
    // Further addresses go in right behind the first delivery address, which keeps a customer's
    // addresses 1, 2 and 3 side by side.
    cells.insert(cells.end(), furtherAddresses.begin(), furtherAddresses.end());
    // The payment terms are computed from two fields, so the column states its own format of 12
    // characters instead of taking one from a field.
    cells.insert(cells.end(), {{"聯絡人", party.attention},
                               {"行動電話", party.mobtel},
                               {"付款方式", ui::Format::text(12), terms},
                               {"結帳日", party.debtday},
                               {"E-MAIL", party.email}});
    return cells;
}

// The table given for the first two columns must be the one passed as `party`, or a row would be
// asked for fields of another table.
Cells customerCells() {
    return partyCells({{"客戶代號", ctm.ctmno}, {"客  戶  名  稱", ctm.ctmname}}, ctm,
                      {{"送 貨 地 址 2", ctm.addresss2}, {"送 貨 地 址 3", ctm.addresss3}});
}

Cells supplierCells() {
    // Suppliers have no further addresses to show, hence the empty list.
    return partyCells({{"廠商代號", sup.supno}, {"廠  商  名  稱", sup.supname}}, sup, {});
}

// Runs when a window asks for its columns, because the declaration passes the function itself. The
// decimals and the right to see costs are therefore not fixed when the screens are registered.
Cells goodsCells() {
    const rt::Decimals places = rt::decimals();
    // Prices and costs share the price decimals, and the two stock figures share the quantity
    // decimals. Average and standard cost each carry their own maySeeCosts() test, so a further
    // cost column needs one too. The supplier's name is not a field of goods: it is looked up by
    // matching sup.supno with goods.supno.
    return {{"料件代號", goods.goodno},
            {"料件名稱", goods.goodname},
            {"料件規格", goods.spec},
            {"單位", goods.unit},
            Cell("標準售價", goods.listprice).decimals(places.price),
            Cell("目前庫存", goods.quantity).decimals(places.quantity),
            Cell("安全庫存", goods.safeqty).decimals(places.quantity),
            {"存放位置", goods.stocks},
            Cell("平均成本", goods.cost).decimals(places.price).shownIf(maySeeCosts()),
            Cell("標準成本", goods.scost).decimals(places.price).shownIf(maySeeCosts()),
            {"主供應商", goods.supno},
            ui::lookedUp("廠商名稱", sup.supname, sup.supno, goods.supno),
            {"廠牌", goods.model},
            {"型別", goods.size1},
            {"條碼編號", goods.gbarcode},
            {"原商貨號", goods.sgoodno},
            {"最近入庫日", goods.lastin},
            {"最近出庫日", goods.lastout},
            {"類別", goods.kindno}};
}

// Plain fields throughout: unlike the goods columns, these depend on no setting or right.
Cells accountCells() {
    return {{"帳戶代號", account.accno},   {"帳　　號", account.bkaccno}, {"類別", account.kindno},
            {"銀行全稱", account.accname}, {"銀行簡稱", account.baabbr},  {"科目代號", account.itemno},
            {"銀行地址", account.address}, {"電話", account.tel}};
}

} // namespace

// Each browse joins a whole table, without a condition, to its column function and the fields it
// can be sorted by. The names are what other code opens the windows with, so they must stay as
// they are.
void declareBrowses() {
    // This browse alone sets a caption for its seek box.
    ui::declare(Browse{
        .name = "lookctmbrs",
        .caption = "客戶基本資料瀏覽",
        .rows = db::from(ctm),
        .cells = customerCells,
        .sorts = {{"客戶代號", ctm.ctmno},
                  {"客戶名稱", ctm.ctmname},
                  {"統一編號", ctm.idno},
                  {"電話", ctm.tel1},
                  {"傳真", ctm.fax1},
                  {"公司地址", ctm.addressc}},
        .onQuit = ui::Nothing::Blank,
        .seekCaption = "速查",
        .formSet = "stdforms",
    });
    // The sorts mirror those of the customer browse, field for field, on the supplier table.
    ui::declare(Browse{
        .name = "looksupbrs",
        .caption = "廠商基本資料瀏覽",
        .rows = db::from(sup),
        .cells = supplierCells,
        .sorts = {{"廠商代號", sup.supno},
                  {"廠商名稱", sup.supname},
                  {"統一編號", sup.idno},
                  {"電話", sup.tel1},
                  {"傳真", sup.fax1},
                  {"公司地址", sup.addressc}},
        .onQuit = ui::Nothing::Blank,
        .formSet = "stdforms",
    });
    // No cost field is offered as a sort. One added here would not pass through the maySeeCosts()
    // test in goodsCells(), so its order could show to a user for whom the column is hidden.
    ui::declare(Browse{
        .name = "lookgoodbrs",
        .caption = "料件基本資料瀏覽",
        .rows = db::from(goods),
        .cells = goodsCells,
        .sorts = {{"料件代號", goods.goodno},
                  {"料件名稱", goods.goodname},
                  {"規格", goods.spec},
                  {"主供應商", goods.supno},
                  {"原廠貨號", goods.sgoodno},
                  {"條碼編號", goods.gbarcode}},
        .onQuit = ui::Nothing::Blank,
        .formSet = "stdforms",
    });
    // The sorts cover the same eight fields as accountCells(), in the same order; a column added
    // there needs an entry here to be sortable.
    ui::declare(Browse{
        .name = "lookaccountbrs",
        .caption = "帳戶資料瀏覽",
        .rows = db::from(account),
        .cells = accountCells,
        .sorts = {{"帳戶代號", account.accno},
                  {"帳號", account.bkaccno},
                  {"類別", account.kindno},
                  {"銀行全稱", account.accname},
                  {"銀行簡稱", account.baabbr},
                  {"科目代號", account.itemno},
                  {"銀行地址", account.address},
                  {"電話", account.tel}},
        .onQuit = ui::Nothing::Blank,
    });
}

} // namespace masterdata
