// Editing views: rows as they were read and as they are being edited, until they are written or reverted.
#pragma once

#include "platform/db/database.h"
#include "platform/db/order_merge.h"

#include <QObject>

#include <unordered_map>
#include <unordered_set>

namespace db {

/// What made a save that was laid onto the stored rows fail: the first row that another workstation has changed in a
/// way that this entry's changes cannot stand beside.
struct Clash {
    enum Kind {
        Changed,      ///< a field changed here was changed there to `stored`
        DeletedThere, ///< a row changed here was deleted there
        ChangedThere, ///< a row deleted here was changed there, in `field` to `stored`
        Order,        ///< both put lines where the two orders cannot both hold
    };
    Kind kind;
    Decimal line;                  ///< the row's number as read, where the view numbers its rows
    const Column* field = nullptr; ///< null where a whole row or the order clashed
    Value stored;
};

/// The rows of an editing view. A screen owns it and lends it to its controls and child windows, which follow its
/// signals. Nothing reaches the database before `write`.
class Buffer : public QObject {
    Q_OBJECT

public:
    /// Empty until it is queried.
    Buffer(Database& database, const View& view);
    /// A work table that is only edited, never queried or written.
    explicit Buffer(const Table& table, Rows rows = {});

    const Table& table() const { return m_table; }
    /// Null for a work table.
    const View* view() const { return m_view; }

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
    /// stored.
    /// Where the view has a line number, the rows stand in the order that this entry's order and the stored one merge
    /// into (see order_merge.h), this entry's in the order of their numbers as a save tidies them, with the rows that
    /// the clerk placed. Their numbers are then given once, within each group where the view has one: they rise in
    /// the merged order, and each keeps its own where that stands above the one before. Nothing where the orders clash.
    std::optional<Rows> laidOnto(const Rows& stored) const;
    /// The same rows, but the rows read here hold what is stored, without the fields changed here.
    Rows shapeOnto(const Rows& stored) const;
    /// Whether `stored` still holds what was read wherever the save puts this view's changes. `replacement` is what
    /// it stores, worked out from `laidOnto`, and `without` what it would store if worked out from `shapeOnto`: a field
    /// changed here counts where the two differ in it, and not where the save works it out whatever was typed. In
    /// each row changed here, the key fields and each field that counts must hold what was read; in each row removed
    /// here, or dropped by the save, every field, since a delete must not undo what another has changed. The view's
    /// line number is no key and no change: it is the row's place, which `laidOnto` has merged.
    /// `asSaved`, where given, tells what the save makes of a stored row that it keeps: a field that another changed
    /// in a row removed here does not count where the save works it out whatever it held, as a copy of the header's.
    bool stillAsRead(const Rows& stored, const Rows& replacement, const Rows& without,
                     const std::function<Row(const Row&)>& asSaved = {}) const;
    /// What the last `laidOnto` or `stillAsRead` that failed found. Nothing after one that succeeded.
    const std::optional<Clash>& clash() const { return m_clash; }
    /// The clerk has been told of the clash with `stored`, the rows as stored when it was found, and keeps the entry:
    /// the next save is checked against `stored` instead of the rows as read, so that where this entry and what was
    /// stored then cannot both stand, this entry's stands, and only what is stored after it clashes again. What was
    /// changed here is still what differs from the rows as read. A read or a save forgets it.
    void acknowledge(const Rows& stored);
    bool isAcknowledged() const { return m_told.has_value(); }
    /// Sends removals, changed fields and new rows as one attempt of the transaction, and tells whether it succeeded.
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
              Written& written) const;
    void accept(Written written);
    std::optional<Rows> laid(const Rows& stored, bool changes) const;
    /// Puts `laid`, this entry's rows laid onto `stored`, with `keys` and `typed` for each, in the merged order and
    /// numbers them. Nothing where the orders clash.
    std::optional<Rows> ordered(Rows laid, const std::vector<LineKey>& keys, const std::vector<const Row*>& typed,
                                const Rows& stored) const;
    /// The rows of the reading against which a save is checked: as stored when the clerk was told of a clash, else
    /// as read.
    const Rows& seen() const { return m_told ? *m_told : m_original; }
    void forget();

    Database* m_database = nullptr;
    const View* m_view = nullptr;
    const Table& m_table;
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
    std::optional<Rows> m_told;
    mutable std::optional<Clash> m_clash;
    std::optional<Row> m_lastRead;
    int m_current = -1;
    quint64 m_changes = 0;
    int m_lastChanged = -1;
};

/// Writes `replacement` in the place of `stored`, rows of one table, by identity: the rows that it lacks are deleted,
/// those that differ get the fields that differ, and those without an identity are inserted and get theirs.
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
