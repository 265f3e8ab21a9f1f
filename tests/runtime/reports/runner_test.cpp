/*
 * Runs whole reports through xReport2, the older xReport, bz_rpt2pdf and eprint, and checks the
 * pages, files, messages and opened documents that result. The Printing fixture supplies a layout
 * file and a job of three customers with one page each; a test changes the job, the settings or
 * the layout file first and then starts the run, which reads them. SpreadsheetList adds a column
 * definition for eprint and its own rows. Answers to questions are queued with folder.answer
 * before the run that asks them, and reading folder.messages() empties it for the next check.
 */
#include "printing.h"

#include "data/st/customers.h"
#include "platform/os/files.h"
#include "runtime/reports/layouts.h"
#include "runtime/reports/older_runner.h"
#include "runtime/reports/printer.h"
#include "runtime/reports/spreadsheet_list.h"

#include <QPrinter>
#include <QSpinBox>

using namespace rt;
using namespace testing;

TEST_F(Printing, PrintsTheRangeAskedAndCountsThePages) {
    // Set before the run and before the expectation is built, because showDate formats the
    // expected date under the same setting. One decimal turns 1234.5 into 1,234.5.
    setting::amountDecimals.set("1");
    setting::dateFormat.set("2");
    const test::PdfPrinter printer;
    // An end of 0 does not narrow the run to page 3: all three pages come out, K1 from page 1
    // among them.
    EXPECT_EQ(xReport2({Output::Printer, {3, 0}}, job), 3);
    EXPECT_EQ(folder.notes(), Said{"報表資料整理中,請稍後!...."});
    EXPECT_EQ(printer.pages(), 3);
    EXPECT_THAT(printer.lines(), IsSupersetOf({"K1 " + showDate({2024, 5, 15}) + " 1,234.5", QString("總頁數 3")}));

    // A backslash, capitals and the extension still lead to rpt/bills.json.
    job.layout = "rpt\\BILLS.json";
    // A total given by the job replaces the counted one, both in the page foot and in the returned
    // value, even when a single page is printed.
    job.nTotpage = 7;
    EXPECT_EQ(xReport2({Output::Printer, {2, 2}}, job), 7);
    EXPECT_THAT(printer.text(), AllOf(HasSubstr("K2"), Not(HasSubstr("K1")), HasSubstr("總頁數 7")));
    // The job still says 7 here, yet the counted 3 is returned once this setting is on.
    Setting{'1', 112}.set("1");
    EXPECT_EQ(xReport2({Output::Printer}, job), 3) << "the setting wins";
}

TEST_F(Printing, ThePrinterGetsTheLayoutsPaper) {
    // Layouts give paper in millimetres, while the PDF page box is in points of 1/72 inch: 101 mm
    // / 25.4 * 72 = 286.3, written as 286, and 38 mm gives 107.7, written as 108.
    const std::pair<const char*, const char*> cases[] = {{R"("landscape": true)", "[0 0 842.000000 595.000000]"},
                                                         {R"("paper": [101, 38])", "[0 0 286.000000 108.000000]"}};
    for (const auto& [paper, expected] : cases) {
        folder.write("rpt/bills.json", QByteArray(R"({"letterhead": false, "detail": ["{ctmno}"], )") + paper + '}');
        const test::PdfPrinter printer;
        printLabels(Output::Printer, job);
        EXPECT_TRUE(os::readFile(printer.path()).contains(expected)) << paper;
    }
}

TEST_F(Printing, ALayoutReadsTheCompanyTheHeaderAndTheStoredTables) {
    saved().title = "大安水電";
    // Only K2 is stored, so the lookup in the detail line stays empty for K1 and K3. The customer
    // name in the head comes from job.records instead.
    folder.store(db::Row(st::ctm).set(st::ctm.ctmno, "K2").set(st::ctm.ctmname, "永和建設"));
    folder.write("rpt/bills.json", R"({"head": ["{ctm.ctmname} {cNote} {capprice(sum(price))}"],
        "detail": ["{ctmno}:{lookup('ctm.ctmname', 'ctmno', ctmno)}"]})");
    job.records = {db::Row(st::ctm).set(st::ctm.ctmname, "表頭")};
    job.variables = {{"cNote", "附註"}};
    // Brings the sum to a round 50 + 20 + 30 = 100, which capprice spells as 壹佰.
    job.rows[0].set(bill.price, 50);
    EXPECT_THAT(test::printedLines(job).join('\n').toStdString(),
                AllOf(StartsWith("大安水電\n表頭 附註 壹佰"), HasSubstr("K1:\nK2:永和建設\nK3:")));
}

TEST_F(Printing, WhatCannotBePrintedIsTold) {
    currentPrinter().setOutputFormat(QPrinter::PdfFormat); // as on a workstation without printers
    xReport2({Output::Printer}, job);
    EXPECT_THAT(folder.messages().join("").toStdString(), HasSubstr("未安裝印表機"));

    const test::PdfPrinter printer;
    xReport2({Output::Printer, {5, 9}}, job);
    job.layout = "nowhere";
    EXPECT_EQ(xReport2({Output::Convert}, job), 0);
    // The layout is still "nowhere", yet this output kind adds no message of its own: the list
    // below holds one from the range and one from the Convert run.
    xReport2({static_cast<Output>(4)}, job);
    EXPECT_EQ(folder.messages(), (Said{"頁次 5-9 沒有資料,本報表共 3 頁", "找不到報表格式檔 rpt/nowhere.json"}));
    EXPECT_FALSE(printer.printed());
}

TEST_F(Printing, EveryShippedLayoutIsWellFormed) {
    const QFileInfoList files = QDir(shippedPath("rpt")).entryInfoList({"*.json"});
    // Without this check an empty folder would let the loop pass with nothing tested.
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files)
        EXPECT_NO_THROW(samplePages(os::readFile(file.filePath()), file.fileName()));
}

TEST_F(Printing, AMissingExportProgramOffersTheRawRowsOrTheTemplate) {
    const PrintRequest request{Output::Export, {}, "ex_pbill"};
    const QString missing = "匯出格式檔未製作,檔名:ex_pbill.js  !以原始資料匯出EXCEL";
    // Yes accepts the raw rows, which are written as comma-separated text and opened. Text is
    // quoted; dates and numbers are not.
    folder.answer(Answer::Yes);
    xReport2(request, job);
    EXPECT_EQ(folder.messages(), Said{missing});
    const QByteArray raw = os::readFile(desktop.opened.value(0));
    EXPECT_THAT(raw.toStdString(), HasSubstr("\"ctmno\",\"due\",\"price\"\r\n\"K1\",2024-05-15,1234.5\r\n"));

    // No declines the raw rows and Yes accepts a generated export program. That run just writes
    // the program; the next one executes it without a question and yields the same bytes as the
    // raw export.
    folder.answer(Answer::No);
    folder.answer(Answer::Yes);
    xReport2(request, job);
    EXPECT_EQ(folder.messages(), (Said{missing, "自動產生匯出格式檔:ex_pbill.js",
                                       "自生匯出格式檔:prg\\ex_pbill.* 已完成,修改格式請至調整功能修改"}));
    ASSERT_EQ(desktop.opened.size(), 1) << "it is not run yet";
    xReport2(request, job);
    EXPECT_EQ(os::readFile(desktop.opened.value(1)), raw);
}

TEST_F(Printing, AnExportProgramSeesTheRowsAndVariables) {
    // The undefined oops() comes last, so the file and the message made before it must survive the
    // failure, which is told with the script's name. Rows count from 0, so rows[1] is K2.
    folder.write("prg/ex_pbill.js", "copytocsv('out.csv', ['price'], [cNote]); msgbox('S' + rows[1].ctmno); oops();");
    xReport2({Output::Export, {}, "ex_pbill"}, {.rows = job.rows, .variables = {{"cNote", "金額"}}});
    EXPECT_EQ(folder.read("out.csv").mid(3), "\"金額\"\r\n1234.5\r\n20\r\n30\r\n");
    const Said said = folder.messages();
    EXPECT_EQ(said.value(0), "K2");
    EXPECT_TRUE(said.value(1).contains("ex_pbill.js"));
}

TEST_F(Printing, AnExportProgramNeitherReplacesNorStartsOtherFiles) {
    // Hides the fixture's member of the same name, so the final check reads this object.
    const test::Desktop desktop;
    // With this setting on, set92pzno does change layouts, so the message for the last script
    // cannot come from the feature being off.
    Setting{'1', 92}.set("1");
    folder.write("run.desktop", "kept");
    for (const char* script : {"copytocsv('run.desktop')", "excelopen('run.desktop')", "wordopen('run.desktop')",
                               "set92pzno('rpt/../rpt/bills')"}) {
        folder.write("prg/ex_pbill.js", script);
        xReport2({Output::Export, {}, "ex_pbill"}, job);
        EXPECT_EQ(folder.messages().size(), 1) << script;
    }
    EXPECT_EQ(folder.read("run.desktop"), "kept");
    EXPECT_EQ(desktop.opened, QStringList());
}

TEST_F(Printing, TheOlderRunnerAsksThePagesAndWritesText) {
    const test::PdfPrinter printer;
    setting::askPageRange.set("1");
    whenOpen([](QDialog& window) {
        EXPECT_EQ(window.findChild<QSpinBox*>("lnEndpageno")->value(), 3);
        // Start 9 and end 3 are swapped to 3 to 9, of which only page 3 exists, hence one printed
        // page. The clerk does not accept the window; whenOpen closes it and the report prints all
        // the same.
        window.findChild<QSpinBox*>("lnBegpageno")->setValue(9);
    });
    xReport(Output::Printer, job);
    EXPECT_EQ(folder.messages(), Said{"頁數起迄輸入錯誤,電腦自動調整為從    3 至     9"});
    EXPECT_EQ(printer.pages(), 1);

    xReport(Output::Convert, job);
    // The note carries the file name after its first colon; section(':', 1) keeps the whole rest,
    // including any further colons.
    const QString naming = folder.notes().value(0);
    EXPECT_EQ(folder.messages(), Said{naming + "  轉檔完成"});
    EXPECT_TRUE(os::readFile(naming.section(':', 1)).contains("K3"));
}

TEST_F(Printing, APdfFileTakesItsPasswordAndAsksBeforeOverwriting) {
    const QString path = folder.write("bill.pdf", "old");
    // No answer is queued for the overwrite question, and the call then returns false and keeps
    // the old file. The second call leaves confirmOverwrite out and replaces the file without
    // asking.
    EXPECT_FALSE(bz_rpt2pdf(job, {.file = "bill.pdf", .confirmOverwrite = true}));
    EXPECT_EQ(folder.messages().size(), 1);
    EXPECT_EQ(folder.read("bill.pdf"), "old");
    EXPECT_TRUE(bz_rpt2pdf(job, {.file = "bill.pdf", .userPassword = "1234", .ownerPassword = "boss"}));
    EXPECT_THROW(test::pdfText(path), Error);
    EXPECT_TRUE(test::pdfText(path, "1234").contains("帳單"));
}

TEST_F(Printing, ThePrintersPaperGoesIntoTheLayout) {
    const test::PdfPrinter printer;
    currentPrinter().setPageSize(QPageSize::B5);
    currentPrinter().setCopyCount(2);
    // While the setting is "0", set92pzno leaves the layout at A4, although the printer is already
    // on B5 with two copies; at "1" it stores both in the layout.
    Setting{'1', 92}.set("0");
    set92pzno("bills");
    EXPECT_EQ(layOut(job).paper, QSizeF(210, 297));
    Setting{'1', 92}.set("1");
    set92pzno("bills");
    const report::Document document = layOut(job);
    EXPECT_EQ(std::tuple(document.paper, document.copies, document.pageCount()), std::tuple(QSizeF(176, 250), 2, 3));
}

TEST_F(Printing, PageSetUpListsWhatWasConfirmed) {
    Setting{'1', 85}.set("1");
    // Confirming twice must still leave 29 rows: the second list replaces the first instead of
    // being added to it.
    for (int turn = 0; turn < 2; ++turn) {
        whenOpen([](QDialog& window) { window.accept(); });
        setUpPrinter();
    }
    ASSERT_EQ(csResult().size(), 29);
    EXPECT_THAT(csResult()[0].values(), ElementsAre("PAGESETUPDLG", "紙張寬(Paper width)", "2100.00"));
    EXPECT_THAT(csResult()[16].values(), ElementsAre("DEVMODE", "紙張長(Paper length)", "2970.00"));
    EXPECT_THAT(csResult()[17].values(), ElementsAre("DEVMODE", "紙張寬(Paper width)", "210.00"));
}

struct SpreadsheetList : Printing {
    SpreadsheetList() {
        saved().title = "大安水電";
        saved().address.clear();
        // Two rows for K1 make a group with something to add up, the halves show where rounding
        // happens, and "=K2" must reach the sheet as text and not as a formula.
        job.rows = {billOf("K1", 1.5_d), billOf("K1", 2.5_d), billOf("=K2", 30)};
    }

    // Each column reads: kind, decimals, width, font code, size, spacing, caption, expression. An
    // S column is totalled, and its expression may be a field, rowno or a calculation.
    ListDefinition list{.cFldtype = {"C,0,  12,11,10, 1,客戶,ctmno", "X,0,    ,11,10, 1,序,rowno",
                                     "S,0,  14,22,10, 1,金額,round(price, 1)"},
                        .nLinetype = 3,
                        .nMidcol = 2,
                        .cFunction = "帳單",
                        .cHead = {"!五月"}};
};

TEST_F(SpreadsheetList, GroupsAndTotalsRoundEachRow) {
    // Groups on the first column, so a repeated K1 is left blank in its second row.
    list.cSubmark = 1;
    list.cSubtotprg = eprint_s;
    list.cEndprg = eprint_e;
    const QString file = eprint(list, job);
    EXPECT_EQ(desktop.opened, QStringList{file});
    // Cells keep 1.5 and 2.5, but the column has 0 decimals, so the sums add 2 and 3: the subtotal
    // is 5, not 4, and the total 35.
    EXPECT_THAT(test::workbookRows(file), ElementsAre("|大安水電", "列印日期:" + showDate(today()) + "/頁次:0", "|帳單",
                                                      "五月", "客戶|序|金額", "K1|1|1.5", "|2|2.5", "|小計:共   2 筆|5",
                                                      "=K2|3|30", "|小計:共   1 筆|30", "總計:共   3 筆||35"));
    // eprint clears these after the run, so a list that is used again needs them set anew;
    // cListprg, checked in a later test, stays.
    EXPECT_FALSE(list.cEndprg || list.cSubmark);
}

TEST_F(SpreadsheetList, FontCodesGiveFaceStyleAndSize) {
    // In the font code the first digit picks the face and the second the style: 12 is 標楷體 bold, 23
    // is 新細明體 italic. Neither digit of 45 exists, and size 00 gives the caption 11.
    list.cFldtype = {"C,0,  12,12,10, 1,客戶,ctmno", "C,0,  12,23,12, 1,序,rowno", "S,0,  14,45,00, 1,金額,price"};
    // Runs the list without eprint, so the formats can be read from the sheet in memory. Row 5
    // holds the captions and row 6 the first bill.
    ListRun run(list, job);
    run.write();
    const auto type = [&](int row, int column) {
        const report::CellFormat& format = run.sheet.at(row, column).format;
        return QString("%1 %2%3 %4")
            .arg(format.face)
            .arg(format.bold ? "粗" : "")
            .arg(format.italic ? "斜" : "")
            .arg(format.size);
    };
    EXPECT_EQ(type(1, 2), "標楷體 粗 18");
    EXPECT_EQ(type(2, 1), "標楷體  10");
    EXPECT_EQ(type(3, 2), "標楷體 粗 14");
    EXPECT_TRUE(run.sheet.at(4, 1).format.wrap);
    // The captions take any face or style that does not exist as the plain one; a row cell keeps its own type then.
    EXPECT_THAT((QStringList{type(5, 1), type(5, 2), type(5, 3)}),
                ElementsAre("標楷體 粗 10", "新細明體 斜 12", "標楷體  11"));
    EXPECT_THAT((QStringList{type(6, 1), type(6, 2), type(6, 3)}),
                ElementsAre("標楷體 粗 10", "新細明體 斜 12", "  0"));
}

TEST_F(SpreadsheetList, HooksChangeRowsAndEndTheList) {
    // The hook runs after each row is written. At the second, in sheet row 7, raising nrow skips
    // row 8, so the text lands in row 9 and the next line reports 10; cexitmark then ends the list
    // before the third bill.
    folder.write("prg/stop.js", "if (ncounter == 2) { nrow = nrow + 1; listdata(3, '#11,10,@止於' + row.price + "
                                "'##11,10,$9#'); listdata(1, '#11,10,@第' + nrow + '列#'); cexitmark = '1'; }");
    // Runs ahead of the first row and swaps the field for literal text, which the @ marks, so each
    // customer cell reads 改.
    list.cPlistprg = [](ListRun& run) { run.csavedata.replace("ctmno", "@改"); };
    list.cListprg = listProgram("stop");
    EXPECT_THAT(test::workbookRows(eprint(list, job)).mid(5),
                ElementsAre("改|1|1.5", "改|2|2.5", "", "止於2.5", "第10列"));
    EXPECT_TRUE(list.cListprg);
}

TEST_F(SpreadsheetList, AHookSeesTheColumnsAndTheirSums) {
    // Column arrays count from 0, so index 2 is the amount. asubsum starts again with each group
    // while atotsum runs on: 5/5 after K1, then 30/35.
    folder.write("prg/sub.js", "listdata(3, '#@#@#' + afstyle[2] + ',' + afsize[2] + ',@' + afcap[2] + aftype[2] + "
                               "afdec[2] + afcolwidth[2] + afspace[2] + '=' + asubsum[2] + '/' + atotsum[2] + '#')");
    list.cSubmark = 1;
    list.cSubtotprg = listProgram("sub");
    EXPECT_THAT(test::workbookRows(eprint(list, job)).mid(5),
                ElementsAre("K1|1|1.5", "|2|2.5", "||金額S0141=5/5", "=K2|3|30", "||金額S0141=30/35"));
}

TEST_F(SpreadsheetList, AMalformedColumnStopsBeforeAnythingIsWritten) {
    // The expression at the end is missing; the message quotes the faulty column, and the three
    // good ones before it do not lead to a partial file.
    list.cFldtype << "C,0,  12,11,10, 1,客戶";
    EXPECT_EQ(eprint(list, job), "");
    EXPECT_EQ(folder.messages(), Said{"欄位設定格式錯誤!C,0,  12,11,10, 1,客戶"});
    EXPECT_THAT(desktop.opened, IsEmpty());
}
