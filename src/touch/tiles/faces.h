// What a tile shows, worked out from its properties and its host's flags with no widget in it, and the touches of
// the goods picker and the label tile, which write no sale.
#pragma once

#include "touch/tiles/host.h"

namespace touch::tiles {

/// The properties a host sets on a tile before it refreshes it.
struct TileProperties {
    QString pgoodno;
    QString pgoodname;
    QString ppath;
    Decimal pprice;
    Decimal ptunitqty; ///< timed goods
    Decimal ppoint;    ///< points goods
    bool pshowpic = false;
    bool pshowpri = false;
    bool pshowname = false;
    int pshowcolor = 16114104;
    QString pshowsize;
    QString pshowfname;
    QString pwunit; ///< label tile
    bool empty() const { return pgoodno.trimmed().isEmpty(); }
};

/// The face of every tile: which parts show, and their texts.
enum class TileKind { thobjp, thobjmt, gsobj, thobjpst, mnobjps, thobjpl, thobj, thobjmp };
struct TileLook {
    bool image = false;
    QString picture; ///< the file shown; blank clears the picture
    bool label = false;
    QString labelText;
    bool shape1 = false;
    bool price = false;
    QString priceText;
    bool shape2 = false;
    bool name = false;
    QString nameText;
    QString codeText;    ///< the picker's code label
    QString timeText;    ///< timed goods
    int background = -1; ///< an RGB number; -1 keeps the face's own
    QString fontName;
    int fontSize = 0;
};
/// The Refresh of a tile of that kind. It copies the host's flags into the properties, as a refresh does.
TileLook refreshTile(TileKind kind, TileProperties& tile, const SalesHost* host);

/// The unit-price mask `cPripic`: 13 nines, or 12 - d nines, a point and d nines.
QString pricePicture(int priceDecimals);

/// The goods picker's touch: the goods joins the ten slots after those in use. False when all ten are taken.
bool pick(SalesHost& host, const TileProperties& tile);
/// The goods picker's right click: opens the goods screen on its own rights cell, when the user holds its open right.
struct GoodsScreenOpening {
    int column = 1;
    int row = 2;
    QString goodno;
    int mode = 1;
};
void openGoodsScreen(const TileProperties& tile, const std::function<void(const GoodsScreenOpening&)>& open);

/// The label screen as the label tile sees it.
struct LabelHost {
    explicit LabelHost(db::Database& database) : data(database), weighing(database) {}
    db::Database& data;
    SalesHost weighing; ///< its scale, `zqmscomqty`
    QString getkey1;    ///< goods number
    Decimal getkey2;    ///< weight
    Decimal getkey3;    ///< price per weighing unit
    Decimal getkey4;
    QDate getkey5; ///< expiry date
    QDate getkey6; ///< the date it counts from
    QString stextbox1, stextbox2, stextbox3, stextbox4;
    Decimal stextbox5;
    QString printchotype;
    std::function<void()> scmdbtn2 = [] {}; ///< the print button
    std::function<void()> focusGetkey1 = [] {};
};
/// The label tile's touch: the goods' fields, its expiry date and the weight onto the label screen, and the label
/// printed at once when 2/339 asks and the scale gave a weight.
void fillLabel(LabelHost& host, const TileProperties& tile);

/// The weighing screen as its goods tile sees it: the goods' fields and the weight read for it.
struct WeighingHost {
    explicit WeighingHost(db::Database& database) : data(database), weighing(database) {}
    db::Database& data;
    SalesHost weighing; ///< its scale, `zqmscomqty`
    QString fgetkey2;   ///< goods number
    QString getkey1;    ///< the goods' 規格
    QString getkey3;    ///< unit
    QString getkey4;    ///< name
    QString getkey5;    ///< weighing unit
    Decimal getkey6;    ///< weight
    Decimal getkey7;
    Decimal getkey8; ///< price per weighing unit
    QString stextbox4;
    QString stextbox5;
    std::function<void()> focusStextbox4 = [] {};
};
/// The weighing tile's touch. The scale is on by b/1, tried b/5-6 times (0 is once) on the port of b/2-3.
void weighGoods(WeighingHost& host, const TileProperties& tile);

/// The lending tile: one item lent to members.
struct LendingProperties {
    QString pgoodno;
    QString pgoodname;
    QString pctmno;
    QString pctmname;
    QString ptradeno;
    QDate pbedate;
    bool pgstatus = false; ///< in, free to lend
    bool pshow = false;    ///< show the goods alone
    QString prgb = "255,255,255";
};
struct LendingLook {
    QString goods;
    QString name;
    QString member;
    QString returning;
    int background = 0xFFFFFF; ///< an RGB number
    bool opaque = false;
    bool goodsShown = false;  ///< code and name with their captions
    bool memberShown = false; ///< member and return date with their captions
};
LendingLook lendingLook(const LendingProperties& tile);
/// What a loan or a return through the host's windows gives back.
struct Lending {
    bool done = false;
    QString ctmno;
    QString ctmname;
    QString tradeno;
    QDate bedate;
};
/// A touch: lends an item that is in, takes back one that is out, and marks the tile so.
void lendOrReturn(LendingProperties& tile, const std::function<Lending(const LendingProperties&)>& lend,
                  const std::function<bool(const LendingProperties&)>& takeBack);

} // namespace touch::tiles
