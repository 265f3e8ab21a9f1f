// Finding goods must take no longer in a firm with 100,000 of them than in one with 1,000.
// Links: masterdata test_data
#include "harness/harness.h"

#include "data/st/goods.h"
#include "framework/families/entry.h"
#include "framework/form/look.h"
#include "masterdata/screens.h"
#include "platform/os/files.h"
#include "runtime/workstation.h"
#include "support/data/temporary_data.h"

#include <QKeyEvent>

using st::goods;

namespace {

QString codeOf(int number) {
    return QString::asprintf("G%06d", number);
}

/// A program folder with that many goods. Only one at a time is running.
class Firm {
public:
    explicit Firm(int count) : m_count(count) {
        if (test::onPostgres())
            os::writeFile(m_data.folder() + "/quentrel.ini", "[database]\nurl=" + m_data.location().address.toUtf8());
        start();
        db::Transaction transaction(rt::database());
        for (int number = 0; number < count; ++number) {
            transaction.insert(db::Row(goods)
                                   .set(goods.goodno, codeOf(number))
                                   .set(goods.goodname, QString("電線%1").arg(number * 7919 % 997)));
        }
        transaction.commit();
    }

    /// Times the work, which is given a code from the middle of the table, once the run has warmed up.
    bench::Trial trial(const std::function<void(const QString& code)>& work) const {
        return [this, work] {
            start();
            work(codeOf(m_count / 3));
            return bench::timeOf([&] { work(codeOf(m_count / 2)); });
        };
    }

private:
    void start() const {
        rt::init(rt::Load::Shutdown);
        rt::init(rt::Load::StartUp, {.folder = m_data.folder()});
    }

    const test::TemporaryData m_data;
    const int m_count;
};

/// Opens and paints a window, lets the clerk work in it, and closes it.
void visit(const QString& name, const QString& code, const std::function<void(ui::FormSet&)>& clerk = {}) {
    ui::FormSet& window = ui::FormSet::launch(ui::create({.name = name, .arguments = {code}}));
    if (clerk)
        clerk(window);
    window.grab();
    window.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void press(ui::FormSet& window, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window.activeControl()->editor(), &event);
}

void seekAndGoToTheEnd(const QString& code) {
    visit("lookgoodbrs", {}, [&](ui::FormSet& window) {
        auto& seek = *window.findChild<ui::Control*>("getkey1");
        window.focus(seek);
        seek.setText(code);
        press(window, Qt::Key_Return);
        press(window, Qt::Key_End);
    });
}

/// So many moves that the opening hardly counts.
void moveOnFrom(const QString& code) {
    visit("goods", {}, [&](ui::FormSet& window) {
        static_cast<ui::Entry&>(window).showRecord(code);
        auto& next = static_cast<ui::Button&>(*window.findChild<ui::Control*>("nextbtn"));
        for (int move = 0; move < 200; ++move)
            next.press();
    });
}

void checkCodes(const QString& code) {
    ui::FormSet form({}, {}, ui::Mode::Edit);
    for (int check = 0; check < 100; ++check)
        ui::KeyRule{.key = &goods.goodno}.accepts(form, code, false);
}

} // namespace

void bench::measure() {
    ui::applyLook();
    masterdata::registerScreens();
    const Firm large(100'000);
    const Firm small(1'000);
    const auto scales = [&](const std::string& name, const std::function<void(const QString&)>& work) {
        compare(name + "_100000_to_1000", 1.5, large.trial(work), small.trial(work));
    };

    scales("goods_screen", [](const QString&) { visit("goods", {}); });
    scales("goods_next_record", moveOnFrom);
    scales("goods_picker", [](const QString& code) { visit("seekgood", code); });
    scales("goods_browse", [](const QString& code) { visit("lookgoodbrs", code); });
    scales("goods_browse_seek_and_end", seekAndGoToTheEnd);
    scales("goods_code_check", checkCodes);
    rt::init(rt::Load::Shutdown);
}
