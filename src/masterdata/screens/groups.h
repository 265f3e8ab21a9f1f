// The groups in which this folder's windows are registered, one for each file.
#pragma once

namespace masterdata {

void declarePickers();
void declareQueries();
void declareBrowses();
void declareListPrints();
void declareLabelPrint();
void declareCasePrints();
void declareCodeTables();
void declareCustomers();
void declareGoods();
void declarePictureZoom();
void declareSuppliers();
void declareReferences();
void declareAddresses();

} // namespace masterdata
