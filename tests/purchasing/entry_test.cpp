#include "firm.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

namespace test {
namespace {

using rt::Answer;
using List = QStringList;

class Clerk : public testing::Test {
protected:
    Clerk() {
        foundTradingFirm(office);
        opening = takeStock(office.data());
    }
    void TearDown() override { EXPECT_EQ(tradingDiscrepancies(office.data(), opening), List()); }

    Office office;
    StockTaking opening;
};

TEST_F(Clerk, BuysByKeyboardAndPaysTheSupplierWithACheque) {
    executeSql(office.data(), "UPDATE goods SET gbarcode = '4710001' WHERE goodno = 'B'");
    purchasing::barcodeFirst.set("1");
    auto purchase = office.open("input");
    purchase.press("新增");
    EXPECT_EQ(purchase.text("進貨單號"), "P00001");
    purchase.type("廠商代號", "S1").choose("進貨庫別", "W1").choose("外加");
    EXPECT_EQ(purchase.text("付款方式"), "月結 30 天內期票");
    EXPECT_EQ(purchase.text("帳款月份"), "202406");
    purchase.addLine({{"貨品代號", "C"}, {"進貨數量", "10"}, {"單價", "110"}});
    purchase.addLine({{"貨品代號", "4710001"}, {"進貨數量", "2"}, {"單價", "50"}});
    EXPECT_EQ(purchase.cell(1, "貨品代號"), "B") << "found by its barcode";
    EXPECT_EQ(purchase.text("進貨小計"), "1,200");
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(stored({inp.tradeno, inp.amount, inp.tax, inp.tamount, inp.stno}), List{"P00001 1200 60 1260 W1"});
    EXPECT_EQ(stored({goods.goodno, goods.quantity, goods.cost}).mid(1, 1), List{"B 2 50"});
    EXPECT_EQ(stored({goods.goodno, goods.quantity, goods.cost}).last(), "C 20 100");

    auto payment = office.open("cashout");
    payment.press("新增").type("廠商代號", "S1").type("本次付現", "260").type("期票金額", "1000");
    payment.press("代入帳款").press("自動沖帳");
    EXPECT_EQ(payment.text("沖帳總計"), "1,260");
    EXPECT_EQ(payment.cell(0, "目前未付額"), "1,260");
    office.when("cashckot", [](Screen cheque) {
        cheque.type("票據號碼", "AB123").type("兌現日期", "2024/07/30").type("付款銀行", "第一銀行").press("確定");
    });
    payment.press("票據明細");
    payment.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(stored({inp.moneypay, inp.unpay, inp.clsmark}), List{"1260 0 Y"});
    EXPECT_EQ(stored({ck::checkout.checkno, ck::checkout.amount, ck::checkout.cashino, ck::checkout.chksname}),
              List{"AB123 1000 K00001 大同五金行"});
}

TEST_F(Clerk, IsToldOfAnUnknownGoodsCodeAndKeepsTheEntry) {
    auto purchase = office.open("input");
    purchase.press("新增").type("廠商代號", "S1");
    purchase.addLine({{"貨品代號", "NONE"}});
    EXPECT_EQ(office.messages(), Said{"資料不存在,請重新輸入"});
    EXPECT_EQ(purchase.focused(), "貨品代號");
}

} // namespace
} // namespace test
