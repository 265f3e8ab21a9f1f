// The goods windows of the sales slip: `newgoods`, which adds an item while a slip is typed, and the earlier prices.
#include "data/st/goods.h"
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/sales.h"
#include "framework/controls/format.h"
#include "framework/families/picklist.h"
#include "framework/form/formset.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "sales/screens/registration.h"

namespace sales {
namespace {

using namespace st;
using namespace ui;

/// `newgoods`: the new item is stored at once, in a transaction of its own, and stays whatever becomes of the slip.
class NewGoods : public FormSet {
public:
    // The opener has to pass the code that was typed as the first argument. It is put into the new
    // record before the boxes are made, so the window opens with it filled in.
    explicit NewGoods(const Opening& opening) : FormSet(opening, "貨品資料線上新增", Mode::Add) {
        const QString typed = opening.arguments[0].toString();
        m_item.startNew();
        // The text typed on the slip may be a goods code or a barcode, so it goes into both
        // fields; the user can correct either before storing.
        m_item.edit(0, [&](db::Row& item) { item.set(goods.goodno, typed).set(goods.gbarcode, typed); });
        use(m_item);
        const rt::Decimals d = rt::decimals();
        // The box is kept in m_code because store() sends the focus back to it when the code is
        // blank or taken.
        m_code = &fgetkey("貨品代號", goods.goodno).recordKey("seekgood");
        QStringList kinds;
        // The kinds are cut to the width of goods.kindno, so that a chosen entry fits the column
        // it is stored in.
        for (const db::Row& row : database().rows(db::from(eg::gkind_eg).orderBy({eg::gkind_eg.kindno})))
            kinds << row[eg::gkind_eg.kindno].left(goods.kindno.width());
        // Being editable, the box also takes a kind that is not in the list.
        Combo& kind = combo("類別", goods.kindno, kinds).editable();
        // Four places keep a fractional factor usable: one twelfth is held as 0.0833, where two
        // places would make it 0.08.
        const auto factor = [this](const QString& caption, const db::Number& field) -> Box& {
            return getkey(caption, field).decimals(4);
        };
        Button& sure = sureButton([this] { store(); });
        Button& quit = quitButton();
        form({fields({
                  {*m_code, getkey("條碼編號", goods.gbarcode)},
                  {getkey("貨品名稱", goods.goodname).span(2)},
                  {getkey("貨品規格", goods.spec).span(2)},
                  {getkey("原廠貨號", goods.sgoodno), kind},
                  {getkey("計量單位", goods.unit), getkey("存放位置", goods.stocks)},
                  {getkey("大  單  位", goods.punit1), factor("換  算  值", goods.pquan1)},
                  {getkey("中  單  位", goods.punit2), factor("換  算  值 ", goods.pquan2)},
                  {getkey("安全庫存", goods.safeqty).decimals(d.quantity), getkey("單位重量", goods.gw)},
                  {getkey("平均成本", goods.cost).decimals(d.price), getkey("標準成本", goods.scost).decimals(d.price)},
                  {getkey("標準售價", goods.listprice).decimals(d.price), getkey("折        數", goods.discrate)},
                  {textget("產品描述", goods.desc2).lines(3).span(2)},
              }),
              row({stretch(), sure, quit})});
    }

private:
    // Runs in three steps: refuse a blank code, test and insert inside one transaction, then
    // report. The results are carried out of the transaction in two flags, so no message box holds
    // it open while the user reads.
    void store() {
        const QString code = m_item[goods.goodno];
        if (code.trimmed().isEmpty()) {
            rt::inform("貨品代號無法為空白");
            focus(*m_code);
            return;
        }
        bool taken = false;
        bool written = false;
        {
            // The transaction lives only as long as this block. It is committed after a successful
            // insert and in no other case.
            db::Transaction transaction(database());
            // The test reads the table goods itself, inside the same transaction as the insert
            // that depends on it.
            taken = database().exists(db::from(goods).where(goods.goodno == code));
            if (!taken) {
                // attempt tells by its result whether the insert went through; a failure leaves
                // written false and skips the commit.
                written = transaction.attempt([&] { transaction.insert(m_item.current()); });
                if (written)
                    transaction.commit();
            }
        }
        // A code already in use keeps the window open with the other entries intact, so that only
        // the code has to be changed.
        if (taken) {
            rt::msgbox("W" + keyTakenText());
            focus(*m_code);
            return;
        }
        // A failed insert leaves through release() without calling answer(), so the opener is
        // given no code.
        if (!written) {
            rt::msgbox("S存檔不成功,請重試!");
            return release();
        }
        // The opener receives the code as it was stored, which may differ from the one it passed
        // in.
        answer(code);
    }

    db::Record m_item{database(), goods_uv};
    Box* m_code = nullptr;
};

} // namespace

void registerGoodsWindows() {
    registerScreen<NewGoods>("newgoods");
    // The list has no rows of its own: whoever opens it supplies opitem lines, joined with ctm
    // because the name is read from there. The answer is the price of the chosen line as text, so
    // the opener has to turn it back into a number.
    declare(PickList{.name = "lookprice",
                     .caption = "最近銷貨售價",
                     .cells =
                         [] {
                             return Cells{{"銷貨日期", opitem.tradedate},
                                          {"銷貨單號", opitem.tradeno},
                                          {"客戶代號", opitem.ctmno},
                                          {"客戶名稱", ctm.ctmname},
                                          Cell("售    價", opitem.saleprice).decimals(rt::decimals().price)};
                         },
                     .onQuit = Nothing::Blank,
                     .answer = [](const db::Row& line) { return line[opitem.saleprice].toString(); }});
}

} // namespace sales
