#include "touch/tiles/entry.h"

#include "touch/tiles/rules.h"
#include "touch/tiles/scale.h"

#include "touch/ordering/common.h"

#include "platform/core/big5.h"
#include "runtime/messages.h"

namespace touch::tiles {

namespace profiles {
const Profile thobjp{.name = "thobjp"};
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
const Profile thobjpst{.name = "thobjpst",
                       .serverUnits = std::nullopt,
                       .noDiscountMark = true,
                       .dated = Profile::Dated::None,
                       .weighing = Profile::Weighing::Paired,
                       .safetyStock = true,
                       .pairedPromotion = true,
                       .serverAmount = false,
                       .followUp = Profile::FollowUp::Shape64};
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
const Profile thobjps{.name = "thobjps",
                      .units = std::nullopt,
                      .serverUnits = std::nullopt,
                      .dated = Profile::Dated::None,
                      .weighing = Profile::Weighing::SetGoods};
} // namespace profiles

namespace {

const Goods& goodsOf(const SalesHost& host) {
    return shop::goods(host.psqlquery);
}

QString amountText(Decimal value, int decimals) {
    return value.rounded(decimals).toString(decimals);
}

/// One touch's working values.
struct Touch {
    SalesHost& host;
    const Profile& profile;
    QString code;
    QString attach = "附";
    Decimal nextLine;
    PriceTerms terms;
    QString goodno;
    std::optional<db::Row> goods;
    Decimal price;
    Decimal cost;
    Decimal quantity = 1;
    QString remark = "   ";
    int pkno = 0;
    bool zeroWeight = false;
    bool found = false;
};

bool weighs(const Touch& t) {
    const Profile::Weighing w = t.profile.weighing;
    if (w == Profile::Weighing::None || !t.goods || !setting('0', 172, '1') || !setting('0', 173, '0'))
        return false;
    if ((*t.goods)[goodsOf(t.host).weightmk] != 1)
        return false;
    if (w == Profile::Weighing::Sales || w == Profile::Weighing::SetGoods) {
        if (!setting('0', 183, '0'))
            return false;
    }
    return w != Profile::Weighing::SetGoods || !t.host.pnoweight;
}

/// The scale's reading in the tile's form, less the tare; a zero weight is a quantity of 0.
void weigh(Touch& t) {
    const Goods& g = goodsOf(t.host);
    const bool text = t.profile.weighing == Profile::Weighing::SetGoods ||
                      (t.profile.weighing == Profile::Weighing::Sales && t.host.psqlquery) || setting('0', 184, '1');
    QString remark;
    const Decimal weight = readScale(t.host, [&](const QString& answer) {
        if (!text)
            return numberAnswer(answer);
        const CattyTaelAnswer read = cattyTaelAnswer(answer);
        remark = read.remark;
        return read.weight;
    });
    t.quantity = weightQuantity(weight.isZero() ? Decimal() : weight - (*t.goods)[g.gw]);
    if (text && !weight.isZero())
        t.remark = remark;
    t.zeroWeight = t.quantity.isZero();
}

void noSuchGoods(const Touch& t) {
    rt::msgbox(englishMode() && t.profile.name != std::string_view("thobjmt")
                   ? "S The absence of such goods, please re-enter"
                   : "S 無此貨品,請重新輸入");
}

std::optional<db::Row> goodsRow(SalesHost& host, const QString& goodno) {
    const Goods& g = goodsOf(host);
    return host.data.first(db::from(g).where(g.goodno == key(goodno, 20)));
}

void lookUp(Touch& t) {
    const Goods& g = goodsOf(t.host);
    t.goodno = t.code;
    if (t.host.data.exists(db::from(g).where(g.goodno == t.code)))
        return;
    if (!t.profile.barcode)
        return;
    if (auto byBarcode = t.host.data.first(db::from(g).where(g.gbarcode == t.code).orderBy({g.goodno})))
        t.goodno = (*byBarcode)[g.goodno].trimmed();
}

void chooseUnit(Touch& t) {
    bool on = false;
    if (!t.host.psqlquery || !t.profile.serverUnits)
        on = t.profile.units && t.profile.units->is('1');
    else
        on = t.profile.serverUnits->is('1');
    if (!on)
        return;
    // The paired-promotion tile lists the local goods in either mode.
    const Goods& g = t.profile.serverUnits ? goodsOf(t.host) : shop::goods.local;
    db::Rows units =
        t.host.data.rows(db::from(g).where(g.goodno == t.goodno || g.pgoodno == t.goodno).orderBy({g.goodno}));
    for (db::Row& unit : units)
        if (unit[g.pqty].isZero())
            unit.set(g.pqty, Decimal(1));
    if (units.size() > 1)
        t.goodno = t.host.windows.lookpgood(units, t.goodno).trimmed();
}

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
    t.cost = t.profile.standardCost.is('1') ? row[g.scost] : row[g.cost];
    const Places p = places();
    if (t.profile.weighing == Profile::Weighing::Grams)
        t.price = row[g.listprice];
    else
        t.price = ruledPrice(t.terms, QChar(t.profile.priceRule.character()), p.price);
    const QDate today = t.host.clock().date();
    if (t.profile.dated == Profile::Dated::Promotion && !t.host.psqlquery) {
        if (row[g.bpdate].isValid() && row[g.bpdate] <= today && today <= row[g.epdate] && !row[g.promprice].isZero())
            t.price = row[g.promprice];
    }
}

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
    if (t.profile.timed) {
        line.set(opitem_v.tunitqty, row[g.tunitqty]);
        return line;
    }
    line.set(opitem_v.rem, t.remark).set(opitem_v.stax, row[g.stax]).set(opitem_v.goodno2, row[g.pgoodno]);
    if (t.profile.writesBaseUnits) {
        const Decimal pack = row[g.pqty].isZero() ? Decimal(1) : row[g.pqty];
        line.set(opitem_v.wtradeqty, t.quantity * pack);
    }
    if (t.profile.serverAmount && t.host.psqlquery)
        line.set(opitem_v.gamount, t.quantity * t.price);
    if (t.profile.commission && setting('5', 293, '1') && setting('5', 400, '1')) {
        line.set(opitem_v.rate1, row[g.gdrate1]).set(opitem_v.rate2, row[g.gdrate2]);
        line.set(opitem_v.rate3, row[g.gdrate3]).set(opitem_v.rate4, row[g.gdrate4]);
        line.set(opitem_v.rate5, row[g.gdrate5]);
    }
    return line;
}

void warnStock(const Touch& t, Decimal lineQuantity) {
    if (!t.profile.safetyStock || !setting('7', 310, '1'))
        return;
    const Goods& g = goodsOf(t.host);
    const Decimal left = (*t.goods)[g.quantity] - lineQuantity;
    if (left < (*t.goods)[g.safeqty])
        rt::msgbox("S 注意!銷售後庫存量: " + amountText(left, places().quantity) + " 將小於安全庫存");
}

/// Adds to the first line of the goods that is no attached line; false when there is none.
bool accumulate(Touch& t) {
    if (!t.profile.accumulate || !t.profile.accumulate->is('1'))
        return false;
    SaleSlip& sale = t.host.sale;
    int found = -1;
    for (int i = 0; i < sale.size() && found < 0; ++i)
        if (sale.line(i)[opitem_v.goodno].trimmed() == t.goodno && sale.line(i)[opitem_v.okind].trimmed() != t.attach)
            found = i;
    if (found < 0)
        return false;
    db::Row& line = sale.line(found);
    t.pkno = line[opitem_v.pkno];
    if (weighs(t)) {
        weigh(t);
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
    for (int i = 0; i < sale.size(); ++i) {
        db::Row& attached = sale.line(i);
        if (attached[opitem_v.okind].trimmed() == t.attach && attached[opitem_v.prodno].trimmed() == t.goodno)
            attached.set(opitem_v.tradeqty, (Decimal::leading(attached[opitem_v.gnote15]) * total).rounded(p.quantity));
    }
    sale.goLast();
    return true;
}

void addLine(Touch& t) {
    if (weighs(t))
        weigh(t);
    if (t.zeroWeight) {
        rt::msgbox("S 讀取重量為0,請重試!");
        t.pkno = t.host.sale.header[outp_v.imaxno];
        return;
    }
    t.pkno = t.host.sale.drawKey();
    const Goods& g = goodsOf(t.host);
    if (t.profile.setGoods && !t.host.psqlquery && rt::Setting{'1', 399}.is('!') && (*t.goods)[g.bommark] == 1) {
        t.host.windows.bomadd(t.goodno, t.price, t.cost, t.pkno);
        return;
    }
    t.host.sale.append(newLine(t));
    warnStock(t, t.quantity);
}

void pairedPromotion(Touch& t) {
    if (!t.profile.pairedPromotion || t.host.psqlquery || !setting('9', 130, '1') || t.zeroWeight)
        return;
    t.host.focusScmdbtn28();
    const PairedPromotion& pr = shop::promo;
    const db::Row& header = t.host.sale.header;
    const QDate day = header[outp_v.tradedate];
    const QString at = header[outp_v.tradetime];
    const db::Rows offered = t.host.data.rows(db::from(pr)
                                                  .where(pr.promtype == 2 && pr.goodno == t.code && pr.pbdate <= day &&
                                                         pr.pedate >= day && pr.pbtime <= at && pr.petime >= at)
                                                  .orderBy({pr.pedate, pr.pbtime, pr.promtype}));
    if (offered.empty())
        return;
    const QString chosen = t.host.windows.getpromo(offered).trimmed();
    if (chosen.isEmpty())
        return;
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
    Decimal lineNo;
    for (const db::Row& line : sale.lines())
        lineNo = std::max(lineNo, line[opitem_v.line_no]);
    lineNo += 1;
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

void peopleCount(Touch& t) {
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
        if (setting('0', 192, '1') && row[g.taremk] == 1)
            tare = t.host.windows.gettare();
        const bool grams = setting('0', 184, '1');
        const Decimal reading = readScale(t.host, numberAnswer);
        if (!reading.isZero()) {
            if (grams) {
                const CattyTaelWeight w = gramsToCatties(reading, tare);
                t.quantity = w.catties;
                t.remark = w.remark;
                if (setting('0', 193, '1') && !tare.isZero())
                    t.remark += "載具重:" + (tare * 16).rounded(0).toString(0) + "兩";
            } else {
                t.quantity = weightQuantity(reading - tare);
                if (setting('0', 193, '1') && !tare.isZero())
                    t.remark = "   載具重:" + tare.rounded(0).toString(0);
            }
        } else {
            t.quantity = 0;
        }
        t.zeroWeight = t.quantity.isZero();
    }
    if (t.zeroWeight) {
        rt::msgbox("S 讀取重量為0,請重試!");
        t.pkno = t.host.sale.header[outp_v.imaxno];
        return;
    }
    t.pkno = t.host.sale.drawKey();
    const QDate today = t.host.clock().date();
    if (row[g.probdate].isValid() && row[g.proedate].isValid() && row[g.probdate] <= today && today <= row[g.proedate])
        t.price = row[g.proprice];
    t.host.sale.append(newLine(t));
}

void echoLine(Touch& t) {
    SaleSlip& sale = t.host.sale;
    if (!sale.goToKey(t.pkno))
        sale.goLast();
    if (t.profile.weighing == Profile::Weighing::Grams) {
        t.host.refresh();
        return;
    }
    t.host.refreshGrid();
    if (!sale.hasCurrent())
        return;
    const db::Row& line = sale.currentLine();
    t.host.boxes.stextbox1 = goodsName(t.host, line[opitem_v.goodno]).left(12);
    t.host.boxes.stextbox2 = line[opitem_v.line_no].toString(0);
    t.host.boxes.stextbox10 = amountText(line[opitem_v.tradeqty], places().quantity);
}

Decimal saleTotal(const SalesHost& host, const Profile& profile) {
    if (profile.tax == Profile::Tax::TaxMark)
        return Decimal::leading(host.boxes.stextbox3);
    return host.boxes.getkey6 + host.boxes.getkey7;
}

void poleDisplay(Touch& t) {
    const Profile& p = t.profile;
    if (!p.poleOn.is('1') || (p.poleOnToo && !p.poleOnToo->is('1')) || !t.host.sale.hasCurrent())
        return;
    const db::Row& line = t.host.sale.currentLine();
    const ShownLine shown{.name = goodsName(t.host, line[opitem_v.goodno]),
                          .quantity = line[opitem_v.tradeqty],
                          .price = line[opitem_v.saleprice],
                          .total = saleTotal(t.host, p)};
    const Places places = touch::places();
    if (p.eightDigitOnly) {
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
        t.host.pole.send(t.host.pdispport, rows);
    } else if (layout == u'1') {
        t.host.pole.send(t.host.pdispport, priceAndTotal(shown, places, 20));
    } else if (layout == u'2') {
        if (setting('0', 171, '0'))
            t.host.pole.sendEightDigit(eightDigit(shown.price.rounded(places.price).toString(places.price), '1'));
        else
            t.host.pole.sendEightDigit(eightDigit(totalText(shown.total, 14, places), '2'));
    }
}

void secondScreen(Touch& t) {
    const Profile& p = t.profile;
    SalesHost& host = t.host;
    if (!host.second || !p.secondOn.is('1') || !p.secondOff.is('0') || !host.sale.hasCurrent())
        return;
    const Places places = touch::places();
    const db::Row& current = host.sale.currentLine();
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
    host.second->update({.line1 = shown.name,
                         .line2 = SecondScreen::summaryLine(shown, places),
                         .itemcount = count.rounded(0).toInt(),
                         .tamount = total.rounded(places.amount)});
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

int SaleSlip::drawKey() {
    const int key = header[outp_v.imaxno] + 1;
    header.set(outp_v.imaxno, key);
    return key;
}

bool SaleSlip::goToKey(int pkno) {
    for (int i = 0; i < size(); ++i)
        if (line(i)[opitem_v.pkno] == pkno) {
            m_current = i;
            return true;
        }
    return false;
}

void SaleSlip::append(db::Row line) {
    m_lines.push_back(std::move(line));
    m_current = size() - 1;
}

void SaleSlip::remove(int index) {
    m_lines.erase(m_lines.begin() + index);
    m_current = std::min(m_current, size() - 1);
}

QString goodsName(SalesHost& host, const QString& goodno) {
    const Goods& g = goodsOf(host);
    return host.data.lookUp(g.goodname, g.goodno, key(goodno, 20)).trimmed();
}

void writeTotals(SalesHost& host, const Profile& profile) {
    const Places p = places();
    SalesBoxes& boxes = host.boxes;
    Decimal amount;
    Decimal quantity;
    Decimal time;
    for (const db::Row& line : host.sale.lines()) {
        amount += (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(p.amount);
        quantity += line[opitem_v.tradeqty];
        time += (line[opitem_v.tradeqty] * line[opitem_v.tunitqty]).rounded(p.quantity);
    }
    db::Row& header = host.sale.header;
    const QString plusTax = englishMode() ? "Plus_tax" : "三聯";
    if (profile.tax == Profile::Tax::TaxMark) {
        boxes.stextbox1 = amountText(amount, p.amount);
        header.set(outp_v.taxamount, amount).set(outp_v.taxamount0, Decimal());
        Decimal tax = Decimal::leading(boxes.stextbox2);
        if (header[outp_v.taxmark] == 1)
            tax = (amount * Decimal::parse(u"0.05").value()).rounded(p.amount);
        boxes.stextbox2 = amountText(tax, p.amount);
        boxes.stextbox3 = amountText(amount + tax, p.amount);
        return;
    }
    boxes.stextbox8 = QString::number(host.sale.size());
    boxes.getkey6 = amount;
    if (profile.timed) {
        boxes.stextbox9 = amountText(time, p.quantity);
        boxes.stextbox11 = "(" + (time / 60).rounded(2).toString(2) + ")";
        if (boxes.getkey11.trimmed() == "三聯")
            boxes.getkey7 = (amount * header[outp_v.taxrate] / 100).rounded(p.amount);
    } else {
        boxes.stextbox9 = amountText(quantity, p.quantity);
        Decimal taxable = amount;
        Decimal zeroRated;
        if (setting('6', 41, '1')) {
            taxable = 0;
            const Goods& g = goodsOf(host);
            for (const db::Row& line : host.sale.lines()) {
                const auto goods = goodsRow(host, line[opitem_v.goodno]);
                if (!goods)
                    continue;
                const Decimal lineAmount = (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(p.amount);
                if ((*goods)[g.notaxmk] == 0)
                    taxable += lineAmount;
                if ((*goods)[g.staxmk] == 1 && (*goods)[g.shmark] == 0)
                    taxable -= (line[opitem_v.tradeqty] * (*goods)[g.stax]).rounded(p.amount);
                if ((*goods)[g.zmark] == 1)
                    zeroRated += lineAmount;
            }
        }
        header.set(outp_v.taxamount, taxable).set(outp_v.taxamount0, zeroRated);
        if (boxes.getkey11.trimmed() == plusTax)
            boxes.getkey7 = ((taxable - zeroRated) * Decimal::parse(u"0.05").value()).rounded(p.amount);
    }
    boxes.stextbox3 = amountText(boxes.getkey6 + boxes.getkey7, p.amount);
}

bool enter(SalesHost& host, const Profile& profile, const QString& pgoodno) {
    Touch t{.host = host, .profile = profile, .code = pgoodno.trimmed()};
    if (t.code.isEmpty())
        return true;
    if (englishMode())
        t.attach = "Attach";
    try {
        const Goods& g = goodsOf(host);
        if (profile.stopMark) {
            const auto goods = goodsRow(host, t.code);
            if (goods && (*goods)[g.stopmark] == 1) {
                rt::msgbox("S 此品項目前停用狀態,請選擇其它品項");
                return true;
            }
        }
        for (const db::Row& line : host.sale.lines())
            t.nextLine = std::max(t.nextLine, line[opitem_v.line_no]);
        t.nextLine += 1;
        if (profile.weighing == Profile::Weighing::Grams) {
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
            }
            lookUp(t);
            chooseUnit(t);
            t.goods = goodsRow(host, t.goodno);
            if (t.goods) {
                t.found = true;
                takeTerms(t);
                if (!accumulate(t))
                    addLine(t);
                pairedPromotion(t);
            } else {
                noSuchGoods(t);
            }
            peopleCount(t);
        }
        writeTotals(host, profile);
        echoLine(t);
    } catch (const db::Failure&) {
        channelFailed();
        return false;
    }
    poleDisplay(t);
    secondScreen(t);
    if (profile.followUp == Profile::FollowUp::Shape9 && setting('6', 33, '1'))
        host.shape9();
    else if (profile.followUp == Profile::FollowUp::Shape64 && setting('6', 33, '1'))
        host.shape64();
    return true;
}

} // namespace touch::tiles
