// The rows of the reports that list the lines or the sub-lines of many quotations or contracts.
#pragma once

#include "platform/db/database.h"
#include "worklines/fields.h"

#include <map>

namespace worklines {

/// The options of 結案狀態.
enum class Closed { Yes = 1, No, Either };

inline db::Condition isClosed(const db::Integer& clsmark, Closed wanted) {
    return wanted == Closed::Either ? db::Condition() : clsmark == (wanted == Closed::Yes ? 1 : 0);
}

/// A line or a sub-line, with what its document says of it.
struct Listed : db::Table {
    explicit Listed(const db::Table& own) : Table("listed", {&own}) {}
    db::Text salesno{this, "salesno", 10};
    db::Text tel1{this, "tel1", 20};
    db::Text engename{this, "engename", 50};
    db::Text contact{this, "contact", 10};
    db::Text address{this, "address", 50};
    db::Text ctmname{this, "ctmname", 50};

    /// From a row of the join with the document's `header` table.
    template <class Header>
    db::Row rowOf(const db::Row& joined, const Header& header, const QString& ownerName) const {
        return db::Row(*this)
            .fill(joined)
            .set(salesno, joined[header.salesno])
            .set(tel1, joined[header.tel1])
            .set(engename, joined[header.engename])
            .set(contact, joined[header.contact])
            .set(address, joined[header.address])
            .set(ctmname, ownerName);
    }
};

/// The same for a sub-line, with the names of its line and its own amount besides.
template <std::derived_from<Listed> Shape>
struct ListedSubLine : Shape {
    using Shape::Shape;
    db::Text etname{this, "etname", 24};
    db::Text ekname{this, "ekname", 24};
    db::Text edname{this, "edname", 120};
    db::Number tbamount{this, "tbamount", 13, 4};

    db::Row withLine(db::Row row, const db::Row& joined, const LineFields& line, Decimal amount) const {
        return row.set(etname, joined[line.etname])
            .set(ekname, joined[line.ekname])
            .set(edname, joined[line.edname])
            .set(tbamount, amount);
    }
};

/// Looks each code up once.
class Names {
public:
    Names(db::Database& database, const db::Text& name, const db::Text& key)
        : m_database(database), m_name(name), m_key(key) {}

    const QString& operator()(const QString& code) {
        const auto [known, isNew] = m_known.try_emplace(code);
        if (isNew)
            known->second = m_database.lookUp(m_name, m_key, code);
        return known->second;
    }

private:
    db::Database& m_database;
    const db::Text& m_name;
    const db::Text& m_key;
    std::map<QString, QString> m_known;
};

} // namespace worklines
