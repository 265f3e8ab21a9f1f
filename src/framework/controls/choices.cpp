/*
 * Wraps four Qt input widgets as form controls and keeps each in step with the control's Value.
 * What the user does reaches `edited` through a widget signal, or through `handleKey` and, for
 * typed combo text, `leave`; `display` writes a value back to the widget. Check box, options and
 * combo listen to signals that setting the widget from code does not raise, so their `display` can
 * set it freely. The spin box listens to `valueChanged`, which code raises too, so its `display`
 * blocks signals. Each constructor sets the starting state before it connects, so that state never
 * counts as an edit.
 */
#include "framework/controls/choices.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace ui {

CheckBox::CheckBox(FormSet& form, const QString& text, const db::Column* field)
    : Declared(form, "chkbox", {}), m_box(new QCheckBox(text, this)) {
    m_box->setFocusPolicy(Qt::TabFocus);
    strip().addWidget(m_box);
    strip().addStretch();
    setValue(0);
    if (field)
        bind(*field);
    connect(m_box, &QCheckBox::clicked, this, [this](bool ticked) {
        // The kind of the current value decides what is written: a text value stays text ("1" or
        // "0"), anything else becomes the number 1 or 0.
        const bool asText = value().kind() == Value::Kind::Text;
        guarded([&] { edited(asText ? Value(ticked ? "1" : "0") : Value(ticked ? 1 : 0)); });
    });
}

CheckBox& CheckBox::labelled(const QString& caption) {
    Control::setCaption(caption);
    return *this;
}

bool CheckBox::isChecked() const {
    return m_box->isChecked();
}

QString CheckBox::caption() const {
    return m_box->text();
}

void CheckBox::setCaption(const QString& caption) {
    m_box->setText(caption);
}

QWidget* CheckBox::editor() const {
    return m_box;
}

void CheckBox::display(const Value& value) {
    // The text "1" is tested separately, so that both forms the click handler writes show a tick.
    m_box->setChecked(value.logical() || value.text() == "1");
}

Options::Options(FormSet& form, const QString& caption, const db::Column* field, const QStringList& options)
    : Declared(form, "opkey", caption), m_group(new QButtonGroup(this)), m_frame(new QWidget(this)) {
    for (const QString& text : options) {
        const int number = static_cast<int>(m_values.size()) + 1;
        auto* option = new QRadioButton(text, m_frame);
        option->setObjectName(QString("Option%1").arg(number));
        option->setFocusPolicy(Qt::TabFocus);
        // Exclusivity is off here and in the group below. An exclusive button cannot be unticked
        // from code, so `display` could not show the state in which no option is chosen.
        option->setAutoExclusive(false);
        m_group->addButton(option, number);
        // The position in `m_values` plus one is the button's id. The lookups below depend on that
        // match, also after `values` has replaced the contents.
        m_values.emplace_back(number);
    }
    m_group->setExclusive(false); // a value of 0 shows none chosen
    strip().addWidget(m_frame);
    strip().addStretch();
    columns(static_cast<int>(options.size()));
    setValue(1);
    if (field)
        bind(*field);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int number) { guarded([&] { choose(number); }); });
}

Options& Options::columns(int count) {
    // A widget takes no second layout while it has one, so the old grid goes first. The buttons
    // survive, because they are children of the frame.
    delete m_frame->layout();
    auto* grid = new QGridLayout(m_frame);
    grid->setContentsMargins({});
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // Fills row by row: with two columns, option 4 (i = 3) lands in row 1, column 1. `count` must
    // be at least 1 when there are options, since it divides.
    for (int i = 0; i < std::ssize(m_values); ++i)
        grid->addWidget(&option(i + 1), i / count, i % count);
    // Once the options take more than one row, the label moves up beside the first.
    if (label() && count < std::ssize(m_values)) {
        label()->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label()->setContentsMargins(0, 2, 0, 0);
    }
    return *this;
}

Options& Options::remarks(const QStringList& texts) {
    // `columns(1)` has just built a fresh grid, so the cast holds and column 1 is free for the
    // remarks.
    auto& grid = static_cast<QGridLayout&>(*columns(1).m_frame->layout());
    for (int line = 0; line < texts.size(); ++line)
        grid.addWidget(&remark(form(), texts[line]), line, 1);
    return *this;
}

Options& Options::values(std::vector<Value> values) {
    // Expects one value for each option, in the order of the buttons, and at least one when
    // unbound, since `front` is read. The display is renewed because the same value may now belong
    // to another option: after values "A" and "B", a value of "B" ticks option 2.
    m_values = std::move(values);
    if (!field())
        setValue(m_values.front());
    display(value());
    return *this;
}

int Options::chosen() const {
    // The first match wins if a value occurs twice; a value outside the list gives 0.
    const auto found = std::ranges::find(m_values, value());
    return found == m_values.end() ? 0 : static_cast<int>(found - m_values.begin()) + 1;
}

QWidget& Options::option(int number) const {
    return *m_group->button(number);
}

QWidget* Options::editor() const {
    // With none chosen, the first option stands in, so the control still has a widget to focus.
    return &option(std::max(chosen(), 1));
}

// The argument is ignored: `chosen` reads `value()`, which must already hold what is to be shown.
void Options::display(const Value&) {
    for (QAbstractButton* button : m_group->buttons())
        button->setChecked(m_group->id(button) == chosen());
}

void Options::choose(int number) {
    edited(m_values.at(number - 1));
    // The focus follows only after the edit, because `editor` returns the button of the option
    // that is chosen by then.
    if (form().activeControl() == this)
        editor()->setFocus();
}

bool Options::handleKey(QKeyEvent& event) {
    const int count = static_cast<int>(m_values.size());
    const auto offered = [this](int number) { return option(number).isEnabled() && !option(number).isHidden(); };
    // With three options, the key 2 chooses the second, while 7 falls through and is left
    // unhandled. The digit of a hidden or disabled option is consumed without any effect.
    if (const int digit = event.key() - Qt::Key_0; digit >= 1 && digit <= std::min(count, 9)) {
        if (offered(digit))
            choose(digit);
        return true;
    }
    // Every arrow stays within the group, whichever way its options are laid out.
    const bool forward = event.key() == Qt::Key_Right || event.key() == Qt::Key_Down;
    if (!forward && event.key() != Qt::Key_Left && event.key() != Qt::Key_Up)
        return false;
    // Steps round the ring and skips what is hidden or disabled. Of three options, forward from 3
    // gives 3 % 3 + 1 = 1; from 0, forward starts at 1 and backward at 3. The count of tries ends
    // the loop when no option is available.
    int number = chosen();
    for (int tried = 0; tried < count; ++tried) {
        number = forward ? number % count + 1 : number > 1 ? number - 1 : count;
        if (offered(number))
            return choose(number), true;
    }
    return true;
}

Combo::Combo(FormSet& form, const QString& caption, const db::Column* field, const QStringList& items)
    : Declared(form, "combo", caption), m_box(new QComboBox(this)) {
    m_box->setFocusPolicy(Qt::TabFocus);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_box->setMinimumWidth(widthOf(*m_box, 14));
    m_box->setMaxVisibleItems(16);
    strip().addWidget(m_box);
    strip().addStretch();
    if (field)
        bind(*field);
    // The items come after the binding, because `setItems` displays the value and its kind decides
    // whether it is looked up by number or by text.
    setItems(items);
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        guarded([&] { edited(holdsNumber() ? Value(index + 1) : Value(m_box->itemText(index))); });
    });
}

Combo& Combo::editable() {
    m_box->setEditable(true);
    // `textEdited` reports typing only, not `setEditText`, so showing a value does not set the
    // flag.
    connect(m_box->lineEdit(), &QLineEdit::textEdited, this, [this] { m_typedInto = true; });
    m_box->setFocusPolicy(Qt::TabFocus);
    // Typed text stays out of the list, and without a completer nothing is added to what was
    // typed.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setCompleter(nullptr);
    if (field())
        Format::of(*field()).applyTo(*m_box->lineEdit());
    display(value());
    return *this;
}

void Combo::setItems(const QStringList& items) {
    m_box->clear();
    m_box->addItems(items);
    // Refilling the list changes the current index, so the value is shown again. It is not edited,
    // even if its text has gone from the list.
    Combo::display(value());
}

int Combo::chosen() const {
    return m_box->currentIndex() + 1;
}

bool Combo::holdsNumber() const {
    return value().kind() == Value::Kind::Number;
}

void Combo::refresh() {
    Control::refresh();
    if (!m_box->isEditable())
        return;
    showReadOnly(*m_box->lineEdit(), !acceptsInput());
    m_box->setPalette(m_box->lineEdit()->palette()); // the box paints the ground of its editor
}

QWidget* Combo::editor() const {
    return m_box;
}

void Combo::display(const Value& value) {
    // Item 3 is index 2, and the number 0 becomes -1, which Qt takes as no selection, as it does
    // the -1 of a text that is not found.
    m_box->setCurrentIndex(holdsNumber() ? value.integer() - 1 : m_box->findText(value.text()));
    if (m_box->isEditable())
        return m_box->setEditText(value.text());
    // A stored text that the list no longer offers is still shown.
    QPalette palette;
    // Such a text appears as the placeholder, which would otherwise be drawn paler than a chosen
    // item.
    palette.setColor(QPalette::PlaceholderText, palette.color(QPalette::Text));
    m_box->setPalette(palette);
    if (m_box->currentIndex() < 0) {
        m_box->setPlaceholderText(value.text().isEmpty() ? " " : value.text());
        m_box->setCurrentIndex(-1);
    }
}

bool Combo::leave() {
    // Typing alone only sets `m_typedInto`; the text becomes the value here, before the inherited
    // leave runs.
    if (m_box->isEditable())
        edited(m_box->currentText());
    return Control::leave();
}

void Combo::discard() {
    // Typed text has not reached the value before `leave`, so showing the value again drops it.
    display(value());
}

bool Combo::handleKey(QKeyEvent& event) {
    // Space opens the list as F2 does, until something is typed into a box that also takes text.
    const bool opens = event.key() == Qt::Key_F2 ||
                       (event.key() == Qt::Key_Space && event.modifiers() == Qt::NoModifier && !m_typedInto);
    if (!opens)
        return false;
    m_box->showPopup();
    return true;
}

void Combo::enter() {
    Declared::enter();
    m_typedInto = false;
}

Spin::Spin(FormSet& form, const QString& caption, int lowest, int highest)
    : Declared(form, "spin", caption), m_box(new QSpinBox(this)) {
    m_box->setFocusPolicy(Qt::TabFocus);
    m_box->setRange(lowest, highest);
    m_box->setAlignment(Qt::AlignRight);
    m_box->setMinimumWidth(widthOf(*m_box, 7));
    strip().addWidget(m_box);
    strip().addStretch();
    setValue(lowest);
    connect(m_box, &QSpinBox::valueChanged, this, [this](int number) { guarded([&] { edited(number); }); });
}

Spin& Spin::bound(const db::Column& field) {
    bind(field);
    return *this;
}

void Spin::refresh() {
    Control::refresh();
    showReadOnly(*m_box, !acceptsInput());
}

QWidget* Spin::editor() const {
    return m_box;
}

void Spin::display(const Value& value) {
    // `valueChanged` would send a value shown from code back as an edit. A number outside the
    // range appears as the nearest bound while the value itself stays: with a range of 1 to 10, 12
    // shows as 10.
    const QSignalBlocker quiet(m_box);
    if (m_box->value() != value.integer())
        m_box->setValue(value.integer());
}

void Spin::enter() {
    Control::enter();
    m_box->selectAll();
}

bool Spin::handleKey(QKeyEvent& event) {
    if (event.key() != Qt::Key_Up && event.key() != Qt::Key_Down)
        return false;
    // The step raises `valueChanged`, so it is stored the same way as a typed number, and it stops
    // at the bounds of the range.
    m_box->stepBy(event.key() == Qt::Key_Up ? 1 : -1);
    return true;
}

Label& remark(FormSet& form, const QString& text) {
    Label& label = form.slabel(text);
    label.setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace ui
