// Work lines that were prepared in a spreadsheet or a text file.
#pragma once

#include "platform/db/row.h"
#include "worklines/fields.h"

namespace worklines {

struct ImportFile {
    enum Format {
        Workbook = 1, ///< .xls or .xlsx; every row counts
        FixedColumns, ///< .txt, cut where the settings say
        Csv,          ///< the first line is a heading
    };

    Format format = Workbook;
    QString path;

    /// Whether the path holds the format's extension, in any letter case.
    bool isNamedForItsFormat() const;
};

/// One line for each record, nameless ones included: type, major item, detail, quantity, price and remark, with no item
/// number and no key. Throws Error for a file that cannot be read whole, or that holds a number too wide for its field.
db::Rows readLines(const ImportFile& file, const LineFields& fields);

} // namespace worklines
