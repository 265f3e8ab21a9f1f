/*
 * Turns selected customers into a list with a label count and an address, and that list into one
 * row for each label to print.
 */
#include "masterdata/labels.h"

namespace masterdata {
namespace {

using st::ctm;

/// Null for a kind that does not exist.
const db::Text* addressOfKind(int kind) {
    const QList<const db::Text*> addresses{&ctm.addressc, &ctm.addressr, &ctm.addresss, &ctm.addresss2, &ctm.addresss3};
    // QList::value gives a null pointer for an index out of range, so kinds 0 and 6 are both
    // answered with null.
    return addresses.value(kind - 1);
}

} // namespace

db::Rows labelList(db::Database& database, const CustomerSelection& selection, int addressKind) {
    db::Rows list = database.rows(db::from(ctm).where(selection.condition()));
    // The kind must be 1 to 5 here, as the result is dereferenced directly.
    for (db::Row& customer : list)
        customer.set(ctm.credit, 1).set(ctm.addressc, customer[*addressOfKind(addressKind)]);
    return list;
}

QString expandedAddress(db::Database& database, const db::Row& listed) {
    const QString typed = listed[ctm.addressc];
    // "#2" takes the second address; "#9" or "#x" matches no kind and stays as typed.
    const db::Text* wanted = typed.startsWith(u'#') ? addressOfKind(typed.mid(1, 1).toInt()) : nullptr;
    return wanted ? database.lookUp(*wanted, ctm.ctmno, listed[ctm.ctmno]) : typed;
}

db::Rows labelsOf(const db::Rows& list) {
    db::Rows labels;
    for (const db::Row& listed : list) {
        if (listed[ctm.ctmno].isEmpty() || listed[ctm.credit] < 1)
            continue;
        db::Row label(ctm);
        for (const db::Column& field : db::Columns{ctm.ctmno, ctm.ctmname, ctm.attention, ctm.addressc, ctm.areano})
            label.setValue(field, listed.value(field));
        // A count of 3 adds three equal rows; counts below 1 were skipped above.
        labels.insert(labels.end(), listed[ctm.credit].toInt(), label);
    }
    return labels;
}

} // namespace masterdata
