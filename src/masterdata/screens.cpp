/*
 * Makes the master data windows known by calling the declare function of each screen group in
 * turn, starting with the pickers.
 */
#include "masterdata/screens.h"

#include "masterdata/screens/groups.h"

namespace masterdata {

void registerScreens() {
    declarePickers();
    declareQueries();
    declareBrowses();
    declareListPrints();
    declareLabelPrint();
    declareCasePrints();
    declareCodeTables();
    declareCustomers();
    declareGoods();
    declarePictureZoom();
    declareSuppliers();
    declareReferences();
    declareAddresses();
}

} // namespace masterdata
