#include "runtime/posting.h"

#include "runtime/field_names.h"
#include "runtime/line_keys.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

/// Properties of the header's buffer, for a save whose commit got no answer: the server may have completed it, and
/// saving again would then store the document twice, or an edit's new lines twice. They are the number that the save
/// sent, whatever the clerk types since; the identity of the header that it wrote; and the lines that it inserted, as
/// "<place of the line table>:<identity>".
constexpr auto unconfirmedNumber = "unconfirmedNumber";
constexpr auto unconfirmedHeader = "unconfirmedHeader";
constexpr auto unconfirmedLines = "unconfirmedLines";
/// Of an entry whose document another workstation deleted: the number under which the next save stores it again.
constexpr auto keptNumber = "keptNumber";

void forgetUnconfirmed(db::Record& header) {
    for (const char* unconfirmed : {unconfirmedNumber, unconfirmedHeader, unconfirmedLines})
        header.setProperty(unconfirmed, {});
}

const Document* pointerTo(const std::optional<Document>& document) {
    return document ? &*document : nullptr;
}

Document asTyped(const db::Record& header, const std::vector<db::Buffer*>& lines) {
    Document typed{header.current()};
    for (const db::Buffer* buffer : lines)
        typed.lines[&buffer->table()] = buffer->rows();
    return typed;
}

QString objection(const Posting& posting, const Document& typed, const std::optional<Document>& stored) {
    const bool gone = typed.header.id() != 0 && !stored; // which fails the save, whatever else is wrong with it
    return posting.checkSave && !gone ? posting.checkSave(typed, pointerTo(stored)) : QString();
}

/// What reading the lines just written gives: the engines keep a number at the scale of its field, and a time to the
/// second.
db::Rows asStored(db::Rows lines) {
    for (db::Row& line : lines) {
        for (const db::Column& field : line.table().columns()) {
            if (field.type() == db::Type::Number || field.type() == db::Type::Integer) {
                const Decimal number = line.value(field).number();
                line.setValue(field, Decimal::fromUnits(number.toUnits(field.scale()), field.scale()));
            } else if (field.type() == db::Type::DateTime) {
                line.setValue(field, field.fitted(line.value(field)));
            }
        }
    }
    return lines;
}

/// `sent` is the number that the save sent, `written` the identity of its header and `inserted` the lines it inserted.
/// `written` is 0 where nothing would tell that save apart: an edit that inserted no line, which stores nothing twice.
void commitNoting(db::Transaction& transaction, db::Record& header, const QString& sent, db::RowId written,
                  const QStringList& inserted) {
    try {
        transaction.commit();
    } catch (const db::Unanswered&) {
        // Only a server that was sent the commit may have made it.
        if (written == 0)
            throw;
        header.setProperty(unconfirmedNumber, sent);
        header.setProperty(unconfirmedHeader, written);
        header.setProperty(unconfirmedLines, inserted);
        QObject::connect(
            &header, &db::Buffer::reshaped, &header, [&header] { forgetUnconfirmed(header); },
            Qt::SingleShotConnection);
        throw;
    }
}

/// The header that an earlier save of this entry has stored without hearing of it. It is that save's own only where
/// the header it wrote bears the number that it sent, and each line that it inserted is stored under that number:
/// after a restore, the identities that the lost commit drew, and a number that it drew, may have gone to another
/// document. Only a definite answer forgets the earlier save.
std::optional<db::Row> storedUnawares(db::Record& header, const db::Text& number, const db::Columns& links) {
    const db::RowId written = header.property(unconfirmedHeader).toLongLong();
    if (written == 0)
        return std::nullopt;
    const QString sent = header.property(unconfirmedNumber).toString();
    const QStringList inserted = header.property(unconfirmedLines).toStringList();
    const db::Transaction awaitThatCommit(database());
    const auto bearsTheNumber = [&](const db::Table& table, db::RowId id, const db::Column& field) {
        db::Row row(table);
        row.setId(id);
        const std::optional<db::Row> found = database().reread(row);
        return found && found->value(field) == Value(sent) ? found : std::nullopt;
    };
    const auto ownLine = [&](const QString& line) {
        const auto place = static_cast<size_t>(line.section(u':', 0, 0).toUInt());
        return place < links.size() &&
               bearsTheNumber(links[place].get().table(), line.section(u':', 1).toLongLong(), links[place]);
    };
    std::optional<db::Row> found = bearsTheNumber(number.table(), written, number);
    if (found && std::ranges::all_of(inserted, ownLine))
        return found;
    forgetUnconfirmed(header); // the server did not make it
    return std::nullopt;
}

void showStored(db::Record& header, const std::vector<db::Buffer*>& lines, const db::Row& stored, const QString& key) {
    for (db::Buffer* buffer : lines)
        buffer->requery({key});
    header.load({stored});
}

/// The clash in the clerk's words. `line` names the row that clashed ("第 3 項"), or is empty for a whole record.
QString toldOf(const db::Clash& clash, const QString& line) {
    const auto stored = [&] {
        const QString text = clash.stored.toString().trimmed();
        return text.isEmpty() ? QString("空白") : "「" + text + "」";
    };
    switch (clash.kind) {
    case db::Clash::Changed:
        return QString("另一工作站已將%1%2改為%3").arg(line, fieldName(*clash.field), stored());
    case db::Clash::DeletedThere:
        return QString("另一工作站已刪除%1,此處卻修改了它").arg(line.isEmpty() ? QString("此資料") : line);
    case db::Clash::ChangedThere:
        return QString("另一工作站已將%1%2改為%3,此處卻刪除了它").arg(line, fieldName(*clash.field), stored());
    case db::Clash::Order:
        if (!line.isEmpty())
            return QString("另一工作站也移動了%1,兩處的位置無法並存").arg(line);
        return QString("另一工作站已在同一處插入或移動了項次");
    }
    return {};
}

QString itemNamed(const Decimal& number) {
    return number.isZero() ? QString() : QString("第 %1 項").arg(number.toString());
}

/// Each clash a line, and that saving again stores the entry as the screen now shows it.
QString andSaveAgain(const QStringList& what) {
    return what.join(";\n") + "。\n再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留";
}

db::Buffer* bufferOf(const std::vector<db::Buffer*>& lines, const db::Table& table) {
    const auto found =
        std::ranges::find_if(lines, [&](const db::Buffer* buffer) { return &buffer->table() == &table; });
    return found == lines.end() ? nullptr : *found;
}

/// "第 3 項" for the line whose key is `key`, as this entry or the stored document numbers it.
QString lineNamed(const Value& key, const Posting::SubLines& part, const Document& stored,
                  const std::vector<db::Buffer*>& buffers) {
    const db::Buffer* lines = bufferOf(buffers, part.lineKey.table());
    const db::Column* number = lines && lines->view() ? lines->view()->lineNumber : nullptr;
    if (!number)
        return "一項";
    for (const db::Rows* rows : {&lines->rows(), &lines->original(), &stored.linesIn(part.lineKey.table())})
        for (const db::Row& line : *rows)
            if (line.value(part.lineKey) == key)
                return QString("第 %1 項").arg(line.value(*number).number().toString());
    return "一項";
}

/// The line that a clash names, as the clerk knows it now: by the number that the screen shows ("第 3 項"), or, where
/// it is no longer shown, by its number as read; by the kind's own words where its lines show no number.
QString lineOf(const Posting& posting, const db::Buffer& buffer, const db::Clash& clash, const Document& stored) {
    const auto byIdentity = [&](const db::Rows& rows) -> const db::Row* {
        const auto found = std::ranges::find_if(rows, [&](const db::Row& row) { return row.id() == clash.row; });
        return found == rows.end() ? nullptr : &*found;
    };
    const db::Row* shown = clash.row == 0 ? nullptr : byIdentity(buffer.rows());
    const db::Column* number = buffer.view() ? buffer.view()->lineNumber : nullptr;
    if (number)
        return itemNamed(shown ? shown->value(*number).number() : clash.line);
    const db::Row* line = shown ? shown : byIdentity(stored.linesIn(buffer.table()));
    if (!line)
        line = byIdentity(buffer.original());
    return line && posting.namesLine ? posting.namesLine(*line) : QString("一項");
}

/// Every clash that the buffers found, in the clerk's words: a sub-line as one of its line's, "第 3 項的第 1 項細項".
/// `clashes` holds the header's, then those of each buffer of lines.
QStringList clashesIn(const Posting& posting, const Document& stored,
                      const std::vector<std::vector<db::Clash>>& clashes, const std::vector<db::Buffer*>& lines) {
    QStringList told;
    for (const db::Clash& clash : clashes.front())
        told << toldOf(clash, {});
    for (size_t i = 0; i < lines.size(); ++i) {
        const db::Buffer* buffer = lines[i];
        const auto part = std::ranges::find_if(posting.subLines, [&](const Posting::SubLines& sub) {
            return &sub.subLineKey.table() == &buffer->table();
        });
        for (const db::Clash& clash : clashes[1 + i]) {
            // An order clash names a line only where both placed it.
            const bool named = clash.kind != db::Clash::Order || clash.row != 0 || !clash.line.isZero();
            QString line = named ? lineOf(posting, *buffer, clash, stored) : QString();
            if (part != posting.subLines.end() && named)
                line = lineNamed(clash.group, *part, stored, lines) + "的" + (line.isEmpty() ? "一項" : line) + "細項";
            else if (part != posting.subLines.end())
                line = "細項";
            told << toldOf(clash, line);
        }
    }
    return told;
}

/// Of a buffer, which of its rows as edited differ from the rows as read in another field than their place.
class ChangedHere {
public:
    explicit ChangedHere(const db::Buffer& buffer) : m_number(buffer.view() ? buffer.view()->lineNumber : nullptr) {
        for (const db::Row& row : buffer.original())
            m_read.emplace(row.id(), &row);
    }
    bool operator()(const db::Row& row) const {
        const auto read = m_read.find(row.id());
        if (row.id() == 0 || read == m_read.end())
            return true;
        for (const db::Column& field : row.table().columns())
            if (&field != m_number && !db::identical(read->second->value(field), row.value(field)))
                return true;
        return false;
    }

private:
    const db::Column* m_number;
    std::unordered_map<db::RowId, const db::Row*> m_read;
};

/// Drops the sub-lines of `document` whose line it no longer has. One that this entry changed under a line deleted
/// there, or that another changed or added under a line deleted here, is a clash: the key of each such line is given.
std::vector<Value> dropOrphans(Document& document, const Document& stored, const Posting::SubLines& part,
                               const std::vector<db::Buffer*>& buffers) {
    const db::Buffer* subLines = bufferOf(buffers, part.subLineKey.table());
    std::set<Value> alive;
    for (const db::Row& line : document.linesIn(part.lineKey.table()))
        alive.insert(line.value(part.lineKey));
    std::unordered_map<db::RowId, const db::Row*> storedRows;
    for (const db::Row& row : stored.linesIn(part.subLineKey.table()))
        storedRows.emplace(row.id(), &row);
    std::unordered_map<db::RowId, const db::Row*> readRows;
    if (subLines)
        for (const db::Row& row : subLines->original())
            readRows.emplace(row.id(), &row);
    db::Rows& rows = document.linesIn(part.subLineKey.table());
    std::set<Value> clashes;
    std::erase_if(rows, [&](const db::Row& row) {
        if (alive.contains(row.value(part.subLineKey)))
            return false;
        const auto now = storedRows.find(row.id());
        const bool changedHere = now == storedRows.end() || !db::sameValues(*now->second, row);
        const auto read = readRows.find(row.id());
        const bool changedThere =
            now != storedRows.end() && (read == readRows.end() || !db::sameValues(*read->second, *now->second));
        if (changedHere || changedThere)
            clashes.insert(row.value(part.subLineKey));
        return true;
    });
    return {clashes.begin(), clashes.end()};
}

/// Moves the keys that the rebased entry's new rows drew, those above `read`, past the keys that `stored` holds, in
/// the buffers themselves: the entry then shows each key once, and its counter past them.
void moveDrawnKeys(const LineKeys& keys, const Document& stored, db::Record& header,
                   const std::vector<db::Buffer*>& lines, int read, int drawn) {
    Document entry{header.current()};
    for (const db::Buffer* buffer : lines)
        entry.lines[&buffer->table()] = buffer->rows();
    for (const db::Integer& key : keys.keys)
        if (!entry.lines.contains(&key.table()))
            entry.lines[&key.table()] = {};
    keys.moveAhead(entry, stored, read, drawn);
    header.set(keys.counter, entry.header[keys.counter]);
    for (db::Buffer* buffer : lines) {
        const db::Rows& moved = entry.linesIn(buffer->table());
        for (const db::Integer& key : keys.keys) {
            if (&key.table() != &buffer->table())
                continue;
            for (int row = 0; row < buffer->size(); ++row)
                if (buffer->at(row)[key] != moved[row][key])
                    buffer->set(row, key, moved[row][key]);
        }
    }
}

/// After a refusal, every buffer takes this entry's changes laid onto what is stored now, this entry's way where the
/// two clash, and what is stored becomes its reading. A line that another deleted comes back, under its identity, with
/// every sub-line that the entry shows under it, where the line or one of them was changed here; sub-lines whose line
/// is gone go. The keys that the entry's new lines drew move past those stored.
void rebaseOnto(const Posting& posting, const Document& stored, db::Record& header,
                const std::vector<db::Buffer*>& lines) {
    const auto counterOf = [&](const db::Row& row) { return posting.drawnKeys ? row[posting.drawnKeys->counter] : 0; };
    const int read = header.original().empty() ? 0 : counterOf(header.original().front());
    const int drawn = counterOf(header.current());

    std::map<const db::Table*, std::pair<const db::Column*, std::set<Value>>> back; // the keys of lines that come back
    for (const Posting::SubLines& part : posting.subLines) {
        const db::Buffer* lineRows = bufferOf(lines, part.lineKey.table());
        const db::Buffer* subLineRows = bufferOf(lines, part.subLineKey.table());
        if (!lineRows || !subLineRows)
            continue;
        std::set<db::RowId> storedNow;
        for (const db::Row& line : stored.linesIn(part.lineKey.table()))
            storedNow.insert(line.id());
        std::set<Value> changed;
        const ChangedHere lineChanged(*lineRows);
        const ChangedHere subLineChanged(*subLineRows);
        for (const db::Row& line : lineRows->rows())
            if (line.id() != 0 && !storedNow.contains(line.id()) && lineChanged(line))
                changed.insert(line.value(part.lineKey));
        for (const db::Row& subLine : subLineRows->rows())
            if (subLineChanged(subLine))
                changed.insert(subLine.value(part.subLineKey));
        auto& lineKeys = back[&part.lineKey.table()];
        auto& subLineKeys = back[&part.subLineKey.table()];
        lineKeys.first = &part.lineKey;
        subLineKeys.first = &part.subLineKey;
        for (const db::Row& line : lineRows->rows())
            if (line.id() != 0 && !storedNow.contains(line.id()) && changed.contains(line.value(part.lineKey))) {
                lineKeys.second.insert(line.value(part.lineKey));
                subLineKeys.second.insert(line.value(part.lineKey));
            }
    }
    header.rebase({stored.header});
    for (db::Buffer* buffer : lines) {
        const auto keys = back.find(&buffer->table());
        const ChangedHere changedHere(*buffer);
        buffer->rebase(stored.linesIn(buffer->table()), [&](const db::Row& asRead, const db::Row& edited) {
            return (keys != back.end() && keys->second.second.contains(asRead.value(*keys->second.first))) ||
                   changedHere(edited);
        });
    }
    for (const Posting::SubLines& part : posting.subLines) {
        db::Buffer* lineRows = bufferOf(lines, part.lineKey.table());
        db::Buffer* subLineRows = bufferOf(lines, part.subLineKey.table());
        if (!lineRows || !subLineRows)
            continue;
        std::set<Value> alive;
        for (const db::Row& line : lineRows->rows())
            alive.insert(line.value(part.lineKey));
        subLineRows->removeIf([&](const db::Row& row) { return !alive.contains(row.value(part.subLineKey)); });
    }
    if (posting.drawnKeys)
        moveDrawnKeys(*posting.drawnKeys, stored, header, lines, read, drawn);
}

/// The groups of each buffer of sub-lines are the lines that this entry read, also those that had none.
void tellLinesRead(const Posting& posting, const std::vector<db::Buffer*>& lines) {
    for (const Posting::SubLines& part : posting.subLines) {
        const db::Buffer* lineRows = bufferOf(lines, part.lineKey.table());
        db::Buffer* subLineRows = bufferOf(lines, part.subLineKey.table());
        if (!lineRows || !subLineRows)
            continue;
        std::set<Value> read;
        for (const db::Row& line : lineRows->original())
            read.insert(line.value(part.lineKey));
        subLineRows->setGroupsRead(std::move(read));
    }
}

// Laying this entry onto what is stored, and checking it.

/// The document that a save stores in the place of `stored`: what is stored now with this entry's changes laid onto
/// it, header and lines each by its identity. Where a buffer's rows clash with what is stored, its flag in `standing`
/// (one for the header, one for each buffer of lines) is false, and its rows are laid this entry's way, so that what
/// else clashes can still be found.
Document laidOnto(const Document& stored, const db::Record& header, const std::vector<db::Buffer*>& lines,
                  std::vector<bool>& standing) {
    standing.assign(1 + lines.size(), true);
    const auto lay = [&](const db::Buffer& buffer, const db::Rows& rows, size_t flag) {
        if (std::optional<db::Rows> laid = buffer.laidOnto(rows))
            return std::move(*laid);
        standing[flag] = false;
        return buffer.laidOntoAsHere(rows);
    };
    db::Rows top = lay(header, {stored.header}, 0);
    Document document{top.empty() ? stored.header : std::move(top.front())};
    for (size_t i = 0; i < lines.size(); ++i)
        document.lines[&lines[i]->table()] = lay(*lines[i], stored.linesIn(lines[i]->table()), 1 + i);
    return document;
}

/// Whether what another workstation has stored since this entry was read leaves its changes standing, header and lines
/// alike (see db::Buffer::stillAsRead). Each flag tells it of one buffer. `without` gives the document as the save
/// would store it had that buffer changed no field of a stored row.
void stillAsRead(const Document& stored, const Document& document, const db::Record& header,
                 const std::vector<db::Buffer*>& lines, const std::function<Document(const db::Buffer&)>& without,
                 const std::function<db::Row(const db::Row&)>& asSaved, std::vector<bool>& standing) {
    size_t flag = 0;
    const auto check = [&](const db::Buffer& buffer, const auto& part) {
        const size_t at = flag++;
        if (!buffer.keepsOriginal())
            return;
        const Document other = without(buffer);
        if (!buffer.stillAsRead(part(stored), part(document), part(other), asSaved))
            standing[at] = false;
    };
    check(header, [](const Document& in) { return db::Rows{in.header}; });
    for (const db::Buffer* buffer : lines)
        check(*buffer, [buffer](const Document& in) { return in.linesIn(buffer->table()); });
}

/// The flags of saveFailed for a save that no write was made of: a conflict in the buffers whose flag is false.
std::vector<bool> unwritten(const Posting& posting, const std::vector<db::Buffer*>& lines,
                            const std::vector<bool>& standing) {
    std::vector<bool> written(1 + posting.lineLinks.size() + posting.effects.size(), true);
    written.front() = standing.front();
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t link = 0; link < posting.lineLinks.size(); ++link) {
            if (&posting.lineLinks[link].get().table() == &lines[i]->table())
                written[1 + link] = standing[1 + i];
        }
    }
    return written;
}

/// Sets each line's link to the number, lets the kind make what was typed into what is stored, works out its figures
/// but for those `kept`, and lets the kind take from them what its lines hold of them.
void completed(const Posting& posting, Document& typed, const Document* stored, const QString& key,
               const Figures::Kept& kept) {
    for (const db::Column& link : posting.lineLinks) {
        for (db::Row& line : typed.linesIn(link.table()))
            line.setValue(link, key);
    }
    if (posting.complete)
        posting.complete(typed, stored);
    if (posting.figures)
        posting.figures->workOut(typed, kept);
    if (posting.fromFigures)
        posting.fromFigures(typed);
}

/// What laying this entry onto the stored document and checking it found.
struct Laying {
    Document document; ///< what the save stores, completed
    /// Of the header and each buffer of lines, whether its changes stand beside what another has stored.
    std::vector<bool> standing;
    /// The lines whose sub-lines one side changed while the other deleted the line.
    std::vector<std::pair<const Posting::SubLines*, Value>> orphans;
    QString objection;  ///< why the kind refuses the document as laid, where it does
    Figures::Kept kept; ///< of each figure, the value that the save keeps, or nothing where it is worked out
    std::vector<db::Clash> figureClashes; ///< figures typed over here and there to different values
    QStringList notAddingUp;              ///< figures typed over here that no longer add up to what is stored
};

/// Under the lock: this entry's changes laid onto the document as stored now, and whether they still stand beside what
/// another workstation has stored since the reading (see db::Buffer::laidOnto and stillAsRead).
Laying layAndCheck(const Posting& posting, const Document& before, const db::Record& header,
                   const std::vector<db::Buffer*>& lines, const QString& key) {
    std::vector<bool> standing;
    Document laidDocument = laidOnto(before, header, lines, standing);
    Laying laying{std::move(laidDocument), std::move(standing)};
    const Document entry = asTyped(header, lines);
    if (posting.figures) {
        std::vector<Figures::Clash> clashes;
        laying.kept = posting.figures->keptOnMerge(header.original().front(), before, entry, &clashes);
        for (const auto& [figure, stored] : clashes)
            laying.figureClashes.push_back(
                {db::Clash::Changed, {}, figure->field, Value(stored), {}, before.header.id()});
        if (!clashes.empty())
            laying.standing.front() = false;
        posting.figures->workOut(laying.document, laying.kept);
    }
    for (const Posting::SubLines& part : posting.subLines) {
        for (const Value& line : dropOrphans(laying.document, before, part, lines)) {
            laying.orphans.emplace_back(&part, line);
            for (size_t i = 0; i < lines.size(); ++i)
                if (&lines[i]->table() == &part.subLineKey.table())
                    laying.standing[1 + i] = false;
        }
    }
    if (std::ranges::count(laying.standing, false) == 0)
        if (QString why = objection(posting, laying.document, before); !why.isEmpty()) {
            laying.objection = std::move(why);
            return laying;
        }
    // What the save works out (line numbers, totals, copies of header fields) is no change of this entry's: a field
    // changed here counts where what was typed in its buffer makes a difference to what is stored.
    const Document laid = laying.document;
    completed(posting, laying.document, &before, key, laying.kept);
    if (posting.figures)
        laying.notAddingUp =
            posting.figures->noLongerAddingUp(header.original().front(), entry, laying.document, laying.kept);
    const auto without = [&](const db::Buffer& buffer) {
        Document other = laid;
        if (&buffer == &header)
            other.header = header.shapeOnto({before.header}).front();
        else
            other.lines[&buffer.table()] = buffer.shapeOnto(before.linesIn(buffer.table()));
        completed(posting, other, &before, key, laying.kept);
        // A worked-out figure is no change of this entry's, whatever it is worked out from: the save stores it as
        // the merged document gives it, had this entry typed anything or not.
        if (posting.figures && &buffer == &header)
            for (const Figure& figure : *posting.figures)
                other.header.set(*figure.field, laying.document.header[*figure.field]);
        return other;
    };
    // What the save makes of a stored line that it keeps, as a line deleted here whose other fields are asked.
    const auto asSaved = [&](const db::Row& line) {
        Document other = laid;
        db::Rows& rows = other.lines[&line.table()];
        rows.push_back(line);
        completed(posting, other, &before, key, laying.kept);
        const auto found = std::ranges::find_if(rows, [&](const db::Row& row) { return row.id() == line.id(); });
        return found == rows.end() ? line : *found;
    };
    stillAsRead(before, laying.document, header, lines, without, asSaved, laying.standing);
    return laying;
}

// Writing.

/// Tries every write, so that the message can tell which of them failed. Each row is written by its identity, and only
/// in the fields that differ from what is stored.
std::vector<bool> write(db::Transaction& transaction, const Posting& posting, Document& document,
                        const std::optional<Document>& stored, QStringList& inserted) {
    std::vector<bool> written;
    const auto attempt = [&](const std::function<void()>& writes) { written.push_back(transaction.attempt(writes)); };
    attempt([&] {
        if (stored)
            transaction.update(stored->header, document.header);
        else
            document.header.setId(transaction.insert(document.header));
    });
    for (size_t place = 0; place < posting.lineLinks.size(); ++place) {
        const db::Column& link = posting.lineLinks[place];
        attempt([&] {
            db::Rows& lines = document.linesIn(link.table());
            if (stored) {
                std::vector<size_t> added;
                for (size_t i = 0; i < lines.size(); ++i)
                    if (lines[i].id() == 0)
                        added.push_back(i);
                db::replaceRows(transaction, stored->linesIn(link.table()), lines);
                for (const size_t i : added)
                    inserted << QString("%1:%2").arg(place).arg(lines[i].id());
                return;
            }
            // Lines that a number left behind do not join a new document.
            transaction.removeAll(link.table(), link == document.header[posting.number]);
            for (db::Row& line : lines) {
                line.setId(transaction.insert(line));
                inserted << QString("%1:%2").arg(place).arg(line.id());
            }
        });
    }
    std::vector<int> writesToLines;
    for (const db::Column& link : posting.lineLinks)
        writesToLines.push_back(transaction.writesTo(link.table()));
    for (const Effect& effect : posting.effects) {
        attempt([&] {
            if (stored)
                effect(transaction, *stored, Direction::Reverse);
            effect(transaction, document, Direction::Apply);
        });
    }
    for (size_t i = 0; i < posting.lineLinks.size(); ++i) {
        if (transaction.writesTo(posting.lineLinks[i].get().table()) != writesToLines[i])
            document.lines.erase(
                &posting.lineLinks[i].get().table()); // to be read back, as an effect has written there
    }
    return written;
}

/// The lines of a buffer as they are stored now: those just written, unless an effect wrote to their table after them
/// or their view would read them otherwise.
db::Rows storedLinesOf(const db::Buffer& buffer, const Document& written, const QString& key) {
    const auto lines = written.lines.find(&buffer.table());
    if (lines != written.lines.end() && buffer.view()->readsAs({key}, lines->second))
        return asStored(lines->second);
    return database().rows(buffer.view()->query({key}));
}

/// Writes the document laid onto `before` (or new), commits, and shows what is stored.
Outcome writeAndCommit(db::Transaction& transaction, const Posting& posting, Document& document,
                       const std::optional<Document>& before, db::Record& header, const std::vector<db::Buffer*>& lines,
                       bool isNew) {
    const QString key = document.header[posting.number];
    QStringList inserted;
    const std::vector<bool> written = write(transaction, posting, document, before, inserted);
    if (std::ranges::count(written, false) > 0)
        return Outcome::failed(posting.saveFailed(written));
    std::vector<db::Rows> storedLines;
    for (const db::Buffer* buffer : lines)
        storedLines.push_back(storedLinesOf(*buffer, document, key));
    commitNoting(transaction, header, key, isNew || !inserted.isEmpty() ? document.header.id() : 0, inserted);

    header.load({document.header});
    Outcome done;
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i]->load(std::move(storedLines[i]));
        done.shown.push_back(lines[i]);
    }
    return done;
}

// What follows a refusal.

/// A save refused for what another workstation stored: what is stored then, the flags of the writes for saveFailed,
/// and the lines whose sub-lines clashed with the line's delete.
struct Refusal {
    Document stored;
    std::vector<bool> written;
    std::vector<std::pair<const Posting::SubLines*, Value>> orphans;
    Figures::Kept kept;
    std::vector<db::Clash> figureClashes;
};

/// The first sentence of a refusal, told of the writes that clashed: no write was made.
QString refusedSaying(const Posting& posting, const std::vector<bool>& written) {
    return posting.saveRefused.isEmpty() ? posting.saveFailed(written) : posting.saveRefused;
}

/// What the screen tells of the figures that this entry typed over and that no longer add up.
QString notAddingUp(const QStringList& figures) {
    return figures.join(";\n") + "。";
}

/// What follows a refusal: the entry is rebased onto what is stored (rebaseOnto), and the clerk is told every clash,
/// each line by the number that the screen shows after the rebase.
Outcome refuseAndRebase(const Posting& posting, const Refusal& refusal, db::Record& header,
                        const std::vector<db::Buffer*>& lines) {
    std::vector<std::vector<db::Clash>> clashes{header.clashes()};
    std::ranges::copy(refusal.figureClashes, std::back_inserter(clashes.front()));
    for (const db::Buffer* buffer : lines)
        clashes.push_back(buffer->clashes());
    const Document entry = asTyped(header, lines);
    const db::Row asRead = header.original().front();
    rebaseOnto(posting, refusal.stored, header, lines);
    QStringList figures;
    if (posting.figures) {
        // The figures that the next save stores, worked out from what the screen now shows.
        Document shown = asTyped(header, lines);
        posting.figures->workOut(shown, refusal.kept);
        header.edit(0, [&](db::Row& row) {
            for (const Figure& figure : *posting.figures)
                row.set(*figure.field, shown.header[*figure.field]);
        });
        figures = posting.figures->noLongerAddingUp(asRead, entry, shown, refusal.kept);
    }
    for (db::Buffer* buffer : lines)
        for (const db::Column& number : posting.numberedFromOne)
            if (&number.table() == &buffer->table())
                for (int row = 0; row < buffer->size(); ++row)
                    if (buffer->at(row).value(number).number() != row + 1)
                        buffer->setValue(row, number, Decimal(row + 1));
    QStringList told = clashesIn(posting, refusal.stored, clashes, lines);
    for (const auto& [part, line] : refusal.orphans)
        told << QString("%1已被一處刪除,另一處卻修改了它的細項").arg(lineNamed(line, *part, refusal.stored, lines));
    QString message = refusedSaying(posting, refusal.written) + "\n" + andSaveAgain(told);
    if (!figures.isEmpty())
        message += "\n" + notAddingUp(figures);
    return Outcome::refused(message);
}

} // namespace

std::optional<Document> Posting::stored(const db::Row& header) const {
    const std::optional<db::Row> current = header.id() == 0 ? std::nullopt : database().reread(header);
    // After a restore, the identity that a screen still holds may be another document's.
    if (!current || (*current)[number] != header[number])
        return std::nullopt;
    Document document{*current};
    for (const db::Column& link : lineLinks)
        document.lines[&link.table()] = database().rows(db::from(link.table()).where(link == (*current)[number]));
    return document;
}

Outcome Posting::save(db::Record& header, const std::vector<db::Buffer*>& lines) const {
    const bool isNew = !header.isStored();
    const bool drawsNumber = isNew && numbering && !numbering->isTyped() && !header.property(keptNumber).isValid();
    if (const std::optional<db::Row> found = storedUnawares(header, number, lineLinks)) {
        showStored(header, lines, *found, (*found)[number]);
        return {Outcome::Done, "S斷線前的存檔其實已完成,單號 " + header[number] + ";其後若有修改,並未存入"};
    }
    if (!drawsNumber && !noNumber.isEmpty() && header[number].trimmed().isEmpty())
        return Outcome::refused(noNumber);
    if (const QString why = objection(*this, asTyped(header, lines), stored(header.current())); !why.isEmpty())
        return Outcome::refused(why);
    if (drawsNumber) {
        QString drawn;
        do
            drawn = numbering->take(date ? header[*date] : QDate());
        while (numberUsed && numberUsed(drawn));
        header.set(number, drawn);
    }
    Document document = asTyped(header, lines);
    const QString key = document.header[number];
    tellLinesRead(*this, lines);

    // A refusal for what another workstation stored is followed, once the transaction has ended, by the rebase.
    std::optional<Refusal> refusal;
    bool deletedThere = false;
    QStringList figuresTold; // that no longer add up, of a save laid onto what another stored
    Outcome outcome = [&]() -> Outcome {
        db::Transaction transaction(database());
        const std::optional<Document> before = stored(document.header);
        if (isNew &&
            (database().exists(db::from(number.table()).where(number == key)) || (numberUsed && numberUsed(key))))
            return Outcome::refused(numberTaken);
        if (!isNew && !before) {
            std::vector<bool> written(1 + lineLinks.size() + effects.size(), true);
            written.front() = false;
            deletedThere = true;
            return Outcome::refused(refusedSaying(*this, written) + "\n" +
                                    QString("另一工作站已刪除單號 %1。\n再按 F3 即以此畫面所見重新存入").arg(key));
        }
        if (before) {
            // An edit is laid onto the document as stored now, so that what another workstation has stored since stays.
            Laying laying = layAndCheck(*this, *before, header, lines, key);
            if (!laying.objection.isEmpty())
                return Outcome::refused(laying.objection);
            if (std::ranges::count(laying.standing, false) > 0) {
                refusal = Refusal{*before, unwritten(*this, lines, laying.standing), std::move(laying.orphans),
                                  std::move(laying.kept), std::move(laying.figureClashes)};
                return {};
            }
            document = std::move(laying.document);
            figuresTold = std::move(laying.notAddingUp);
        } else {
            if (const QString why = objection(*this, document, before); !why.isEmpty())
                return Outcome::refused(why);
            completed(*this, document, nullptr, key, figures ? figures->typedOverIn(document) : Figures::Kept());
        }
        document.replaces = before.has_value();
        return writeAndCommit(transaction, *this, document, before, header, lines, isNew);
    }();
    if (outcome && !figuresTold.isEmpty())
        outcome.message = "W存檔完成;另一工作站同時修改了明細:" + notAddingUp(figuresTold);
    if (deletedThere) {
        // The entry comes in whole as a new document, under the number that it shows.
        header.becomeNew();
        for (db::Buffer* buffer : lines)
            buffer->becomeNew();
        header.setProperty(keptNumber, key);
        QObject::connect(
            &header, &db::Buffer::reshaped, &header, [&header] { header.setProperty(keptNumber, {}); },
            Qt::SingleShotConnection);
    } else if (refusal) {
        return refuseAndRebase(*this, *refusal, header, lines);
    }
    return outcome;
}

Outcome Posting::erase(const db::Row& header) const {
    db::Transaction transaction(database());
    const std::optional<Document> document = stored(header);
    if (!document)
        return {};
    if (const QString why = checkErase ? checkErase(*document) : QString(); !why.isEmpty())
        return Outcome::refused(why);

    const bool erased = transaction.attempt([&] {
        transaction.remove(document->header);
        for (const db::Column& link : lineLinks)
            transaction.removeAll(link.table(), link == document->header[number]);
        for (const Effect& effect : effects)
            effect(transaction, *document, Direction::Reverse);
    });
    if (!erased)
        return Outcome::failed(eraseFailed);
    transaction.commit();
    return {};
}

QString clashTold(const std::vector<db::Clash>& clashes, const db::Buffer& shown) {
    const db::Column* number = shown.lineNumber();
    const db::Column* group = shown.view() ? shown.view()->lineGroup : nullptr;
    QStringList told;
    for (const db::Clash& clash : clashes) {
        const auto row = std::ranges::find_if(
            shown.rows(), [&](const db::Row& one) { return clash.row != 0 && one.id() == clash.row; });
        const bool isShown = row != shown.rows().end();
        QString line = itemNamed(isShown && number ? row->value(*number).number() : clash.line);
        // Where the rows are numbered within a group, as details within their type, the group tells the number's.
        const QString inGroup = (isShown && group ? row->value(*group) : clash.group).toString().trimmed();
        if (group && !line.isEmpty() && !inGroup.isEmpty())
            line = inGroup + line;
        told << toldOf(clash, line);
    }
    if (told.isEmpty())
        told << "另一工作站已存入了不同的內容";
    return andSaveAgain(told);
}

std::optional<Value> repeatedValue(const db::Rows& rows, const db::Column& field) {
    std::set<Value> seen;
    for (const db::Row& row : rows) {
        if (const Value& value = row.value(field); !value.isBlank() && !seen.insert(value).second)
            return value;
    }
    return std::nullopt;
}

} // namespace rt
