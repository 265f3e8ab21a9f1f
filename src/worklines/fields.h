// The fields that quotations and contracts have in common, so that one set of rules and windows serves both.
//
//     inline const worklines::Fields quotationFields{quot, qitem, qitemi};
//
// Each struct takes its fields from the members of the same name; data/eg/quotation.h tells what they mean.
#pragma once

#include "platform/db/schema.h"

#include <array>

namespace worklines {

struct HeaderFields {
    template <std::derived_from<db::Table> Header>
    HeaderFields(const Header& t)
        : table(t), imaxno(t.imaxno), clsmark(t.clsmark), taxmark(t.taxmark), amount(t.amount), tax(t.tax),
          tamount(t.tamount), tradedate(t.tradedate), engename(t.engename), address(t.address), ctmno(t.ctmno),
          contact(t.contact), tel1(t.tel1), fax1(t.fax1), salesno(t.salesno), deptno(t.deptno), rem(t.rem) {}

    const db::Table& table;
    const db::Integer &imaxno, &clsmark;
    const db::Number &taxmark, &amount, &tax, &tamount;
    const db::Date& tradedate;
    const db::Text &engename, &address, &ctmno, &contact, &tel1, &fax1, &salesno, &deptno;
    const db::Memo& rem;
};

/// The path of a picture, and a note on it.
struct Attachment {
    const db::Text& path;
    const db::Text& note;
};

struct LineFields {
    template <std::derived_from<db::Table> Line>
    LineFields(const Line& t)
        : table(t), pkno(t.pkno), sortno(t.sortno), tradeqty(t.tradeqty), saleprice(t.saleprice), iqty(t.iqty),
          etname(t.etname), ekname(t.ekname), edname(t.edname), unitname(t.unitname),
          ddesc(t.ddesc), attachments{{{t.atfname1, t.atrem1},
                                       {t.atfname2, t.atrem2},
                                       {t.atfname3, t.atrem3},
                                       {t.atfname4, t.atrem4},
                                       {t.atfname5, t.atrem5},
                                       {t.atfname6, t.atrem6}}} {}

    const db::Table& table;
    const db::Integer& pkno;
    const db::Number &sortno, &tradeqty, &saleprice, &iqty;
    const db::Text &etname, &ekname, &edname, &unitname, &ddesc;
    std::array<Attachment, 6> attachments;
};

/// One of the values nA to nE of a quantity formula, and the name shown beside it.
struct Measure {
    const db::Text& name;
    const db::Number& value;
};
constexpr size_t measureCount = 5;

struct SubLineFields {
    template <std::derived_from<db::Table> SubLine>
    SubLineFields(const SubLine& t)
        : table(t), pkno(t.pkno), line_no(t.line_no), tradeqty(t.tradeqty), saleprice(t.saleprice), goodno(t.goodno),
          goodname(t.goodname), spec(t.spec), unit(t.unit), ddesc(t.ddesc),
          calfun(t.calfun), measures{{{t.aname, t.pquan1},
                                      {t.bname, t.pquan2},
                                      {t.cname, t.pquan3},
                                      {t.dname, t.pquan4},
                                      {t.ename, t.pquan5}}} {
        if constexpr (requires { t.cost; })
            cost = &t.cost;
    }

    const db::Table& table;
    const db::Integer& pkno;
    const db::Number &line_no, &tradeqty, &saleprice;
    const db::Text &goodno, &goodname, &spec, &unit, &ddesc, &calfun;
    std::array<Measure, measureCount> measures;
    const db::Number* cost = nullptr; ///< a contract's sub-lines have none
};

struct Fields {
    HeaderFields header;
    LineFields line;
    SubLineFields subLine;
    db::Columns notCopied; ///< fields that start blank on the copy of a line, such as what has been billed
};

} // namespace worklines
