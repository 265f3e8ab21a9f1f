/*
 * Holds the rules for editing and storing a quotation with its lines and sub-lines. Lines enter a
 * document by copying another quotation, by import or from the catalogue of details; these
 * functions change the document in memory only. finishLines tidies it and stamps the quotation's
 * number on its rows, and save hands the buffers to the shared posting code together with the
 * rules particular to quotations.
 */
#include "quotation/quotation.h"

#include "data/eg/codes.h"
#include "runtime/line_keys.h"
#include "runtime/posting.h"
#include "worklines/amounts.h"

namespace quotation {
namespace {

constexpr rt::Setting pricesFromSubLines{'2', 188}; // '1' on

QString failureMessage(const std::vector<bool>& written) {
    return rt::Outcome::failedWrites(written).message;
}

} // namespace

const rt::Figures quotationFigures = worklines::workLineFigures(documentFields, "估價");

// Empty lines go first, so that none of them is given a key. The number is stamped last, on the
// lines and sub-lines that remain.
void finishLines(worklines::Document& document) {
    document.dropEmptyLines();
    document.identifyLines();
    document.stamp(qitem.quotno, qitemi.quotno, document.header[quot.quotno]);
}

// The posting holds pointers to the local keys and a callback that captures the header by
// reference, so it must not outlive this call.
rt::Outcome save(db::Record& header, db::Buffer& lines, db::Buffer& subLines) {
    const rt::LineKeys keys = worklines::lineKeys(documentFields);
    const rt::Posting posting{
        .number = quot.quotno,
        .lineLinks = {qitem.quotno, qitemi.quotno},
        .subLines = {{qitem.pkno, qitemi.pkno}},
        .drawnKeys = &keys,
        .numbering = &numbering,
        .date = &quot.tradedate,
        // Lines that another save has stored since the read keep their keys.
        .complete =
            [&](rt::Document& typed, const rt::Document* stored) {
                if (stored)
                    worklines::takeKeysPastOthers(typed, *stored, documentFields, header);
                // Counted once the keys have moved: until then a line added here and one added there may share one.
                worklines::countSubLines(typed, documentFields);
            },
        .numberTaken = numberTaken,
        .saveFailed = failureMessage,
        .figures = &quotationFigures,
    };
    return posting.save(header, {&lines, &subLines});
}

// A price already typed stands; only a zero one is replaced. The sum of the sub-line amounts
// becomes the price of one unit: sub-lines of 2 at 30 and 1 at 15 give 75, whatever the line's own
// quantity.
void priceFromSubLines(worklines::Document& document) {
    if (pricesFromSubLines.is('1') && document.lines[qitem.saleprice].isZero())
        document.lines.set(qitem.saleprice,
                           worklines::LineAmount(qitemi.tradeqty, qitemi.saleprice).sum(document.subLinesOfLine()));
}

// Throws before the document is touched when the source does not exist. Otherwise all its lines
// are replaced, and chosen header fields are overwritten.
void copyFrom(db::Database& database, const QString& source, worklines::Document& document) {
    const auto header = database.find(quot.quotno, source);
    if (!header)
        throw Error("此資料不在檔內");
    db::Rows lines = database.rows(db::from(qitem).where(qitem.quotno == source));
    db::Rows subLines = database.rows(eg::qitemi_v.query({source}));
    // Number and date belong to the source, so they are cleared here and on the sub-lines;
    // finishLines later stamps the new number.
    for (db::Row& line : lines)
        line.set(qitem.quotno, {}).set(qitem.tradedate, {});
    for (db::Row& subLine : subLines)
        subLine.set(qitemi.quotno, {}).set(qitemi.tradedate, {});

    // The amounts follow the lines that come with it (quotationFigures).
    const db::Columns copied{quot.deptno,  quot.tradedate, quot.engename, quot.address, quot.ctmno,
                             quot.rem,     quot.contact,   quot.tel1,     quot.fax1,    quot.salesno,
                             quot.taxmark, quot.tkindno,   quot.egflag,   quot.clsmark, quot.docfile};
    for (const db::Column& field : copied)
        document.header.setValue(document.header.currentIndex(), field, header->value(field));
    document.replaceLines(std::move(lines), std::move(subLines));
}

// Unnamed rows are removed before the numbering, so they leave no gaps. The import replaces the
// lines instead of adding to them.
void takeImportedLines(worklines::Document& document, db::Rows imported) {
    std::erase_if(imported, [](const db::Row& line) { return !worklines::isNamed(line, documentFields.line); });
    document.replaceLines(std::move(imported));
    document.numberLines();
}

// Builds new lines without touching a document; addDetails puts them in. Either name may be the
// longer one: "steel" matches "steel frame" in both directions, while "steel door" and "steel
// frame" do not match. The major item comes from the caller.
db::Rows detailsOfType(db::Database& database, const QString& type, const QString& majorItem) {
    using eg::engdeti;
    const QString wanted = type.trimmed();
    db::Rows lines;
    for (const db::Row& detail : database.rows(db::from(engdeti))) {
        // Both ways, since a detail keeps only the beginning of a long type's name.
        if (const QString own = detail[engdeti.etname].trimmed(); own.startsWith(wanted) || wanted.startsWith(own))
            lines.emplace_back(qitem)
                .set(qitem.etname, detail[engdeti.etname])
                .set(qitem.ekname, majorItem.trimmed())
                .set(qitem.edname, detail[engdeti.edname]);
    }
    return lines;
}

// Details go after the existing lines. Blank lines are dropped before keys and numbers are given,
// so the numbering covers only what stays, and the first line becomes current.
void addDetails(worklines::Document& document, db::Rows details) {
    document.lines.append(std::move(details));
    document.dropBlankLines();
    document.identifyLines();
    document.numberLines();
    document.lines.setCurrentIndex(0);
}

} // namespace quotation
