#include "framework/families/following_figures.h"

#include "framework/form/formset.h"
#include "runtime/settings.h"

namespace ui {

FollowingFigures::FollowingFigures(FormSet& form, const rt::Figures& figures, db::Record& header,
                                   std::vector<const db::Buffer*> lines)
    : QObject(&form), m_form(form), m_header(header), m_lines(std::move(lines)), m_following(figures),
      m_amountDecimals(rt::decimals().amount), m_before(header.table()), m_seen(header.table()) {
    std::vector<const db::Buffer*> followed{&header};
    followed.insert(followed.end(), m_lines.begin(), m_lines.end());
    for (const db::Buffer* buffer : followed) {
        connect(buffer, &db::Buffer::rowChanged, this, &FollowingFigures::changed);
        connect(buffer, &db::Buffer::reshaped, this, &FollowingFigures::changed);
    }
    connect(&form, &FormSet::modeChanged, this, &FollowingFigures::changed);
    for (const rt::Figure& figure : figures) {
        const rt::LineSum* rule = figure.lineSum();
        const auto buffer = std::ranges::find_if(
            m_lines, [&](const db::Buffer* lines) { return rule && &lines->table() == &rule->table(); });
        if (buffer != m_lines.end())
            m_sums.push_back({rule, std::make_unique<db::RunningSum>(**buffer, rule->ofLine())});
    }
}

void FollowingFigures::forgetTyped() {
    m_following.forgetTyped();
    changed();
}

rt::Lines FollowingFigures::lines() const {
    rt::Lines lines;
    for (const db::Buffer* buffer : m_lines)
        lines.emplace(&buffer->table(), &buffer->rows());
    return lines;
}

rt::Sums FollowingFigures::sums() {
    if (const int decimals = rt::decimals().amount; decimals != m_amountDecimals) {
        m_amountDecimals = decimals;
        for (KeptSum& kept : m_sums)
            kept.sum->refigure(kept.rule->ofLine());
    }
    rt::Sums sums;
    for (const KeptSum& kept : m_sums)
        sums.emplace(kept.rule, kept.sum->total());
    return sums;
}

void FollowingFigures::changed() {
    if (m_working || m_header.empty())
        return;
    m_before = std::exchange(m_seen, m_header.current());
    const rt::Sums kept = sums();
    if (!m_form.isEditing())
        return m_following.take(m_seen, lines(), &kept);
    db::Row header = m_seen;
    if (!m_following.follow(header, lines(), &kept))
        return;
    m_working = true;
    m_header.edit(m_header.currentIndex(), [&](db::Row& row) { row = header; });
    m_working = false;
    m_seen = m_header.current();
}

} // namespace ui
