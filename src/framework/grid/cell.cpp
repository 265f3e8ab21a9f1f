/*
 * Fills in the description of a column through setters that return the cell itself, so that a
 * declaration reads as a chain. A value comes either from a field or from a function, and valueIn
 * chooses between them. Checks, warnings and leave actions end up in one list, which keeps the
 * order of the calls. Order matters for keys too, since picks and listing replace the whole key
 * rule.
 */
#include "framework/grid/cell.h"

#include "runtime/field_names.h"
#include "runtime/messages.h"

namespace ui {

// The cell keeps the address of the column, which must therefore outlive it.
Cell::Cell(QString header, const db::Column& field)
    : m_header(std::move(header)), m_field(&field), m_format(Format::of(field)) {
    // Reads m_header, because the parameter has been moved from by now.
    rt::nameField(field, m_header);
}

// m_field stays null here; being read-only keeps the grid from storing into it.
Cell::Cell(QString header, const Format& format, Compute compute)
    : m_header(std::move(header)), m_format(format), m_compute(std::move(compute)), m_readOnly(true) {}

Cell Cell::button(QString header, const QString& caption, Action action) {
    Cell cell(std::move(header), Format::text(6), [caption](const db::Row&) { return Value(caption); });
    cell.m_kind = Kind::Button;
    cell.m_onDoubleClick = std::move(action);
    return cell;
}

Value Cell::valueIn(const db::Row& row) const {
    return m_compute ? m_compute(row) : row.value(*m_field);
}

Cell& Cell::decimals(int places) {
    m_format.decimals = places;
    m_format.masked = true;
    return *this;
}

Cell& Cell::picks(const QString& window, const db::Column& key) {
    return picks(KeyRule{.window = window, .key = &key});
}

Cell& Cell::picks(const QString& window) {
    return picks(KeyRule{.window = window});
}

Cell& Cell::picks(KeyRule rule) {
    m_key = std::move(rule);
    // Replaces what an earlier upperCase call set, so that call belongs after picks.
    m_format.upperCase = keysAreUpperCase();
    if (m_tip.isEmpty())
        m_tip = keyFieldTip();
    return *this;
}

Cell& Cell::listing(db::Query rows, const db::Text& code, db::Columns names) {
    m_key = {.key = &code};
    m_listed = std::move(rows);
    m_listedNames = std::move(names);
    return *this;
}

Cell& Cell::warns(std::function<QString()> warning) {
    // The wrapper answers true even after a message, so the rules behind it still run.
    return check([warning = std::move(warning)] {
        if (const QString message = warning(); !message.isEmpty())
            rt::msgbox(message);
        return true;
    });
}

Cell& Cell::onLeave(Action rule) {
    // The comma runs the rule first and then answers true.
    return check([rule = std::move(rule)] { return rule(), true; });
}

Cell& Cell::places(int count) {
    m_places = count;
    return *this;
}

Cell& Cell::tip(QString text) {
    m_tip = std::move(text);
    return *this;
}

Cell& Cell::upperCase() {
    m_format.upperCase = true;
    return *this;
}

Cell& Cell::readOnly() {
    m_readOnly = true;
    return *this;
}

Cell& Cell::editableIf(std::function<bool(const db::Row&)> condition) {
    m_editableIf = std::move(condition);
    return *this;
}

Cell& Cell::shownIf(bool visible) {
    m_visible = visible;
    return *this;
}

Cell& Cell::tick() {
    m_kind = Kind::Tick;
    return *this;
}

// Belongs after picks or listing, which replace m_key and this flag with it.
Cell& Cell::acceptsUnknown() {
    m_key.acceptsUnknown = true;
    return *this;
}

Cell& Cell::endsLine() {
    m_endsLine = true;
    return *this;
}

Cell& Cell::onEnter(Action rule) {
    m_rules.onEnter.push_back(std::move(rule));
    return *this;
}

Cell& Cell::check(Check rule) {
    m_rules.onLeave.push_back(std::move(rule));
    return *this;
}

Cell& Cell::onChange(Action handler) {
    m_onChange = std::move(handler);
    return *this;
}

Cell& Cell::onDoubleClick(Action action) {
    m_onDoubleClick = std::move(action);
    return *this;
}

Cell& Cell::onHeaderRightClick(Action action) {
    m_onHeaderRightClick = std::move(action);
    return *this;
}

Cell& Cell::onRightClick(Action action) {
    m_onRightClick = std::move(action);
    return *this;
}

} // namespace ui
