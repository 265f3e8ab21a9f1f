// Editing views: rows as they were read and as they are being edited, until they are written or reverted.
#pragma once

#include "platform/db/database.h"
#include "platform/db/order_merge.h"

#include <QObject>

#include <set>
#include <unordered_map>
#include <unordered_set>

namespace db {

/// One thing that made a save that was laid onto the stored rows fail: a row that another workstation has changed in a
/// way that this entry's changes cannot stand beside.
struct Clash {
    enum Kind {
        Changed,      ///< a field changed here was changed there to `stored`
        DeletedThere, ///< a row changed here was deleted there
        ChangedThere, ///< a row deleted here was changed there, in `field` to `stored`
        Order,        ///< both put lines where the two orders cannot both hold
    };
    Kind kind;
    /// The row's number as read, where the view numbers its rows; of an order clash, the number that this entry shows
    /// on a line that both placed, one clash for each, or zero where none did.
    Decimal line;
    const Column* field = nullptr; ///< null where a whole row or the order clashed
    Value stored;
    Value group;   ///< where the view numbers its rows in groups, the group of the row, as a material's work line
    RowId row = 0; ///< the identity of the row as read; none where the order clashed
};

/// The rows of an editing view. A screen owns it and lends it to its controls and child windows, which follow its
/// signals. Nothing reaches the database before `write`.
class Buffer : public QObject {
    Q_OBJECT

public:
    /// Empty until it is queried.
    Buffer(Database& database, const View& view);
    /// A work table that is only edited, never queried or written. `lineNumber`, where given, numbers its rows by
    /// their place, as a view's does.
    explicit Buffer(const Table& table, Rows rows = {}, const Column* lineNumber = nullptr);

    const Table& table() const { return m_table; }
    /// Null for a work table.
    const View* view() const { return m_view; }
    /// The field that numbers the rows by their place, where they have one.
    const Column* lineNumber() const { return m_view ? m_view->lineNumber : m_lineNumber; }

    /// Reads the view's rows, drops all edits and makes the first row current.
    void requery(const Arguments& arguments = {});
    /// The same with rows that the caller has read.
    void load(Rows stored);
    /// The same for rows that are about to be edited: the rows as read are kept apart at once, so that the first change
    /// costs no more than the others.
    void loadForEditing(Rows stored);

    int size() const { return static_cast<int>(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    /// As edited. A row that is not stored yet has the identity 0.
    const Rows& rows() const { return m_rows; }
    const Row& at(int index) const { return m_rows.at(index); }
    /// A key of the row as edited that no other row has and that stays with it whatever is inserted, removed or
    /// reordered, also before it is stored.
    qint64 keyOf(int index) const { return m_tokens.at(index); }
    Rows::const_iterator begin() const { return m_rows.begin(); }
    Rows::const_iterator end() const { return m_rows.end(); }
    /// As read, with the rows removed since.
    const Rows& original() const { return m_apart ? m_original : m_rows; }
    /// Whether the rows as read are kept apart from the rows as edited: from the first change, or at once for rows read
    /// for editing. Rows that are only shown are not.
    bool keepsOriginal() const { return m_apart; }

    /// -1 while there are no rows.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    /// A blank row while there are none.
    const Row& current() const;
    template <class T>
    T operator[](const Field<T>& field) const {
        return current()[field];
    }

    /// Changes the current row; nothing happens while there is none.
    template <class T>
    void set(const Field<T>& field, const std::type_identity_t<T>& value) {
        setValue(m_current, field, Value(value));
    }
    template <class T>
    void set(int index, const Field<T>& field, const std::type_identity_t<T>& value) {
        setValue(index, field, Value(value));
    }
    void setValue(int index, const Column& column, const Value& value);
    /// Changes several fields of one row, or of every row. The rows keep their identity.
    void edit(int index, const std::function<void(Row&)>& change);
    void editAll(const std::function<void(Row&)>& change);

    /// Puts `rows` in the place of the rows as edited, as a tool does that has worked on a copy of them, and makes the
    /// first current. A row that carries the identity of a row as read stays that row, changed where it differs; the
    /// others come in as new. What was read is kept, so that a save still writes only what changed here.
    void replace(Rows rows);
    /// Adds a new row, whatever identity it carries, and makes it current.
    void insert(int index, Row row);
    void append(Row row) { insert(size(), std::move(row)); }
    void appendBlank() { append(Row(m_table)); }
    /// Adds many new rows at once, and makes the last one current.
    void append(Rows rows);
    void remove(int index);
    int removeIf(const std::function<bool(const Row&)>& unwanted);
    void removeAll();
    /// Changes the order shown, not the stored order.
    void sort(const Order& order);
    /// The clerk has put the row where it stands: typed its number or moved it with a tool. A save keeps it there
    /// against another workstation's order. A renumbering, which only follows the places, places nothing.
    void markPlaced(int index);
    /// Whether the clerk placed the row, or a rebase brought it back (see `rebase`), which stands where it is shown.
    bool isPlaced(int index) const;

    bool isDirty() const;
    /// Rises at every change of the rows as edited, announced or not: a value, their shape, or the identities that a
    /// save gives them. Whatever follows the rows compares it with the count it last saw (see `RunningSum`).
    quint64 changeCount() const { return m_changes; }
    /// The row that the change last counted touched alone, or -1 when it was a change of shape.
    int lastChangedRow() const { return m_lastChanged; }
    /// Back to the rows as read.
    void revert();
    /// What a save stores in the place of `stored`, the view's rows as they are stored now, when it lays on them what
    /// was changed here: the rows read here hold what is stored with the fields changed here; the rows removed here are
    /// gone; the rows added here come in, in their order, and after them those that others have added since the read.
    /// Rows are matched by identity. Nothing when a row changed here, in another field than its number, is no longer
    /// stored, or where the orders clash; `clashes` then names each.
    /// Where the view has a line number, the rows stand in the order that this entry's order and the stored one merge
    /// into (see order_merge.h), this entry's in the order of their numbers as a save tidies them, with the rows that
    /// the clerk placed. Their numbers are then given once, within each group where the view has one: they rise in
    /// the merged order, and each keeps its own where that stands above the one before.
    std::optional<Rows> laidOnto(const Rows& stored) const;
    /// Of a row as read that is no longer stored, and of the row as edited here, whether it comes back.
    using BringBack = std::function<bool(const Row& asRead, const Row& edited)>;
    /// The same, going this entry's way where the two clash: a row changed here that is no longer stored comes back
    /// under its identity, or where `bringBack` is given, one for which it answers true; the order is this entry's
    /// where the two cannot both hold (see rebasedOrder).
    Rows laidOntoAsHere(const Rows& stored, const BringBack& bringBack = {}) const;
    /// The same rows, but the rows read here hold what is stored, without the fields changed here.
    Rows shapeOnto(const Rows& stored) const;
    /// Whether `stored` still holds what was read wherever the save puts this view's changes. `replacement` is what
    /// it stores, worked out from `laidOnto`, and `without` what it would store if worked out from `shapeOnto`: a field
    /// changed here counts where the two differ in it, and not where the save works it out whatever was typed. In
    /// each row changed here, the key fields and each field that counts must hold what was read; in each row removed
    /// here, or dropped by the save, every field, since a delete must not undo what another has changed. The view's
    /// line number is no key and no change: it is the row's place, which `laidOnto` has merged. Each clash found is
    /// added to `clashes`.
    /// `asSaved`, where given, tells what the save makes of a stored row that it keeps: a field that another changed
    /// in a row removed here does not count where the save works it out whatever it held, as a copy of the header's.
    bool stillAsRead(const Rows& stored, const Rows& replacement, const Rows& without,
                     const std::function<Row(const Row&)>& asSaved = {}) const;
    /// What the last `laidOnto`, and the `stillAsRead` after it, found: every clash, in the order of the rows.
    const std::vector<Clash>& clashes() const { return m_clashes; }
    /// After a save that was refused for what another workstation stored: lays this entry's own changes since the
    /// reading onto `stored`, the rows as stored now, as `laidOntoAsHere` does, shows the result in their place, and
    /// makes `stored` the reading. The rows that this entry placed stay placed. The next save is then an ordinary one:
    /// what is stored after this clashes as anything else does.
    /// A row that comes back after another deleted it keeps its identity and is placed where the entry shows it: the
    /// next save stores it again under that identity (Transaction::insertAgain), so that to every other workstation
    /// it is the row that it read; where another has stored it again meanwhile, it is laid onto that row as onto any
    /// other, its changes counted from what this entry read of it before, and it stands where that one put it unless
    /// the clerk placed it: the reading never held it, so where it stood before the delete tells nothing of the order.
    void rebase(const Rows& stored, const BringBack& bringBack = {});
    /// After a save that found the document deleted by another workstation: every row as edited becomes a new one,
    /// and nothing counts as read, so that the next save stores the entry whole as a new document.
    void becomeNew();
    /// Where the view numbers its rows in groups: the groups that this entry read even where it read no row of them,
    /// as the work lines of the materials. Rows that both this entry and another added to a group that neither read
    /// are numbered apart, since the group's name may yet be told apart by the save (a key drawn on both sides),
    /// unless the view names its groups for good (`View::lineGroupStays`).
    void setGroupsRead(std::set<Value> groups) { m_groupsRead = std::move(groups); }
    /// Sends removals, changed fields and new rows (with the rows brought back, again under their identities) as one
    /// attempt of the transaction, and tells whether it succeeded.
    /// Once the transaction commits, the rows as edited count as read. A view without key fields sends nothing, and its
    /// rows as edited count as read at once.
    [[nodiscard]] bool write(Transaction& transaction, Write mode);

signals:
    /// Rows were read, added, removed or reordered.
    void reshaped();
    void rowChanged(int index);
    /// Also follows every `reshaped`, since another row may now stand at the same index.
    void currentChanged(int index);

protected:
    Database& database() const;
    /// The first of the rows last read or saved. It is remembered when the buffer is emptied.
    const std::optional<Row>& lastRead() const { return m_lastRead; }

private:
    /// Pairs a row as edited with the same row as read, whether or not it has an identity.
    using Token = qint64;
    struct Written;
    struct Laid;

    static std::unordered_map<Token, const Row*> byToken(const Rows& rows, const std::vector<Token>& tokens);
    Row inOwnShape(Row row) const;
    /// The rows read, in place of all that was there, not yet announced.
    void take(Rows stored);
    /// Before the first change: the rows as read are kept apart from those being edited.
    void keepOriginal();
    const std::vector<Token>& originalTokens() const { return m_apart ? m_originalTokens : m_tokens; }
    void place(int index, Row row);
    void arrange(const std::vector<int>& places, ptrdiff_t current);
    void announceReshape(int current);
    void count(int changedRow);
    void send(Transaction& transaction, Write mode, std::unordered_map<Token, const Row*> stored,
              const std::unordered_set<Token>& gone, Written& written) const;
    Clash clashOf(Clash::Kind kind, const Row& asRead, const Column* field, Value stored) const;
    void accept(Written written);
    Laid lay(const Rows& stored, bool changes, bool clashes, const BringBack& bringBack) const;
    /// The places of `laid`, the rows of this entry laid onto `stored`, in the merged order, with their numbers given
    /// within each group; `asHere` goes this entry's way where the orders clash. Nothing where they clash, and then
    /// the clash goes into `clashes`, where given.
    std::optional<std::vector<size_t>> ordered(Laid& laid, const Rows& stored, bool asHere,
                                               std::vector<Clash>* clashes = nullptr) const;
    Rows laidInOrder(const Rows& stored, bool changes, const BringBack& bringBack) const;
    void forget();

    Database* m_database = nullptr;
    const View* m_view = nullptr;
    const Table& m_table;
    const Column* m_lineNumber = nullptr;
    Row m_blank;
    // Until a change, the rows as read are those in m_rows, and m_original stays empty: most rows are only shown.
    bool m_apart = false;
    Rows m_original;
    Rows m_rows;
    std::vector<Token> m_originalTokens;
    std::vector<Token> m_tokens;
    Token m_nextToken = 0;
    std::weak_ptr<Written> m_written; // owned by the open transaction
    std::unordered_set<Token> m_placed;
    // Rows of the reading that were no longer stored when a refusal rebased the entry, and that it brings back: a save
    // stores them again under their identity, or lays them onto the row that another has stored again meanwhile.
    std::unordered_set<Token> m_gone;
    std::set<Value> m_groupsRead;
    mutable std::vector<Clash> m_clashes;
    std::optional<Row> m_lastRead;
    int m_current = -1;
    quint64 m_changes = 0;
    int m_lastChanged = -1;
};

/// Writes `replacement` in the place of `stored`, rows of one table, by identity: the rows that it lacks are deleted,
/// those that differ get the fields that differ, those without an identity are inserted and get theirs, and those whose
/// identity `stored` lacks, brought back after another deleted them, are stored again under it.
void replaceRows(Transaction& transaction, const Rows& stored, Rows& replacement);

/// A header view: one row at a time, moved through the view's order by key, whatever the size of the table.
/// A move drops all edits. One that finds no row answers false; `first` and `last` then leave the buffer empty, the
/// others leave it as it was. Moves start from the stored row last shown, also after `startNew` or its removal.
class Record : public Buffer {
    Q_OBJECT

public:
    using Buffer::Buffer;

    bool first();
    bool last();
    bool next();
    bool previous();
    /// To the first row of the view that meets the condition.
    bool seek(const Condition& condition);
    /// Reads the stored row last shown again.
    bool reread();
    bool hasNext() const;
    bool hasPrevious() const;

    /// Shows a new blank row in place of the stored one, which stays as it is.
    void startNew();
    /// Whether the row shown has been stored.
    bool isStored() const { return current().id() != 0; }

private:
    Query all() const;
    bool show(std::optional<Row> row);
    bool showEnd(const Query& query);
};

/// The rows of a query, fetched a page at a time as a list scrolls. No read stays open in between.
class Pager {
public:
    static constexpr int pageSize = 100;

    /// Fetches the first page.
    Pager(Database& database, Query query);

    const Query& query() const { return m_query; }
    const Rows& rows() const { return m_rows; }
    bool atEnd() const { return m_atEnd; }
    /// Adds the next page to `rows` and gives the number of rows added.
    int fetchMore();

private:
    Database* m_database;
    Query m_query;
    Rows m_rows;
    bool m_atEnd = false;
};

} // namespace db
