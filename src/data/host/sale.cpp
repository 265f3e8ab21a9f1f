/*
 * Defines the two sale tables whose names are fixed; the promotion types take theirs at
 * construction.
 */
#include "data/host/sale.h"

namespace host {

const SaleHeader outp_v;
const SaleLine opitem_v;

} // namespace host
