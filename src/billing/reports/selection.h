// What the period reports of bills and receipts select by.
#pragma once

#include "platform/db/criteria.h"
#include "platform/report/data.h"

namespace billing {

// Holds the three ranges that the period reports share and puts them to two uses: on() makes them
// a condition on whichever table's columns the caller names, and variables() passes the same
// bounds to the layout.
struct Selection {
    db::Span dates;
    db::Span projects;
    db::Span customers;

    db::Condition on(const db::Column& date, const db::Column& project, const db::Column& customer) const {
        return db::within(date, dates) && db::within(project, projects) && db::within(customer, customers);
    }
    report::Variables variables() const {
        return {{"ldBday", dates.first},    {"ldEday", dates.last},        {"lxBeginno", projects.first},
                {"lxEndno", projects.last}, {"lcBctmno", customers.first}, {"lcEctmno", customers.last}};
    }
};

} // namespace billing
