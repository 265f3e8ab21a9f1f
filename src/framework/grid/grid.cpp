/*
 * Shows the lines of a buffer in a table and edits them through one text box that is moved over
 * the current cell. Keys and clicks arrive in handleKey and eventFilter and become moves by goTo
 * or step: leaveCell takes the typed text and runs the leave rules, then enterCell shows the new
 * cell and runs its enter rules. New values go through store into the buffer, whose signals bring
 * the display up to date. m_typed, m_cellLeft and m_justPicked describe the current cell and are
 * reset by discard, while m_leaving and m_redirect let a leave rule choose another target.
 */
#include "framework/grid/grid.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"
#include "framework/grid/table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <map>

namespace ui {
namespace {

/// '0' numbers the lines again after one is deleted; otherwise the gap stays.
constexpr rt::Setting renumberAfterDelete{'1', 26};
// Pixels kept free of the editor, so that the arrow of the list under it can be seen and clicked.
constexpr int listArrowWidth = 20;

// Feeds the view straight from the buffer without a copy. A change of shape resets the whole
// model, a change within a row repaints that row alone.
class BufferModel : public RowsModel {
public:
    BufferModel(db::Buffer& lines, Cells cells, QObject* parent)
        : RowsModel(std::move(cells), parent), m_lines(&lines) {
        connect(&lines, &db::Buffer::reshaped, this, [this] {
            beginResetModel();
            endResetModel();
        });
        connect(&lines, &db::Buffer::rowChanged, this,
                [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    }

    const db::Rows& rows() const override {
        static const db::Rows none;
        return m_lines ? m_lines->rows() : none;
    }

private:
    // A QPointer, so that rows() falls back to the empty set once the buffer has been destroyed.
    QPointer<db::Buffer> m_lines;
};

// Tries line_no before no, and passes over a field that is not a number. Null means that the table
// has no numbering, and renumber then leaves its values alone.
const db::Column* lineNumberField(const db::Table& table) {
    for (const QStringView name : {u"line_no", u"no"})
        if (const db::Column* field = table.findColumn(name); field && Format::of(*field).isNumber())
            return field;
    return nullptr;
}

} // namespace

Decimal numberPastTheLast(const db::Buffer& lines, const db::Column& number, int index,
                          const std::function<bool(int)>& inGroup) {
    // Row `index` is left out, so that a line's own number does not push it up. Fractions are cut
    // off before the step: if the others hold 3 and 4.5, the answer is 5.
    Decimal last;
    for (int i = 0; i < lines.size(); ++i)
        if (i != index && (!inGroup || inGroup(i)))
            last = std::max(last, lines.at(i).value(number).number());
    return last.truncated() + 1;
}

Grid& xbrowse(FormSet& form, db::Buffer& lines, Cells cells) {
    return *new Grid(form, lines, std::move(cells));
}

// One editor lies over the current cell for as long as that can be typed in, so that the first key, and the first
// stroke of an input method, already reach a text box.
Grid::Grid(FormSet& form, db::Buffer& lines, Cells cells)
    : Declared(form, "xbrowse", {}), m_lines(lines),
      m_view(new TableView(*new BufferModel(lines, std::move(cells), this), colour::currentLine, this)),
      m_list(new QComboBox(m_view->viewport())), m_editor(new QLineEdit(m_view->viewport())),
      m_toolStrip(new QHBoxLayout) {
    if (form.bufferOf(lines.table()) != &lines)
        form.use(lines);
    strip().setDirection(QBoxLayout::TopToBottom);
    strip().addWidget(m_view, 1);
    strip().addLayout(m_toolStrip);
    m_toolStrip->addStretch();
    // The order is relied on elsewhere: the shortcut keys reach the tools by index 0, 1 and 2, and
    // onlyDeletes hides the first and the last. The buttons refer to the members themselves, so an
    // action that onInsert, onDelete or onCopy sets later is the one that runs.
    addTool("zqinst.bmp", rt::tr("插入一行", "Insert a row"), m_insert);
    addTool("zqcutter.bmp", rt::tr("刪除一行", "Delete a row"), m_delete);
    addTool("zqcopy.bmp", rt::tr("覆製一行", "Copy a row"), m_copy);

    m_list->hide();
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setEditable(true); // for its look: the list drops below the cell
    m_list->setFocusProxy(m_editor);
    m_list->installEventFilter(this);
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        if (!m_list->isHidden())
            guarded([&] { store(m_list->itemData(index).toString()); });
    });
    m_editor->hide();
    m_editor->setFocusPolicy(Qt::TabFocus);
    m_editor->setAcceptDrops(false);
    m_editor->installEventFilter(this);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->horizontalHeader()->viewport()->installEventFilter(this);
    // textEdited reports the user's typing but not setText, so showCell can fill the editor
    // without marking the cell as typed.
    connect(m_editor, &QLineEdit::textEdited, this, [this] {
        m_typed = true;
        m_cellLeft = false;
        m_justPicked = false;
        m_view->scrollTo(m_view->currentIndex());
    });
    // The editor is no part of the table's layout, so it has to follow when columns are resized or
    // the view scrolls.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, &Grid::placeEditor);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &Grid::placeEditor);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::placeEditor);
    // Text still in the editor is dropped when the lines or the current line change, so a move has
    // to take it through leaveCell first.
    connect(&lines, &db::Buffer::reshaped, this, &Grid::discard);
    connect(&lines, &db::Buffer::currentChanged, this, &Grid::discard);
    connect(&lines, &db::Buffer::rowChanged, this, [this](int row) {
        // Showing the cell again would overwrite what is being typed.
        if (row == m_lines.currentIndex() && !m_typed)
            showCell();
    });
    connect(&form, &FormSet::modeChanged, this, [this] {
        m_column = 0;
        Grid::discard();
    });
    showCell();
}

// Declarations

Grid& Grid::onInsert(Action tool) {
    m_insert = std::move(tool);
    return *this;
}

Grid& Grid::onDelete(Action tool) {
    m_delete = std::move(tool);
    return *this;
}

Grid& Grid::onCopy(Action tool) {
    m_copy = std::move(tool);
    return *this;
}

Grid& Grid::onNewLine(Action handler) {
    m_onNewLine = std::move(handler);
    return *this;
}

Grid& Grid::onLinesChanged(Action handler) {
    m_onLinesChanged = std::move(handler);
    return *this;
}

// Besides hiding the tools, this stops Down, Enter and Tab from adding a line after the last.
Grid& Grid::fixedLines() {
    m_addsLines = false;
    return withoutTools();
}

Grid& Grid::onlyDeletes() {
    m_tools.front()->hide();
    m_tools.back()->hide();
    return *this;
}

Grid& Grid::withoutTools() {
    for (Button* tool : m_tools)
        tool->hide();
    return *this;
}

Grid& Grid::with(QWidget& tool) {
    // The stretch from the constructor divides the strip. Tools are inserted just before it and so
    // line up in the order added, while atEnd puts widgets behind it.
    int beforeGap = 0;
    while (!m_toolStrip->itemAt(beforeGap)->spacerItem())
        ++beforeGap;
    m_toolStrip->insertWidget(beforeGap, &tool);
    return *this;
}

Grid& Grid::atEnd(QWidget& widget) {
    m_toolStrip->addWidget(&widget);
    return *this;
}

Grid& Grid::rowsWanted(int rows) {
    m_view->setRowsWanted(rows);
    return *this;
}

// The line tools

void Grid::addTool(const QString& picture, const QString& tip, Action& tool) {
    Button& button = form().button({}, [this, &tool] { runTool(tool); }).picture(picture).tip(tip).noTabStop();
    button.named(QString("Scmdbtn%1").arg(m_tools.size() + 1)).when([this] { return acceptsInput(); });
    // A line with a code that is refused must still be removable; what is typed outside the grid is kept.
    if (&tool == &m_delete) {
        // Only input in the grid itself is given up. Input in another control is committed, and if
        // that fails nothing is deleted.
        button.leavesInputAlone().setAction([this] {
            if (isActive())
                form().abandonInput();
            if (form().commit())
                runTool(m_delete);
        });
    }
    m_tools.push_back(&button);
    with(button);
}

void Grid::runTool(const Action& tool) {
    tool();
    // Runs before the focus moves, so that the handler's changes are in place when the first cell
    // is entered.
    if (m_onLinesChanged)
        m_onLinesChanged();
    const int row = m_lines.currentIndex();
    if (row < 0)
        return;
    // Set before the focus is asked for, because enter() starts from m_column.
    m_column = 0;
    if (isActive())
        enterCell({row, 0});
    else
        form().focus(*this);
}

void Grid::insertLine() {
    if (m_lines.empty())
        return;
    // Where rows are numbered within groups, the new row joins the group of the row that it follows.
    db::Row row(m_lines.table());
    if (const db::View* view = m_lines.view(); view && view->lineGroup)
        row.setValue(*view->lineGroup, m_lines.current().value(*view->lineGroup));
    // The new row goes behind the current one: with row 2 current it becomes row 3.
    m_lines.insert(m_lines.currentIndex() + 1, std::move(row));
    renumber();
}

void Grid::deleteLine() {
    const int row = m_lines.currentIndex();
    if (row < 0)
        return;
    m_lines.remove(row);
    if (renumberAfterDelete.is('0'))
        renumber();
    // The line above becomes current: deleting row 3 selects row 2, and deleting row 0 selects the
    // new row 0.
    if (!m_lines.empty())
        m_lines.setCurrentIndex(std::max(row - 1, 0));
}

void Grid::copyLine() {
    db::Row copy = m_lines.current();
    // Memo fields are blanked in the copy, which goes to the end of the buffer and not beside its
    // source.
    for (const db::Column& field : m_lines.table().columns())
        if (field.type() == db::Type::Memo)
            copy.setValue(field, field.blank());
    m_lines.append(copy);
    renumber();
}

// Rows that the view numbers in groups, as details within their type, are numbered within their group.
void Grid::renumber() {
    const int current = m_lines.currentIndex();
    const db::View* view = m_lines.view();
    const db::Column* group = view ? view->lineGroup : nullptr;
    if (const db::Column* number = lineNumberField(m_lines.table())) {
        std::map<Value, int> places;
        // Counts separately for each value of the group, in buffer order: groups A, A, B, A get 1,
        // 2, 1, 3. Without a group field the lines share one empty key and so one count.
        m_lines.editAll([&](db::Row& line) { line.setValue(*number, ++places[group ? line.value(*group) : Value()]); });
    }
    m_lines.setCurrentIndex(current);
}

void Grid::appendLine() {
    m_lines.appendBlank();
    // Runs once the blank line is in the buffer, so that the handler can fill it.
    if (m_onNewLine)
        m_onNewLine();
}

// Entering and leaving cells

const Cells& Grid::cells() const {
    // The cast holds because the constructor gives the view a BufferModel, which is a RowsModel.
    return static_cast<RowsModel*>(m_view->model())->cells();
}

bool Grid::isActive() const {
    return form().activeControl() == this;
}

bool Grid::isEnterable() const {
    return isEnabled() && isVisibleTo(&form()); // lines can be scrolled through in every mode
}

bool Grid::isEditable(int column) const {
    const Cell& wanted = cells()[column];
    // The test for empty lines comes before the condition, which needs a current row.
    return acceptsInput() && !m_lines.empty() && !wanted.m_readOnly &&
           (!wanted.m_editableIf || wanted.m_editableIf(m_lines.current()));
}

bool Grid::isStop(int column) const {
    const Cell& wanted = cells()[column];
    // While nothing can be typed, all columns are stops. In input, a cell that cannot be edited
    // still counts if it has a double-click action or an enter rule.
    return !acceptsInput() || isEditable(column) || wanted.m_onDoubleClick || !wanted.m_rules.onEnter.empty();
}

QWidget* Grid::editor() const {
    return m_editor->isHidden() ? static_cast<QWidget*>(m_view) : m_editor;
}

void Grid::refresh() {
    m_view->viewport()->update(); // a computed cell may depend on more than its line
    // The equality is true when the editor is hidden although wanted, or shown although not
    // wanted. Otherwise the cell is left alone, which keeps the caret and the selection.
    if (!m_typed && m_editor->isHidden() == (isActive() && isEditable(m_column) && cell().m_kind == Cell::Kind::Text))
        showCell();
}

void Grid::enter() {
    Control::enter();
    // Entering an empty grid begins its first line, provided that lines may be added.
    if (m_lines.empty() && m_addsLines && acceptsInput()) {
        m_column = 0;
        appendLine();
    }
    if (!m_lines.empty())
        enterCell({m_lines.currentIndex(), m_column});
}

bool Grid::leave() {
    // The cell's rules come first, and a refusal there ends the attempt before the control's own.
    return leaveCell() && Control::leave();
}

void Grid::discard() {
    m_typed = false;
    m_cellLeft = false;
    m_justPicked = false;
    // Reads the value back from the line, which is how the typed text disappears.
    showCell();
}

bool Grid::goTo(int row, const db::Column& field) {
    const auto found = std::ranges::find(cells(), &field, &Cell::field);
    // A field without a column leads to column 0. Computed cells hold a null field and so cannot
    // match.
    return goTo(row, found == cells().end() ? 0 : static_cast<int>(found - cells().begin()));
}

bool Grid::goTo(int row, int column) {
    // Called from within a leave rule, the move is only noted. Whoever began the leaving carries
    // it out when the rules are through, in place of its own target.
    if (m_leaving) {
        m_redirect = {row, column};
        return true;
    }
    if (isActive()) {
        if (!leaveCell())
            return false;
        enterCell(m_redirect.value_or(Place{row, column}));
        return true;
    }
    // A row outside the buffer leaves the current line as it is.
    if (row >= 0 && row < m_lines.size())
        m_lines.setCurrentIndex(row);
    m_column = column;
    return form().focus(*this);
}

void Grid::enterCell(Place place) {
    // The place was passed by value, so a target read from m_redirect survives this reset.
    m_redirect.reset();
    if (m_lines.empty() || !isActive())
        return;
    // Set before the current line moves, because the change signal already shows the cell in this
    // column.
    m_column = place.column;
    m_lines.setCurrentIndex(std::clamp(place.row, 0, m_lines.size() - 1));
    discard();
    m_view->scrollTo(m_view->currentIndex());
    form().focus(*this);
    // The enter rules run last, when line, editor and focus are in place, so that a rule may
    // itself call goTo.
    if (acceptsInput())
        cell().m_rules.enter();
}

bool Grid::leaveCell() {
    // A cell that a button committed is left once: a click into another cell afterwards runs no rule again.
    if (m_leaving || m_cellLeft) // or a leave rule is sending the focus out of the grid
        return true;
    // A target left from an earlier move must not steer this one.
    m_redirect.reset();
    if (m_lines.empty() || !acceptsInput())
        return true;
    // Set back on return, whatever the outcome. Until then a nested leaveCell agrees at once and
    // goTo only notes its target.
    const QScopedValueRollback busy(m_leaving, true);
    // Text still being composed in an input method must reach the editor before takeTyped reads
    // it.
    QGuiApplication::inputMethod()->commit();
    // If the text or the key is refused, the leave rules do not run.
    const bool agreed = takeTyped() && cell().m_rules.leave();
    // Further calls now agree at once, until typing, store or discard clears the flag.
    m_cellLeft = agreed;
    if (!agreed)
        m_editor->selectAll();
    return agreed;
}

bool Grid::takeTyped() {
    if (!isEditable(m_column) || cell().m_kind != Cell::Kind::Text)
        return true;
    // An untouched cell is checked with the value in its line, so a key that was there before must
    // pass as well.
    const auto typed = m_typed ? cell().m_format.parse(m_editor->text()) : cell().valueIn(m_lines.current());
    if (!typed) {
        rt::warn(cell().m_format.complaint());
        return false;
    }
    if (!cell().m_key.accepts(form(), typed->text(), m_justPicked)) {
        // The blank replaces the refused key in the line, yet the answer stays false and the focus
        // remains.
        if (refusedKeysAreCleared())
            store(cell().m_format.blank());
        return false;
    }
    if (m_typed) {
        // A number that the clerk types puts the line in its place, which a save keeps against another's order.
        const db::Column* number = m_lines.lineNumber();
        // Worked out before store, while the line still holds its old number. Typing the same
        // number again does not mark the line.
        const bool placing =
            number && number == cell().field() && cell().valueIn(m_lines.current()).number() != typed->number();
        store(*typed);
        if (placing)
            m_lines.markPlaced(m_lines.currentIndex());
    }
    return true;
}

void Grid::store(const Value& value) {
    const Value before = cell().valueIn(m_lines.current());
    // Cleared before the buffer changes, since the rowChanged slot skips a cell that counts as
    // typed.
    m_typed = false;
    m_cellLeft = false;
    m_lines.setValue(m_lines.currentIndex(), *cell().field(), value);
    showCell();
    // Compares what the line holds now, not the value passed in, so a value that ends up the same
    // in the line fires nothing.
    if (cell().m_onChange && cell().valueIn(m_lines.current()) != before)
        cell().m_onChange();
}

void Grid::showCell() {
    // With no current line the index is invalid, and the editor and the list are hidden below.
    const QModelIndex index = m_view->model()->index(m_lines.currentIndex(), m_column);
    if (index != m_view->currentIndex())
        m_view->setCurrentIndex(index);
    const bool typing = index.isValid() && isActive() && isEditable(m_column) && cell().m_kind == Cell::Kind::Text;
    if (typing) {
        cell().m_format.applyTo(*m_editor);
        m_editor->setText(index.data().toString());
        m_editor->setToolTip(cell().m_tip);
        // Selects backwards from the end: for five characters it starts at 5 with length -5. The
        // caret lands at the front, so a long text shows its beginning, and the first key replaces
        // it all.
        m_editor->setSelection(static_cast<int>(m_editor->text().size()), -static_cast<int>(m_editor->text().size()));
        placeEditor();
        m_editor->show();
    }
    // The focus moves before the editor is hidden, as Qt would otherwise pass it on to some other
    // widget. For the same reason the editor is shown above before it takes the focus.
    if (isActive())
        (typing ? static_cast<QWidget*>(m_editor) : m_view)->setFocus();
    m_editor->setVisible(typing);
    m_list->setVisible(typing && cell().m_listed);
}

void Grid::placeEditor() {
    const QRect area = m_view->visualRect(m_view->currentIndex());
    m_list->setGeometry(area);
    // A listed cell 100 pixels wide gets an editor of 80, which leaves the arrow to the list
    // beneath.
    m_editor->setGeometry(area.adjusted(0, 0, cell().m_listed ? -listArrowWidth : 0, 0));
}

void Grid::fillList() {
    m_list->clear();
    // Queried again at each opening. An entry shows the code and its names but carries the code
    // alone as data, which is what gets stored.
    for (const db::Row& row : form().database().rows(*cell().m_listed)) {
        QStringList texts{row.value(*cell().m_key.key).text()};
        for (const db::Column& name : cell().m_listedNames)
            texts << row.value(name).text();
        m_list->addItem(texts.join("  "), texts.front());
    }
    // findData answers -1 for a code that is not listed, and the first entry is then marked.
    m_list->setCurrentIndex(std::max(m_list->findData(m_editor->text()), 0));
    m_list->view()->setMinimumWidth(m_list->view()->sizeHintForColumn(0) + listArrowWidth);
}

// Keys and the mouse

void Grid::step(int direction, bool byEnter) {
    // A leave rule may agree and still have sent the focus elsewhere, in which case there is no
    // step to take.
    if (!leaveCell() || !isActive())
        return;
    if (m_redirect)
        return enterCell(*m_redirect);
    const int columns = static_cast<int>(cells().size());
    const auto nextStop = [&](int from) {
        // With stops at 0, 1 and 4, a step from 1 reaches 4 forwards and 0 backwards. Nothing
        // comes back when the line has no further stop.
        int column = from + direction;
        while (column >= 0 && column < columns && !isStop(column))
            column += direction;
        return column >= 0 && column < columns ? std::optional(column) : std::nullopt;
    };

    const int row = m_lines.currentIndex();
    const bool lineEnds = byEnter && cell().m_endsLine && acceptsInput();
    if (const auto column = nextStop(m_column); column && !lineEnds)
        return enterCell({row, *column});
    // True only when going forwards from the last line: with 3 lines, row 2 plus 1 equals 3.
    if (row + direction == m_lines.size() && m_addsLines && acceptsInput())
        appendLine();
    if (row + direction < 0 || row + direction >= m_lines.size()) {
        // The cell has been left already, so just the control's own check remains before the focus
        // goes on.
        if (!acceptsInput() || Control::leave())
            form().focusOnward(direction);
        return;
    }
    // The line must be current before nextStop is asked, because editable conditions are tested on
    // the current row.
    m_lines.setCurrentIndex(row + direction);
    // Forwards the search starts before the first column, backwards behind the last. A line
    // without a stop is entered at column 0.
    enterCell({row + direction, nextStop(direction > 0 ? -1 : columns).value_or(0)});
}

bool Grid::moveByKey(const QKeyEvent& event) {
    const int row = m_lines.currentIndex();
    const int lastRow = m_lines.size() - 1;
    const int lastColumn = static_cast<int>(cells().size()) - 1;
    // One row less than fits, so that a row stays in sight: 400 pixels at 20 a row give 19. It is
    // at least 1.
    const int page = std::max(1, m_view->viewport()->height() / m_view->rowHeight(0) - 1);
    const bool control = event.modifiers() & Qt::ControlModifier;
    // The arrows move the caret once the user is at work within the text.
    const bool inText = !m_editor->isHidden() && (m_typed || m_editor->selectedText() != m_editor->text() ||
                                                  event.modifiers() & Qt::ShiftModifier);
    // Answers true even if the cell refuses to be left, so the key is used up and does not reach
    // the editor.
    const auto go = [this](int toRow, int toColumn) { return goTo(toRow, toColumn), true; };

    switch (event.key()) {
    case Qt::Key_Up:
        return go(std::max(row - 1, 0), m_column);
    case Qt::Key_Down:
        if (event.modifiers() & Qt::AltModifier && !m_list->isHidden())
            return activate(), true;
        if (row < lastRow || !m_addsLines || !acceptsInput())
            return go(std::min(row + 1, lastRow), m_column);
        // A new line starts in its first cell, whose rules number it.
        if (!leaveCell() || !isActive())
            return true;
        if (!m_redirect)
            appendLine();
        // A target chosen by a leave rule takes the place of the new line, which is then not
        // added.
        return enterCell(m_redirect.value_or(Place{m_lines.size() - 1, 0})), true;
    case Qt::Key_PageUp:
        return go(std::max(row - page, 0), m_column);
    case Qt::Key_PageDown:
        return go(std::min(row + page, lastRow), m_column);
    case Qt::Key_Left:
        // Answers false while the user works within the text, which leaves the key to the editor.
        return !inText && go(row, std::max(m_column - 1, 0));
    case Qt::Key_Right:
        return !inText && go(row, std::min(m_column + 1, lastColumn));
    case Qt::Key_Home:
        return control ? go(0, m_column) : !inText && go(row, 0);
    case Qt::Key_End:
        return control ? go(lastRow, m_column) : !inText && go(row, lastColumn);
    default:
        return false;
    }
}

bool Grid::handleKey(QKeyEvent& event) {
    const int key = event.key();
    const bool control = event.modifiers() & Qt::ControlModifier;
    const bool isText =
        !control && !(event.modifiers() & Qt::AltModifier) && !event.text().isEmpty() && event.text().front().isPrint();
    // The last line may go while the focus is here. What is typed next begins a new one.
    if (m_lines.empty() && m_addsLines && acceptsInput() && (key == Qt::Key_Down || isText)) {
        // Entering makes the line and shows the editor; the same key is then sent on, so the first
        // character is not lost.
        enter();
        if (isText && !m_editor->isHidden())
            QCoreApplication::sendEvent(m_editor, &event);
        return true;
    }
    if (control && (key == Qt::Key_I || key == Qt::Key_Delete || key == Qt::Key_D)) {
        // A key held down acts once, but its repeats are still used up.
        if (!event.isAutoRepeat())
            m_tools[key == Qt::Key_I ? 0 : key == Qt::Key_Delete ? 1 : 2]->press();
        return true;
    }
    if (m_lines.empty())
        return false;

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return step(1, true), true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // While browsing, Tab leaves the grid, as it would a list.
        return !control && acceptsInput() && (step(key == Qt::Key_Tab ? 1 : -1, false), true);
    case Qt::Key_F2:
        return activate(), true;
    case Qt::Key_Space:
        // Over a text cell the blank belongs to the text, so it activates only where no editor is
        // shown.
        return m_editor->isHidden() && (activate(), true);
    case Qt::Key_Escape:
        // Without typed text Escape is passed on.
        return m_typed && (discard(), true);
    default:
        // The view's own keyboard search must not move the current cell past the rules.
        return moveByKey(event) || (m_editor->isHidden() && isText);
    }
}

void Grid::activate() {
    // A double-click action comes before anything the cell could open, and needs no editable cell.
    if (cell().m_onDoubleClick)
        return runCellAction(cell().m_onDoubleClick);
    if (isEditable(m_column) && cell().m_kind == Cell::Kind::Tick) {
        // A text field is ticked with "1" and "0", other kinds with the numbers 1 and 0.
        const Value held = cell().valueIn(m_lines.current());
        if (held.kind() == Value::Kind::Text)
            return store(held.text() == "1" ? "0" : "1");
        return store(held.logical() ? 0 : 1);
    }
    if (!m_list->isHidden()) {
        fillList();
        m_list->showPopup();
    } else if (isEditable(m_column) && cell().m_key.canPick()) {
        if (const auto code = cell().m_key.pick(form(), m_editor->text())) {
            store(*code);
            // Set after store, whose signals may lead to discard and clear it. takeTyped hands it
            // to the key check, and typing resets it.
            m_justPicked = true;
        }
    } else if (cell().m_onRightClick) {
        runCellAction(cell().m_onRightClick);
    } else if (isEditable(m_column) && cell().m_format.type == db::Type::Date && isRegistered("zqcalendar")) {
        const auto chosen = form().pick("zqcalendar", {cell().valueIn(m_lines.current())});
        // A calendar closed without a choice gives an empty text, which is no valid date, so
        // nothing is stored.
        if (const QDate date = QDate::fromString(chosen.value_or(""), Qt::ISODate); date.isValid())
            store(date);
    } else {
        // Drops the selection and puts the caret at the end, after which moveByKey leaves the
        // arrows to the text.
        m_editor->end(false);
    }
}

void Grid::runHeaderAction(const Cell& cell) {
    if (cell.m_onHeaderRightClick)
        guarded([&] { runCellAction(cell.m_onHeaderRightClick); });
}

void Grid::runCellAction(const Action& action) {
    // Typed text goes into the line first, so that the action sees it; if it is refused the action
    // does not run. Leave rules are not run here.
    if (m_typed && !takeTyped())
        return;
    action();
    form().refresh();
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool isClick = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // Handled apart from the cells below, as the column comes from the click and the current cell
    // does not change.
    if (type == QEvent::ContextMenu && watched == m_view->horizontalHeader()->viewport()) {
        const auto& click = static_cast<QContextMenuEvent&>(*event);
        const int section = m_view->horizontalHeader()->logicalIndexAt(click.pos());
        if (section >= 0 && section < static_cast<int>(cells().size()))
            runHeaderAction(cells()[section]);
        event->accept();
        return true;
    }
    if (type == QEvent::ContextMenu) {
        const auto& click = static_cast<QContextMenuEvent&>(*event);
        if (click.reason() == QContextMenuEvent::Keyboard && click.modifiers() & Qt::ControlModifier)
            runHeaderAction(cell());
        else if (!m_lines.empty() && cell().m_onRightClick && isActive())
            guarded([this] { runCellAction(cell().m_onRightClick); });
        // Accepted even when the cell has no action, so the text box does not bring up its own
        // menu.
        event->accept();
        return true;
    }
    // The entries are filled in before the click reaches the list.
    if (watched == m_list) // it opens by itself; a turn of the wheel must not choose
        return type == QEvent::Wheel || (isClick && !guarded([this] { fillList(); }));
    // Swallowed, so that dragging over the table cannot move its current cell past the rules.
    if (watched == m_view->viewport() && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease))
        return true;
    if (!isClick || watched == m_view)
        return false;

    const auto& mouse = static_cast<QMouseEvent&>(*event);
    const bool twice = type == QEvent::MouseButtonDblClick && mouse.button() == Qt::LeftButton;
    const bool opens =
        cell().m_onDoubleClick || cell().m_key.canPick() || cell().m_listed || cell().m_format.type == db::Type::Date;
    // Other clicks are left to the editor, which places the caret with them.
    if (watched == m_editor)
        return twice && opens && (guarded([this] { activate(); }), true);
    guarded([&] {
        if (m_lines.empty() && isActive()) // its last line went while the focus was here
            enter();
        const QModelIndex index = m_view->indexAt(mouse.position().toPoint());
        // If the old cell refuses to be left, the click has no further effect.
        if (!index.isValid() || (index != m_view->currentIndex() && !goTo(index.row(), index.column())))
            return;
        const bool pressable = cell().m_kind != Cell::Kind::Text;
        // Tested again after the move, since a leave rule may have led to another cell. Ticks and
        // buttons answer the first press and ignore the second of a double click, so a tick does
        // not flip back.
        if (index == m_view->currentIndex() && mouse.button() == Qt::LeftButton &&
            (pressable ? !twice : twice && opens))
            activate();
    });
    return true;
}

} // namespace ui
