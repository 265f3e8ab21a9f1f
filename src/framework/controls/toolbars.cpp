/*
 * Builds rows of large buttons and ties the use of most of them to the form's mode, its rights or
 * the navigator's last reported position. The conditions are lambdas that read the form or the bar
 * when they are asked, so nothing has to be pushed to the buttons when the mode changes. Screens
 * supply most actions; the adjusting button and the help bar's buttons get theirs here.
 */
#include "framework/controls/toolbars.h"

#include "framework/form/formset.h"
#include "platform/os/desktop.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QBoxLayout>

namespace ui {
namespace {

constexpr rt::Setting noBrowseButton{'1', 29}; // '!'

} // namespace

ButtonBar::ButtonBar(FormSet& form, const QString& name) : QWidget(&form), m_form(form) {
    setObjectName(name);
    // Maximum caps the width at the size hint, so a stretch beside the bar takes the spare room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* strip = new QHBoxLayout(this);
    strip->setContentsMargins({});
    strip->setSpacing(0); // a raised button's own margins part it from the next
}

// Putting the widget into the layout also makes it a child of this bar; fhelp() relies on that
// when it walks the bar's children.
Button& ButtonBar::add(Button& button) {
    layout()->addWidget(&button.large());
    return button;
}

Button& ButtonBar::add(const QString& name, const QString& caption, const QString& tip, const QString& picture) {
    return add(m_form.button(caption, {}).named(name).tip(tip).picture(picture));
}

// Each initialiser appends its button to the strip, and members are initialised in the order the
// class declares them. That order is therefore the order on screen: moving a field in the class
// moves its button.
Toolbar::Toolbar(FormSet& form)
    : ButtonBar(form, "cmdmenu1"),
      newbtn(add("newbtn", rt::tr("新增&A", " New&A"), rt::tr("新增", "new data"), "zqadd.bmp")),
      seabtn(add("seabtn", rt::tr("查詢&R", "Read&R"), rt::tr("查詢", "Look for data"), "zqlocate.bmp")),
      editbtn(add("editbtn", rt::tr("修改&E", "Edit&E"), rt::tr("修改", "Edit data"), "zqedit.bmp")),
      delbtn(add("delbtn", rt::tr("刪除&D", " Del&D"), rt::tr("刪除", "delete data"), "zqdelete.bmp")),
      savebtn(add("savebtn", rt::tr("存檔&S", "Save&S"), rt::tr("存檔", "Save data"), "zqsave.bmp")),
      abortbtn(add("abortbtn", rt::tr("還原&U", "Undo&U"), rt::tr("放棄", "abort data"), "zqundo.bmp")),
      prnbtn(add("prnbtn", rt::tr("列印&P", "Print&P"), rt::tr("列印", "Print"), "zqprint.bmp")),
      showbtn(add("showbtn", rt::tr("調整&O", "Modi&O"), rt::tr("劃面及報表調整功能", "Modify the layout"),
                  "zqsource.bmp")),
      closebtn(add("closebtn", rt::tr("離開&C", "Quit&C"), rt::tr("離開", "Quit\\<C"), "zqclose.bmp")) {
    const auto browsing = [&form] { return !form.isEditing(); };
    newbtn.right(right::New).when(browsing);
    seabtn.right(right::Search).when(browsing);
    editbtn.right(right::Edit).when(browsing);
    delbtn.right(right::Delete).when(browsing);
    savebtn.whileEditing().key(Qt::Key_F3);
    abortbtn.whileEditing().abandonsInput().key(Qt::Key_F4);
    prnbtn.right(right::Print).when(browsing);
    // The setting is read once, while the bar is built; the mode and canAdjust() are read each
    // time the condition is asked.
    showbtn.shownIf(!rt::setting::noAdjusting.is('1')).right(right::Adjust);
    showbtn.when([&form] { return !form.isEditing() && form.canAdjust(); }).setAction([&form] { form.adjust(); });
    closebtn.when(browsing);
}

Navigator::Navigator(FormSet& form)
    : ButtonBar(form, "fpointer1"),
      topbtn(add("topbtn", rt::tr("首筆&I", "Top&I"), rt::tr("最前一筆", "Top data"), "zqtop.bmp")),
      backbtn(add("backbtn", rt::tr("上筆&J", "Back&J"), rt::tr("上筆", "Back data"), "zqback.bmp")),
      nextbtn(add("nextbtn", rt::tr("下筆&K", "Next&K"), rt::tr("下筆", "Next data"), "zqnext.bmp")),
      endbtn(add("endbtn", rt::tr("尾筆&L", "End&L"), rt::tr("最後一筆", "End data"), "zqend.bmp")),
      browbtn(add("browbtn", rt::tr("瀏灠&M", "Brow&M"), rt::tr("瀏灠", "Brower data"), "zqbrowse.bmp")) {
    // Makes one condition for each end. `end` is captured by value because the parameter is gone
    // once the lambda is returned, and `this` so that later calls of setPosition() count. At
    // First, Top and Back are off while Next and End stay on; at Between, all four are on while
    // browsing.
    const auto unlessAt = [this](Position end) {
        return [this, end] { return !m_form.isEditing() && m_position != end; };
    };
    topbtn.when(unlessAt(Position::First));
    backbtn.when(unlessAt(Position::First));
    nextbtn.when(unlessAt(Position::Last));
    endbtn.when(unlessAt(Position::Last));
    browbtn.shownIf(!noBrowseButton.is('!')).when([&form] { return !form.isEditing(); });
}

// Only notes the position for the conditions above. Nothing here finds it out from the records, so
// the screen has to report it after a move.
void Navigator::setPosition(Position position) {
    m_position = position;
}

QWidget& fhelp(FormSet& form, const QString& topic) {
    // The form is the bar's parent and owns it, so the returned reference holds no longer than the
    // form.
    auto& bar = *new ButtonBar(form, "fhelp1");
    bar.add("cacul", "計算&X", "計算機", "zqcalc2.gif").noTabStop().setAction([] {
        if (!os::startCalculator())
            rt::warn("這台電腦沒有安裝計算機程式");
    });
    bar.add("cale", "日曆&Y", "萬年曆", "zqcala2.gif").noTabStop().needs("zqcalendar").setAction([&form] {
        form.pick("zqcalendar", {rt::today(), true});
    });
    // The chapter of the help button is the screen's own, which the windows that it opens are told of in too.
    if (!topic.isEmpty())
        form.setHelpTopic(topic);
    Button& help = bar.add("zqhelp", "說明&Z", "操作說明", "zqhelp2.gif").noTabStop().needs("helpzq").key(Qt::Key_F1);
    // The chapter is read at the click, so one that the form is given after the bar was built
    // still counts.
    help.setAction([&form] { form.open("helpzq", {form.helpTopic()}); });
    // Comes after the last add() so that it reaches all the buttons. The cast is unchecked: a
    // Control of another kind must not be put into this bar.
    for (Control* button : bar.findChildren<Control*>())
        static_cast<Button*>(button)->leavesInputAlone();
    return bar;
}

} // namespace ui
