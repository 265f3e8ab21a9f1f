// Keys that the lines of a document draw from a counter on its header, as a quotation's work lines draw `pkno` from
// `imaxno`, and what a save does with those that another save has given out since the entry was read.
//
//     const rt::LineKeys keys{quot.imaxno, {qitem.pkno, qitemi.pkno}};
//     keys.moveAhead(typed, *stored, header.original().front()[quot.imaxno], header[quot.imaxno]);
#pragma once

#include "runtime/posting.h"

namespace rt {

/// A counter on a header, and the fields of lines that hold the keys drawn from it: the lines' own key first, then
/// each field by which sub-lines or parts name their line.
struct LineKeys {
    const db::Integer& counter;
    std::vector<std::reference_wrapper<const db::Integer>> keys;

    /// Under the write lock, on `typed`, an entry laid onto the document as `stored` holds it now. The rows that the
    /// entry adds carry the keys that it drew, those above `read`, the counter as it read it. Another save may have
    /// given out the same keys meanwhile: they then all move by as many, so that they keep their order and a sub-line
    /// stays with its line, past every key that `stored` holds or its counter has given. Rows stored already keep
    /// theirs. The header's counter becomes the highest key given out; `drawn`, the counter as the entry left it, is
    /// taken from the entry and not from `typed`, so that the counter comes out the same whatever else of the header
    /// was changed.
    void moveAhead(Document& typed, const Document& stored, int read, int drawn) const;
};

} // namespace rt
