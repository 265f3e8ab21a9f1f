// The data platform by itself: what it adds to bare statements, and whether its cost grows with the firm.
// Links: bench_bare data test_data Qt6::Sql
#include "harness/bare.h"
#include "harness/harness.h"

#include "data/catalogs.h"
#include "data/eg/quotation.h"
#include "platform/db/buffer.h"
#include "platform/db/engine/statements.h"
#include "support/data/temporary_data.h"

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

/// Two clerks read `lines` lines; the other moves the first quarter to the end by typing their numbers, and saves,
/// which numbers the lines 1 to n; this one moves the second quarter to the end the same way. Its save lays its order
/// onto the stored one: both blocks in the last gap, the stored one first.
struct MovedBlocks {
    MovedBlocks(db::Database& database, int lines) : lines(lines), block(lines / 4), mine(database, numberedView) {
        db::Rows base;
        for (int line = 1; line <= lines; ++line) {
            base.push_back(db::Row(numbered).set(numbered.no, line));
            base.back().setId(line);
        }
        db::Buffer other(database, numberedView);
        other.loadForEditing(base);
        mine.loadForEditing(base);
        for (int i = 0; i < block; ++i) {
            for (auto [clerk, line] : {std::pair(&other, i), std::pair(&mine, block + i)}) {
                clerk->set(line, numbered.no, lines + 1 + i);
                clerk->markPlaced(line);
            }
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
            if (!merged || static_cast<int>(merged->size()) != lines)
                throw Error("The blocks were not merged");
            std::vector<db::RowId> expected; // the lines that stay, the stored block, this one's
            for (const auto [first, last] :
                 {std::pair(2 * block + 1, lines), std::pair(1, block), std::pair(block + 1, 2 * block)})
                for (int id = first; id <= last; ++id)
                    expected.push_back(id);
            if (!std::ranges::equal(*merged, expected, {}, &db::Row::id))
                throw Error("The blocks were merged out of the order that the rule gives");
            return time;
        };
    }

    int lines;
    int block;
    db::Buffer mine;
    db::Rows stored;
};

/// Two clerks read `lines` lines and each reverses them wholly by typing every line's number, the other first, whose
/// save numbers the lines 1 to n. Every line is placed on both sides, and both give the lines one order: the reversed.
struct Reversed {
    Reversed(db::Database& database, int lines) : lines(lines), mine(database, numberedView) {
        db::Rows base;
        for (int line = 1; line <= lines; ++line) {
            base.push_back(db::Row(numbered).set(numbered.no, line));
            base.back().setId(line);
        }
        db::Buffer other(database, numberedView);
        other.loadForEditing(base);
        mine.loadForEditing(base);
        for (int line = 0; line < lines; ++line)
            for (db::Buffer* clerk : {&other, &mine}) {
                clerk->set(line, numbered.no, lines - line);
                clerk->markPlaced(line);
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
            if (!merged || static_cast<int>(merged->size()) != lines)
                throw Error("The reversed orders were not merged");
            for (int i = 0; i < lines; ++i)
                if ((*merged)[i].id() != lines - i)
                    throw Error("The reversed orders were merged into another order");
            return time;
        };
    }

    int lines;
    db::Buffer mine;
    db::Rows stored;
};

} // namespace

void bench::measure() {
    {
        test::TemporaryData place;
        db::Database database{place.location(), db::Database::IfMissing::Create};
        const MovedBlocks many(database, 20'000), few(database, 2'000);
        compare("data_merge_moved_blocks_20000_lines_to_2000", 12, many.merge(), few.merge());
        const Reversed reversedMany(database, 20'000), reversedFew(database, 2'000);
        compare("data_merge_reversed_20000_lines_to_2000", 13, reversedMany.merge(), reversedFew.merge());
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
