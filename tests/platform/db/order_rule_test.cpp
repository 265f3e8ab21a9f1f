// Saves of one numbered document against a reading of the rule by which two orders merge, written from its words and
// slow on purpose: every order of the lines is tried against each clause, and the one order that meets them all is
// the merge. Two clerks read the same lines, the other saves first and this one after; where this one is refused, its
// entry is rebased, a third workstation saves in between, and this one saves again. The third has read what the other
// stored, or what the two first read, and then it too may be refused and save again, storing again a line that the
// other deleted and that both brought back. The lines carry a field that a clerk may change, and materials numbered
// apart under each line, which go with their line when it is deleted and come back with it.
#include "shop.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>

using namespace db;

namespace {

/// A document's lines, or the materials under them, each known to the test by its label and placed by its number.
struct NumberedTable : Table {
    explicit NumberedTable(const char* name) : Table(name) {}
    Integer group{this, "grp"};
    Number no{this, "no", 9, 2};
    Integer label{this, "label"};
    Text text{this, "text", 10};
};
const NumberedTable workLines("numbered"), materials("material");
const View linesView{.name = "byNumberv", .table = workLines, .order = {workLines.no}, .lineNumber = &workLines.no};
const View materialsView{.name = "materialv",
                         .table = materials,
                         .order = {materials.group, materials.no},
                         .lineNumber = &materials.no,
                         .lineGroup = &materials.group};

using Labels = std::vector<int>;

QString shown(const Labels& labels) {
    QStringList texts;
    for (const int label : labels)
        texts << QString::number(label);
    return texts.join(u' ');
}

bool contains(const auto& range, const auto& item) {
    return std::ranges::find(range, item) != std::ranges::end(range);
}

/// What a clerk does on a grid of lines, or of the materials of one line. A line is named by its label.
struct Step {
    enum What {
        Add,         ///< a line past the last, then its number typed
        Delete,      ///< as the grid's delete tool, which renumbers nothing
        Type,        ///< a number typed on a line
        InsertAfter, ///< the insert tool below `after`, which numbers every line of its group by its place
        Change,      ///< another field than the number typed
    } what;
    int line;
    QString typed; ///< the number for Add and Type, the text for Change
    int after = 0; ///< for InsertAfter
    int group = 0; ///< the line whose materials are edited, 0 for the lines

    /// "+7=2.5" adds 7 with 2.5 typed, "-3" deletes 3, "3=99" types 99 on 3, "+5>3" inserts 5 below 3, "3:x" types x
    /// into the field of 3; "2/" before any of them edits the materials of line 2.
    QString text() const {
        const QString on = group == 0 ? QString() : QString("%1/").arg(group);
        switch (what) {
        case Add:
            return on + QString("+%1=%2").arg(line).arg(typed);
        case Delete:
            return on + QString("-%1").arg(line);
        case Type:
            return on + QString("%1=%2").arg(line).arg(typed);
        case InsertAfter:
            return on + QString("+%1>%2").arg(line).arg(after);
        default:
            return on + QString("%1:%2").arg(line).arg(typed);
        }
    }

    static Step parsed(QString text) {
        int group = 0;
        if (text.contains(u'/'))
            group = text.section(u'/', 0, 0).toInt(), text = text.section(u'/', 1);
        Step step{Delete, 0};
        const bool adds = text.startsWith(u'+');
        if (adds || text.startsWith(u'-'))
            text.remove(0, 1);
        if (text.contains(u':'))
            step = {Change, text.section(u':', 0, 0).toInt(), text.section(u':', 1)};
        else if (text.contains(u'>'))
            step = {InsertAfter, text.section(u'>', 0, 0).toInt(), {}, text.section(u'>', 1).toInt()};
        else if (text.contains(u'='))
            step = {adds ? Add : Type, text.section(u'=', 0, 0).toInt(), text.section(u'=', 1)};
        else
            step = {Delete, text.toInt()};
        step.group = group;
        return step;
    }
};

using Steps = std::vector<Step>;

QString shown(const Steps& steps) {
    QStringList texts;
    for (const Step& step : steps)
        texts << step.text();
    return steps.empty() ? QString("nothing") : texts.join(u' ');
}

/// How the save stored first numbers the lines: 1 to n, as a slip's, or as typed, as a quotation's.
enum class Numbering { OneToN, AsTyped };

/// One stored document: its lines and its materials, each row with its identity.
struct Stored {
    Rows lines;
    Rows materials;
    const Rows& of(const NumberedTable& table) const { return &table == &workLines ? lines : materials; }
};

/// Lines 1 to `lines`, and under line n, n - 1 materials labelled from 101 on.
Stored baseOf(int lines) {
    Stored base;
    RowId material = 1000;
    int label = 100;
    for (int line = 1; line <= lines; ++line) {
        base.lines.push_back(Row(workLines).set(workLines.no, line).set(workLines.label, line));
        base.lines.back().setId(line);
        for (int under = 1; under < line; ++under) {
            base.materials.push_back(
                Row(materials).set(materials.group, line).set(materials.no, under).set(materials.label, ++label));
            base.materials.back().setId(++material);
        }
    }
    return base;
}

/// One workstation's entry of the document, edited as its grids edit it. What the clerk placed is kept apart from the
/// buffers, as the clerk's own doing: the lines added and the lines given a number that they did not hold; and so
/// are the texts typed.
struct Clerk {
    Clerk(Database& database, const Stored& read) : lines(database, linesView), materialLines(database, materialsView) {
        load(read);
    }

    void load(const Stored& read) {
        lines.loadForEditing(read.lines);
        materialLines.loadForEditing(read.materials);
        readGroupsOf(read.lines);
    }

    /// The materials' groups read are the lines read, also those that have none.
    void readGroupsOf(const Rows& read) {
        std::set<Value> groups;
        for (const Row& line : read)
            groups.insert(Value(line[workLines.label]));
        materialLines.setGroupsRead(groups);
    }

    Buffer& of(const NumberedTable& table) { return &table == &workLines ? lines : materialLines; }
    const Buffer& of(const NumberedTable& table) const { return &table == &workLines ? lines : materialLines; }
    static const NumberedTable& tableOf(const Step& step) { return step.group == 0 ? workLines : materials; }

    int indexOf(const NumberedTable& table, int label) const {
        const Buffer& rows = of(table);
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)[table.label] == label)
                return i;
        throw std::logic_error("no such line");
    }

    /// The labels shown in the group, in the order of the grid.
    Labels shownIn(const NumberedTable& table, int group) const {
        Labels shown;
        for (const Row& row : of(table))
            if (row[table.group] == group)
                shown.push_back(row[table.label]);
        return shown;
    }

    void type(const NumberedTable& table, int index, const QString& text) {
        Buffer& rows = of(table);
        const Decimal number = Decimal::parse(text).value();
        if (rows.at(index)[table.no] == number)
            return;
        rows.set(index, table.no, number);
        rows.markPlaced(index);
        placed.insert(rows.at(index)[table.label]);
    }

    void take(const Step& step) {
        const NumberedTable& table = tableOf(step);
        Buffer& rows = of(table);
        switch (step.what) {
        case Step::Add:
            rows.append(Row(table).set(table.group, step.group).set(table.label, step.line));
            placed.insert(step.line);
            type(table, rows.size() - 1, step.typed);
            break;
        case Step::Delete:
            rows.remove(indexOf(table, step.line));
            if (step.group == 0) // as the document's delete tool, with the line's materials
                materialLines.removeIf([&](const Row& row) { return row[materials.group] == step.line; });
            break;
        case Step::Type:
            type(table, indexOf(table, step.line), step.typed);
            break;
        case Step::InsertAfter: {
            rows.insert(indexOf(table, step.after) + 1,
                        Row(table).set(table.group, step.group).set(table.label, step.line));
            placed.insert(step.line);
            int place = 0;
            rows.editAll([&](Row& row) {
                if (row[table.group] == step.group)
                    row.set(table.no, ++place);
            });
            break;
        }
        case Step::Change:
            rows.set(indexOf(table, step.line), table.text, step.typed);
            texts[step.line] = step.typed;
            break;
        }
        steps.push_back(step);
    }

    /// The lines of the group by their numbers as typed; a line without a number stays behind the line above it.
    Labels order(const NumberedTable& table, int group) const {
        std::vector<std::pair<Decimal, int>> byNumber;
        Decimal above;
        for (const Row& row : of(table)) {
            if (row[table.group] != group)
                continue;
            const Decimal own = row[table.no];
            byNumber.emplace_back(own.isZero() ? above : own, row[table.label]);
            above = byNumber.back().first;
        }
        std::ranges::stable_sort(byNumber, {}, &std::pair<Decimal, int>::first);
        Labels order;
        for (const auto& [number, label] : byNumber)
            order.push_back(label);
        return order;
    }

    /// After a refusal, as a document's save rebases its entry: a line that another deleted comes back where it or
    /// one of its materials was changed here, and with it the materials shown under it; materials whose line is gone
    /// go.
    void rebase(const Stored& stored) {
        const auto changedHere = [](const Buffer& rows, const NumberedTable& table) {
            std::map<RowId, const Row*> read;
            for (const Row& row : rows.original())
                read.emplace(row.id(), &row);
            return [read, &table](const Row& row) {
                const auto was = read.find(row.id());
                return row.id() == 0 || was == read.end() || (*was->second)[table.text] != row[table.text] ||
                       (*was->second)[table.group] != row[table.group];
            };
        };
        const auto lineChanged = changedHere(lines, workLines);
        const auto materialChanged = changedHere(materialLines, materials);
        std::set<int> back;
        for (const Row& material : materialLines.rows())
            if (materialChanged(material))
                back.insert(material[materials.group]);
        for (const Row& line : lines.rows())
            if (lineChanged(line))
                back.insert(line[workLines.label]);
        lines.rebase(stored.lines,
                     [&](const Row& asRead, const Row&) { return back.contains(asRead[workLines.label]); });
        materialLines.rebase(stored.materials, [&](const Row& asRead, const Row& edited) {
            return back.contains(asRead[materials.group]) || materialChanged(edited);
        });
        std::set<int> shown;
        for (const Row& line : lines.rows())
            shown.insert(line[workLines.label]);
        materialLines.removeIf([&](const Row& row) { return !shown.contains(row[materials.group]); });
        readGroupsOf(lines.original()); // with the lines brought back, whose materials stand under the same line
    }

    /// The rows of `table` that a rebase brought back after another deleted them: shown with an identity that `read`,
    /// the reading, lacks.
    std::set<int> broughtBack(const NumberedTable& table, const Rows& read) const {
        std::set<RowId> stored;
        for (const Row& row : read)
            stored.insert(row.id());
        std::set<int> back;
        for (const Row& row : of(table).original())
            if (row.id() != 0 && !stored.contains(row.id()))
                back.insert(row[table.label]);
        return back;
    }

    /// Whether a material added or changed on one side stands under a line that the save would not store, which the
    /// document's save refuses before it merges anything.
    bool changesUnderALineGone(const Stored& stored) const {
        const std::optional<Rows> laid = lines.laidOnto(stored.lines);
        std::set<int> kept;
        for (const Row& line : laid ? *laid : lines.laidOntoAsHere(stored.lines))
            kept.insert(line[workLines.label]);
        std::map<RowId, const Row*> read;
        for (const Row& row : materialLines.original())
            read.emplace(row.id(), &row);
        const auto changedUnderALineGone = [&](const Row& row) {
            const auto was = read.find(row.id());
            const bool changed =
                row.id() == 0 || was == read.end() || (*was->second)[materials.text] != row[materials.text];
            return changed && !kept.contains(row[materials.group]);
        };
        return std::ranges::any_of(materialLines.rows(), changedUnderALineGone) ||
               std::ranges::any_of(stored.materials, changedUnderALineGone);
    }

    /// Whether each line that the clerk placed and that the grid shows is placed in its buffer.
    bool keepsWhatItPlaced() const {
        for (const NumberedTable* table : {&workLines, &materials})
            for (int i = 0; i < of(*table).size(); ++i)
                if (of(*table).at(i).id() != 0 && placed.contains(of(*table).at(i)[table->label]) &&
                    !of(*table).isPlaced(i))
                    return false;
        return true;
    }

    Buffer lines;
    Buffer materialLines;
    std::set<int> placed;
    std::map<int, QString> texts; ///< the texts that this clerk typed, by line
    Steps steps;
};

/// The rows of `table` in `rows` by their identity.
std::map<int, const Row*> byLabel(const Rows& rows, const NumberedTable& table) {
    std::map<int, const Row*> found;
    for (const Row& row : rows)
        found.emplace(row[table.label], &row);
    return found;
}

/// The labels of the group's rows, in the order of their numbers, identity last: the order stored.
Labels storedOrder(const Rows& rows, const NumberedTable& table, int group) {
    std::vector<const Row*> inGroup;
    for (const Row& row : rows)
        if (row[table.group] == group)
            inGroup.push_back(&row);
    std::ranges::stable_sort(inGroup, [&](const Row* a, const Row* b) {
        return std::pair(a->value(table.no).number(), a->id()) < std::pair(b->value(table.no).number(), b->id());
    });
    Labels labels;
    for (const Row* row : inGroup)
        labels.push_back((*row)[table.label]);
    return labels;
}

/// The merge that the rule gives, or nothing where it refuses the save. `undetermined` where more than one order
/// meets every clause, which the rule should never leave.
struct Verdict {
    std::optional<Labels> order;
    bool undetermined = false;
    bool operator==(const Verdict&) const = default;

    QString text() const { return undetermined ? "undetermined" : order ? shown(*order) : "refused"; }
};

/// One group's two sides as the rule sees them.
struct Sides {
    Labels base;
    Labels mine;
    std::set<int> minePlaced;
    Labels theirs;
};

bool stands(const Labels& order, int first, int second) {
    return std::ranges::find(order, first) < std::ranges::find(order, second);
}

/// Every order of `lines` in which each pair of `before` stands in its order.
std::vector<Labels> ordersKeeping(const Labels& lines, const std::set<std::pair<int, int>>& before) {
    std::vector<Labels> found;
    Labels order;
    std::set<int> left(lines.begin(), lines.end());
    const std::function<void()> extend = [&] {
        if (left.empty())
            return found.push_back(order);
        for (const int next : Labels(left.begin(), left.end())) {
            if (std::ranges::any_of(before,
                                    [&](const auto& pair) { return pair.second == next && left.contains(pair.first); }))
                continue;
            left.erase(next);
            order.push_back(next);
            extend();
            order.pop_back();
            left.insert(next);
        }
    };
    extend();
    return found;
}

/// The rule, on one reading of the stored order: `theirMoves` are the lines read that the other moved.
Verdict ruled(const Sides& sides, const std::set<int>& theirMoves) {
    const auto added = [&](const Labels& order) {
        Labels labels;
        for (const int label : order)
            if (!contains(sides.base, label))
                labels.push_back(label);
        return labels;
    };
    // The lines: those read that neither deleted, and those that each added.
    Labels lines;
    for (const int label : sides.base)
        if (contains(sides.mine, label) && contains(sides.theirs, label))
            lines.push_back(label);
    const Labels mineAdded = added(sides.mine), theirsAdded = added(sides.theirs);
    lines.insert(lines.end(), mineAdded.begin(), mineAdded.end());
    lines.insert(lines.end(), theirsAdded.begin(), theirsAdded.end());
    const auto kept = [&](const Labels& order) {
        Labels labels;
        for (const int label : order)
            if (contains(lines, label))
                labels.push_back(label);
        return labels;
    };
    const Labels mine = kept(sides.mine), theirs = kept(sides.theirs);
    // What each clerk placed: the lines added, the lines the clerk gave a number, the lines the other moved.
    std::set<int> minePlaced, theirsPlaced;
    for (const int label : lines) {
        if (sides.minePlaced.contains(label) || contains(mineAdded, label))
            minePlaced.insert(label);
        if (theirMoves.contains(label) || contains(theirsAdded, label))
            theirsPlaced.insert(label);
    }
    const auto placedByEither = [&](int label) { return minePlaced.contains(label) || theirsPlaced.contains(label); };
    const auto alone = [](const std::set<int>& placed, const std::set<int>& other, int label) {
        return placed.contains(label) && !other.contains(label);
    };

    std::set<std::pair<int, int>> before;
    // Lines that neither clerk moved keep their order.
    Labels unmoved;
    for (const int label : sides.base)
        if (contains(lines, label) && !placedByEither(label))
            unmoved.push_back(label);
    for (size_t a = 0; a < unmoved.size(); ++a)
        for (size_t b = a + 1; b < unmoved.size(); ++b)
            before.emplace(unmoved[a], unmoved[b]);
    // A placed line stays between the nearest lines before and after it, in its clerk's order, that neither moved; a
    // line that both placed, so, where both placements put it. The gap is named by the unmoved line after it, 0 at
    // the end.
    std::map<int, int> gap;
    for (const auto& [order, placed] : {std::pair(&mine, &minePlaced), std::pair(&theirs, &theirsPlaced)})
        for (size_t at = 0; at < order->size(); ++at) {
            const int line = (*order)[at];
            if (!placed->contains(line))
                continue;
            gap[line] = 0;
            for (size_t up = at; up-- > 0;)
                if (contains(unmoved, (*order)[up])) {
                    before.emplace((*order)[up], line);
                    break;
                }
            for (size_t down = at + 1; down < order->size(); ++down)
                if (contains(unmoved, (*order)[down])) {
                    before.emplace(line, (*order)[down]);
                    gap[line] = (*order)[down];
                    break;
                }
        }
    // The lines that one clerk alone placed keep that clerk's order among themselves.
    for (const auto& [order, placed, other] :
         {std::tuple(&mine, &minePlaced, &theirsPlaced), std::tuple(&theirs, &theirsPlaced, &minePlaced)})
        for (size_t a = 0; a < order->size(); ++a)
            for (size_t b = a + 1; b < order->size(); ++b)
                if (alone(*placed, *other, (*order)[a]) && alone(*placed, *other, (*order)[b]))
                    before.emplace((*order)[a], (*order)[b]);
    // Lines that both clerks had in one order stay so.
    for (const int first : lines)
        for (const int second : lines)
            if (first != second && contains(mine, first) && contains(mine, second) && contains(theirs, first) &&
                contains(theirs, second) && stands(mine, first, second) && stands(theirs, first, second))
                before.emplace(first, second);
    std::vector<Labels> orders = ordersKeeping(lines, before);

    // Lines of both in one gap with nothing to order them go the stored first at the end, and are refused elsewhere.
    // The stored lines are those that the other placed; between two of them, the one first stored.
    std::set<std::pair<int, int>> storedFirst;
    for (const int a : lines)
        for (const int b : lines) {
            const bool eitherWay = a < b &&
                                   std::ranges::any_of(orders, [&](const Labels& o) { return stands(o, a, b); }) &&
                                   std::ranges::any_of(orders, [&](const Labels& o) { return stands(o, b, a); });
            if (!eitherWay)
                continue;
            if (gap.at(a) != 0 || gap.at(b) != 0)
                return {};
            const bool aStored = theirsPlaced.contains(a), bStored = theirsPlaced.contains(b);
            if (aStored && bStored)
                storedFirst.insert(stands(theirs, a, b) ? std::pair(a, b) : std::pair(b, a));
            else if (aStored || bStored)
                storedFirst.insert(aStored ? std::pair(a, b) : std::pair(b, a));
            else
                return {.undetermined = true}; // two lines of this clerk's alone that nothing orders
        }
    for (const auto& [first, second] : storedFirst)
        std::erase_if(orders, [&](const Labels& o) { return stands(o, second, first); });
    if (orders.size() > 1)
        return {.undetermined = true};
    return orders.empty() ? Verdict{} : Verdict{orders.front()};
}

/// The readings of the stored order: the fewest lines read whose moving explains it, and of those the ones that move
/// the most lines whose numbers changed. More than one is an open reading.
std::vector<std::set<int>> movesReadIn(const Labels& base, const Labels& stored, const std::set<int>& renumbered) {
    Labels read;
    for (const int label : stored)
        if (contains(base, label))
            read.push_back(label);
    std::vector<std::set<int>> readings;
    std::pair<size_t, size_t> best{read.size() + 1, 0}; // moved, moved that kept their number
    const auto place = [&](int label) { return std::ranges::find(base, label) - base.begin(); };
    for (unsigned kept = 0; kept < 1U << read.size(); ++kept) {
        Labels staying;
        std::set<int> moved;
        for (size_t i = 0; i < read.size(); ++i)
            ((kept >> i & 1U) != 0 ? staying.push_back(read[i]) : (void)moved.insert(read[i]));
        if (!std::ranges::is_sorted(staying, {}, place))
            continue;
        const std::pair<size_t, size_t> cost{
            moved.size(), std::ranges::count_if(moved, [&](int label) { return !renumbered.contains(label); })};
        if (cost > best)
            continue;
        if (cost < best)
            readings.clear(), best = cost;
        readings.push_back(moved);
    }
    return readings;
}

/// What the rule gives for the fields: nothing where it refuses the save, else each line's text. The lines `back`
/// were brought back by a rebase after another deleted them: `read` holds them as first read, and what is not stored
/// of them this save stores again.
std::optional<std::map<int, QString>> fieldsRuled(const Rows& read, const Rows& edited, const Rows& stored,
                                                  const NumberedTable& table, const std::set<int>& back = {}) {
    const auto asRead = byLabel(read, table), here = byLabel(edited, table), now = byLabel(stored, table);
    std::map<int, QString> texts;
    for (const auto& [label, row] : now)
        texts[label] = (*row)[table.text];
    for (const auto& [label, row] : asRead) {
        const auto mine = here.find(label);
        const auto there = now.find(label);
        const bool changedHere = mine != here.end() && (*mine->second)[table.text] != (*row)[table.text];
        const bool changedThere = there != now.end() && (*there->second)[table.text] != (*row)[table.text];
        if (back.contains(label) && there == now.end()) {
            if (mine != here.end())
                texts[label] = (*mine->second)[table.text];
            continue;
        }
        if (changedHere && (there == now.end() || changedThere))
            return std::nullopt; // changing what another deleted or changed
        if (mine == here.end() && changedThere)
            return std::nullopt; // deleting what another changed
        if (changedHere)
            texts[label] = (*mine->second)[table.text];
    }
    for (const auto& [label, row] : here)
        if (!asRead.contains(label))
            texts[label] = (*row)[table.text];
    return texts;
}

/// One save judged: what it did, and what the rule gives on each reading of the stored order, group by group.
struct Judged {
    bool savedRefused = false;
    bool ruledRefused = false; ///< for a field, whatever the order
    bool agrees = true;
    bool open = false;
    bool manyWays = false; ///< a group's stored order read in more than two ways
    QString why;
};

/// The save of `clerk`'s entry, read as `read`, onto `stored`, in one buffer, against the rule. After a rebase,
/// `firstRead` is what the clerk first read: a row that the rebase brought back after another deleted it was not read,
/// and so stands as a row added here; its fields count from what the clerk first read of it, and once another has
/// stored it again it is that row, placed there, and here only where the clerk placed it.
Judged judged(const Clerk& clerk, const NumberedTable& table, const Rows& read, const Rows& stored,
              const Stored* firstRead = nullptr) {
    const Buffer& buffer = clerk.of(table);
    std::set<int> back, storedAgain;
    Rows readFields = read;
    if (firstRead) {
        back = clerk.broughtBack(table, read);
        for (const Row& row : firstRead->of(table))
            if (back.contains(row[table.label]))
                readFields.push_back(row);
        for (const Row& row : stored)
            if (back.contains(row[table.label]) && !clerk.placed.contains(row[table.label]))
                storedAgain.insert(row[table.label]);
    }
    Judged judged;
    std::optional<Rows> saved = buffer.laidOnto(stored);
    if (saved && !buffer.stillAsRead(stored, *saved, buffer.shapeOnto(stored)))
        saved.reset();
    judged.savedRefused = !saved;
    const bool orderClash =
        std::ranges::any_of(buffer.clashes(), [](const Clash& c) { return c.kind == Clash::Order; });

    const std::optional<std::map<int, QString>> texts = fieldsRuled(readFields, buffer.rows(), stored, table, back);
    if (!texts) {
        judged.ruledRefused = true;
        if (saved)
            judged.agrees = false, judged.why = "merged where a field clashes";
        return judged;
    }
    std::set<int> groups;
    for (const Rows* rows : {&read, &buffer.rows(), &stored})
        for (const Row& row : *rows)
            groups.insert(row[table.group]);
    const auto readRows = byLabel(read, table), storedRows = byLabel(stored, table);
    for (const int group : groups) {
        Labels mine = clerk.order(table, group);
        std::erase_if(mine, [&](int label) { return storedAgain.contains(label); });
        // What the clerk brought back and has taken away since is taken away, though another stored it again.
        Labels theirs = storedOrder(stored, table, group);
        std::erase_if(theirs,
                      [&](int label) { return back.contains(label) && !contains(clerk.order(table, group), label); });
        std::set<int> placed; // of the lines that the entry shows: a rebase may have dropped one that the clerk placed
        std::ranges::copy_if(clerk.placed, std::inserter(placed, placed.end()),
                             [&](int label) { return contains(mine, label); });
        const Sides sides{storedOrder(read, table, group), mine, placed, theirs};
        std::set<int> renumbered;
        for (const auto& [label, row] : readRows)
            if (const auto now = storedRows.find(label);
                now != storedRows.end() && (*now->second)[table.no] != (*row)[table.no])
                renumbered.insert(label);
        std::vector<Verdict> verdicts;
        const std::vector<std::set<int>> readings = movesReadIn(sides.base, sides.theirs, renumbered);
        judged.manyWays = judged.manyWays || readings.size() > 2;
        for (const std::set<int>& moves : readings)
            if (const Verdict verdict = ruled(sides, moves); !contains(verdicts, verdict))
                verdicts.push_back(verdict);
        judged.open = judged.open || verdicts.size() > 1;
        if (std::ranges::any_of(verdicts, &Verdict::undetermined)) {
            judged.agrees = false,
            judged.why = "the rule leaves the order of group " + QString::number(group) + " open";
            return judged;
        }
        judged.ruledRefused =
            judged.ruledRefused || std::ranges::all_of(verdicts, [](const Verdict& v) { return !v.order; });
        if (!saved)
            continue;
        Labels merged;
        Decimal previous;
        for (const Row& row : *saved)
            if (row[table.group] == group) {
                merged.push_back(row[table.label]);
                if (row[table.no] <= previous)
                    judged.agrees = false, judged.why = "the merged numbers do not rise";
                previous = row[table.no];
                if (row[table.text] != texts->at(row[table.label]))
                    judged.agrees = false, judged.why = "a line holds another text than the rule gives";
            }
        if (!contains(verdicts, Verdict{merged})) {
            QStringList ruledTexts;
            for (const Verdict& verdict : verdicts)
                ruledTexts << verdict.text();
            judged.agrees = false;
            judged.why =
                QString("group %1 merged %2, the rule %3").arg(group).arg(shown(merged), ruledTexts.join(" or "));
        }
    }
    // Of the readings of the stored order, the one with which the orders merge is taken: a group refuses only where
    // every reading refuses.
    if (!saved && (!judged.ruledRefused || !orderClash)) {
        judged.agrees = false;
        judged.why = orderClash ? "refused for the order where the rule merges" : "refused for no clash of the rule's";
    }
    return judged;
}

/// What a save stores: `clerk`'s buffers laid onto `read`, the stored rows that it read, in the order of their
/// numbers, new rows inserted with identities that rise from `next`; numbered 1 to n within each group or as typed.
Stored savedOnto(const Clerk& clerk, const Stored& read, Numbering numbering, RowId& next) {
    Stored stored;
    for (const NumberedTable* table : {&workLines, &materials}) {
        const Buffer& buffer = clerk.of(*table);
        std::optional<Rows> laid = buffer.laidOnto(read.of(*table));
        if (!laid || !buffer.stillAsRead(read.of(*table), *laid, buffer.shapeOnto(read.of(*table))))
            throw std::logic_error("a save onto the lines that it read was refused");
        Rows& rows = table == &workLines ? stored.lines : stored.materials;
        std::map<int, Decimal> numberIn;
        for (const size_t place : inNumberOrder(*laid, table->no)) {
            Row row = (*laid)[place];
            if (row.id() == 0)
                row.setId(next++);
            rows.push_back(row);
        }
        std::ranges::stable_sort(rows, {}, [&](const Row& row) { return row[table->group]; });
        if (numbering == Numbering::OneToN)
            for (Row& row : rows)
                row.set(table->no, numberIn[row[table->group]] += 1);
    }
    return stored;
}

/// Whether a save of `clerk`'s entry onto `stored` goes through.
bool laysOnto(const Clerk& clerk, const Stored& stored) {
    if (clerk.changesUnderALineGone(stored))
        return false;
    for (const NumberedTable* table : {&workLines, &materials}) {
        const Buffer& buffer = clerk.of(*table);
        const std::optional<Rows> laid = buffer.laidOnto(stored.of(*table));
        if (!laid || !buffer.stillAsRead(stored.of(*table), *laid, buffer.shapeOnto(stored.of(*table))))
            return false;
    }
    return true;
}

/// A case: what each clerk did, and how the saves went against the rule.
struct Tried {
    int lines = 0;
    Numbering numbering = Numbering::OneToN;
    bool thirdReadFirst = false;
    bool metStoredAgain = false; ///< the save again had brought back a row that the third stored again
    Steps theirs, mine, third, again;
    bool rebased = false;
    Judged first, second;
    size_t size() const { return lines + theirs.size() + mine.size() + third.size() + again.size(); }
    bool agrees() const { return first.agrees && second.agrees; }
    bool open() const { return first.open || second.open; }
    bool manyWays() const { return first.manyWays || second.manyWays; }

    std::string text() const {
        QString said = QString("read 1..%1, numbered %2; there %3; here %4: %5")
                           .arg(lines)
                           .arg(numbering == Numbering::OneToN ? "1 to n" : "as typed", shown(theirs), shown(mine),
                                first.why.isEmpty() ? (first.savedRefused ? "refused" : "merged") : first.why);
        if (rebased)
            said += QString("; rebased, a third%1 %2, here again %3: %4")
                        .arg(thirdReadFirst ? " that read 1..n too" : "", shown(third), shown(again),
                             second.why.isEmpty() ? (second.savedRefused ? "refused" : "merged") : second.why);
        return said.toStdString();
    }
};

/// Judges both buffers of a save; the save is refused where either is.
Judged judgedWhole(const Clerk& clerk, const Stored& read, const Stored& stored, const Stored* firstRead = nullptr) {
    Judged whole;
    if (clerk.changesUnderALineGone(stored))
        return {.savedRefused = true, .ruledRefused = true};
    for (const NumberedTable* table : {&workLines, &materials}) {
        const Judged part = judged(clerk, *table, read.of(*table), stored.of(*table), firstRead);
        whole.savedRefused = whole.savedRefused || part.savedRefused;
        whole.ruledRefused = whole.ruledRefused || part.ruledRefused;
        whole.open = whole.open || part.open;
        whole.manyWays = whole.manyWays || part.manyWays;
        if (!part.agrees && whole.agrees)
            whole.agrees = false, whole.why = (table == &workLines ? "lines: " : "materials: ") + part.why;
    }
    return whole;
}

using Edit = std::function<void(Clerk&)>;

struct OrderRule : shop::Fixture {
    /// The other clerk saves first, then this one, both having read the same lines. Where this one is refused, its
    /// entry is rebased, `third` saves in between and `again` is done before this one saves again. The third reads
    /// what the other stored, or, where `thirdReadFirst`, what the two first read: then it too may be refused, rebased
    /// and save again, storing again what it brought back.
    Tried tried(int lines, Numbering numbering, const Edit& there, const Edit& here, const Edit& third = {},
                const Edit& again = {}, bool thirdReadFirst = false) {
        Tried tried{lines, numbering};
        tried.thirdReadFirst = thirdReadFirst;
        RowId next = 5000;
        const Stored base = baseOf(lines);
        Clerk other(database, base), clerk(database, base);
        there(other);
        here(clerk);
        tried.theirs = other.steps, tried.mine = clerk.steps;
        const Stored stored = savedOnto(other, base, numbering, next);
        tried.first = judgedWhole(clerk, base, stored);
        if (!tried.first.savedRefused || !third)
            return tried;

        tried.rebased = true;
        clerk.rebase(stored);
        if (!clerk.keepsWhatItPlaced())
            tried.second.agrees = false, tried.second.why = "the rebase forgot a line that the clerk placed";
        for (const NumberedTable* table : {&workLines, &materials})
            for (const Row& row : clerk.of(*table).rows()) {
                const auto typed = clerk.texts.find(row[table->label]);
                const auto now = byLabel(stored.of(*table), *table);
                const QString expected = typed != clerk.texts.end() ? typed->second
                                         : now.contains(row[table->label])
                                             ? QString((*now.at(row[table->label]))[table->text])
                                             : QString();
                if (row[table->text] != expected)
                    tried.second.agrees = false, tried.second.why = "the rebase lost a text that the clerk typed";
            }
        Clerk between(database, thirdReadFirst ? base : stored);
        third(between);
        tried.third = between.steps;
        if (!laysOnto(between, stored))
            between.rebase(stored);
        const Stored storedAgain = savedOnto(between, stored, numbering, next);
        for (const NumberedTable* table : {&workLines, &materials})
            for (const int label : clerk.broughtBack(*table, stored.of(*table)))
                tried.metStoredAgain = tried.metStoredAgain || byLabel(storedAgain.of(*table), *table).contains(label);
        clerk.steps.clear();
        if (again)
            again(clerk);
        tried.again = clerk.steps;
        if (tried.second.agrees)
            tried.second = judgedWhole(clerk, stored, storedAgain, &base);
        return tried;
    }
};

Edit doing(const QString& script) {
    return [script](Clerk& clerk) {
        for (const QString& text : script.split(u' ', Qt::SkipEmptyParts))
            clerk.take(Step::parsed(text));
    };
}

/// 0 to 3 of what a clerk does, on the lines or on the materials of a line, picked at random among the lines shown;
/// new lines take labels from `next`, new texts from `word`.
void editAtRandom(Clerk& clerk, std::mt19937& random, int& next) {
    const auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    for (int steps = below(4); steps > 0; --steps) {
        const Labels lines = clerk.shownIn(workLines, 0);
        const int group = below(3) == 0 && !lines.empty() ? lines[below(static_cast<int>(lines.size()))] : 0;
        const NumberedTable& table = group == 0 ? workLines : materials;
        const Labels shown = clerk.shownIn(table, group);
        const auto typed = [&] {
            if (below(6) == 0)
                return QString("99");
            return Decimal::fromUnits(25 * (1 + below(4 * (static_cast<int>(shown.size()) + 1))), 2).toString();
        };
        const auto any = [&] { return shown[below(static_cast<int>(shown.size()))]; };
        const int what = below(group == 0 ? 5 : 4);
        if (what == Step::Add)
            clerk.take({Step::Add, next++, typed(), 0, group});
        else if (shown.empty())
            continue;
        else if (what == Step::Delete)
            clerk.take({Step::Delete, any(), {}, 0, group});
        else if (what == Step::Type)
            clerk.take({Step::Type, any(), typed(), 0, group});
        else if (what == Step::InsertAfter)
            clerk.take({Step::InsertAfter, next++, {}, any(), group});
        else
            clerk.take({Step::Change, any(), QString("t%1").arg(next++), 0, group});
    }
}

/// Pairs of neighbours among the lines as read, numbered by their places, swapped by typing on the first of each pair a
/// number between the second and the line after it.
void swapNeighbours(Clerk& clerk, std::mt19937& random) {
    const Labels lines = clerk.shownIn(workLines, 0);
    for (size_t at = 0; at + 1 < lines.size(); ++at)
        if (random() % 2 == 0)
            clerk.take({Step::Type, lines[at], QString("%1.5").arg(at + 2)}), ++at;
}

struct Named {
    const char* what;
    int lines;
    Numbering numbering;
    const char* there;
    const char* here;
    const char* merged; ///< the lines as the save leaves them, or "refused"
};

// Scripts as Step::text writes them; the lines read are 1 to `lines`.
const Named named[] = {
    {"both placed the second, this one the first too, before the third", 3, Numbering::AsTyped, "2=0.5", "1=2.2 2=2.5",
     "refused"},
    {"both placed the second, this one the first too, at the end", 2, Numbering::AsTyped, "2=0.5", "1=2.2 2=2.5",
     "2 1"},
    {"both placed one line in one gap, the other added a line beside it", 3, Numbering::AsTyped, "2=0.5 +4=0.75",
     "2=0.5", "refused"},
    {"both placed one line last, the other added a line after it", 3, Numbering::AsTyped, "1=5 +4=6", "1=5", "2 3 1 4"},
    {"both placed two lines last, in orders of their own", 4, Numbering::AsTyped, "1=5 2=6", "2=5 1=6", "3 4 1 2"},
    {"a line moved there to the end, one typed here above it and one inserted below it", 4, Numbering::OneToN, "3=99",
     "+5>3 4=2.5", "1 2 4 3 5"},
    {"both insert below the first line and type 0.5 on the second", 4, Numbering::OneToN, "+5>1 2=0.5", "+7>1 2=0.5",
     "refused"},
    {"both add at the end, this one typing a number past the last", 4, Numbering::OneToN, "+5>4", "-1 +7>4 7=4.5",
     "2 3 4 5 7"},
    {"inserts in two gaps", 4, Numbering::OneToN, "+5>1 +6>5", "+7>3", "1 5 6 2 3 7 4"},
    {"both insert below the same line", 3, Numbering::OneToN, "+4>2", "+5>2", "refused"},
    {"a line moved there, and a line added here in its gap", 4, Numbering::AsTyped, "4=1.5", "+5=1.75", "refused"},
    {"a field changed there on a line deleted here", 3, Numbering::OneToN, "2:x", "-2", "refused"},
    {"fields of two lines changed apart", 3, Numbering::OneToN, "2:x", "3:y", "1 2 3"},
    {"materials inserted under one line in two gaps", 3, Numbering::OneToN, "3/+7>102", "3/+8>103", "1 2 3"},
};

} // namespace

TEST_F(OrderRule, TheRuleAndTheSaveMergeTheNamedOrdersAlike) {
    for (const Named& c : named) {
        Clerk other(database, baseOf(c.lines)), clerk(database, baseOf(c.lines));
        RowId next = 5000;
        doing(c.there)(other);
        doing(c.here)(clerk);
        const Stored stored = savedOnto(other, baseOf(c.lines), c.numbering, next);
        const Judged judged = judgedWhole(clerk, baseOf(c.lines), stored);
        EXPECT_TRUE(judged.agrees && !judged.open) << c.what << ": " << judged.why.toStdString();
        QStringList merged;
        if (const std::optional<Rows> saved = clerk.lines.laidOnto(stored.lines); saved && !judged.savedRefused)
            for (const Row& row : *saved)
                merged << QString::number(row[workLines.label]);
        EXPECT_EQ(merged.isEmpty() ? QString("refused") : merged.join(u' '), QString(c.merged)) << c.what;
    }
}

// A hundred thousand cases in ten parts that run side by side; QUENTREL_ORDER_CASES asks for more. The merge is worked
// out in memory, the same whatever the engine, and so runs on SQLite only.
struct RandomEdits : OrderRule, testing::WithParamInterface<int> {
    static constexpr int parts = 10;
};

TEST_P(RandomEdits, EachSaveIsWhatTheRuleGives) {
    if (test::onPostgres())
        GTEST_SKIP() << "no engine takes part";
    const int cases = std::max(100'000, qEnvironmentVariableIntValue("QUENTREL_ORDER_CASES")) / parts;
    std::mt19937 random(20261230 + GetParam());
    std::vector<Tried> disagreeing;
    int openDisagreeing = 0;
    int refused = 0, open = 0, manyWays = 0, merged = 0, rebased = 0, againMerged = 0, placedByBoth = 0,
        storedAgain = 0;
    for (int round = 0; round < cases; ++round) {
        const int lines = std::uniform_int_distribution<int>(3, 5)(random);
        const Numbering numbering = random() % 2 == 0 ? Numbering::OneToN : Numbering::AsTyped;
        int next = lines + 1;
        const auto edit = [&](Clerk& clerk) { editAtRandom(clerk, random, next); };
        Clerk* first = nullptr;
        // Often a line that the other deleted is changed, or given a material, so that a rebase brings it back.
        const auto changeADeletedLine = [&](Clerk& clerk) {
            std::vector<int> deleted;
            for (const int line : clerk.shownIn(workLines, 0))
                if (!contains(first->shownIn(workLines, 0), line))
                    deleted.push_back(line);
            if (deleted.empty() || random() % 2 == 0)
                return;
            const int line = deleted[random() % deleted.size()];
            if (random() % 2 == 0)
                clerk.take({Step::Change, line, QString("t%1").arg(next++)});
            else
                clerk.take({Step::Add, next++, QString::number(1 + random() % 5), 0, line});
        };
        const bool thirdReadFirst = random() % 2 == 0;
        Tried result = tried(
            lines, numbering,
            [&](Clerk& other) {
                // Now and then the other swaps neighbours first, so that its order reads in many ways.
                if (random() % 4 == 0)
                    swapNeighbours(other, random);
                edit(other), first = &other;
            },
            [&](Clerk& clerk) {
                // Often a line that the other placed is placed here too.
                const Labels shown = clerk.shownIn(workLines, 0);
                std::vector<int> theirs;
                std::ranges::copy_if(first->placed, std::back_inserter(theirs),
                                     [&](int line) { return contains(shown, line); });
                if (!theirs.empty() && random() % 3 == 0)
                    clerk.take({Step::Type, theirs[random() % theirs.size()],
                                Decimal::fromUnits(25 * (1 + static_cast<int>(random() % (4 * (shown.size() + 1)))), 2)
                                    .toString()});
                changeADeletedLine(clerk);
                edit(clerk);
                placedByBoth +=
                    std::ranges::any_of(clerk.placed, [&](int line) { return first->placed.contains(line); });
            },
            [&](Clerk& third) {
                if (thirdReadFirst)
                    changeADeletedLine(third);
                edit(third);
            },
            edit, thirdReadFirst);
        refused += result.first.ruledRefused;
        open += result.open();
        manyWays += result.manyWays();
        merged += !result.first.savedRefused;
        rebased += result.rebased;
        againMerged += result.rebased && !result.second.savedRefused;
        storedAgain += result.metStoredAgain && !result.second.savedRefused;
        if (!result.agrees())
            openDisagreeing += result.open(), disagreeing.push_back(std::move(result));
    }
    std::string smallest;
    std::ranges::stable_sort(disagreeing, {}, &Tried::size);
    for (size_t i = 0; i < std::min<size_t>(disagreeing.size(), 3); ++i)
        smallest += "\n  " + disagreeing[i].text();
    std::cout << cases << " cases: " << disagreeing.size() << " disagree with the rule, " << openDisagreeing
              << " of them where the stored order reads more than one way (" << open << " such, " << manyWays
              << " reading more than two ways); " << placedByBoth << " with a line that both placed; " << refused
              << " refused by the rule, " << merged << " merged by the save; " << rebased << " rebased, of which "
              << againMerged << " merged the save again after a third workstation's, " << storedAgain
              << " with a row brought back that the third stored again\n";
    EXPECT_EQ(disagreeing.size(), 0U) << "of " << cases << "; the smallest:" << smallest;
    EXPECT_GT(refused, cases / 50) << "the edits try refusals too";
    EXPECT_GT(open, cases / 200) << "and stored orders read more than one way";
    EXPECT_GT(manyWays, cases / 200) << "and more than two ways";
    EXPECT_GT(placedByBoth, cases / 50) << "and lines that both placed";
    EXPECT_GT(againMerged, cases / 100) << "and saves again after a rebase";
    EXPECT_GT(storedAgain, cases / 500) << "and saves again that meet a row that they brought back stored again";
    EXPECT_GT(merged, cases / 2);
}

INSTANTIATE_TEST_SUITE_P(Parts, RandomEdits, testing::Range(0, RandomEdits::parts));
