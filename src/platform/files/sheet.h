// Rows of cells from the files that users prepare elsewhere: workbooks, CSV and text in fixed columns.
//
// A file is read whole or not at all. One that is missing, damaged, cut short or not what its name says throws Error,
// with a message that names the file and the fault.
#pragma once

#include "platform/core/decimal.h"

#include <map>
#include <vector>

namespace files {

/// A cell read both ways, so that the caller's field decides which counts.
struct Cell {
    QString text;
    Decimal number; ///< 0 when the cell holds none

    friend bool operator==(const Cell&, const Cell&) = default;
};

/// One row. Columns count from 0, and one that the file does not fill is blank.
class Record {
public:
    Cell operator[](int column) const;
    void set(int column, Cell cell);

    friend bool operator==(const Record&, const Record&) = default;

private:
    std::map<int, Cell> m_cells;
};

using Sheet = std::vector<Record>;

/// The most that a file of rows may hold, as the README says: more rows than the line grid takes at its pace, or more
/// cells than that, and the file is refused whole with a message that names the limit. The file's own size is bounded
/// by os::largestImport.
constexpr int mostRows = 10'000;
constexpr int mostCells = 500'000;

/// The first visible worksheet of an .xls (Excel 97 to 2003) or .xlsx file, from row 1 to the last that holds a value.
/// A number has the 15 digits that a spreadsheet shows and no format, so a date is its serial number. A formula gives
/// the result that was saved with it. Text is no number, even when it looks like one.
Sheet readWorkbook(const QString& path);

/// Every line, the heading included. A value in double quotes may hold commas, line breaks and doubled quotes.
/// A cell's number is the one that its text begins with; "1,234.5", as spreadsheets write it, is one number.
Sheet readCsv(const QString& path);

/// Where a column lies in a line, in Big5 bytes from 1. A start or a length of 0 gives a blank column.
struct Span {
    int start = 0;
    int length = 0;
};
/// Every line, of which only the first `lineWidth` Big5 bytes count. Texts are trimmed, and a cell's number is the one
/// that its text begins with: "1,234" is 1.
Sheet readFixedColumns(const QString& path, const std::vector<Span>& columns, int lineWidth);

} // namespace files
