// The projects as the accounting side knows them. Saving a contract keeps its case, when the settings ask.
#pragma once

#include "platform/db/view.h"

namespace ga {

/// A project case.
struct Case : db::Table {
    Case() : Table("case") {}

    db::Text caseno{this, "caseno", 10};        // the contract's number
    db::Text casename{this, "casename", 20};    // the project's name, cut to this width
    db::Text remark{this, "remark", 30};        // unused
    db::Number delmark{this, "delmark", 1};     // unused
    db::Text psalesno{this, "psalesno", 10};    // unused
    db::Number budget{this, "budget", 15, 4};   // unused
    db::Number closemark{this, "closemark", 1}; // unused
    db::Date closedate{this, "closedate"};      // unused
    db::Text checkman{this, "checkman", 20};    // unused
    db::Memo memo{this, "memo"};                // name, address and contact of the project
    db::Date deldate{this, "deldate"};          // unused
    db::Date datadate{this, "datadate"};        // unused

    db::Tag casen{this, "casen", {caseno}};
};
extern const Case case_;

} // namespace ga
