#include "audit.h"

#include "billing/receipts.h"
#include "data/ck/cheques.h"
#include "data/eg/project.h"
#include "data/st/goods.h"
#include "purchasing/payments.h"
#include "purchasing/purchases.h"
#include "runtime/workstation.h"
#include "sales/receipts.h"
#include "sales/sales.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"

namespace stress {
namespace {

struct Witness : db::Table {
    Witness() : Table("witness") {}

    db::Text event{this, "event", 10};
    db::Text document{this, "document", 30}; // its table and identity: "debt 12"
    db::Text number{this, "number", 10};
    db::Text mark{this, "mark", 40};
};
const Witness witness;

void watch(db::Database& database, const Kind& kind, const QString& event) {
    const QString name = "witness_" + event + u'_' + kind.name();
    const QString row = event == "DELETE" ? "OLD" : "NEW";
    QString marks = row + u'.' + kind.mark.name(); // as `marksOf` gives them
    if (kind.otherMark)
        marks += QString(" || '|' || %1.%2").arg(row, kind.otherMark->name());
    const QString record =
        QString("INSERT INTO witness (event, document, number, mark) VALUES ('%1', '%2 ' || %3.row_id, %3.%4, %5);")
            .arg(event, kind.name(), row, kind.number.name(), marks);
    if (test::onPostgres()) {
        test::executeSql(database, "CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                                       record + " RETURN NULL; END $$");
    }
    test::executeSql(
        database,
        QString("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW %4")
            .arg(name,
                 event == "UPDATE"
                     ? "UPDATE OF " + kind.mark.name() + (kind.otherMark ? ", " + kind.otherMark->name() : QString())
                     : event,
                 kind.name(), test::onPostgres() ? "EXECUTE FUNCTION " + name + "()" : "BEGIN " + record + " END"));
}

/// A number as the engine keeps it, cast to text in a trigger: SQLite keeps a whole number of its last decimal.
Decimal kept(const QString& text, const db::Column& field) {
    return test::onPostgres() ? Decimal::leading(text) : Decimal::fromUnits(text.toLongLong(), field.scale());
}

/// The first line of a receipt as the engine saw it made: the sale that it names and what it settles.
struct Received {
    QString sale;
    Decimal taken;
};

/// The kind whose lines a table holds, and the field that links a line to its header.
struct LinesOf {
    const Kind* kind;
    const db::Column* link;
    const db::View* view;
};

const std::map<QString, LinesOf>& linesOf() {
    static const std::map<QString, LinesOf> tables = [] {
        std::map<QString, LinesOf> found;
        for (const Kind* kind : kinds) {
            for (const db::View* view : kind->lines) {
                const db::Column* link = view->table.findColumn(kind->number.name());
                found[view->table.name()] = {kind, link ? link : view->table.findColumn(u"cashino"), view};
            }
        }
        return found;
    }();
    return tables;
}

/// One save or delete, as its clerk saw it.
struct Attempt {
    bool erases = false;
    QString document;
    QString fingerprint;
    std::vector<Change> changes; ///< none where the diary gives only the fingerprint, as a lone workstation's does
    /// Of each numbered table, its lines in the clerk's order: see `OpenDocument::orders`. None where the diary gives
    /// only the fingerprint.
    std::map<QString, QStringList> orders;
    std::optional<QString> readMark; ///< the remark of the stored document as its clerk read it
    /// Saved again after a refusal for a clash, by the mark of the refused one with a "!" after it: its reading is the
    /// document as stored at the refusal, and the entry holds what the refused one changed laid onto that.
    bool again = false;
    QString end;     ///< empty when the clerk was killed first
    QString message; ///< of the answer
    bool wasCut = false;
    int timesStored = 0;

    bool mayHaveHappened() const { return end == "done" || end.isEmpty() || wasCut; }
};

/// Cash taken at the counter for a sale that the same attempt has saved. Its receipt carries no mark: it is known by
/// the number that the cashier was told, or, where the cashier was not told, by the sale that its line named and the
/// cash that it took when it was made.
struct Collection {
    QString sale; ///< its number
    Decimal handed;
    QString end; ///< "took", "refused", "failed", "cut", or empty when the cashier was killed first
    QString receipt;
    Decimal taken, change;
    QString document; ///< the receipt that it stored, as the engine saw it made
    QString settled;  ///< the mark of the sale's version that it was stored against

    bool mayHaveHappened() const { return end == "took" || end == "cut" || end.isEmpty(); }
};

/// A document as the saves that the engine committed have left it, in the fields that they changed; its lines by
/// their table and identity ("qitem 12").
struct Model {
    std::map<QString, QString> header;
    std::map<QString, std::map<QString, QString>> lines;
    bool whole = false; ///< made by a save that noted every field but the blank ones, and so it has no other line
    std::set<QString> wholeLines; ///< added by such a save
};

/// Where a numbered line stands: its table and group ("qitemi 7"), and its number within them; of a work line, also
/// the key under which its materials stand.
struct Place {
    QString group;
    Decimal number;
    QString key;
};

/// What a committed save did to its document's lines, as its diary tells it.
struct Commit {
    QString marks;               ///< of the header as it left it
    std::set<QString> placed;    ///< lines that it placed or added
    std::set<QString> reordered; ///< numbered tables whose lines it placed, added or took away
    std::set<QString> shaped;    ///< tables to which it added lines or from which it took lines away
    std::set<QString> materials; ///< the groups of sub-lines whose lines it added, changed or took away ("qitemi 7")
    std::set<QString> changed;   ///< stored lines of which it changed a field
    std::map<QString, Place> places; ///< where its document's numbered lines stood after it
};

/// Of a save again after a refusal, the mark of the first try.
QString firstTry(QString mark) {
    while (mark.endsWith(u'!'))
        mark.chop(1);
    return mark;
}

/// A save whose header the engine has committed, and the places of its document's lines before it.
struct PendingOrder {
    QString mark;
    int index = 0; ///< of its header's entry
    std::map<QString, Place> before;
};

/// The mark under which the audit follows a receipt that the counter wrote for the attempt `mark`.
QString counterMark(const QString& mark) {
    return u'$' + mark;
}

class Audit {
public:
    Audit(db::Database& database, const Diary& diaries) : m_database(database) {
        read(diaries);
        m_entries = all(witness);
        attribute();
        for (int i = 0; i < std::ssize(m_entries); ++i)
            replay(m_entries[i], i);
        while (!m_pending.empty())
            closeOrder(m_pending.begin()->first);
        checkAcknowledged();
        checkCollected();
        m_storedMarks = m_lastMarks;
        for (const Kind* kind : kinds)
            for (const db::Row& header : all(kind->header.table))
                checkStored(*kind, header);
        for (const auto& [document, mark] : m_lastMarks)
            found << document + " has vanished";
        checkLeftovers();
    }

    QStringList found;
    Merged merged;

private:
    db::Rows all(const db::Table& table) const { return m_database.rows(db::from(table)); }

    void expect(bool holds, const QString& complaint) {
        if (!holds)
            found << complaint;
    }

    void read(const Diary& diaries) {
        for (const QStringList& words : diaries) {
            const auto known = m_attempts.find(words.value(1));
            if (readCollection(words))
                continue;
            if (words[0] == "try") {
                Attempt& attempt = m_attempts[words[1]] = {words[2] == "erase", words[3] + u' ' + words[4], words[5]};
                const auto kind = std::ranges::find_if(kinds, [&](const Kind* k) { return k->name() == words[3]; });
                for (const QString& word : words.mid(6)) {
                    if (word.startsWith(u'@')) {
                        attempt.again = word.startsWith(u"@!");
                        attempt.readMark = word.mid(attempt.again ? 2 : 1);
                        continue;
                    }
                    if (word.startsWith(u'=')) {
                        const QStringList keys = word.mid(1).split(u' ');
                        attempt.orders[keys.front()] = keys.mid(1);
                        continue;
                    }
                    const Change& change = attempt.changes.emplace_back(Change::of(word));
                    if (change.row.isEmpty() && kind != kinds.end() && change.field == (*kind)->mark.name() &&
                        words[4] != "0" && !attempt.readMark)
                        attempt.readMark = change.before;
                }
            } else if (known != m_attempts.end() && words[0] == "cut")
                known->second.wasCut = true;
            else if (known != m_attempts.end())
                known->second.end = words[0], known->second.message = words.value(2);
            expect(words[0] != "stopped", "a clerk stopped: " + words.value(1));
        }
        for (const auto& [mark, attempt] : m_attempts)
            if (attempt.erases && attempt.mayHaveHappened())
                m_erased.insert(attempt.document);
    }

    bool readCollection(const QStringList& words) {
        const auto known = m_collections.find(words.value(1));
        if (words[0] == "collect")
            m_collections[words[1]] = {words[2], Decimal::leading(words[3])};
        else if (known != m_collections.end() && words[0] == "took")
            known->second.end = "took", known->second.receipt = words[2],
            known->second.taken = Decimal::leading(words[3]), known->second.change = Decimal::leading(words[4]);
        else if (known != m_collections.end() && words[0] == "untaken")
            known->second.end = words[2];
        else
            return false;
        return true;
    }

    /// Each save writes its header first, then its lines: a line that the engine saw written or taken away belongs to
    /// the last header of its document before it.
    void attribute() {
        std::map<QString, int> lastHeader; // by table and number: "quot T1"
        for (int i = 0; i < std::ssize(m_entries); ++i) {
            const db::Row& entry = m_entries[i];
            const QString event = entry[witness.event], number = entry[witness.number];
            const QString table = entry[witness.document].section(u' ', 0, 0);
            if (event == "RECEIVED") {
                m_received.try_emplace(entry[witness.document],
                                       Received{number, kept(entry[witness.mark], cashtra.tpay)});
            } else if (event == "INSERT" || event == "UPDATE" || event == "DELETE") {
                lastHeader[table + u' ' + number] = i;
            } else if (const auto lines = linesOf().find(table); lines != linesOf().end()) {
                const auto header = lastHeader.find(lines->second.kind->name() + u' ' + number);
                if (header == lastHeader.end())
                    continue;
                m_lineOwner[i] = header->second;
                if (event == "LINE+")
                    m_inserted[header->second][table].push_back(entry[witness.document].section(u' ', 1));
                else if (event == "LINE-")
                    m_removedBy[i] = header->second;
            }
        }
    }

    void replay(const db::Row& entry, int index) {
        const QString event = entry[witness.event];
        if (event == "STOCK" || event == "RECEIVED")
            return;
        const QString document = entry[witness.document], number = entry[witness.number];
        const QString mark = event.startsWith("LINE") ? QString() : saverOf(entry);
        if (!event.startsWith("LINE"))
            m_saverAt[index] = mark;
        if (event.startsWith("LINE"))
            followPlace(entry, index);
        if (event == "LINE-")
            return followRemoval(document, index);
        if (event.startsWith("LINE"))
            return;
        closeOrder(document);
        if (event != "DELETE")
            m_pending[document] = {mark, index, m_places[document]};
        if (event == "DELETE") {
            m_places.erase(document);
            m_history.erase(document);
            expect(m_erased.contains(document), document + " was deleted by nobody");
            m_lastMarks.erase(document);
            m_models.erase(document);
            m_remarks.erase(document);
            return;
        }
        const auto known = m_attempts.find(mark);
        const QString table = document.section(u' ', 0, 0);
        bool untouched = false; // since the save's own reading, nothing else was committed
        if (known != m_attempts.end() && event == "UPDATE") {
            // Of a save again after a refusal, what its clerk first read.
            const auto first = m_attempts.find(firstTry(mark));
            if (first != m_attempts.end() && first->second.readMark && m_remarks[document] != *first->second.readMark)
                ++merged.laidOnto[table];
            untouched = known->second.readMark == m_remarks[document];
            merged.again[table] += known->second.again;
        }
        m_remarks[document] = entry[witness.mark];
        if (known == m_attempts.end() && mark.isEmpty() && document.startsWith(cashin.name() + u' '))
            return followCounter(entry);
        if (known == m_attempts.end() && document.startsWith(outp.name() + u' ') && m_lastMarks.contains(document))
            return followChange(document, number, mark);
        if (known == m_attempts.end())
            return expect(false, document + " was saved by nobody");
        Attempt& attempt = known->second;
        expect(!attempt.erases && attempt.mayHaveHappened(), "save " + mark + " was turned down, yet stored");
        // An edit that was cut off may be stored again without harm; a new document may not.
        expect(++attempt.timesStored == 1 || attempt.wasCut, "save " + mark + " was stored twice");
        if (document.startsWith(outp.name() + u' '))
            m_sales[number] = document;
        if (entry[witness.event] == "INSERT") {
            expect(!m_lastMarks.contains(m_madeBy[mark]), "save " + mark + " made two documents");
            expect(number.startsWith(typedNumber) || m_drawn.insert(number).second, number + " was given twice");
            m_madeBy[mark] = document;
        }
        m_lastMarks[document] = mark;
        m_notes.erase(document);
        if (attempt.again && m_attempts.contains(mark.chopped(1)))
            checkRebase(mark, attempt, m_attempts.at(mark.chopped(1)), document, untouched);
        if (!attempt.changes.empty())
            apply(attempt, mark, document, event == "INSERT", index);
    }

    /// Lays the changes of a committed save onto its document. Each field that it changed must have held what its
    /// clerk read, or the save has written over a change that the clerk never saw.
    void apply(const Attempt& attempt, const QString& mark, const QString& document, bool made, int index) {
        Model& model = m_models[document];
        if (made)
            model = Model{.whole = true};
        const auto change = [&](std::map<QString, QString>& row, const QString& where, const Change& change) {
            const auto held = row.find(change.field);
            // What the other stored may be what this save writes too; an edit that was cut off may be stored twice.
            const bool asRead = held == row.end() || held->second == change.before || held->second == change.after;
            if (!asRead)
                found << document + ": save " + mark + " wrote " + where + change.field + " " + change.after +
                             " over " + held->second + ", having read " + change.before;
            row[change.field] = change.after;
        };
        std::map<QString, int> added; // by table
        for (const Change& c : attempt.changes)
            if (const int plus = c.row.indexOf(u'+'); plus > 0)
                added[c.row.left(plus)] = std::max(added[c.row.left(plus)], c.row.mid(plus + 1).toInt());
        const auto inserted = m_inserted.find(index);
        for (const auto& [table, count] : added) {
            const int stored = inserted == m_inserted.end() ? 0 : std::ssize(inserted->second[table]);
            expect(stored >= count, document + ": save " + mark + " stored " + QString::number(stored) + " lines in " +
                                        table + " of the " + QString::number(count) + " that it added");
        }
        // A line that the save stores again under its identity, as its clerk brought it back after another took it
        // away, is there again, the same line.
        if (inserted != m_inserted.end())
            for (const auto& [table, ids] : inserted->second)
                for (const QString& id : ids)
                    if (const QString line = table + u' ' + id; m_gone.erase(line) > 0) {
                        // It holds what that clerk read of it, which may be older than what it held when taken away.
                        model.lines[line];
                        model.wholeLines.erase(line);
                        m_storedAgain.insert(line);
                    }
        std::set<QString> complained;
        for (const Change& c : attempt.changes) {
            if (c.row.isEmpty()) {
                change(model.header, {}, c);
                continue;
            }
            QString line;
            if (const int plus = c.row.indexOf(u'+'); plus > 0) {
                const QString table = c.row.left(plus);
                const std::vector<QString>& ids =
                    inserted == m_inserted.end() ? std::vector<QString>{} : inserted->second[table];
                const int place = std::ssize(ids) - added[table] + c.row.mid(plus + 1).toInt() - 1;
                if (place < 0)
                    continue;
                line = table + u' ' + ids[place];
                model.wholeLines.insert(line);
            } else {
                line = QString(c.row).replace(u'#', u' ');
            }
            if (c.field.isEmpty()) {
                // A line may be taken away only as its clerk read it, or the delete undoes another's change.
                const std::map<QString, QString> read = c.heldAsRead();
                const auto held = model.lines.find(line);
                for (const auto& [field, value] :
                     held == model.lines.end() ? std::map<QString, QString>() : held->second)
                    if (read.contains(field) && read.at(field) != value) {
                        found << document + ": save " + mark + " took away line " + line + ", which held " + field +
                                     " " + value + ", having read " + read.at(field);
                        break;
                    }
                model.lines.erase(line);
            } else if (m_gone.contains(line)) {
                expect(!complained.insert(line).second,
                       document + ": save " + mark + " changed line " + line + ", which was gone");
            } else {
                change(model.lines[line], line + u' ', c);
            }
        }
    }

    /// A save again after a refusal stores the entry rebased onto what was stored at the refusal: what its clerk had
    /// changed in the refused try, and nothing else. So each change that it notes against that reading is one that the
    /// try noted too, but for the mark and the amounts that the clerk types again over the lines (a line taken away may
    /// also be a sub-line that another added under a line that the try took away); where nothing was committed since
    /// the reading, each change of the try that it does not note is what the reading holds already; and it places the
    /// lines that the try placed, and no other.
    void checkRebase(const QString& mark, const Attempt& again, const Attempt& tried, const QString& document,
                     bool untouched) {
        const QString table = document.section(u' ', 0, 0);
        const Kind& kind = **std::ranges::find_if(kinds, [&](const Kind* k) { return k->name() == table; });
        const auto isTypedAgain = [&](const Change& change) {
            const auto is = [&](const db::Column& field) { return field.name() == change.field; };
            return change.row.isEmpty() &&
                   (change.field == kind.mark.name() || (kind.otherMark && change.field == kind.otherMark->name()) ||
                    std::ranges::any_of(kind.addedUp, is));
        };
        const QString name = document + ": save " + mark;
        std::map<std::pair<QString, QString>, QString> triedTo; // by row and field
        for (const Change& change : tried.changes)
            triedTo[{change.row, change.field}] = change.after;
        // Where a line stands, or stood when it was last taken away: another may have taken away since the try's
        // reading the line that the try took away.
        const std::map<QString, Place>& places = m_places[document];
        const auto placeOf = [&](const QString& line) -> const Place* {
            const auto place = places.find(line);
            const auto last = m_lastPlaces.find(line);
            return place != places.end() ? &place->second : last != m_lastPlaces.end() ? &last->second : nullptr;
        };
        // Whether the try took away the line under which a sub-line stands.
        const auto underTakenAway = [&](const QString& line) {
            const QString work = workLinesOf(line.section(u' ', 0, 0));
            const Place* place = placeOf(line);
            return !work.isEmpty() && place && std::ranges::any_of(tried.changes, [&](const Change& change) {
                const Place* workLine = placeOf(QString(change.row).replace(u'#', u' '));
                return change.field.isEmpty() && change.row.startsWith(work + u'#') && workLine &&
                       workLine->key == place->group.section(u' ', 1);
            });
        };
        // A line that another workstation brought back stands for the line of the same table that the try changed and
        // another took away: the save lays the try's change onto it.
        const auto takenOver = [&](const Change& change) {
            return std::ranges::any_of(tried.changes, [&](const Change& triedChange) {
                return triedChange.field == change.field && triedChange.after == change.after &&
                       triedChange.row != change.row &&
                       triedChange.row.section(u'#', 0, 0) == change.row.section(u'#', 0, 0) &&
                       m_gone.contains(QString(triedChange.row).replace(u'#', u' '));
            });
        };
        std::set<std::pair<QString, QString>> noted;
        for (const Change& change : again.changes) {
            noted.emplace(change.row, change.field);
            if (change.row.contains(u'+') || isTypedAgain(change))
                continue;
            const QString line = QString(change.row).replace(u'#', u' ');
            const auto was = triedTo.find({change.row, change.field});
            if (change.field.isEmpty())
                expect(was != triedTo.end() || underTakenAway(line),
                       name + " took away line " + line + ", which its clerk had not taken away");
            else
                expect((was != triedTo.end() && was->second == change.after) || takenOver(change),
                       name + " changed " + (change.row.isEmpty() ? QString() : line + u' ') + change.field + " to " +
                           change.after + ", which its clerk had not");
        }
        const auto model = m_models.find(document);
        for (const Change& change : untouched&& model != m_models.end() ? tried.changes : std::vector<Change>()) {
            if (change.row.contains(u'+') || isTypedAgain(change) || noted.contains({change.row, change.field}))
                continue;
            const QString line = QString(change.row).replace(u'#', u' ');
            const bool gone = !change.row.isEmpty() && (m_gone.contains(line) || !model->second.lines.contains(line));
            if (change.field.isEmpty()) {
                expect(gone, name + " kept line " + line + ", which its clerk had taken away");
                continue;
            }
            if (gone)
                continue;
            const std::map<QString, QString>& fields =
                change.row.isEmpty() ? model->second.header : model->second.lines.at(line);
            const auto held = fields.find(change.field);
            if (held == fields.end() && m_storedAgain.contains(line))
                continue; // what a line stored again holds is known only where a save has changed it since
            expect(held != fields.end() && held->second == change.after,
                   name + " lost its clerk's change of " + (change.row.isEmpty() ? QString() : line + u' ') +
                       change.field + " to " + change.after + ", where " +
                       (held == fields.end() ? QString("nothing") : held->second) + " is stored");
        }
        for (const auto& [lines, keys] : again.orders) {
            const QStringList triedKeys = tried.orders.contains(lines) ? tried.orders.at(lines) : QStringList();
            for (const QString& key : keys) {
                const QString bare = QString(key).remove(u'*');
                // A line that comes back after another took it away stands where the entry shows it, as one added.
                const QString line = lines + u' ' + bare.mid(1);
                if (!key.startsWith(u'#') || m_gone.contains(line) || m_storedAgain.contains(line))
                    continue;
                const bool wasPlaced = triedKeys.contains(bare + u'*');
                expect(key.endsWith(u'*') == wasPlaced,
                       name + (wasPlaced ? " no longer places line " : " places line ") + lines + u' ' + bare.mid(1) +
                           (wasPlaced ? ", which its clerk had placed" : ", which its clerk had not placed"));
            }
        }
    }

    /// The mark of the save that wrote a header: of a kind with two marks, the one that the save changed.
    QString saverOf(const db::Row& entry) const {
        const QString marks = entry[witness.mark], document = entry[witness.document];
        if (!marks.contains(u'|'))
            return marks;
        const QStringList now = marks.split(u'|');
        const auto before = m_remarks.find(document);
        const QStringList was = before == m_remarks.end() ? QStringList{{}, {}} : before->second.split(u'|');
        return now.value(1) != was.value(1) && !now.value(1).isEmpty() ? now.value(1) : now.value(0);
    }

    /// Where the engine saw a numbered line written, renumbered or taken away.
    void followPlace(const db::Row& entry, int index) {
        const auto owner = m_lineOwner.find(index);
        const QString line = entry[witness.document];
        const auto lines = linesOf().find(line.section(u' ', 0, 0));
        if (owner == m_lineOwner.end() || lines == linesOf().end() || !lines->second.view->lineNumber)
            return;
        std::map<QString, Place>& places = m_places[m_entries[owner->second][witness.document]];
        if (entry[witness.event] == "LINE-") {
            if (auto gone = places.extract(line))
                m_lastPlaces[line] = gone.mapped();
            return;
        }
        const QString place = entry[witness.mark];
        places[line] = {lines->second.view->table.name() + u' ' + place.section(u'/', 1, 1),
                        kept(place.section(u'/', 0, 0), *lines->second.view->lineNumber), place.section(u'/', 2, 2)};
    }

    /// The lines that a save's diary names in a table's order ("=qitem #12* +1"), in its clerk's order, each by its
    /// table and identity ("qitem 12") and whether the clerk placed it; a line that it added by the identity that the
    /// engine saw it given.
    std::vector<std::pair<QString, bool>> clerksOrder(const QString& table, const QStringList& keys, int header) const {
        const auto inserted = m_inserted.find(header);
        const auto ids = inserted == m_inserted.end() || !inserted->second.contains(table) ? std::vector<QString>{}
                                                                                           : inserted->second.at(table);
        const qsizetype added = std::ranges::count_if(keys, [](const QString& key) { return key.startsWith(u'+'); });
        std::vector<std::pair<QString, bool>> lines;
        for (const QString& key : keys) {
            if (key.startsWith(u'#')) {
                lines.emplace_back(table + u' ' + QString(key.mid(1)).remove(u'*'), key.endsWith(u'*'));
            } else {
                const qsizetype place = std::ssize(ids) - added + key.mid(1).toInt() - 1;
                if (place >= 0 && place < std::ssize(ids))
                    lines.emplace_back(table + u' ' + ids[place], true);
            }
        }
        return lines;
    }

    /// The line of the key under which a sub-line stands, if the document holds one.
    static bool hasWorkLine(const std::map<QString, Place>& places, const QString& table, const QString& key) {
        return std::ranges::any_of(places, [&](const auto& line) {
            return line.first.section(u' ', 0, 0) == table && line.second.key == key;
        });
    }

    /// Of a table of sub-lines, the table of the lines under which they stand.
    static QString workLinesOf(const QString& table) {
        const auto lines = linesOf().find(table);
        if (lines == linesOf().end() || !lines->second.view->lineGroup)
            return {};
        const db::Table& work = lines->second.kind->lines.front()->table;
        return work.findColumn(lines->second.view->lineGroup->name()) ? work.name() : QString();
    }

    /// The order of a document's lines as the save that was last committed of it left them, against the order before:
    /// the numbers are unique within each group; no sub-line stands under a line that is gone; of two lines that the
    /// save did not place, neither stands now where the other stood before it; the lines that the save placed stand in
    /// its clerk's order, each between the nearest lines before and after it in that order that neither it nor the
    /// saves committed since its reading moved.
    void closeOrder(const QString& document) {
        const auto pending = m_pending.extract(document);
        if (!pending)
            return;
        const PendingOrder& save = pending.mapped();
        const std::map<QString, Place>& before = save.before;
        const std::map<QString, Place>& after = m_places[document];
        std::set<std::pair<QString, Decimal>> numbers;
        for (const auto& [line, place] : after) {
            expect(numbers.emplace(place.group, place.number).second,
                   document + " holds number " + place.number.toString() + " twice in " + place.group);
            const QString work = workLinesOf(line.section(u' ', 0, 0));
            expect(work.isEmpty() || hasWorkLine(after, work, place.group.section(u' ', 1)),
                   document + ": save " + save.mark + " left " + line + " under no line");
        }
        std::vector<Commit>& history = m_history[document];
        Commit& commit = history.emplace_back(Commit{.marks = m_entries[save.index][witness.mark], .places = after});
        const auto attempt = m_attempts.find(save.mark);
        if (attempt != m_attempts.end() && attempt->second.orders.empty())
            return;            // a lone workstation's diary, which tells nothing of the order
        const Attempt unknown; // a save that no diary tells of, which placed nothing
        const Attempt& saved = attempt == m_attempts.end() ? unknown : attempt->second;
        // What the saves committed since this one's reading moved, and since its clerk's first reading changed.
        const auto since = [&](const std::optional<QString>& readMark) {
            auto read = history.rend();
            if (readMark)
                read = std::find_if(std::next(history.rbegin()), history.rend(),
                                    [&](const Commit& earlier) { return earlier.marks == *readMark; });
            return read == history.rend() ? history.end() - 1 : read.base();
        };
        std::set<QString> movedThere;
        const auto firstSince = since(saved.readMark);
        for (auto other = firstSince; other != history.end() - 1; ++other)
            movedThere.insert(other->placed.begin(), other->placed.end());
        // The save knows only the numbers that the others stored, and where two lines now stand the other way round
        // it may take either for the one that was moved.
        if (firstSince != history.begin() && firstSince != history.end() - 1)
            for (const auto& [x, xWas] : std::prev(firstSince)->places)
                for (const auto& [y, yWas] : std::prev(firstSince)->places) {
                    const auto xNow = before.find(x), yNow = before.find(y);
                    if (xWas.group == yWas.group && xWas.number < yWas.number && xNow != before.end() &&
                        yNow != before.end() && xNow->second.group == yNow->second.group &&
                        yNow->second.number < xNow->second.number)
                        movedThere.insert({x, y});
                }

        const auto sameGroup = [&](const QString& x, const QString& y) {
            return after.contains(x) && after.contains(y) && after.at(x).group == after.at(y).group;
        };
        for (const auto& [table, keys] : saved.orders) {
            const std::vector<std::pair<QString, bool>> order = clerksOrder(table, keys, save.index);
            for (qsizetype i = 0; i < std::ssize(order); ++i) {
                const auto& [line, placed] = order[i];
                if (!placed)
                    continue;
                commit.placed.insert(line);
                commit.reordered.insert(table);
                // A line that this clerk brought back and another stored again meanwhile stands where that one put it.
                if (before.contains(line) && m_storedAgain.contains(line))
                    continue;
                const auto unmoved = [&](qsizetype j) {
                    return !order[j].second && !movedThere.contains(order[j].first) && sameGroup(line, order[j].first);
                };
                qsizetype above = i - 1, below = i + 1;
                while (above >= 0 && !unmoved(above))
                    --above;
                while (below < std::ssize(order) && !unmoved(below))
                    ++below;
                const bool between =
                    !after.contains(line) ||
                    ((above < 0 || after.at(order[above].first).number < after.at(line).number) &&
                     (below == std::ssize(order) || after.at(line).number < after.at(order[below].first).number));
                expect(between, document + ": save " + save.mark + " put line " + line + " out of its place between " +
                                    (above < 0 ? QString("the top") : order[above].first) + " and " +
                                    (below == std::ssize(order) ? QString("the end") : order[below].first));
                // The lines that this save alone placed keep its clerk's order among themselves; a line that another
                // placed too takes no order from this clerk's other lines.
                for (qsizetype j = i + 1; j < std::ssize(order) && !movedThere.contains(line); ++j)
                    if (order[j].second && sameGroup(line, order[j].first) && !movedThere.contains(order[j].first))
                        expect(after.at(line).number < after.at(order[j].first).number,
                               document + ": save " + save.mark + " stored lines " + line + " and " + order[j].first +
                                   " out of its clerk's order");
            }
        }
        for (auto x = after.begin(); x != after.end(); ++x) {
            for (auto y = std::next(x); y != after.end(); ++y) {
                if (commit.placed.contains(x->first) || commit.placed.contains(y->first) ||
                    !sameGroup(x->first, y->first))
                    continue;
                const auto xWas = before.find(x->first), yWas = before.find(y->first);
                if (xWas == before.end() || yWas == before.end() || xWas->second.group != yWas->second.group)
                    continue;
                expect((xWas->second.number < yWas->second.number) == (x->second.number < y->second.number),
                       document + ": save " + save.mark + " swapped lines " + x->first + " and " + y->first +
                           ", which it did not place");
            }
        }
        // What else it did to the lines, and what it met of others' changes since its clerk first read them.
        const auto inserted = m_inserted.find(save.index);
        for (const Change& change : saved.changes) {
            const int plus = change.row.indexOf(u'+');
            const QString table = change.row.section(plus > 0 ? u'+' : u'#', 0, 0);
            if (table.isEmpty() || change.row.isEmpty())
                continue;
            if (change.field.isEmpty() || plus > 0) {
                commit.shaped.insert(table);
                if (linesOf().contains(table) && linesOf().at(table).view->lineNumber)
                    commit.reordered.insert(table);
            } else if (plus < 0)
                commit.changed.insert(table + u' ' + change.row.section(u'#', 1));
            if (workLinesOf(table).isEmpty())
                continue;
            if (plus < 0) {
                const QString line = table + u' ' + change.row.section(u'#', 1);
                const auto place = before.contains(line) ? before.find(line) : after.find(line);
                if (place != after.end())
                    commit.materials.insert(place->second.group);
            } else if (inserted != m_inserted.end()) {
                for (const QString& id : inserted->second[table])
                    if (const auto place = after.find(table + u' ' + id); place != after.end())
                        commit.materials.insert(place->second.group);
            }
        }
        // Of a save again, what it stores is what its first try changed: the others are those since that one's reading.
        const auto first = m_attempts.find(firstTry(save.mark));
        if (first == m_attempts.end() || !first->second.readMark)
            return;
        Commit others;
        for (auto other = since(first->second.readMark); other != history.end() - 1; ++other) {
            others.reordered.insert(other->reordered.begin(), other->reordered.end());
            others.shaped.insert(other->shaped.begin(), other->shaped.end());
            others.materials.insert(other->materials.begin(), other->materials.end());
            others.changed.insert(other->changed.begin(), other->changed.end());
        }
        const QString kind = document.section(u' ', 0, 0);
        const auto meet = [](const std::set<QString>& here, const std::set<QString>& there) {
            return std::ranges::any_of(here, [&](const QString& one) { return there.contains(one); });
        };
        merged.lines[kind] += meet(commit.shaped, others.shaped);
        merged.orders[kind] += meet(commit.reordered, others.reordered);
        merged.materials[kind] += meet(commit.materials, others.materials);
        for (const Change& change : saved.changes)
            if (change.field.isEmpty() && !change.row.isEmpty())
                merged.deletes[kind] += others.changed.contains(QString(change.row).replace(u'#', u' '));
    }

    /// A line that the engine saw taken away: the save to which it belongs must have taken it away itself, or erased
    /// the document.
    void followRemoval(const QString& line, int index) {
        m_gone.insert(line);
        const auto by = m_removedBy.find(index);
        if (by == m_removedBy.end())
            return;
        const QString document = m_entries[by->second][witness.document];
        const auto model = m_models.find(document);
        if (model != m_models.end() && model->second.lines.erase(line) > 0)
            found << document + ": save " + m_saverAt[by->second] + " took away line " + line +
                         ", which it had not taken away";
    }

    /// A receipt without a mark: the counter's, for a sale that an attempt has saved just before.
    void followCounter(const db::Row& entry) {
        const QString document = entry[witness.document], number = entry[witness.number];
        if (entry[witness.event] == "UPDATE")
            return expect(m_lastMarks.contains(document) && m_lastMarks.at(document).startsWith(u'$'),
                          document + " was saved by nobody");
        expect(m_drawn.insert(number).second, number + " was given twice");
        const auto told = std::ranges::find_if(m_collections, [&](const auto& collection) {
            return collection.second.end == "took" && collection.second.receipt == number;
        });
        // An untold one is known by the sale that its line named and the cash that it took, all that was handed or
        // what the sale still owed; of those that fit, one that was handed just that is taken first. Those left are
        // alike in all that the audit asks of them.
        const Received received = m_received.contains(number) ? m_received.at(number) : Received{};
        const auto fits = [&](const Collection& c, bool exactly) {
            return c.end != "took" && c.mayHaveHappened() && c.document.isEmpty() && c.sale == received.sale &&
                   received.taken > 0 && (exactly ? received.taken == c.handed : received.taken < c.handed);
        };
        auto made = told;
        for (const bool exactly : {true, false})
            if (made == m_collections.end())
                made = std::ranges::find_if(m_collections, [&](const auto& c) { return fits(c.second, exactly); });
        if (made == m_collections.end() || !made->second.document.isEmpty())
            return expect(false, document + " was taken at the counter by nobody");
        made->second.document = document;
        if (const auto sale = m_lastMarks.find(m_sales[made->second.sale]); sale != m_lastMarks.end())
            made->second.settled = sale->second;
        m_lastMarks[document] = counterMark(made->first);
    }

    /// The change that the counter notes on the sale's remark.
    void followChange(const QString& document, const QString& number, const QString& remark) {
        const QString before = m_lastMarks[document] + m_notes[document];
        const bool paid = std::ranges::any_of(m_collections, [&](const auto& collection) {
            return collection.second.sale == number && collection.second.mayHaveHappened();
        });
        expect(paid && remark.startsWith(before + " 找零:"), document + " was saved by nobody");
        m_notes[document] = remark.mid(m_lastMarks[document].size());
        if (const auto model = m_models.find(document); model != m_models.end())
            model->second.header[outp.remark.name()] = remark;
    }

    void checkCollected() {
        for (const auto& [mark, collection] : m_collections)
            expect(collection.end != "took" || !collection.document.isEmpty(),
                   "the counter took " + collection.receipt + " for " + mark + ", but it was not stored");
    }

    /// A receipt that the counter wrote, as it was written: the cash taken for the one sale, and nothing else.
    void checkCounterReceipt(const rt::Document& stored, const QString& mark) {
        const Collection& collection = m_collections.at(mark);
        const db::Row& header = stored.header;
        const db::Rows& lines = stored.linesIn(cashtra);
        const Decimal taken = header[cashin.cashpay];
        const bool asTold =
            collection.end != "took" || (taken == collection.taken && taken + collection.change == collection.handed);
        const bool whole = lines.size() == 1 && lines[0][cashtra.tradeno] == collection.sale &&
                           lines[0][cashtra.tpay] == taken && lines[0][cashtra.tdis].isZero() &&
                           header[cashin.totpay] == taken && taken > 0 && taken <= collection.handed &&
                           header[cashin.checkno].trimmed().isEmpty();
        expect(asTold && whole, "receipt " + header[cashin.cashino] + " is not what the counter took for " + mark);
        // Of the sale as it was when the cash was taken, while no other save has followed.
        const std::optional<db::Row> sale = m_database.find(outp.tradeno, collection.sale);
        if (sale && !collection.settled.isEmpty() &&
            m_storedMarks[outp.name() + u' ' + QString::number(sale->id())] == collection.settled) {
            expect(header[cashin.ctmno] == (*sale)[outp.ctmno] && header[cashin.datadate] == (*sale)[outp.tradedate],
                   "receipt " + header[cashin.cashino] + " is not for the customer and the day of " + collection.sale);
        }
    }

    /// Each field holds what the last committed save that changed it gave it, and each line that such a save gave or
    /// kept is there.
    void checkChanges(const Kind& kind, const QString& name, const rt::Document& stored, const Model& model) {
        const auto compare = [&](const db::Row& row, const std::map<QString, QString>& fields, const QString& where,
                                 bool whole) {
            for (const db::Column& column : row.table().columns()) {
                const auto given = fields.find(column.name());
                const QString held = row.value(column).toString();
                if (given != fields.end() && held != given->second)
                    found << name + " holds " + where + column.name() + " " + held + ", not " + given->second +
                                 " that a save gave it";
                if (given == fields.end() && whole && !kind.isWorkedOut(column) && !row.value(column).isBlank())
                    found << name + " holds " + where + column.name() + " " + held + ", which no save gave it";
            }
        };
        compare(stored.header, model.header, {}, model.whole);
        std::map<QString, const db::Row*> lines;
        for (const auto& [table, rows] : stored.lines)
            for (const db::Row& row : rows)
                lines[table->name() + u' ' + QString::number(row.id())] = &row;
        for (const auto& [line, fields] : model.lines) {
            const auto held = lines.extract(line);
            if (held)
                compare(*held.mapped(), fields, line + u' ', model.wholeLines.contains(line));
            else
                found << name + " has lost line " + line;
        }
        if (model.whole)
            for (const auto& [line, row] : lines)
                found << name + " holds line " + line + ", which no save gave it";
    }

    /// A sale that the counter has paid since its last save: the counter has stored its balance and closed mark.
    void checkSettled(const db::Row& sale, const QString& mark) {
        const bool paidSince = std::ranges::any_of(m_collections, [&](const auto& collection) {
            const Collection& c = collection.second;
            return !c.document.isEmpty() && c.settled == mark && c.sale == sale[outp.tradeno];
        });
        if (!paidSince)
            return;
        const Decimal settled = sale[outp.moneypay] + sale[outp.discount];
        expect(sale[outp.unpay] == sale[outp.tamount] - settled &&
                   sale[outp.clsmark] == (sale[outp.amount] + sale[outp.tax] == settled ? "Y" : "N"),
               "sale " + sale[outp.tradeno] + " paid at the counter does not show its balance");
    }

    void checkAcknowledged() {
        for (const auto& [mark, attempt] : m_attempts) {
            const bool happened = attempt.erases ? !m_lastMarks.contains(attempt.document) : attempt.timesStored > 0;
            expect(happened || attempt.end != "done", mark + " was acknowledged, but did not happen");
            // A failure costs the clerk the entry, so nothing but a delete by another may bring it about, or a save by
            // another since the clerk read the document, which the clerk's save would have written over. A save that
            // is turned down as not saved, rather than for what was typed, has been refused for the same reasons.
            const bool notSaved = attempt.end == "failed" || (attempt.end == "refused" && !attempt.erases &&
                                                              attempt.message.startsWith(u"S存檔不成功"));
            const auto remark = m_remarks.find(attempt.document);
            const bool movedOn = attempt.readMark && (remark == m_remarks.end() || remark->second != *attempt.readMark);
            expect(!notSaved || m_erased.contains(attempt.document) || movedOn,
                   mark + " " + attempt.end + " for no reason");
        }
    }

    /// Whether the header holds the marks that the engine saw its last save leave, the save's own among them, and after
    /// the remark the change that the counter has noted since.
    bool holdsMarkOf(const Kind& kind, const db::Row& header, const QString& document, const QString& mark) const {
        if (!kind.otherMark)
            return header.value(kind.mark).text() == mark + (m_notes.contains(document) ? m_notes.at(document) : "");
        const QString marks = marksOf(kind, header);
        return m_remarks.contains(document) && marks == m_remarks.at(document) && marks.split(u'|').contains(mark);
    }

    void checkStored(const Kind& kind, const db::Row& header) {
        rt::Document stored{header};
        for (const db::View* view : kind.lines)
            stored.lines[&view->table] = m_database.rows(view->query({header[kind.number]}));
        const QString name = kind.name() + u' ' + header[kind.number];
        const QString document = kind.name() + u' ' + QString::number(header.id());
        const auto last = m_lastMarks.extract(document);
        if (last && last.mapped().startsWith(u'$')) {
            checkCounterReceipt(stored, last.mapped().mid(1));
        } else if (const auto model = m_models.find(document); model != m_models.end()) {
            checkChanges(kind, name, stored, model->second);
            expect(last && holdsMarkOf(kind, header, document, last.mapped()),
                   name + " does not hold the mark of its last save");
        } else {
            // Of a lone workstation: as typed, but for the change that the counter has noted since.
            const bool remarked = last && holdsMarkOf(kind, header, document, last.mapped());
            if (remarked && !kind.otherMark)
                stored.header.setValue(kind.mark, last.mapped());
            expect(remarked && m_attempts[last.mapped()].fingerprint == fingerprint(kind, stored),
                   name + " is not what its last save was given");
        }
        if (last && &kind == &sales)
            checkSettled(header, last.mapped());
        const bool agrees = &kind == &contracts     ? contractAddsUp(stored)
                            : &kind == &quotations  ? quotationAddsUp(stored)
                            : &kind == &payments    ? asDeclared(purchasing::paymentPosting().figures(), stored)
                            : &kind == &collections ? asDeclared(::sales::receiptPosting().figures(), stored)
                            : &kind == &purchases   ? slipAddsUp(purchasing::purchaseSlip, stored)
                            : &kind == &sales       ? slipAddsUp(::sales::saleSlip, stored)
                            : &kind == &receipts    ? receiptAddsUp(stored)
                                                    : true; // a bill, by its figures alone
        expect(agrees, name + " does not agree with its lines");
        if (kind.figures)
            checkFigures(kind, name, stored);
        // A sub-line stands under the line whose key it carries.
        for (size_t i = 1; i < kind.lines.size(); ++i) {
            const db::Column* group = kind.lines[i]->lineGroup;
            const db::Column* key = group ? kind.lines[0]->table.findColumn(group->name()) : nullptr;
            if (!key)
                continue;
            const db::Rows& lines = stored.linesIn(kind.lines[0]->table);
            const db::Rows& subLines = stored.linesIn(kind.lines[i]->table);
            for (const db::Row& subLine : subLines)
                expect(std::ranges::any_of(
                           lines, [&](const db::Row& line) { return line.value(*key) == subLine.value(*group); }),
                       name + " holds " + kind.lines[i]->table.name() + u' ' + QString::number(subLine.id()) +
                           " under no line");
            // A work line counts the materials stored under it.
            const db::Column* count = kind.lines[0]->table.findColumn(u"iqty");
            for (const db::Row& line : count ? lines : db::Rows()) {
                const auto under = std::ranges::count_if(
                    subLines, [&](const db::Row& subLine) { return subLine.value(*group) == line.value(*key); });
                expect(line.value(*count).number() == Decimal(static_cast<int>(under)),
                       name + " line " + QString::number(line.id()) + " counts " + line.value(*count).toString() +
                           " materials, not " + QString::number(under));
            }
        }
        if (&kind == &contracts)
            for (const db::Row& line : stored.linesIn(citem))
                expect(line[citem.shipqty] <= line[citem.tradeqty], name + " is over-billed");
    }

    /// Each figure that a kind declares is what its rule gives on the document as stored, the figures before it as
    /// stored; so a figure worked out on another base, rounded otherwise, or left from lines that are not stored is
    /// named, and the figures after it, which follow it, are not. A figure that the kind's clerks type is held by the
    /// replay to what was typed instead.
    void checkFigures(const Kind& kind, const QString& name, const rt::Document& stored) {
        const rt::Sheet sheet(stored);
        for (const rt::Figure& figure : *kind.figures) {
            const db::Number& field = *figure.field;
            const QString caption = figure.caption + " (" + field.name() + u')';
            if (!kind.isWorkedOut(field)) {
                expect(figure.typable, name + ": " + caption + " is typed, though no clerk may type it over");
                continue;
            }
            const Decimal workedOut = figure.workedOut(sheet);
            expect(stored.header[field] == workedOut,
                   QString("%1: %2 is %3, not %4 as its figures work it out")
                       .arg(name, caption, stored.header[field].toString(), workedOut.toString()));
        }
    }

    static bool receiptAddsUp(const rt::Document& stored) {
        const auto sums = [&](const db::Number& total, const db::Number& part) {
            return stored.header[total] == db::sum(stored.linesIn(part.table()), part);
        };
        return asDeclared(billing::receiptFigures, stored) && sums(egcashin.cashpay, chitem.tpay) &&
               sums(egcashin.dispay, chitem.tdis) && sums(egcashin.checkpay, egcheckin.amount);
    }

    /// Of a purchase or a sale, which a save adds up over the lines that it stores: its amount is theirs, and its total
    /// that and the tax. tradingDiscrepancies follows their stock.
    static bool slipAddsUp(const trading::SlipFields& slip, const rt::Document& stored) {
        const db::Row& header = stored.header;
        return header[slip.amount] == trading::subtotal(stored.linesIn(slip.line), slip, rt::decimals().amount) &&
               header[slip.tamount] == header[slip.amount] + header[slip.tax];
    }

    /// Whether the worked-out figures of a stored document, where no clerk typed one over, are what its kind's
    /// declaration works out from what is stored: of a payment or a collection its total of the five ways of paying.
    static bool asDeclared(const rt::Figures& figures, const rt::Document& stored) {
        rt::Document workedOut = stored;
        figures.workOut(workedOut, {});
        return workedOut.header == stored.header;
    }

    /// The amount over the lines of a quotation or a contract, each material under the line of its name.
    template <class Line, class SubLine>
    static std::optional<Decimal> workLinesAddUp(const rt::Document& stored, const Line& line, const SubLine& subLine) {
        Decimal amount;
        std::map<int, QString> names;
        for (const db::Row& row : stored.linesIn(line)) {
            amount += row[line.tradeqty] * row[line.saleprice];
            names[row[line.pkno]] = row[line.edname];
        }
        const auto isUnderItsLine = [&](const db::Row& row) {
            return names[row[subLine.pkno]] == row[subLine.goodname];
        };
        if (!std::ranges::all_of(stored.linesIn(subLine), isUnderItsLine))
            return std::nullopt;
        return amount;
    }

    static bool quotationAddsUp(const rt::Document& stored) {
        const db::Row& header = stored.header;
        const auto isKeyed = [&](const db::Row& line) { return line[qitem.pkno] <= header[quot.imaxno]; };
        return workLinesAddUp(stored, qitem, qitemi) == header[quot.amount] &&
               header[quot.tamount] == header[quot.amount] + header[quot.tax] &&
               std::ranges::all_of(stored.linesIn(qitem), isKeyed);
    }

    bool contractAddsUp(const rt::Document& stored) const {
        const Decimal amount = stored.header[cont1.amount];
        return workLinesAddUp(stored, citem, citemi) == amount &&
               amount == m_database.lookUp(enge.uamount, enge.engeno, stored.header[cont1.engeno]);
    }

    void checkLeftovers() {
        for (const db::Text* link : {&citem.engeno, &citemi.engeno, &citemip.engeno, &enge.engeno})
            for (const db::Row& row : all(link->table()))
                expect(m_database.find(cont1.engeno, row[*link]).has_value(),
                       row.table().name() + " outlives its contract");
        for (const db::Text* link : {&qitem.quotno, &qitemi.quotno})
            for (const db::Row& row : all(link->table()))
                expect(m_database.find(quot.quotno, row[*link]).has_value(),
                       row.table().name() + " outlives its quotation");
        using ck::checkin;
        for (const db::Row& entry : all(checkin)) {
            const db::Condition same = egcheckin.cashino == entry[checkin.cashino] &&
                                       egcheckin.checkno == entry[checkin.checkno] &&
                                       egcheckin.amount == entry[checkin.amount];
            const db::Condition sold =
                cashin.cashino == entry[checkin.cashino] && cashin.checkno == entry[checkin.checkno];
            expect(m_database.exists(db::from(egcheckin).where(same)) ||
                       m_database.exists(db::from(cashin).where(sold)),
                   "no receipt has cheque " + entry[checkin.checkno]);
        }
    }

    db::Database& m_database;
    std::map<QString, Attempt> m_attempts;       // by mark
    std::map<QString, Collection> m_collections; // by the mark of the attempt that saved the sale
    std::map<QString, QString> m_notes;          // the counter's notes of change after a document's remark
    std::map<QString, QString> m_sales;          // the document that last held each sale number
    std::map<QString, Received> m_received;      // by receipt number
    std::map<QString, Model> m_models;           // by document
    std::map<QString, QString> m_remarks;        // of each document, as the engine last saw it stored
    std::map<int, std::map<QString, std::vector<QString>>> m_inserted; // by the witness's header entry, and table
    std::map<int, int> m_removedBy;                                    // the header entry of each line's removal
    std::map<int, int> m_lineOwner;                                    // the header entry of each line's entry
    std::map<int, QString> m_saverAt;                     // the mark of the save that wrote each header entry
    std::map<QString, std::map<QString, Place>> m_places; // of each document's numbered lines, as last committed
    std::map<QString, Place> m_lastPlaces;                // of each numbered line taken away, where it stood then
    std::map<QString, std::vector<Commit>> m_history;     // of each document, its committed saves in their order
    std::map<QString, PendingOrder> m_pending;            // by document: its last save, whose lines may yet follow
    std::set<QString> m_gone;                             // lines taken away
    std::set<QString> m_storedAgain;          // lines taken away that a save stored again under their identity
    db::Rows m_entries;                       // the engine's record, in the order of the commits
    std::map<QString, QString> m_madeBy;      // the document that a mark's save has made
    std::map<QString, QString> m_lastMarks;   // of the documents that should be stored
    std::map<QString, QString> m_storedMarks; // the same, as the replay has left them
    std::set<QString> m_erased;
    std::set<QString> m_drawn;
};

/// The average cost of `boughtOnly`. Purchases alone change it, and the clerks have each edit and delete give back
/// what the purchase had added; as no sale moves the item, its stock's worth at the average cost is then what its
/// stored purchase lines are worth, whatever the order of the saves. Each line that moves in or out rounds that worth
/// by at most half a unit of the price for each unit held after it and two more (the worth held before it, and the
/// line's own), and nothing is left over once the stock is 0.
QStringList costDiscrepancies(db::Database& database) {
    using namespace st;
    Decimal rounding;
    for (const db::Row& step : database.rows(db::from(witness).where(witness.event == "STOCK"))) {
        const Decimal before = kept(step[witness.number], goods.quantity),
                      after = kept(step[witness.mark], goods.quantity);
        const Decimal lines = after > before ? after - before : before - after; // at most: each is 1 or more
        rounding = after.isZero() ? Decimal() : rounding + lines * (std::max(before, after) + 2);
    }
    rounding = rounding * Decimal::fromUnits(5, priceDecimals + 1);
    Decimal held, worth;
    for (const db::Row& line : database.rows(db::from(ipitem).where(ipitem.goodno == boughtOnly))) {
        const db::Row slip = *database.find(inp.tradeno, line[ipitem.tradeno]);
        const Decimal rate = slip[inp.exrate].isZero() ? Decimal(1) : slip[inp.exrate];
        Decimal value = line[ipitem.tradeqty] * line[ipitem.saleprice] * rate;
        if (slip[inp.taxmark] == 2) // the tax is in the price
            value = value / (1 + slip[inp.taxrate] / 100);
        held += line[ipitem.tradeqty];
        worth += value;
    }
    const db::Row item = *database.find(goods.goodno, boughtOnly);
    const Decimal gap = held * item[goods.cost] - worth;
    if (held.isZero() || (gap < 0 ? -gap : gap) <= rounding)
        return {};
    return {"goods " + boughtOnly + " costs " + item[goods.cost].toString() + ", not " +
            (worth / held).rounded(priceDecimals).toString()};
}

} // namespace

int count(const Diary& diary, const QString& firstWord) {
    return std::ranges::count_if(diary, [&](const QStringList& words) { return words[0] == firstWord; });
}

void installWitness(db::Database& database) {
    database.ensureTable(witness);
    for (const Kind* kind : kinds)
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            watch(database, *kind, event);
    // Each line as it is written and taken away, so that a line that a save adds is known by its identity.
    // Of a numbered line, also its number and group as it is written and renumbered, so that the order is followed,
    // and of a work line the key under which its materials stand, with slashes between, since a copy drops trailing
    // blanks.
    for (const auto& [table, lines] : linesOf()) {
        const db::View& view = *lines.view;
        const db::Column* key = nullptr;
        for (const db::View* subLines : lines.kind->lines)
            if (subLines->lineGroup && subLines != &view && &view == lines.kind->lines.front())
                key = view.table.findColumn(subLines->lineGroup->name());
        for (const QString event : {"INSERT", "DELETE", "UPDATE"}) {
            if (event == "UPDATE" && !view.lineNumber)
                continue;
            const QString name = QString("witness_%1_%2").arg(event, table);
            const QString row = event == "DELETE" ? "OLD" : "NEW";
            QString place = "''";
            if (view.lineNumber && event != "DELETE") {
                const auto text = [&](const db::Column* field) {
                    return field ? QString("CAST(%1.%2 AS TEXT)").arg(row, field->name()) : QString("''");
                };
                place = text(view.lineNumber) + " || '/' || " + text(view.lineGroup) + " || '/' || " + text(key);
            }
            const QString record = QString("INSERT INTO witness (event, document, number, mark) VALUES ('%1', "
                                           "'%2 ' || %3.row_id, %3.%4, %5);")
                                       .arg(event == "INSERT"   ? "LINE+"
                                            : event == "DELETE" ? "LINE-"
                                                                : "LINE=",
                                            table, row, lines.link->name(), place);
            if (test::onPostgres()) {
                test::executeSql(database, "CREATE FUNCTION " + name +
                                               "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " + record +
                                               " RETURN NULL; END $$");
            }
            QString on = event;
            if (event == "UPDATE") {
                on += " OF " + view.lineNumber->name();
                for (const db::Column* field : {view.lineGroup, key})
                    if (field)
                        on += ", " + field->name();
            }
            test::executeSql(database, QString("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW %4")
                                           .arg(name, on, table,
                                                test::onPostgres() ? "EXECUTE FUNCTION " + name + "()"
                                                                   : "BEGIN " + record + " END"));
        }
    }
    // The first line of each receipt at the counter as it is made, before any edit: the sale and what it settled.
    const QString received = "INSERT INTO witness (event, document, number, mark) VALUES ('RECEIVED', NEW.cashino, "
                             "NEW.tradeno, CAST(NEW.tpay AS TEXT));";
    if (test::onPostgres()) {
        test::executeSql(database, "CREATE FUNCTION witness_received() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                                       received + " RETURN NULL; END $$");
        test::executeSql(database, "CREATE TRIGGER witness_received AFTER INSERT ON cashtra FOR EACH ROW "
                                   "EXECUTE FUNCTION witness_received()");
    } else {
        test::executeSql(database, "CREATE TRIGGER witness_received AFTER INSERT ON cashtra FOR EACH ROW BEGIN " +
                                       received + " END");
    }
    // Each step of the stock of the item whose average cost is audited.
    const QString record = QString("INSERT INTO witness (event, document, number, mark) VALUES ('STOCK', 'goods', "
                                   "CAST(OLD.quantity AS TEXT), CAST(NEW.quantity AS TEXT));");
    const QString only = QString("trim(NEW.goodno) = '%1'").arg(boughtOnly);
    if (test::onPostgres()) {
        test::executeSql(database, "CREATE FUNCTION witness_stock() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                                       record + " RETURN NULL; END $$");
        test::executeSql(database,
                         "CREATE TRIGGER witness_stock AFTER UPDATE OF quantity ON goods FOR EACH ROW WHEN (" + only +
                             ") EXECUTE FUNCTION witness_stock()");
    } else {
        test::executeSql(database, "CREATE TRIGGER witness_stock AFTER UPDATE OF quantity ON goods FOR EACH ROW WHEN " +
                                       only + " BEGIN " + record + " END");
    }
}

Merged merged(db::Database& database, const Diary& diaries) {
    const db::Transaction stillness(database);
    return Audit(database, diaries).merged;
}

QStringList audit(db::Database& database, const Diary& diaries) {
    const db::Transaction stillness(database); // a server may yet be committing for a clerk who was killed
    test::StockTaking opening;
    for (const db::Row& row : tradingFirm()) {
        if (row.table().has(st::goods.quantity))
            opening.items[row[st::goods.goodno]] += row[st::goods.quantity];
        if (row.table().has(st::dgoods.quantity))
            opening.warehouses[row[st::dgoods.stno] + u'/' + row[st::dgoods.goodno]] += row[st::dgoods.quantity];
    }
    return Audit(database, diaries).found + test::discrepancies(database) +
           test::tradingDiscrepancies(database, opening) + costDiscrepancies(database);
}

} // namespace stress
