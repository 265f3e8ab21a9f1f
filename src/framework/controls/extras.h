// The small controls of the library: the mail button `msmail`, the slider `getslider` and the list box `lbox`.
#pragma once

#include "framework/controls/box.h"
#include "framework/controls/button.h"

class QListWidget;
class QSlider;

namespace ui {

struct Mail {
    QString address;    ///< `pmailaddr`
    QString subject;    ///< `pmaisub`
    QString text;       ///< `pmailtext`
    QString attachment; ///< `pmailattach`: a path, or blank
};
/// Hands what `compose` gives at the press to the workstation's mail client.
Button& msmail(FormSet& form, std::function<Mail()> compose);

/// A slider beside a box, which follows it while the screen is being edited.
class SliderField : public QWidget {
public:
    SliderField(FormSet& form, int lowest, int highest);

    QSlider& slider;
    Box& box;
};
SliderField& getslider(FormSet& form, int lowest = 0, int highest = 10);

/// Holds the text of its current item, in every edit mode. Its right click is the form's.
class ListBox : public Declared<ListBox> {
public:
    ListBox(FormSet& form, const QStringList& items);

    QWidget* editor() const override;

protected:
    void display(const Value& value) override;

private:
    QListWidget* m_list;
};
ListBox& lbox(FormSet& form, const QStringList& items);

} // namespace ui
