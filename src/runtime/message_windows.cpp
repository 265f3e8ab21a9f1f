/*
 * Shows a message either as a modal box with an answer or as a floating note without one. showBox
 * turns the kind letter into an icon, buttons and an escape answer, and maps the clicked button
 * back to an Answer. Notes share a single window, made on demand by showNote and dropped by
 * hideNote, which showBox also calls first. That window listens to the whole application, so a key
 * or click anywhere can reach it.
 */
#include "runtime/message_windows.h"

#include "runtime/settings.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>

namespace rt {
namespace {

// The first button is the default unless the message names another. onEscape must be one of the
// buttons, since showBox finds the escape button by meeting it in that list.
struct BoxStyle {
    QMessageBox::Icon icon;
    std::vector<Answer> buttons;
    Answer onEscape;
};

BoxStyle styleOf(char kind) {
    using enum Answer;
    switch (kind) {
    case 'W':
        return {QMessageBox::Critical, {Ok}, Ok};
    case 'X':
        return {QMessageBox::Critical, {Ok, Cancel}, Cancel};
    case 'Y':
        return {QMessageBox::Question, {Yes, No}, No};
    case 'Z':
        return {QMessageBox::Question, {Yes, No, Cancel}, Cancel};
    case 'R':
        return {QMessageBox::Question, {Retry, Cancel}, Cancel};
    case 'I':
        return {QMessageBox::Question, {Abort, Retry, Ignore}, Abort};
    default:
        return {QMessageBox::Information, {Ok}, Ok};
    }
}

QString captionOf(Answer answer) {
    static const std::map<Answer, std::pair<const char*, const char*>> captions{
        {Answer::Ok, {"確定", "OK"}},
        {Answer::Cancel, {"取消", "Cancel"}},
        {Answer::Abort, {"中止(&A)", "&Abort"}},
        {Answer::Retry, {"重試(&R)", "&Retry"}},
        {Answer::Ignore, {"略過(&I)", "&Ignore"}},
        {Answer::Yes, {"是(&Y)", "&Yes"}},
        {Answer::No, {"否(&N)", "&No"}},
    };
    // Throws std::out_of_range for None, which has no caption, so no style may list it.
    const auto& [chinese, english] = captions.at(answer);
    return tr(chinese, english);
}

/// A box that is only as wide as a short message has its title cut.
void makeRoomForTitle(QMessageBox& box) {
    constexpr int leastCharacters = 18;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // With a character 16 pixels wide this asks for 18 * 16 = 288 pixels. The spacer has no
        // height, so it widens the box without making it taller.
        const int width = leastCharacters * box.fontMetrics().horizontalAdvance(u'訊');
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum), 0, 0, 1, grid->columnCount());
    }
}

/// Floats over the main window without taking the focus, and watches the whole program for the key that ends it.
class NoteWindow : public QLabel {
public:
    NoteWindow() : QLabel(nullptr, Qt::ToolTip) {
        setObjectName("note");
        setTextFormat(Qt::PlainText);
        setStyleSheet("background: #fffbe0; color: #202020; border: 1px solid #8a8460; padding: 10px 18px");
        qApp->installEventFilter(this);
    }

    void display(const QString& text, bool waitForKey) {
        m_passing = !waitForKey;
        setText(text);
        adjustSize();
        move(place());
        show();
        if (waitForKey) {
            // The nested loop keeps windows alive while the caller is held here; eventFilter ends
            // it through m_waiting.
            QEventLoop loop;
            m_waiting = &loop;
            loop.exec();
        } else {
            // The caller may go straight on to long work without returning to the event loop, so
            // the note has to be painted now.
            keepPainting();
        }
    }

private:
    static constexpr int textRow = 12;
    static constexpr int textColumn = 30;

    QPoint place() const {
        const QWidget* main = QApplication::activeWindow();
        // The active window may be a dialog, so this climbs to the window at the top of the chain,
        // and notes keep one place whichever dialog is open.
        while (main && main->parentWidget())
            main = main->parentWidget()->window();
        const QPoint corner = main ? main->geometry().topLeft() : screen()->availableGeometry().topLeft();
        return corner + QPoint(textColumn * fontMetrics().horizontalAdvance('0'), textRow * fontMetrics().height());
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress)
            return false;
        // The key or click that ends a wait is swallowed, so it does not also act on the window
        // below. One that removes a passing note goes on to its target. The pointer is cleared
        // before quit, so the next event is not taken for this wait.
        if (m_waiting) {
            std::exchange(m_waiting, nullptr)->quit();
            return true;
        }
        if (m_passing)
            hideNote();
        return false;
    }

    bool m_passing = true;
    QPointer<QEventLoop> m_waiting;
};

QPointer<NoteWindow> noteWindow;

} // namespace

Answer showBox(const Message& message) {
    hideNote();
    const BoxStyle style = styleOf(message.kind);
    QString text = message.text;
    // The pair goes first: "a\r\nb" becomes one line break, where replacing '\r' first would give
    // two.
    text.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(style.icon, message.title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // messages quote what users typed

    std::map<const QAbstractButton*, Answer> answers;
    for (const Answer answer : style.buttons) {
        // Buttons of one role keep their order on every desktop.
        QPushButton* button = box.addButton(captionOf(answer), QMessageBox::ActionRole);
        answers[button] = answer;
        // The first button is set at once and a later match replaces it: for kind Y with default
        // No, Yes is set and then No. A default that is not among the buttons leaves the first in
        // place.
        if (answer == style.buttons.front() || answer == message.defaultAnswer)
            box.setDefaultButton(button);
        // Qt does not pick an escape button by itself among several of ActionRole, so it is named
        // here.
        if (answer == style.onEscape)
            box.setEscapeButton(button);
    }
    makeRoomForTitle(box);
    box.exec();
    return box.clickedButton() ? answers.at(box.clickedButton()) : style.onEscape;
}

void showNote(const QString& text, bool waitForKey) {
    if (!noteWindow)
        noteWindow = new NoteWindow;
    noteWindow->display(text, waitForKey);
}

void hideNote() {
    if (!noteWindow)
        return;
    noteWindow->hide();
    // hideNote can run inside the window's own eventFilter, so the object must outlive this call.
    // Clearing the pointer now makes the next showNote build a new window instead of reusing the
    // dying one.
    noteWindow->deleteLater();
    noteWindow = nullptr;
}

} // namespace rt
