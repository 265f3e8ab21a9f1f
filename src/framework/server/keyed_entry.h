// Entry screens that find one key and then read that one record: local query mode, and server mode.
#pragma once

#include "framework/families/entry.h"

namespace ui {

/// Local query mode (`pcsview`). It moves through the keys as text, and opens on the highest.
class KeyedEntry : public Entry {
protected:
    /// `among` (`psqlwhere`) limits the keys that it comes to.
    KeyedEntry(const Opening& opening, const QString& caption, const db::View& header, const db::Column& key,
               db::Condition among = {});

    /// The lowest or highest key of the rows that meet the condition.
    virtual std::optional<Value> findKey(bool highest, const db::Condition& condition);
    virtual QString emptyMessage() const;

    bool readHeader(Move move) override;
    bool readHeader(const Value& key) override;
    bool rereadHeader() override;
    bool readSuccessor() override { return readHeader(Move::Next); }
    void move(Move move) override;
    void opened() override;

private:
    const db::Condition m_among;
    Value m_shownKey; // `pdispkey`
};

/// Server mode (`psqlview`): the header and the line views are the tables of the same names on the connection that is
/// the shared one when the screen is made. Rows are found there by their views' key fields.
class ServerEntry : public KeyedEntry {
protected:
    ServerEntry(const Opening& opening, const QString& caption, const db::View& header, const db::Column& key,
                db::Condition among = {});

    /// `pkillmark` false: Delete removes the record even while soft delete is on.
    void neverMarkDeleted() { m_marksDeleted = false; }

    std::optional<Value> findKey(bool highest, const db::Condition& condition) override;
    QString emptyMessage() const override;
    bool readSuccessor() override { return false; }
    db::Rows read(const db::Query& query) override;
    Outcome store() override;
    Outcome erase() override;
    void opened() override;

private:
    bool isStoredOnServer();
    /// One character for each view; see Outcome::failedWrites.
    QString writeAll(db::Write headerMode);
    void numberLines();

    const int m_connection;
    bool m_marksDeleted = true;
};

} // namespace ui
