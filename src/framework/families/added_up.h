// Figures of a header that a screen adds up, and what becomes of them when a save meets another workstation's.
#pragma once

#include "platform/db/buffer.h"
#include "runtime/outcome.h"

namespace ui {

/// The figures of a header that a screen works out by one rule from other figures, of its lines or of the header
/// itself: a bill's amounts from its lines, a write-off's total from its cash and discount. A save refused for what
/// another workstation stored lays this entry onto that field by field and line by line (rt::Posting::save), so a
/// figure added up here would no longer add up to what the screen then shows; `save` works it out again.
///
///     AddedUp m_amounts{header, {{debt.payamt, "本次請款"}}, [this](db::Row& b) { addUpLines(b, m_lines.rows()); }};
///     Outcome store() override {
///         return m_amounts.save([this] { return saveBill(header, m_lines, m_amounts.follow()); });
///     }
class AddedUp {
public:
    struct Figure {
        const db::Number& field;
        QString caption; ///< of its box
    };
    /// Sets every figure from what it adds up, and whatever follows them, as a tax and a total follow an amount.
    using Rule = std::function<void(db::Row& header)>;

    AddedUp(db::Record& header, std::vector<Figure> figures, Rule rule);

    /// Works the figures out now.
    void addUp() const { m_header.edit(0, m_rule); }
    /// Whether this entry has changed the figures and they add up to what it shows. Its save may then add them up
    /// again from what it stores, when what another workstation stored meanwhile has been laid in beside its own.
    bool follow() const;

    /// Saves by `save`, which ends as rt::Posting::save does. When it is refused, and the figures `follow`, they are
    /// added up again from what the screen shows now. Figures that this entry has typed over stay as typed; where what
    /// they would add up to has moved, by the refusal or by what a save that was done laid in beside this entry's
    /// changes, and they no longer agree with it, the message says so, naming each box with both figures.
    rt::Outcome save(const std::function<rt::Outcome()>& save) const;

private:
    bool changedHere() const;
    db::Row addedUp(db::Row header) const;
    bool agree(const db::Row& one, const db::Row& other) const;

    db::Record& m_header;
    std::vector<Figure> m_figures;
    Rule m_rule;
};

} // namespace ui
