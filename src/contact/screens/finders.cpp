// The windows that find messages and to-do items: their number pickers, queries, result lists and browses, and the
// history of a customer's messages.
#include "contact/screens.h"
#include "contact/screens/records.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "data/sa/employees.h"
#include "data/st/customers.h"
#include "framework/controls/button.h"
#include "framework/families/browse.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"

namespace contact {
namespace {

using namespace ui;
using cr::svevent;
using cr::wkmsg;
using sa::sales;
using st::ctm;

/// The first characters of a memo, trimmed, for a column of a list.
Cell memoStart(const QString& header, const db::Column& memo, int characters, int places) {
    // The two numbers limit different things: with 100 and 24, a memo of 300 characters gives the
    // cell its first 100 in a column 24 places wide. The column is captured by reference and read
    // later, whenever a row is asked for its value, so it must outlive the cell; a temporary
    // passed here would leave a dangling reference.
    return Cell(header, Format::text(characters),
                [&memo, characters](const db::Row& row) {
                    // Trimming comes before the cut, so that leading blanks do not use up the
                    // characters: with a limit of 3, two blanks and "abcd" give "abc".
                    return Value(row.value(memo).toString().trimmed().left(characters));
                })
        .places(places);
}

// The windows are tied together by name strings alone: svevsfmt picks its number through
// seeksvevent and lists its finds in looksvev, while the message entry asks for svevsfmt and
// looksvevbrs. A name changed here must change in those places too.
void declareMessageFinders() {
    declare(PickList{
        .name = "seeksvevent",
        .caption = "留言資料查詢視窗",
        .rows = cr::svevent_sv,
        .cells =
            [] {
                return Cells{{"留言單號", svevent.tradeno},
                             Cell("留言名稱", svevent.ctmname).places(20),
                             {"電話", svevent.tel},
                             {"轉交人員", svevent.salesno},
                             staffName("人員名稱", svevent.salesno),
                             {"留言日期", svevent.tradedate},
                             {"留言時間", svevent.tradetime}};
            },
    });
    // No rows are declared here, because the query svevsfmt names this window as its list and
    // fills it with what it found.
    declare(PickList{
        .name = "looksvev",
        .caption = "留言記錄資料瀏覽視窗",
        .cells =
            [] {
                return Cells{{"留言單號", svevent.tradeno},
                             {"留言日期", svevent.tradedate},
                             {"留言時間", svevent.tradetime},
                             Cell("客戶名稱", svevent.ctmname).places(16),
                             {"電話", svevent.tel},
                             {"轉交人員", svevent.salesno},
                             memoStart("問題", svevent.askmemo, 100, 24)};
            },
        .onQuit = Nothing::Blank,
    });
    // One criterion at a time; the texts are found as they are typed, wherever they stand, and the list always shows,
    // empty or with one row.
    declare(Query{
        .name = "svevsfmt",
        .caption = "留言記錄查詢視窗",
        .key = svevent.tradeno,
        .criteria =
            [](QueryWindow& ask) {
                Criterion& number = ask.code("留言單號", "seeksvevent");
                // Compared as a whole code, unlike the two texts below. The picker hands back
                // ctm.ctmno, the customer's own key, which is what svevent.ctmno is compared with.
                Criterion& customer = ask.equal("客戶代號", svevent.ctmno).picks("seekctm", ctm.ctmno);
                Criterion& name = ask.containingExactly("客戶名稱", svevent.ctmname);
                Criterion& phone = ask.containingExactly("電話", svevent.tel);
                // The criteria are kept as references just for this call; one added above must
                // also be named here to fall under the rule.
                ask.oneAtATime({number, customer, name, phone});
            },
        .list = "looksvev",
        .search = Query::Search::AllGiven,
        .order = {svevent.tradeno},
        .alwaysLists = true,
        .onQuit = Nothing::Blank,
    });
    declare(Browse{
        .name = "looksvevbrs",
        .caption = "留言記錄資料瀏覽",
        .rows = db::from(svevent),
        .cells =
            [] {
                // The rows come from svevent alone, so the staff name is a computed cell and is
                // missing from the sorts below, which name only columns of that table.
                return Cells{{"留言單號", svevent.tradeno},
                             {"留言日期", svevent.tradedate},
                             Cell("客戶名稱", svevent.ctmname).places(20),
                             {"電話", svevent.tel},
                             {"轉交人員", svevent.salesno},
                             staffName("人員名稱", svevent.salesno)};
            },
        .sorts = {{"留言單號", svevent.tradeno},
                  {"留言日期", svevent.tradedate},
                  {"客戶名稱", svevent.ctmname},
                  {"轉交人員", svevent.salesno}},
        .remembers = Remembers::Record,
        .onQuit = Nothing::Blank,
    });
    // Only looked at: it has no OK.
    declare(PickList{
        .name = "looksvev1",
        .caption = "歷史客服記錄瀏覽視窗",
        .cells =
            [] {
                // The caller supplies the rows, as history() of the addmsg window does with the
                // messages of one customer or supplier. Message and reply stand side by side, each
                // cut to 150 characters in 30 places.
                return Cells{{"留言日期", svevent.tradedate},
                             {"留言時間", svevent.tradetime},
                             memoStart("留言", svevent.askmemo, 150, 30),
                             {"回覆日期", svevent.svokdate},
                             {"轉交人員", svevent.salesno},
                             memoStart("回覆", svevent.wksos, 150, 30)};
            },
        .pickingColumns = 0,
        .setUp =
            [](PickListWindow& window) {
                // The button is looked up by its object name, so another name there would leave it
                // visible; a window without such a button is left as it is.
                if (auto* sure = window.findChild<Button*>("surebtn"))
                    sure->hide();
            },
    });
}

// Follows the same chain as the messages: the query wkmsgsfmt picks through seekwkmsg and lists in
// lookwkmsg, and the to-do entry opens that query and the browse lookwkmsgbrs by name.
void declareTodoFinders() {
    declare(PickList{
        .name = "seekwkmsg",
        .caption = "客戶待辦選擇視窗",
        .rows = cr::wkmsg_sv,
        .cells =
            [] {
                return Cells{{"待辦單號", wkmsg.tradeno},
                             {"建檔日期", wkmsg.tradedate},
                             Cell("待辦主旨", wkmsg.wksub).places(30),
                             {"建檔人員", wkmsg.tsalesno}};
            },
    });
    declare(PickList{
        .name = "lookwkmsg",
        .caption = "待辦事項資料瀏覽視窗",
        .cells =
            [] {
                // The person shown here is tsalesno, who entered the item; the browse below shows
                // salesno, who handles it, so the two windows may name different people for one
                // item.
                return Cells{{"待辦單號", wkmsg.tradeno},
                             {"待辦日期", wkmsg.tradedate},
                             Cell("待辦主旨", wkmsg.wksub).places(30),
                             {"建檔人員", wkmsg.tsalesno},
                             staffName("人員名稱", wkmsg.tsalesno)};
            },
        .onQuit = Nothing::Blank,
    });
    declare(Query{
        .name = "wkmsgsfmt",
        .caption = "待辦事項查詢視窗",
        .key = wkmsg.tradeno,
        .criteria =
            [](QueryWindow& ask) {
                Criterion& number = ask.code("待辦單號", "seekwkmsg");
                Criterion& creator = ask.equal("建檔人員", wkmsg.tsalesno).picks("seeksales", sales.salesno);
                Criterion& subject = ask.containingExactly("待辦主旨", wkmsg.wksub);
                // Searches the whole stored memo, whereas the browse shows only its first 100
                // characters, so a find may rest on words that the column does not show.
                Criterion& content = ask.containingExactly("待辦內容", wkmsg.wkmemo);
                ask.oneAtATime({number, creator, subject, content});
            },
        .list = "lookwkmsg",
        .search = Query::Search::AllGiven,
        .order = {wkmsg.tradeno},
        .alwaysLists = true,
        .onQuit = Nothing::Blank,
    });
    // The employees are joined so that the name can be sorted by as well as shown. The left join
    // keeps an item whose salesno is blank or matches no employee, with no name beside it; an
    // inner join would drop it from the browse.
    declare(Browse{
        .name = "lookwkmsgbrs",
        .caption = "待辦事項記錄資料瀏覽",
        .rows = db::from(wkmsg).leftJoin(sales, db::same(sales.salesno, wkmsg.salesno)),
        .cells =
            [] {
                return Cells{{"待辦單號", wkmsg.tradeno},
                             {"建檔日期", wkmsg.tradedate},
                             {"處理人員", wkmsg.salesno},
                             {"人員名稱", sales.salesname},
                             Cell("待辦主旨", wkmsg.wksub).places(24),
                             memoStart("處理說明", wkmsg.wkmemo, 100, 24),
                             {"結案日期", wkmsg.okdate}};
            },
        .sorts = {{"待辦單號", wkmsg.tradeno},
                  {"建檔日期", wkmsg.tradedate},
                  {"處理人員", wkmsg.salesno},
                  {"人員名稱", sales.salesname},
                  {"結案日期", wkmsg.okdate}},
        .remembers = Remembers::Record,
        .onQuit = Nothing::Blank,
    });
}

} // namespace

// Neither call uses a result of the other, since the windows refer to one another only by name.
void registerFinders() {
    declareMessageFinders();
    declareTodoFinders();
}

} // namespace contact
