// Layout files, read and then run on a few rows.
#include "fonts.h"
#include "harness.h"
#include "platform/report/outputs.h"
#include "platform/report/pass.h"

// Reads the input as a layout, lays it out over two fixed rows and renders the outcome as text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const db::Table& shape = db::Table::adHoc("row", {{"t", db::Type::Memo}, {"n", db::Type::Number, 15, 2}});
    static const db::Rows rows{db::Row(shape, 1, {"配管", 1.5_d}), db::Row(shape, 2, {QString(900, u'長'), -1})};
    return feed(data, size, [](QByteArrayView bytes) {
        report::Source source{.rows = rows};
        // The source is built anew for each input, so values set here cannot carry over to the
        // next run.
        for (const char* name : {"xTitle", "xAddress", "xTel", "xFax", "xUser", "xToday"})
            source.variables[name] = "大安";
        report::toText(report::layOut(report::Layout::read(bytes.toByteArray(), "fuzz.json"), source));
    });
}
