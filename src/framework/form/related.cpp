#include "framework/form/related.h"

#include <QHash>
#include <QSet>

#include <map>

namespace ui {

Related::Related(FormSet& form, const db::Buffer& record, db::Columns keys)
    : m_form(form), m_record(record), m_keys(std::move(keys)), m_blank(m_keys.front().get().table()) {
    connect(&record, &db::Buffer::reshaped, this, &Related::forget);
}

const db::Row& Related::operator()(const std::vector<Value>& values) {
    if (const auto known = m_known.find(values); known != m_known.end())
        return known->second;
    if (values.front().isBlank())
        return m_blank;
    if (m_ahead && m_keys.size() == 1) {
        readAhead();
        if (const auto known = m_known.find(values); known != m_known.end())
            return known->second;
    }
    db::Query query = db::from(m_blank.table());
    for (size_t i = 0; i < m_keys.size(); ++i)
        query = query.where(m_keys[i].get() == values.at(i));
    try {
        std::optional<db::Row> found;
        if (m_fields.empty())
            found = m_form.database().first(query);
        else if (db::Rows rows = read(query); !rows.empty())
            found = std::move(rows.front());
        return m_known.emplace(values, found.value_or(m_blank)).first->second;
    } catch (const db::Failure&) {
        return m_blank; // it is asked while painting; the user's next action meets the failure again and says so
    }
}

void Related::readAhead() {
    // Codes are told apart by their text first, as a hash is quicker than comparing them as Big5 at every step; the
    // order of values decides wherever the texts differ.
    std::vector<Value> wanted;
    QSet<QString> seen;
    for (const db::Row& row : m_record.rows()) {
        const Value& code = row.value(*m_ahead);
        if (!code.isBlank() && !seen.contains(code.toString()) && !m_known.contains({code})) {
            seen.insert(code.toString());
            wanted.push_back(code);
        }
    }
    if (wanted.empty())
        return;
    const db::Column& key = m_keys.front();
    db::Rows rows;
    try {
        rows = read(db::from(m_blank.table()).where(db::oneOf(key, wanted)));
    } catch (const db::Failure&) {
        return; // each is then asked alone
    }
    // By the key as the field holds it: the row read, and the one that it has become. A row goes to the first code
    // that names it and is copied for any other, as a wide row costs to copy.
    struct Found {
        Value key;
        db::Row* read;
        const db::Row* known = nullptr;
    };
    std::vector<Found> found;
    found.reserve(rows.size());
    QHash<QString, size_t> byText;
    for (db::Row& row : rows) {
        Value fitted = key.fitted(row.value(key));
        if (const QString text = fitted.toString(); !byText.contains(text)) {
            byText.insert(text, found.size());
            found.push_back({std::move(fitted), &row});
        }
    }
    const auto foundFor = [&](const Value& code) -> Found* {
        if (const auto at = byText.constFind(code.toString()); at != byText.constEnd())
            return &found[*at];
        const auto same = std::ranges::find_if(found, [&](const Found& one) { return (one.key <=> code) == 0; });
        return same == found.end() ? nullptr : &*same;
    };
    for (const Value& code : wanted) {
        Found* const row = foundFor(key.fitted(code));
        if (!row) {
            m_known.try_emplace({code}, m_blank);
            continue;
        }
        row->known = &(row->known ? m_known.try_emplace({code}, *row->known)
                                  : m_known.try_emplace({code}, std::move(*row->read)))
                          .first->second;
    }
}

Related& Related::readsOnly(db::Columns fields) {
    m_fields = m_keys;
    m_fields.insert(m_fields.end(), fields.begin(), fields.end());
    return *this;
}

db::Rows Related::read(const db::Query& query) const {
    if (m_fields.empty())
        return m_form.database().rows(query);
    return m_form.database().rows(query, m_fields);
}

std::optional<db::Row> Referred::reread() {
    m_rows.forget();
    return row().id() != 0 ? std::optional(row()) : std::nullopt;
}

Box& Referred::shown(const QString& caption, const db::Column& field) {
    return shown(caption, Format::of(field), [&field](const db::Row& row) { return row.value(field); });
}

Box& Referred::shown(const QString& caption, const Format& format, std::function<Value(const db::Row&)> compute) {
    return m_form.shown(caption, format, [this, compute = std::move(compute)] { return compute(row()); });
}

} // namespace ui
