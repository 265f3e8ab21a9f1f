/*
 * Turns one touch of a goods tile into lines of the open sale, with a `Profile` deciding which
 * steps run. `enter` collects the working values in a `Touch`, takes one of several roads to add
 * or change lines, then writes the totals, echoes the touched line, and feeds the pole display and
 * second screen. That order matters, because the displays read the boxes and the current line set
 * before them. Steps find the touch's line again by its key `pkno`, drawn from a counter in the
 * sale's header. A failed database read leaves the steps by exception, and `enter` turns it into
 * its result without taking back lines already added.
 */
#include "touch/tiles/entry.h"

#include "touch/tiles/rules.h"
#include "touch/tiles/scale.h"

#include "touch/ordering/common.h"

#include "platform/core/big5.h"
#include "runtime/masks.h"
#include "runtime/messages.h"
#include "runtime/server.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace touch::tiles {

namespace profiles {
// Apart from its name this tile runs on the defaults of `Profile`, so a change to a default
// changes this tile too.
const Profile thobjp{.name = "thobjp"};
// A timed sale: `newLine` writes the goods' `tunitqty` and stops there, `writeTotals` adds up time
// instead of quantity, and `secondScreen` sends the customer's fields along. `stopMark` makes
// `enter` refuse goods marked as stopped.
const Profile thobjmt{.name = "thobjmt",
                      .barcode = false,
                      .stopMark = true,
                      .units = std::nullopt,
                      .serverUnits = std::nullopt,
                      .priceRule = {'4', 385},
                      .standardCost = {'2', 267},
                      .dated = Profile::Dated::None,
                      .accumulate = std::nullopt,
                      .weighing = Profile::Weighing::None,
                      .setGoods = false,
                      .people = false,
                      .commission = false,
                      .timed = true,
                      .writesBaseUnits = false,
                      .serverAmount = false,
                      .tax = Profile::Tax::HeaderRate,
                      .poleOn = {'4', 67},
                      .poleLayout = {'4', 70},
                      .secondOn = {'5', 178},
                      .secondOff = {'5', 179},
                      .followUp = Profile::FollowUp::None};
// With `serverUnits` empty, `chooseUnit` goes by `units` and the local goods in both modes.
// `pairedPromotion` is what lets a touch add a second, paired goods line after its own.
const Profile thobjpst{.name = "thobjpst",
                       .serverUnits = std::nullopt,
                       .noDiscountMark = true,
                       .dated = Profile::Dated::None,
                       .weighing = Profile::Weighing::Paired,
                       .safetyStock = rt::Setting{'7', 310},
                       .pairedPromotion = true,
                       .serverAmount = false,
                       .followUp = Profile::FollowUp::Shape64};
// `Weighing::Grams` sends the touch to `weighingCounter`, which takes the list price and cost from
// the goods row itself, so the price rule and the standard cost are not consulted there.
// `Tax::TaxMark` moves the totals to other boxes, which `echoLine`, `saleTotal` and `secondScreen`
// have to respect.
const Profile mnobjps{.name = "mnobjps",
                      .customerTerms = false,
                      .units = std::nullopt,
                      .serverUnits = std::nullopt,
                      .priceRule = {'0', 0},
                      .standardCost = {'0', 0},
                      .dated = Profile::Dated::Price,
                      .accumulate = std::nullopt,
                      .weighing = Profile::Weighing::Grams,
                      .setGoods = false,
                      .people = false,
                      .commission = false,
                      .serverAmount = false,
                      .tax = Profile::Tax::TaxMark,
                      .poleOn = {'5', 1},
                      .eightDigitOnly = true,
                      .poleOnToo = rt::Setting{'5', 60},
                      .secondOn = {'5', 2},
                      .secondOff = {'5', 3},
                      .followUp = Profile::FollowUp::None};
// `followUpAlso` is a second switch for the follow-up: either it or `followUpOn` at "1" is enough.
const Profile thobjps{.name = "thobjps",
                      .units = std::nullopt,
                      .serverUnits = std::nullopt,
                      .dated = Profile::Dated::None,
                      .weighing = Profile::Weighing::SetGoods,
                      .serverCommissionA = {'5', 324},
                      .serverCommissionB = {'5', 325},
                      .poleOn = {'b', 300},
                      .poleLayout = {'b', 387},
                      .followUpAlso = rt::Setting{'0', 181}};
// The goods tile reads two settings from string b, at the positions where string 1 keeps goods field names.
const Profile thobj{.name = "thobj",
                    .stopSales = true,
                    .comboBarcode = true,
                    .levels = 9,
                    .dealerOff = rt::Setting{'b', 274},
                    .presetPrices = true,
                    .standardCostWhen = '0',
                    .tiers = rt::Setting{'9', 392},
                    .expandSets = rt::Setting{'7', 84},
                    .timedPromotion = rt::Setting{'9', 299},
                    .quantityPromotion = rt::Setting{'9', 300},
                    .presetCounts = rt::Setting{'a', 241},
                    .units = std::nullopt,
                    .serverUnits = std::nullopt,
                    .priceRule = {'3', 133},
                    .standardCost = {'b', 328},
                    .dated = Profile::Dated::None,
                    .accumulate = rt::Setting{'9', 393},
                    .weighing = Profile::Weighing::Tile,
                    .setGoods = false,
                    .people = false,
                    .commission = false,
                    .safetyStock = rt::Setting{'9', 397},
                    .writesBaseUnits = false,
                    .serverAmount = false,
                    .tax = Profile::Tax::Flags,
                    .chosenLayout = true,
                    .tileSecondScreen = true,
                    .followUpOn = {'7', 255}};
// `serverAlways` makes `enter` switch the host to the server's tables for the length of the touch.
// It also changes several steps: lines carry their own rounded amount, tiers come from a table of
// their own, and attached lines are written without their parent's code.
const Profile thobjs{.name = "thobjs",
                     .serverAlways = true,
                     .stopSales = true,
                     .dealerOff = rt::Setting{'b', 274},
                     .presetPrices = true,
                     .standardCostWhen = '0',
                     .tiers = rt::Setting{'9', 338},
                     .expandSetsAlways = true,
                     .timedPromotion = rt::Setting{'a', 111},
                     .quantityPromotion = rt::Setting{'a', 112},
                     .presetCounts = rt::Setting{'a', 113},
                     .units = std::nullopt,
                     .serverUnits = std::nullopt,
                     .priceRule = {'4', 79},
                     .standardCost = {'b', 328},
                     .dated = Profile::Dated::None,
                     .accumulate = std::nullopt,
                     .weighing = Profile::Weighing::None,
                     .setGoods = false,
                     .people = false,
                     .commission = false,
                     .writesBaseUnits = false,
                     .tax = Profile::Tax::Flags,
                     .taxFlags = {'3', 386},
                     .flagsAtHeaderRate = false,
                     .poleOn = {'4', 80},
                     .chosenLayout = true,
                     .poleCharacters = {'6', 376},
                     .poleKind = {'6', 377},
                     .poleWidth = {'6', 378, 2},
                     .noFallbackLine = true,
                     .followUpOn = {'4', 81}};
// The foreign road builds its line and totals itself, so the fields for accumulating, weighing,
// tiers and promotions have no effect here.
const Profile thobjtax{.name = "thobjtax",
                       .road = Profile::Road::Foreign,
                       .poleOn = {'b', 341},
                       .poleLayout = {'b', 344},
                       .eightDigitValue = {'b', 345},
                       .followUp = Profile::FollowUp::None};
// The points road takes the touched code as it is, with no barcode look-up. `firstValueIsAmount`
// makes the eight-digit display show the line's amount where other tiles show the unit price.
const Profile thobjmp{.name = "thobjmp",
                      .road = Profile::Road::Points,
                      .standardCost = {'2', 267},
                      .poleOn = {'4', 67},
                      .poleLayout = {'4', 70},
                      .eightDigitValue = {'4', 322},
                      .firstValueIsAmount = true,
                      .followUp = Profile::FollowUp::None};
// On this road `priceRule` is merely a switch: "0" keeps the list price, another character takes
// the customer's dealer price.
const Profile thobjr{.name = "thobjr",
                     .road = Profile::Road::Rental,
                     .priceRule = {'b', 336},
                     .poleOn = {'6', 80},
                     .poleLayout = {'6', 83},
                     .followUpOn = {'6', 264}};
// The process road shares the look-up, unit choice and terms of an ordinary sale and then leaves
// it for `processRoad`, which still reads `accumulate` for goods that have no steps.
const Profile thobjpr{.name = "thobjpr",
                      .road = Profile::Road::Process,
                      .units = std::nullopt,
                      .serverUnits = std::nullopt,
                      .priceRule = {'6', 352},
                      .standardCost = {'b', 328},
                      .dated = Profile::Dated::None,
                      .accumulate = rt::Setting{'6', 333},
                      .weighing = Profile::Weighing::None,
                      .setGoods = false,
                      .people = false,
                      .commission = false,
                      .writesBaseUnits = false,
                      .serverAmount = false,
                      .tax = Profile::Tax::Flags,
                      .taxFlags = {'6', 351},
                      .poleOn = {'6', 64},
                      .poleLayout = {'6', 67},
                      .followUpOn = {'6', 377}};
} // namespace profiles

namespace {

// The choice between local and server goods follows `psqlquery` at the moment of the call. Column
// references taken from the result belong to that one table, so `g` must not be kept across a
// change of the mode.
const Goods& goodsOf(const SalesHost& host) {
    return shop::goods(host.psqlquery);
}

QString amountText(Decimal value, int decimals) {
    return value.rounded(decimals).toString(decimals);
}

/// A read that failed in a step with a message of its own: the touch ends with `result`.
struct TouchEnded {
    // `enter` returns this value unchanged to its caller.
    bool result = false;
};
// Runs a step and replaces a database failure in it by the step's own message. The `TouchEnded` it
// throws passes by the general handler in `enter`, so `channelFailed` is not called as well.
// Exceptions of other kinds go through untouched.
template <class Step>
void guarded(const QString& failure, bool result, Step step) {
    try {
        step();
    } catch (const db::Failure&) {
        rt::msgbox(failure);
        throw TouchEnded{result};
    }
}

/// One touch's working values.
struct Touch {
    SalesHost& host;
    const Profile& profile;
    // The touched text, trimmed. It stays as touched while `goodno` moves on to the goods found;
    // the paired promotion and the goods mark are looked up by this one.
    QString code;
    // The `okind` of attached lines, such as the components of a set. `enter` replaces it by the
    // English word in English mode, and the searches through the sale compare with it, so a line
    // must be written and sought in the same language.
    QString attach = "附";
    // One more than the highest line number in the sale, worked out by `enter` before a road is
    // taken.
    Decimal nextLine;
    PriceTerms terms;
    // The goods code after combo barcode, barcode and unit choice. Until one of them finds
    // something it equals the touched code.
    QString goodno;
    std::optional<db::Row> goods;
    Decimal price;
    Decimal cost;
    Decimal quantity = 1;
    // Three blanks stand for "no remark yet"; `addLine` compares with exactly this text before it
    // puts the combo remark in.
    QString remark = "   ";
    QString comboRemark;
    bool preset = false;  ///< a customer's own price was taken
    bool limited = false; ///< the goods may be sold only on its promotion's days
    // Having a value, even 0, also tells `lookUp` that the goods were found, so the ordinary
    // look-up is skipped.
    std::optional<Decimal> comboPrice;
    // The key of the line this touch made or added to. Appending further lines moves the sale's
    // current line, so later steps go back by this key.
    int pkno = 0;
    bool zeroWeight = false;
    // Set once a goods row was read; `peopleCount` tests it before it dereferences `goods`.
    bool found = false;
};

// Decides whether the scale is asked for this touch. The profile must weigh at all, 0/172 must be
// "1" and 0/173 "0", and the goods must carry the weight mark; two kinds of tile have further
// conditions below. It needs `goods` to be read, and answers false without them.
bool weighs(const Touch& t) {
    const Profile::Weighing w = t.profile.weighing;
    if (w == Profile::Weighing::None || !t.goods || !setting('0', 172, '1') || !setting('0', 173, '0'))
        return false;
    if ((*t.goods)[goodsOf(t.host).weightmk] != 1)
        return false;
    // These two kinds also require 0/183 to be "0"; the other kinds do not look at it.
    if (w == Profile::Weighing::Sales || w == Profile::Weighing::SetGoods) {
        if (!setting('0', 183, '0'))
            return false;
    }
    // The set-goods tile can be kept from weighing by the host's `pnoweight`, which the other
    // kinds ignore.
    return w != Profile::Weighing::SetGoods || !t.host.pnoweight;
}

/// The scale's reading in the tile's form, less the tare; a zero weight is a quantity of 0.
void weigh(Touch& t) {
    const Goods& g = goodsOf(t.host);
    // Chooses between an answer in catties and taels with a remark, and a plain number. Set goods
    // take the first form in either mode, sales tiles take it on the server, and 0/184 at "1" asks
    // for it everywhere else.
    const bool text = t.profile.weighing == Profile::Weighing::SetGoods ||
                      (t.profile.weighing == Profile::Weighing::Sales && t.host.psqlquery) || setting('0', 184, '1');
    QString remark;
    // `readScale` hands the raw answer to this function; the remark leaves by the captured
    // variable, because the function can return just the weight.
    const Decimal weight = readScale(t.host, [&](const QString& answer) {
        if (!text)
            return numberAnswer(answer);
        const CattyTaelAnswer read = cattyTaelAnswer(answer);
        remark = read.remark;
        return read.weight;
    });
    // The goods tile keeps its tare in a column of its own, `wgw`; the others use `gw`.
    const Decimal tare = t.profile.weighing == Profile::Weighing::Tile ? (*t.goods)[g.wgw] : (*t.goods)[g.gw];
    t.quantity = netWeight(weight, tare);
    t.zeroWeight = t.quantity.isZero();
    // A zero weight leaves the old remark alone, since no line is going to be written. On the
    // goods tile the remark cut from the barcode comes first and the scale's after it.
    if (text && !t.zeroWeight)
        t.remark = t.profile.weighing == Profile::Weighing::Tile ? t.comboRemark + " " + remark : remark;
}

void noSuchGoods(const Touch& t) {
    // The timed tile shows the Chinese text in English mode too.
    rt::msgbox(englishMode() && t.profile.name != std::string_view("thobjmt")
                   ? "S The absence of such goods, please re-enter"
                   : "S 無此貨品,請重新輸入");
}

std::optional<db::Row> goodsRow(SalesHost& host, const QString& goodno) {
    const Goods& g = goodsOf(host);
    return host.data.first(db::from(g).where(g.goodno == key(goodno, 20)));
}

/// A goods code, a price and a remark cut from the touched code, each by a start and a length of two digits.
void comboBarcode(Touch& t) {
    if (!t.profile.comboBarcode || !setting('5', 206, '1'))
        return;
    // Settings come in groups of four digits of string 5: two for the start, two for the length.
    // The code therefore uses positions 207 to 210, the price 211 to 214 and the remark 215 to
    // 218.
    const auto cut = [&](int at) {
        return big5::mid(t.code, rt::Setting{'5', at, 2}.number(), rt::Setting{'5', at + 2, 2}.number());
    };
    const QString code = cut(207).trimmed();
    t.comboRemark = cut(215).trimmed();
    const Goods& g = goodsOf(t.host);
    // The cut code is tried as a goods code first and then as a barcode. When several goods share
    // the barcode, the lowest goods code wins.
    std::optional<db::Row> row = t.host.data.first(db::from(g).where(g.goodno == code));
    if (!row)
        row = t.host.data.first(db::from(g).where(g.gbarcode == code).orderBy({g.goodno}));
    if (!row)
        return;
    t.goodno = (*row)[g.goodno].trimmed();
    // Set last, after the goods are known, because a price here means the look-up has succeeded.
    // The early returns above leave it empty, and `lookUp` then tries the whole touched code.
    t.comboPrice = Decimal::leading(cut(211));
}

// Finds the goods code for the touched text in the order combo barcode, goods code, barcode. When
// none matches, `goodno` stays the touched text, the following `goodsRow` gives nothing, and the
// caller shows the message for missing goods.
void lookUp(Touch& t) {
    const Goods& g = goodsOf(t.host);
    t.goodno = t.code;
    comboBarcode(t);
    if (t.comboPrice)
        return;
    // A goods code beats a barcode of the same digits, so this test has to come before the barcode
    // search.
    if (t.host.data.exists(db::from(g).where(g.goodno == t.code)))
        return;
    if (!t.profile.barcode)
        return;
    if (auto byBarcode = t.host.data.first(db::from(g).where(g.gbarcode == t.code).orderBy({g.goodno})))
        t.goodno = (*byBarcode)[g.goodno].trimmed();
}

void chooseUnit(Touch& t) {
    bool on = false;
    // The server's switch counts just when the host is on the server and the profile has one. In
    // the other cases `units` decides, and a profile without it never asks.
    if (!t.host.psqlquery || !t.profile.serverUnits)
        on = t.profile.units && t.profile.units->is('1');
    else
        on = t.profile.serverUnits->is('1');
    if (!on)
        return;
    // The paired-promotion tile lists the local goods in either mode.
    const Goods& g = t.profile.serverUnits ? goodsOf(t.host) : shop::goods.local;
    // The list holds the goods itself and those naming it as `pgoodno`. Touching the single bottle
    // "A1", with a case "A1C" whose `pgoodno` is "A1", gives both rows.
    db::Rows units =
        t.host.data.rows(db::from(g).where(g.goodno == t.goodno || g.pgoodno == t.goodno).orderBy({g.goodno}));
    // A pack size of 0 is treated as 1, the same reading `newLine` and `accumulate` use for base
    // units. The change is made to the rows handed to the window.
    for (db::Row& unit : units)
        if (unit[g.pqty].isZero())
            unit.set(g.pqty, Decimal(1));
    // With one row there is nothing to choose and the window stays closed.
    if (units.size() > 1)
        t.goodno = t.host.windows.lookpgood(units, t.goodno).trimmed();
}

/// The goods tile's price: a combo price, a discount item's own negative price, or the rule with the customer's
/// price list and latest price besides.
Decimal listedPrice(Touch& t) {
    const Goods& g = goodsOf(t.host);
    const db::Row& row = *t.goods;
    // The price read from the barcode overrules list prices, customer prices and the price rule.
    if (t.comboPrice)
        return *t.comboPrice;
    // Both conditions are needed: goods of a discount kind with a positive price still go through
    // the price rule.
    if (row[g.listprice] < Decimal() && row[g.kindno].startsWith("折扣"))
        return row[g.listprice];
    const QChar rule = QChar(t.profile.priceRule.character());
    const QString customer = key(t.host.boxes.fgetkey2.trimmed(), 10);
    Decimal price;
    // A discount of 0 and one of 100 both mean that none was given: neither marks the price as the
    // customer's own.
    const auto set = [](Decimal discount) { return !discount.isZero() && discount != Decimal(100); };
    // Rule "4" takes the customer's price list. An entry without an end date runs on, and one with
    // a date still counts on that day itself. An expired entry, or one at 0, leaves the price at 0
    // and so falls through to the list price at the end.
    if (rule == u'4') {
        const CustomerPrices& c = shop::cgitem(t.host.psqlquery);
        if (auto own = t.host.data.first(db::from(c).where(c.goodno == t.goodno && c.ctmno == customer))) {
            const QDate until = (*own)[c.edate];
            if (!until.isValid() || until >= t.host.clock().date())
                price = (*own)[c.saleprice];
            t.preset = !price.isZero();
        }
    } else if (rule == u'5') {
        // Rule "5" takes the price of the customer's latest saved line of these goods: sorting by
        // date and reversing puts the newest first.
        const SavedLines& o = shop::opitem(t.host.psqlquery);
        if (auto last = t.host.data.first(
                db::from(o).where(o.goodno == t.goodno && o.ctmno == customer).orderBy({o.tradedate}).reversed())) {
            price = (*last)[o.saleprice];
            t.preset = true;
        }
    } else {
        // For rules "1" to "3" `ruledPrice` works out the price; this part just records whether
        // the customer's terms had a say in it. `promotions` reads that mark to decide whether a
        // promotion may replace the price. Under rule "1" the level must be set, lie within the
        // tile's levels and have a price other than 0.
        if (rule == u'1')
            t.preset = t.terms.level != 0 && !dealerPrice(t.terms).isZero() && t.terms.level <= t.terms.levels;
        else if (rule == u'2')
            t.preset = set(t.terms.goodsDiscount);
        else if (rule == u'3')
            t.preset = set(t.terms.customerDiscount);
        return ruledPrice(t.terms, rule, places().price);
    }
    // Reached by rules "4" and "5" alone. A price of 0 stands for "none found", so it gives way to
    // the list price.
    return price.isZero() ? row[g.listprice] : price;
}

// Fills the price terms from the goods row and settles the touch's cost and price. The customer's
// level and discount must already be in `terms`, put there by `enter`, and `goods` must hold a
// row.
void takeTerms(Touch& t) {
    const Goods& g = goodsOf(t.host);
    const db::Row& row = *t.goods;
    t.terms.listprice = row[g.listprice];
    const std::array<const db::Number*, 9> dealer{&g.listprice1, &g.listprice2, &g.listprice3,
                                                  &g.listprice4, &g.listprice5, &g.listprice6,
                                                  &g.listprice7, &g.listprice8, &g.listprice9};
    for (size_t i = 0; i < dealer.size(); ++i)
        t.terms.dealer[i] = row[*dealer[i]];
    t.terms.goodsDiscount = row[g.discrate];
    t.terms.noDiscount = t.profile.noDiscountMark && row[g.nodismk] == 1;
    t.terms.levels = t.profile.levels;
    // Which character selects the standard cost differs by tile, so the profile names it: the
    // goods tiles take `scost` at "0".
    t.cost = t.profile.standardCost.is(t.profile.standardCostWhen) ? row[g.scost] : row[g.cost];
    const Places p = places();
    if (t.profile.weighing == Profile::Weighing::Grams)
        t.price = row[g.listprice];
    else if (t.profile.presetPrices)
        t.price = listedPrice(t);
    else
        t.price = ruledPrice(t.terms, QChar(t.profile.priceRule.character()), p.price);
    const QDate today = t.host.clock().date();
    // The dated promotional price replaces what the rule gave. It needs local mode, a valid start
    // date and a price other than 0, and holds on the first and the last day. A promotion from the
    // 1st to the 10th still counts on the 10th.
    if (t.profile.dated == Profile::Dated::Promotion && !t.host.psqlquery) {
        if (row[g.bpdate].isValid() && row[g.bpdate] <= today && today <= row[g.epdate] && !row[g.promprice].isZero())
            t.price = row[g.promprice];
    }
}

// Builds the sale line from the touch's values but neither draws a key nor appends the line. The
// caller must have set `pkno`, price, cost and quantity first.
db::Row newLine(Touch& t) {
    const Goods& g = goodsOf(t.host);
    const db::Row& row = *t.goods;
    db::Row line(opitem_v);
    line.set(opitem_v.line_no, t.nextLine)
        .set(opitem_v.goodno, t.goodno)
        .set(opitem_v.tradeqty, t.quantity)
        .set(opitem_v.saleprice, t.price)
        .set(opitem_v.saleprice2, t.price)
        .set(opitem_v.pkno, t.pkno)
        .set(opitem_v.cost, t.cost);
    // A timed line ends here, without remark, tax, base units or commission rates.
    if (t.profile.timed) {
        line.set(opitem_v.tunitqty, row[g.tunitqty]);
        return line;
    }
    line.set(opitem_v.rem, t.remark).set(opitem_v.stax, row[g.stax]).set(opitem_v.goodno2, row[g.pgoodno]);
    if (t.profile.writesBaseUnits) {
        // Base units are the quantity times the pack size, with 0 counting as 1: three cases of 12
        // are written as 36, three of an unset size as 3.
        const Decimal pack = row[g.pqty].isZero() ? Decimal(1) : row[g.pqty];
        line.set(opitem_v.wtradeqty, t.quantity * pack);
    }
    if (t.profile.serverAlways)
        line.set(opitem_v.gamount, (t.quantity * t.price).rounded(places().amount));
    else if (t.profile.serverAmount && t.host.psqlquery)
        line.set(opitem_v.gamount, t.quantity * t.price);
    // The commission rates need two settings at "1" together. On the server the profile names the
    // pair; locally it is 5/293 and 5/400.
    const bool shared = t.host.psqlquery ? t.profile.serverCommissionA.is('1') && t.profile.serverCommissionB.is('1')
                                         : setting('5', 293, '1') && setting('5', 400, '1');
    if (t.profile.commission && shared) {
        line.set(opitem_v.rate1, row[g.gdrate1]).set(opitem_v.rate2, row[g.gdrate2]);
        line.set(opitem_v.rate3, row[g.gdrate3]).set(opitem_v.rate4, row[g.gdrate4]);
        line.set(opitem_v.rate5, row[g.gdrate5]);
    }
    return line;
}

void warnStock(const Touch& t, Decimal lineQuantity) {
    if (!t.profile.safetyStock || !t.profile.safetyStock->is('1'))
        return;
    const Goods& g = goodsOf(t.host);
    // Expects the whole quantity of the line, not what this touch added, which is why `accumulate`
    // passes its total. With 10 in stock, a safety stock of 5 and a line of 6, 4 would be left and
    // the message appears. It is a notice only: the line stays.
    const Decimal left = (*t.goods)[g.quantity] - lineQuantity;
    if (left < (*t.goods)[g.safeqty])
        rt::msgbox("S 注意!銷售後庫存量: " + amountText(left, places().quantity) + " 將小於安全庫存");
}

void priceByTiers(Touch& t);

/// Adds to the first line of the goods that is no attached line; false when there is none.
bool accumulate(Touch& t) {
    if (!t.profile.accumulate || !t.profile.accumulate->is('1'))
        return false;
    SaleSlip& sale = t.host.sale;
    int found = -1;
    // The search ends at the first match. Attached lines are passed over, so goods that also occur
    // as a component of a set do not grow that component's line.
    for (int i = 0; i < sale.size() && found < 0; ++i)
        if (sale.line(i)[opitem_v.goodno].trimmed() == t.goodno && sale.line(i)[opitem_v.okind].trimmed() != t.attach)
            found = i;
    if (found < 0)
        return false;
    db::Row& line = sale.line(found);
    // The touch takes over the found line's key, so that tiers, promotions and the echo work on
    // this line.
    t.pkno = line[opitem_v.pkno];
    if (weighs(t)) {
        weigh(t);
        // The answer is true although nothing was added: the touch is dealt with, and false would
        // make the caller add a new line.
        if (t.zeroWeight) {
            rt::msgbox("S 讀取重量為0,請重試!");
            return true;
        }
    }
    const Goods& g = goodsOf(t.host);
    const Places p = places();
    const Decimal total = line[opitem_v.tradeqty] + t.quantity;
    line.set(opitem_v.tradeqty, total);
    const Decimal pack = (*t.goods)[g.pqty].isZero() ? Decimal(1) : (*t.goods)[g.pqty];
    if (t.profile.writesBaseUnits)
        line.set(opitem_v.wtradeqty, total * pack);
    if (t.profile.serverAmount && t.host.psqlquery)
        line.set(opitem_v.gamount, (total * line[opitem_v.saleprice]).rounded(p.amount));
    warnStock(t, total);
    // Components follow their set. `gnote15` holds the quantity per set as text, written by
    // `expandSet`, so it is multiplied by the new total rather than added to: 2 per set and a
    // total of 3 give 6.
    for (int i = 0; i < sale.size(); ++i) {
        db::Row& attached = sale.line(i);
        if (attached[opitem_v.okind].trimmed() == t.attach && attached[opitem_v.prodno].trimmed() == t.goodno)
            attached.set(opitem_v.tradeqty, (Decimal::leading(attached[opitem_v.gnote15]) * total).rounded(p.quantity));
    }
    // The tier depends on the line's new quantity, so this comes after the quantity is set. It
    // also makes the line current, which `goLast` then changes.
    priceByTiers(t);
    sale.goLast();
    return true;
}

/// The quantity price tiers of the touch's line: the first tier that reaches its quantity, else the highest below it.
void priceByTiers(Touch& t) {
    // Going to the key makes the touch's line current, which `currentLine` below relies on.
    // Without such a line there is nothing to price.
    if (!t.profile.tiers || !t.profile.tiers->is('1') || !t.host.sale.goToKey(t.pkno))
        return;
    // The server's goods tile keeps its tiers in a separate table; goods that have no row there
    // keep the price they have.
    const Goods& g = t.profile.serverAlways ? shop::tiers : goodsOf(t.host);
    std::optional<db::Row> row = t.goods;
    if (t.profile.serverAlways) {
        row = t.host.data.first(db::from(g).where(g.goodno == t.goodno));
        if (!row)
            return;
    }
    const std::array<const db::Number*, 10> upTo{&g.maxqty1, &g.maxqty2, &g.maxqty3, &g.maxqty4, &g.maxqty5,
                                                 &g.maxqty6, &g.maxqty7, &g.maxqty8, &g.maxqty9, &g.maxqty10};
    const std::array<const db::Number*, 10> at{&g.mprice1, &g.mprice2, &g.mprice3, &g.mprice4, &g.mprice5,
                                               &g.mprice6, &g.mprice7, &g.mprice8, &g.mprice9, &g.mprice10};
    db::Row& line = t.host.sale.currentLine();
    const Decimal q = line[opitem_v.tradeqty];
    std::optional<Decimal> price;
    // The columns are tried in order and a limit of 0 is an unused tier. With limits 10 and 50 at
    // prices 9 and 8, a quantity of 7 costs 9 and one of 20 costs 8.
    for (size_t n = 0; n < upTo.size() && !price; ++n)
        if (!(*row)[*upTo[n]].isZero() && (*row)[*upTo[n]] >= q)
            price = (*row)[*at[n]];
    // Reached without a price when the quantity is above the limits in use. Going backwards finds
    // the last used tier: with limits 10 and 50, a quantity of 80 takes the price of 50.
    for (size_t n = upTo.size(); n-- > 0 && !price;)
        if (!(*row)[*upTo[n]].isZero() && (*row)[*upTo[n]] < q)
            price = (*row)[*at[n]];
    // With no tier in use the line gets the list price.
    const Decimal chosen = price.value_or((*t.goods)[goodsOf(t.host).listprice]);
    line.set(opitem_v.saleprice, chosen).set(opitem_v.saleprice2, chosen).set(opitem_v.discrate, Decimal(100));
    if (t.profile.serverAlways)
        line.set(opitem_v.gamount, (q * chosen).rounded(places().amount));
}

/// A set's components as attached lines after its own, priced at 0; each takes a key as its line number.
void expandSet(Touch& t) {
    const Goods& g = goodsOf(t.host);
    const bool on = t.profile.expandSetsAlways || (t.profile.expandSets && t.profile.expandSets->is('1'));
    // Expansion needs the tile's consent, the goods' own set mark and, below, a set head in the
    // table. Missing one of them, the line stays an ordinary one.
    if (!on || (*t.goods)[g.cobmk] != 1)
        return;
    const SetHeads& heads = shop::bom(t.host.psqlquery);
    if (!t.host.data.exists(db::from(heads).where(heads.prodno == t.goodno)))
        return;
    const SetComponents& parts = shop::bitem(t.host.psqlquery);
    const Places p = places();
    for (const db::Row& part :
         t.host.data.rows(db::from(parts).where(parts.prodno == t.goodno).orderBy({parts.line_no}))) {
        // Each component draws its own key, so the sale's counter moves on and a later line cannot
        // repeat it.
        const int pkno = t.host.sale.drawKey();
        const auto component = goodsRow(t.host, part[parts.goodno]);
        // A component missing from the goods table is still added, at cost 0.
        const Decimal cost = !component                                              ? Decimal()
                             : t.profile.standardCost.is(t.profile.standardCostWhen) ? (*component)[g.scost]
                                                                                     : (*component)[g.cost];
        db::Row line(opitem_v);
        line.set(opitem_v.pkno, pkno)
            .set(opitem_v.line_no, Decimal(pkno))
            .set(opitem_v.goodno, part[parts.goodno])
            .set(opitem_v.tradeqty, part[parts.bomqty])
            .set(opitem_v.cost, cost)
            .set(opitem_v.okind, t.attach);
        // These two fields are what `accumulate` needs to find the component again and scale it.
        // Lines of the server's tile go without them, so they are not scaled.
        if (!t.profile.serverAlways)
            line.set(opitem_v.prodno, t.goodno)
                .set(opitem_v.gnote15, part[parts.bomqty].rounded(p.quantity).toString(p.quantity).rightJustified(13));
        t.host.sale.append(line);
    }
}

// Tells whether a promotion runs on the weekday of `day`. With no flag set it has no weekday limit
// and runs daily; as soon as one is set, the flag of the day itself decides. `day1` is Monday, as
// `dayOfWeek` counts from 1. With just `day6` and `day7` set, a Wednesday gives false. For a timed
// promotion `day10` limits as well, even with no weekday chosen.
bool promotionDay(const GoodsPromotion& p, const db::Row& row, QDate day, bool timed) {
    const std::array<const db::Integer*, 7> days{&p.day1, &p.day2, &p.day3, &p.day4, &p.day5, &p.day6, &p.day7};
    bool limited = timed && row[p.day10] == 1;
    for (const db::Integer* flag : days)
        limited = limited || row[*flag] == 1;
    return !limited || row[*days[size_t(day.dayOfWeek() - 1)]] == 1;
}

/// The first promotion of the goods whose dates hold `day` and whose daily window holds the time now, both ends
/// included; a window that passes midnight never does.
std::optional<db::Row> runningPromotion(Touch& t, const GoodsPromotion& p, QDate day) {
    // Times are compared as text, which works because both sides have two digits for hours and
    // minutes: "09:05" sorts before "10:00", while "9:05" would not.
    const QString now = t.host.clock().toString("HH:mm");
    const auto at = [](int hour, int minute) {
        return QString("%1:%2").arg(hour, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0'));
    };
    for (const db::Row& row : t.host.data.rows(db::from(p).where(p.goodno == t.goodno))) {
        const bool dated = t.profile.serverAlways
                               ? (row[p.begdate] <= day && row[p.enddate].isValid() && day <= row[p.enddate])
                               : (row[p.begdate] <= day && day <= row[p.enddate]);
        if (dated && at(row[p.beghour], row[p.begmin]) <= now && now <= at(row[p.endhour], row[p.endmin]))
            return row;
    }
    return std::nullopt;
}

/// The timed promotion, the quantity promotion and the minimum deal price, on the touch's line.
void promotions(Touch& t) {
    const Profile& p = t.profile;
    // The timed setting also gates the quantity promotion: a profile without it gets neither.
    if (!p.timedPromotion || !t.host.sale.goToKey(t.pkno))
        return;
    const Goods& g = goodsOf(t.host);
    const Places places = touch::places();
    // With this setting at "0" a customer's own price no longer shields the line, and promotions
    // apply as if there were none.
    if (p.presetCounts && p.presetCounts->is('0'))
        t.preset = false;
    db::Row& line = t.host.sale.currentLine();
    const Decimal minimum = p.serverAlways ? Decimal() : (*t.goods)[g.limitprice];
    // The floor compares `saleprice2` and writes both prices, so that the two stay equal. The
    // server's tile has no minimum.
    const auto raiseToMinimum = [&] {
        if (!p.serverAlways && line[opitem_v.saleprice2] < minimum)
            line.set(opitem_v.saleprice, minimum).set(opitem_v.saleprice2, minimum);
    };
    // Lines of the server's tile store their amount, so a new price must be followed by a new
    // amount; other tiles need nothing here.
    const auto amountAgain = [&](db::Row& each) {
        if (p.serverAlways)
            each.set(opitem_v.gamount, (each[opitem_v.tradeqty] * each[opitem_v.saleprice]).rounded(places.amount));
    };
    const bool timedOn = p.timedPromotion->is('1');
    const bool quantityOn = p.quantityPromotion && p.quantityPromotion->is('1');
    // With both promotions off the floor is still applied to a customer's own price. When the
    // timed promotion is on, the branches below see to it.
    if (!timedOn && !quantityOn && t.preset)
        raiseToMinimum();
    // The timed promotion counts by the computer's date on the goods tile, by the sale's on the server's.
    const QDate today = t.host.clock().date();
    const QDate day = p.serverAlways ? t.host.sale.header[outp_v.tradedate] : today;
    guarded("S 無法建立通道,請重新進入系統prom1", false, [&] {
        if (timedOn) {
            const GoodsPromotion& timed = shop::promotion1(t.host.psqlquery);
            const std::optional<db::Row> row = runningPromotion(t, timed, day);
            // No promotion is running, so the customer's price stands, subject to the minimum.
            if (!row && t.preset) {
                raiseToMinimum();
            } else if (row && promotionDay(timed, *row, today, true)) {
                std::optional<Decimal> price;
                // A fixed price goes before a percentage, and the percentage is the part to pay:
                // 80 on a price of 150 gives 120.
                if (!(*row)[timed.promprice].isZero())
                    price = (*row)[timed.promprice];
                // A percentage applies once to a line: a line already promoted keeps its price as the touch adds to it.
                else if (!(*row)[timed.promdis].isZero() && line[opitem_v.okind].trimmed() != "促")
                    price = (line[opitem_v.saleprice2] * (*row)[timed.promdis] / 100).rounded(places.price);
                // Without a customer's price the promotion's price is taken. With one it must be
                // lower: against a customer price of 120 and a minimum of 90, a promotion at 100
                // gives 100, one at 80 gives 90 without the promotion mark, and one at 130 leaves
                // the customer's price.
                if (price && !t.preset) {
                    line.set(opitem_v.saleprice, *price).set(opitem_v.saleprice2, *price).set(opitem_v.okind, "促");
                } else if (price && *price < line[opitem_v.saleprice2]) {
                    if (!p.serverAlways && *price < minimum)
                        line.set(opitem_v.saleprice, minimum).set(opitem_v.saleprice2, minimum);
                    else
                        line.set(opitem_v.saleprice, *price).set(opitem_v.saleprice2, *price).set(opitem_v.okind, "促");
                } else if (price) {
                    raiseToMinimum();
                }
            } else if (row && (*row)[timed.day10] == 1) {
                t.limited = true;
            }
            amountAgain(line);
        }
    });
    guarded("S 無法建立通道,請重新進入系統prom2", false, [&] {
        // Goods that are about to be refused get no add-on offer, and neither does a line at the
        // customer's own price.
        if (quantityOn && !t.limited && !t.preset) {
            const GoodsPromotion& quantity = shop::promotion2(t.host.psqlquery);
            const std::optional<db::Row> row = runningPromotion(t, quantity, day);
            if (row && promotionDay(quantity, *row, today, false)) {
                SaleSlip& sale = t.host.sale;
                Decimal counted;
                std::vector<int> countedLines;
                for (int i = 0; i < sale.size(); ++i) {
                    const db::Row& each = sale.line(i);
                    const QString kind = each[opitem_v.okind].trimmed();
                    // Counts the quantity of these goods over the sale's lines, leaving out
                    // attached, discount and promoted lines. A "Y" in `gnote15` marks a line that
                    // has already earned an add-on.
                    if (each[opitem_v.goodno].trimmed() == t.goodno && kind != t.attach && kind != "折" &&
                        kind != "促" && each[opitem_v.gnote15].trimmed() != "Y") {
                        counted += each[opitem_v.tradeqty].rounded(places.quantity);
                        countedLines.push_back(i);
                    }
                }
                const Decimal per = (*row)[quantity.tradeqty];
                // A threshold of 0 or below ends it here, before the division. For the maximum, 7
                // counted at a threshold of 3 are two full groups, and with 2 add-ons per group
                // the window may offer 4.
                if (per > Decimal() && per <= counted) {
                    const QString addOn = (*row)[quantity.goodno2];
                    const auto companion = goodsRow(t.host, addOn);
                    AddOnOffer offer{.promotedName = goodsName(t.host, t.goodno),
                                     .companionName = goodsName(t.host, addOn),
                                     .companionGoodno = addOn,
                                     .companionPrice = companion ? (*companion)[g.listprice] : Decimal(),
                                     .promotionPrice = (*row)[quantity.promprice],
                                     .promotionRate = (*row)[quantity.promdis],
                                     .maximum = (counted / per).truncated(0) * (*row)[quantity.tradeqty2]};
                    t.host.windows.getitemg(offer);
                    if (offer.lnRet_ok && offer.lnRet_gqty > Decimal()) {
                        const int key = sale.drawKey();
                        // The counted lines are marked once the offer is accepted, not before, so
                        // a declined offer can come again at the next touch.
                        for (int i : countedLines)
                            sale.line(i).set(opitem_v.gnote15, "Y");
                        // A fixed price goes before the rate: a rate of 50 on a companion at 60
                        // gives 30.
                        const Decimal price =
                            offer.promotionPrice > Decimal()
                                ? offer.promotionPrice
                                : (offer.promotionRate / 100 * offer.companionPrice).rounded(places.price);
                        // The add-on is marked both as promoted and as used, so it cannot count
                        // towards a further offer itself.
                        db::Row added(opitem_v);
                        added.set(opitem_v.line_no, sale.line(sale.size() - 1)[opitem_v.line_no] + 1)
                            .set(opitem_v.goodno, addOn)
                            .set(opitem_v.tradeqty, offer.lnRet_gqty)
                            .set(opitem_v.saleprice, price)
                            .set(opitem_v.saleprice2, price)
                            .set(opitem_v.cost, companion ? (*companion)[g.cost] : Decimal())
                            .set(opitem_v.okind, "促")
                            .set(opitem_v.gnote15, "Y")
                            .set(opitem_v.pkno, key);
                        amountAgain(added);
                        sale.append(added);
                    }
                }
            }
        }
    });
    // Done after both promotion steps, since removing the line earlier would leave `line` above
    // referring to a row that is gone.
    if (t.limited) {
        rt::msgbox("S 此商品為限時促銷");
        if (t.host.sale.goToKey(t.pkno)) {
            // The refused line showed on the second screen as it was added; it stays there marked deleted.
            const db::Row& refused = t.host.sale.currentLine();
            if (t.host.second && p.tileSecondScreen && setting('6', 208, '1') && setting('6', 308, '1'))
                t.host.second->append({{"pkno", refused[opitem_v.pkno]},
                                       {"goodname2", goodsName(t.host, refused[opitem_v.goodno])},
                                       {"okind", refused[opitem_v.okind]},
                                       {"tradeqty", refused[opitem_v.tradeqty]},
                                       {"saleprice", refused[opitem_v.saleprice]}});
            t.host.sale.remove(t.host.sale.current());
        }
    }
}

// Adds a new line for the touch. Weighing comes first, because it sets the quantity, and the key
// is drawn only once the weight is known to be usable. The line is then appended before tiers and
// set expansion, which look for it by key or place components behind it.
void addLine(Touch& t) {
    if (weighs(t))
        weigh(t);
    if (t.zeroWeight) {
        rt::msgbox("S 讀取重量為0,請重試!");
        // No key is drawn for a refused weight; the touch points at the last key drawn instead, so
        // the echo shows that line if it is still in the sale.
        t.pkno = t.host.sale.header[outp_v.imaxno];
        return;
    }
    t.pkno = t.host.sale.drawKey();
    const Goods& g = goodsOf(t.host);
    // Marked set goods are handed to a window of their own together with the drawn key. No line is
    // built here, and tiers, stock warning and expansion are skipped.
    if (t.profile.setGoods && !t.host.psqlquery && rt::Setting{'1', 399}.is('!') && (*t.goods)[g.bommark] == 1) {
        t.host.windows.bomadd(t.goodno, t.price, t.cost, t.pkno);
        return;
    }
    // The untouched three blanks mean that the scale gave no remark, so the one from the barcode
    // is used. A remark from `weigh` already has it in front.
    if (t.profile.weighing == Profile::Weighing::Tile && t.remark == "   " && !t.comboRemark.isEmpty())
        t.remark = t.comboRemark + "   ";
    t.host.sale.append(newLine(t));
    warnStock(t, t.quantity);
    priceByTiers(t);
    expandSet(t);
}

void pairedPromotion(Touch& t) {
    // Works on the local tables, and not after a refused weight, as there would be no line for the
    // pair to belong to.
    if (!t.profile.pairedPromotion || t.host.psqlquery || !setting('9', 130, '1') || t.zeroWeight)
        return;
    t.host.focusScmdbtn28();
    const PairedPromotion& pr = shop::promo;
    const db::Row& header = t.host.sale.header;
    const QDate day = header[outp_v.tradedate];
    const QString at = header[outp_v.tradetime];
    // The offers are matched on the touched code and on the sale's own date and time, not the
    // computer's. Dates and times include both ends.
    const db::Rows offered = t.host.data.rows(db::from(pr)
                                                  .where(pr.promtype == 2 && pr.goodno == t.code && pr.pbdate <= day &&
                                                         pr.pedate >= day && pr.pbtime <= at && pr.petime >= at)
                                                  .orderBy({pr.pedate, pr.pbtime, pr.promtype}));
    if (offered.empty())
        return;
    const QString chosen = t.host.windows.getpromo(offered).trimmed();
    if (chosen.isEmpty())
        return;
    // The window returns a promotion number; one that is not among the offered rows ends the step
    // like an empty choice.
    const auto row = std::find_if(offered.begin(), offered.end(),
                                  [&](const db::Row& r) { return r[pr.promono].trimmed() == chosen; });
    if (row == offered.end())
        return;
    const Goods& g = shop::goods.local;
    const QString paired = (*row)[pr.goodno2];
    const auto pairedGoods = t.host.data.first(db::from(g).where(g.goodno == paired));
    const Decimal list = pairedGoods ? (*pairedGoods)[g.listprice] : Decimal();
    const Decimal cost = pairedGoods ? (*pairedGoods)[g.cost] : Decimal();
    SaleSlip& sale = t.host.sale;
    const int pairedKey = sale.drawKey();
    // The highest number in the sale is sought afresh, because the touch's own line and its
    // components have come in since `nextLine` was worked out.
    Decimal lineNo;
    for (const db::Row& line : sale.lines())
        lineNo = std::max(lineNo, line[opitem_v.line_no]);
    lineNo += 1;
    // There are two ways to grant the reduction. With `promt2` at 1 the paired goods get the
    // promotional price and that is all; otherwise they are entered at list price and a discount
    // line follows.
    const bool special = (*row)[pr.promt2] == 1;
    const Decimal price = special ? (*row)[pr.mprice] : list;
    db::Row line(opitem_v);
    line.set(opitem_v.goodno, paired)
        .set(opitem_v.tradeqty, t.quantity)
        .set(opitem_v.saleprice, price)
        .set(opitem_v.saleprice2, price)
        .set(opitem_v.pkno, pairedKey)
        .set(opitem_v.cost, cost)
        .set(opitem_v.line_no, lineNo);
    sale.append(line);
    if (special)
        return;
    // The discount line has a negative price and the same quantity as the pair, so 10 off on 2
    // pieces takes 20 from the total. Its number is a tenth above the paired line's, for example
    // 7.1 after 7.
    const Decimal off = (*row)[pr.mdis];
    db::Row discount(opitem_v);
    discount.set(opitem_v.goodno, rt::Setting{'6', 12, 20}.text())
        .set(opitem_v.rem, "搭配促銷單品折讓(" + amountText(off, places().price) + "元)")
        .set(opitem_v.saleprice, -off)
        .set(opitem_v.saleprice2, -off)
        .set(opitem_v.tradeqty, t.quantity)
        .set(opitem_v.line_no, lineNo + Decimal::parse(u"0.1").value())
        .set(opitem_v.okind, "折")
        .set(opitem_v.pkno, sale.drawKey());
    sale.append(discount);
}

/// The goods tile hands marked goods to the host's own action, with the touch's line current.
void markedGoods(Touch& t) {
    // `comboBarcode` serves here as the sign of the goods tile.
    if (!t.profile.comboBarcode)
        return;
    const Goods& g = goodsOf(t.host);
    if (t.host.data.lookUp(g.pgmark, g.goodno, key(t.code, 20)) != 1)
        return;
    // The host's action works on the current line, and the promotions before it may have moved on
    // to an add-on line.
    t.host.sale.goToKey(t.pkno);
    t.host.shape48();
}

/// The goods tile shows the goods' picture in the host's photo frame, or the firm's logo without one.
void goodsPhoto(Touch& t) {
    if (!t.profile.comboBarcode && !t.profile.serverAlways)
        return;
    if (t.host.nPshowipicx != 1)
        return;
    const QString path = (*t.goods)[goodsOf(t.host).photopath].trimmed();
    // A path whose file does not exist is treated like an empty one.
    t.host.image3 = !path.isEmpty() && QFileInfo::exists(path) ? path : QString("emplogo.bmp");
}

void peopleCount(Touch& t) {
    // Needs server mode, 5/123 at "1" and goods that were found; the last guards the access to
    // `goods` below.
    if (!t.profile.people || !t.host.psqlquery || !setting('5', 123, '1') || !t.found)
        return;
    if ((*t.goods)[goodsOf(t.host).peoplemk] != 1)
        return;
    const Decimal count = t.host.windows.peopleadd();
    // The count belongs to the line this touch made or added to, not to whichever line came last.
    if (t.host.sale.goToKey(t.pkno))
        t.host.sale.currentLine().set(opitem_v.peopleqty, count);
}

/// The weighing counter's own look-up, weighing and dated price.
void weighingCounter(Touch& t) {
    // A host in server mode gets the message for missing goods before a look-up is tried.
    if (t.host.psqlquery) {
        noSuchGoods(t);
        return;
    }
    lookUp(t);
    t.goods = goodsRow(t.host, t.goodno);
    if (!t.goods) {
        noSuchGoods(t);
        return;
    }
    t.found = true;
    const Goods& g = goodsOf(t.host);
    const db::Row& row = *t.goods;
    t.price = row[g.listprice];
    t.cost = row[g.cost];
    if (weighs(t)) {
        Decimal tare = row[g.gw];
        // Goods marked for it have their tare asked from the user; the window's answer replaces
        // the tare stored with the goods.
        if (setting('0', 192, '1') && row[g.taremk] == 1)
            tare = t.host.windows.gettare();
        const bool grams = setting('0', 184, '1');
        const Decimal reading = readScale(t.host, numberAnswer);
        if (!reading.isZero()) {
            if (grams) {
                // The conversion takes the tare itself and gives the quantity in catties together
                // with its remark.
                const CattyTaelWeight w = gramsToCatties(reading, tare);
                t.quantity = std::max(w.catties, Decimal()); // a load no heavier than its tray is no reading
                t.remark = w.remark;
                // The tare is shown in taels, 16 to the catty: a tare of 0.5 appears as 8.
                if (setting('0', 193, '1') && !tare.isZero())
                    t.remark += "載具重:" + (tare * 16).rounded(0).toString(0) + "兩";
            } else {
                t.quantity = netWeight(reading, tare);
                if (setting('0', 193, '1') && !tare.isZero())
                    t.remark = "   載具重:" + tare.rounded(0).toString(0);
            }
        } else {
            t.quantity = 0;
        }
        // Covers both a scale that read 0 and a load that is nothing after the tare is taken off.
        t.zeroWeight = t.quantity.isZero();
    }
    if (t.zeroWeight) {
        rt::msgbox("S 讀取重量為0,請重試!");
        // As in `addLine`, a refused weight uses up no key, and the echo falls on the last one
        // drawn.
        t.pkno = t.host.sale.header[outp_v.imaxno];
        return;
    }
    t.pkno = t.host.sale.drawKey();
    const QDate today = t.host.clock().date();
    // The dated price is applied after weighing and replaces the list price. Both dates must be
    // valid, and the first and the last day count.
    if (row[g.probdate].isValid() && row[g.proedate].isValid() && row[g.probdate] <= today && today <= row[g.proedate])
        t.price = row[g.proprice];
    t.host.sale.append(newLine(t));
}

/// The foreign-currency tile: the list price, turned by the sale's exchange rate when 2/344 asks.
void foreignRoad(Touch& t) {
    SalesHost& host = t.host;
    const Goods& g = goodsOf(host);
    lookUp(t);
    t.goods = goodsRow(host, t.goodno);
    if (!t.goods) {
        noSuchGoods(t);
        return;
    }
    t.found = true;
    db::Row& header = host.sale.header;
    // A rate of 0 is read as 1, which keeps the division below defined and leaves the price
    // unchanged.
    const Decimal rate = header[outp_v.exrate].isZero() ? Decimal(1) : header[outp_v.exrate];
    t.pkno = host.sale.drawKey();
    const Decimal list = (*t.goods)[g.listprice];
    db::Row line(opitem_v);
    line.set(opitem_v.line_no, t.nextLine)
        .set(opitem_v.goodno, t.goodno)
        .set(opitem_v.tradeqty, Decimal(1))
        .set(opitem_v.pkno, t.pkno)
        .set(opitem_v.stax, (*t.goods)[g.stax])
        .set(opitem_v.amount, list)
        .set(opitem_v.saleprice, list);
    if (setting('2', 340, '1')) {
        // The foreign price is the list price divided by the rate: 150 at a rate of 30 gives 5.
        // `saleprice` keeps the list price, so both totals can be added up from the line.
        const Decimal foreign = setting('2', 344, '1') ? (list / rate).rounded(host.foreignPriceDecimals) : list;
        line.set(opitem_v.oprice, foreign).set(opitem_v.oamount, foreign);
    }
    host.sale.append(line);
}

// Adds up the foreign-currency sale in both currencies. Amounts are rounded line by line and then
// summed, so the total agrees with the rounded lines. It runs after the road has appended its
// line.
void foreignTotals(SalesHost& host) {
    const Places p = places();
    SalesBoxes& boxes = host.boxes;
    db::Row& header = host.sale.header;
    Decimal amount;
    Decimal foreign;
    for (const db::Row& line : host.sale.lines()) {
        amount += (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(p.amount);
        foreign += (line[opitem_v.tradeqty] * line[opitem_v.oprice]).rounded(host.foreignAmountDecimals);
    }
    boxes.getkey6 = amount;
    // `stextbox2` holds the foreign total here, which is why `echoLine` leaves the text boxes
    // alone on this road.
    if (setting('2', 340, '1')) {
        boxes.getkey8 = foreign;
        const QString currency = header[outp_v.curtype].trimmed();
        boxes.stextbox2 = (currency.isEmpty() ? "NTD" : currency) + "$ " +
                          rt::getcomma(foreign, 14, host.foreignAmountDecimals).trimmed();
    }
    const bool flags = setting('2', 339, '!');
    Decimal taxable = amount;
    Decimal zeroRated;
    // The goods' tax marks are examined in local mode; on the server the whole amount stays
    // taxable.
    if (flags && !host.psqlquery) {
        taxable = 0;
        const Goods& g = goodsOf(host);
        for (const db::Row& line : host.sale.lines()) {
            const Decimal lineAmount = (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(p.amount);
            const auto goods = goodsRow(host, line[opitem_v.goodno]);
            // Goods missing from the table count as taxable.
            if (!goods || (*goods)[g.notaxmk] == 0)
                taxable += lineAmount;
            // The goods' own tax, an amount per unit, is taken out of the taxable base: 3 pieces
            // with a `stax` of 2 lower it by 6.
            if (goods && (*goods)[g.staxmk] == 1 && (*goods)[g.shmark] == 0)
                taxable -= (line[opitem_v.tradeqty] * (*goods)[g.stax]).rounded(p.amount);
            if (goods && (*goods)[g.zmark] == 1)
                zeroRated += lineAmount;
        }
    }
    header.set(outp_v.taxamount, taxable).set(outp_v.taxamount0, zeroRated);
    if (boxes.getkey11.trimmed() == "應稅") {
        // Zero-rated lines are also in the taxable sum, so they come off again here. A base of
        // 1000 at a rate of 5 gives 50 when `recptype` is 1, and 0 otherwise. If the box reads
        // something else, `getkey7` keeps its value.
        const Decimal base = flags ? taxable - zeroRated : amount;
        boxes.getkey7 = header[outp_v.recptype] == 1 ? (base * header[outp_v.taxrate] / 100).rounded(p.amount) : 0;
    }
    boxes.stextbox3 = amountText(boxes.getkey6 + boxes.getkey7, p.amount);
}

/// The points tile: one line a touch with its points, and a warning when the customer bought it the same day.
void pointsRoad(Touch& t) {
    SalesHost& host = t.host;
    const Goods& g = goodsOf(host);
    t.goodno = t.code;
    // The touched code must be the goods code itself; barcodes and units are not tried.
    t.goods = goodsRow(host, t.goodno);
    if (!t.goods) {
        rt::msgbox("S 無此貨品,請重新輸入");
        return;
    }
    t.found = true;
    const db::Row& row = *t.goods;
    const int kind = row[g.pointtype];
    // Type 1 gives no points, type 3 takes them away and the others add them: a `pointqty` of 50
    // is written as 0, -50 or 50.
    const Decimal points = kind == 1 ? Decimal() : kind == 3 ? -row[g.pointqty] : row[g.pointqty];
    t.pkno = host.sale.drawKey();
    db::Row line(opitem_v);
    line.set(opitem_v.line_no, t.nextLine)
        .set(opitem_v.goodno, t.goodno)
        .set(opitem_v.tradeqty, Decimal(1))
        .set(opitem_v.saleprice, row[g.listprice])
        .set(opitem_v.saleprice2, row[g.listprice])
        .set(opitem_v.pkno, t.pkno)
        .set(opitem_v.cost, t.profile.standardCost.is('1') ? row[g.scost] : row[g.cost])
        .set(opitem_v.pointqty, points)
        .set(opitem_v.goodno2, row[g.pgoodno]);
    host.sale.append(line);
    // Looks at saved sales of the customer on the date in the sale's box, in local mode. It comes
    // after the line was added and is a notice only.
    if (!host.psqlquery && row[g.repeat] == 1) {
        const SavedLines& o = shop::opitem.local;
        const QDate day = QDate::fromString(host.boxes.getkey1.trimmed(), "yyyy/MM/dd");
        if (host.data.exists(db::from(o).where(o.ctmno == host.boxes.fgetkey2.trimmed() && o.tradedate == day &&
                                               o.goodno == t.goodno)))
            rt::msgbox("S 此商品今日已購入過!");
    }
}

void pointsTotals(SalesHost& host) {
    const Places p = places();
    SalesBoxes& boxes = host.boxes;
    Decimal amount;
    Decimal points;
    for (const db::Row& line : host.sale.lines()) {
        amount += (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(p.amount);
        // `pointqty` is per piece and signed, so lines that spend points lower the total.
        points += (line[opitem_v.tradeqty] * line[opitem_v.pointqty]).rounded(p.quantity);
    }
    boxes.stextbox8 = QString::number(host.sale.size());
    boxes.stextbox9 = amountText(points, p.quantity);
    boxes.getkey6 = amount;
    // The tax is worked out on top of the amount for this kind of invoice; for others the box
    // keeps what it had.
    if (boxes.getkey11.trimmed() == "三聯")
        boxes.getkey7 = (amount * host.sale.header[outp_v.taxrate] / 100).rounded(p.amount);
    boxes.stextbox3 = amountText(boxes.getkey6 + boxes.getkey7, p.amount);
}

/// The rental tile: a line of one rented unit each touch, at the list price or the customer's dealer price.
void rentalRoad(Touch& t) {
    SalesHost& host = t.host;
    const Goods& g = goodsOf(host);
    lookUp(t);
    t.goods = goodsRow(host, t.goodno);
    if (!t.goods) {
        rt::msgbox("S 無此貨品,請重新輸入");
        return;
    }
    t.found = true;
    const db::Row& row = *t.goods;
    Decimal price = row[g.listprice];
    // Any rule but "0" takes the price of the customer's dealer level. `enter` must have stored
    // the level in `terms` beforehand, and `takeTerms` supplies the goods' dealer prices; the
    // price it works out is not used.
    if (!t.profile.priceRule.is('0')) {
        takeTerms(t);
        price = dealerPrice(t.terms);
    }
    t.pkno = host.sale.drawKey();
    db::Row line(opitem_v);
    line.set(opitem_v.line_no, t.nextLine)
        .set(opitem_v.goodno, t.goodno)
        .set(opitem_v.rentqty, Decimal(1))
        .set(opitem_v.tradeqty, Decimal(1))
        .set(opitem_v.saleprice, price)
        .set(opitem_v.pkno, t.pkno)
        .set(opitem_v.unitp, row[g.unitp]);
    host.sale.append(line);
}

void rentalTotals(SalesHost& host) {
    const Places p = places();
    SalesBoxes& boxes = host.boxes;
    Decimal amount;
    Decimal rented;
    for (const db::Row& line : host.sale.lines()) {
        // The amount follows the rented quantity: 3 units at 200 give 600.
        amount += (line[opitem_v.rentqty] * line[opitem_v.saleprice]).rounded(p.amount);
        rented += line[opitem_v.rentqty];
    }
    boxes.stextbox8 = QString::number(host.sale.size());
    boxes.stextbox9 = amountText(rented, p.quantity);
    boxes.getkey6 = amount;
    host.sale.header.set(outp_v.taxamount, amount);
    if (boxes.getkey11.trimmed() == "三聯")
        boxes.getkey7 = (amount * Decimal::parse(u"0.05").value()).rounded(p.amount);
    boxes.stextbox3 = amountText(boxes.getkey6 + boxes.getkey7, p.amount);
}

/// A process goods: the step form picks its steps, and the main line and a line per step share one batch key.
/// False when the form was cancelled: then nothing at all has changed.
bool processRoad(Touch& t) {
    SalesHost& host = t.host;
    const Goods& g = goodsOf(host);
    const db::Row& row = *t.goods;
    SaleSlip& sale = host.sale;
    // Raises the batch counter in the header. It is called only when a line is certain to follow,
    // so neither adding to a line nor a cancelled form uses up a number.
    const auto newBatch = [&] {
        const int batch = sale.header[outp_v.bmaxno] + 1;
        sale.header.set(outp_v.bmaxno, batch);
        return batch;
    };
    // Goods without process steps are sold as an ordinary line, added to an existing one where the
    // tile allows it. A new line gets an empty remark and a batch of its own.
    if (row[g.prmark] == 0) {
        if (!accumulate(t)) {
            t.pkno = sale.drawKey();
            db::Row line = newLine(t);
            line.set(opitem_v.rem, QString()).set(opitem_v.bpkno, newBatch());
            sale.append(line);
        }
        return true;
    }
    const ProcessSteps& steps = shop::prbitem;
    const Processes& processes = shop::makei;
    db::Rows work;
    // The steps of the goods, in key order, are copied into rows the form can mark; their names
    // come from the table of processes.
    for (const db::Row& step : host.data.rows(db::from(steps).where(steps.goodno == t.goodno).orderBy({steps.pkno}))) {
        db::Row choice(stepChoice);
        choice.set(stepChoice.goodno, step[steps.goodno])
            .set(stepChoice.pkno, step[steps.pkno])
            .set(stepChoice.mkno, step[steps.mkno])
            .set(stepChoice.mkname, host.data.lookUp(processes.mkname, processes.mkno, step[steps.mkno]));
        work.push_back(choice);
    }
    StepAnswer answer;
    // The form changes `work` and `answer` in place: the marks in the first and the quantity,
    // amount and lists in the second are read below.
    host.windows.prbom(setting('7', 26, '0') ? "prbom1" : "prbom1k", work, answer);
    // 0 means cancelled. The return has to stand before the batch and the key are drawn, so that
    // the header stays as it was.
    if (answer.lnCancelmk == 0)
        return false;
    std::erase_if(work, [](const db::Row& step) { return step[stepChoice.chomk] != 1; });
    // The keys of the chosen steps are joined with a comma after each: steps 2 and 5 append
    // "2,5,".
    for (const db::Row& step : work)
        answer.lcPklist1 += QString::number(step[stepChoice.pkno]) + ",";
    const int batch = newBatch();
    int key = sale.drawKey();
    db::Row main(opitem_v);
    main.set(opitem_v.line_no, t.nextLine)
        .set(opitem_v.goodno, t.goodno)
        .set(opitem_v.tradeqty, answer.lnPrtradeqty)
        .set(opitem_v.saleprice, answer.lnPramount)
        .set(opitem_v.saleprice2, answer.lnPramount)
        .set(opitem_v.pkno, key)
        .set(opitem_v.cost, t.cost)
        .set(opitem_v.stax, row[g.stax])
        .set(opitem_v.pklist1, answer.lcPklist1)
        .set(opitem_v.pklist2, answer.lcPklist2)
        .set(opitem_v.pklist3, answer.lcPklist3)
        .set(opitem_v.bpkno, batch);
    sale.append(main);
    t.pkno = key;
    Decimal lineNo = t.nextLine;
    for (const db::Row& step : work) {
        lineNo += 1;
        db::Row line(opitem_v);
        // A step line has a name but no goods code or price. It is marked as attached, which keeps
        // its quantity out of the sale's count in `writeTotals`.
        line.set(opitem_v.line_no, lineNo)
            .set(opitem_v.goodname2, "-" + step[stepChoice.mkname].trimmed())
            .set(opitem_v.tradeqty, answer.lnPrtradeqty)
            .set(opitem_v.pkno, ++key)
            .set(opitem_v.rem, step[stepChoice.mkspec].trimmed())
            .set(opitem_v.pklist1, answer.lcPklist1)
            .set(opitem_v.okind, t.attach)
            .set(opitem_v.bpkno, batch);
        sale.append(line);
    }
    // Without this the next `drawKey` would hand out the first step's key again.
    sale.header.set(outp_v.imaxno, key);
    // The lines are numbered afresh from 1 in their present order, so earlier gaps disappear.
    for (int i = 0; i < sale.size(); ++i)
        sale.line(i).set(opitem_v.line_no, Decimal(i + 1));
    sale.goToKey(t.pkno);
    return true;
}

// Makes the touch's line current and shows it in the host's boxes. It runs after the totals, and
// the displays that follow use the line it leaves current.
void echoLine(Touch& t) {
    SaleSlip& sale = t.host.sale;
    // The key can be missing, for instance after a refused promotion or when no goods were found.
    // The last line takes its place, or no line at all where the profile wants none.
    if (!sale.goToKey(t.pkno)) {
        if (t.profile.noFallbackLine)
            sale.goTo(-1);
        else
            sale.goLast();
    }
    // The weighing counter keeps its totals in `stextbox1` to `stextbox3`, so the line must not be
    // written over them.
    if (t.profile.weighing == Profile::Weighing::Grams) {
        t.host.refresh();
        return;
    }
    // The boxes first, so that the grid's refresh redraws them too.
    const auto boxes = qScopeGuard([&] { t.host.refreshGrid(); });
    if (!sale.hasCurrent()) {
        if (t.profile.noFallbackLine)
            t.host.boxes.stextbox1 = t.host.boxes.stextbox2 = t.host.boxes.stextbox10 = QString();
        return;
    }
    // `stextbox2` already shows this road's foreign total.
    if (t.profile.road == Profile::Road::Foreign)
        return;
    const db::Row& line = sale.currentLine();
    t.host.boxes.stextbox1 = goodsName(t.host, line[opitem_v.goodno]).left(12);
    t.host.boxes.stextbox2 = line[opitem_v.line_no].toString(0);
    t.host.boxes.stextbox10 = amountText(
        line[t.profile.road == Profile::Road::Rental ? opitem_v.rentqty : opitem_v.tradeqty], places().quantity);
}

// The total to pay, read back from the boxes, so the totals must have been written before. The
// weighing counter's total stands as text in `stextbox3`; other tiles add amount and tax.
Decimal saleTotal(const SalesHost& host, const Profile& profile) {
    if (profile.tax == Profile::Tax::TaxMark)
        return Decimal::leading(host.boxes.stextbox3);
    return host.boxes.getkey6 + host.boxes.getkey7;
}

/// The goods tile's layouts: kind "0" name and amounts, "1" price and total, "2" eight digits; half-width or
/// full-width characters, the long name over two rows; the width in columns, 30 when 0.
void chosenLayout(Touch& t, ShownLine shown) {
    const Profile& p = t.profile;
    const Places places = touch::places();
    const int width = p.poleWidth.number() == 0 ? 30 : p.poleWidth.number();
    const QChar kind = QChar(p.poleKind.character());
    const QChar characters = QChar(p.poleCharacters.character());
    if (kind == u'0') {
        if (characters == u'0') {
            // The name gets the row's width less 14 columns: 16 of 30. `std::max` keeps a narrow
            // display from asking for a negative width.
            shown.name = big5::padRight(shown.name, std::max(0, width - 14));
            t.host.pole.send(t.host.pdispport, twoRows(shown, places, width));
            return;
        }
        PoleRows rows = fullWidthThreeRows(shown, places, width);
        // For the long name the first element becomes twice the row's width, 60 columns at a width
        // of 30, and so fills two rows by itself.
        if (characters == u'2')
            rows[0] = big5::encode(big5::padRight(fullWidth(shown.name), 2 * width));
        t.host.pole.send(t.host.pdispport, rows);
    } else if (kind == u'1') {
        PoleRows rows = priceAndTotal(shown, places, width, characters == u'1' ? width / 2 : -1);
        // Blank space is put in so that the total keeps clear of the price: the first part is
        // lengthened by one row, and a blank row follows.
        if (characters == u'2')
            rows = {rows[0] + QByteArray(width, ' '), QByteArray(width, ' '), rows[1]};
        t.host.pole.send(t.host.pdispport, rows);
    } else if (kind == u'2') {
        // The eight digits hold a single number, so 0/171 chooses: "0" shows the price, anything
        // else the total.
        if (setting('0', 171, '0'))
            t.host.pole.sendEightDigit(eightDigit(shown.price.rounded(places.price).toString(places.price), '1'));
        else
            t.host.pole.sendEightDigit(eightDigit(totalText(shown.total, 14, places), '2'));
    }
}

// Tells whether the pole display is used. The goods tile shows on it only while 6/208 is "0", the
// value at which `tileSecondScreen` does nothing, so the two exclude each other. Other tiles have
// their own setting, and some need a second one at "1" too.
bool poleOn(const Profile& p) {
    if (p.chosenLayout && !p.serverAlways)
        return setting('6', 208, '0') && rt::Setting{'3', 91}.character() >= '1';
    return p.poleOn.is('1') && (!p.poleOnToo || p.poleOnToo->is('1'));
}

void poleDisplay(Touch& t) {
    const Profile& p = t.profile;
    if (!poleOn(p) || (!t.host.sale.hasCurrent() && !p.noFallbackLine))
        return;
    ShownLine shown{.total = saleTotal(t.host, p)};
    // Null when the sale has no current line, which only a profile with `noFallbackLine` gets past
    // the test above. Such a profile has to leave by one of the returning branches before
    // `*current` is used further down.
    const db::Row* current = t.host.sale.hasCurrent() ? &t.host.sale.currentLine() : nullptr;
    if (current) {
        shown.name = goodsName(t.host, (*current)[opitem_v.goodno]);
        shown.quantity = (*current)[p.road == Profile::Road::Rental ? opitem_v.rentqty : opitem_v.tradeqty];
        shown.price = (*current)[opitem_v.saleprice];
    }
    if (p.chosenLayout) {
        chosenLayout(t, shown);
        return;
    }
    if (p.road == Profile::Road::Process) {
        const Places places = touch::places();
        if (p.poleLayout.is('0'))
            t.host.pole.send(t.host.pdispport, fullWidthThreeRows(shown, places, 30));
        else
            t.host.pole.send(t.host.pdispport, priceAndTotal(shown, places, 20));
        return;
    }
    if (p.road == Profile::Road::Rental) {
        // The rental tile's one setting picks the goods tile's kind: "0" full-width, "1" price and total.
        const QChar layout = QChar(p.poleLayout.character());
        const Places places = touch::places();
        if (layout == u'0')
            t.host.pole.send(t.host.pdispport, fullWidthThreeRows(shown, places, 30));
        else if (layout == u'1')
            t.host.pole.send(t.host.pdispport, priceAndTotal(shown, places, 20));
        else if (layout == u'2')
            t.host.pole.sendEightDigit(setting('0', 171, '0')
                                           ? eightDigit(shown.price.rounded(places.price).toString(places.price), '1')
                                           : eightDigit(totalText(shown.total, 14, places), '2'));
        return;
    }
    const db::Row& line = *current;
    const Places places = touch::places();
    if (p.eightDigitOnly) {
        // 0/171 picks the number: "0" the price, "1" the sale's total, "2" the weight taken from
        // the line's remark. With another character nothing is sent.
        const QChar mode = QChar(rt::Setting{'0', 171}.character());
        if (mode == u'0')
            t.host.pole.sendEightDigit(eightDigit(shown.price.rounded(places.price).toString(places.price), '1'));
        else if (mode == u'1')
            t.host.pole.sendEightDigit(eightDigit(totalText(shown.total, 14, places), '2'));
        else if (mode == u'2')
            t.host.pole.sendEightDigit(eightDigit(weightText(line[opitem_v.rem]), '2'));
        return;
    }
    const QChar layout = QChar(p.poleLayout.character());
    if (layout == u'0') {
        PoleRows rows = fullWidthThreeRows(shown, places, 30);
        // Without a goods name the quantity row comes first and a blank row second.
        if (shown.name.trimmed().isEmpty())
            rows = {rows[1], QByteArray(30, ' '), rows[2]};
        if (p.pairedPromotion && t.host.psqlquery) {
            // The paired-promotion tile on the server sends it on the control the host keeps open.
            QByteArray bytes("\f");
            for (const QByteArray& row : rows)
                bytes += row;
            t.host.pole.sendEightDigit(bytes);
            return;
        }
        t.host.pole.send(t.host.pdispport, rows);
    } else if (layout == u'1') {
        t.host.pole.send(t.host.pdispport, priceAndTotal(shown, places, 20));
    } else if (layout == u'2') {
        // The first value is the unit price, or the line's amount on tiles that ask for it: 2
        // pieces at 30 show 30 on one and 60 on the other.
        if (p.eightDigitValue.is('0') && p.firstValueIsAmount)
            t.host.pole.sendEightDigit(eightDigit(lineAmountText(shown, places).trimmed(), '1'));
        else if (p.eightDigitValue.is('0'))
            t.host.pole.sendEightDigit(eightDigit(shown.price.rounded(places.price).toString(places.price), '1'));
        else
            t.host.pole.sendEightDigit(eightDigit(totalText(shown.total, 14, places), '2'));
    }
}

/// The goods tile's second screen: the summary when 6/208 is not "0", and the lines too with 6/308 "1".
void tileSecondScreen(Touch& t) {
    // Updates the goods tile's second screen. It needs the totals and the echo to have run, as it
    // reads the sum, the count in `stextbox9` and the current line.
    SalesHost& host = t.host;
    if (!host.second || setting('6', 208, '0'))
        return;
    const Places places = touch::places();
    if (host.sale.hasCurrent()) {
        const db::Row& current = host.sale.currentLine();
        const Decimal total = saleTotal(host, t.profile);
        const ShownLine shown{.name = goodsName(host, current[opitem_v.goodno]),
                              .quantity = current[opitem_v.tradeqty],
                              .price = current[opitem_v.saleprice],
                              .total = total};
        host.second->update({.line1 = shown.name,
                             .line2 = SecondScreen::summaryLine(shown, places),
                             .itemcount = Decimal::leading(host.boxes.stextbox9).rounded(0).toInt(),
                             .tamount = total.rounded(places.amount)});
    }
    if (!setting('6', 208, '1') || !setting('6', 308, '1'))
        return;
    // The full list of lines is sent with their keys, not just the touched line, because
    // promotions and sets may have changed others as well.
    std::vector<std::pair<int, SecondScreen::Fields>> rows;
    for (const db::Row& line : host.sale.lines())
        rows.emplace_back(line[opitem_v.pkno],
                          SecondScreen::Fields{{"goodname2", goodsName(host, line[opitem_v.goodno])},
                                               {"okind", line[opitem_v.okind]},
                                               {"tradeqty", line[opitem_v.tradeqty]},
                                               {"saleprice", line[opitem_v.saleprice]}});
    host.second->resynchronise(rows);
}

void secondScreen(Touch& t) {
    const Profile& p = t.profile;
    SalesHost& host = t.host;
    if (p.tileSecondScreen) {
        tileSecondScreen(t);
        return;
    }
    // Tiles of the server and those on a road of their own send nothing to the second screen.
    if (p.serverAlways || p.road != Profile::Road::Sale)
        return;
    // Two settings have to agree: the one that switches the screen on at "1" and the one that
    // switches it off at "0".
    if (!host.second || !p.secondOn.is('1') || !p.secondOff.is('0') || !host.sale.hasCurrent())
        return;
    const Places places = touch::places();
    const db::Row& current = host.sale.currentLine();
    // The count comes from wherever this tile's totals put it. A timed sale shows the number of
    // lines from `stextbox8`. The weighing counter's totals fill neither count box, so its
    // quantities are added up here. The rest read the quantity in `stextbox9`.
    Decimal count;
    if (p.timed)
        count = Decimal::leading(host.boxes.stextbox8);
    else if (p.weighing == Profile::Weighing::Grams)
        for (const db::Row& line : host.sale.lines())
            count += line[opitem_v.tradeqty];
    else
        count = Decimal::leading(host.boxes.stextbox9);
    const Decimal total = saleTotal(host, p);
    const ShownLine shown{.name = goodsName(host, current[opitem_v.goodno]),
                          .quantity = current[opitem_v.tradeqty],
                          .price = current[opitem_v.saleprice],
                          .total = total};
    SecondScreen::Fields customer;
    if (p.timed) {
        // The timed sale's customer: the box as it stands, and the master's row of the sale's customer.
        const Customers& c = shop::ctm(host.psqlquery);
        const auto row = host.data.first(db::from(c).where(c.ctmno == host.sale.header[outp_v.ctmno]));
        // Gives an empty value of the column's own type when the customer has no row, so the
        // screen gets blanks instead of the previous customer's data.
        const auto field = [&](const auto& column) { return row ? (*row)[column] : decltype((*row)[column])(); };
        customer = {{"ctmno", host.boxes.fgetkey2},
                    {"vipno", field(c.vipno)},
                    {"mobtel", field(c.mobtel)},
                    {"enddate", field(c.enddate)},
                    {"ctmname", field(c.ctmname)},
                    {"attention", field(c.attention)},
                    {"prepay", field(c.prepay).rounded(places.amount)},
                    {"photopath", field(c.photo01)}};
    }
    host.second->update({.line1 = shown.name,
                         .line2 = SecondScreen::summaryLine(shown, places),
                         .itemcount = count.rounded(0).toInt(),
                         .tamount = total.rounded(places.amount),
                         .more = customer});
    std::vector<std::pair<int, SecondScreen::Fields>> rows;
    for (const db::Row& line : host.sale.lines()) {
        SecondScreen::Fields fields{{"goodname2", goodsName(host, line[opitem_v.goodno])},
                                    {"rem", line[opitem_v.rem]},
                                    {"tradeqty", line[opitem_v.tradeqty]},
                                    {"saleprice", line[opitem_v.saleprice]}};
        if (p.timed)
            fields.emplace_back("tunitqty", line[opitem_v.tunitqty]);
        else
            fields.insert(fields.end(), {{"okind", line[opitem_v.okind]}, {"prtmark", line[opitem_v.prtmark]}});
        rows.emplace_back(line[opitem_v.pkno], fields);
    }
    host.second->resynchronise(rows);
}

} // namespace

// The counter lives in the sale's header and goes up only, so a removed line's key is not given
// out again: after keys 1 to 3, removing 3 still makes the next one 4.
int SaleSlip::drawKey() {
    const int key = header[outp_v.imaxno] + 1;
    header.set(outp_v.imaxno, key);
    return key;
}

// Makes the line with this key current. When there is none, the current line stays as it was, so
// callers must test the answer before they use `currentLine`.
bool SaleSlip::goToKey(int pkno) {
    for (int i = 0; i < size(); ++i)
        if (line(i)[opitem_v.pkno] == pkno) {
            m_current = i;
            return true;
        }
    return false;
}

// The new line becomes the current one. Growing the list can move its rows in memory, so a
// reference to a line must not be used after this call.
void SaleSlip::append(db::Row line) {
    m_lines.push_back(std::move(line));
    m_current = size() - 1;
}

// `index` must be that of an existing line. The current index stays and so points at the line that
// moved up, unless it was past the new end: removing the last of three lines makes the second
// current, and removing the sole line gives -1.
void SaleSlip::remove(int index) {
    m_lines.erase(m_lines.begin() + index);
    m_current = std::min(m_current, size() - 1);
}

QString goodsName(SalesHost& host, const QString& goodno) {
    const Goods& g = goodsOf(host);
    // The local table is read once, and a failure there goes to the caller as an exception.
    if (!host.psqlquery)
        return host.data.lookUp(g.goodname, g.goodno, key(goodno, 20)).trimmed();
    // A read of the server that fails is tried again, under the retry note, until it gives a name or is given up.
    const Value name = rt::readRetried([&]() -> std::variant<Value, rt::Miss> {
        try {
            return Value(host.data.lookUp(g.goodname, g.goodno, key(goodno, 20)));
        } catch (const Error&) {
            // The exception is turned into a miss, because `readRetried` decides by the returned
            // value whether to ask again.
            return rt::Miss::Refused;
        }
    });
    return name.text().trimmed();
}

// Recomputes the totals from the sale's lines, so it can run after any change to them. Amounts are
// rounded per line before they are added. Tax is changed only in the cases below; otherwise the
// tax already in its box enters the total.
void writeTotals(SalesHost& host, const Profile& profile) {
    const Places p = places();
    SalesBoxes& boxes = host.boxes;
    Decimal amount;
    Decimal quantity;
    Decimal time;
    for (const db::Row& line : host.sale.lines()) {
        amount += (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(p.amount);
        // On the process road the steps repeat the main line's quantity and would multiply the
        // count: a main line of 5 with two steps counts as 5, not 15.
        if (profile.road != Profile::Road::Process ||
            line[opitem_v.okind].trimmed() != (englishMode() ? "Attach" : "附"))
            quantity += line[opitem_v.tradeqty];
        time += (line[opitem_v.tradeqty] * line[opitem_v.tunitqty]).rounded(p.quantity);
    }
    db::Row& header = host.sale.header;
    const QString plusTax = englishMode() ? "Plus_tax" : "三聯";
    if (profile.tax == Profile::Tax::TaxMark) {
        boxes.stextbox1 = amountText(amount, p.amount);
        header.set(outp_v.taxamount, amount).set(outp_v.taxamount0, Decimal());
        // The tax box is input as well as output: with `taxmark` other than 1 the amount standing
        // there is kept and only formatted again.
        Decimal tax = Decimal::leading(boxes.stextbox2);
        if (header[outp_v.taxmark] == 1)
            tax = (amount * Decimal::parse(u"0.05").value()).rounded(p.amount);
        boxes.stextbox2 = amountText(tax, p.amount);
        boxes.stextbox3 = amountText(amount + tax, p.amount);
        // The weighing counter is done here; the boxes below belong to the other tiles.
        return;
    }
    boxes.stextbox8 = QString::number(host.sale.size());
    boxes.getkey6 = amount;
    if (profile.timed) {
        boxes.stextbox9 = amountText(time, p.quantity);
        // Minutes are shown in hours too: 90 gives "(1.50)".
        boxes.stextbox11 = "(" + (time / 60).rounded(2).toString(2) + ")";
        if (boxes.getkey11.trimmed() == "三聯")
            boxes.getkey7 = (amount * header[outp_v.taxrate] / 100).rounded(p.amount);
    } else {
        boxes.stextbox9 = amountText(quantity, p.quantity);
        Decimal taxable = amount;
        Decimal zeroRated;
        // Tells whether the goods' own tax marks are examined. The goods tiles have a setting of
        // their own with "!" for yes, the others share 6/41 with "1". Without it the whole amount
        // is taxable and nothing is zero-rated.
        const bool flags = profile.tax == Profile::Tax::Flags ? profile.taxFlags.is('!') : setting('6', 41, '1');
        if (flags) {
            taxable = 0;
            const Goods& g = goodsOf(host);
            for (const db::Row& line : host.sale.lines()) {
                const Decimal lineAmount = (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(p.amount);
                const auto goods = goodsRow(host, line[opitem_v.goodno]);
                if (!goods) {
                    // A line of goods the master lacks counts as taxable, without special tax, on the goods tile.
                    if (profile.tax == Profile::Tax::Flags)
                        taxable += lineAmount;
                    continue;
                }
                // The marks are independent of each other, so a zero-rated line is counted in both
                // sums unless it is also tax-free. Lines of 100 plain, 50 tax-free and 30
                // zero-rated give 130 taxable and 30 zero-rated; the base of the tax is the
                // difference, 100.
                if ((*goods)[g.notaxmk] == 0)
                    taxable += lineAmount;
                // Takes the goods' own tax per unit out of the base, so that it is not taxed
                // again.
                if ((*goods)[g.staxmk] == 1 && (*goods)[g.shmark] == 0)
                    taxable -= (line[opitem_v.tradeqty] * (*goods)[g.stax]).rounded(p.amount);
                if ((*goods)[g.zmark] == 1)
                    zeroRated += lineAmount;
            }
        }
        header.set(outp_v.taxamount, taxable).set(outp_v.taxamount0, zeroRated);
        // The header's rate applies to the goods tiles that ask for it, and then only with the tax
        // marks in use or on the process road. The rest use a fixed 5 percent.
        const bool headerRate = profile.tax == Profile::Tax::Flags && profile.flagsAtHeaderRate &&
                                (flags || profile.road == Profile::Road::Process);
        const Decimal rate = headerRate ? header[outp_v.taxrate] / 100 : Decimal::parse(u"0.05").value();
        const bool plain = profile.tax == Profile::Tax::Flags && !flags;
        // The box must hold the word in the current language. For other invoice kinds `getkey7` is
        // left alone and still enters the total below.
        if (boxes.getkey11.trimmed() == plusTax)
            boxes.getkey7 = ((plain ? amount : taxable - zeroRated) * rate).rounded(p.amount);
    }
    boxes.stextbox3 = amountText(boxes.getkey6 + boxes.getkey7, p.amount);
}

// Handles one touched code from look-up to follow-up. The answer is true also when the touch was
// refused with a message or cancelled; false tells the caller that a read failed in one of the
// steps or on the general path.
bool enter(SalesHost& host, const Profile& profile, const QString& pgoodno) {
    Touch t{.host = host, .profile = profile, .code = pgoodno.trimmed()};
    if (t.code.isEmpty())
        return true;
    // The tile over the server reads the server's tables whatever mode the host is in.
    const bool mode = host.psqlquery;
    host.psqlquery = mode || profile.serverAlways;
    // Puts the host's mode back on each way out, including returns from the middle and exceptions.
    // The displays at the end still run under the switched mode and so read the same goods table
    // as the steps.
    const auto restore = qScopeGuard([&] { host.psqlquery = mode; });
    if (englishMode())
        t.attach = "Attach";
    try {
        const Goods& g = goodsOf(host);
        if (profile.stopSales) {
            const StopSales& e = shop::endsales(host.psqlquery);
            if (const auto stop = host.data.first(db::from(e).where(e.goodno == key(t.code, 20)))) {
                const QDate today = host.clock().date();
                const QDate first = (*stop)[e.besdate];
                const QDate last = (*stop)[e.eesdate];
                // A stop counts while `gmark` is 0 and both dates are valid, including the first
                // and the last day. It is checked before the sale is changed.
                if ((*stop)[e.gmark] == 0 && first.isValid() && last.isValid() && first <= today && today <= last) {
                    rt::msgbox("S 此商品目前於" + first.toString("yyyy/MM/dd") + "~" + last.toString("yyyy/MM/dd") +
                               "停賣狀態,請選擇其它商品");
                    return true;
                }
            }
        }
        if (profile.stopMark) {
            // The mark is read by the touched code itself, ahead of the barcode look-up.
            const auto goods = goodsRow(host, t.code);
            if (goods && (*goods)[g.stopmark] == 1) {
                rt::msgbox("S 此品項目前停用狀態,請選擇其它品項");
                return true;
            }
        }
        for (const db::Row& line : host.sale.lines())
            t.nextLine = std::max(t.nextLine, line[opitem_v.line_no]);
        t.nextLine += 1;
        if (profile.road == Profile::Road::Points) {
            if (const auto goods = goodsRow(host, t.code); goods && (*goods)[g.stopmark] == 1) {
                rt::msgbox("S 此品項目前停用狀態,請選擇其它品項");
                return true;
            }
        }
        if (profile.road == Profile::Road::Foreign) {
            foreignRoad(t);
        } else if (profile.road == Profile::Road::Points) {
            pointsRoad(t);
        } else if (profile.road == Profile::Road::Rental) {
            // The dealer level must be in place before the road asks for the dealer price; an
            // unknown customer keeps the level `terms` starts with.
            const Customers& c = shop::ctm(host.psqlquery);
            if (auto row = host.data.first(db::from(c).where(c.ctmno == host.boxes.fgetkey2.trimmed())))
                t.terms.level = (*row)[c.outside];
            rentalRoad(t);
        } else if (profile.weighing == Profile::Weighing::Grams) {
            // Tested before the customer's terms are read, since the weighing counter has no use
            // for them.
            weighingCounter(t);
        } else {
            if (profile.customerTerms) {
                const Customers& c = shop::ctm(host.psqlquery);
                const QString customer = host.boxes.fgetkey2.trimmed();
                if (auto row =
                        customer.isEmpty() ? std::nullopt : host.data.first(db::from(c).where(c.ctmno == customer))) {
                    t.terms.level = (*row)[c.outside];
                    t.terms.customerDiscount = (*row)[c.discrate];
                }
                // Switches dealer prices off by clearing the level; the customer's discount stays.
                if (profile.dealerOff && profile.dealerOff->is('0'))
                    t.terms.level = 0;
            }
            // The order is fixed: the code must be resolved before its units can be listed, and
            // the goods row is read last, because the user may have chosen another unit.
            lookUp(t);
            guarded("S 無法建立通道,請重新進入系統002", false, [&] { chooseUnit(t); });
            t.goods = goodsRow(host, t.goodno);
            if (t.goods && profile.road == Profile::Road::Process) {
                t.found = true;
                takeTerms(t);
                // A cancelled step form ends the touch here, with totals, boxes and displays
                // untouched.
                if (!processRoad(t))
                    return true;
            } else if (t.goods) {
                t.found = true;
                takeTerms(t);
                // The touch's line has to exist before the steps after it, which find it by key.
                // The paired promotion goes first, so that its lines are already in the sale when
                // the quantity promotion counts.
                if (!accumulate(t))
                    addLine(t);
                pairedPromotion(t);
                promotions(t);
                markedGoods(t);
                goodsPhoto(t);
            } else {
                noSuchGoods(t);
            }
            // Also reached when no goods were found, which is why it tests `found`.
            peopleCount(t);
        }
        // Totals are written even after a touch that found no goods, so the boxes agree with the
        // sale in that case too.
        if (profile.road == Profile::Road::Foreign)
            foreignTotals(host);
        else if (profile.road == Profile::Road::Points)
            pointsTotals(host);
        else if (profile.road == Profile::Road::Rental)
            rentalTotals(host);
        else if (profile.serverAlways)
            guarded("S 通道無法建立，請重新進入系統。", true, [&] { writeTotals(host, profile); });
        else
            writeTotals(host, profile);
        // Comes after the totals, since both write to the same text boxes and the last one is what
        // the user sees.
        echoLine(t);
    } catch (const TouchEnded& ended) {
        return ended.result;
    } catch (const db::Failure&) {
        channelFailed();
        return false;
    }
    poleDisplay(t);
    secondScreen(t);
    // Goods with process steps have had their form already, so no follow-up is opened for them.
    // `goods` is tested first, as it is empty when nothing was found.
    const bool processGoods =
        profile.road == Profile::Road::Process && t.goods && (*t.goods)[goodsOf(host).prmark] != 0;
    if (processGoods)
        return true;
    // Either switch is enough; the profile's `followUp` then names which of the host's two actions
    // runs, and with another value neither does.
    const bool followUp = profile.followUpOn.is('1') || (profile.followUpAlso && profile.followUpAlso->is('1'));
    if (profile.followUp == Profile::FollowUp::Shape9 && followUp)
        host.shape9();
    else if (profile.followUp == Profile::FollowUp::Shape64 && followUp)
        host.shape64();
    return true;
}

} // namespace touch::tiles
