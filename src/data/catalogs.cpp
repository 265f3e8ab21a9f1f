#include "data/catalogs.h"

#include "data/ck/catalog.h"
#include "data/cr/catalog.h"
#include "data/eg/catalog.h"
#include "data/ga/catalog.h"
#include "data/sa/catalog.h"
#include "data/st/catalog.h"

namespace data {

const std::vector<const db::Catalog*>& catalogs() {
    static const std::vector all{&cr::catalog(), &eg::catalog(), &ga::catalog(),
                                 &sa::catalog(), &st::catalog(), &ck::catalog()};
    return all;
}

} // namespace data
