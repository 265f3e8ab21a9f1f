// The purchase and the sale as their screens and a workstation without one see them, for tests that run the same
// steps on both kinds of slip.
#pragma once

#include "data/st/purchases.h"
#include "data/st/sales.h"
#include "purchasing/purchases.h"
#include "runtime/outcome.h"
#include "sales/sales.h"

namespace test {

struct SlipKind {
    const char* screen;
    const char* numberBox;
    const db::View& header;
    const db::Column& number;
    const db::View& lines;
    const db::Column& goodno;
    const db::Column& lineNo;
    const db::Column& quantity;
    const char* quantityCell;
    rt::Outcome (*save)(db::Record&, db::Buffer&);
};

inline const std::vector<SlipKind>& slipKinds() {
    using namespace st;
    static const std::vector<SlipKind> kinds{
        {"input", "進貨單號", inp_v, inp.tradeno, ipitem_v, ipitem.goodno, ipitem.line_no, ipitem.tradeqty, "進貨數量",
         purchasing::savePurchase},
        {"output", "銷貨單號", outp_v, outp.tradeno, opitem_v, opitem.goodno, opitem.line_no, opitem.tradeqty,
         "銷貨數量", sales::saveSale},
    };
    return kinds;
}

} // namespace test
