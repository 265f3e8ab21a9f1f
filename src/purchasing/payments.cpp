/*
 * Describes a supplier payment as a write-off over purchases and hands saving and erasing to the
 * shared write-off posting, which works from that description.
 */
#include "purchasing/payments.h"

#include "data/ck/cheques.h"
#include "data/st/suppliers.h"
#include "purchasing/purchases.h"
#include "purchasing/settings.h"

namespace purchasing {
namespace {

using namespace st;
using ck::checkout;

const trading::WriteOffKind kind{
    .header = {cashout, cashout.supno},
    .line = {cashotra},
    .slip = purchaseSlip,
    .cheques = {checkout, checkout.supno},
    .partnerKey = sup.supno,
    .partnerName = sup.supname,
    .numbering = paymentNumbers,
    .month = trading::MonthMatch::Equal,
    .mismatch = "S 廠商代號與明細進貨資料不合,請檢查,或重代進貨資料",
    .payee = &checkout.chksname,
};

} // namespace

const trading::WriteOffPosting& paymentPosting() {
    // Built on the first call; saving and erasing both go through this one instance.
    static const trading::WriteOffPosting instance(kind);
    return instance;
}

const trading::WriteOffKind& payments() {
    return kind;
}

rt::Outcome savePayment(db::Record& header, db::Buffer& lines) {
    return paymentPosting().save(header, lines);
}

rt::Outcome erasePayment(const db::Row& header) {
    return paymentPosting().erase(header);
}

} // namespace purchasing
