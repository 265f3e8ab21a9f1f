// The analysis reports: whether a statistic or a project's cost grows with the firm, and what the ranked
// statistics add to the bare statement that groups the same rows.
// Links: test_office test_data analysis Qt6::Sql
#include "harness/firm.h"

#include "analysis/jobcost.h"
#include "analysis/ranking.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/quotation.h"
#include "data/sa/wages.h"
#include "data/st/purchases.h"
#include "platform/db/engine/connection.h"
#include "platform/report/pages.h"

using namespace eg;
using analysis::Ranked;
using bench::codeOf;

namespace {

/// The documents of June 2024; all others are older.
constexpr int recent = 100;
// Both dates steer fill: June documents start from june, and the rest share the single day older,
// which lies outside the range that statistic asks for.
const QDate june(2024, 6, 1), older(2020, 1, 1);
// The index i % 8 deals these out evenly, so 100,000 documents give 12,500 to each entry, the
// empty one included.
const QString types[] = {"水電", "油漆", "木作", "泥作", "弱電", "空調", "消防", ""};

/// Every document has one line or material; the first `recent` are of June. Project 7 has purchases, wages and bills
/// of its own, and every other project one of each.
void fill(db::Transaction& transaction, int documents) {
    // The documents are the same from run to run, since each value comes from i by a remainder.
    // The count should be above 7, or projectCost finds no project 7.
    for (int i = 0; i < documents; ++i) {
        const QString project = codeOf('E', i), quotation = codeOf('Q', i), type = types[i % 8];
        // The remainder by 28 keeps June documents between the 1st and the 28th. However many
        // documents are asked for, June holds the same first 100, so a bigger firm adds rows that
        // the June statistics must pass over, not rows that they count.
        const QDate date = i < recent ? june.addDays(i % 28) : older;
        // At most 500 owners and 20 salespeople share the documents. Among the 100 of June that
        // makes 100 different owners, but five documents to each salesperson.
        const QString owner = codeOf('K', i % 500), salesperson = codeOf('S', i % 20);
        transaction.insert(db::Row(quot)
                               .set(quot.quotno, quotation)
                               .set(quot.tradedate, date)
                               .set(quot.ctmno, owner)
                               .set(quot.taxmark, 1 + i % 3));
        transaction.insert(db::Row(qitem)
                               .set(qitem.quotno, quotation)
                               .set(qitem.pkno, 1)
                               .set(qitem.etname, type)
                               .set(qitem.tradeqty, 3)
                               .set(qitem.saleprice, 1000 + i % 97));
        transaction.insert(db::Row(cont1)
                               .set(cont1.engeno, project)
                               .set(cont1.tradedate, date)
                               .set(cont1.ctmno, owner)
                               .set(cont1.salesno, salesperson)
                               .set(cont1.taxmark, 1 + i % 3)
                               .set(cont1.amount, 3000 + i % 97)
                               .set(cont1.tamount, 3150 + i % 97));
        transaction.insert(db::Row(citem)
                               .set(citem.engeno, project)
                               .set(citem.pkno, 1)
                               .set(citem.etname, type)
                               .set(citem.tradeqty, 2.5_d)
                               .set(citem.saleprice, 1000 + i % 89));
        transaction.insert(db::Row(citemi)
                               .set(citemi.engeno, project)
                               .set(citemi.pkno, 1)
                               .set(citemi.goodno, codeOf('G', i % 300))
                               .set(citemi.tradedate, date)
                               .set(citemi.tradeqty, 4)
                               .set(citemi.saleprice, 25));
        // Project 7 gets 20 slips whatever the size of the firm, so its cost sheet has the same
        // content in a small firm and a large one, and a difference in time comes from the other
        // projects' rows.
        const int slips = i == 7 ? 20 : 1;
        for (int slip = 0; slip < slips; ++slip) {
            // Twenty numbers are set aside for each project, so none repeats: project 7 takes 140
            // to 159 and project 8 starts at 160. The purchase, the wage row and the bill of one
            // slip share the number, each in its own table.
            const QString number = codeOf('P', i * 20 + slip);
            transaction.insert(db::Row(st::inp)
                                   .set(st::inp.tradeno, number)
                                   .set(st::inp.supno, codeOf('F', slip % 5))
                                   .set(st::inp.engeno, project)
                                   .set(st::inp.amount, 1000)
                                   .set(st::inp.tax, 50)
                                   .set(st::inp.tamount, 1050));
            // Five lines on each of its 20 slips give project 7 a hundred purchase lines, against
            // one for any other project.
            for (int line = 1; line <= (i == 7 ? 5 : 1); ++line)
                transaction.insert(db::Row(st::ipitem)
                                       .set(st::ipitem.tradeno, number)
                                       .set(st::ipitem.supno, codeOf('F', slip % 5))
                                       .set(st::ipitem.line_no, line)
                                       .set(st::ipitem.tradeqty, 1)
                                       .set(st::ipitem.saleprice, 200));
            transaction.insert(db::Row(sa::qtitem)
                                   .set(sa::qtitem.tradeno, number)
                                   .set(sa::qtitem.salesno, codeOf('W', slip % 4))
                                   .set(sa::qtitem.engeno, project)
                                   .set(sa::qtitem.tradeqty, 1.5_d)
                                   .set(sa::qtitem.saleprice, 1800));
            transaction.insert(db::Row(debt)
                                   .set(debt.debtno, number)
                                   .set(debt.engeno, project)
                                   .set(debt.price, 2000)
                                   .set(debt.moneypay, 1500));
        }
    }
}

/// Throws when the work found nothing, so that a fault is not timed as speed.
void expectRows(const db::Rows& rows) {
    if (rows.empty())
        throw Error("the report found no rows");
}

// The kind of statistic is captured by value because the work runs later, after this function has
// returned.
bench::Trial statistic(Ranked which) {
    return bench::timed([which] {
        // The range runs from 1 June to 1 July. The fill puts nothing on 1 July, so the result
        // does not depend on whether the end day counts.
        const analysis::RankingSelection june2024{.dates = {june, june.addMonths(1)}};
        expectRows(analysis::ranking(rt::database(), which, june2024).rows);
    });
}

// Project 7 is asked for because it alone has many slips. A missing sheet, or one with fewer rows
// than the project has slips, fails the trial.
bench::Trial projectCost() {
    return bench::timed([] {
        const auto job = analysis::projectCost(rt::database(), codeOf('E', 7), {});
        if (!job || job->rows.size() < 20)
            throw Error("the project's cost sheet is short");
    });
}

/// Every contract line, ranked and laid out on pages, against the statement that groups them.
void compareWithBareGrouping() {
    // Both trials run on this one firm, so the report and the statement work over the same
    // contract lines.
    const bench::Firm firm([](db::Transaction& transaction) { fill(transaction, 100'000); });
    const auto printed = firm.trial(bench::timed([] {
        // The selection is left empty here, without the June range that statistic sets, so that
        // the report covers what the bare statement covers.
        const rt::ReportJob job = analysis::ranking(rt::database(), Ranked::ContractTypes, {});
        expectRows(job.rows);
        // Laying out the pages belongs to the timed work: the ratio is for the whole printed
        // report, not just for its query.
        rt::layOut(job);
    }));
    const auto bare = firm.trial(bench::timed([] {
        int groups = 0;
        // The callback counts the groups and does nothing else with them, which keeps the
        // program's own work on this side close to nothing.
        rt::database().connection().select(
            {"SELECT citem.etname, count(*), sum(citem.tradeqty * citem.saleprice) FROM citem JOIN cont1 ON "
             "cont1.engeno = citem.engeno GROUP BY citem.etname",
             {}},
            [&](const db::StoredRow&) { ++groups; });
        if (groups == 0)
            throw Error("the statement grouped no rows");
    }));
    bench::compare("ranked_statistic_100000_to_bare_grouping", 2, printed, bare, 9);
}

} // namespace

// The growth trials share one recipe for a firm, which takes the number of documents. The
// comparison with the bare statement comes last and builds a firm of its own.
void bench::measure() {
    prepareScreens();
    const Growth documents(
        [](int count) { return Firm([=](db::Transaction& transaction) { fill(transaction, count); }); });
    documents.compare("statistic_quotation_types", statistic(Ranked::QuotationTypes));
    documents.compare("statistic_contract_types", statistic(Ranked::ContractTypes));
    documents.compare("statistic_owners", statistic(Ranked::Owners));
    documents.compare("statistic_salespeople", statistic(Ranked::Salespeople));
    documents.compare("statistic_goods", statistic(Ranked::Goods));
    documents.compare("project_cost", projectCost());
    compareWithBareGrouping();
}
