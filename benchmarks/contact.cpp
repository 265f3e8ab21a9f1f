// The boards of open messages and to-do items must open as fast with 100,000 of each as with 1,000, and the watch on
// the telephone host, ticking once a second in the clerk's event loop, must cost little more than reading its table.
// As in a firm that has kept its messages for years, all but the latest few hundred are closed.
#include "harness/firm.h"

#include "contact/numbers.h"
#include "contact/poller.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "platform/files/dbf.h"
#include "runtime/telephone.h"
#include "runtime/workstation.h"

#include <QTemporaryDir>

using cr::svevent;
using cr::wkmsg;

namespace {

constexpr int statusRows = 1'000;
constexpr int stillOpen = 300;

bench::Firm firmWith(int count) {
    return bench::Firm([=](db::Transaction& transaction) {
        const QDate first(2024, 1, 1);
        for (int serial = 0; serial < count; ++serial) {
            const QDate day = first.addDays(serial * 700 / count);
            const int closed = serial < count - stillOpen ? 1 : 0;
            const QString time = QString::asprintf("%02d:%02d", serial / 60 % 24, serial % 60);
            transaction.insert(db::Row(svevent)
                                   .set(svevent.tradeno, bench::codeOf('M', serial))
                                   .set(svevent.tradedate, day)
                                   .set(svevent.tradetime, time)
                                   .set(svevent.ctmname, QString("客戶%1").arg(serial % 997))
                                   .set(svevent.tel, QString("02-%1").arg(serial, 8, 10, QChar(u'0')))
                                   .set(svevent.askmemo, serial % 3 ? "請回電" : "未接來電")
                                   .set(svevent.impmark, serial % 10)
                                   .set(svevent.clsmark, closed));
            transaction.insert(db::Row(wkmsg)
                                   .set(wkmsg.tradeno, bench::codeOf('T', serial))
                                   .set(wkmsg.tradedate, day)
                                   .set(wkmsg.tradetime, time + ":00")
                                   .set(wkmsg.wksub, QString("待辦%1").arg(serial % 991))
                                   .set(wkmsg.wkmemo, "複驗配管")
                                   .set(wkmsg.impmark, serial % 10)
                                   .set(wkmsg.okmark, closed));
        }
    });
}

/// The host's status table: rows of other extensions, and the one call that waits for this workstation at its end.
QString writeStatusTable(const QTemporaryDir& folder) {
    using Type = files::DbfField::Type;
    files::DbfTable table{
        {{"callid", Type::Text, 20}, {"telidno", Type::Text, 5}, {"wstatus", Type::Text, 1}, {"datem", Type::Text, 14}},
        {}};
    for (int row = 0; row < statusRows; ++row)
        table.rows.push_back({QString("09%1").arg(row, 8, 10, QChar(u'0')), row == statusRows - 1 ? "201" : "301",
                              QString(row % 2 ? "1" : "2"),
                              QString("2024030514%1").arg(row % 10000, 4, 10, QChar(u'0'))});
    const QString path = folder.filePath("fstatus.dbf");
    files::writeDbf(path, table);
    return folder.path() + "/";
}

void visit(const QString& name) {
    ui::FormSet& window = ui::FormSet::launch(ui::create({.name = name}));
    window.grab();
    window.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// One tick of the watch, in telephone-host mode, with a call waiting for the extension.
bench::Seconds tick(const QString& folder) {
    rt::setting::callerIdMode.set("1");
    contact::setting::hostFolder.set(folder);
    rt::user().extension = "201";
    contact::Poller poller(rt::database(), {.popUp = {}, .panel = [](const QString&, const QString&) {}, .answer = {}},
                           nullptr);
    poller.tick(); // the call comes
    return bench::timeOf([&] { poller.tick(); });
}

} // namespace

void bench::measure() {
    prepareScreens();
    const QTemporaryDir host;
    const QString folder = writeStatusTable(host);
    const Growth office(firmWith);
    office.compare("message_board", timed([] { visit("registry"); }));
    office.compare("todo_board", timed([] { visit("wkregistry"); }));
    office.compare("host_tick", [&] { return tick(folder); });
    const Firm small = firmWith(1'000);
    bench::compare("host_tick_to_bare_read", 2.0, small.trial([&] { return tick(folder); }),
                   small.trial(timed([&] { files::readDbf(folder + "fstatus.dbf"); })));
}
