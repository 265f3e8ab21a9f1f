// A quotation or a contract as it is being edited: a header, its work lines and the sub-lines of each.
//
// A line has two numbers. Its *item number* (`sortno`) is only the order shown. Its *key* (`pkno`) is drawn from the
// header's `imaxno`, never changes and is never given again; it ties the sub-lines to the line, and they go when it
// goes.
#pragma once

#include "platform/db/buffer.h"
#include "runtime/figures.h"
#include "runtime/line_keys.h"
#include "worklines/amounts.h"
#include "worklines/fields.h"

namespace rt {
struct Document;
}

namespace worklines {

/// It changes the buffers that it is lent and stores nothing. "The line" is the current row of `lines`.
class Document {
public:
    Document(const Fields& fields, db::Buffer& header, db::Buffer& lines, db::Buffer& subLines)
        : fields(fields), header(header), lines(lines), subLines(subLines) {}

    // Numbers and keys

    /// The cursor enters the line: it takes its place as item number, and a key, where it lacks them.
    void enterLine();
    /// Gives the line a key unless it has one.
    void identifyLine();
    /// The same for every line, in their order.
    void identifyLines();
    /// Item numbers 1, 2, 3 by place.
    void numberLines();
    bool hasNumberedLines() const;

    // The line tools. Each leaves current the line to which the cursor should go.

    /// A blank line after this one; all are numbered again.
    void insertLine();
    /// The others keep their item numbers.
    void deleteLine();
    /// To the end, without its sub-lines.
    void copyLine();
    /// Item numbers 1, 2, 3 in the order of the present ones. The rows keep their places until they are read again.
    void sortLines();
    /// To the first line whose detail holds the trimmed text; to the first of all when there is none.
    void findDetail(const QString& text);
    /// In place of all lines and sub-lines. The new ones get new keys and keep their item numbers.
    void replaceLines(db::Rows newLines, db::Rows newSubLines = {});

    // Lines that say nothing

    /// Those without a type, a major item, a detail and a quantity.
    void dropBlankLines();
    /// What a save leaves out: the blank lines, and those with item number 0.
    void dropEmptyLines();

    // Sub-lines

    db::Rows subLinesOfLine() const;
    /// Drops those without a quantity, numbers the rest 1 to n in the order of their numbers as typed, and counts them
    /// on the line. A sub-line that carries the identity of one of the line's stays that sub-line, changed where it
    /// differs; the others come in as new. Those of `placed` the clerk has placed, by typing their numbers.
    void replaceSubLinesOfLine(db::Rows edited, const std::set<db::RowId>& placed = {});

    /// Sets a field of every line and of every sub-line, as a save does with the document's number.
    void stamp(const db::Column& lineField, const db::Column& subLineField, const Value& value);

    const Fields& fields;
    db::Buffer& header;
    db::Buffer& lines;
    db::Buffer& subLines;

private:
    /// The highest key that the counter has given or a line or sub-line holds.
    int lastKey() const;
    int drawKey();
    void dropLinesIf(const std::function<bool(const db::Row&)>& unwanted);
};

/// Whether the line has a type, a major item or a detail.
bool isNamed(const db::Row& line, const LineFields& fields);
/// Whether a save keeps the line.
bool isKept(const db::Row& line, const LineFields& fields);
/// The worked-out figures of a quotation or a contract, in order: the amount ("估價小計" of `kind` 估價), the sum of
/// quantity × price over the lines that a save keeps, each rounded as an amount; the tax on it by the tax option; the
/// total, amount and tax. None is typed: the screen, the save, the merge and the prints all work them out by these.
rt::Figures workLineFigures(const Fields& fields, const QString& kind);

/// The keys that a document's work lines draw from its header's counter, and the field by which its sub-lines name
/// their line.
rt::LineKeys lineKeys(const Fields& fields);
/// Under the write lock, on `typed`, what the save of `header` lays onto the document as `stored` holds it now, where
/// another workstation may have added lines since the read: the keys that this save drew move past those given out
/// meanwhile, and the sub-lines with them (rt::LineKeys).
void takeKeysPastOthers(rt::Document& typed, const rt::Document& stored, const Fields& fields,
                        const db::Buffer& header);

/// Under the write lock, on `typed`: each line counts the sub-lines that the save stores under it, its own and those
/// that another workstation added, and they are numbered 1 to n within it in the order of their numbers.
void countSubLines(rt::Document& typed, const Fields& fields);

/// Gives the header's contact, telephone and fax those of its owner, where they are still blank.
void fillFromOwner(db::Database& database, db::Buffer& header, const HeaderFields& fields);

} // namespace worklines
