/*
 * Fills a scratch database with fixed sample rows, so that the goods differ in the pricing or
 * selling rules they bring into play. Missing tables are created first, then the rows go in
 * through one transaction that is committed at the end. Small lambdas do the writing: one inserts
 * a row into a single table, one repeats it for the local and the server table, and others build
 * on these for process steps and promotions. Rows refer to each other through the numbers in
 * bench::wares, so sets, boxes and promotions lead back to goods written here.
 */
#include "touchbench/shop.h"

#include "touch/tiles/tables.h"

#include "platform/db/builder.h"

namespace bench {

// Rows are inserted without a look at what is already there, so a second run would try to add the
// same numbers again.
void makeShop(db::Database& data) {
    using namespace touch::tiles;
    db::createMissingTables(data, touch::tiles::shop::all());
    using Fields = std::vector<std::pair<QString, Value>>;
    db::Transaction writing(data);
    // Each name must be a column of the given table, because the lookup result is dereferenced
    // directly. Columns that are not listed stay as the new row has them.
    const auto put = [&](const db::Table& table, const Fields& fields) {
        db::Row row(table);
        for (const auto& [name, value] : fields)
            row.setValue(*table.findColumn(name), value);
        writing.insert(row);
    };
    // Takes anything with a local and a server table. Both get the same fields, so a reader finds
    // the same goods on either side; tables without such a pair go through put alone.
    const auto both = [&](const auto& twin, const Fields& fields) {
        put(twin.local, fields);
        put(twin.server, fields);
    };
    // The list price and the three level prices all differ (100, 95, 90, 85), as do cost 60 and
    // scost 55, so a result shows which column was read.
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::rice},
                                     {"goodname", "池上白米"},
                                     {"unit", "包"},
                                     {"listprice", 100},
                                     {"listprice1", 95},
                                     {"listprice2", 90},
                                     {"listprice3", 85},
                                     {"discrate", 90},
                                     {"cost", 60},
                                     {"scost", 55},
                                     {"quantity", 50},
                                     {"safeqty", 10}});
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::ticket},
                                     {"goodname", "園區門票"},
                                     {"unit", "張"},
                                     {"listprice", 250},
                                     {"peoplemk", 1}});
    // The fraction is passed as the text 0.2, since a binary double cannot hold it exactly; keep
    // the quotes when adding others.
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::pork},
                                     {"goodname", "五花肉"},
                                     {"unit", "斤"},
                                     {"gbarcode", bench::wares::porkCode},
                                     {"listprice", 180},
                                     {"cost", 120},
                                     {"weightmk", 1},
                                     {"gw", "0.2"},
                                     {"quantity", 10},
                                     {"safeqty", 5},
                                     {"spec", "台灣豬"},
                                     {"wunit", "斤"},
                                     {"wgprice", 180},
                                     {"effdays", 3}});
    // This item is also part of the gift box and the second goods of both paired promotions below,
    // so a change to its price shifts those sums too.
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::sauce},
                                     {"goodname", "壺底醬油"},
                                     {"unit", "瓶"},
                                     {"listprice", 80},
                                     {"cost", 50},
                                     {"quantity", 100},
                                     {"nodismk", 1},
                                     {"listprice3", 70}});
    // One unit stands for 30 minutes, so 400 is the price of a half hour.
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::massage},
                                     {"goodname", "腳底按摩"},
                                     {"unit", "節"},
                                     {"listprice", 400},
                                     {"tunitqty", 30}});
    // Carries weightmk like the pork, but also taremk, which no other goods here sets.
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::tea},
                                     {"goodname", "阿里山高山茶"},
                                     {"unit", "斤"},
                                     {"listprice", 1600},
                                     {"cost", 900},
                                     {"weightmk", 1},
                                     {"gw", "0.3"},
                                     {"taremk", 1}});
    // Each maxqty belongs to the mprice of the same number: 5 goes with 18 and 10 with 15, against
    // a list price of 20.
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::water},
                                     {"goodname", "礦泉水"},
                                     {"listprice", 20},
                                     {"maxqty1", 5},
                                     {"mprice1", 18},
                                     {"maxqty2", 10},
                                     {"mprice2", 15}});
    // Repeats the first tier in a table of its own; keep 5 and 18 the same as in the goods rows
    // above.
    put(touch::tiles::shop::tiers, {{"goodno", bench::wares::water}, {"maxqty1", 5}, {"mprice1", 18}});
    // The set has its own price: its parts at list come to 2 x 100 + 80 = 280, not 500, so a sum
    // over the parts cannot pass for it.
    both(touch::tiles::shop::goods,
         {{"goodno", bench::wares::giftBox}, {"goodname", "年節禮盒"}, {"listprice", 500}, {"cobmk", 1}});
    both(touch::tiles::shop::bom, {{"prodno", bench::wares::giftBox}});
    both(touch::tiles::shop::bitem,
         {{"prodno", bench::wares::giftBox}, {"line_no", 1}, {"goodno", bench::wares::rice}, {"bomqty", 2}});
    both(touch::tiles::shop::bitem,
         {{"prodno", bench::wares::giftBox}, {"line_no", 2}, {"goodno", bench::wares::sauce}, {"bomqty", 1}});
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::coffee},
                                     {"goodname", "美式咖啡"},
                                     {"listprice", 60},
                                     {"pointtype", 2},
                                     {"pointqty", 5},
                                     {"repeat", 1}});
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::tent},
                                     {"goodname", "露營帳篷"},
                                     {"listprice", 300},
                                     {"listprice3", 250},
                                     {"unitp", "天"}});
    // The goods row itself is ordinary; what takes it off sale is the endsales row, whose dates
    // are wide enough to cover the day of a run.
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::stopped}, {"goodname", "蛋黃酥"}, {"listprice", 45}});
    both(touch::tiles::shop::endsales, {{"goodno", bench::wares::stopped},
                                        {"gmark", 0},
                                        {"besdate", QDate(2020, 1, 1)},
                                        {"eesdate", QDate(2099, 12, 31)}});
    both(touch::tiles::shop::goods,
         {{"goodno", bench::wares::suit}, {"goodname", "訂製西裝"}, {"listprice", 6000}, {"prmark", 1}});
    // Writes two rows: one ties the process to the suit under pkno, the other gives the process
    // its name. Use a new process code for each call, or its name row is written twice.
    const auto step = [&](int pkno, const char* process, const char* name) {
        put(touch::tiles::shop::prbitem, {{"goodno", bench::wares::suit}, {"pkno", pkno}, {"mkno", process}});
        put(touch::tiles::shop::makei, {{"mkno", process}, {"mkname", name}});
    };
    // The pkno values rise but leave gaps, so they give an order and not a position in the list.
    step(12, "M1", "量身");
    step(15, "M2", "打版");
    step(17, "M3", "繡字");
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::greenTea}, {"goodname", "綠茶"}, {"listprice", 30}});
    both(touch::tiles::shop::goods,
         {{"goodno", bench::wares::lunchBox}, {"goodname", "排骨便當"}, {"listprice", 90}, {"limitprice", 80}});
    const Fields allDay{{"begdate", QDate(2020, 1, 1)},
                        {"enddate", QDate(2099, 12, 31)},
                        {"beghour", 0},
                        {"begmin", 0},
                        {"endhour", 23},
                        {"endmin", 59}};
    // Takes the fields by value, so the shared period is added to a copy. It is appended last and
    // would therefore override a date or time given by the caller.
    const auto promotion = [&](const auto& twin, Fields fields) {
        fields.insert(fields.end(), allDay.begin(), allDay.end());
        both(twin, fields);
    };
    // At 90 percent the tea's 30 becomes 27.
    promotion(touch::tiles::shop::promotion1, {{"goodno", bench::wares::greenTea}, {"promdis", 90}});
    // Two teas and a water come to 2 x 30 + 10 = 70 instead of 80 at list. The tea thus stands in
    // both promotion tables.
    promotion(touch::tiles::shop::promotion2, {{"goodno", bench::wares::greenTea},
                                               {"goodno2", bench::wares::water},
                                               {"tradeqty", 2},
                                               {"tradeqty2", 1},
                                               {"promprice", 10}});
    // The promotion price of 85 lies between the list price of 90 and the limitprice of 80. Day
    // marks not named here are left unset.
    promotion(touch::tiles::shop::promotion1, {{"goodno", bench::wares::lunchBox},
                                               {"promprice", 85},
                                               {"day1", 1},
                                               {"day2", 1},
                                               {"day3", 1},
                                               {"day4", 1},
                                               {"day5", 1},
                                               {"day10", 1}});
    // A box costs 1100 while twelve single bags cost 1200, so the box price is not derived from
    // the bag.
    both(touch::tiles::shop::goods, {{"goodno", bench::wares::riceBox},
                                     {"goodname", "池上白米(箱)"},
                                     {"unit", "箱"},
                                     {"listprice", 1100},
                                     {"pgoodno", bench::wares::rice},
                                     {"pqty", 12}});
    both(touch::tiles::shop::ctm, {{"ctmno", "D03"}, {"ctmname", "三級經銷商"}, {"outside", 3}, {"discrate", 80}});
    both(touch::tiles::shop::ctm, {{"ctmno", "V01"}, {"ctmname", "會員王小姐"}, {"outside", 0}, {"discrate", 95}});
    // With promt2 at 0 the row carries an amount off in mdis: the sauce drops from 80 to 65.
    put(touch::tiles::shop::promo, {{"promono", "PR01"},
                                    {"promname", "買肉送醬油折15元"},
                                    {"promtype", 2},
                                    {"goodno", bench::wares::pork},
                                    {"goodno2", bench::wares::sauce},
                                    {"pbdate", QDate(2020, 1, 1)},
                                    {"pedate", QDate(2099, 12, 31)},
                                    {"pbtime", "00:00"},
                                    {"petime", "23:59"},
                                    {"promt2", 0},
                                    {"mdis", 15}});
    // With promt2 at 1 the row carries a price in mprice instead, so the sauce costs 60. A sale of
    // pork, rice and one sauce meets both promotions.
    put(touch::tiles::shop::promo, {{"promono", "PR02"},
                                    {"promname", "米配醬油特價60"},
                                    {"promtype", 2},
                                    {"goodno", bench::wares::rice},
                                    {"goodno2", bench::wares::sauce},
                                    {"pbdate", QDate(2020, 1, 1)},
                                    {"pedate", QDate(2099, 12, 31)},
                                    {"pbtime", "00:00"},
                                    {"petime", "23:59"},
                                    {"promt2", 1},
                                    {"mprice", 60}});
    // New rows belong above this line, inside the transaction.
    writing.commit();
}

} // namespace bench
