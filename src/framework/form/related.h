// The rows of another table that a screen shows beside its own: a bill's contract, the bill of a receipt line.
//
//     Referred contract{*this, header, debt.engeno, cont1.engeno};
//     form({contract.shown("工程名稱", cont1.engename)});
#pragma once

#include "framework/form/formset.h"

namespace ui {

/// Reads each row once, and again after `record` has been read anew.
class Related : public QObject {
public:
    Related(FormSet& form, const db::Buffer& record, db::Columns keys);

    /// The first row with these values in the keys. Blank when there is none, and while the data cannot be read.
    const db::Row& operator()(const std::vector<Value>& values);
    void forget() { m_known.clear(); }
    /// With a single key: the first value that is not yet known reads the rows for all the values that `code` holds in
    /// the record's rows, in one query, as a slip's lines read all their items.
    Related& readsAhead(const db::Column& code) { return m_ahead = &code, *this; }
    /// Reads only these fields beside the keys, for a screen that shows a few fields of wide rows that its keys name
    /// one by one: the others are blank.
    Related& readsOnly(db::Columns fields);

private:
    void readAhead();
    db::Rows read(const db::Query& query) const;

    FormSet& m_form;
    const db::Buffer& m_record;
    const db::Column* m_ahead = nullptr;
    const db::Columns m_keys;
    db::Columns m_fields; // all when empty
    const db::Row m_blank;
    std::map<std::vector<Value>, db::Row> m_known;
};

/// The one row that a field of the record names.
class Referred {
public:
    Referred(FormSet& form, const db::Buffer& record, const db::Column& code, const db::Column& key)
        : m_form(form), m_record(record), m_code(code), m_rows(form, record, {key}) {}

    const db::Row& row() { return m_rows({m_record.current().value(m_code)}); }
    /// The row as it is stored at this moment, for a rule; nothing when there is none.
    std::optional<db::Row> reread();

    /// Display only: one of its fields, or a figure worked out from it.
    Box& shown(const QString& caption, const db::Column& field);
    Box& shown(const QString& caption, const Format& format, std::function<Value(const db::Row&)> compute);

private:
    FormSet& m_form;
    const db::Buffer& m_record;
    const db::Column& m_code;
    Related m_rows;
};

} // namespace ui
