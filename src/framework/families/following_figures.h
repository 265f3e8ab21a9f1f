// The worked-out figures of an entry screen, which follow every change of what they are worked out from.
#pragma once

#include "platform/db/buffer.h"
#include "runtime/figures.h"

#include <QObject>

namespace ui {

class FormSet;

/// Shows a kind's worked-out figures (rt::Figures, declared beside its rules) on the screen that edits it. While the
/// screen is edited, every change of the header or of a line works them out again, in order: a line typed, added or
/// deleted, an amount filled from a quantity, a choice, whatever a loader or a tool puts in. Passing through boxes and
/// cells changes nothing, and so works out nothing. A typable figure that the clerk, a loader or a tool sets unlike
/// its rule is typed over, and stays so while the clerk only passes through; it follows its rule again once what the
/// rule gives has changed on this screen (rt::Following). The save, given the same declaration (rt::Posting::figures),
/// stores what the screen shows, and after a refusal the screen shows what the next save stores.
///
///     FollowingFigures m_figures{*this, billFigures, header, {&m_lines}};
///
/// A screen without a box of its own for a worked-out figure shows it locked. It writes no handler that works a figure
/// out: a tool that means every figure to follow its rule again, typed over or not, calls `forgetTyped`.
class FollowingFigures : public QObject {
public:
    FollowingFigures(FormSet& form, const rt::Figures& figures, db::Record& header,
                     std::vector<const db::Buffer*> lines);

    /// Every figure follows its rule again, whatever was typed over it.
    void forgetTyped();
    /// The header as it stood before the change last followed, for a handler of that change that needs a figure as
    /// the clerk saw it before.
    const db::Row& before() const { return m_before; }

private:
    rt::Lines lines() const;
    /// After any change: follows while the screen is edited, and otherwise takes the figures as they stand.
    void changed();

    FormSet& m_form;
    db::Record& m_header;
    std::vector<const db::Buffer*> m_lines;
    rt::Following m_following;
    db::Row m_before;
    db::Row m_seen;         // after the last pass
    bool m_working = false; // while it sets the figures itself
};

} // namespace ui
