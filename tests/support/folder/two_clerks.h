// Two clerks on one stored document, each having read it before the other saves: what is stored after both saves, and
// what each is told. The same table of cases serves every kind of document.
#pragma once

#include "platform/db/buffer.h"
#include "runtime/outcome.h"
#include "support/testing.h"

#include <array>

namespace test {

/// How a kind of document is stored and edited. `Document` holds a `header` record and a `lines` buffer read from the
/// stored document with the number that it is made with, and saves them with `save()`.
template <class Document>
struct DocumentKind {
    /// Stores a document with two lines, and gives its number.
    std::function<QString()> create;
    const db::Column& remark; ///< a field of the header that a clerk types
    const db::Column& note;   ///< another
    const db::Column& figure; ///< a number of a line that a clerk types
    std::function<void(Document&)> addLine;
    /// What a clerk is told whose save another has overtaken, before the flags of the writes where a kind has them.
    QString conflict;
    /// What the second clerk to add a line is told, when the two lines cannot both be stored.
    QString bothAdded;
    /// A posting that moves the document's figures, as a payment does, or nothing.
    std::function<void(const QString& number)> settle = {};
    /// The figure of the document that `settle` moves.
    const db::Column* settled = nullptr;
    /// The number that tells a line from the others of its document, where there is one.
    const db::Column* lineNumber = nullptr;
    /// What the first clerk and the second type into the remark and the note.
    std::array<Value, 2> remarks{Value("甲"), Value("乙")};
    std::array<Value, 2> notes{Value("甲"), Value("乙")};
    /// Fields of the header that every stored line carries, as (header field, line field): also a line that the other
    /// clerk added, after a change of the header.
    std::vector<std::pair<const db::Column*, const db::Column*>> copied = {};
};

enum class Edit { Remark, Note, FirstLine, SecondLine, AddLine, RemoveFirstLine, Settle };

/// What one kind of document stores after two clerks, each having read it before the other saved: the one first
/// with its edit, then the other. Each new line has the figure 3; the first clerk types 5, the second 7.
template <class Document>
void expectTwoClerks(const DocumentKind<Document>& kind) {
    struct Case {
        Edit first;
        Edit second;
        bool conflicts;
    };
    const std::vector<Case> cases{
        {Edit::Remark, Edit::Note, false},
        {Edit::Remark, Edit::Remark, true},
        {Edit::FirstLine, Edit::SecondLine, false},
        {Edit::FirstLine, Edit::FirstLine, true},
        {Edit::AddLine, Edit::Remark, false},
        {Edit::Remark, Edit::AddLine, false},
        {Edit::RemoveFirstLine, Edit::FirstLine, true},
        {Edit::FirstLine, Edit::RemoveFirstLine, true},
        {Edit::RemoveFirstLine, Edit::SecondLine, false},
        {Edit::AddLine, Edit::AddLine, false},
        {Edit::Settle, Edit::FirstLine, false},
        {Edit::Settle, Edit::Remark, false},
    };
    const auto figures = [&](const db::Rows& lines) {
        QStringList shown;
        for (const db::Row& line : lines)
            shown << line.value(kind.figure).toString();
        return shown;
    };
    for (const Case& each : cases) {
        if (each.first == Edit::Settle && !kind.settle)
            continue;
        const QString number = kind.create();
        Document first(number);
        Document second(number);
        const Document asCreated(number);
        Value remark = asCreated.header.current().value(kind.remark);
        Value note = asCreated.header.current().value(kind.note);
        QStringList lines = figures(asCreated.lines.rows());
        bool firstRemoved = false;
        const auto edit = [&](Document& document, Edit what, int clerk, int figure) {
            switch (what) {
            case Edit::Remark:
                return document.header.setValue(0, kind.remark, kind.remarks.at(clerk));
            case Edit::Note:
                return document.header.setValue(0, kind.note, kind.notes.at(clerk));
            case Edit::FirstLine:
                return document.lines.setValue(0, kind.figure, figure);
            case Edit::SecondLine:
                return document.lines.setValue(1, kind.figure, figure);
            case Edit::AddLine:
                return kind.addLine(document);
            case Edit::RemoveFirstLine:
                return document.lines.remove(0);
            case Edit::Settle:
                return;
            }
        };
        const auto expect = [&](Edit what, int clerk, const QString& figure) {
            if (what == Edit::Remark)
                remark = kind.remarks.at(clerk);
            else if (what == Edit::Note)
                note = kind.notes.at(clerk);
            else if (what == Edit::FirstLine)
                lines[0] = figure;
            else if (what == Edit::SecondLine)
                lines[firstRemoved ? 0 : 1] = figure;
            else if (what == Edit::AddLine)
                lines << "3";
            else if (what == Edit::RemoveFirstLine)
                lines.removeFirst(), firstRemoved = true;
        };
        static const std::vector<QString> named{
            "remark", "note", "first line", "second line", "new line", "first line removed", "settled"};
        const QString name = named[int(each.first)] + " then " + named[int(each.second)];
        SCOPED_TRACE(name.toStdString());

        edit(first, each.first, 0, 5);
        if (each.first == Edit::Settle) {
            kind.settle(number);
        } else {
            const rt::Outcome done = first.save();
            ASSERT_EQ(done.message, "");
            ASSERT_TRUE(done);
        }
        expect(each.first, 0, "5");

        edit(second, each.second, 1, 7);
        const Value typed = second.header.current().value(kind.remark);
        const QStringList typedLines = figures(second.lines.rows());
        const rt::Outcome outcome = second.save();
        const bool clash = each.first == Edit::AddLine && each.second == Edit::AddLine && !kind.bothAdded.isEmpty();
        if (each.conflicts || clash) {
            const QString told = clash ? kind.bothAdded : kind.conflict;
            EXPECT_TRUE(outcome.message.startsWith(told)) << outcome.message.toStdString();
            EXPECT_FALSE(outcome);
            if (each.conflicts)
                EXPECT_EQ(outcome.kind, rt::Outcome::Refused) << "the entry stays on the screen";
            if (outcome.kind == rt::Outcome::Refused) {
                EXPECT_EQ(second.header.current().value(kind.remark), typed) << "what was typed stays";
                EXPECT_EQ(figures(second.lines.rows()), typedLines);
            }
            if (each.conflicts) {
                // Told what clashed, the clerk saves again, and the entry is stored as it stands.
                const rt::Outcome again = second.save();
                EXPECT_EQ(again.message, "");
                EXPECT_TRUE(again) << "a refusal that can be followed";
                if (each.first == Edit::RemoveFirstLine && each.second == Edit::FirstLine)
                    lines.prepend("7"); // the line that the clerk changed comes back
                else
                    expect(each.second, 1, "7");
            }
        } else {
            EXPECT_EQ(outcome.message, "");
            EXPECT_TRUE(outcome);
            expect(each.second, 1, "7");
        }

        const Document stored(number);
        EXPECT_EQ(stored.header.current().value(kind.remark), remark);
        EXPECT_EQ(stored.header.current().value(kind.note), note);
        QStringList storedLines = figures(stored.lines.rows());
        QStringList expectedLines = lines;
        storedLines.sort();
        expectedLines.sort();
        EXPECT_EQ(storedLines, expectedLines);
        if (kind.settled && each.first == Edit::Settle)
            EXPECT_NE(stored.header.current().value(*kind.settled).number(), Decimal()) << "the payment stays";
        for (const auto& [field, copy] : kind.copied) {
            for (const db::Row& line : stored.lines)
                EXPECT_EQ(line.value(*copy), stored.header.current().value(*field)) << copy->name().toStdString();
        }
        if (kind.lineNumber) {
            std::set<Value> numbers;
            for (const db::Row& line : stored.lines)
                EXPECT_TRUE(numbers.insert(line.value(*kind.lineNumber)).second) << "each line has a number of its own";
        }
        if (std::ranges::find(outcome.shown, &second.lines) != outcome.shown.end())
            EXPECT_EQ(second.lines.rows().size(), stored.lines.rows().size()) << "the buffer holds what is stored";
    }
}

} // namespace test
