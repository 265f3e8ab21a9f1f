// The rows of the reports that list the lines or the sub-lines of many quotations or contracts.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"
#include "worklines/fields.h"

#include <map>

namespace worklines {

/// The options of 結案狀態.
enum class Closed { Yes = 1, No, Either };

/// What a period report asks of a header. A text must be contained in its field; a blank one tests nothing.
struct HeaderSelection {
    QString project; ///< its name
    QString contact;
    QString telephone;
    QString address;
    Closed closed = Closed::Either;

    db::Condition on(const HeaderFields& header) const {
        const db::Condition texts =
            db::containsIfGiven(header.engename, project) && db::containsIfGiven(header.contact, contact) &&
            db::containsIfGiven(header.tel1, telephone) && db::containsIfGiven(header.address, address);
        return closed == Closed::Either ? texts : texts && header.clsmark == (closed == Closed::Yes ? 1 : 0);
    }

    /// For the layout, which says what was chosen.
    report::Variables variables() const {
        return {{"lcEngename", project.trimmed()},
                {"lcContact", contact.trimmed()},
                {"lcTel", telephone.trimmed()},
                {"lcAddress", address.trimmed()},
                {"lnOpkey2", static_cast<int>(closed)}};
    }
};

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
    db::Row rowOf(const db::Row& joined, const HeaderFields& header, const QString& ownerName) const {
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
