// The prints of the contact centre: one message, the messages of a period and the to-do items of a period.
#include "contact/screens.h"
#include "contact/todos.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "data/sa/employees.h"
#include "data/st/customers.h"
#include "framework/families/print.h"
#include "framework/form/registry.h"
#include "runtime/workstation.h"

namespace contact {
namespace {

using namespace ui;
using cr::svevent;
using cr::wkmsg;
using sa::sales;
using st::ctm;

// The body places the boxes on the window at once; the function it returns reads them later, when
// the report is wanted. That function holds references, so the window and its boxes must outlive
// it. The number is trimmed, so blanks around it do not make the comparison miss the message.
Gather oneMessage(PrintWindow& ask) {
    Box& number = ask.givenKey("留言單號", svevent.tradeno);
    return [&ask, &number]() -> rt::ReportJob {
        return {.layout = "rpsvevent",
                .rows = ask.database().rows(db::from(svevent).where(svevent.tradeno == number.text().trimmed())),
                .shape = &svevent};
    };
}

/// The first and the last message date that is stored.
std::pair<QDate, QDate> messageDates(db::Database& data) {
    // One ascending query serves both ends: its first row has the earliest date, and the first row
    // of the reversed query has the latest. With no message stored, both come back as null dates.
    const db::Query byDate = db::from(svevent).orderBy({svevent.tradedate});
    const auto dateOf = [&](const db::Query& query) {
        const auto row = data.first(query);
        return row ? (*row)[svevent.tradedate] : QDate();
    };
    return {dateOf(byDate), dateOf(byDate.reversed())};
}

Gather periodOfMessages(PrintWindow& ask) {
    // The period starts out as wide as the stored messages, so an unchanged window runs from the
    // earliest date to the latest.
    const auto [first, last] = messageDates(ask.database());
    Range& dates = ask.dates("查詢期間 從", first, last);
    // Codes that are not on file are not refused: their name stays blank, and they select nothing.
    Box& customer = ask.add(ask.getkey("客戶代號", Format::of(svevent.ctmno))
                                .picks(KeyRule{.window = "seekctm", .key = &ctm.ctmno, .acceptsUnknown = true}));
    Box& name = ask.text("客戶名稱", svevent.ctmname);
    ask.hint();
    // The code only looks up the name; the report itself selects by the name box. A blank code
    // returns early, which keeps a name that was typed by hand.
    customer.onLeave([&ask, &customer, &name] {
        if (customer.text().trimmed().isEmpty())
            return;
        const auto found = ask.database().find(ctm.ctmno, customer.text().trimmed());
        name.setValue(found ? (*found)[ctm.ctmname] : QString());
    });
    Box& staff = ask.add(ask.getkey("轉交人員", Format::of(svevent.salesno))
                             .picks(KeyRule{.window = "seeksales", .key = &sales.salesno, .acceptsUnknown = true}));
    ask.beside(ask.shownName("", staff, sales.salesname));
    ask.hint();
    Options& kind = ask.options("資料型態", {"結案", "未結", "全部"});
    return [&ask, &dates, &name, &staff, &kind]() -> rt::ReportJob {
        // The choices count from 1 in the order of the list: 1 (結案) gives Only, 2 (未結) gives Not,
        // and any other value, 3 (全部) among them, gives Either.
        const Closed closed = kind.chosen() == 1 ? Closed::Only : kind.chosen() == 2 ? Closed::Not : Closed::Either;
        return {.layout = "rpdaymsg",
                .rows = periodMessages(ask.database(), dates.first().date(), dates.last().date(), name.text(),
                                       staff.text(), closed),
                .variables = {{"ldBdate", dates.first()}, {"ldEdate", dates.last()}},
                .shape = &svevent};
    };
}

Gather periodOfTodos(PrintWindow& ask) {
    // No first date is proposed, since QDate() is null; the last one is today.
    Range& dates = ask.dates("待辦期間 從", QDate(), rt::today());
    Box& handler = ask.code("處理人員", "seeksales", sales.salesno);
    ask.beside(ask.shownName("", handler, sales.salesname));
    Box& subject = ask.text("待辦主旨", wkmsg.wksub);
    return [&ask, &dates, &handler, &subject]() -> rt::ReportJob {
        return {.layout = "rpdwkmsg",
                .rows = periodTodos(ask.database(), dates.first().date(), dates.last().date(), handler.text(),
                                    subject.text()),
                .variables = {{"ldBdate", dates.first()}, {"ldEdate", dates.last()}},
                .shape = &wkmsg};
    };
}

} // namespace

// The three functions are handed over uncalled; each one needs the PrintWindow that it is to fill.
void registerPrints() {
    declare(Print{"psvevent", "留言記錄列印", oneMessage, {}, true});
    declare(Print{"pdaymsg", "期間留言明細表", periodOfMessages, "I此期間內沒有資料"});
    declare(Print{"pdwkmsg", "期間待辦明細列印", periodOfTodos, "I無資料"});
}

} // namespace contact
