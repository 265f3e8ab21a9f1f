// What every start, screen and save pays to the runtime.
// Links: test_folder
#include "harness/harness.h"

#include "data/eg/counters.h"
#include "runtime/numbering.h"
#include "runtime/scripts.h"
#include "support/folder/folder.h"

using eg::egqseqno;

namespace {

/// The least that a save can be.
void writeOneRow() {
    db::Transaction transaction(rt::database());
    transaction.insert(db::Row(eg::cseqno).set(eg::cseqno.seqno, "1"));
    transaction.commit();
}

db::Rows tenYearsOfDays() {
    db::Rows rows;
    for (QDate day(2014, 1, 1); day.year() < 2024; day = day.addDays(1))
        rows.push_back(db::Row(egqseqno).set(egqseqno.seqno, day.toString("yyyyMMdd") + "05"));
    return rows;
}

} // namespace

void bench::measure() {
    test::ProgramFolder folder;
    folder.store(tenYearsOfDays());
    const QString script = folder.write("prg/scr_site.js", "getmark(201, 1);");
    const Trial oneRow = timed(writeOneRow);

    compare("number_after_ten_years_to_one_row", 3, timed([] {
                rt::getbotn(egqseqno.seqno, {}, rt::Draw::Take, {"20230615", 2});
            }),
            oneRow);

    const auto milliseconds = [](const std::function<void()>& work) {
        Seconds best = Seconds::max();
        for (int run = 0; run < 11; ++run)
            best = std::min(best, timeOf(work));
        return best.count() * 1000;
    };
    report("start_up_ms", milliseconds([&] { folder.restart(); }), 100);
    report("screen_script_ms", milliseconds([&] { rt::runScript(script); }), 20);
    report("ten_thousand_setting_reads_ms", milliseconds([] {
               for (int read = 0; read < 10'000; ++read)
                   rt::setting::amountDecimals.number();
           }),
           30);
}
