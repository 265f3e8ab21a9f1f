// One sale entry for every selling tile: the steps of a touch, each tile reading its own settings through a profile.
//
//     enter(host, profiles::thobjpst, tile.pgoodno);
//
// A profile names the settings a tile reads and the steps it takes; a step that a tile lacks is not run. The entry
// keeps nothing between touches: the sale lives in the host's slip.
#pragma once

#include "touch/tiles/host.h"

#include "runtime/settings.h"

#include <optional>

namespace touch::tiles {

struct Profile {
    const char* name;
    /// The foreign-currency, points and rental tiles take short roads of their own over the same steps.
    enum class Road { Sale, Foreign, Points, Rental, Process };
    Road road = Road::Sale;
    /// Reads the server's tables in either mode.
    bool serverAlways = false;
    /// The stop-sale list `endsales` is read before anything else.
    bool stopSales = false;
    /// A code that holds a goods code, a price and a remark (5/206 to 5/218).
    bool comboBarcode = false;
    int levels = 5; ///< dealer levels that have a price
    /// "0" here makes every customer's dealer level 0.
    std::optional<rt::Setting> dealerOff;
    /// The customer's price list and latest price (rules "4" and "5"), and the preset-price mark they set.
    bool presetPrices = false;
    char standardCostWhen = '1';
    std::optional<rt::Setting> tiers;
    /// Components of a set goods become attached lines: by this switch, or whenever `cobmk` is 1.
    std::optional<rt::Setting> expandSets;
    bool expandSetsAlways = false;
    /// Timed and quantity promotions, and the switch that makes them disregard a preset price ("0").
    std::optional<rt::Setting> timedPromotion;
    std::optional<rt::Setting> quantityPromotion;
    std::optional<rt::Setting> presetCounts;

    bool customerTerms = true;
    bool barcode = true;
    /// A goods marked `stopmark` 1 is refused before anything changes.
    bool stopMark = false;
    /// The pack-unit picker: by the local setting, and in server mode by `serverUnits` (none: local goods always).
    std::optional<rt::Setting> units = rt::Setting{'7', 66};
    std::optional<rt::Setting> serverUnits = rt::Setting{'6', 348};
    rt::Setting priceRule{'6', 32};
    /// `nodismk` 1 keeps the list price under the discount rules.
    bool noDiscountMark = false;
    rt::Setting standardCost{'6', 40}; ///< "1" = the cost is `scost`
    enum class Dated { None, Promotion, Price };
    Dated dated = Dated::Promotion;
    std::optional<rt::Setting> accumulate = rt::Setting{'6', 34};
    enum class Weighing { None, Sales, Paired, SetGoods, Grams, Tile };
    Weighing weighing = Weighing::Sales;
    bool setGoods = true;
    bool people = true;
    bool commission = true;
    /// Commission shared by goods: both switches "1", in server mode those of the server when they differ.
    rt::Setting serverCommissionA{'5', 293};
    rt::Setting serverCommissionB{'5', 400};
    std::optional<rt::Setting> safetyStock;
    bool pairedPromotion = false;
    bool timed = false; ///< timed goods: `tunitqty`, total time
    bool writesBaseUnits = true;
    bool serverAmount = true; ///< `gamount` in server mode
    enum class Tax { Lines, HeaderRate, TaxMark, Flags };
    Tax tax = Tax::Lines;
    /// `Tax::Flags`: "!" works the taxable amount out line by line, at the header's rate when `flagsAtHeaderRate`.
    rt::Setting taxFlags{'5', 394};
    bool flagsAtHeaderRate = true;
    rt::Setting poleOn{'1', 300};
    rt::Setting poleLayout{'1', 387};
    bool eightDigitOnly = false;
    rt::Setting eightDigitValue{'0', 171}; ///< "0" the first value, else the total
    bool firstValueIsAmount = false;       ///< the first value is the line amount, not the unit price
    std::optional<rt::Setting> poleOnToo;  ///< a second switch that must be "1" too
    rt::Setting secondOn{'6', 84};
    rt::Setting secondOff{'6', 85};
    /// The pole display of the goods tile: on by `poleOn` "1" (or by 6/208 "0" with 3/91 from "1"), in the layout of
    /// the characters, kind and width settings.
    bool chosenLayout = false;
    rt::Setting poleCharacters{'6', 380};
    rt::Setting poleKind{'6', 381};
    rt::Setting poleWidth{'6', 382, 2};
    /// The goods tile's second screen, by 6/208 and 6/308.
    bool tileSecondScreen = false;
    /// With no line of the touch's key, no line is current.
    bool noFallbackLine = false;
    enum class FollowUp { None, Shape9, Shape64 };
    FollowUp followUp = FollowUp::Shape9;
    rt::Setting followUpOn{'6', 33};
    std::optional<rt::Setting> followUpAlso; ///< a second switch that also asks for the follow-up
};

namespace profiles {
/// The sales tile.
extern const Profile thobjp;
/// Timed goods: one unit a touch, the time per unit on the line.
extern const Profile thobjmt;
/// Paired promotions, goods that may not be discounted and the safety-stock warning.
extern const Profile thobjpst;
/// The catty-and-tael weighing counter.
extern const Profile mnobjps;
/// The set-goods tile.
extern const Profile thobjps;
/// The goods tile, with its stop-sale list, price lists, tiers and sets.
extern const Profile thobj;
/// The goods tile over the server's tables.
extern const Profile thobjs;
/// Foreign currency: the list price in the sale's currency.
extern const Profile thobjtax;
/// Points earned or redeemed by every goods.
extern const Profile thobjmp;
/// Rental lines.
extern const Profile thobjr;
/// Process goods: a main line and a line for each chosen step, in one batch.
extern const Profile thobjpr;
} // namespace profiles

/// A touch of a tile of goods `pgoodno` on the host. False when a server read failed.
bool enter(SalesHost& host, const Profile& profile, const QString& pgoodno);

/// The totals of the slip into the host's boxes, the way the profile counts them, and the tax.
void writeTotals(SalesHost& host, const Profile& profile);

/// The goods name of a goods code from the mode's goods master; blank when there is none.
QString goodsName(SalesHost& host, const QString& goodno);

} // namespace touch::tiles
