// The data platform by itself: what it adds to bare statements, and whether its cost grows with the firm.
// Links: bench_bare data test_data Qt6::Sql
#include "harness/bare.h"
#include "harness/harness.h"

#include "data/catalogs.h"
#include "data/eg/quotation.h"
#include "platform/db/buffer.h"
#include "platform/db/engine/statements.h"
#include "support/data/temporary_data.h"

#include <functional>
#include <optional>

using eg::qitem;
using eg::quot;

namespace {

constexpr int linesPerSave = 200;

QString quotationNumber(int serial) {
    return QString("Q%1").arg(serial, 7, 10, QChar(u'0'));
}

db::Row line(const QString& number, int key) {
    return db::Row(qitem).set(qitem.quotno, number).set(qitem.pkno, key).set(qitem.tradeqty, 2.5_d);
}

struct Firm {
    explicit Firm(int quotations) : size(quotations) {
        db::createMissing(database, data::catalogs());
        db::Transaction transaction(database);
        for (int i = 0; i < quotations; ++i) {
            transaction.insert(db::Row(quot).set(quot.quotno, quotationNumber(i)));
            transaction.insert(line(quotationNumber(i), 1));
        }
        transaction.commit();
    }

    int size;
    test::TemporaryData place;
    db::Database database{place.location(), db::Database::IfMissing::Create};
};

void compareSaving(Firm& firm) {
    int serial = firm.size;
    const auto nextLines = [&] {
        db::Rows lines;
        const QString number = quotationNumber(++serial);
        for (int key = 1; key <= linesPerSave; ++key)
            lines.push_back(line(number, key));
        return lines;
    };
    const auto expectLinesOfLast = [&] {
        const QString number = quotationNumber(serial);
        bench::expectStored(firm.database, db::from(qitem).where(qitem.quotno == number), linesPerSave,
                            "the lines of " + number);
    };
    const auto throughBuffer = [&] {
        db::Buffer buffer(firm.database, eg::qitem_v);
        buffer.append(nextLines());
        const bench::Seconds time = bench::timeOf([&] {
            db::Transaction transaction(firm.database);
            if (buffer.write(transaction, db::Write::Checked))
                transaction.commit();
            else
                throw Error(transaction.failure());
        });
        expectLinesOfLast();
        return time;
    };
    bench::BareConnection bare(firm.database.connection().location());
    const db::Dialect& dialect = firm.database.connection().dialect();
    const int insert = bare.prepare(db::insertStatement(dialect, {&nextLines().front(), 1}, db::Identity::New).text);
    const auto throughBareLibrary = [&] {
        std::vector<bench::BareValues> values;
        for (const db::Row& row : nextLines())
            values.push_back(bare.values(db::insertStatement(dialect, {&row, 1}, db::Identity::New).values));
        const bench::Seconds time = bench::timeOf([&] {
            bare.begin();
            for (const bench::BareValues& row : values)
                bare.run(insert, row);
            bare.commit();
        });
        expectLinesOfLast();
        return time;
    };
    bench::compare("data_save_200_lines_to_bare", 2, throughBuffer, throughBareLibrary);
}

void compareSizes(const std::string& name, Firm& large, Firm& small, const std::function<void(Firm&)>& work) {
    constexpr int repeats = 20;
    const auto on = [&](Firm& firm) {
        return bench::timed([&] {
            for (int i = 0; i < repeats; ++i)
                work(firm);
        });
    };
    bench::compare("data_" + name + "_100000_to_1000", 1.5, on(large), on(small));
}

/// Lines of a document longer than any that a firm stores, numbered by their place: the merge of two orders works in
/// memory, whatever the field's width.
const struct Numbered : db::Table {
    Numbered() : Table("numbered") {}
    db::Number no{this, "no", 9, 1};
} numbered;
const db::View numberedView{
    .name = "numbered_v", .table = numbered, .order = {numbered.no}, .lineNumber = &numbered.no};

/// Two clerks read `lines` lines, numbered by their places, and each places lines by typing their numbers, the other
/// first, whose save numbers the lines 1 to n. This one's save lays its order onto the stored one, which must give
/// `expected`.
struct TwoOrders {
    /// The number that a clerk types on the line at a place (counted from 0), if any: `other` says which clerk.
    using Typed = std::function<std::optional<int>(bool other, int place)>;

    TwoOrders(db::Database& database, int lines, const Typed& typed, std::vector<db::RowId> expected)
        : expected(std::move(expected)), mine(database, numberedView) {
        db::Rows base;
        for (int line = 1; line <= lines; ++line) {
            base.push_back(db::Row(numbered).set(numbered.no, line));
            base.back().setId(line);
        }
        db::Buffer other(database, numberedView);
        other.loadForEditing(base);
        mine.loadForEditing(base);
        for (int place = 0; place < lines; ++place)
            for (db::Buffer* clerk : {&other, &mine})
                if (const std::optional<int> number = typed(clerk == &other, place)) {
                    clerk->set(place, numbered.no, *number);
                    clerk->markPlaced(place);
                }
        std::optional<db::Rows> laid = other.laidOnto(base);
        if (!laid)
            throw Error("The first save was refused");
        stored = std::move(*laid);
        int number = 0;
        for (db::Row& row : stored)
            row.set(numbered.no, ++number);
    }

    bench::Trial merge() const {
        return [this] {
            std::optional<db::Rows> merged;
            const bench::Seconds time = bench::timeOf([&] { merged = mine.laidOnto(stored); });
            if (!merged)
                throw Error("The orders were not merged");
            if (!std::ranges::equal(*merged, expected, {}, &db::Row::id))
                throw Error("The orders were merged out of the order that the rule gives");
            return time;
        };
    }

    std::vector<db::RowId> expected;
    db::Buffer mine;
    db::Rows stored;
};

/// The other moves the first quarter to the end, this one the second quarter: both blocks in the last gap, the
/// stored one first.
TwoOrders movedBlocks(db::Database& database, int lines) {
    const int block = lines / 4;
    std::vector<db::RowId> expected; // the lines that stay, the stored block, this one's
    for (const auto& [first, last] :
         {std::pair(2 * block + 1, lines), std::pair(1, block), std::pair(block + 1, 2 * block)})
        for (int id = first; id <= last; ++id)
            expected.push_back(id);
    return TwoOrders(
        database, lines,
        [=](bool other, int place) -> std::optional<int> {
            const int first = other ? 0 : block;
            if (place < first || place >= first + block)
                return std::nullopt;
            return lines + 1 + place - first;
        },
        std::move(expected));
}

/// Both reverse the lines wholly: every line is placed on both sides, and both give them one order.
TwoOrders reversed(db::Database& database, int lines) {
    std::vector<db::RowId> expected;
    for (int id = lines; id > 0; --id)
        expected.push_back(id);
    return TwoOrders(
        database, lines, [=](bool, int place) { return lines - place; }, std::move(expected));
}

} // namespace

void bench::measure() {
    {
        test::TemporaryData place;
        db::Database database{place.location(), db::Database::IfMissing::Create};
        const TwoOrders many = movedBlocks(database, 20'000), few = movedBlocks(database, 2'000);
        compare("data_merge_moved_blocks_20000_lines_to_2000", 12, many.merge(), few.merge());
        const TwoOrders manyReversed = reversed(database, 20'000), fewReversed = reversed(database, 2'000);
        compare("data_merge_reversed_20000_lines_to_2000", 13, manyReversed.merge(), fewReversed.merge());
    }
    Firm small(1'000);
    Firm large(100'000);
    compareSizes("move", large, small, [](Firm& firm) {
        db::Record record(firm.database, eg::quot_v);
        record.last();
        record.seek(quot.quotno == quotationNumber(firm.size / 2));
        record.next();
        record.previous();
    });
    compareSizes("lines", large, small,
                 [](Firm& firm) { db::Buffer(firm.database, eg::qitem_v).requery({quotationNumber(firm.size / 2)}); });
    compareSizes("pages", large, small, [](Firm& firm) {
        db::Pager(firm.database, eg::quot_sv.query({quotationNumber(firm.size / 2)})).fetchMore();
    });
    compareSaving(small);
}
