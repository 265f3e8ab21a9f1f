// What drawing a document's number costs once ten years of daily counters have piled up, what a start spends on
// bringing the site's layouts and scripts up to the program's, and how long the largest answer of the SMS gateway holds
// the window while its balance is picked out.
// Links: test_folder
#include "harness/harness.h"

#include "data/eg/counters.h"
#include "runtime/numbering.h"
#include "runtime/site_copies.h"
#include "runtime/sms.h"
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
    const Trial draw = timed([] { rt::getbotn(egqseqno.seqno, {}, rt::Draw::Take, {"20230615", 2}); });
    compare("number_after_ten_years_to_one_row", 3, draw, timed(writeOneRow));
    // Every copy is read and fingerprinted, and none needs writing: the folder as every start but the first finds it.
    compare("site_copies_at_start_to_one_row", 10, timed(rt::updateSiteCopies), timed(writeOneRow));

    // Answers of the most that the gateway's reading takes, 16 MB: tags, and filler after the balance.
    constexpr qsizetype most = 16 << 20;
    for (const auto& [name, answer] :
         {std::pair{"tags", "<b>AccountPoint=152</b>" + QByteArray("<br>").repeated(most / 4 - 6)},
          {"filler", "AccountPoint=152" + QByteArray(most - 16, 'x')}}) {
        Seconds slowest{};
        for (int trial = 0; trial < 5; ++trial)
            slowest = std::max(slowest, timeOf([&] { rt::smsBalance(answer); }));
        report(std::string("sms_balance_of_16_mb_of_") + name + "_ms", slowest.count() * 1000, 100);
    }
}
