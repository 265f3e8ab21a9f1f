/*
 * Builds and fills the scratch restaurant in two steps: the tables are created first, then one
 * transaction writes the rows and a commit ends it. Each row goes through a small helper that
 * writes the same fields once to a local table and once to its server twin. The goods and customer
 * masters are derived at first use from the product's own table declarations, and the same objects
 * then serve both to create and to fill them. The rows hang together by plain key values, so a
 * number changed in one place must be changed wherever another row refers to it.
 */
#include "touchbench/scratch.h"

#include "touch/tablemap/tables.h"

#include "data/st/customers.h"
#include "data/st/goods.h"
#include "platform/db/builder.h"

namespace bench {

namespace {

/// The product's table `product` and the columns `beside` it, named `name`.
const db::Table& declared(const db::Table& product, const QString& name,
                          const std::vector<db::ColumnDefinition>& beside) {
    // Takes name, type, width and scale of each product column and then appends `beside`. The
    // names are not compared, so a column given in both would be declared twice.
    std::vector<db::ColumnDefinition> columns;
    for (const db::Column& column : product.columns())
        columns.push_back({column.name(), column.type(), column.width(), column.scale()});
    columns.insert(columns.end(), beside.begin(), beside.end());
    return db::Table::adHoc(name, columns);
}

// The local table keeps the product's name and the other takes `server`. Both get the same
// columns, which Filler needs because it sets the same fields in both.
MasterTables twin(const db::Table& product, const QString& server, const std::vector<db::ColumnDefinition>& beside) {
    return {declared(product, product.name(), beside), declared(product, server, beside)};
}

using Fields = std::vector<std::pair<QString, Value>>;

// Holds the caller's transaction by reference and never commits it: the caller must keep it alive
// while filling and commit at the end.
struct Filler {
    db::Transaction& writing;

    template <class T>
    void put(const touch::Twin<T>& twin, const Fields& fields) {
        put(twin.local, twin.server, fields);
    }
    // MasterTables is a struct of its own and no touch::Twin, so the template above cannot take
    // it. Both overloads end in the three-argument one.
    void put(const MasterTables& twin, const Fields& fields) { put(twin.local, twin.server, fields); }
    void put(const db::Table& local, const db::Table& server, const Fields& fields) {
        // A row is built on one table's declaration, so each of the two tables gets its own row,
        // with the columns looked up afresh.
        for (const db::Table* table : {&local, &server}) {
            db::Row row(*table);
            // The column found is dereferenced at once, so a name passed to put must exist in both
            // tables. Columns that are not named keep what a new row starts with.
            for (const auto& [name, value] : fields)
                row.setValue(*table->findColumn(name), value);
            writing.insert(row);
        }
    }
};

} // namespace

// The ordering buttons read nothing of the goods and customers that the product does not keep; the sales tiles'
// columns go into these lists.
const MasterTables& goodsMaster() {
    // Made on the first call and kept until the program ends, so the references handed out stay
    // valid and later calls return the same pair.
    static const MasterTables tables = twin(st::goods, "st_goods", {});
    return tables;
}

const MasterTables& customerMaster() {
    static const MasterTables tables = twin(st::ctm, "st_ctm", {});
    return tables;
}

// Key scheme of the rows below: a kind's pkno is the kpkno of its goods, and a goods line's pkno
// is the gpkno of its sizes, seasonings, set groups and promotions, together with the menu key
// tsmno. For example 雞腿便當 is M01, kpkno 3, pkno 10, and its promotion names M01 and gpkno 10.
void makeRestaurant(db::Database& data) {
    // The masters first, in the product's shape; the touch classes' own reading shapes of them then exist already.
    db::createMissingTables(
        data, {&goodsMaster().local, &goodsMaster().server, &customerMaster().local, &customerMaster().server});
    std::vector<const db::Table*> tables = touch::menu::all();
    for (const db::Table* table : touch::tablemap::all())
        tables.push_back(table);
    db::createMissingTables(data, tables);

    using namespace touch;
    db::Transaction writing(data);
    Filler fill{writing};
    const auto& m = touch::menu::tsmenu;
    fill.put(m, {{"tsmno", "M01"}, {"tsmname", "中式餐點"}, {"showmk", 1}, {"tindex", 1}, {"tsmcolor", 0x204080}});
    fill.put(m, {{"tsmno", "M02"}, {"tsmname", "飲料甜點"}, {"showmk", 1}, {"tindex", 2}});
    // The one menu with showmk 0. It still has a kind and a goods line below, so both values of
    // the mark occur with goods behind them.
    fill.put(m, {{"tsmno", "M03"}, {"tsmname", "宵夜"}, {"showmk", 0}, {"tindex", 3}});

    // pkno runs on through all menus, 1 to 5, while line_no starts again at 1 in each menu. Kind 2
    // alone gets a colour; the others are written with 0.
    const auto kind = [&](const char* menuKey, int pkno, int line, const char* name, int seasonings = 0) {
        fill.put(touch::menu::tsmmk, {{"tsmno", menuKey},
                                      {"pkno", pkno},
                                      {"line_no", line},
                                      {"mkdname", name},
                                      {"tstqty", seasonings},
                                      {"tskcolor", pkno == 2 ? 0x0000A0 : 0}});
    };
    kind("M01", 1, 1, "麵食");
    kind("M01", 2, 2, "套餐");
    kind("M01", 3, 3, "便當");
    kind("M02", 4, 1, "茶飲");
    kind("M03", 5, 1, "粥品");

    // Enters one goods line in two tables under the same menu key and pkno: tsmmg, which knows its
    // kind, and tsmenui, which has no kind column filled. The cost is a whole-number third of the
    // price, so 65 gives 21 and 120 gives 40.
    const auto goods = [&](const char* menuKey, int kindKey, int pkno, int line, const char* goodno,
                           const QString& name, int price, Fields more = {}) {
        Fields fields{{"tsmno", menuKey}, {"kpkno", kindKey},  {"pkno", pkno},       {"line_no", line},
                      {"goodno", goodno}, {"goodname2", name}, {"listprice", price}, {"cost", price / 3}};
        // The extra fields go into the tsmmg row alone; the tsmenui row below is written without
        // them.
        fields.insert(fields.end(), more.begin(), more.end());
        fill.put(touch::menu::tsmmg, fields);
        fill.put(touch::menu::tsmenui, {{"tsmno", menuKey},
                                        {"pkno", pkno},
                                        {"goodname", name},
                                        {"saleprice", price},
                                        {"tiindex", line},
                                        {"goodno", goodno},
                                        {"cost", price / 3}});
    };
    // The two counts match rows further down: two sizes in tsmmgs and two seasoning groups in
    // tsmmgt. Keep them in step when adding or removing either.
    goods("M01", 1, 1, 1, "N001", menu::noodles, 120, {{"sizeqty", 2}, {"tstqty", 2}});
    goods("M01", 1, 2, 2, "N002", menu::plainNoodles, 60);
    goods("M01", 1, 3, 3, "N003", "炸醬麵", 90);
    goods("M01", 1, 4, 4, "N004", "餛飩麵", 95);
    goods("M01", 1, 5, 5, "N005", "麻醬麵", 70);
    goods("M01", 1, 6, 6, "N006", "酸辣湯麵", 85);
    goods("M01", 1, 7, 7, "N007", "乾拌麵", 65);
    goods("M01", 1, 8, 8, "N008", "什錦湯麵", 110);
    // pakqty 2 matches the two groups, MAIN and DRINK, that tsmmgp gives to gpkno 9 below.
    goods("M01", 2, 9, 1, "S001", menu::setMeal, 180, {{"pakmark", 1}, {"pakqty", 2}});
    goods("M01", 3, 10, 1, "B001", menu::drumstick, 100, {{"tsgbcolor", 0xD0F0FF}});
    goods("M02", 4, 11, 1, "D001", "紅茶", 30);
    goods("M02", 4, 13, 2, "D003", "蛋塔", 35);
    // pkno 12 is taken here, which is why 蛋塔 above has 13 although it is the second line of its
    // menu. The numbers are shared by all menus and must stay unique.
    goods("M03", 5, 12, 1, "C001", menu::lateDish, 50);
    // A set of the tab layout: its contents are two goods lines of the menu and a napkin of none.
    fill.put(touch::menu::tsmenui, {{"tsmno", "M02"},
                                    {"pkno", 14},
                                    {"goodname", menu::teaSet},
                                    {"saleprice", 60},
                                    {"tiindex", 3},
                                    {"goodno", "D014"},
                                    {"goodtype", 2}});
    // The last member of each tuple is the pkno of a goods line of M02, 11 and 13, or 0 where
    // there is none. That 0 also sets the price to 0; the linked contents get 30, even 蛋塔, which
    // costs 35 by itself.
    for (const auto& [name, menuKey, line] : std::vector<std::tuple<const char*, const char*, int>>{
             {"紅茶", "M02", 11}, {"蛋塔", "M02", 13}, {"紙巾", "", 0}})
        fill.put(touch::menu::tststg, {{"tsmno", "M02"},
                                       {"pkno", 14},
                                       {"goodname", name},
                                       {"saleprice", line == 0 ? 0 : 30},
                                       {"gtsmno", menuKey},
                                       {"igpkno", line}});

    // The goods master: 牛肉麵 keeps a price of its own, the others the menu's.
    fill.put(goodsMaster(), {{"goodno", "N001"}, {"goodname", menu::noodles}, {"listprice", 130}, {"cost", 40}});
    // The master price is 0 where the menu has 180, while 牛肉麵 has 130 in the master against 120 on
    // the menu. The remaining goods have no master row at all.
    fill.put(goodsMaster(), {{"goodno", "S001"}, {"goodname", menu::setMeal}, {"listprice", 0}, {"cost", 60}});
    fill.put(customerMaster(), {{"ctmno", "C001"}, {"ctmname", "王小明"}, {"discrate", 90}});

    fill.put(touch::menu::tsmmgs, {{"tsmno", "M01"},
                                   {"kpkno", 1},
                                   {"gpkno", 1},
                                   {"pkno", 1},
                                   {"line_no", 1},
                                   {"sizename", "小碗"},
                                   {"listprice", 120}});
    fill.put(touch::menu::tsmmgs, {{"tsmno", "M01"},
                                   {"kpkno", 1},
                                   {"gpkno", 1},
                                   {"pkno", 2},
                                   {"line_no", 2},
                                   {"sizename", "大碗"},
                                   {"listprice", 150}});

    // Seasonings take three steps: tsmmgt ties a goods line to a group, tstst names the group and
    // tststm lists its items. They are joined by gtstno, so a new group needs rows in all three.
    fill.put(touch::menu::tsmmgt, {{"tsmno", "M01"}, {"kpkno", 1}, {"gpkno", 1}, {"gtstno", "HOT"}, {"line_no", 1}});
    fill.put(touch::menu::tsmmgt, {{"tsmno", "M01"}, {"kpkno", 1}, {"gpkno", 1}, {"gtstno", "ADD"}, {"line_no", 2}});
    fill.put(touch::menu::tstst, {{"gtstno", "HOT"}, {"gtstname", "辣度"}});
    fill.put(touch::menu::tstst, {{"gtstno", "ADD"}, {"gtstname", "加料"}});
    // pkno counts through both groups, 1 to 6, while line_no starts again in each. The HOT items
    // are written with oneflag 1 and maxflag 0, the ADD items with 0 and 2.
    const auto item = [&](const char* group, int pkno, int line, const char* name, int price, int one, int most) {
        fill.put(touch::menu::tststm, {{"gtstno", group},
                                       {"pkno", pkno},
                                       {"line_no", line},
                                       {"tstname", name},
                                       {"addprice", price},
                                       {"oneflag", one},
                                       {"maxflag", most}});
    };
    item("HOT", 1, 1, "不辣", 0, 1, 0);
    item("HOT", 2, 2, "小辣", 0, 1, 0);
    item("HOT", 3, 3, "大辣", 5, 1, 0);
    item("ADD", 4, 1, "加麵", 20, 0, 2);
    item("ADD", 5, 2, "加蛋", 10, 0, 2);
    item("ADD", 6, 3, "加肉", 40, 0, 2);

    // gpkno 9 is the set meal S001. Its groups MAIN and DRINK are keyed by gtstno like the
    // seasoning groups, but their parts are in tststgi.
    fill.put(touch::menu::tsmmgp,
             {{"tsmno", "M01"}, {"kpkno", 2}, {"gpkno", 9}, {"gtstno", "MAIN"}, {"line_no", 1}, {"pkname", "主菜"}});
    fill.put(touch::menu::tsmmgp,
             {{"tsmno", "M01"}, {"kpkno", 2}, {"gpkno", 9}, {"gtstno", "DRINK"}, {"line_no", 2}, {"pkname", "飲料"}});
    // The same table already holds the contents of the tea set, filled by tsmno and pkno. These
    // rows fill gtstno and addmark instead, so a query on the table has to select by the key it
    // means.
    fill.put(touch::menu::tststg, {{"gtstno", "MAIN"}, {"addmark", 0}});
    fill.put(touch::menu::tststg, {{"gtstno", "DRINK"}, {"addmark", 1}});
    // goodno need not be on the menu: the tea is D001 from above, but P001, P002 and D002 have no
    // goods line. MAIN parts have oneflag 1 and qtyflag 0, DRINK parts the reverse.
    const auto part = [&](const char* group, int pkno, int line, const char* name, const char* goodno, int price,
                          int one, int askQuantity) {
        fill.put(touch::menu::tststgi, {{"gtstno", group},
                                        {"pkno", pkno},
                                        {"line_no", line},
                                        {"pkgoodname", name},
                                        {"goodno", goodno},
                                        {"addprice", price},
                                        {"oneflag", one},
                                        {"qtyflag", askQuantity}});
    };
    part("MAIN", 1, 1, "排骨", "P001", 0, 1, 0);
    part("MAIN", 2, 2, "雞腿", "P002", 10, 1, 0);
    part("DRINK", 3, 1, "紅茶", "D001", 0, 0, 1);
    part("DRINK", 4, 2, "咖啡", "D002", 15, 0, 1);

    // Unlike the seasonings, these rows carry no menu, goods or group key. Three are free and two
    // add 10 and 5.
    const auto taste = [&](const char* code, const char* name, int price) {
        fill.put(touch::menu::taste, {{"tasteno", code}, {"taname", name}, {"taprice", price}});
    };
    taste("T01", "少冰", 0);
    taste("T02", "去冰", 0);
    taste("T03", "半糖", 0);
    taste("T04", "加珍珠", 10);
    taste("T05", "加椰果", 5);

    // Every day, all day, 雞腿便當 is 80; 宵夜粥 is sold only late in the evening.
    fill.put(touch::menu::promotion1, {{"tsmno", "M01"},
                                       {"gpkno", 10},
                                       {"begdate", QDate(2020, 1, 1)},
                                       {"enddate", QDate(2099, 12, 31)},
                                       {"beghour", 0},
                                       {"begmin", 0},
                                       {"endhour", 23},
                                       {"endmin", 59},
                                       {"promprice", 80}});
    // A time window without a price, its hours and minutes in separate columns: 22 and 0 to 23 and
    // 30. What is found for this goods line therefore depends on the clock.
    fill.put(touch::menu::promotion3, {{"tsmno", "M03"},
                                       {"gpkno", 12},
                                       {"begdate", QDate(2020, 1, 1)},
                                       {"enddate", QDate(2099, 12, 31)},
                                       {"beghour", 22},
                                       {"begmin", 0},
                                       {"endhour", 23},
                                       {"endmin", 30}});

    // With 紅茶, a 蛋塔 ten dollars off; with every two 陽春麵, a 炸醬麵 at 10.
    fill.put(touch::menu::promo, {{"promono", "P01"},
                                  {"promname", "下午茶"},
                                  {"promtype", 2},
                                  {"tsmno", "M02"},
                                  {"pkno", 11},
                                  {"pbdate", QDate(2020, 1, 1)},
                                  {"pedate", QDate(2099, 12, 31)},
                                  {"pbtime", "00:00"},
                                  {"petime", "23:59"},
                                  {"forhere", 1},
                                  {"mtsmno", "M02"},
                                  {"mpkno", 13},
                                  {"promt2", 2},
                                  {"mdis", 10}});
    fill.put(touch::menu::promotion2, {{"tsmno", "M01"},
                                       {"gpkno", 2},
                                       {"begdate", QDate(2020, 1, 1)},
                                       {"enddate", QDate(2099, 12, 31)},
                                       {"endhour", 23},
                                       {"endmin", 59},
                                       {"tsmno2", "M01"},
                                       {"gpkno2", 3},
                                       {"tradeqty", 2},
                                       {"tradeqty2", 1},
                                       {"promprice", 10}});

    // With a 麻醬麵, 紅茶 at half price or 炸醬麵 at 50.
    for (const auto& [line, menuKey, goodsKey, price, rate] :
         std::vector<std::tuple<int, const char*, int, int, int>>{{1, "M02", 11, 0, 50}, {2, "M01", 3, 50, 0}})
        fill.put(touch::menu::promotion5, {{"tsmno", "M01"},
                                           {"gpkno", 5},
                                           {"promno", "C1"},
                                           {"line_no", line},
                                           {"begdate", QDate(2020, 1, 1)},
                                           {"enddate", QDate(2099, 12, 31)},
                                           {"endhour", 23},
                                           {"endmin", 59},
                                           {"tsmno2", menuKey},
                                           {"gpkno2", goodsKey},
                                           {"tradeqty", 1},
                                           {"tradeqty2", 1},
                                           {"promprice", price},
                                           {"promdis", rate}});

    // Area A: six tables in two rows; A2 is dining with an open order.
    for (int n = 1; n <= 6; ++n) {
        const int column = (n - 1) % 3;
        const int line = (n - 1) / 3;
        Fields fields{{"areano", "A"},
                      {"pkno", n},
                      {"line_no", n},
                      {"tableno", "A" + QString::number(n)},
                      {"tablename", n <= 3 ? "窗邊" : "包廂"},
                      {"tbtype", n % 2 ? 30 : 90},
                      {"tbleft", 20 + column * 170},
                      {"tbtop", 20 + line * 150},
                      {"tbwidth", 140},
                      {"tbHeight", 120},
                      {"usetime", 90}};
        // The extra fields of A2 belong with the toutp row below, which gives order T0001 the desk
        // A2.
        if (n == 2)
            fields.insert(
                fields.end(),
                {{"nowcond", "用餐中"}, {"intime", "12:00"}, {"inpeople", 4}, {"Tamount", 1250}, {"prncond", 1}});
        // A5 gets just a state, with no time or guests. The four tables other than A2 and A5 get
        // no nowcond at all.
        if (n == 5)
            fields.insert(fields.end(), {{"nowcond", "保留中"}});
        fill.put(touch::tablemap::tstable, fields);
    }
    // imaxno equals the highest table number the loop above gives out; raise both together.
    fill.put(touch::tablemap::tsarea, {{"areano", "A"}, {"imaxno", 6}});
    // An order finds its table by tableno, "A2", and not by the table's pkno.
    fill.put(touch::tablemap::toutp, {{"tradeno", "T0001"}, {"deskno", "A2"}});
    // ADMIN is the user that the table map screen sets in its host, so this row applies to that
    // screen.
    fill.put(touch::tablemap::psusermark, {{"logno", "ADMIN"}, {"salesno", "S01"}});
    writing.commit();
}

// Here one row holds a whole area, with numbered columns for its tables, instead of one row a
// table as in tstable. toutp is created too, because this database need not have been through
// makeRestaurant.
void makeAreaTables(db::Database& data) {
    using touch::tablemap::areatables;
    db::createMissingTables(
        data, {&areatables.local, &areatables.server, &touch::tablemap::toutp.local, &touch::tablemap::toutp.server});
    db::Transaction writing(data);
    Filler fill{writing};
    Fields a{{"areano", "A"}, {"usetime", 90}};
    // The column names are put together from the number: tabno1 to tabno6 receive A1 to A6.
    for (int n = 1; n <= 6; ++n)
        a.emplace_back("tabno" + QString::number(n), "A" + QString::number(n));
    // The number at the end of a column name ties it to the table column with the same number, so
    // these three values belong to tabno2, which is A2.
    a.insert(a.end(), {{"ttime2", "12:00"}, {"tmqty2", 3}, {"tamo2", 450}});
    fill.put(areatables, a);
    // btrem2 belongs to tabno2, B2, and names the table it is merged into. The columns from tabno3
    // on are left unset.
    fill.put(areatables, {{"areano", "B"}, {"usetime", 60}, {"tabno1", "B1"}, {"tabno2", "B2"}, {"btrem2", "A3"}});
    fill.put(touch::tablemap::toutp, {{"tradeno", "T0002"}, {"deskno", "A2"}});
    writing.commit();
}

} // namespace bench
