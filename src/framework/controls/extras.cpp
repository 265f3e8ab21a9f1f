/*
 * Provides a mail button, a slider tied to a box, and a list box. The mail button composes its
 * message when pressed and reports the outcome in a message window. The slider writes its position
 * into the box, and the list box passes the text of its current item to `edited`.
 */
#include "framework/controls/extras.h"

#include "framework/form/formset.h"
#include "runtime/mail.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <QListWidget>
#include <QSlider>

namespace ui {
namespace {

void send(const Mail& mail) {
    const QString title = rt::tr("訊息視窗", "Message window");
    // Only an `Error` is turned into a message here; the early return keeps the success message
    // from following it.
    try {
        rt::zqmail(mail.address.trimmed(), mail.subject.trimmed(), mail.text, mail.attachment.trimmed());
    } catch (const Error& error) {
        rt::show({.kind = 'W', .title = title, .text = error.message()});
        return;
    }
    rt::show({.kind = 'S', .title = title, .text = rt::tr("傳送完成!", "The transfer is complete!")});
}

} // namespace

Button& msmail(FormSet& form, std::function<Mail()> compose) {
    // `compose` is kept in the handler and runs at each press, so the mail can reflect what the
    // screen holds by then.
    return form.button(rt::tr("傳郵件", "Mail"), [compose = std::move(compose)] { send(compose()); })
        .picture("zqemail.ico")
        .named("msmail1");
}

SliderField::SliderField(FormSet& form, int lowest, int highest)
    : QWidget(&form), slider(*new QSlider(Qt::Horizontal)), box(form.getkey("目前刻度", Format::number(0, 9))) {
    slider.setRange(lowest, highest);
    slider.setTickPosition(QSlider::TicksBelow);
    slider.setFocusPolicy(Qt::NoFocus); // from the keyboard, the value is typed into the box
    connect(&slider, &QSlider::valueChanged, &box, [this, &form](int value) {
        // Outside editing, a moved slider leaves the box as it is.
        if (form.isEditing())
            box.setValue(value);
    });
    setLayout(row({grown(slider), box}).layout);
}

SliderField& getslider(FormSet& form, int lowest, int highest) {
    return *new SliderField(form, lowest, highest);
}

ListBox::ListBox(FormSet& form, const QStringList& items) : Declared(form, "lbox", {}), m_list(new QListWidget) {
    m_alwaysOpen = true;
    m_list->setFocusPolicy(Qt::TabFocus);
    m_list->addItems(items);
    strip().addWidget(m_list);
    connect(m_list, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { guarded([&] { edited(text); }); });
}

QWidget* ListBox::editor() const {
    return m_list;
}

void ListBox::display(const Value& value) {
    // Keeps the current item if its text already fits. Otherwise, of two items with the same text,
    // the second would jump back to the first as soon as it was chosen.
    if (m_list->currentItem() && m_list->currentItem()->text() == value.text())
        return;
    const QSignalBlocker quiet(m_list);
    // Without a match, `value(0)` gives a null item and the list shows none as current. The
    // blocked signal keeps that from overwriting the value with an empty text.
    m_list->setCurrentItem(m_list->findItems(value.text(), Qt::MatchExactly).value(0));
}

ListBox& lbox(FormSet& form, const QStringList& items) {
    return *new ListBox(form, items);
}

} // namespace ui
