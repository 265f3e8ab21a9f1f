// Blocks of bare boxes with their labels and buttons, which a screen places as a whole and gives their work.
#pragma once

#include "framework/controls/box.h"
#include "framework/controls/button.h"

#include <QFrame>

namespace ui {

/// Its members are counted from 1, as their object names are: "Stextbox1", "Slabel1", "Scmdbtn1".
class Block : public QFrame {
public:
    ui::Box& box(int number) const { return *m_boxes.at(number - 1); }
    Label& label(int number) const { return *m_labels.at(number - 1); }
    Button& button(int number) const { return *m_buttons.at(number - 1); }

private:
    friend Block& dbgetkey(FormSet&, const db::Column&, const db::Column&);
    friend Block& dbfgetkey(FormSet&, const db::Column&, const db::Column&);
    friend Block& db3getkey(FormSet&, const db::Column&, const db::Column&, const db::Column&);
    friend Block& dbwgetkey(FormSet&);

    explicit Block(FormSet& form);
    void add(ui::Box& box, const QString& kind = "Stextbox");
    void addLabel(const QString& caption = "說明");
    void addButton();

    FormSet& m_form;
    std::vector<ui::Box*> m_boxes;
    std::vector<Label*> m_labels;
    std::vector<Button*> m_buttons;
};

/// Two text boxes, each followed by its label.
Block& dbgetkey(FormSet& form, const db::Column& first, const db::Column& second);
/// Two key boxes, each behind its label; go on with `box(1).picks(...)`.
Block& dbfgetkey(FormSet& form, const db::Column& first, const db::Column& second);
/// Three text boxes, each followed by its label, in a frame.
Block& db3getkey(FormSet& form, const db::Column& first, const db::Column& second, const db::Column& third);
/// Seven date boxes, of which the third is hidden, a label and four buttons without a caption.
Block& dbwgetkey(FormSet& form);

} // namespace ui
