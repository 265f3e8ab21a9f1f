/*
 * Recalculates an entry screen's derived figures whenever the header, a line buffer or the
 * screen's mode changes. All these signals lead to one handler, which keeps the header as of the
 * last pass and writes results back into it.
 */
#include "framework/families/following_figures.h"

#include "framework/form/formset.h"

namespace ui {

FollowingFigures::FollowingFigures(FormSet& form, const rt::Figures& figures, db::Record& header,
                                   std::vector<const db::Buffer*> lines)
    : QObject(&form), m_form(form), m_header(header), m_lines(std::move(lines)), m_following(figures),
      m_before(header.table()), m_seen(header.table()) {
    std::vector<const db::Buffer*> followed{&header};
    followed.insert(followed.end(), m_lines.begin(), m_lines.end());
    for (const db::Buffer* buffer : followed) {
        connect(buffer, &db::Buffer::rowChanged, this, &FollowingFigures::changed);
        connect(buffer, &db::Buffer::reshaped, this, &FollowingFigures::changed);
    }
    connect(&form, &FormSet::modeChanged, this, &FollowingFigures::changed);
}

void FollowingFigures::forgetTyped() {
    m_following.forgetTyped();
    changed();
}

// Holds pointers to the buffers' rows, not copies, so it is built anew for each pass.
rt::Lines FollowingFigures::lines() const {
    rt::Lines lines;
    for (const db::Buffer* buffer : m_lines)
        lines.emplace(&buffer->table(), &buffer->rows());
    return lines;
}

void FollowingFigures::changed() {
    if (m_working || m_header.empty())
        return;
    m_before = std::exchange(m_seen, m_header.current());
    if (!m_form.isEditing())
        return m_following.take(m_seen, lines());
    db::Row header = m_seen;
    // Works on a copy, so a pass that alters no figure leaves the header unedited.
    if (!m_following.follow(header, lines()))
        return;
    // The edit signals a row change of its own, which must not start another pass.
    m_working = true;
    m_header.edit(m_header.currentIndex(), [&](db::Row& row) { row = header; });
    m_working = false;
    m_seen = m_header.current();
}

} // namespace ui
