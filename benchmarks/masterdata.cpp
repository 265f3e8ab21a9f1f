// Finding goods must take no longer in a firm with 100,000 of them than in one with 1,000.
// Links: test_office test_data masterdata
#include "harness/firm.h"

#include "data/st/goods.h"
#include "framework/families/entry.h"

#include <QKeyEvent>
#include <QRandomGenerator>

using st::goods;

namespace {

bench::Firm firmWith(int count) {
    return bench::Firm([=](db::Transaction& transaction) {
        for (int serial = 0; serial < count; ++serial) {
            transaction.insert(db::Row(goods)
                                   .set(goods.goodno, bench::codeOf('G', serial))
                                   .set(goods.goodname, QString("電線%1").arg(serial * 7919 % 997)));
        }
    });
}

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
    prepareScreens();
    const Growth stock(firmWith);
    QRandomGenerator random(1);
    // Another code from the middle of the table each time, so that the run that warms up has not read its rows.
    const auto scales = [&](const std::string& name, const std::function<void(const QString& code)>& work) {
        stock.compareByCount(name, [&](int count) {
            const QString code = codeOf('G', random.bounded(count / 3, 2 * count / 3));
            return timeOf([&] { work(code); });
        });
    };

    stock.compareFirst("goods_screen", timed([] { visit("goods", {}); }));
    scales("goods_next_record", moveOnFrom);
    scales("goods_picker", [](const QString& code) { visit("seekgood", code); });
    scales("goods_browse", [](const QString& code) { visit("lookgoodbrs", code); });
    scales("goods_browse_seek_and_end", seekAndGoToTheEnd);
    scales("goods_code_check", checkCodes);
}
