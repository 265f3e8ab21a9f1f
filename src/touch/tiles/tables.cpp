/*
 * Defines the single shared description of each shop table, most as a local and server pair under
 * one name. Other code selects through these constants, and all() gathers their addresses, which
 * stay valid while the program runs.
 */
#include "touch/tiles/tables.h"

namespace touch::tiles {

namespace shop {
const Twin<Goods> goods{"goods", "st_goods"};
const Twin<Customers> ctm{"ctm", "st_ctm"};
const Twin<StopSales> endsales{"endsales", "st_endsales"};
const Twin<CustomerPrices> cgitem{"cgitem", "st_cgitem"};
const Twin<SavedLines> opitem{"opitem", "st_opitem"};
const PairedPromotion promo{"promo"};
const Goods tiers{"st_goods2"};
const ProcessSteps prbitem;
const Processes makei;
const Twin<GoodsPromotion> promotion1{"promotion1", "st_promotion1"};
const Twin<GoodsPromotion> promotion2{"promotion2", "st_promotion2"};
const Twin<SetHeads> bom{"bom", "st_bom"};
const Twin<SetComponents> bitem{"bitem", "st_bitem"};

std::vector<const db::Table*> all() {
    std::vector<const db::Table*> tables{&promo, &tiers, &prbitem, &makei};
    auto both = [&](const auto& twin) {
        tables.push_back(&twin.local);
        tables.push_back(&twin.server);
    };
    // Nine pairs join the four single tables, 22 in all. A table added above must be entered here
    // by hand.
    both(goods), both(ctm), both(endsales), both(cgitem), both(opitem), both(bom), both(bitem), both(promotion1),
        both(promotion2);
    return tables;
}
} // namespace shop

const StepChoice stepChoice;

} // namespace touch::tiles
