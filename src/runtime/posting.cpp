#include "runtime/posting.h"

#include "runtime/workstation.h"

namespace rt {
namespace {

/// A property of the header's buffer: the number drawn for a save whose commit got no answer. The server may have
/// completed it, and saving again under the next number would then count the document twice.
constexpr auto unconfirmedNumber = "unconfirmedNumber";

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

/// The lines get the identities under which they are stored.
void replaceLines(db::Transaction& transaction, const db::Column& link, const QString& number, db::Rows& lines) {
    transaction.removeAll(link.table(), link == number);
    for (db::Row& line : lines)
        line.setId(transaction.insert(line));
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

/// The lines of a buffer as they are stored now: those just written, unless another write of the save touched their
/// table after them (replacing the lines is one delete and an insert a line) or their view would read them otherwise.
db::Rows storedLinesOf(const db::Transaction& transaction, const db::Buffer& buffer, const Document& written,
                       const QString& key) {
    const auto lines = written.lines.find(&buffer.table());
    if (lines != written.lines.end() &&
        transaction.writesTo(buffer.table()) == 1 + static_cast<int>(lines->second.size()) &&
        buffer.view()->readsAs({key}, lines->second))
        return asStored(lines->second);
    return database().rows(buffer.view()->query({key}));
}

/// Tries every write, so that the message can tell which of them failed.
std::vector<bool> write(db::Transaction& transaction, const Posting& posting, Document& document,
                        const std::optional<Document>& stored) {
    std::vector<bool> written;
    const auto attempt = [&](const std::function<void()>& writes) { written.push_back(transaction.attempt(writes)); };
    attempt([&] {
        if (stored)
            transaction.update(stored->header, document.header);
        else
            document.header.setId(transaction.insert(document.header));
    });
    for (const db::Column& link : posting.lineLinks)
        attempt(
            [&] { replaceLines(transaction, link, document.header[posting.number], document.linesIn(link.table())); });
    for (const Effect& effect : posting.effects) {
        attempt([&] {
            if (stored)
                effect(transaction, *stored, Direction::Reverse);
            effect(transaction, document, Direction::Apply);
        });
    }
    return written;
}

void commitNoting(db::Transaction& transaction, db::Record& header, const QString& drawn) {
    try {
        transaction.commit();
    } catch (const db::Failure&) {
        header.setProperty(unconfirmedNumber, drawn);
        const auto forget = [&header] { header.setProperty(unconfirmedNumber, {}); };
        QObject::connect(&header, &db::Buffer::reshaped, &header, forget, Qt::SingleShotConnection);
        throw;
    }
}

/// The header that an earlier save of this entry has stored without hearing of it.
std::optional<db::Row> storedUnawares(const db::Record& header, const db::Text& number) {
    const QString drawn = header.property(unconfirmedNumber).toString();
    if (drawn.isEmpty())
        return std::nullopt;
    const db::Transaction awaitThatCommit(database());
    return database().find(number, drawn);
}

void showStored(db::Record& header, const std::vector<db::Buffer*>& lines, const db::Row& stored, const QString& key) {
    for (db::Buffer* buffer : lines)
        buffer->requery({key});
    header.load({stored});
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
    const bool drawsNumber = isNew && numbering && !numbering->isTyped();
    if (const std::optional<db::Row> found = storedUnawares(header, number)) {
        showStored(header, lines, *found, (*found)[number]);
        return {Outcome::Done, "S斷線前的存檔其實已完成,單號 " + header[number] + ";其後若有修改,並未存入"};
    }
    if (!drawsNumber && !noNumber.isEmpty() && header[number].trimmed().isEmpty())
        return Outcome::refused(noNumber);
    if (const QString why = objection(*this, asTyped(header, lines), stored(header.current())); !why.isEmpty())
        return Outcome::refused(why);
    if (drawsNumber)
        header.set(number, numbering->take(date ? header[*date] : QDate()));
    Document document = asTyped(header, lines);
    const QString key = document.header[number];

    db::Transaction transaction(database());
    const std::optional<Document> before = stored(document.header);
    if (isNew && database().exists(db::from(number.table()).where(number == key)))
        return Outcome::refused(numberTaken);
    if (!isNew && !before) {
        std::vector<bool> written(1 + lineLinks.size() + effects.size(), true);
        written.front() = false;
        return Outcome::failed(saveFailed(written));
    }
    if (const QString why = objection(*this, document, before); !why.isEmpty())
        return Outcome::refused(why);

    for (const db::Column& link : lineLinks) {
        for (db::Row& line : document.linesIn(link.table()))
            line.setValue(link, key);
    }
    if (complete)
        complete(document, pointerTo(before));
    document.replaces = before.has_value();
    const std::vector<bool> written = write(transaction, *this, document, before);
    if (std::ranges::count(written, false) > 0)
        return Outcome::failed(saveFailed(written));
    std::vector<db::Rows> storedLines;
    for (const db::Buffer* buffer : lines)
        storedLines.push_back(storedLinesOf(transaction, *buffer, document, key));
    commitNoting(transaction, header, drawsNumber ? key : QString());

    header.load({document.header});
    Outcome done;
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i]->load(std::move(storedLines[i]));
        done.shown.push_back(lines[i]);
    }
    return done;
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

std::optional<Value> repeatedValue(const db::Rows& rows, const db::Column& field) {
    std::set<Value> seen;
    for (const db::Row& row : rows) {
        if (const Value& value = row.value(field); !value.isBlank() && !seen.insert(value).second)
            return value;
    }
    return std::nullopt;
}

} // namespace rt
