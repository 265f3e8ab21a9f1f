/*
 * Works out a document's derived header fields in declared order and decides which typed values
 * survive. Each rule reads a Sheet, which refers to the header being filled, so a value set early
 * in a pass is seen by the rules after it. The Kept lists from `typedOverIn` and `keptOnMerge` run
 * parallel to the figures and feed `workOut`. Following does this for a document being edited:
 * `take` sets the baseline against which `follow` finds what has changed.
 */
#include "runtime/figures.h"

#include "runtime/posting.h"
#include "runtime/settings.h"

#include <QStringList>

namespace rt {
namespace {

// The map points at the document's own rows, so it must not outlive them.
Lines linesOf(const Document& document) {
    Lines lines;
    for (const auto& [table, rows] : document.lines)
        lines.emplace(table, &rows);
    return lines;
}

Decimal fitted(Decimal number, const db::Column& field) {
    return number.rounded(field.scale());
}

} // namespace

Sheet::Sheet(const Document& document) : m_header(document.header), m_lines(linesOf(document)) {}

const db::Rows& Sheet::linesIn(const db::Table& table) const {
    // Static, because a reference to it is returned.
    static const db::Rows none;
    const auto found = m_lines.find(&table);
    return found == m_lines.end() || !found->second ? none : *found->second;
}

Decimal Figure::workedOut(const Sheet& sheet) const {
    return fitted(rule(sheet), *field);
}

Figure::Rule sumOf(const db::Table& lines, std::function<Decimal(const db::Row&)> ofLine) {
    // The table is captured by reference and found by its address, so it must outlive the rule.
    return [&lines, ofLine = std::move(ofLine)](const Sheet& sheet) {
        Decimal sum;
        for (const db::Row& line : sheet.linesIn(lines))
            sum += ofLine(line);
        return sum;
    };
}

const Figure* Figures::find(const db::Column& field) const {
    const auto found = std::ranges::find_if(m_figures, [&](const Figure& figure) { return figure.field == &field; });
    return found == m_figures.end() ? nullptr : &*found;
}

bool Figures::isTypedOver(const Figure& figure, const Sheet& sheet) const {
    // Both sides are rounded to the field's scale: at scale 0, a stored 105 is not typed over
    // where the rule gives 104.6.
    return figure.typable && fitted(sheet.header()[*figure.field], *figure.field) != figure.workedOut(sheet);
}

Figures::Kept Figures::typedOverIn(const Document& document) const {
    const Sheet sheet(document);
    Kept kept;
    for (const Figure& figure : m_figures)
        kept.push_back(isTypedOver(figure, sheet) ? std::optional(document.header[*figure.field]) : std::nullopt);
    return kept;
}

void Figures::workOut(db::Row& header, const Lines& lines, const Kept& kept) const {
    const Sheet sheet(header, lines);
    for (size_t i = 0; i < m_figures.size(); ++i) {
        const Figure& figure = m_figures[i];
        // A kept value goes in as it is. An index past the end of `kept` counts as not kept, so an
        // empty list works out every figure.
        header.set(*figure.field, i < kept.size() && kept[i] ? *kept[i] : figure.workedOut(sheet));
    }
}

void Figures::workOut(Document& document, const Kept& kept) const {
    workOut(document.header, linesOf(document), kept);
}

Figures::Kept Figures::keptOnMerge(const db::Row& asRead, const Document& stored, const Document& entry,
                                   std::vector<Clash>* clashes) const {
    const Kept here = typedOverIn(entry);
    const Kept there = typedOverIn(stored);
    Kept kept;
    for (size_t i = 0; i < m_figures.size(); ++i) {
        const db::Number& field = *m_figures[i].field;
        const bool changedHere = entry.header[field] != asRead[field];
        const bool typedThere = there[i] && stored.header[field] != asRead[field];
        // Read as 100, typed here as 120 and there as 130: 120 is kept and 130 goes into the
        // clashes.
        if (changedHere && here[i]) {
            if (clashes && typedThere && *there[i] != *here[i])
                clashes->push_back({&m_figures[i], *there[i]});
            kept.push_back(here[i]);
        } else if (changedHere) {
            // Changed here, but to what the rule gives: a value typed there since the reading
            // wins, while one typed before it is dropped.
            kept.push_back(typedThere ? there[i] : std::nullopt);
        } else {
            // Untouched here, so the stored document alone decides, even where the other save has
            // let an older typed value go.
            kept.push_back(there[i]);
        }
    }
    return kept;
}

QStringList Figures::noLongerAddingUp(const db::Row& asRead, const Document& entry, const Document& merged,
                                      const Kept& kept) const {
    const Sheet before(entry);
    const Sheet after(merged);
    const int decimals = rt::decimals().amount;
    QStringList told;
    for (size_t i = 0; i < m_figures.size(); ++i) {
        const Figure& figure = m_figures[i];
        const Decimal shown = entry.header[*figure.field];
        // Passes over figures whose typed value lost the merge or was already there at the
        // reading.
        if (!kept[i] || *kept[i] != shown || shown == asRead[*figure.field] || !isTypedOver(figure, before))
            continue;
        // Worked out on the merged document with the figures before it as the save stores them.
        const Decimal now = figure.workedOut(after);
        // Lines that gave 4,000 when 4,200 was typed and give 5,000 once merged are told of; had
        // they still given 4,000, or come to 4,200, nothing is said.
        if (now != figure.workedOut(before) && now != shown)
            told << QString("%1 %2 與現在明細加總的 %3 不符")
                        .arg(figure.caption, shown.toGrouped(decimals), now.toGrouped(decimals));
    }
    return told;
}

namespace {

/// What tells the screen that what a figure is worked out from has changed: what its rule gives, then what the rules
/// of the figures before it give. A figure before it that is typed over does not count, as what is due typed over
/// the lines leaves the retention that the lines make.
std::vector<Decimal> sourcesOf(const Figures& figures, size_t figure, const Sheet& sheet) {
    // The figure's own rule comes first; `follow` reads it back with `front()`.
    std::vector<Decimal> sources{figures.all()[figure].workedOut(sheet)};
    for (size_t i = 0; i < figure; ++i)
        sources.push_back(figures.all()[i].workedOut(sheet));
    return sources;
}

} // namespace

void Following::take(const db::Row& header, const Lines& lines) {
    const Sheet sheet(header, lines);
    for (size_t i = 0; i < m_states.size(); ++i) {
        const Figure& figure = m_figures.all()[i];
        m_states[i] = {m_figures.isTypedOver(figure, sheet), sourcesOf(m_figures, i, sheet), header[*figure.field]};
    }
}

bool Following::follow(db::Row& header, const Lines& lines) {
    const Sheet sheet(header, lines);
    bool changed = false;
    for (size_t i = 0; i < m_states.size(); ++i) {
        const Figure& figure = m_figures.all()[i];
        State& state = m_states[i];
        const Decimal value = header[*figure.field];
        std::vector<Decimal> sources = sourcesOf(m_figures, i, sheet);
        const Decimal rule = sources.front();
        // A value unlike the one the last pass left was set from outside. With a rule giving 100,
        // a typed 120 is recorded as typed over, while a typed 100 goes on following.
        if (figure.typable && value != state.set) {
            state = {value != rule, std::move(sources), value};
            continue;
        }
        // The typed 120 stays while the sources are unchanged; once the rule gives 105, the field
        // becomes 105.
        if (state.typedOver && sources == state.sources)
            continue;
        // Recording the rule's value as `set` keeps the next pass from taking this write for a
        // typed one.
        state = {false, std::move(sources), rule};
        if (value != rule) {
            header.set(*figure.field, rule);
            changed = true;
        }
    }
    return changed;
}

void Following::forgetTyped() {
    // `set` stays as it was, so the next `follow` finds the value unchanged and goes on to the
    // rule instead of taking it as typed anew.
    for (State& state : m_states)
        state.typedOver = false;
}

} // namespace rt
