/*
 * Reads a whole file into memory, then picks a parser by content and name and runs it inside
 * naming, so that errors thrown while parsing gain the path. The rest is what parsers share: slice
 * bounds their reads, numberCell turns doubles into exact decimals, and place fills the sheet
 * while enforcing its limits.
 */
#include "platform/files/sheet.h"

#include "platform/files/formats.h"
#include "platform/os/files.h"

#include <cmath>

namespace files {

Cell Record::operator[](int column) const {
    const auto found = m_cells.find(column);
    return found == m_cells.end() ? Cell() : found->second;
}

void Record::set(int column, Cell cell) {
    // Blanks are erased rather than stored, so rows with equal contents compare equal; a number
    // without text is dropped too.
    if (cell.text.isEmpty())
        m_cells.erase(column);
    else
        m_cells[column] = std::move(cell);
}

Sheet readWorkbook(const QString& path) {
    const QByteArray file = os::readOutsideFile(path, os::largestImport);
    return naming(path, [&] {
        if (isZipArchive(file) && !path.endsWith(".xls", Qt::CaseInsensitive))
            return parseXlsx(file);
        if (isCompoundFile(file) && !path.endsWith(".xlsx", Qt::CaseInsensitive))
            return parseXls(file);
        // An .xlsx file with a password is a compound file.
        throw Error("檔案內容與副檔名不符,或設有密碼,請用 Excel 另存新檔後再試");
    });
}

Sheet readCsv(const QString& path) {
    const QByteArray file = os::readOutsideFile(path, os::largestImport);
    return naming(path, [&] { return parseCsv(decodeText(file)); });
}

Sheet readFixedColumns(const QString& path, const std::vector<Span>& columns, int lineWidth) {
    const QByteArray file = os::readOutsideFile(path, os::largestImport);
    return naming(path, [&] { return parseFixedColumns(decodeText(file), columns, lineWidth); });
}

Cell numberCell(double value) {
    constexpr int decimalsOfMantissa = 14;
    if (!std::isfinite(value))
        damaged();
    // For 1234.5 this gives "123450000000000" and "+03", so the scale below is 14 - 3 = 11.
    const QStringList parts = QString::number(value, 'e', decimalsOfMantissa).remove(u'.').split(u'e');
    const int exponent = parts[1].toInt();
    if (exponent < -Decimal::maxScale)
        return {"0", 0};
    // Above exponent 14 the scale stays 0 and the loop supplies the missing zeros: two for 1e16.
    Decimal number = Decimal::fromUnits(parts[0].toLongLong(), std::max(decimalsOfMantissa - exponent, 0));
    for (int shift = decimalsOfMantissa; shift < exponent; ++shift)
        number *= 10;
    return {number.toString(), number};
}

Cell truthCell(bool value) {
    return {value ? "TRUE" : "FALSE"};
}

void checkRow(qsizetype row) {
    // An index from 0, so 9,999 is the last accepted; checkCells takes a count.
    if (row >= mostRows)
        throw Error(QString("超過 %L1 列,無法讀取").arg(mostRows));
}

void checkCells(qsizetype cells) {
    if (cells > mostCells)
        throw Error(QString("超過 %L1 個有資料的儲存格,無法讀取").arg(mostCells));
}

void place(Sheet& sheet, int row, int column, Cell cell, qsizetype& cells) {
    if (cell.text.isEmpty())
        return;
    // Checked before resizing, so a huge row number allocates nothing.
    checkRow(row);
    checkCells(++cells);
    if (row >= std::ssize(sheet))
        sheet.resize(row + 1);
    sheet[row].set(column, std::move(cell));
}

void damaged() {
    throw Error("檔案已損毀或不完整");
}

QByteArrayView slice(QByteArrayView bytes, qint64 at, qint64 length) {
    // Subtracting, where at + length could overflow.
    if (at < 0 || length < 0 || length > bytes.size() - at)
        damaged();
    return bytes.sliced(at, length);
}

} // namespace files
