#include "framework/families/codetable.h"

#include "framework/server/remote.h"
#include "platform/db/line_number.h"
#include "runtime/messages.h"
#include "runtime/posting.h"
#include "runtime/server.h"
#include "runtime/settings.h"

#include <map>
#include <set>

namespace ui {

void declare(const CodeTable& table) {
    table.cells(); // each cell names its field
    registerScreen(table.name,
                   [table](const Opening& opening) { return std::make_unique<CodeTableWindow>(opening, table); });
}

CodeTableWindow::CodeTableWindow(const Opening& opening, CodeTable declared)
    : FormSet(opening, declared.caption), declaration(std::move(declared)), rows(database(), declaration.view),
      toolbar(*new Toolbar(*this)), grid(xbrowse(*this, rows, numberedCells())), m_connection(rt::connectionId()) {
    if (declaration.onServer)
        logOnServer();
    setModal(declaration.modal);
    for (Button* unused : {&toolbar.newbtn, &toolbar.delbtn, &toolbar.seabtn, &toolbar.prnbtn})
        unused->hide();
    if (!declaration.adjustable)
        toolbar.showbtn.hide();
    toolbar.showbtn.when([this] { return canAdjust(); });
    toolbar.editbtn.setAction([this] {
        const int current = rows.currentIndex();
        reread();
        setMode(Mode::Edit);
        grid.goTo(current);
    });
    // The insert tool numbers every row by its place.
    grid.onInsert([this] {
        grid.insertLine();
        m_renumbered = true;
    });
    toolbar.savebtn.setAction([this] { save(); });
    toolbar.abortbtn.setAction([this] { browse(); });
    toolbar.closebtn.setAction([this] {
        log(rt::tr("離開處理", "Quit"), "closebtn");
        release();
    });
    reread();
    form({row({toolbar, stretch(), fhelp(*this, declaration.helpTopic)}), grid.rowsWanted(14)});
}

Cells CodeTableWindow::numberedCells() {
    Cells cells = declaration.cells();
    const db::Column* number = declaration.number;
    if (!number)
        return cells;
    cells.front().onEnter([this, number] {
        if (!rows.current().value(*number).isBlank())
            return;
        const int index = rows.currentIndex();
        rows.setValue(index, *number, placeInGroup(index));
        m_given[rows.keyOf(index)] = rows.current().value(*number);
    });
    // A new row that the clerk puts in another group takes its place in that group.
    if (const db::Column* group = declaration.view.lineGroup)
        for (Cell& cell : cells)
            if (cell.field() == group) {
                cell.onEnter([this, group] { m_groupEntered = rows.current().value(*group); });
                cell.onLeave([this] { regroup(rows.currentIndex()); });
            }
    return cells;
}

const db::Column* CodeTableWindow::group() const {
    return declaration.view.lineGroup;
}

Value CodeTableWindow::groupOf(int index) const {
    const db::Column* field = group();
    if (!field)
        return {};
    // A new row has no group until one is typed: it goes on with the group of the row above it.
    for (int i = index;; --i) {
        const Value& own = rows.at(i).value(*field);
        if (!own.isBlank() || rows.at(i).id() != 0 || i == 0)
            return own;
    }
}

Decimal CodeTableWindow::placeInGroup(int index) const {
    const Value own = groupOf(index);
    return db::numberPastTheLast(rows, *declaration.number, index,
                                 [&](int i) { return db::identical(groupOf(i), own); });
}

void CodeTableWindow::regroup(int index) {
    if (index < 0 || rows.at(index).id() != 0 || rows.isPlaced(index))
        return;
    if (m_renumbered && !db::identical(m_groupEntered, rows.at(index).value(*group())))
        grid.renumber(); // as the insert tool numbered them, so that the group that the row left keeps no gap
    else
        renumberGiven(index);
}

void CodeTableWindow::renumberGiven(int index) {
    const db::Column* number = declaration.number;
    if (index < 0 || !number || rows.at(index).id() != 0)
        return;
    const auto given = m_given.find(rows.keyOf(index));
    if (given == m_given.end() || !db::identical(given->second, rows.at(index).value(*number)))
        return; // typed by the clerk
    rows.setValue(index, *number, placeInGroup(index));
    given->second = rows.at(index).value(*number);
}

bool CodeTableWindow::keysAreDistinct() {
    std::set<Value> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const Value key = rows.at(i).value(declaration.key);
        if (key.isBlank() || seen.insert(key).second)
            continue;
        if (!declaration.keyTaken.isEmpty())
            rt::msgbox(declaration.keyTaken);
        else
            rt::warn(rt::tr("代號 %1 重複,請修正後再存檔", "The code %1 occurs twice").arg(key.toString()));
        grid.goTo(i, declaration.key);
        return false;
    }
    return true;
}

bool CodeTableWindow::keysStayDistinct() {
    std::set<Value> keys;
    for (const db::Row& row : rows)
        keys.insert(row.value(declaration.key));
    for (const Value& key : keys) {
        if (database().count(db::from(declaration.key.table()).where(declaration.key == key)) > 1) {
            m_twice = key;
            return false;
        }
    }
    return true;
}

// Under the write lock, beside the rows stored now. A number that the clerk typed, or kept on a new row, that another
// row of its group holds refuses the save; a number that the screen gave a new row and the clerk left alone is only its
// place, and goes behind a row that another workstation has added there meanwhile.
bool CodeTableWindow::typedNumbersAreFree(const db::Rows& stored) {
    const db::Column& number = *declaration.number;
    // Where the rows are numbered within groups, a number is taken only within its group.
    const auto placeOf = [this, &number](const db::Row& row) {
        return Place(group() ? row.value(*group()) : Value(), row.value(number));
    };
    const auto alike = [](const Place& a, const Place& b) {
        return db::identical(a.first, b.first) && db::identical(a.second, b.second);
    };
    std::map<db::RowId, Place> read;
    for (const db::Row& row : rows.original())
        read.emplace(row.id(), placeOf(row));
    // Only a number that the clerk typed is asked about; one that the insert tool or a renumbering gave follows the
    // row's place, which the merge keeps.
    const auto typedHere = [&](int index) {
        const db::Row& row = rows.at(index);
        if (row.id() == 0) {
            const auto given = m_given.find(rows.keyOf(index));
            if (given != m_given.end() && db::identical(given->second, row.value(number)))
                return false;
        }
        return rows.isPlaced(index);
    };
    std::set<db::RowId> storedNow;
    for (const db::Row& row : stored)
        storedNow.insert(row.id());
    // The places as they will stand: those of the rows here that are still stored or new, and those of the rows that
    // only others have. A row that another deleted holds no number.
    std::map<db::RowId, Place> here;
    for (const db::Row& row : rows)
        if (row.id() != 0)
            here.emplace(row.id(), placeOf(row));
    std::multiset<Place> standing;
    for (const db::Row& row : rows)
        if (row.id() == 0 || storedNow.contains(row.id()))
            standing.insert(placeOf(row));
    for (const db::Row& row : stored) {
        const auto found = read.find(row.id());
        if (found == read.end())
            standing.insert(placeOf(row)); // added by another
        else if (here.contains(row.id()) && alike(here.at(row.id()), found->second))
            standing.erase(standing.find(here.at(row.id()))), standing.insert(placeOf(row)); // kept here, moved there
    }
    for (int i = 0; i < rows.size(); ++i) {
        const Place own = placeOf(rows.at(i));
        if (typedHere(i) && !own.second.isBlank() && standing.count(own) > 1) {
            m_numberTwice = i;
            return false;
        }
    }
    return true;
}

bool CodeTableWindow::store() {
    db::Transaction transaction(database());
    // What another workstation has stored since the read stays, and the rows' order merges with its order.
    const db::Rows stored = database().rows(declaration.view.query());
    std::optional<db::Rows> laid = laidOnto(stored);
    if (!laid)
        return false;
    // The second table follows the rows as they are stored now, with what another workstation saved meanwhile.
    const bool written = transaction.attempt([&] {
        db::replaceRows(transaction, stored, *laid);
        if (declaration.alsoWrite)
            declaration.alsoWrite(transaction, database().rows(declaration.view.query()));
    }) && (declaration.keyTaken.isEmpty() || keysStayDistinct());
    if (written)
        transaction.commit();
    return written;
}

std::optional<db::Rows> CodeTableWindow::laidOnto(const db::Rows& stored) {
    if (declaration.number && !typedNumbersAreFree(stored))
        return std::nullopt;
    // A row that another deleted and this entry changed stops the laying, but every row is still asked about, so that
    // a row that this entry deleted and another changed is named as well.
    std::optional<db::Rows> laid = rows.laidOnto(stored);
    const bool standing = rows.stillAsRead(stored, laid ? *laid : rows.laidOntoAsHere(stored), rows.shapeOnto(stored));
    if (laid && standing)
        return laid;
    m_clashes = rows.clashes();
    m_rebaseTo = stored; // laid onto it once the transaction has ended, the clerk's next save is an ordinary one
    m_clashed = true;
    return std::nullopt;
}

// The server gives its rows no identity, so a row is known by what it holds: first as the same row in every field but
// its place, then by its key, then, renamed, by every other field, and last by its key and place as a row changed
// there in every field; never by fields that are all blank. A row stored only there keeps the identity that it was
// given at an earlier save of this edit.
db::Rows CodeTableWindow::identified(db::Rows stored) {
    const db::View& view = declaration.view;
    const db::Column* number = view.lineNumber;
    std::vector<const db::Row*> known;
    std::set<db::RowId> read;
    db::RowId highest = 0;
    for (const db::Row& row : rows.original()) {
        known.push_back(&row);
        read.insert(row.id());
        highest = std::max(highest, row.id());
    }
    for (const db::Row& row : m_serverRows) {
        if (!read.contains(row.id()))
            known.push_back(&row);
        highest = std::max(highest, row.id());
    }
    const auto without = [](db::Columns columns, const db::Column* unwanted) {
        std::erase_if(columns, [&](const db::Column& column) { return &column == unwanted; });
        return columns;
    };
    db::Columns keys = without(view.keys, number);
    db::Columns others;
    for (const db::Column& column : view.table.columns())
        if (&column != number &&
            std::ranges::none_of(view.keys, [&](const db::Column& key) { return &key == &column; }))
            others.push_back(column);
    db::Columns places = view.keys;
    if (view.lineGroup)
        places.push_back(*view.lineGroup);
    const db::Columns passes[] = {without(view.table.columns(), number), keys, others, places};

    std::vector<bool> found(stored.size());
    std::set<size_t> taken;
    m_untold = {};
    for (const db::Columns& fields : passes) {
        if (fields.empty())
            continue;
        if (&fields == &passes[std::size(passes) - 1])
            m_untold = leftUntold(known, taken, stored, found);
        const auto valuesOf = [&fields](const db::Row& row) {
            std::vector<Value> values;
            for (const db::Column& field : fields)
                values.push_back(row.value(field));
            return values;
        };
        // A row that holds nothing but its key cannot be told from another once its key has changed.
        const auto blank = [](const std::vector<Value>& values) {
            return std::ranges::all_of(values, [](const Value& value) { return value.isBlank(); });
        };
        std::multimap<std::vector<Value>, size_t> waiting;
        for (size_t i = 0; i < known.size(); ++i)
            if (std::vector<Value> values = valuesOf(*known[i]); !taken.contains(i) && !blank(values))
                waiting.emplace(std::move(values), i);
        for (size_t i = 0; i < stored.size(); ++i) {
            if (found[i])
                continue;
            const auto match = waiting.find(valuesOf(stored[i]));
            if (match == waiting.end())
                continue;
            stored[i].setId(known[match->second]->id());
            found[i] = true;
            taken.insert(match->second);
            waiting.erase(match);
        }
    }
    m_serverRows.clear();
    for (size_t i = 0; i < stored.size(); ++i) {
        if (!found[i])
            stored[i].setId(++highest);
        if (!read.contains(stored[i].id()))
            m_serverRows.push_back(stored[i]);
    }
    return stored;
}

// By its place alone a row is told only where one row read and one row stored are left: beside a row that another
// added, a row renamed there might be either.
CodeTableWindow::Untold CodeTableWindow::leftUntold(const std::vector<const db::Row*>& known,
                                                    const std::set<size_t>& taken, const db::Rows& stored,
                                                    const std::vector<bool>& found) const {
    Untold left;
    for (size_t i = 0; i < known.size(); ++i)
        if (!taken.contains(i))
            left.here.push_back(*known[i]);
    for (size_t i = 0; i < stored.size(); ++i)
        if (!found[i])
            left.there.push_back(stored[i]);
    if (left.here.empty() || left.there.empty() || (left.here.size() == 1 && left.there.size() == 1))
        return {};
    // Only a row that this entry changed or deleted matters: whichever row another stored, one left alone here stays.
    std::set<db::RowId> read;
    for (const db::Row& row : rows.original())
        read.insert(row.id());
    std::map<db::RowId, const db::Row*> edited;
    for (const db::Row& row : rows)
        if (row.id() != 0)
            edited.emplace(row.id(), &row);
    std::erase_if(left.here, [&](const db::Row& known) {
        const auto found = edited.find(known.id());
        return !read.contains(known.id()) || (found != edited.end() && db::sameValues(*found->second, known));
    });
    return left.here.empty() ? Untold{} : left;
}

QString CodeTableWindow::untoldTold() const {
    const db::Column* number = declaration.view.lineNumber;
    // As the screen shows the row, or as it was read where it was deleted here.
    const auto named = [&](const db::Row& read) {
        const auto edited = std::ranges::find_if(rows, [&](const db::Row& row) { return row.id() == read.id(); });
        if (edited == rows.end())
            return "刪除的「" + read.value(declaration.key).toString().trimmed() + "」";
        const QString name = "「" + edited->value(declaration.key).toString().trimmed() + "」";
        return number ? QString("第 %1 項%2").arg(edited->value(*number).toString(), name) : name;
    };
    QStringList here;
    QStringList there;
    for (const db::Row& row : m_untold.here)
        here << named(row);
    for (const db::Row& row : m_untold.there)
        there << "「" + row.value(declaration.key).toString().trimmed() + "」";
    const QString last = there.takeLast();
    return QString("另一工作站已插入並改名了資料,無法分辨此處%1是那裡的%2;請按 F4 放棄後重新修改")
        .arg(here.join("、"), there.isEmpty() ? last : there.join("、") + "還是" + last);
}

// As a local save does: what the server holds now is read under the transaction, this entry is laid onto it and
// merged with its order, and the table is written whole. Where a row changed or deleted here cannot be told for sure
// among those that the server holds, nothing is guessed: the save is refused, naming the rows.
bool CodeTableWindow::storeOnServer() {
    RemoteTransaction transaction(m_connection);
    if (!transaction.isOpen())
        return false;
    try {
        odbc::Connection& server = rt::server(m_connection);
        const db::Rows stored = identified(remoteRows(server, declaration.view.query()));
        if (!m_untold.here.empty())
            return false;
        const std::optional<db::Rows> laid = laidOnto(stored);
        if (!laid)
            return false;
        replaceRemote(server, declaration.view.query(), *laid);
    } catch (const odbc::Failure&) {
        return false;
    }
    return transaction.commit();
}

// The rebase numbers the rows as a save does. A number that the screen gave a new row stays the screen's: the next save
// still takes it for the row's place and not for a number that the clerk typed.
void CodeTableWindow::rebase(const db::Rows& stored) {
    std::set<qint64> given;
    for (int i = 0; i < rows.size(); ++i)
        if (const auto found = m_given.find(rows.keyOf(i));
            found != m_given.end() && declaration.number &&
            db::identical(found->second, rows.at(i).value(*declaration.number)))
            given.insert(found->first);
    rows.rebase(stored);
    for (int i = 0; i < rows.size(); ++i)
        if (given.contains(rows.keyOf(i)))
            m_given[rows.keyOf(i)] = rows.at(i).value(*declaration.number);
}

void CodeTableWindow::reread() {
    m_given.clear();
    m_renumbered = false;
    m_serverRows.clear();
    if (declaration.onServer)
        rows.load(remoteRows(rt::server(m_connection), declaration.view.query()));
    else
        rows.requery();
}

void CodeTableWindow::save() {
    if ((declaration.distinctKeys || !declaration.keyTaken.isEmpty()) && !keysAreDistinct())
        return;
    rows.removeIf([this](const db::Row& row) { return row.value(declaration.key).isBlank(); });
    m_twice.reset();
    m_numberTwice.reset();
    m_clashed = false;
    m_untold = {};
    m_rebaseTo.reset();
    const bool stored = declaration.onServer ? storeOnServer() : store();
    if (m_rebaseTo)
        rebase(*std::exchange(m_rebaseTo, std::nullopt));
    if (m_numberTwice) {
        const Value twice = rows.at(*m_numberTwice).value(*declaration.number);
        rt::warn(rt::tr("項次 %1 重複,請修正後再存檔", "The item number %1 occurs twice").arg(twice.toString()));
        grid.goTo(*m_numberTwice, *declaration.number);
        return;
    }
    if (m_twice) {
        rt::msgbox(declaration.keyTaken);
        const auto row =
            std::ranges::find_if(rows, [&](const db::Row& row) { return row.value(declaration.key) == *m_twice; });
        grid.goTo(static_cast<int>(row - rows.begin()), declaration.key);
        return;
    }
    if (!m_untold.here.empty()) {
        rt::warn(rt::tr("存檔不成功!", "Save unsuccessful!") + "\n" + untoldTold());
        return; // what was typed stays, to be given up
    }
    if (stored)
        rt::inform(rt::tr("存檔完畢!", "Save completed!"));
    else if (m_clashed)
        rt::warn(rt::tr("存檔不成功!請重存!", "Save unsuccessful,please check and re-save!") + "\n" +
                 rt::clashTold(m_clashes, rows));
    else
        rt::warn(rt::tr("存檔不成功!請重存!", "Save unsuccessful,please check and re-save!"));
    // Where another workstation's save clashes with this one, what was typed stays, to be given up or mended; after a
    // write that failed, the table as stored is shown.
    if (!m_clashed)
        browse();
}

void CodeTableWindow::browse() {
    setMode(Mode::Browse);
    rows.revert();
    reread();
}

} // namespace ui
