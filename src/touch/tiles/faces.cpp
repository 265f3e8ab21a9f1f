/*
 * Works out what a tile shows and carries out touches that pick, label, weigh or lend goods.
 * refreshTile and lendingLook turn a tile's properties into a plain look value and leave the
 * painting to the caller. pick, fillLabel and weighGoods write into the host they are given, while
 * openGoodsScreen and lendOrReturn act through the caller's functions. refreshTile and
 * lendOrReturn also change the tile itself, so a look taken before a loan or return is out of date
 * after it. Nothing is kept here between calls.
 */
#include "touch/tiles/faces.h"

#include "touch/tiles/rules.h"
#include "touch/tiles/scale.h"

#include "touch/ordering/common.h"

#include "platform/core/big5.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

#include <QFileInfo>

namespace touch::tiles {

namespace {

QString priceText(Decimal price) {
    return price.rounded(places().price).toString(places().price);
}

bool pictureExists(const QString& path) {
    return !path.trimmed().isEmpty() && QFileInfo::exists(path.trimmed());
}

// A blank property leaves the look's own default size or name in place.
void fontOf(TileLook& look, const TileProperties& tile) {
    if (!tile.pshowsize.trimmed().isEmpty())
        look.fontSize = tile.pshowsize.trimmed().toInt();
    if (!tile.pshowfname.trimmed().isEmpty())
        look.fontName = tile.pshowfname.trimmed();
}

} // namespace

// The picture is 13 characters wide while d is at most 12, as the point takes one place: d = 2
// gives ten nines, the point and two nines.
QString pricePicture(int d) {
    return d == 0 ? QString(13, u'9') : QString(12 - d, u'9') + "." + QString(d, u'9');
}

// Without a host, or for the three kinds excluded below, the tile's own display marks stand.
// Otherwise the host's marks are written into the tile and stay there after the call.
TileLook refreshTile(TileKind kind, TileProperties& tile, const SalesHost* host) {
    TileLook look;
    if (host && kind != TileKind::thobjmt && kind != TileKind::gsobj && kind != TileKind::thobjpl) {
        tile.pshowpic = host->pshowpic;
        tile.pshowpri = host->pshowpri;
        tile.pshowname = host->pshowpic;
    }
    const bool empty = tile.empty();
    switch (kind) {
    case TileKind::thobj:
    case TileKind::thobjp: {
        look.labelText = look.nameText = tile.pgoodname;
        look.priceText = priceText(tile.pprice);
        // A starting value only: the picture and price marks below override it, so for thobjp an
        // empty tile can still end up with visible parts.
        look.shape1 = look.shape2 = look.price = look.name = look.image = look.label = !empty;
        // Picture and label exclude each other. With pictures on, a missing file leaves neither,
        // and the goods name can then show only through the name part.
        if (tile.pshowpic) {
            look.label = false;
            look.image = pictureExists(tile.ppath);
            look.picture = look.image ? tile.ppath.trimmed() : QString();
        } else {
            look.label = true;
            look.image = false;
        }
        if (tile.pshowpri) {
            look.shape1 = true;
            // A zero price keeps the starting value, so a goods priced 0 still shows its price
            // while an empty tile at 0 does not.
            if (!tile.pprice.isZero())
                look.price = true;
        } else {
            look.shape1 = look.price = false;
        }
        look.shape2 = look.name = tile.pshowname;
        // The goods tile hides every part of an empty tile last of all.
        if (kind == TileKind::thobj && empty)
            look.shape1 = look.shape2 = look.price = look.name = look.image = look.label = false;
        break;
    }
    case TileKind::thobjmp:
        look.labelText = tile.pgoodname;
        // The points go into the time text; zero gives a blank text rather than a 0.
        look.timeText =
            tile.ppoint.isZero() ? QString() : tile.ppoint.rounded(places().quantity).toString(places().quantity);
        look.priceText = tile.pprice.isZero() ? QString() : priceText(tile.pprice);
        look.shape1 = look.price = look.label = look.name = !empty;
        break;
    case TileKind::thobjmt:
        look.labelText = tile.pgoodname;
        look.timeText = tile.ptunitqty.isZero() ? QString() : tile.ptunitqty.rounded(0).toString(0);
        look.priceText = tile.pprice.isZero() ? QString() : priceText(tile.pprice);
        look.shape1 = look.price = look.label = !empty;
        look.name = !empty; // the time box
        // Zero or a negative setting falls through to size 12.
        look.fontSize = std::max(0, rt::Setting{'3', 91, 2}.number());
        if (look.fontSize == 0)
            look.fontSize = 12;
        break;
    case TileKind::gsobj:
        look.codeText = tile.pgoodno;
        look.labelText = tile.pgoodname;
        look.priceText = tile.pprice.isZero() ? QString() : "$" + priceText(tile.pprice);
        look.label = look.price = true;
        look.image = pictureExists(tile.ppath);
        look.picture = look.image ? tile.ppath.trimmed() : QString();
        break;
    case TileKind::thobjpst:
        look.labelText = look.nameText = tile.pgoodname;
        look.priceText = priceText(tile.pprice);
        look.label = !empty;
        look.background = tile.pshowcolor;
        look.shape1 = true;
        // An empty tile still shows its price box when it carries a price, provided pshowpri is
        // on.
        look.price = tile.pshowpri && (!empty || !tile.pprice.isZero());
        look.name = tile.pshowname;
        fontOf(look, tile);
        break;
    case TileKind::mnobjps:
        look.labelText = tile.pgoodname;
        look.priceText = priceText(tile.pprice);
        look.label = !empty;
        look.price = tile.pshowpri && (!empty || !tile.pprice.isZero());
        look.image = true;
        look.picture = rt::programPath("jpg/objps.png");
        break;
    case TileKind::thobjpl:
        look.labelText = tile.pgoodname;
        // A zero price drops the unit as well, so the box never holds a lone "/unit".
        if (!tile.pprice.isZero()) {
            look.priceText = priceText(tile.pprice);
            if (!tile.pwunit.trimmed().isEmpty())
                look.priceText += "/" + tile.pwunit.trimmed();
        }
        look.label = !empty;
        look.background = tile.pshowcolor;
        look.shape1 = look.price = true;
        fontOf(look, tile);
        break;
    }
    return look;
}

// Closes the gaps before adding: with slots used, free, used, the two picks move to the front and
// the new one becomes third. The same goods picked twice takes two slots.
bool pick(SalesHost& host, const TileProperties& tile) {
    std::vector<PickSlot> picked;
    for (const PickSlot& slot : host.gtemp)
        if (slot.used())
            picked.push_back(slot);
    // Tested before gtemp is touched, so a refusal leaves the picks as they were, and the copy
    // below cannot run past the last slot.
    if (picked.size() >= host.gtemp.size()) {
        rt::msgbox("S 選購暫存已滿");
        return false;
    }
    picked.push_back({tile.pgoodno, tile.pgoodname, tile.ppath, Decimal(1)});
    host.gtemp = {};
    for (size_t i = 0; i < picked.size(); ++i)
        host.gtemp[i] = picked[i];
    host.refresh();
    return true;
}

void openGoodsScreen(const TileProperties& tile, const std::function<void(const GoodsScreenOpening&)>& open) {
    // The goods screen's own cell decides, and the screen opens under it rather than with every right.
    const GoodsScreenOpening opening{.goodno = tile.pgoodno};
    // At "0" the right is not looked up at all; otherwise the answer for the opening's own column
    // and row decides between the screen and the message.
    if (rt::Setting{'1', 40}.is('0') || !rt::isgetright(opening.column, opening.row))
        open(opening);
    else
        rt::msgbox("S 使用權限不足,不可使用此功能");
}

// Fills the label boxes from the local goods master. An unknown code leaves the boxes as they
// were, and the focus returns to getkey1 in every case.
void fillLabel(LabelHost& host, const TileProperties& tile) {
    const QString goodno = big5::padRight(tile.pgoodno, 20);
    if (goodno.trimmed().isEmpty()) {
        host.focusGetkey1();
        return;
    }
    const Goods& g = shop::goods.local;
    if (const auto row = host.data.first(db::from(g).where(g.goodno == goodno).orderBy({g.goodno}))) {
        host.getkey1 = goodno;
        host.stextbox1 = (*row)[g.goodname];
        host.stextbox2 = (*row)[g.spec];
        host.stextbox3 = (*row)[g.unit];
        host.stextbox4 = (*row)[g.wunit];
        host.stextbox5 = (*row)[g.gw];
        // Counted from the date already in getkey6: 1 March with effdays 10 gives 11 March.
        host.getkey5 = host.getkey6.addDays((*row)[g.effdays]);
        host.getkey3 = (*row)[g.wgprice];
        host.getkey4 = 1;
        // Stays zero when the scale is switched off or reads nothing, and zero also holds back the
        // automatic print below.
        Decimal weight;
        if (rt::Setting{'0', 172}.is('1')) {
            weight = readScale(host.weighing, numberAnswer);
            if (weight.isZero())
                rt::msgbox("S 讀取重量為0,請重試!");
        }
        host.getkey2 = weight;
        if (!weight.isZero() && rt::Setting{'2', 339}.is('1')) {
            // scmdbtn2 runs last, once the boxes, the weight and printchotype are set.
            host.printchotype = "1";
            host.scmdbtn2();
        }
    }
    host.focusGetkey1();
}

// Looks the code up as a goods code first and as a barcode only when that fails; among goods
// sharing a barcode the lowest goods code wins. A blank code changes nothing, not even the focus.
void weighGoods(WeighingHost& host, const TileProperties& tile) {
    const QString code = tile.pgoodno.trimmed();
    if (code.isEmpty())
        return;
    const Goods& g = shop::goods.local;
    std::optional<db::Row> row = host.data.first(db::from(g).where(g.goodno == code));
    if (!row)
        row = host.data.first(db::from(g).where(g.gbarcode == code).orderBy({g.goodno}));
    if (row) {
        host.fgetkey2 = (*row)[g.goodno];
        host.getkey4 = (*row)[g.goodname];
        host.getkey1 = (*row)[g.spec];
        host.getkey3 = (*row)[g.unit];
        host.getkey5 = (*row)[g.wunit];
        host.getkey8 = (*row)[g.wgprice];
        host.getkey7 = 1;
        // Without a scale reading the weight is 1; a reading of zero replaces it and is written to
        // getkey6 after the message.
        Decimal weight = 1;
        // This screen's scale settings lie in string b, clear of the goods field names and the picture folder.
        if (rt::Setting{'b', 1}.is('1') && host.weighing.zqmscomqty) {
            weight = readScale(host.weighing, rt::Setting{'b', 5, 2}.number(), rt::Setting{'b', 2, 2}.number(),
                               numberAnswer);
            if (weight.isZero())
                rt::msgbox("S 讀取重量為0,請重試!");
        }
        host.getkey6 = weight;
    }
    // Done for an unknown code too, though the goods boxes then keep their earlier contents.
    host.stextbox4.clear();
    host.focusStextbox4();
    host.stextbox5 = "商品";
}

LendingLook lendingLook(const LendingProperties& tile) {
    LendingLook look;
    look.goods = tile.pgoodno;
    look.name = tile.pgoodname;
    look.member = tile.pctmno.trimmed() + "/" + tile.pctmname.trimmed();
    look.returning = tile.pbedate.isValid() ? tile.pbedate.toString("yyyy/MM/dd") : QString();
    const QStringList parts = tile.prgb.split(u',');
    // Missing or non-numeric parts count as 0, and the rest are held to 0 to 255 so that one
    // colour cannot spill into the next.
    const auto part = [&](int i) { return i < parts.size() ? std::clamp(parts[i].trimmed().toInt(), 0, 255) : 0; };
    // Red is the lowest byte: "255,128,0" gives 255 + 128 * 256 = 33023.
    look.background = part(0) + part(1) * 256 + part(2) * 65536;
    if (tile.pgstatus) {
        look.opaque = true;
        look.goodsShown = true;
        look.memberShown = false;
    } else {
        look.opaque = false;
        look.goodsShown = look.memberShown = true;
    }
    // Comes after the status because it overrides it: the member is hidden and the tile is not
    // opaque, whether the goods is lent or not.
    if (tile.pshow) {
        look.opaque = false;
        look.memberShown = false;
        if (tile.pgoodno.trimmed().isEmpty())
            look.goodsShown = false;
    }
    return look;
}

// pgstatus true means the goods is in and can be lent; a touch in the other state takes it back.
// The tile changes only after the caller's function reports success, so a cancelled or failed step
// leaves it as it was.
void lendOrReturn(LendingProperties& tile, const std::function<Lending(const LendingProperties&)>& lend,
                  const std::function<bool(const LendingProperties&)>& takeBack) {
    if (tile.pgoodno.trimmed().isEmpty())
        return;
    if (tile.pgstatus) {
        const Lending loan = lend(tile);
        if (!loan.done)
            return;
        tile.pgstatus = false;
        tile.pctmno = loan.ctmno;
        tile.pctmname = loan.ctmname;
        tile.ptradeno = loan.tradeno;
        tile.pbedate = loan.bedate;
    } else if (takeBack(tile)) {
        // The loan's member and number are cleared only now, since takeBack is handed the tile
        // with them still in it.
        tile.pgstatus = true;
        tile.pctmno.clear();
        tile.pctmname.clear();
        tile.ptradeno.clear();
    }
}

} // namespace touch::tiles
