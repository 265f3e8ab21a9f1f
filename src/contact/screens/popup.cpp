// The pop-ups opentel1 to opentel4 of a call on a line of the caller-ID box: one window, one instance a call.
#include "contact/numbers.h"
#include "contact/screens.h"
#include "framework/controls/box.h"
#include "framework/controls/button.h"
#include "framework/form/formset.h"
#include "framework/form/layout.h"
#include "framework/form/look.h"
#include "framework/form/registry.h"
#include "runtime/messages.h"
#include "runtime/telephone.h"
#include "runtime/workstation.h"

#include <QPainter>
#include <QTimer>

namespace contact {
namespace {

using namespace ui;

constexpr int lineCount = 4;
constexpr size_t callArgument = 8; ///< after the eight that the pop-up shows: which call of its line it is

void freeLines() {
    rt::calls() = {};
}

class CallPopUp : public FormSet {
public:
    CallPopUp(const Opening& opening, int line)
        : FormSet(opening, "來電(一)視窗", Mode::Edit), m_line(line), m_call(arguments()[callArgument].integer()) {
        // The clerk goes on with his typing until he turns to the call. Lines 1 and 3 show on the left, 2 and 4 on the
        // right, 1 and 2 at the bottom and 3 and 4 above them, so that the toolbar and the first fields of the screen
        // at work stay in sight.
        setAside(line % 2 == 0 ? Qt::BottomLeftCorner : Qt::BottomRightCorner, line / 2);
        const auto text = [&](size_t argument) { return arguments()[argument].text(); };
        m_caller = {.type = text(2),
                    .code = text(3),
                    .number = text(4),
                    .name = text(5),
                    .address = text(6),
                    .contact = text(7)};
        const auto shownText = [&](const QString& caption, const QString& value) -> Box& {
            return getkey(caption, Format::text(60)).initially(value).locked();
        };
        Box& number = getkey("L" + QString::number(line + 1), Format::text(20)).initially(m_caller.number).locked();
        number.setObjectName("number");
        Button& answer =
            button("接聽電話" + QString::number(line + 1) + "&A", [this] { answerIt(); }).picture("tel.jpg");
        answer.setObjectName("answer");
        Button& dismiss = button("關閉&C", [this] { dismissIt(); }).picture("window-close");
        dismiss.setObjectName("close");
        form({row({number, stretch(), dismiss}),
              fields({{shownText("來電類別", m_caller.type), shownText("來電代號", m_caller.code)},
                      {shownText("來電名稱", m_caller.name).span(2)},
                      {shownText("公司地址", m_caller.address).span(2)},
                      {shownText("聯  絡  人", m_caller.contact).span(2)}}),
              row({stretch(), answer})});
    }

    const QString& messageNumber() const { return m_messageNumber; }
    bool shows(int line, int call, const QString& number) const {
        return !isReleased() && m_line == line && m_call == call && m_caller.number == number;
    }

protected:
    /// The line's picture under the fields.
    void paintEvent(QPaintEvent* event) override {
        FormSet::paintEvent(event);
        QPainter painter(this);
        const QIcon drawn = picture("telmsg" + QString::number(m_line + 1) + ".jpg");
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), drawn.pixmap(size() * devicePixelRatio()));
    }

    void opened() override {
        try {
            m_messageNumber = fileMissedCall(database(), m_caller, rt::now());
        } catch (const Error& error) {
            rt::inform(error.message()); // the call still shows, without a message
        }
        if (const int seconds = setting::popupSeconds.number(); seconds > 0) {
            auto* timer = new QTimer(this);
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this] { dismissIt(); });
            timer->start(seconds * 1000);
        }
    }

private:
    void answerIt() {
        rt::calls().lineBusy[m_line] = true;
        const QString number = m_messageNumber;
        release();
        answerCall(m_caller, number, true);
    }

    void dismissIt() {
        rt::calls().lineBusy[m_line] = false;
        release();
    }

    int m_line;
    int m_call;
    Caller m_caller;
    QString m_messageNumber;
};

} // namespace

bool answerCall(const Caller& caller, const QString& messageNumber, bool tell) {
    if (caller.known()) {
        if (rt::isgetright(3, 2) || !isRegistered("ctm")) {
            freeLines();
            if (tell)
                rt::inform("使用權限不足,不可使用此功能");
            return false;
        }
        ui::open({.name = "ctm", .cell = RightsCell{3, 2}, .arguments = {caller.code, messageNumber}});
        return true;
    }
    if (!isRegistered("tunknow")) {
        freeLines();
        return true;
    }
    const Opening unknown{.name = "tunknow", .arguments = {caller.number, messageNumber}};
    if (messageNumber.isEmpty())
        create(unknown)->exec();
    else
        FormSet::launch(create(unknown));
    return true;
}

void popUpCall(int line, int call, const Caller& caller, bool again) {
    // A box may report a call again and again while it waits: the call keeps its one pop-up, and its one missed call.
    for (FormSet* shown : openScreens())
        if (const auto* popUp = dynamic_cast<const CallPopUp*>(shown); popUp && popUp->shows(line, call, caller.number))
            return shown->lift();
    if (again)
        return;
    // Each call has a pop-up of its own, also on a line whose earlier pop-up is still open.
    FormSet::launch(create({.name = "opentel" + QString::number(line + 1),
                            .arguments = {0, 0, caller.type, caller.code, caller.number, caller.name, caller.address,
                                          caller.contact, call}}));
}

void registerPopUps() {
    for (int line = 0; line < lineCount; ++line)
        registerScreen("opentel" + QString::number(line + 1),
                       [line](const Opening& opening) { return std::make_unique<CallPopUp>(opening, line); });
}

} // namespace contact
