/*
 * Turns an order line and a total into what the guest sees: text for the pole display and fields
 * for the second screen. The pole routines read their settings anew on each call, probe the port
 * unless the eight-digit display is chosen, and build the text from one `ShownLine`. The
 * second-screen routines work on the order row itself.
 */
#include "touch/ordering/guest_output.h"

#include "touch/ordering/common.h"

namespace touch {

ShownLine shown(const db::Row& line, Decimal total) {
    return {.name = line[opitem_v.goodname2],
            .quantity = line[opitem_v.tradeqty],
            .price = line[opitem_v.saleprice],
            .total = total};
}

// Setting 0/171 "0" shows the unit price, passed with '1'; otherwise the total is shown, passed
// with '2'.
static QByteArray eightDigitFor(const ShownLine& line, const Places& p) {
    if (setting('0', 171, '0'))
        return eightDigit(line.price.rounded(p.price).toString(p.price), '1');
    return eightDigit(totalText(line.total, 14, p), '2');
}

void poleForGoodsButton(OrderingHost& host, const ShownLine& line) {
    if (!setting('3', 91, '1'))
        return;
    const Places p = places();
    const QString selector = settingText('8', 396);
    // Only "2" skips the probe. A selector other than "0", "1" or "2" is probed and then also ends
    // at the eight-digit display.
    if (selector != "2" && !host.pole.probe(host.pdispport))
        return;
    const int wanted = settingText('8', 397, 2).trimmed().toInt();
    // A blank, zero or non-numeric 8/397 gives 30; "20" gives 20.
    const int width = wanted != 0 ? wanted : 30;
    const QString layout = settingText('7', 367);
    if (selector == "0") {
        if (layout == "0")
            host.pole.send(host.pdispport, twoRows(line, p, width));
        else if (layout == "1")
            host.pole.send(host.pdispport, fullWidthThreeRows(line, p, width));
        else if (layout == "2")
            host.pole.send(host.pdispport, fullWidthFourRows(line, p, width));
    } else if (selector == "1") {
        // With width 30, layout "1" passes 15 and 0, layout "2" passes -1 and 60, and others pass
        // -1 and 0.
        host.pole.send(host.pdispport,
                       priceAndTotal(line, p, width, layout == "1" ? width / 2 : -1, layout == "2" ? 2 * width : 0));
    } else {
        host.pole.sendEightDigit(eightDigitFor(line, p));
    }
}

// Unlike the goods button, the widths are fixed and an unknown selector sends nothing.
void poleForTabButtons(OrderingHost& host, const ShownLine& line) {
    if (!setting('1', 300, '1'))
        return;
    const Places p = places();
    const QString selector = settingText('1', 387);
    if (selector != "2" && !host.pole.probe(host.pdispport))
        return;
    if (selector == "0")
        host.pole.send(host.pdispport, fullWidthThreeRows(line, p, 30));
    else if (selector == "1")
        host.pole.send(host.pdispport, priceAndTotal(line, p, 20));
    else if (selector == "2")
        host.pole.sendEightDigit(eightDigitFor(line, p));
}

// Does nothing without a second screen. Name and remark are joined without a separator.
void secondScreenSummary(OrderingHost& host, const db::Row& line, Decimal total, int count) {
    if (!host.second)
        return;
    const Places p = places();
    host.second->update({.line1 = line[opitem_v.goodname2].trimmed() + line[opitem_v.rem].trimmed(),
                         .line2 = SecondScreen::summaryLine(shown(line, total), p),
                         .itemcount = count,
                         .tamount = total.rounded(p.amount)});
}

SecondScreen::Fields secondScreenFields(const db::Row& line, bool withKeys, const QString& name) {
    SecondScreen::Fields fields{{"goodname2", name.isEmpty() ? line[opitem_v.goodname2] : name},
                                {"okind", line[opitem_v.okind]},
                                {"gnote2", line[opitem_v.gnote2]},
                                {"rem", line[opitem_v.rem]},
                                {"tradeqty", line[opitem_v.tradeqty]},
                                {"saleprice", line[opitem_v.saleprice]},
                                {"prtmark", line[opitem_v.prtmark]}};
    // `touchTaste` leaves the keys out here because it hands `pkno` over beside the fields.
    if (withKeys) {
        fields.emplace_back("pkno", line[opitem_v.pkno]);
        fields.emplace_back("bpkno", line[opitem_v.bpkno]);
    }
    return fields;
}

} // namespace touch
