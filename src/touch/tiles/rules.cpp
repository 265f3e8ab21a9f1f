/*
 * Turns price terms into a unit price, and a scale's text or grams into a weight, with no state
 * kept between calls. ruledPrice builds on dealerPrice, so a level whose dealer price is 0 ends at
 * the list price. Both catty routines give the weight together with its 斤兩 remark.
 */
#include "touch/tiles/rules.h"

namespace touch::tiles {

Decimal dealerPrice(const PriceTerms& terms) {
    if (terms.level == 0 || terms.level < 0 || terms.level > terms.levels)
        return terms.listprice;
    // Level 1 sits at index 0. Were levels set above 9, a level past the array would make at()
    // throw.
    return terms.dealer.at(size_t(terms.level - 1));
}

Decimal ruledPrice(const PriceTerms& terms, QChar rule, int priceDecimals) {
    // The percentage is what remains to pay: 90 turns 80 into 72. An unset 0 must count as 1, or
    // the price would vanish.
    const auto factor = [](Decimal percent) { return percent.isZero() ? Decimal(1) : percent / 100; };
    Decimal price;
    if (rule == u'1')
        price = dealerPrice(terms);
    else if ((rule == u'2' || rule == u'3') && terms.noDiscount)
        price = terms.listprice;
    else if (rule == u'2')
        price = (dealerPrice(terms) * factor(terms.goodsDiscount)).rounded(priceDecimals);
    else if (rule == u'3')
        price = (dealerPrice(terms) * factor(terms.customerDiscount)).rounded(priceDecimals);
    else
        price = terms.listprice;
    // Tested after rounding, so a discounted price that rounds to 0 also becomes the list price.
    return price.isZero() ? terms.listprice : price;
}

Decimal numberAnswer(const QString& answer) {
    return Decimal::parse(answer.trimmed()).value_or(Decimal());
}

CattyTaelAnswer cattyTaelAnswer(const QString& answer) {
    const qsizetype comma = answer.indexOf(u',');
    if (comma < 0)
        return {};
    const QStringList parts = answer.mid(comma + 1).trimmed().split(u'.');
    const std::optional<Decimal> weight = Decimal::parse(answer.left(comma).trimmed());
    if (parts.size() < 3 || !weight)
        return {};
    // Further points stay in the rest. "1.4,0.5.3" gives 1.4 and 5兩3.
    const QString rest = parts.mid(2).join(u'.');
    const QString catty = parts[0].trimmed();
    const QString remark = catty == "0" ? parts[1] + "兩" + rest : catty + "斤" + parts[1] + "兩" + rest;
    return {*weight, remark};
}

CattyTaelWeight gramsToCatties(Decimal grams, Decimal tareCatties) {
    // Works in taels, hence the tare times 16. With no tare, 1406.25 grams are 37.5 taels: 2
    // catties and 5.5 left, so 2斤5兩5 and a quantity of 2.344.
    const Decimal net = grams / Decimal::parse(u"37.5").value() - tareCatties * 16;
    const Decimal catties = (net / 16).truncated(0);
    const Decimal left = net - catties * 16;
    const Decimal taels = left.truncated(0);
    // The tenths digit of the taels left, rounded to two places; none when they round to a whole number.
    QString written = left.rounded(2).toString(2);
    while (written.contains(u'.') && (written.endsWith(u'0') || written.endsWith(u'.')))
        written.chop(1);
    const qsizetype point = written.indexOf(u'.');
    const QString tenths = point < 0 ? QString() : written.mid(point + 1, 1);
    const QString remark =
        (catties.isZero() ? QString() : catties.toString(0) + "斤") + taels.toString(0) + "兩" + tenths;
    return {weightQuantity(net / 16), net, remark};
}

} // namespace touch::tiles
