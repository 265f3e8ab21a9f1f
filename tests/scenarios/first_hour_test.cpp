// A newcomer's first hour, as docs/first-steps.zh-TW.md tells it: from an empty folder to money received.
#include "data/ck/cheques.h"
#include "data/eg/contract.h"
#include "firm.h"
#include "support/books/books.h"
#include "support/desktop/desktop.h"
#include "support/office/office.h"
#include "support/print/print.h"

#include <QAction>
#include <QDialog>

using namespace eg;
using test::Screen;
using testing::HasSubstr;

namespace {

// Carries one small firm's books forward through the screens, each step leaving the records that
// the next one opens: code tables and master records, then quotation, contract, bill and receipt.
// The steps must run in the order of the test at the end, because they refer to K00001, G00001,
// Q00001 and C00001 as the first record of each sort. Amounts are checked on the screens, in the
// stored rows and in the text of exported reports.
struct FirstHour : testing::Test {
    FirstHour() { office.setToday({2026, 12, 26}); }

    void saveAndLeave(Screen screen, const QString& message) { test::saveAndLeave(office, screen, message); }
    void fillCodeTable(const QString& name, const QString& typed) { test::fillCodeTable(office, name, typed); }

    void setUpTheFirm() {
        office.run("settitle", {}, [](Screen title) { title.type("澄嵐水電工程有限公司\n").key(Qt::Key_F3); });
        EXPECT_EQ(office.messages(), Said{"更新完成"});
        fillCodeTable("engunit", "\n式\n\n米");
        // The quotation later fills this kind's formula nA*nB with 120 and 12.
        fillCodeTable("kind", "\n管線\nnA*nB\n每層米數\n樓層數");
        // The shares 30 and 70 split the contract later: of 228,900 they give 68,670 and 160,230.
        fillCodeTable("paysec", "01\n訂金\n30\n\n02\n完工款\n70");

        const QString saved = "存檔完畢!是否繼續";
        saveAndLeave(office.open("ctm").press("新增").type("晴禾建設股份有限公司"), saved);
        Screen goods = office.open("goods").press("新增").type("PVC電管").choose("類別", "管線");
        saveAndLeave(goods.type("計量單位", "米").type("標準售價", "45"), saved);
        saveAndLeave(office.open("account").press("新增").type("A1\n012-345678\n第一銀行"), saved);
    }

    void quote() {
        Screen screen = office.open("quot").key(Qt::Key_A, Qt::AltModifier).type("\n");
        EXPECT_EQ(screen.focused(), "客戶業主");
        office.when("seekctm", [](Screen owners) { owners.key(Qt::Key_Return); });
        screen.key(Qt::Key_F2).type("\n仁愛大樓水電工程");
        EXPECT_EQ(screen.text("客戶業主"), "K00001");
        screen.key(Qt::Key_F6).type("\n電氣工程\n\n各樓層配管\n1\n式\n120000\n");
        // The handlers nest as the windows do: each must be in place before the keystroke that
        // opens its window, and the formula opens from within the sub-lines.
        office.when("quoti", [&](Screen subLines) {
            office.when("getoqtyw", [](Screen formula) { formula.type("120\n12").key(Qt::Key_F3); });
            subLines.type("\nG00001\n\n\n").key(Qt::Key_F2);
            // 120 * 12 = 1,440, and at the goods' price of 45 that makes 64,800.
            EXPECT_EQ(subLines.cell(0, "數量"), "1,440.00");
            EXPECT_EQ(subLines.cell(0, "總價"), "64,800");
            subLines.key(Qt::Key_F3);
        });
        screen.key(Qt::Key_F2).type("\n\n\n給排水工程\n\n給水管配管\n350\n米\n280\n");
        screen.key(Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(screen.focused(), "加值稅別");
        screen.type("1").key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
        // The subtotal adds the main lines, 1 * 120,000 and 350 * 280 = 98,000; the 64,800 of the
        // sub-lines does not enter it. Tax of 5% on 218,000 is 10,900.
        EXPECT_EQ(screen.text("估價小計"), "218,000");
        EXPECT_EQ(screen.text("外加稅金"), "10,900");
        EXPECT_EQ(screen.text("估價總計"), "228,900");

        screen.press("列印");
        Screen print = office.screen("pquot");
        EXPECT_EQ(print.focused(), "列表格式");
        const std::string text = exportedPdf(print.type("2"));
        for (const char* part : {"澄嵐水電工程有限公司", "晴禾建設股份有限公司", "1,440.00", "貳拾貳萬捌仟玖佰圓整"})
            EXPECT_THAT(text, HasSubstr(part));
        screen.press("離開");
    }

    void signTheContract() {
        Screen screen = office.open("cont1").press("新增").type("估價單號", "Q00001").press("代估價單");
        office.when("cont1ip", [](Screen instalments) {
            instalments.type("\n1\n第一期\n01\n\n\n\n1160105\n\n").type("\n2\n第二期\n02\n\n\n\n1160331\n");
            EXPECT_EQ(instalments.column("含稅金額"), (Said{"68,670", "160,230"}));
            instalments.press("關閉");
        });
        saveAndLeave(screen.press("分期付款"), "存檔完成,是否繼續");
        EXPECT_EQ(office.stored(cont1.engeno, "C00001")[cont1.tamount], 228900_d);
        EXPECT_EQ(office.stored(citemi.engeno, "C00001")[citemi.tradeqty], 1440_d);
    }

    void billAllButATenth() {
        Screen screen = office.open("debt").press("新增").type("工程代號", "C00001");
        office.when("cont1add", [](Screen lines) { lines.key(Qt::Key_A, Qt::AltModifier).key(Qt::Key_F3); });
        office.when("debtdis", [](Screen share) { share.type("90").key(Qt::Key_F3); });
        screen.key(Qt::Key_H, Qt::AltModifier)
            .key(Qt::Key_B, Qt::AltModifier)
            .key(Qt::Key_G, Qt::AltModifier)
            .type("1");
        // Billing 90% holds back 10% of 218,000, which is 21,800. Tax is 5% of the remaining
        // 196,200, so 9,810, and the two make 206,010.
        EXPECT_EQ(screen.text("應請金額"), "218,000");
        EXPECT_EQ(screen.text("保留款額"), "21,800");
        EXPECT_EQ(screen.text("外加稅金"), "9,810");
        EXPECT_EQ(screen.text("請款合計"), "206,010");
        saveAndLeave(screen, "存檔完成,是否繼續");
    }

    void receiveCashAndACheque() {
        Screen screen = office.open("cashin").press("新增").type("工程代號", "C00001");
        screen.key(Qt::Key_B, Qt::AltModifier);
        EXPECT_EQ(screen.focused(), "本次收現");
        screen.type("6010\n150000\n").key(Qt::Key_W, Qt::AltModifier);
        // Cash of 6,010 and a cheque of 150,000 go against the one bill, which leaves 206,010 -
        // 156,010 = 50,000 open.
        EXPECT_EQ(screen.cell(0, "本次沖帳"), "156,010");
        screen.key(Qt::Key_PageDown, Qt::ControlModifier).type("AB1234567\n150000\n1160228\n台灣銀行\n\nA1\n");
        saveAndLeave(screen, "存檔完成,是否繼續");
        EXPECT_EQ(office.stored(db::from(ck::checkin)).size(), 1);
    }

    /// The total line of the receivables: billed, received, allowed and still open.
    std::string receivables() {
        const std::string text = exportedPdf(office.open("pdaydeb"));
        // Takes what follows the last 筆） up to the end of its line, so that the same mark earlier
        // in the report does not matter.
        const QString total = QString::fromStdString(text).section("筆）", -1).section(u'\n', 0, 0);
        return total.trimmed().toStdString();
    }

    // The outer handler waits for the preview and sets the inner one just before it triggers the
    // export, since the options dialog opens during that call. The print screen is left here too,
    // so each export needs a newly opened one.
    std::string exportedPdf(Screen print) {
        office.whenDialog([&](QWidget& previewer) {
            office.whenDialog([](QWidget& options) { static_cast<QDialog&>(options).accept(); });
            previewer.findChild<QAction*>("Command3")->trigger();
            previewer.close();
        });
        print.press("報表轉檔").press("結束離開");
        const QString text = test::pdfLines(office.path("output.PDF")).join(u'\n');
        // Every export writes to this same name; removing the file keeps a later export that wrote
        // nothing from passing on the old text.
        QFile::remove(office.path("output.PDF"));
        return text.toStdString();
    }

    void copyData(const QString& name, const QString& done) {
        office.answer(rt::Answer::Yes);
        office.run(name, {}, [](Screen screen) { screen.key(Qt::Key_F3).press("關閉"); });
        EXPECT_EQ(office.messages(), (Said{"請確定其他人員已離開系統，以免造成資料的流失", done}));
        office.restart();
    }

    test::Office office;
    test::Desktop desktop;
};

TEST_F(FirstHour, FromAnEmptyFolderToMoneyReceivedAndBackFromABackup) {
    setUpTheFirm();
    quote();
    signTheContract();
    billAllButATenth();
    receiveCashAndACheque();
    EXPECT_EQ(receivables(), "206,010 156,010 0 50,000");
    EXPECT_EQ(test::discrepancies(office.data()), Said{});

    copyData("pbackup", "資料庫備份完成，請重新進入系統");
    office.answer(rt::Answer::Yes);
    office.open("cashin").press("刪除").press("離開");
    EXPECT_EQ(office.messages(), Said{"確定刪除本筆資料"});
    // With the receipt gone the whole bill is open again, which gives the restore below a
    // difference to undo.
    EXPECT_EQ(receivables(), "206,010 0 0 206,010");

    copyData("preduce", "資料庫還原成功，請重新進入系統");
    EXPECT_EQ(receivables(), "206,010 156,010 0 50,000");
    EXPECT_EQ(office.stored(db::from(ck::checkin)).size(), 1);

    office.run("autondx", {}, [](Screen screen) { screen.type("SMP\\").press("結構更新"); });
    EXPECT_EQ(office.messages(), Said{"資料結構更新完成"});
    // Q00010 as the next number shows that the sample's quotations are in place, as the firm's own
    // had reached only Q00001. The typed title stays, whereas a firm without a name takes the
    // sample's.
    EXPECT_EQ(office.open("quot").press("新增").text("估價單號"), "Q00010");
    EXPECT_EQ(rt::saved().title.trimmed(), "澄嵐水電工程有限公司");
}

} // namespace
