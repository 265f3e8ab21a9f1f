/*
 * Completes a material sub-line from the goods master and works out formula quantities. The first
 * part reads the goods record and then its kind, and writes into the row it is given; the second
 * touches no row, but turns a formula and five measures into a quantity or nothing.
 */
#include "worklines/materials.h"

#include "data/eg/codes.h"
#include "data/st/goods.h"
#include "platform/core/formula.h"
#include "runtime/settings.h"

namespace worklines {

void fillFromGoods(db::Database& database, db::Row& subLine, const SubLineFields& fields) {
    using eg::gkind_eg;
    using st::goods;
    const auto item = database.find(goods.goodno, subLine[fields.goodno]);
    if (!item)
        return;
    const auto fill = [&subLine](const db::Column& field, const Value& value) {
        if (subLine.value(field).isBlank())
            subLine.setValue(field, value);
    };

    // A kind may have several rows; the one with the lowest `line_no` supplies the formula and the
    // measure names.
    const auto kind =
        database.first(db::from(gkind_eg).where(gkind_eg.kindno == (*item)[goods.kindno]).orderBy({gkind_eg.line_no}));
    if (kind) {
        fill(fields.calfun, (*kind)[gkind_eg.calfun]);
        // Paired with `fields.measures` by position, so the order must stay that of nA to nE.
        const db::Columns names{gkind_eg.aname, gkind_eg.bname, gkind_eg.cname, gkind_eg.dname, gkind_eg.ename};
        for (size_t i = 0; i < measureCount; ++i)
            fill(fields.measures[i].name, kind->value(names[i]));
    }
    fill(fields.goodname, (*item)[goods.goodname]);
    fill(fields.spec, (*item)[goods.spec]);
    fill(fields.unit, (*item)[goods.unit]);
    fill(fields.saleprice, (*item)[goods.listprice]);
    if (fields.cost)
        fill(*fields.cost, (*item)[goods.cost]);
}

QString measureName(size_t index) {
    return QString("n") + QChar(static_cast<char16_t>(u'A' + index));
}

std::optional<Decimal> formulaQuantity(const QString& formula, const Measures& measures, const db::Number& field) try {
    std::vector<formula::Variable> variables;
    for (size_t i = 0; i < measureCount; ++i)
        variables.push_back({measureName(i), measures[i]});
    // Rounding comes before the fit test, so that the value tested is the one that would be
    // stored.
    const Decimal quantity = formula::evaluate(formula, variables).rounded(rt::decimals().quantity);
    return field.holds(quantity) ? std::optional(quantity) : std::nullopt;
} catch (const Error&) {
    // A formula that fails and a result that is too wide look the same to the caller.
    return std::nullopt;
}

} // namespace worklines
