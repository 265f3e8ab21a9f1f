// The report panel, the range boxes and the print family.
#include "data/eg/codes.h"
#include "data/eg/quotation.h"
#include "framework/families/print.h"
#include "runtime/log.h"
#include "support/office/office.h"
#include "support/server/server.h"

#include <QContextMenuEvent>

using namespace eg;
using test::Screen;

namespace {

// Puts a list in place of the real report run, so that the tests can press a print screen's
// buttons and read back which output and export program were asked for. The panel added in the
// constructor calls the overridden run, which only appends to requests. The two ranges are made by
// member initialisers, hence before the panel is added and arrange is called. PrintScreen
// registers the class as precord, and the tests open it by that name.
class Recording : public ui::PrintWindow {
public:
    explicit Recording(const ui::Opening& opening) : PrintWindow(opening, "列印") {
        add(ui::pchoice_p(*this, [this](const rt::PrintRequest& request) { run(request); }));
        arrange();
    }

    ui::Range& period = dates("日期 從", quot.tradedate);
    ui::Range& sellers = codes("業務 從", "seekegsales", egsales.salesno);
    std::vector<std::pair<rt::Output, QString>> requests;

protected:
    void run(const rt::PrintRequest& request) override { requests.emplace_back(request.output, request.exportProgram); }
};

struct PrintScreen : testing::Test {
    PrintScreen() { ui::registerScreen<Recording>("precord"); }
    static Recording& of(const Screen& screen) { return static_cast<Recording&>(screen.form()); }

    test::Office office;
};

TEST_F(PrintScreen, EachButtonRunsTheReportInItsMode) {
    // Logging is switched on and prepared before the screen opens, since the last check reads the
    // log row that leaving the screen writes.
    rt::setting::logging.set("1");
    rt::prepareLog();
    Screen screen = office.open("precord");
    screen.press("印表列印").key(Qt::Key_V, Qt::AltModifier).press("報表轉檔").press("資料匯出");
    screen.press("goprnbtn").choose("檔案").press("goprnbtn");
    EXPECT_FALSE(screen.shows("執行程序"));
    screen.control("runbtn").show(); // as a site script may
    screen.press("執行程序");
    using enum rt::Output;
    // One entry for each press that runs something. Choosing 檔案 adds none itself: goprnbtn
    // previews before that choice and converts after it, while 執行程序 previews in spite of it.
    const decltype(Recording::requests) expected{{Printer, ""}, {Preview, ""}, {Convert, ""}, {Export, "ex_precord"},
                                                 {Preview, ""}, {Convert, ""}, {Preview, ""}};
    EXPECT_EQ(of(screen).requests, expected);

    EXPECT_FALSE(screen.press("結束離開").isOpen());
    EXPECT_EQ(office.stored(rt::syszqlog.tradeno, "離開列印")[rt::syszqlog.cmdname], "exitbtn");
}

TEST_F(PrintScreen, ARightClickOnPrintAsksForPagesFirst) {
    Screen screen = office.open("precord");
    // Set up before the click, because the chooser has to be answered while it is open. No request
    // may exist at that moment; closing it lets exactly one through.
    office.whenDialog([&](QWidget& chooser) {
        EXPECT_TRUE(of(screen).requests.empty());
        chooser.close(); // which means every page
    });
    EXPECT_EQ(of(screen.rightClick("印表列印")).requests.size(), 1);
}

TEST_F(PrintScreen, RightsAndSettingsTakeButtonsAwayFromTheStart) {
    rt::setting::rightsControl.set("1");
    rt::Setting{'1', 108}.set("!");
    rt::setRights(3, 3, "1101111111");
    Screen screen = office.openFromMenu("precord", {3, 3});
    EXPECT_FALSE(screen.shows("螢幕預視") || screen.shows("資料匯出"));
    EXPECT_TRUE(screen.shows("印表列印") && screen.shows("報表轉檔") && screen.shows("程式調整"));
    // A button taken away loses its shortcut too: Alt+V ran a preview in the first test and must
    // add no request here.
    EXPECT_TRUE(of(screen.key(Qt::Key_V, Qt::AltModifier).key(Qt::Key_E, Qt::AltModifier)).requests.empty());
}

TEST_F(PrintScreen, RangesOpenOnTheStoredEndsAndCopyTheirStart) {
    // Stored out of order, so that S1 and S3 can become the ends only by comparing the codes.
    for (const QString code : {"S2", "S3", "S1"})
        office.store(db::Row(egsales).set(egsales.salesno, code));
    Screen screen = office.open("precord");
    ui::Range& sellers = of(screen).sellers;
    EXPECT_EQ(of(screen).period.last(), QDate());
    EXPECT_EQ(sellers.first(), "S1");
    EXPECT_EQ(sellers.last(), "S3");

    screen.type("業務 從", "S9");
    EXPECT_EQ(office.messages(), QStringList{"此資料不在檔內"});
    screen.type("業務 從", "S2");
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, {}, {});
    QCoreApplication::sendEvent(sellers.xendno.label(), &rightClick);
    EXPECT_EQ(sellers.last(), "S2");
}

TEST_F(PrintScreen, ARangeOnTheServerAsksTheServer) {
    ui::FormSet& form = office.open("precord").form();
    // Builds a new range at each call, so the same code is tried first without a server and then
    // with one.
    const auto range = [&]() -> ui::Range& { return ui::pchoice_wOnServer(form, "業務 從", {}, egsales.salesno); };
    EXPECT_EQ(range().last(), "");
    EXPECT_EQ(office.messages(), QStringList{"通道無法建立,請重新進入"});

    if (!test::connectToServer())
        GTEST_SKIP() << "needs the PostgreSQL server";
    rt::server().run("create temporary table egsales (salesno varchar(10))");
    rt::server().run("insert into egsales values ('R2'), ('R1')");
    const ui::Range& sellers = range();
    EXPECT_EQ(sellers.first(), "R1");
    EXPECT_EQ(sellers.last(), "R2");
    EXPECT_TRUE(sellers.xendno.keyRule().exists("R2"));
    // Part of a key is not a key: R begins both stored codes and is still not found.
    EXPECT_FALSE(sellers.xendno.keyRule().exists("R"));
}

TEST_F(PrintScreen, ItReadsItsOpenersUnsavedRowsAndClosesWithIt) {
    db::Buffer lines(qitem);
    auto document = std::make_unique<ui::FormSet>(ui::Opening{.name = "document"}, "單據");
    document->use(lines);
    ui::FormSet& opener = ui::FormSet::launch(std::move(document));
    const Screen screen(opener.open("precord"));

    // Appended after the print screen opened, so the checks below show that it reads the opener's
    // rows when asked and not as they were at opening.
    lines.append(db::Row(qitem).set(qitem.edname, "配管"));
    EXPECT_EQ(of(screen).lentRows(qitem), lines.rows());
    EXPECT_EQ(of(screen).lentRecord(qitem)[qitem.edname], "配管");
    opener.release();
    EXPECT_FALSE(screen.isOpen());
}

} // namespace
