/*
 * Declares the table-map tables under their local and server names and picks, where a site's
 * stored table may lack columns, the declaration that fits it. `AreaTables` creates its numbered
 * columns in the constructor and `slot` finds them again by position alone, so the two must agree
 * on the column order. The shape functions look at the stored table through the given database and
 * return a reference to one of the declarations defined here, not a copy.
 */
#include "touch/tablemap/tables.h"

#include "touch/ordering/common.h"

namespace touch {

AreaTables::AreaTables(const char* name, bool withMasters) : Table(name), m_withMasters(withMasters) {
    for (int n = 1; n <= slotCount; ++n) {
        // The column names end in the slot number without leading zeros, so slot 3 has `tabno3`
        // and `ttime3`.
        const QByteArray number = QByteArray::number(n);
        m_slotColumns.push_back(std::make_unique<db::Text>(this, ("tabno" + number).constData(), 20));
        m_slotColumns.push_back(std::make_unique<db::Text>(this, ("ttime" + number).constData(), 5));
        m_slotColumns.push_back(std::make_unique<db::Integer>(this, ("tmqty" + number).constData()));
        m_slotColumns.push_back(std::make_unique<db::Number>(this, ("tamo" + number).constData(), 14, 4));
        if (withMasters)
            m_slotColumns.push_back(std::make_unique<db::Text>(this, ("btrem" + number).constData(), 20));
        m_slotColumns.push_back(std::make_unique<db::Integer>(this, ("tabcolor" + number).constData()));
        m_slotColumns.push_back(std::make_unique<db::Text>(this, ("opuser" + number).constData(), 40));
    }
}

AreaTables::Slot AreaTables::slot(int n) const {
    const size_t width = m_withMasters ? 7 : 6;
    // Slots count from 1: slot 3 starts at column 14 with the master columns and at column 12
    // without them.
    const size_t at = size_t(n - 1) * width;
    const size_t after = m_withMasters ? 1 : 0; // the fields after the master-table column
    // The casts trust the types the constructor pushed at these positions; a slot number past the
    // last makes `at` throw.
    return {static_cast<const db::Text&>(*m_slotColumns.at(at)),
            static_cast<const db::Text&>(*m_slotColumns.at(at + 1)),
            static_cast<const db::Integer&>(*m_slotColumns.at(at + 2)),
            static_cast<const db::Number&>(*m_slotColumns.at(at + 3)),
            m_withMasters ? static_cast<const db::Text*>(m_slotColumns.at(at + 4).get()) : nullptr,
            static_cast<const db::Integer&>(*m_slotColumns.at(at + 4 + after)),
            static_cast<const db::Text&>(*m_slotColumns.at(at + 5 + after))};
}

namespace tablemap {
const Twin<TstableLock> tstable{"tstable", "st_tstable"};
const Twin<Tstable> plainTstable{"tstable", "st_tstable"};

const Tstable& tstableShape(db::Database& data, bool serverMode) {
    const TstableLock& locked = tstable(serverMode);
    if (storedHas(data, locked.paylock))
        return locked;
    return plainTstable(serverMode);
}
const Twin<Toutp> toutp{"toutp", "st_toutp"};
const Twin<Tsarea> tsarea{"tsarea", "st_tsarea"};
const Twin<Psusermark> psusermark{"psusermark", "ts_usermark"};
const Twin<AreaTables> areatables{"tstable", "ts_tstable"};
const Twin<AreaTables> areatablesWithoutMasters{"tstable", "ts_tstable", false};

const AreaTables& areatablesShape(db::Database& data, bool serverMode) {
    const AreaTables& whole = areatables(serverMode);
    const db::Table* stored = data.storedTable(whole.name());
    // The first slot's column answers for the whole row of slots.
    const db::Column* master = stored ? stored->findColumn(u"btrem1") : nullptr;
    if (master && master->type() == db::Type::Text)
        return whole;
    return areatablesWithoutMasters(serverMode);
}

std::vector<const db::Table*> all() {
    // `plainTstable` is left out because it repeats the names of `tstable`.
    return {&tstable.local, &tstable.server, &toutp.local,      &toutp.server,
            &tsarea.local,  &tsarea.server,  &psusermark.local, &psusermark.server};
}
} // namespace tablemap

} // namespace touch
