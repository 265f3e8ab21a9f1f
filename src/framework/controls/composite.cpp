/*
 * Assembles rows of boxes, labels and buttons that a screen can place as one widget. Each add
 * method appends to its own list and to the layout, and takes the member's number from the list's
 * new size. The order of the calls in the building functions therefore fixes both the position and
 * the number of a member.
 */
#include "framework/controls/composite.h"

#include "framework/form/formset.h"

namespace ui {

Block::Block(FormSet& form) : QFrame(&form), m_form(form) {
    setLayout(row({}).layout);
}

void Block::add(ui::Box& box, const QString& kind) {
    // Stored before it is named, so that the size already counts it and the first box gets the
    // number 1.
    m_boxes.push_back(&box);
    layout()->addWidget(&box.named(kind + QString::number(m_boxes.size())));
}

void Block::addLabel(const QString& caption) {
    Label* label = m_labels.emplace_back(new Label(caption));
    label->setObjectName("Slabel" + QString::number(m_labels.size()));
    layout()->addWidget(label);
}

void Block::addButton() {
    Button* button = m_buttons.emplace_back(&m_form.button({}, {}));
    layout()->addWidget(&button->noTabStop().named("Scmdbtn" + QString::number(m_buttons.size())));
}

Block& dbgetkey(FormSet& form, const db::Column& first, const db::Column& second) {
    auto& block = *new Block(form);
    for (const db::Column* field : {&first, &second}) {
        block.add(form.getkey({}, *field));
        block.addLabel();
    }
    return block;
}

Block& dbfgetkey(FormSet& form, const db::Column& first, const db::Column& second) {
    auto& block = *new Block(form);
    for (const db::Column* field : {&first, &second}) {
        block.addLabel();
        block.add(form.fgetkey({}, *field), "Bgetkey");
    }
    return block;
}

Block& db3getkey(FormSet& form, const db::Column& first, const db::Column& second, const db::Column& third) {
    // Boxes and labels 1 and 2 come from `dbgetkey`; the third pair continues the count.
    Block& block = dbgetkey(form, first, second);
    block.add(form.getkey({}, third));
    block.addLabel();
    block.setFrameShape(QFrame::StyledPanel);
    block.layout()->setContentsMargins(6, 6, 6, 6);
    return block;
}

Block& dbwgetkey(FormSet& form) {
    auto& block = *new Block(form);
    const auto addDates = [&](int count) {
        while (count-- > 0)
            block.add(form.getkey({}, Format::date()));
    };
    block.addButton();
    addDates(2);
    for (int button = 2; button <= 4; ++button)
        block.addButton();
    block.addLabel("欄位說明");
    addDates(5);
    // Box 3 is the first of the five dates after the label. It is hidden rather than left out, so
    // the boxes behind it keep the numbers 4 to 7.
    block.box(3).hide();
    return block;
}

} // namespace ui
