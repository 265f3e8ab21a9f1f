/*
 * Wraps a tool button as a control of the form and runs its action in step with what is being
 * typed. Click, bound key and Enter or Space all end in press(), and the menu key joins them in
 * run(), which first commits or abandons the input, or leaves it alone, and then refreshes the
 * form. Each change of caption, picture or size goes through fit(), which picks the style and
 * fixes the size.
 */
#include "framework/controls/button.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QToolButton>

namespace ui {
namespace {

/// Every screen's toolbar shows the same few captions, and measuring a caption costs more than the rest of making
/// its button: each look of a caption is measured once in a run.
int naturalWidth(const QToolButton& button) {
    static QHash<QString, int> known;
    // Has to name everything that changes the size hint. A property set on the button but absent
    // here would give it the width measured for another look.
    const QString key = QString("%1\n%2\n%3 %4 %5 %6 %7 %8")
                            .arg(button.text(), button.font().key())
                            .arg(button.toolButtonStyle())
                            .arg(button.iconSize().width())
                            .arg(button.iconSize().height())
                            .arg(button.icon().isNull())
                            .arg(button.autoRaise())
                            .arg(button.menu() != nullptr || button.popupMode() != QToolButton::DelayedPopup);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    return *known.insert(key, button.sizeHint().width());
}

} // namespace

Button::Button(FormSet& form, const QString& caption, Action action)
    : Declared(form, "scmdbtn", {}), m_button(new QToolButton(this)), m_action(std::move(action)) {
    m_alwaysOpen = true;
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    strip().addWidget(m_button);
    Button::setCaption(caption);
    connect(m_button, &QToolButton::clicked, this, &Button::press);
}

void Button::setCaption(const QString& caption) {
    // "存檔&S" has its mark next to last, so both characters go: the caption is 存檔, shown as 存檔(S).
    // In "&Open" only the mark goes: the caption is Open, shown as Open(O). An & at the very end
    // marks nothing and stays.
    const qsizetype mark = caption.indexOf(u'&');
    const bool marked = mark >= 0 && mark + 1 < caption.size();
    if (marked)
        m_accessKey = caption[mark + 1].toUpper();
    m_caption = marked ? QString(caption).remove(mark, mark + 2 == caption.size() ? 2 : 1).trimmed() : caption;
    m_button->setText(m_accessKey.isNull() ? m_caption : m_caption + "(&" + m_accessKey + ")");
    // Follows setText(), which makes a shortcut of its own from the & in the text.
    m_button->setShortcut({}); // the form set presses it, at once and only within its own window
    fit();
}

// Style, raise and icon size come before the measuring, as they are part of the look that is
// measured. A natural width of 40 gives 52 by 50 when large, 40 by 26 when compact and 54 by 30
// otherwise. Large wins over compact.
void Button::fit() {
    const bool pictured = !m_button->icon().isNull();
    m_button->setToolButtonStyle(m_caption.isEmpty() && pictured ? Qt::ToolButtonIconOnly
                                 : !pictured                     ? Qt::ToolButtonTextOnly
                                 : m_large                       ? Qt::ToolButtonTextUnderIcon
                                                                 : Qt::ToolButtonTextBesideIcon);
    m_button->setAutoRaise(m_large);
    m_button->setIconSize(m_large ? QSize(22, 22) : QSize(16, 16));
    const int natural = naturalWidth(*m_button);
    if (m_large)
        m_button->setFixedSize(std::max(natural, 52), 50);
    else if (m_compact)
        m_button->setFixedSize(std::max(natural, 28), 26);
    else
        m_button->setFixedSize(m_caption.isEmpty() ? 36 : natural + 14, 30);
}

// Finding a picture may mean reading the icon theme, which a screen whose only pictured buttons are hidden, as a
// site's own are until its script shows them, need not do at all.
Button& Button::picture(const QString& name) {
    m_pictureToFind = name;
    if (!isHidden())
        findPicture();
    return *this;
}

void Button::findPicture() {
    if (m_pictureToFind.isEmpty())
        return;
    // Taking the name out leaves it empty, so later show events do not look for the picture again.
    m_button->setIcon(ui::picture(std::exchange(m_pictureToFind, {})));
    fit();
}

void Button::showEvent(QShowEvent* event) {
    findPicture();
    Declared::showEvent(event);
}

Button& Button::large() {
    m_large = true;
    QFont smaller = m_button->font();
    smaller.setPixelSize(13);
    m_button->setFont(smaller);
    return fit(), *this;
}

Button& Button::compact() {
    m_compact = true;
    return fit(), *this;
}

Button& Button::noTabStop() {
    m_tabStop = false;
    return *this;
}

Button& Button::onlyTabStops() {
    m_tabStop = true;
    m_onlyTab = true;
    return *this;
}

Button& Button::whileEditing() {
    m_alwaysOpen = false;
    return *this;
}

Button& Button::needs(const QString& screen) {
    m_needs = screen;
    return *this;
}

Button& Button::right(int character) {
    // One denial sticks, whatever later calls allow. acceptsInput() tests the flag as well, so the
    // button stays disabled even if something shows it again.
    m_denied = m_denied || !form().allows(character);
    if (m_denied)
        hide();
    return *this;
}

Button& Button::abandonsInput() {
    m_input = Input::Abandon;
    return *this;
}

Button& Button::leavesInputAlone() {
    m_input = Input::Leave;
    return *this;
}

Button& Button::key(int key) {
    m_key = key;
    // Goes through press(), which reads m_action when the key is struck, so an action set later is
    // the one that runs.
    form().onKey(key, [this] { press(); });
    return *this;
}

Button& Button::onRightClick(Action action) {
    m_onRightClick = std::move(action);
    return *this;
}

bool Button::isTabStop() const {
    // Tab passes a large button by only while the form is being edited and has a child named
    // "cmdmenu1".
    return m_tabStop && !(m_large && form().isEditing() && form().findChild<QWidget*>("cmdmenu1"));
}

// A button without an action is disabled too, until setAction() gives it one.
bool Button::acceptsInput() const {
    return Control::acceptsInput() && m_action && !m_denied && (m_needs.isEmpty() || isRegistered(m_needs));
}

void Button::refresh() {
    m_button->setEnabled(acceptsInput());
}

QWidget* Button::editor() const {
    return m_button;
}

void Button::press() {
    run(m_action);
}

void Button::run(const Action& action) {
    if (!isEnterable() || form().isReleased())
        return;
    // The action may close the form and destroy this button with it. The pointer then turns null
    // and the refresh is skipped.
    const QPointer<Button> alive = this;
    // The action is copied, so it stays whole while it runs even if it replaces m_action or
    // destroys the button. The return after a refused commit leaves only the lambda, and the form
    // is still refreshed.
    guarded([this, action] {
        if (m_input == Input::Abandon)
            form().abandonInput();
        else if (m_input == Input::Commit && !form().commit())
            return;
        action();
    });
    if (alive)
        guarded([this] { form().refresh(); });
}

bool Button::handleKey(QKeyEvent& event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter && event.key() != Qt::Key_Space)
        return false;
    // A key held down presses once; its repeats are swallowed.
    if (!event.isAutoRepeat())
        press();
    return true;
}

void Button::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted even without an action, so that the event does not travel on to the parent widget.
    event->accept();
    if (m_onRightClick)
        run(m_onRightClick);
}

} // namespace ui
