/*
 * Edits a quotation or contract held in three buffers, for the header, its work lines and their
 * sub-lines, and holds the rules that its save and its figures share. A line and its sub-lines are
 * joined only by key, so a line gets its key before sub-lines are put under it, and removing lines
 * removes their sub-lines by the same key. New keys move the counter in the header, which
 * therefore has to be saved together with the lines. The free functions work on the document as a
 * save lays it out, or give the figures and the key fields.
 */
#include "worklines/document.h"

#include "data/st/customers.h"
#include "platform/db/line_number.h"
#include "runtime/line_keys.h"
#include "worklines/amounts.h"
#include "worklines/keys.h"

#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace worklines {
namespace {

// The price plays no part: a line with nothing but a price is blank, while one with only a
// quantity is not.
bool isBlank(const db::Row& line, const LineFields& fields) {
    return !isNamed(line, fields) && line[fields.tradeqty].isZero();
}

} // namespace

bool isNamed(const db::Row& line, const LineFields& fields) {
    return !line.value(fields.etname).isBlank() || !line.value(fields.ekname).isBlank() ||
           !line.value(fields.edname).isBlank();
}

// Both conditions must hold: a line with a type and a quantity is still left out while its item
// number is 0.
bool isKept(const db::Row& line, const LineFields& fields) {
    return !isBlank(line, fields) && !line[fields.sortno].isZero();
}

// The order matters, since the tax reads the amount and the total reads both. With the tax added,
// an amount of 1000 gives a tax of 50 and a total of 1050; under the other options the tax is 0
// and the total stays 1000.
rt::Figures workLineFigures(const Fields& fields, const QString& kind) {
    const HeaderFields& h = fields.header;
    const auto amountOf = [line = fields.line](const db::Row& row) {
        // A line that a save would drop counts as zero, so the amount on the screen already agrees
        // with what will be stored.
        return isKept(row, line) ? LineAmount(line.tradeqty, line.saleprice)(row) : Decimal();
    };
    return {
        {h.amount, kind + "小計", rt::sumOf(fields.line.table, amountOf)},
        {h.tax, "外加稅金",
         [&amount = h.amount, &option = h.taxmark](const db::Row& header) {
             return taxOn(header[amount], header[option]);
         }},
        {h.tamount, kind + "總計",
         [&amount = h.amount, &tax = h.tax](const db::Row& header) { return header[amount] + header[tax]; }},
    };
}

rt::LineKeys lineKeys(const Fields& fields) {
    return {fields.header.imaxno, {fields.line.pkno, fields.subLine.pkno}};
}

void takeKeysPastOthers(rt::Document& typed, const rt::Document& stored, const Fields& fields,
                        const db::Buffer& header) {
    const rt::LineKeys keys = lineKeys(fields);
    // The counter as it was read and as it stands now enclose the keys drawn during this edit:
    // read at 7 and now at 9, they are 8 and 9.
    keys.moveAhead(typed, stored, header.original().front()[keys.counter], header.current()[keys.counter]);
}

void countSubLines(rt::Document& typed, const Fields& fields) {
    const SubLineFields& sub = fields.subLine;
    db::Rows& subLines = typed.linesIn(sub.table);
    // The pointers lead into the document's own rows, so numbering through them changes the
    // document. No sub-line may be added or removed while they are in use.
    std::map<int, std::vector<db::Row*>> ofLine;
    for (db::Row& subLine : subLines)
        ofLine[subLine[sub.pkno]].push_back(&subLine);
    std::map<int, int> counts;
    for (auto& [line, rows] : ofLine) {
        // Equal numbers keep their present order, so sub-lines numbered 2, 2 and 5 become 1, 2 and
        // 3.
        std::ranges::stable_sort(rows, {}, [&](const db::Row* row) { return (*row)[sub.line_no]; });
        for (db::Row* row : rows)
            row->set(sub.line_no, ++counts[line]);
    }
    // A line without sub-lines finds no entry in the map and gets a count of 0.
    for (db::Row& line : typed.linesIn(fields.line.table))
        line.set(fields.line.iqty, counts[line[fields.line.pkno]]);
}

void fillFromOwner(db::Database& database, db::Buffer& header, const HeaderFields& fields) {
    using st::ctm;
    const auto owner = database.find(ctm.ctmno, header[fields.ctmno]);
    if (!owner)
        return;
    // Each field is tested by itself, so a contact already typed stays while a blank telephone is
    // filled in.
    for (const auto& [ours, theirs] : {std::pair(&fields.contact, &ctm.attention), std::pair(&fields.tel1, &ctm.tel1),
                                       std::pair(&fields.fax1, &ctm.fax1)})
        if (header.current().value(*ours).isBlank())
            header.set(*ours, (*owner)[*theirs]);
}

// Numbers and keys

// Data brought over from elsewhere may hold keys past its counter: a key is drawn past those too, or a new line would
// take the materials of the line that holds it, and lose them with it.
int Document::lastKey() const {
    int last = header[fields.header.imaxno];
    for (const db::Row& line : lines)
        last = std::max(last, line[fields.line.pkno]);
    for (const db::Row& subLine : subLines)
        last = std::max(last, subLine[fields.subLine.pkno]);
    return last;
}

// With the counter at 4 and a line that holds key 9, the new key is 10, and the counter jumps to
// 10 with it.
int Document::drawKey() {
    header.set(fields.header.imaxno, lastKey() + 1);
    return header[fields.header.imaxno];
}

void Document::enterLine() {
    if (lines[fields.line.sortno].isZero())
        lines.set(fields.line.sortno, db::numberPastTheLast(lines, fields.line.sortno, lines.currentIndex()));
    identifyLine();
}

// Key 0 stands for none. A key already there is left alone, because the sub-lines name their line
// by it.
void Document::identifyLine() {
    if (!lines.empty() && lines[fields.line.pkno] == 0)
        lines.set(fields.line.pkno, drawKey());
}

void Document::identifyLines() {
    std::optional<int> last; // worked out once, so that many lines cost one walk
    for (int place = 0; place < lines.size(); ++place) {
        if (lines.at(place)[fields.line.pkno] != 0)
            continue;
        last = last.value_or(lastKey()) + 1;
        lines.set(place, fields.line.pkno, *last);
    }
    // The counter is written after the walk, and only if a key was given. With the counter at 3
    // and keys 3, 0 and 0, the lines get 4 and 5 and the counter ends at 5.
    if (last)
        header.set(fields.header.imaxno, *last);
}

void Document::numberLines() {
    for (int place = 0; place < lines.size(); ++place)
        lines.set(place, fields.line.sortno, place + 1);
}

bool Document::hasNumberedLines() const {
    return std::ranges::any_of(lines, [this](const db::Row& line) { return !line[fields.line.sortno].isZero(); });
}

// The line tools

void Document::insertLine() {
    identifyLine();
    lines.insert(lines.currentIndex() + 1, db::Row(lines.table()).set(fields.line.pkno, drawKey()));
    numberLines();
}

void Document::deleteLine() {
    if (lines.empty())
        return;
    const int place = lines.currentIndex();
    // The key is taken from the current line, so this has to come before the line itself is
    // removed.
    subLines.removeIf(
        [&, key = lines[fields.line.pkno]](const db::Row& row) { return row[fields.subLine.pkno] == key; });
    lines.remove(place);
    lines.setCurrentIndex(place - 1);
}

void Document::copyLine() {
    if (lines.empty())
        return;
    // The original gets its key first, so that it and its copy end with two different keys even if
    // it had none.
    identifyLine();
    db::Row copy = lines.current();
    // The count goes back to 0 because the sub-lines stay with the original.
    copy.set(fields.line.pkno, drawKey()).set(fields.line.iqty, 0);
    copy.set(fields.line.sortno, lines.rows().back()[fields.line.sortno] + 1);
    for (const db::Column& field : fields.notCopied)
        copy.setValue(field, field.blank());
    lines.append(copy);
}

void Document::sortLines() {
    std::vector<int> places(lines.size());
    std::iota(places.begin(), places.end(), 0);
    // Places are sorted here, not rows. Item numbers 30, 10 and 20 become 3, 1 and 2 where they
    // stand, and lines with equal numbers are numbered by place.
    std::ranges::stable_sort(places, {}, [this](int place) { return lines.at(place)[fields.line.sortno]; });
    for (int number = 0; const int place : places)
        lines.set(place, fields.line.sortno, ++number);
    lines.setCurrentIndex(0);
}

void Document::findDetail(const QString& text) {
    // An empty text is contained in every detail, so it leads to the first line.
    const auto found = std::ranges::find_if(
        lines, [&, wanted = text.trimmed()](const db::Row& line) { return line[fields.line.edname].contains(wanted); });
    lines.setCurrentIndex(found == lines.end() ? 0 : static_cast<int>(found - lines.begin()));
}

void Document::replaceLines(db::Rows newLines, db::Rows newSubLines) {
    const db::Integer& lastKey = fields.header.imaxno;
    // The keys are given while both sets of rows are still at hand, so that the new sub-lines
    // follow their lines; the moves below empty them.
    header.set(lastKey, giveNewKeys(newLines, fields.line.pkno, newSubLines, fields.subLine.pkno, header[lastKey]));
    subLines.removeAll();
    subLines.append(std::move(newSubLines));
    lines.removeAll();
    lines.append(std::move(newLines));
    lines.setCurrentIndex(0);
}

// Lines that say nothing

void Document::dropLinesIf(const std::function<bool(const db::Row&)>& unwanted) {
    // The keys are collected first, since the sub-lines can no longer be matched once their lines
    // are gone.
    std::set<int> keys;
    for (const db::Row& line : lines)
        if (unwanted(line))
            keys.insert(line[fields.line.pkno]);
    subLines.removeIf([&](const db::Row& subLine) { return keys.contains(subLine[fields.subLine.pkno]); });
    lines.removeIf(unwanted);
}

void Document::dropBlankLines() {
    dropLinesIf([this](const db::Row& line) { return isBlank(line, fields.line); });
}

void Document::dropEmptyLines() {
    dropLinesIf([this](const db::Row& line) { return !isKept(line, fields.line); });
}

// Sub-lines

db::Rows Document::subLinesOfLine() const {
    db::Rows own;
    std::ranges::copy_if(subLines, std::back_inserter(own), [&, key = lines[fields.line.pkno]](const db::Row& subLine) {
        return subLine[fields.subLine.pkno] == key;
    });
    return own;
}

void Document::replaceSubLinesOfLine(db::Rows edited, const std::set<db::RowId>& placed) {
    const SubLineFields& sub = fields.subLine;
    // Without a key of its own, the line would share key 0 with any other line that lacks one, and
    // their sub-lines would mix.
    identifyLine();
    const int key = lines[fields.line.pkno];
    std::erase_if(edited, [&](const db::Row& subLine) { return subLine[sub.tradeqty].isZero(); });
    // In the order of their numbers as typed, numbered 1 to n.
    db::Rows ordered;
    ordered.reserve(edited.size());
    for (const size_t place : db::inNumberOrder(edited, sub.line_no))
        ordered.push_back(std::move(edited[place]));
    edited = std::move(ordered);
    for (int number = 0; db::Row & subLine : edited)
        subLine.set(sub.pkno, key).set(sub.line_no, ++number);

    lines.set(fields.line.iqty, edited.size());
    // Each sub-line keeps its identity, so that a save changes it in place beside what another workstation stored.
    std::unordered_map<db::RowId, db::Row*> kept;
    for (db::Row& subLine : edited)
        if (subLine.id() != 0)
            kept.emplace(subLine.id(), &subLine);
    // Sub-lines of this line that are missing from the edited rows were deleted or lost their
    // quantity. Those of other lines are not touched.
    subLines.removeIf([&](const db::Row& subLine) { return subLine[sub.pkno] == key && !kept.contains(subLine.id()); });
    db::Rows added;
    for (db::Row& subLine : edited) {
        // Identity 0 marks a new row and never matches. The key is compared as well, so a row
        // whose identity belongs to another line's sub-line is added here and leaves that one
        // alone.
        const auto place = std::ranges::find_if(subLines, [&](const db::Row& row) {
            return subLine.id() != 0 && row.id() == subLine.id() && row[sub.pkno] == key;
        });
        if (place == subLines.end())
            added.push_back(std::move(subLine));
        else
            subLines.edit(static_cast<int>(place - subLines.begin()), [&](db::Row& row) { row = subLine; });
    }
    subLines.append(std::move(added));
    // The marks go by place in the buffer, so they are set only after the removals and additions
    // have settled the places.
    for (int row = 0; row < subLines.size(); ++row)
        if (placed.contains(subLines.at(row).id()))
            subLines.markPlaced(row);
}

void Document::stamp(const db::Column& lineField, const db::Column& subLineField, const Value& value) {
    for (int place = 0; place < lines.size(); ++place)
        lines.setValue(place, lineField, value);
    for (int place = 0; place < subLines.size(); ++place)
        subLines.setValue(place, subLineField, value);
}

} // namespace worklines
