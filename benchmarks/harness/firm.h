// Firms of different sizes, and the screens that are timed in them. Link `test_office` and `test_data`.
#pragma once

#include "harness/harness.h"
#include "platform/os/files.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

namespace bench {

inline test::Screen show(const QString& name, db::Arguments arguments = {}) {
    test::Screen screen(&ui::FormSet::launch(ui::create({.name = name, .arguments = std::move(arguments)})));
    QCoreApplication::processEvents();
    return screen;
}

inline void closeAll() {
    while (!ui::openScreens().empty())
        ui::openScreens().back()->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Times one button of a screen that has just opened.
inline Trial pressing(const QString& name, const QString& button) {
    return [=] {
        test::Screen screen = show(name);
        return timeOf([&] { screen.press(button); });
    };
}

/// A program folder on the engine under test. A process runs in one at a time, so a trial starts its own firm's run.
class Firm {
public:
    explicit Firm(const std::function<void(db::Transaction&)>& fill) {
        if (test::onPostgres())
            os::writeFile(m_data.folder() + "/quentrel.ini", "[database]\nurl=" + m_data.location().address.toUtf8());
        visit(timed([&] {
            db::Transaction transaction(rt::database());
            fill(transaction);
            transaction.commit();
        }));
    }

    /// The work is done twice, and the second time counts: a clerk's program has long been running.
    Trial trial(Trial work) const {
        return [this, work = std::move(work)] { return visit([&] { return work(), closeAll(), work(); }); };
    }

private:
    Seconds visit(const Trial& work) const {
        rt::init(rt::Load::StartUp, {.folder = m_data.folder()});
        const Seconds time = work();
        closeAll();
        rt::init(rt::Load::Shutdown);
        return time;
    }

    const test::TemporaryData m_data;
};

} // namespace bench
