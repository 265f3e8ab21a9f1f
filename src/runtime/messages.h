// Every message box and passing note of the system.
#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace rt {

/// The values are the numbers that scripts see.
enum class Answer { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct Message {
    /// S information, W stop, X OK/Cancel, Y Yes/No, Z Yes/No/Cancel, R Retry/Cancel, I Abort/Retry/Ignore,
    /// C a note, D a note that waits for a key. Any other kind is a programming error.
    char kind = 'S';
    QString title; ///< the kind's own when empty
    QString text;
    Answer defaultAnswer = Answer::None; ///< the first button when None

    bool isNote() const { return kind == 'C' || kind == 'D'; }
};

/// Waits for the answer. To wait while a transaction is open would hold up every workstation: std::logic_error.
/// So is a kind that is none of the above, since the user would see nothing.
Answer show(Message message);
/// The first character, in either case, is the kind; the rest is shown, trimmed. An empty text shows nothing.
/// A message of the program must begin with its kind letter (a test reads every one in `src/`); one that does not
/// throws std::logic_error, as `show` does.
Answer msgbox(const QString& kindAndText);
/// Whether the text begins with a kind letter, in either case.
bool hasKind(const QString& kindAndText);
/// A message that a window declares, checked when the window is made: empty, or its kind letter first; else
/// std::logic_error.
const QString& declaredMessage(const QString& kindAndText);

void inform(const QString& text);
void warn(const QString& text);
/// True for OK.
bool warnOkCancel(const QString& text);
/// True for Yes.
bool ask(const QString& text);
/// Shows at once, even before long work, and stays until the next note, key press or click.
void note(const QString& text);
void clearNotes();

/// Takes the place of the boxes and the note window, until it is set to nothing.
void setMessageHandler(std::function<Answer(const Message&)> handler);

/// Lets windows repaint during long work. Input and timers wait, so that nothing else can start meanwhile.
void keepPainting();

/// What the user sees while another workstation holds the write lock. It never gives up.
class LockWait {
public:
    enum class For { Table, Row };
    explicit LockWait(For wanted = For::Table) : m_wanted(wanted) {}

    bool operator()(std::chrono::milliseconds waited);

private:
    For m_wanted;
    std::chrono::milliseconds m_lastWaited{};
    std::chrono::milliseconds m_toldAt{};
    bool m_justTold = false;
};

} // namespace rt
