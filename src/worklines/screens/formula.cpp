/*
 * Lets the user try a formula on five named measures and take its result as the quantity of a
 * sub-line. The constructor fills the boxes from the row, the trial button only shows a result,
 * and confirming writes names, values, formula and quantity back. The window works on a copy held
 * by `workOutQuantity`, which hands that copy to the caller once the window is done.
 */
#include "worklines/screens/formula.h"

#include "runtime/messages.h"
#include "runtime/settings.h"
#include "worklines/materials.h"

namespace worklines {
namespace {

using ui::Format;

// The number mask of one measure, whose decimals come from a setting that is read each time
// `format` is called.
struct MeasureMask {
    rt::Setting decimals;
    int width; ///< with the point and the decimals

    Format format() const {
        const int places = decimals.number();
        // Without decimals there is no point, and the whole width is left for digits. With width
        // 10 and 2 decimals, 10 - 2 - 1 leaves 7 digits before the point; `max` keeps at least one
        // there when the decimals use up the width.
        return Format::number(places, places == 0 ? width : std::max(1, width - places - 1));
    }
};
// In the order of nA to nE, as the constructor picks them by index.
constexpr std::array<MeasureMask, measureCount> measureMasks{
    {{{'4', 227}, 10}, {{'4', 232}, 10}, {{'4', 237}, 13}, {{'4', 242}, 13}, {{'4', 247}, 13}}};

class FormulaWindow : public ui::FormSet {
public:
    FormulaWindow(FormSet& opener, db::Row& subLine, const SubLineFields& fields)
        : FormSet(opener.child("getoqtyw"), "出貨數量計算", opener.mode()), m_subLine(subLine), m_fields(fields),
          m_formula(getkey("公式", fields.calfun).places(44).phrases().initially(subLine[fields.calfun])),
          m_result(getkey("＝", Format::number(rt::decimals().quantity)).locked()) {
        setHelpTopic("CH05#細項與數量公式");
        // With its names given by the goods' kind, a formula only waits for its values: Enter goes from value to
        // value, and a name is changed by a click.
        const bool named = !subLine[fields.measures.front().name].trimmed().isEmpty();
        std::vector<ui::Items> lines;
        for (size_t i = 0; i < measureCount; ++i) {
            const Measure& measure = fields.measures[i];
            // The label shows the name that the formula must use, such as "(nA)", while the box
            // holds the user's own wording for that measure.
            m_names[i] =
                &getkey("(" + measureName(i) + ")", measure.name).initially(subLine[measure.name]).passedBy([named] {
                    return named;
                });
            m_values[i] = &getkey({}, measureMasks[i].format()).places(16).initially(subLine[measure.value]);
            lines.push_back({ui::row({*m_names[i], m_values[i]->named(measureName(i)), ui::stretch()})});
        }
        lines.push_back({m_formula});
        lines.push_back({m_result});
        form({ui::fields(lines),
              ui::row({button("試算&T", [this] { evaluate(); }).picture("zqcalc2.gif").whileEditing(), ui::stretch(),
                       sureButton([this] { confirm(); }).whileEditing(), quitButton()})});
    }

private:
    // Calculates from what is in the boxes now, not from the row. When the formula fails, it warns
    // and leaves the earlier result on display.
    std::optional<Decimal> evaluate() {
        Measures measures;
        std::ranges::transform(m_values, measures.begin(), &ui::Box::number);
        const auto quantity = formulaQuantity(m_formula.text(), measures, m_fields.tradeqty);
        if (quantity)
            m_result.setValue(*quantity);
        else
            rt::warn("自訂公式錯誤,請修改!");
        return quantity;
    }

    // Closes the window even when the formula is unsound, after the warning from `evaluate`, so
    // that unfinished work is kept with the sub-line.
    void confirm() {
        for (size_t i = 0; i < measureCount; ++i) {
            const Measure& measure = m_fields.measures[i];
            m_subLine.set(measure.name, m_names[i]->text()).set(measure.value, m_values[i]->number());
        }
        const auto quantity = evaluate();
        // A sound formula is stored trimmed, an unsound one exactly as typed.
        m_subLine.set(m_fields.calfun, quantity ? m_formula.text().trimmed() : m_formula.text());
        // A failed or zero result leaves the quantity that the sub-line already had.
        if (quantity && !quantity->isZero())
            m_subLine.set(m_fields.tradeqty, *quantity);
        release();
    }

    // Both refer to objects of the caller, which must outlive the window.
    db::Row& m_subLine;
    const SubLineFields& m_fields;
    ui::Box& m_formula;
    ui::Box& m_result;
    std::array<ui::Box*, measureCount> m_names{};
    std::array<ui::Box*, measureCount> m_values{};
};

} // namespace

db::Row workOutQuantity(ui::FormSet& opener, db::Row subLine, const SubLineFields& fields) {
    // `subLine` is this function's own copy, so the opener's row does not change until the caller
    // stores what is returned.
    FormulaWindow(opener, subLine, fields).exec();
    return subLine;
}

} // namespace worklines
