// A firm's month at the keyboard, from an empty folder: materials bought for a contract and paid by cheque, goods sold
// at the counter for cash and on account and the account collected, two workers paid by the piece, and the project's
// job cost and the ranked statistics printed, every figure of which follows from the documents typed.
#include "data/ck/cheques.h"
#include "data/eg/contract.h"
#include "data/eg/quotation.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/sales.h"
#include "firm.h"
#include "support/books/books.h"
#include "support/office/office.h"
#include "support/print/print.h"

using test::Screen;
using testing::IsSupersetOf;

namespace {

struct Month : testing::Test {
    Month() { office.setToday({2026, 12, 26}); }

    void saveAndLeave(Screen screen, const QString& message) { test::saveAndLeave(office, screen, message); }
    void fillCodeTable(const QString& name, const QString& typed) { test::fillCodeTable(office, name, typed); }

    /// An owner, a supplier and a pipe that the firm both lays and sells over the counter at 45 a metre.
    void setUpTheFirm() {
        fillCodeTable("engunit", "\n式\n\n米");
        fillCodeTable("kind", "\n管線\nnA*nB\n每米數\n樓層數");
        fillCodeTable("paysec", "01\n完工款\n100");
        const QString saved = "存檔完畢!是否繼續";
        saveAndLeave(office.open("ctm").press("新增").type("晴禾建設股份有限公司"), saved);
        // F3 in an address box copies the address, so the supplier is saved by its button.
        Screen supplier = office.open("sup").press("新增").type("V1\n永豐水電材料行").press("存檔");
        EXPECT_EQ(office.messages(), Said{saved});
        supplier.press("離開");
        Screen goods = office.open("goods").press("新增").type("PVC電管").choose("類別", "管線");
        saveAndLeave(goods.type("計量單位", "米").type("標準售價", "45"), saved);
    }

    /// A quotation of an electrical line of 90,000 that takes 50 m of pipe on each of 4 floors, and a plumbing line
    /// of 100 m at 300; signed as contract C00001 and paid in one instalment.
    void signTheContract() {
        Screen quote =
            office.open("quot").press("新增").type("客戶業主", "K00001").type("工程名稱", "華岡大樓水電工程");
        quote.key(Qt::Key_F6).type("\n電氣工程\n\n各樓層配管\n1\n式\n90000\n");
        office.when("quoti", [&](Screen materials) {
            office.when("getoqtyw", [](Screen formula) { formula.type("50\n4").key(Qt::Key_F3); });
            materials.type("\nG00001\n\n\n").key(Qt::Key_F2);
            EXPECT_EQ(materials.cell(0, "數量"), "200.00");
            materials.key(Qt::Key_F3);
        });
        quote.key(Qt::Key_F2).type("\n\n\n給排水工程\n\n給水管配管\n100\n米\n300\n");
        quote.key(Qt::Key_G, Qt::AltModifier).type("1").key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
        EXPECT_EQ(quote.text("估價總計"), "126,000"); // 90,000 + 100 × 300 and 5% on top
        quote.press("離開");

        Screen contract = office.open("cont1").press("新增").type("估價單號", "Q00001").press("代估價單");
        office.when("cont1ip", [](Screen instalments) {
            instalments.type("\n1\n完工款\n01\n\n\n\n1160131\n");
            instalments.press("關閉");
        });
        saveAndLeave(contract.press("分期付款"), "存檔完成,是否繼續");
        EXPECT_EQ(office.stored(eg::citemi.engeno, "C00001")[eg::citemi.tradeqty], 200_d);
    }

    /// The contract's 200 m of pipe at 30, 5% on top: 6,000 + 300 = 6,300, paid 300 in cash and 6,000 by cheque.
    void buyTheMaterialsAndPayByCheque() {
        Screen purchase = office.open("input").press("新增").type("廠商代號", "V1").type("工程代號", "C00001");
        office.when("contadd", [](Screen materials) { materials.press("全選明細").press("確定選入"); });
        purchase.choose("外加").press("代合約");
        EXPECT_EQ(purchase.cell(0, "貨品代號") + " " + purchase.cell(0, "進貨數量"), "G00001 200.00");
        purchase.typeCell(0, "單價", "30");
        EXPECT_EQ(purchase.text("進貨小計"), "6,000");
        const QString slip = purchase.text("進貨單號");
        saveAndLeave(purchase, "存檔完成,是否繼續");

        Screen payment = office.open("cashout").press("新增").type("廠商代號", "V1");
        payment.type("本次付現", "300").type("期票金額", "6000").press("代入帳款").press("自動沖帳");
        EXPECT_EQ(payment.text("沖帳總計"), "6,300");
        office.when("cashckot", [](Screen cheque) {
            cheque.type("票據號碼", "VV0001").type("兌現日期", "1160125").type("付款銀行", "第一銀行").press("確定");
        });
        saveAndLeave(payment.press("票據明細"), "存檔完成,是否繼續");
        EXPECT_EQ(office.stored(st::inp.tradeno, slip)[st::inp.unpay], 0_d);
        EXPECT_EQ(office.stored(ck::checkout.checkno, "VV0001")[ck::checkout.amount], 6000_d);
    }

    /// 20 m over the counter for cash, 30 m on account, and the account collected in cash.
    void sellAndCollect() {
        Screen sale = office.open("output").press("新增").type("客戶代號", "K00001");
        sale.addLine({{"貨品代號", "G00001"}, {"銷貨數量", "20"}}).key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
        const QString cash = sale.text("銷貨總計");
        office.when("getmoney", [&](Screen money) {
            EXPECT_EQ(money.text("未收"), cash);
            money.type("1000\n").key(Qt::Key_F3);
        });
        sale.key(Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(office.messages(), Said{"此筆收帳沖完!"});
        EXPECT_EQ(cash, "900") << "no tax option is chosen on a new sale, so no tax";
        sale.press("新增").type("客戶代號", "K00001").choose("外加");
        sale.addLine({{"貨品代號", "G00001"}, {"銷貨數量", "30"}});
        saveAndLeave(sale, "存檔完成,是否繼續");

        Screen receipt = office.open("stcashin").press("新增").type("客戶代號", "K00001");
        receipt.type("本次收現", "1418").press("代入未沖").press("自動沖帳");
        EXPECT_EQ(receipt.cell(0, "目前未收額"), "1,418") << "the cash sale is settled already";
        saveAndLeave(receipt, "存檔完成,是否繼續");
    }

    /// Two pipe-layers paid 35 a metre: 40 m and 60 m, 1,400 + 2,100 = 3,500, for the project.
    void payThePieceWork() {
        fillCodeTable("worktype", "P01\n配管");
        Screen staff = office.open("sales").press("新增");
        office.answer(rt::Answer::Yes);
        staff.type("E01\n王小明\n").key(Qt::Key_F3);
        staff.type("E02\n李大同\n").key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), (Said{"存檔完畢!是否繼續", "存檔完畢!是否繼續"}));
        staff.press("離開");

        Screen voucher = office.open("qty").press("新增");
        voucher.key(Qt::Key_F6).type("E01\nC00001\n40\n35\n\nP01\n配管\nE02\nC00001\n60\n35\n\nP01\n配管\n");
        voucher.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
        EXPECT_EQ(voucher.column("所得額"), (QStringList{"1,400", "2,100"})) << "the empty line is left out";
        voucher.press("離開");
    }

    QStringList printed(Screen screen) {
        screen.press("印表列印");
        screen.form().release();
        return printer.lines();
    }

    test::Office office;
    test::PdfPrinter printer;
};

TEST_F(Month, BuysSellsPaysAndPrintsWhatTheProjectCostAndWhatSoldBest) {
    setUpTheFirm();
    signTheContract();
    buyTheMaterialsAndPayByCheque();
    sellAndCollect();
    payThePieceWork();

    const db::Row cashSale = office.stored(st::outp.tradeno, "S00001"),
                  onAccount = office.stored(st::outp.tradeno, "S00002");
    // 20 × 45 with no tax chosen, paid with 1,000 and 100 given back; 30 × 45 = 1,350 and 5% on top, 67.5 rounded
    // to 68, which the receipt collects: the counter's own receipt of 900 and the clerk's of 1,418.
    EXPECT_EQ(QStringList({cashSale[st::outp.tamount].toString(), cashSale[st::outp.remark],
                           onAccount[st::outp.amount].toString(), onAccount[st::outp.tax].toString(),
                           onAccount[st::outp.tamount].toString()}),
              (QStringList{"900", " 找零:100", "1350", "68", "1418"}));
    QStringList receipts;
    for (const db::Row& receipt : office.stored(db::from(st::cashin)))
        receipts << receipt[st::cashin.cashino] + " " + receipt[st::cashin.totpay].toString();
    EXPECT_EQ(receipts, (QStringList{"V00001 900", "V00002 1418"}));
    EXPECT_EQ(QStringList({cashSale[st::outp.clsmark], onAccount[st::outp.clsmark]}), (QStringList{"Y", "Y"}));
    EXPECT_EQ(office.stored(st::ctm.ctmno, "K00001")[st::ctm.usecredit], 0_d) << "the account is collected";
    // 200 m bought at 30, 20 + 30 sold: 150 left, at the cost of the one purchase.
    const db::Row pipe = office.stored(st::goods.goodno, "G00001");
    EXPECT_EQ(pipe[st::goods.quantity].toString() + " " + pipe[st::goods.cost].toString(), "150 30");
    EXPECT_EQ(test::discrepancies(office.data()), Said{});

    // The job cost: the slip's 6,000 + 300, the wages 1,400 + 2,100 for 40 + 60 m, and 6,300 + 3,500 = 9,800.
    EXPECT_THAT(
        printed(office.open("pengtot").type("工程代號", "C00001")),
        IsSupersetOf<QString>({"永豐水電材料行 6000 300 6300", "進料小計: 6000 300 6300", "王小明 E01 40.00 1400",
                               "李大同 E02 60.00 2100", "人工小計: 100.00 3500", "成本合計 9800",
                               "合約總價（含稅） 126,000", "已收款（含折讓） 0", "工程名稱 華岡大樓水電工程"}));
    // Nothing billed or received yet: 0 − 9,800, and less the contract's 6,000 of tax.
    EXPECT_THAT(printer.lines(), IsSupersetOf<QString>({"稅前毛利 -9,800", "扣除合約稅金後毛利 -15,800"}));
    // The contract's kinds of work, ranked: 90,000 of 120,000 is 75%, 30,000 is 25%; the quotation's the same.
    const QStringList ranks{"1 電氣工程 1 90,000 75.00%", "2 給排水工程 1 30,000 25.00%",
                            "總計（共 2 種） 2 120,000 100.00%"};
    EXPECT_THAT(printed(office.open("pconttot")), IsSupersetOf(ranks));
    EXPECT_THAT(printed(office.open("pqtot")), IsSupersetOf(ranks));
    // The contract's materials: the 200 m of pipe of the quotation at the list price of 45.
    EXPECT_THAT(printed(office.open("ptcitemi")),
                IsSupersetOf<QString>(
                    {"1 G00001 PVC電管 米 200.00 45.00 9,000 100.00%", "總計（共 1 項） 200.00 9,000 100.00%"}));
}

} // namespace
