// The family of code tables: a whole small table in one grid, under `cmdmenu2`.
//
//     ui::declare(ui::CodeTable{.name = "engunit", .caption = "單位項目建立系統", .view = eg::engunit_v,
//                               .key = engunit.unitname, .number = &engunit.no,
//                               .cells = [] { return Cells{{"項次", engunit.no}, {"單位項目", engunit.unitname}}; }});
#pragma once

#include "framework/controls/toolbars.h"
#include "framework/form/formset.h"
#include "framework/grid/grid.h"

#include <set>

namespace ui {

class CodeTableWindow;

struct CodeTable {
    using Window = CodeTableWindow;

    QString name;
    QString caption;
    const db::View& view;
    const db::Column& key; ///< `pdelkey`: a row in which it is blank is dropped at save
    /// The item number, which a new row takes past the last row of its group. It tells the rows' order, which merges
    /// with the order that another workstation has stored meanwhile, and no two rows are stored under one: a number
    /// that the clerk typed, or kept on a new row, that another row holds refuses the save; a number that the screen
    /// gave a new row goes behind a row that another workstation has added there.
    const db::Column* number = nullptr;
    std::function<Cells()> cells;
    QString helpTopic;
    bool modal = false;
    bool adjustable = true;
    bool distinctKeys = false; ///< a key that occurs twice refuses the save, and the edits stay
    /// With it, a key that would stand twice in the table once the rows are written, also beside a row that another
    /// workstation has just saved, refuses the save with this message (the kind letter of `msgbox` first), and the
    /// edits stay. It is checked under the write lock.
    QString keyTaken;
    /// Writes a second table in the same transaction, from the view's rows as they are stored once they are written.
    std::function<void(db::Transaction&, const db::Rows&)> alsoWrite;
    bool onServer = false; ///< `psqlview`: the table lies on the connection that is the shared one when it opens
};

/// Registers a member. Its cells name their fields at once, so that a message about the table's data names a field as
/// the member shows it, also before the member has opened.
void declare(const CodeTable& table);

class CodeTableWindow : public FormSet {
public:
    CodeTableWindow(const Opening& opening, CodeTable declaration);

protected:
    const CodeTable declaration;
    db::Buffer rows;
    Toolbar& toolbar;
    Grid& grid;

    /// The transaction. False when a write failed.
    virtual bool store();

private:
    /// A row's group and number, where the view numbers its rows within groups; else a blank group.
    using Place = std::pair<Value, Value>;

    Cells numberedCells();
    /// The view's line group, or null.
    const db::Column* group() const;
    /// The group of the row at `index`: a new row that has none yet goes on with the group of the row above it.
    Value groupOf(int index) const;
    /// The number that a new row takes: past the last row of its group.
    Decimal placeInGroup(int index) const;
    /// Gives a new row the number of its place again, unless the clerk typed its number.
    void renumberGiven(int index);
    /// After the clerk has left the group of the row at `index`: a new row whose number the clerk did not type takes
    /// its place in the group that it is in now.
    void regroup(int index);
    bool keysAreDistinct();
    bool keysStayDistinct();
    bool typedNumbersAreFree(const db::Rows& stored);
    bool storeOnServer();
    /// The rows that the server holds now, each with the identity of the row read here that it is, else one of its own
    /// for as long as the table is edited: the server gives its rows none.
    db::Rows identified(db::Rows stored);
    /// What the store writes in the place of `stored`: this entry laid onto it. Nothing where a typed number is taken
    /// or the two clash; after a clash the entry is laid onto `stored` once the transaction has ended.
    std::optional<db::Rows> laidOnto(const db::Rows& stored);
    /// The rows that `identified` could tell only by their place, where that is a guess: those changed or deleted
    /// here, and those that the server holds that any of them might be.
    struct Untold {
        db::Rows here;
        db::Rows there;
    };
    Untold leftUntold(const std::vector<const db::Row*>& known, const std::set<size_t>& taken, const db::Rows& stored,
                      const std::vector<bool>& found) const;
    QString untoldTold() const;
    /// After a refusal: lays this entry onto `stored`, numbered as the save numbers it.
    void rebase(const db::Rows& stored);
    void reread();
    void save();
    void browse();

    const int m_connection;
    std::optional<Value> m_twice;       // the key that the last store found twice
    std::optional<int> m_numberTwice;   // the row whose typed number the last store found taken
    bool m_clashed = false;             // the last store clashed with what another workstation stored
    std::vector<db::Clash> m_clashes;   // what clashed
    std::optional<db::Rows> m_rebaseTo; // what was stored at the clash, onto which the entry is laid
    std::map<qint64, Value> m_given;    // the numbers that the screen gave new rows, by the rows' keys
    bool m_renumbered = false;          // the insert tool has numbered the rows by their places since the read
    Value m_groupEntered;               // the group of the row whose group cell was entered last
    db::Rows m_serverRows; // as last seen, with the identities given to them, the rows that only the server had
    Untold m_untold;       // what the last store on the server could not tell apart
};

} // namespace ui
