/*
 * Checks typed codes and fills range boxes by asking for keys with `remoteKey`, on whichever
 * connection is the shared one at that moment.
 */
#include "framework/server/keys.h"

#include "framework/form/formset.h"
#include "framework/server/remote.h"
#include "runtime/messages.h"
#include "runtime/server.h"

namespace ui {

// The rule holds `key` by reference, so the column must outlive it; the condition is moved in.
KeyRule serverKey(const QString& window, const db::Column& key, db::Condition among) {
    return {.window = window, .exists = [&key, among = std::move(among)](const QString& code) {
                return remoteKey(rt::server(), Extreme::Highest, key, among && key == code).has_value();
            }};
}

Range& serverRange(FormSet& form, const QString& caption, const QString& picker, const db::Column& key) {
    Box& start = form.fgetkey(caption, key).unbound().picks(serverKey(picker, key)).onRightClick([] {});
    auto& range = *new Range(form, "pchoice_w", start, form.fgetkey("至", key).unbound().picks(serverKey(picker, key)));
    const auto stored = [&](Extreme which) { return remoteKey(rt::server(), which, key, {}).value_or(key.blank()); };
    // Both keys are fetched before `initially` runs, so a failure on either leaves both boxes
    // unset. An empty table gives blanks.
    try {
        range.initially(stored(Extreme::Lowest), stored(Extreme::Highest));
    } catch (const odbc::Failure&) {
        rt::warn(noChannelText());
    }
    return range;
}

} // namespace ui
