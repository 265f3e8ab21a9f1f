#include "framework/form/control.h"

#include "framework/form/formset.h"
#include "runtime/field_names.h"

#include <QBoxLayout>
#include <QPainter>
#include <QRegularExpression>

namespace ui {

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

QString Label::shortWord() const {
    static const QRegularExpression word(R"(^\p{Han}{2,3}$)");
    const QString characters = text().simplified().remove(u' ');
    return alignment() & Qt::AlignRight && word.match(characters).hasMatch() ? characters : QString();
}

int Label::spreadWidth() const {
    return fontMetrics().horizontalAdvance("四字寬度");
}

QSize Label::sizeHint() const {
    const QString word = shortWord();
    const QSize natural = QLabel::sizeHint();
    // One that is written without blanks asks for no more room, and is spread only where its column has it.
    return word.isEmpty() || word == text() ? natural : QSize(spreadWidth(), natural.height());
}

QSize Label::minimumSizeHint() const {
    return shortWord().isEmpty() ? QLabel::minimumSizeHint() : sizeHint();
}

void Label::paintEvent(QPaintEvent* event) {
    const QList<uint> word = shortWord().toUcs4();
    QRect room = contentsRect();
    if (word.isEmpty() || room.width() < spreadWidth())
        return QLabel::paintEvent(event);
    room.setLeft(room.right() + 1 - spreadWidth());
    const int step = (spreadWidth() - spreadWidth() / 4) / static_cast<int>(word.size() - 1);
    QPainter painter(this);
    for (const char32_t character : word) {
        painter.drawText(room, static_cast<int>(alignment() & Qt::AlignVertical_Mask),
                         QString::fromUcs4(&character, 1));
        room.setLeft(room.left() + step);
    }
}

void Rules::enter() const {
    for (const Action& rule : onEnter)
        rule();
}

bool Rules::leave() const {
    return std::ranges::all_of(onLeave, [](const Check& rule) { return rule(); });
}

quint64 Control::s_generation = 0;

Control::Control(FormSet& form, const QString& kind, const QString& caption)
    : QWidget(&form), m_form(form), m_strip(new QHBoxLayout(this)) {
    ++s_generation;
    setObjectName(form.nextName(kind));
    m_strip->setContentsMargins({});
    m_strip->setSpacing(6);
    if (!caption.isEmpty())
        Control::setCaption(caption);
}

Control::~Control() {
    ++s_generation;
}

QString Control::caption() const {
    if (!m_label)
        return {};
    return m_accessKey.isNull() ? m_label->text() : m_label->text().chopped(3);
}

void Control::setCaption(const QString& caption) {
    if (!m_label) {
        m_label = new Label({}, this);
        m_label->setObjectName("Label1");
        m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_strip->insertWidget(0, m_label);
    }
    const qsizetype mark = caption.indexOf(u'&');
    const bool marked = mark >= 0 && mark + 2 == caption.size() && caption[mark + 1].unicode() < 0x80 &&
                        caption[mark + 1].isLetterOrNumber();
    m_accessKey = marked ? caption[mark + 1].toUpper() : QChar();
    m_label->setText(marked ? caption.first(mark).trimmed() + u'(' + m_accessKey + u')' : caption);
}

void Control::setValue(const Value& value) {
    const Value fitted = m_field ? m_field->fitted(value) : value;
    take(fitted);
    display(m_value);
    if (m_buffer)
        m_buffer->setValue(m_buffer->currentIndex(), *m_field, fitted);
}

void Control::setText(const QString& text) {
    setValue(m_value.kind() == Value::Kind::Text ? Value(text) : Value(Decimal::leading(text)));
}

void Control::take(const Value& value) {
    if (std::exchange(m_value, value) != value)
        emit valueChanged();
}

void Control::edited(const Value& value) {
    m_valueBefore = m_value;
    setValue(value);
    if (m_value == m_valueBefore)
        return;
    for (const Action& handler : m_onChange)
        handler();
    m_form.refreshSoon();
}

void Control::setLocked(bool locked) {
    m_locked = locked;
    m_form.refreshSoon();
}

bool Control::acceptsInput() const {
    return !m_locked && (m_alwaysOpen || m_form.isEditing()) && (!m_when || m_when());
}

bool Control::isEnterable() const {
    return isEnabled() && isVisibleTo(&m_form) && acceptsInput();
}

void Control::refresh() {
    if (!m_buffer)
        return;
    if (const Value stored = m_buffer->current().value(*m_field); stored != m_value) {
        take(stored);
        display(m_value);
    }
}

void Control::bind(const db::Column& field) {
    m_field = &field;
    // A message about the data names the field as the first control that shows it calls it.
    if (const QString name = caption(); !name.isEmpty())
        rt::nameField(field, name);
    m_buffer = m_form.bufferOf(field.table());
    m_value = m_buffer ? m_buffer->current().value(field) : field.blank();
    display(m_value);
    if (!m_buffer)
        return;
    const auto follow = [this] { Control::refresh(); };
    connect(m_buffer, &db::Buffer::reshaped, this, follow);
    connect(m_buffer, &db::Buffer::rowChanged, this, follow);
    connect(m_buffer, &db::Buffer::currentChanged, this, follow);
}

void Control::unbind() {
    m_buffer = nullptr;
    if (m_field)
        setValue(m_field->blank());
}

void Control::enter() {
    m_rules.enter();
}

bool Control::leave() {
    return m_rules.leave();
}

} // namespace ui
