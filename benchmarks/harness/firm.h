// Firms of different sizes, and the screens that are timed in them. Link `test_office` and `test_data`.
#pragma once

#include "framework/form/look.h"
#include "harness/harness.h"
#include "platform/os/files.h"
#include "shell/screens.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

namespace bench {

/// The question that follows a save is answered with No. Any other message means that the work was not done.
inline void prepareScreens(const QString& questionAfterSave = {}) {
    ui::applyLook();
    shell::registerScreens();
    rt::setMessageHandler([=](const rt::Message& message) {
        if (!message.isNote() && message.text != questionAfterSave)
            qFatal("%s", qUtf8Printable(message.text));
        return rt::Answer::No;
    });
}

/// The code of a made record, such as A0000500.
inline QString codeOf(char letter, int serial) {
    return QString::asprintf("%c%07d", letter, serial);
}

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
            // A firm's server has long had the statistics of its tables, which its own upkeep gathers as they grow.
            if (test::onPostgres())
                test::executeSql(rt::database(), "ANALYZE");
        }));
    }

    /// The work is done twice, and the second time counts: a clerk's program has long been running.
    Trial trial(Trial work) const {
        return [this, work = std::move(work)] { return visit([&] { return work(), closeAll(), work(); }); };
    }
    /// The work done once, just after the start: nothing has been read yet, and no statement prepared.
    Trial firstTrial(Trial work) const {
        return [this, work = std::move(work)] { return visit(work); };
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

/// A firm with 100,000 records of some kind and one with 1,000. No work may take much longer in the first.
class Growth {
public:
    explicit Growth(const std::function<Firm(int records)>& firmWith)
        : m_large(firmWith(many)), m_small(firmWith(few)) {}

    void compare(const std::string& name, const Trial& work) const {
        compareByCount(name, [&](int) { return work(); });
    }
    /// The same, and also the first time after the start.
    void compareFirst(const std::string& name, const Trial& work) const {
        compare(name, work);
        bench::compare(name + "_first_100000_to_1000", 1.5, m_large.firstTrial(work), m_small.firstTrial(work));
    }
    /// For work that needs to know how many records its firm has.
    void compareByCount(const std::string& name, const std::function<Seconds(int records)>& work) const {
        bench::compare(name + "_100000_to_1000", 1.5, m_large.trial([&] { return work(many); }),
                       m_small.trial([&] { return work(few); }));
    }

private:
    static constexpr int many = 100'000;
    static constexpr int few = 1'000;

    const Firm m_large;
    const Firm m_small;
};

} // namespace bench
