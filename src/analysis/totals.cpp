/*
 * Adds up contracts, purchase slips and bills into one row per project. Three passes over the
 * database fill a map keyed by project code, and a last loop derives paid out, surplus and ratio
 * from the finished sums, so it must come after them. The category names handed in decide which
 * column a slip feeds: quantity columns take each line's quantity, amount columns take the slip's
 * total once. Columns are identified by the addresses of the members of one shared table object.
 */
#include "analysis/totals.h"

#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/st/purchases.h"
#include "data/st/references.h"
#include "runtime/settings.h"
#include "worklines/listing.h"

namespace analysis {
namespace {

using eg::cont1;
using eg::debt;
using st::inp;
using st::ipitem;

// The shape of a result row. There must be a single object with static lifetime: columnOf and
// isQuantity compare the addresses of its members, and the finished job keeps a pointer to it.
const struct ProjectTotal : db::Table {
    ProjectTotal() : Table("ptcontexl") {}
    db::Text contact{this, "contact", 20};
    db::Text engeno{this, "engeno", 20};
    db::Text engename{this, "engename", 40};
    db::Number qty1{this, "qty1", 14, 4};
    db::Number qty2{this, "qty2", 14, 4};
    db::Number qty3{this, "qty3", 14, 4};
    db::Number qty4{this, "qty4", 14, 4};
    db::Number amount1{this, "amount1", 14, 4};
    db::Number amount2{this, "amount2", 14, 4}; // the contract's total
    db::Number amount3{this, "amount3", 14, 4}; // billed
    db::Number amount4{this, "amount4", 14, 4};
    db::Number amount5{this, "amount5", 14, 4};
    db::Number amount6{this, "amount6", 14, 4};
    db::Number amount7{this, "amount7", 14, 4};
    db::Number amount8{this, "amount8", 14, 4};   // slips of categories that no property names
    db::Number amount9{this, "amount9", 14, 4};   // paid out: amount4 to amount8
    db::Number amount10{this, "amount10", 14, 4}; // surplus, or advance when negative: amount3 - amount9
    db::Number persent{this, "persent", 14, 4};   // amount10 / amount2
} projectTotal;

/// The column that each property feeds, in the order of CategoryColumns::properties.
const std::array<const db::Number*, 18>& columnOf() {
    // Matched by index with the category names, so both lists must change together. A repeated
    // pointer pools several categories in one column: four entries lead to amount4.
    static const std::array<const db::Number*, 18> columns{
        &projectTotal.qty1,    &projectTotal.qty2,    &projectTotal.qty2,    &projectTotal.qty3,
        &projectTotal.qty4,    &projectTotal.amount1, &projectTotal.amount4, &projectTotal.amount4,
        &projectTotal.amount4, &projectTotal.amount4, &projectTotal.amount5, &projectTotal.amount5,
        &projectTotal.amount5, &projectTotal.amount5, &projectTotal.amount6, &projectTotal.amount6,
        &projectTotal.amount6, &projectTotal.amount7};
    return columns;
}

bool isQuantity(const db::Number* column) {
    return column == &projectTotal.qty1 || column == &projectTotal.qty2 || column == &projectTotal.qty3 ||
           column == &projectTotal.qty4;
}

/// The columns whose properties name the category, each once.
std::vector<const db::Number*> columnsNaming(const QString& category, const CategoryColumns& columns) {
    std::vector<const db::Number*> named;
    // Unset names are blank too, so without this test a slip with no category name would match
    // every one of them.
    if (category.isEmpty())
        return named;
    // A category named by two properties of amount4 is listed once, so its total isn't doubled.
    // One named for both qty2 and amount4 yields both columns. The caller passes the category
    // already trimmed.
    for (std::size_t index = 0; index < columns.names.size(); ++index)
        if (columns.names[index].trimmed() == category && std::ranges::find(named, columnOf()[index]) == named.end())
            named.push_back(columnOf()[index]);
    return named;
}

} // namespace

rt::ReportJob projectTotals(db::Database& database, const db::Span& projects, const CategoryColumns& columns) {
    const rt::Decimals decimals = rt::decimals();
    std::map<Value, db::Row> totals; // Value orders text as the database does
    // Creates the row the first time a project turns up in any of the three passes. A project with
    // slips or bills but no contract therefore still gets a row, with a contract total of zero.
    // References into a std::map stay valid as more rows are added.
    const auto rowOf = [&](const QString& project) -> db::Row& {
        return totals.try_emplace(Value(project), db::Row(projectTotal).set(projectTotal.engeno, project))
            .first->second;
    };

    for (const db::Row& contract : database.rows(db::from(cont1).where(db::within(cont1.engeno, projects)))) {
        db::Row& row = rowOf(contract[cont1.engeno]);
        row.set(projectTotal.engename, contract[cont1.engename])
            .set(projectTotal.contact, contract[cont1.contact])
            .add(projectTotal.amount2, contract[cont1.tamount]);
    }

    worklines::Names categoryName(database, st::tkind.tkindname, st::tkind.tkindno);
    const db::Query lines = db::from(ipitem)
                                .join(inp, db::same(inp.tradeno, ipitem.tradeno))
                                .where(db::within(inp.engeno, projects))
                                .orderBy({ipitem.tradeno});
    std::set<db::RowId> counted; // each slip's total once
    for (const db::Row& line : database.rows(lines)) {
        // The properties hold category names, not codes, so the slip's code is first translated
        // into its name.
        const QString category = categoryName(st::tkind.tkindno.fitted(line[inp.tkindno]).text()).trimmed();
        const std::vector<const db::Number*> named = columnsNaming(category, columns);
        db::Row& row = rowOf(line[inp.engeno]);
        // Runs for every line, before the check below that lets a slip through only once. Each
        // quantity is rounded before it is added.
        for (const db::Number* column : named)
            if (isQuantity(column))
                row.add(*column, line[ipitem.tradeqty].rounded(decimals.quantity));
        const std::optional<db::Row> slip = database.find(inp.tradeno, line[ipitem.tradeno]);
        // The query returns one row per line, so a slip of three lines with a total of 1000 would
        // otherwise add 3000.
        if (!slip || !counted.insert(slip->id()).second)
            continue;
        const Decimal total = (*slip)[inp.tamount].rounded(decimals.amount);
        // Only a category that names no column goes here. One that names just a quantity column
        // adds to no amount.
        if (named.empty())
            row.add(projectTotal.amount8, total);
        for (const db::Number* column : named)
            if (!isQuantity(column))
                row.add(*column, total);
    }

    for (const db::Row& bill : database.rows(db::from(debt).where(db::within(debt.engeno, projects))))
        rowOf(bill[debt.engeno]).add(projectTotal.amount3, bill[debt.price]);

    report::Variables variables{{"lcBengeno", projects.first}, {"lcEengeno", projects.last}};
    for (std::size_t index = 0; index < columns.names.size(); ++index) {
        QString name = CategoryColumns::properties[index];
        // Dropping the first six characters turns ptkind11 into 11, giving the variable
        // lcPtkind11.
        variables[QStringLiteral("lcPtkind") + name.mid(6)] = columns.names[index];
    }
    rt::ReportJob job{.variables = std::move(variables), .shape = &projectTotal};
    // The map's order puts the rows in order of project code.
    for (auto& [project, row] : totals) {
        // amount1 is not part of this sum.
        const Decimal paidOut = (row[projectTotal.amount4] + row[projectTotal.amount5] + row[projectTotal.amount6] +
                                 row[projectTotal.amount7] + row[projectTotal.amount8])
                                    .rounded(decimals.amount);
        const Decimal surplus = (row[projectTotal.amount3] - paidOut).rounded(decimals.amount);
        const Decimal contract = row[projectTotal.amount2];
        // With 1000 billed, 1200 paid out and a contract of 800, the surplus is -200 and the ratio
        // -0.25. The ratio is a fraction, not a percentage, and a zero contract gives 0 instead of
        // a division by zero.
        row.set(projectTotal.amount9, paidOut)
            .set(projectTotal.amount10, surplus)
            .set(projectTotal.persent,
                 contract.isZero() || surplus.isZero() ? Decimal() : (surplus / contract).rounded(2));
        job.rows.push_back(row);
    }
    return job;
}

} // namespace analysis
