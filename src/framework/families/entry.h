// The family of entry screens: one record at a time, with or without lines, under `cmdmenu` and `fpointer`.
#pragma once

#include "framework/controls/toolbars.h"
#include "framework/form/formset.h"
#include "runtime/outcome.h"

namespace ui {

using rt::Outcome;

/// A screen derives from it, declares its line views and controls, calls `form` with `toolbars()` first, and overrides
/// the hooks that are its own. It opens on the first record.
class Entry : public FormSet {
public:
    /// Shows the record with that key, or the first when there is none.
    void showRecord(const Value& key);
    /// Shows the record on screen as it is stored now, with its lines, all read at one moment. False where another
    /// workstation has deleted it; the screen then shows the last record.
    bool showAsStored();

protected:
    /// `key` identifies a record, and is the argument of every line view.
    Entry(const Opening& opening, const QString& caption, const db::View& header, const db::Column& key);

    /// Declares a line view. They are written, and numbered in the failure code, in the order declared.
    db::Buffer& lines(const db::View& view);
    /// The toolbar, the navigator and the help bar in one row.
    Item toolbars(const QString& helpTopic);
    Value recordKey() const { return header.current().value(m_key); }
    void rereadLines();
    void showLastRecord();
    /// The one on screen as it is stored; the last when it is new or gone.
    void showStoredRecord();

    /// The windows behind Search, the navigator's browse button and Print. Each is given the record's key; the first
    /// two answer with the key of the record to show. A button without a window or an action of its own is off.
    void searchWith(const QString& window);
    void browseWith(const QString& window);
    void printWith(const QString& window);
    /// `pdelask` false.
    void deleteWithoutAsking() { m_asksBeforeDelete = false; }
    /// `peoffile`: Edit needs a row in this table.
    void editNeedsRowIn(const db::Table& table) { m_editNeeds = &table; }

    /// After New has made the blank record: defaults, the number's preview, the focus.
    virtual void startedNew() {}
    /// Before Edit and Delete; false, after a message, stops them.
    virtual bool mayEdit() { return true; }
    virtual bool mayDelete() { return true; }
    virtual void startedEdit() {}
    /// After another record, or the same one afresh, has been read with its lines.
    virtual void recordShown() {}
    /// Before the transaction: questions, checks, totals, the number, line keys. False keeps the entry.
    virtual bool prepareSave() { return true; }
    /// The transaction, in which no window may open. It writes the views, unless a new record's key has been taken.
    virtual Outcome store();
    /// The transaction of Delete. It removes the record and the lines that are stored for it.
    virtual Outcome erase();
    /// After a commit, before the user is asked whether to go on.
    virtual void saved() {}
    /// That question. Yes starts the next record, or another edit.
    virtual bool goesOn(bool added);
    /// After the message of a `store` that was refused.
    virtual void saveRefused(const Outcome&) {}
    /// After the message of a `store` or an `erase` that failed.
    virtual void showAfterFailure(bool /*erasing*/) { showLastRecord(); }

    /// For a `store` or `erase` that writes more than the views: their own part, without the commit.
    Outcome writeViews(db::Transaction& transaction);
    Outcome removeViews(db::Transaction& transaction);

    /// What the buttons do.
    void startNew();
    void startEdit();
    void save();
    void remove();
    void undo();

    enum class Move { First, Previous, Next, Last };
    virtual void move(Move move);

    /// How records are read; server mode and local query mode have their own ways. As with db::Record, each tells
    /// whether it found one.
    virtual bool readHeader(Move move);
    virtual bool readHeader(const Value& key) { return header.seek(m_key == key); }
    virtual bool rereadHeader() { return header.reread(); }
    /// The record to show in place of the one just deleted; false leads to the last record.
    virtual bool readSuccessor();
    virtual db::Rows read(const db::Query& query) { return database().rows(query); }
    const db::Column& keyField() const { return m_key; }
    const std::vector<db::Buffer*>& lineViews() const { return m_lines; }

    void opened() override;

    db::Record header;
    Toolbar& toolbar;
    Navigator& navigator;

private:
    bool hasLines() const { return !m_lines.empty(); }
    void showPicked(const QString& window);
    void browse(Navigator::Position position = Navigator::Position::Between);
    bool everyNumberFits();
    /// The record on screen and its lines as stored now, read at one moment; nothing where it is gone.
    std::optional<std::vector<db::Rows>> readStored();
    /// After a save. Lines that this screen has just written alone, or that the save has shown as it stored them,
    /// are kept as they are, unless their view would read them in another order or leave some out.
    void rereadLinesAfterSave();

    const db::Column& m_key;
    std::vector<db::Buffer*> m_lines;
    const db::Table* m_editNeeds = nullptr;
    bool m_asksBeforeDelete = true;
    /// By `store` as it is here, whose transaction wrote nothing else, or by a save that says it shows them so.
    bool m_linesAsStored = false;
};

} // namespace ui
