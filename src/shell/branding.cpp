/*
 * Picks the name and pictures for the main screen from the first source that applies. A dealer
 * file in the program folder decides alone; without one, the site's picture settings count if they
 * are switched on, and otherwise an unset result keeps the supplier's. Through the result an empty
 * path hides a slot, while an unset one leaves it alone.
 */
#include "shell/branding.h"

#include "platform/files/dbf.h"
#include "runtime/workstation.h"
#include "shell/settings.h"

namespace shell {
namespace {

const QString dealerFile = "VIPID.KEY";

QString existing(const QString& name) {
    return hasMarker(name) ? rt::programPath(name) : QString();
}

QString sitePicture(const rt::Setting& name) {
    const QString folder = setting::pictureFolder.trimmed();
    return name.trimmed().isEmpty() ? QString()
                                    : rt::findFile(rt::inFolder(folder, name.trimmed())).value_or(QString());
}

/// Each slot has a dealer's picture, "viplogo.key", and a fallback, "vipelogo.key".
Branding dealerPictures(bool own) {
    // Falls back slot by slot: without "vipbanner.key" the banner is "vipebanner.key", and with
    // neither it is hidden.
    const auto picture = [own](const QString& slot) {
        const QString dealers = own ? existing("vip" + slot + ".key") : QString();
        return dealers.isEmpty() ? existing("vipe" + slot + ".key") : dealers;
    };
    return {picture("logo"), picture("banner"), picture("show")};
}

Branding dealerBranding(const files::DbfTable& dealer) {
    const bool empty = dealer.rows.empty();
    // A missing column or a table without rows gives an empty value, not an error.
    const auto first = [&](const QString& field) {
        const auto place = dealer.find(field);
        return place && !empty ? dealer.rows.front()[*place] : Value();
    };
    // With rows, the dealer's pictures need both the mark 1 and a logo file; a banner alone leaves
    // all three slots to the fallbacks.
    const bool own = empty || (Decimal::leading(first("photo_mark").toString()) == 1 && hasMarker("viplogo.key"));
    Branding result = dealerPictures(own);
    result.name = first("vip_name").text().trimmed();
    result.telephone = first("vip_tel").text().trimmed();
    result.hidesContact = empty;
    return result;
}

} // namespace

Branding branding() {
    if (hasMarker(dealerFile)) {
        try {
            return dealerBranding(files::readDbf(rt::programPath(dealerFile)));
        } catch (const Error&) {
            // The site's settings are not consulted here, even when they are switched on.
            return {};
        }
    }
    if (rt::setting::dealerPictures.is('1'))
        return {sitePicture(setting::logoPicture), sitePicture(setting::bannerPicture)};
    return {};
}

} // namespace shell
