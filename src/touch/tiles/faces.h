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

} // namespace touch::tiles
