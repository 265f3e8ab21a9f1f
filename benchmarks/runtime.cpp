// What drawing a document's number costs once ten years of daily counters have piled up, and what a start spends on
// bringing the site's layouts and scripts up to the program's.
// Links: test_folder
#include "harness/harness.h"

#include "data/eg/counters.h"
#include "runtime/numbering.h"
#include "runtime/site_copies.h"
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
}
