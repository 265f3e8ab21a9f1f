/*
 * Carries out the changes to a contract that touch several rows at once: tidying its lines,
 * repricing its instalments, and replacing its lines from a quotation or an import. For a
 * quotation, the lines and sub-lines are read and converted first, then the header is filled, and
 * last the lines are replaced and numbered.
 */
#include "contract/contract.h"

#include "contract/instalments.h"
#include "data/eg/quotation.h"
#include "worklines/keys.h"

namespace contract {
namespace {

db::Rows copiedInto(const db::Table& table, const db::Rows& rows) {
    db::Rows copies;
    for (const db::Row& row : rows)
        copies.emplace_back(table).copyByName(row);
    return copies;
}

} // namespace

const rt::Figures contractFigures = worklines::workLineFigures(documentFields, "合約");

void Contract::tidyUp() {
    // Empty lines go first, so that no key is given to a line that is about to be dropped.
    dropEmptyLines();
    identifyLines();
}

void Contract::applyTaxOption() {
    instalments.editAll([this](db::Row& instalment) { priceFromRate(instalment, header.current()); });
}

void Contract::takeQuotation(db::Database& database, const db::Row& quotation) {
    using eg::qitem;
    using eg::qitemi;
    const QString number = quotation[eg::quot.quotno];
    db::Rows newLines = copiedInto(citem, database.rows(db::from(qitem).where(qitem.quotno == number)));
    db::Rows newSubLines = copiedInto(citemi, database.rows(db::from(qitemi).where(qitemi.quotno == number)));
    worklines::numberWithinLines(newSubLines, citemi.pkno, citemi.line_no);

    // Copying by name turns the quotation into a row of cont1. Only the columns listed below are
    // then taken from it, so the contract's other header values stay as they are.
    const db::Row offered = db::Row(cont1).copyByName(quotation);
    // The amounts follow the lines that come with it (contractFigures).
    const db::Columns taken{cont1.quotno, cont1.engename, cont1.address, cont1.contact, cont1.tel1,
                            cont1.fax1,   cont1.taxmark,  cont1.rem,     cont1.ctmno,   cont1.salesno};
    for (const db::Column& field : taken)
        header.setValue(header.currentIndex(), field, offered.value(field));
    replaceLines(std::move(newLines), std::move(newSubLines));
    // Numbering has to follow the replacement, since it is the new lines that need numbers.
    numberLines();
}

void Contract::takeImportedLines(db::Rows imported) {
    replaceLines(std::move(imported));
    numberLines();
}

} // namespace contract
