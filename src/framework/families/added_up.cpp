/*
 * Keeps worked-out header figures in step with a save that may lay in another workstation's
 * changes. It notes before the save whether the figures still agree with their rule, and
 * afterwards either adds them up again or extends the message.
 */
#include "framework/families/added_up.h"

#include "runtime/settings.h"

#include <QStringList>

namespace ui {

AddedUp::AddedUp(db::Record& header, std::vector<Figure> figures, Rule rule)
    : m_header(header), m_figures(std::move(figures)), m_rule(std::move(rule)) {}

bool AddedUp::follow() const {
    return changedHere() && agree(m_header.current(), addedUp(m_header.current()));
}

rt::Outcome AddedUp::save(const std::function<rt::Outcome()>& save) const {
    // These three are taken before the save, which may change the rows they are worked out from.
    const bool follows = follow();
    const bool typedOver = changedHere() && !follows;
    const db::Row typedSums = addedUp(m_header.current());
    rt::Outcome outcome = save();
    if (outcome.kind == rt::Outcome::Refused && follows)
        addUp();
    if (outcome.kind == rt::Outcome::Failed || !typedOver)
        return outcome;

    const db::Row& shown = m_header.current();
    const db::Row sums = addedUp(shown);
    const int decimals = rt::decimals().amount;
    QStringList told;
    for (const Figure& figure : m_figures) {
        // Typed 500 over lines that add up to 480: if they now give 530 the box is named, but not
        // if they still give 480 or now give 500.
        if (sums[figure.field] != typedSums[figure.field] && shown[figure.field] != sums[figure.field])
            told << QString("%1 %2 與現在明細加總的 %3 不符")
                        .arg(figure.caption, shown[figure.field].toGrouped(decimals),
                             sums[figure.field].toGrouped(decimals));
    }
    if (told.isEmpty())
        return outcome;
    if (outcome.message.isEmpty())
        outcome.message = "W存檔完成;另一工作站同時修改了明細:";
    else
        outcome.message += "\n";
    outcome.message += told.join(";\n") + "。";
    return outcome;
}

bool AddedUp::changedHere() const {
    // A record without an original row counts as changed; the test also guards front().
    return m_header.original().empty() || !agree(m_header.current(), m_header.original().front());
}

// Takes the row by value, so the rule works on a copy and the record stays untouched.
db::Row AddedUp::addedUp(db::Row header) const {
    m_rule(header);
    return header;
}

bool AddedUp::agree(const db::Row& one, const db::Row& other) const {
    return std::ranges::all_of(m_figures,
                               [&](const Figure& figure) { return one[figure.field] == other[figure.field]; });
}

} // namespace ui
