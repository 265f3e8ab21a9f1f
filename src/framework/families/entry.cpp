#include "framework/families/entry.h"

#include "platform/db/moment.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <QApplication>
#include <QFrame>

namespace ui {
namespace {

/// '1' goes back to browsing after a save without asking whether to go on.
constexpr rt::Setting noQuestionAfterSave{'1', 113};

void tell(const QString& text) {
    rt::show({.kind = 'S', .title = rt::tr("訊息視窗", "Message window"), .text = text});
}

QWidget& separator() {
    auto* line = new QFrame;
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    line->setFixedSize(line->sizeHint().width() + 2, 40); // the buttons beside it have margins of their own
    return *line;
}

} // namespace

Entry::Entry(const Opening& opening, const QString& caption, const db::View& headerView, const db::Column& key)
    : FormSet(opening, caption), header(database(), headerView), toolbar(*new Toolbar(*this)),
      navigator(*new Navigator(*this)), m_key(key) {
    use(header);
    toolbar.newbtn.setAction([this] { startNew(); });
    toolbar.editbtn.setAction([this] { startEdit(); });
    toolbar.delbtn.setAction([this] { remove(); });
    toolbar.savebtn.setAction([this] { save(); });
    toolbar.abortbtn.setAction([this] { undo(); });
    toolbar.closebtn.setAction([this] {
        log(recordKey().toString(), "closebtn");
        release();
    });
    navigator.topbtn.setAction([this] { move(Move::First); });
    navigator.backbtn.setAction([this] { move(Move::Previous); });
    navigator.nextbtn.setAction([this] { move(Move::Next); });
    navigator.endbtn.setAction([this] { move(Move::Last); });
}

db::Buffer& Entry::lines(const db::View& view) {
    auto* buffer = new db::Buffer(database(), view);
    buffer->setParent(this);
    m_lines.push_back(buffer);
    return use(*buffer);
}

Item Entry::toolbars(const QString& helpTopic) {
    // The bars lie close, as one, so that a screen with buttons of its own on the toolbar fits 1280 across.
    Item bars = row({toolbar, separator(), navigator, stretch(), fhelp(*this, helpTopic)});
    bars.layout->setSpacing(0);
    return bars;
}

void Entry::searchWith(const QString& window) {
    toolbar.seabtn.needs(window).setAction([this, window] { showPicked(window); });
}

void Entry::browseWith(const QString& window) {
    navigator.browbtn.needs(window).setAction([this, window] { showPicked(window); });
}

void Entry::printWith(const QString& window) {
    toolbar.prnbtn.needs(window).setAction([this, window] {
        // One that is still open for another record would only come to the front, under that record's number.
        if (FormSet* shown = findOpen(window); shown && shown->arguments()[0] != recordKey())
            shown->release();
        open(window, {recordKey()});
    });
}

void Entry::showPicked(const QString& window) {
    if (const auto key = pick(window, {recordKey()}))
        showRecord(*key);
}

void Entry::opened() {
    readHeader(Move::First);
    rereadLines();
}

void Entry::rereadLines() {
    for (db::Buffer* buffer : m_lines) {
        if (header.isStored())
            buffer->load(read(buffer->view()->query({recordKey()})));
        else
            buffer->load({});
    }
    recordShown();
}

void Entry::rereadLinesAfterSave() {
    const auto asRead = [this](const db::Buffer& buffer) {
        return !buffer.isDirty() && buffer.view()->readsAs({recordKey()}, buffer.rows());
    };
    if (std::exchange(m_linesAsStored, false) && header.isStored() &&
        std::ranges::all_of(m_lines, [&](const db::Buffer* buffer) { return asRead(*buffer); }))
        recordShown();
    else
        rereadLines();
}

void Entry::showRecord(const Value& key) {
    if (!readHeader(key))
        readHeader(Move::First);
    rereadLines();
    navigator.setPosition(Navigator::Position::Between);
    refresh();
}

void Entry::browse(Navigator::Position position) {
    navigator.setPosition(position);
    setMode(Mode::Browse);
}

void Entry::showLastRecord() {
    readHeader(Move::Last);
    rereadLines();
}

void Entry::showStoredRecord() {
    if (!header.isStored() || !rereadHeader())
        readHeader(Move::Last);
    rereadLines();
}

bool Entry::readHeader(Move move) {
    if (move == Move::First || move == Move::Last)
        return move == Move::First ? header.first() : header.last();
    return move == Move::Next ? header.next() : header.previous();
}

bool Entry::readSuccessor() {
    return header.next();
}

void Entry::move(Move move) {
    using Position = Navigator::Position;
    const bool forwards = move == Move::Next || move == Move::Last;
    const bool relative = move == Move::Previous || move == Move::Next;
    // Not within one moment: a read that meets a locked file then waits without painting or telling the clerk.
    const bool stepped = relative && header.isStored() && readHeader(move);
    const bool found = stepped || readHeader(forwards ? Move::Last : Move::First);
    rereadLines();
    if (found)
        navigator.setPosition(stepped ? Position::Between : forwards ? Position::Last : Position::First);
    refresh();
    if (!found) {
        rt::msgbox(rt::tr("S檔內無任何資料", "WFile without any data"));
    } else if (relative && !stepped) {
        QApplication::beep();
        tell(forwards ? rt::tr("已最後一筆", "Has been for the last data") : rt::tr("已最上一筆", "The first data"));
    }
}

void Entry::startNew() {
    header.startNew();
    setMode(Mode::Add);
    rereadLines();
    startedNew();
    if (isEditing() && !activeControl())
        focusFirst();
}

void Entry::startEdit() {
    // What is edited is what is stored now, not what was read when the record came up.
    const bool wasStored = header.isStored();
    std::optional<std::vector<db::Rows>> storedLines = wasStored ? readStored() : std::nullopt;
    const bool stored = storedLines.has_value();
    if (!stored && wasStored) {
        rt::warn(rt::tr("此筆資料已被其他工作站刪除", "Another workstation has deleted this record"));
        return showLastRecord();
    }
    if (!stored || (m_editNeeds && !database().exists(db::from(*m_editNeeds))))
        return rt::inform(" 無資料可修改，請點選新增功能");
    std::vector<int> currentLines;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        currentLines.push_back(m_lines[i]->currentIndex());
        m_lines[i]->loadForEditing(std::move((*storedLines)[i]));
    }
    recordShown();
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (currentLines[i] >= 0 && currentLines[i] < m_lines[i]->size())
            m_lines[i]->setCurrentIndex(currentLines[i]);
    if (!mayEdit())
        return;
    setMode(Mode::Edit);
    startedEdit();
    if (isEditing() && !activeControl())
        focusFirst();
}

std::optional<std::vector<db::Rows>> Entry::readStored() {
    const db::OneMoment moment(database()); // or another's save could come between the header and its lines
    if (!rereadHeader())
        return std::nullopt;
    std::vector<db::Rows> lines;
    for (const db::Buffer* buffer : m_lines)
        lines.push_back(read(buffer->view()->query({recordKey()})));
    return lines;
}

bool Entry::showAsStored() {
    if (!header.isStored())
        return true;
    std::optional<std::vector<db::Rows>> stored = readStored();
    if (!stored) {
        showLastRecord();
        refresh();
        return false;
    }
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const int current = m_lines[i]->currentIndex();
        m_lines[i]->load(std::move((*stored)[i]));
        if (current >= 0 && current < m_lines[i]->size())
            m_lines[i]->setCurrentIndex(current);
    }
    recordShown();
    refresh();
    return true;
}

bool Entry::everyNumberFits() {
    std::vector<const db::Buffer*> buffers{&header};
    buffers.insert(buffers.end(), m_lines.begin(), m_lines.end());
    for (const db::Buffer* buffer : buffers) {
        for (const db::Column& field : buffer->table().columns()) {
            if (field.type() != db::Type::Number)
                continue;
            const auto tooWide =
                std::ranges::find_if(*buffer, [&](const db::Row& row) { return !field.holds(row.value(field)); });
            if (tooWide == buffer->end())
                continue;
            rt::warn(rt::tr("數值 %1 太大,無法存檔(%2)", "The number %1 is too large to be saved (%2)")
                         .arg(tooWide->value(field).toString(), field.name()));
            return false;
        }
    }
    return true;
}

void Entry::save() {
    if (!prepareSave() || !everyNumberFits())
        return;
    m_linesAsStored = false;
    const Outcome outcome = store();
    const auto shown = [&](const db::Buffer* buffer) {
        return std::ranges::find(outcome.shown, buffer) != outcome.shown.end();
    };
    m_linesAsStored = m_linesAsStored || std::ranges::all_of(m_lines, shown);
    if (!outcome.message.isEmpty() && !outcome)
        rt::msgbox(outcome.message);
    if (outcome.kind == Outcome::Refused)
        return saveRefused(outcome);
    const bool added = mode() == Mode::Add;
    if (outcome.kind == Outcome::Failed) {
        browse();
        return showAfterFailure(false);
    }

    // From here on the record is safe, whatever else fails.
    browse();
    rereadHeader();
    rereadLinesAfterSave();
    saved();
    refresh();
    // What a save that stood has to say is read over the document as it is now stored, not over the entry as typed.
    if (!outcome.message.isEmpty())
        rt::msgbox(outcome.message);
    if (goesOn(added))
        (added ? toolbar.newbtn : toolbar.editbtn).press();
}

bool Entry::goesOn(bool) {
    return !noQuestionAfterSave.is('1') && rt::ask(rt::tr("存檔完畢!是否繼續", "Save success! To continue"));
}

Outcome Entry::store() {
    db::Transaction transaction(database());
    Outcome outcome = writeViews(transaction);
    if (outcome) {
        transaction.commit();
        m_linesAsStored = true;
    }
    return outcome;
}

Outcome Entry::writeViews(db::Transaction& transaction) {
    if (!header.isStored() && !recordKey().isBlank() &&
        database().exists(db::from(m_key.table()).where(m_key == recordKey())))
        return Outcome::refused("W" + keyTakenText());

    const auto flag = [](bool written) { return written ? u'1' : u'0'; };
    // A single-table screen holds the whole record: any change saved to it since it was read, by another clerk or by a
    // posting, refuses the save, which then writes nothing over it. A document's header and lines are refused only
    // where another save has moved a key or a field that this one changes.
    QString code(flag(header.write(transaction, hasLines() ? db::Write::Checked : db::Write::Unmoved)));
    // A header that another workstation has deleted must not get its lines back, even when it has no change to write.
    if (code == "1" && header.isStored() && !database().exists(db::from(m_key.table()).where(m_key == recordKey())))
        code = "0";
    for (db::Buffer* buffer : m_lines)
        code += flag(buffer->write(transaction, db::Write::Checked));
    return code.contains(u'0') ? Outcome::failedWrites(code) : Outcome();
}

void Entry::remove() {
    if (!header.isStored()) {
        rt::msgbox(rt::tr("S檔內無任何資料", "WFile without any data"));
        return;
    }
    if (!mayDelete())
        return;
    setMode(Mode::Delete);
    if (m_asksBeforeDelete && rt::show({.kind = 'Y',
                                        .title = rt::tr("訊息視窗", "Message window"),
                                        .text = rt::tr("是否確定刪除?", "Are you sure you deleted?"),
                                        .defaultAnswer = rt::Answer::No}) != rt::Answer::Yes)
        return;

    const Outcome outcome = erase();
    if (!outcome.message.isEmpty())
        rt::msgbox(outcome.message);
    if (outcome.kind == Outcome::Refused)
        return;
    if (outcome.kind == Outcome::Failed)
        return showAfterFailure(true);
    const bool hasNext = readSuccessor();
    if (!hasNext)
        readHeader(Move::Last);
    rereadLines();
    navigator.setPosition(hasNext ? Navigator::Position::Between : Navigator::Position::Last);
}

Outcome Entry::erase() {
    db::Transaction transaction(database());
    Outcome outcome = removeViews(transaction);
    if (outcome)
        transaction.commit();
    return outcome;
}

Outcome Entry::removeViews(db::Transaction& transaction) {
    const bool removed = transaction.attempt([&] {
        transaction.remove(header.current());
        // Lines that still have a header of that key belong to it: another workstation has used the key again.
        if (database().exists(db::from(m_key.table()).where(m_key == recordKey())))
            return;
        for (const db::Buffer* buffer : m_lines)
            transaction.removeAll(buffer->table(), buffer->view()->query({recordKey()}).condition);
    });
    return removed ? Outcome() : Outcome::failedDelete();
}

void Entry::undo() {
    const bool added = mode() == Mode::Add;
    setMode(Mode::Undo);
    header.revert();
    for (db::Buffer* buffer : m_lines)
        buffer->revert();
    browse();
    if (added || !rereadHeader())
        readHeader(Move::Last);
    rereadLines();
    log(recordKey().toString(), "abortbtn");
}

} // namespace ui
