/*
 * Gives long report work a progress bar that appears by itself, and turns an Error from a piece of
 * work into a message.
 */
#include "runtime/reports/progress.h"

#include "runtime/messages.h"
#include "runtime/settings.h"

#include <QElapsedTimer>
#include <QProgressBar>

namespace rt {

report::Progress progressWindow() {
    struct State {
        QElapsedTimer sinceShown;
        std::unique_ptr<QProgressBar> bar;
    };
    // Shared by all copies of the returned function; the bar closes when the last copy goes.
    const auto state = std::make_shared<State>();
    state->sinceShown.start();
    return [state](int done, int total) {
        constexpr int beforeFirst = 700, betweenUpdates = 100; // milliseconds
        // Work done within 700 ms shows no bar at all. The last call may be skipped too, so the
        // bar need not reach 100 %.
        if (!state->sinceShown.hasExpired(state->bar ? betweenUpdates : beforeFirst))
            return;
        if (!state->bar) {
            state->bar = std::make_unique<QProgressBar>();
            state->bar->setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
            state->bar->setAttribute(Qt::WA_ShowWithoutActivating);
            state->bar->setFormat(tr("報表處理中 %p%", "Processing the report %p%"));
            state->bar->setAlignment(Qt::AlignCenter);
            state->bar->resize(380, 40);
            state->bar->show();
        }
        state->bar->setMaximum(total);
        state->bar->setValue(done);
        keepPainting();
        state->sinceShown.restart();
    };
}

bool tellingFailure(const std::function<void()>& work) {
    // Exceptions other than Error pass through to the caller.
    try {
        work();
        return true;
    } catch (const Error& error) {
        clearNotes();
        warn(error.message());
        return false;
    }
}

} // namespace rt
