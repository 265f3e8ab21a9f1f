// A touch on a menu reads one page of its goods and one row beyond it, and never counts them: on the bench's ordering
// screen a menu whose first kind holds 10,000 goods costs what one of 100 does, well under five times as much.
// Links: touchbench test_data
#include "harness/harness.h"

#include "touchbench/scratch.h"
#include "touchbench/screens.h"

#include "support/data/temporary_data.h"

namespace {

/// The bench's restaurant with `extra` more goods on the first kind of its first menu.
struct Menu {
    explicit Menu(int extra) : data(place.location(), db::Database::IfMissing::Create) {
        bench::makeRestaurant(data);
        const auto& lines = touch::menu::tsmmg.local;
        db::Transaction writing(data);
        for (int n = 0; n < extra; ++n)
            writing.insert(db::Row(lines)
                               .set(lines.tsmno, "M01")
                               .set(lines.kpkno, 1)
                               .set(lines.pkno, 100 + n)
                               .set(lines.line_no, 100 + n)
                               .set(lines.goodno, QString("X%1").arg(n, 5, 10, QChar(u'0')))
                               .set(lines.goodname2, QString("麵%1").arg(n))
                               .set(lines.listprice, 80));
        writing.commit();
        screen.emplace(data, bench::OrderingScreen::Layout::Menu);
        screen->resize(1200, 720);
    }
    void press() { touch::pressMenu(screen->host, screen->host.menuctn[1]); }

    test::TemporaryData place;
    db::Database data;
    std::optional<bench::OrderingScreen> screen;
};

} // namespace

void bench::measure() {
    Menu large(10'000);
    Menu small(100);
    bench::compare("menu_press_10000_to_100", 5.0, timed([&] { large.press(); }), timed([&] { small.press(); }));
}
