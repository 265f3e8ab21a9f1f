// Every screen opens and fits the display, and every door in it leads somewhere.
#include "firm.h"
#include "runtime/menu.h"
#include "support/data/temporary_data.h"
#include "tour.h"

namespace test {
namespace {

/// Menu entries of the areas that this system does not have.
// clang-format off
const QStringList notBuilt{
};
// clang-format on

/// Windows that only their own screen can open.
const QStringList childWindows{"attention",  "ctmm",     "ctmpict",   "ctmcopy",  "goodsn",     "goodspg",
                               "editdesc",   "getgw",    "plabbroc",  "quot2",    "quoti",      "qatfform",
                               "quotadd",    "qeditrem", "quotin",    "getoqtyw", "getquotfmt", "cont1ip",
                               "attentionc", "catfform", "getsecadd", "cont1add", "debtdis",    "cashrem"};

void walkEverywhere(Tour& tour) {
    for (const rt::MenuEntry* entry : rt::menuEntries())
        if (ui::isRegistered(entry->screen))
            tour.enter(entry->screen);
    for (const QString& name : ui::registeredScreens())
        tour.enter(name);
}

TEST(Doors, EveryMenuEntryOfABuiltAreaIsLive) {
    const Office office;
    for (const rt::MenuEntry* entry : rt::menuEntries())
        EXPECT_TRUE(ui::isRegistered(entry->screen) || notBuilt.contains(entry->screen)) << entry->screen.toStdString();
}

TEST(Doors, OpenOnAnEmptyFirm) {
    Office office;
    Tour tour(office);
    walkEverywhere(tour);
    EXPECT_TRUE(tour.hasSeen("quotref")); // offered only for a quotation without lines
}

TEST(Doors, OpenOnTheSampleFirm) {
    Office office;
    loadSampleFirm(office);
    Tour tour(office);
    walkEverywhere(tour);
    for (const QString& name : childWindows)
        EXPECT_TRUE(tour.hasSeen(name)) << name.toStdString();
}

TEST(Doors, OpenInEnglishWithEveryOptionalField) {
    if (onPostgres())
        GTEST_SKIP() << "captions do not depend on the engine";
    Office office;
    loadSampleFirm(office);
    rt::setting::englishTexts.set("!");
    constexpr rt::Setting customerFields{'2', 130, 5}, goodsFields{'1', 253, 30}, dealerPrices{'2', 176},
        wideQueries{'2', 296, 5};
    for (const rt::Setting& shown : {customerFields, goodsFields, dealerPrices, wideQueries})
        shown.set(QString(shown.length, u'1'));
    Tour tour(office);
    walkEverywhere(tour);
    EXPECT_TRUE(tour.hasSeen("ctmsusr") && tour.hasSeen("goodsusr"));
}

} // namespace
} // namespace test
