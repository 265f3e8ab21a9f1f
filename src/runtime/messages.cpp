/*
 * Checks messages and passes them to a handler, if one is set, or else to the real windows. The
 * short calls and msgbox go through say and show, which refuses an unknown kind and a waiting
 * message inside a transaction, and then present fills in the title and delivers it. LockWait
 * calls present directly and so skips those checks.
 */
#include "runtime/messages.h"

#include "platform/script/engine.h"
#include "runtime/message_windows.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QEventLoop>

namespace rt {
namespace {

constexpr std::string_view kinds = "SWXYZRICD";
constexpr std::chrono::seconds lockPatience{10};

std::function<Answer(const Message&)> handler;

QString titleOf(char kind) {
    const bool stops = kind == 'W' || kind == 'X';
    const bool asks = kind == 'Y' || kind == 'Z';
    return tr(stops ? "警示視窗" : asks ? "選擇視窗" : "訊息視窗", "Message window");
}

Answer present(Message message) {
    if (message.title.isEmpty())
        message.title = titleOf(message.kind);
    // Lives until the answer is back, whether it comes from the handler or from a window.
    const script::UsersTurn reading;
    if (handler)
        return handler(message);
    if (!message.isNote())
        return showBox(message);
    showNote(message.text, message.kind == 'D');
    return Answer::None;
}

Answer say(char kind, const QString& text) {
    return show({.kind = kind, .text = text.trimmed()});
}

} // namespace

Answer show(Message message) {
    if (kinds.find(message.kind) == kinds.npos)
        throw std::logic_error("a message of no kind would show nothing: " + message.text.toStdString());
    // A C note returns without waiting and is allowed; D waits for a key and is refused like the
    // boxes. Kinds are compared as capitals here, so a direct caller must pass 'W', not 'w'.
    if (message.kind != 'C' && transactionIsOpen())
        throw std::logic_error("a message is shown inside a transaction: " + message.text.toStdString());
    return present(std::move(message));
}

Answer msgbox(const QString& kindAndText) {
    if (kindAndText.isEmpty())
        return Answer::None;
    if (!hasKind(kindAndText))
        throw std::logic_error("a message without its kind letter would show nothing: " + kindAndText.toStdString());
    // "wNo paper " becomes kind W with the text "No paper"; say does the trimming.
    return say(kindAndText.front().toUpper().toLatin1(), kindAndText.mid(1));
}

// Returns the argument itself, not a copy, so the result lasts only as long as the string passed
// in.
const QString& declaredMessage(const QString& kindAndText) {
    if (!kindAndText.isEmpty() && !hasKind(kindAndText))
        throw std::logic_error("a declared message without its kind letter: " + kindAndText.toStdString());
    return kindAndText;
}

bool hasKind(const QString& kindAndText) {
    // The ASCII test must look at the character before toUpper: some letters outside ASCII, such
    // as the dotless i, have an ASCII capital and would pass as a kind.
    return !kindAndText.isEmpty() && kindAndText.front().unicode() < 128 &&
           kinds.find(kindAndText.front().toUpper().toLatin1()) != kinds.npos;
}

void inform(const QString& text) {
    say('S', text);
}

void warn(const QString& text) {
    say('W', text);
}

bool warnOkCancel(const QString& text) {
    // Escape answers Cancel, so closing the box counts as a refusal.
    return say('X', text) == Answer::Ok;
}

bool ask(const QString& text) {
    return say('Y', text) == Answer::Yes;
}

void note(const QString& text) {
    say('C', text);
}

void clearNotes() {
    hideNote();
}

void setMessageHandler(std::function<Answer(const Message&)> newHandler) {
    handler = std::move(newHandler);
}

void keepPainting() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
}

bool LockWait::operator()(std::chrono::milliseconds waited) {
    // A count that falls means that the caller has begun to wait anew, so one object can serve
    // several waits. Only m_wanted is carried over.
    if (waited < m_lastWaited)
        *this = LockWait(m_wanted); // a new wait
    m_lastWaited = waited;
    if (std::exchange(m_justTold, false))
        m_toldAt = waited; // the time for which the box stood does not count
    // With calls at 9, 10, 25 and 35 seconds, the first repaints and the second shows the box. If
    // the box stood until 25, the count restarts there, and the next box comes at 35.
    if (waited - m_toldAt < lockPatience) {
        keepPainting();
        return true;
    }
    // We hold no lock yet, so this box holds nobody up.
    present({.text = m_wanted == For::Row
                         ? tr("目前記錄被鎖定,請重試", "The current record is locked, please try again")
                         : tr("目前檔案被鎖定,請重試", "The current file is locked, please try again")});
    m_justTold = true;
    return true;
}

} // namespace rt
