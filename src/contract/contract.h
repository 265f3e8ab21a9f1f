// A contract (工程合約) as it is being edited, and the ways to fill it.
#pragma once

#include "data/eg/contract.h"
#include "data/eg/counters.h"
#include "runtime/numbering.h"
#include "worklines/document.h"

namespace contract {

using eg::citem;
using eg::citemi;
using eg::citemip;
using eg::cont1;

inline const worklines::Fields documentFields{cont1, citem, citemi, {citem.shipqty, citem.debtamt}};
/// 合約小計, 外加稅金 and 合約總計, worked out from the lines (worklines::workLineFigures).
extern const rt::Figures contractFigures;
inline const rt::DocumentNumbering numbering{{'1', 203}, {'1', 204}, eg::egseqno.cont1no, &eg::cseqno.seqno};

/// The values of `pauseflag` in words, from 1.
inline const QStringList stateNames{"成交", "取消", "暫停"};
inline const QString noDateMessage = "合約日期未輸入";

/// It changes the buffers that it is lent and stores nothing; see saving.h.
class Contract : public worklines::Document {
public:
    /// Over `cont1_v`, `citem_v`, `citemi_v` and `citemip_v`.
    Contract(db::Record& record, db::Buffer& lines, db::Buffer& subLines, db::Buffer& instalments)
        : Document(documentFields, record, lines, subLines), record(record), instalments(instalments) {}

    /// Drops the empty lines and gives the others their keys.
    void tidyUp();
    /// After another tax option was chosen: every instalment from its rate, on the contract's amount and option.
    void applyTaxOption();

    /// Takes the quotation's header values, and its lines and sub-lines in place of the present ones.
    void takeQuotation(db::Database& database, const db::Row& quotation);
    /// All of them, nameless ones too, take the place of the present lines and sub-lines.
    void takeImportedLines(db::Rows imported);

    db::Record& record; ///< the header
    db::Buffer& instalments;
};

} // namespace contract
