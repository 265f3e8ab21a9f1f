/*
 * Reads work lines from a workbook, a fixed-column text file or a CSV file. Each format is first
 * brought to the same records of cells, from which the lines are then built in one way.
 */
#include "worklines/import.h"

#include "platform/files/sheet.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace worklines {
namespace {

// These index the cells of a record and also set the order in which the column settings are read.
enum Place { Type, MajorItem, Detail, Quantity, Price, Remark, PlaceCount };

/// The first of twelve settings in a row: the start and the length of each column of a text file.
constexpr rt::Setting firstColumnStart{'1', 209, 3};
constexpr int textLineWidth = 250;

std::vector<files::Span> textColumns() {
    rt::Setting setting = firstColumnStart;
    const auto next = [&setting] {
        const int number = setting.number();
        setting.position += setting.length;
        return number;
    };
    std::vector<files::Span> columns;
    // Braced initializers run from left to right, so each start is read before its length. The
    // first column takes positions 209 and 212, the last 239 and 242.
    while (columns.size() < PlaceCount)
        columns.push_back({.start = next(), .length = next()});
    return columns;
}

files::Sheet readRecords(const ImportFile& file) {
    const QString path = rt::resolvePath(file.path);
    if (file.format == ImportFile::Workbook)
        return files::readWorkbook(path);
    if (file.format == ImportFile::FixedColumns)
        return files::readFixedColumns(path, textColumns(), textLineWidth);
    files::Sheet records = files::readCsv(path);
    // Only the CSV branch drops its first record. An empty file has none to erase.
    if (!records.empty())
        records.erase(records.begin());
    return records;
}

Decimal fitting(const files::Cell& cell, const db::Number& field) {
    // The size is tested after rounding to the field's decimals, so surplus decimals alone refuse
    // nothing. One number too large ends the whole import, and no lines are returned.
    if (!field.holds(cell.number.rounded(field.scale())))
        throw Error(QString("數值 %1 太大,無法匯入").arg(cell.number.toString()));
    return cell.number;
}

} // namespace

bool ImportFile::isNamedForItsFormat() const {
    // The ending is looked for anywhere in the path, so ".XLSX" also passes for a workbook.
    return path.contains(format == Workbook ? ".xls" : format == FixedColumns ? ".txt" : ".csv", Qt::CaseInsensitive);
}

// Neither key nor item number is set here; Document::replaceLines gives the keys.
db::Rows readLines(const ImportFile& file, const LineFields& fields) {
    db::Rows lines;
    for (const files::Record& record : readRecords(file))
        lines.emplace_back(fields.table)
            .set(fields.etname, record[Type].text)
            .set(fields.ekname, record[MajorItem].text)
            .set(fields.edname, record[Detail].text)
            .set(fields.tradeqty, fitting(record[Quantity], fields.tradeqty))
            .set(fields.saleprice, fitting(record[Price], fields.saleprice))
            .set(fields.ddesc, record[Remark].text);
    return lines;
}

} // namespace worklines
