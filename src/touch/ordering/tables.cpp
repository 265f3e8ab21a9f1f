/*
 * Defines the restaurant's tables as namespace-wide constants and gathers their addresses in one
 * list. Each twin builds its local and its server table from one declaration, and its call
 * operator later picks one of the two by the server flag. Some tables are declared again with
 * fewer fields, so that a narrower set of columns can be selected under the same names.
 */
#include "touch/ordering/tables.h"

namespace touch {

namespace menu {
const Twin<TsmenuLook> tsmenu{"tsmenu", "ts_tsmenu"};
const Twin<Tsmenu> plainTsmenu{"tsmenu", "ts_tsmenu"};
const Twin<Tsmmk> tsmmk{"tsmmk", "ts_tsmmk"};
const Twin<Tsmmg> tsmmg{"tsmmg", "ts_tsmmg"};
const Twin<TsmenuiFull> tsmenui{"tsmenui", "ts_tsmenui"};
const Twin<TsmenuiLook> tsmenuiLook{"tsmenui", "ts_tsmenui"};
const Twin<Tsmenui> plainTsmenui{"tsmenui", "ts_tsmenui"};
const Twin<Tsmmgs> tsmmgs{"tsmmgs", "ts_tsmmgs"};
const Twin<SeasoningGroups> tsmmgt{"tsmmgt", "ts_tsmmgt"};
const Twin<SeasoningGroups> tsmmkt{"tsmmkt", "ts_tsmmkt"};
const Twin<Tstst> tstst{"tstst", "ts_tstst"};
const Twin<Tststm> tststm{"tststm", "ts_tststm"};
const Twin<Tsmmgp> tsmmgp{"tsmmgp", "ts_tsmmgp"};
const Twin<TststgLink> tststg{"tststg", "ts_tststg"};
const Twin<Tststg> plainTststg{"tststg", "ts_tststg"};
const Twin<Tststgi> tststgi{"tststgi", "ts_tststgi"};
const Twin<TasteLook> taste{"taste", "ts_taste"};
const Twin<Taste> plainTaste{"taste", "ts_taste"};
const Twin<Flavor> flavor{"flavor", "ts_flavor"};
const Twin<Tsfset> tsfset{"tsfset", "ts_tsfset"};
const Twin<Promo> promo{"promo", "ts_promo"};
const Twin<Promotion> promotion1{"promotion1", "ts_promotion1"};
const Twin<Promotion> promotion2{"promotion2", "ts_promotion2"};
const Twin<Promotion> promotion3{"promotion3", "ts_promotion3"};
const Twin<Promotion> promotion4{"promotion4", "ts_promotion4"};
const Twin<Promotion> promotion5{"promotion5", "ts_promotion5"};
// The server prefix is not uniform: ts_, sa_ and st_ all occur, so a server name can't be derived
// from the local one.
const Twin<Holitem> holitem{"holitem", "sa_holitem"};
const Twin<GoodsMaster> goods{"goods", "st_goods"};
const Twin<CustomerMaster> ctm{"ctm", "st_ctm"};

// Gives two pointers a twin, local before server, 48 for the 24 twins. The plain and look variants
// stay out, since they repeat names already listed through their widest declaration.
std::vector<const db::Table*> all() {
    std::vector<const db::Table*> tables;
    auto both = [&](const auto& twin) {
        tables.push_back(&twin.local);
        tables.push_back(&twin.server);
    };
    both(tsmenu), both(tsmmk), both(tsmmg), both(tsmenui), both(tsmmgs), both(tsmmgt), both(tsmmkt), both(tstst);
    both(tststm), both(tsmmgp), both(tststg), both(tststgi), both(taste), both(flavor), both(tsfset), both(promo);
    both(promotion1), both(promotion2), both(promotion3), both(promotion4), both(promotion5), both(holitem);
    both(goods), both(ctm);
    return tables;
}
} // namespace menu

const CombinationWork combination;

} // namespace touch
