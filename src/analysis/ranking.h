// The ranked statistics: quotation and contract business added up per engineering type, owner, salesperson or
// goods item, ordered by descending amount and numbered 1, 2, 3 and so on.
//
// The five share one build; a member differs only in the rows it reads, its group key, its filters and the names
// of a few fields (see `Ranked`). Amounts are counted with or without tax by `statisticsWithTax` and rounded per
// line to the amount decimals.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace analysis {

enum class Ranked {
    QuotationTypes, ///< pqtot: quotation work lines per engineering type
    ContractTypes,  ///< pconttot: contract work lines per engineering type
    Owners,         ///< pctmtotc: contracts per owner
    Salespeople,    ///< psalestot: contracts per salesperson
    Goods,          ///< ptcitemi: contract materials per goods item
};

/// What the rows must meet. A blank start or end of a range sets no bound on that side; a blank code sets no filter.
/// A member reads only the criteria of its own screen.
struct RankingSelection {
    db::Span dates;
    db::Span owners;
    db::Span types;       ///< engineering types
    db::Span salespeople; ///< contracts and goods only
    db::Span goods;
    QString salesperson;
    QString department;
    QString project;
    int progress = 0;           ///< `egflag` or `pauseflag` wanted; 0 for all
    std::optional<int> closing; ///< `clsmark` wanted; none for both
};

/// The group rows in rank order, for the layout of the member. Without rows when nothing passes the filters.
rt::ReportJob ranking(db::Database& database, Ranked which, const RankingSelection& selection);

/// The layout of each member, which is also the form set's name with "rp" in front.
QString layoutOf(Ranked which);

} // namespace analysis
