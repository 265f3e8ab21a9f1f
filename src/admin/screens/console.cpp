// `zqtool`: the service console, which the marker file sysinit.exe opens in place of the program. It must work while
// the data does not, so it runs no site script and writes no log.
#include "admin/screens/groups.h"
#include "framework/form/formset.h"
#include "framework/form/look.h"
#include "platform/core/big5.h"
#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/server.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace admin {
namespace {

constexpr int windowColumns = 70;
constexpr int windowRows = 20;
constexpr int menuColumns = 3;
constexpr int lastPosition = 400;
constexpr int longestValue = 1024;
constexpr int valuePlaces = 30;
constexpr int longestCommand = 250;

void tell(const QString& chinese, const QString& english) {
    rt::show({.kind = 'S', .title = rt::tr("訊息視窗", "Message window"), .text = rt::tr(chinese, english)});
}

QString menuText() {
    QStringList items{rt::tr("[1].設定參數", "[1].set param")};
    for (int string = 2; string <= 9; ++string)
        items << rt::tr("[%1].設定參數%1", "[%1].set param%1").arg(string);
    items << rt::tr("[A].設定參數0", "[A].set param0") << rt::tr("[B].設定變數", "[B].set var")
          << rt::tr("[C].執行指令", "[C].run command") << rt::tr("[D].管理端設定", "[D].Manage set")
          << rt::tr("[E].工作站端設定", "[E].clinet set") << rt::tr("[G].暫存路徑", "[G].temp path")
          << rt::tr("[J ].Sql通道測試", "[J].Sql conn test") << rt::tr("[K].選擇頁數", "[K].Select page")
          << rt::tr("[0 ].結束作業", "[0].quit");

    QStringList lines((items.size() + menuColumns - 1) / menuColumns);
    for (int item = 0; item < items.size(); ++item)
        lines[item % lines.size()] += big5::padRight(items[item], windowColumns / menuColumns);
    return lines.join(u'\n');
}

/// One box of a question.
struct Field {
    QString prompt;
    int width;
    QString initial = {};
    int places = 0; ///< on screen, where that is less than its width
    bool hidden = false;
};

/// Enter answers a question, and Escape goes back to the menu.
class Console : public ui::FormSet {
public:
    explicit Console(const ui::Opening& opening)
        : FormSet(opening, {}, ui::Mode::Edit), m_menu(slabel({})), m_result(slabel({})), m_footer(slabel({})) {
        setModal(true);
        setBare();
        QFont mono("Noto Sans Mono CJK TC");
        mono.setPixelSize(18);
        setFont(mono);
        setMinimumSize(ui::widthOf(*this, windowColumns + 2), mono.pixelSize() * (windowRows + 4));
        m_result.setWordWrap(true);
        const QString rule(windowColumns, u'-');
        form({m_menu, slabel(rule), m_questions, m_result, ui::stretch(), slabel(rule), m_footer});
        onKey(Qt::Key_Return, [this] { enter(); });
        onKey(Qt::Key_Enter, [this] { enter(); });
        onKey(Qt::Key_Escape, [this] { showMenu(); });
        ui::guarded(rt::rereadSettings); // what another workstation has saved since
    }

private:
    using Answered = std::function<void(const QStringList& answers)>;

    void opened() override { showMenu(); }

    /// In place of the last question. Its boxes stand two in a line.
    void ask(const std::vector<Field>& fields, Answered answered) {
        setMode(ui::Mode::Edit); // lets go of the box that had the focus
        if (m_question) {
            m_questions->removeWidget(m_question);
            m_question->hide();
            m_question->deleteLater();
        }
        m_boxes.clear();
        std::vector<ui::Items> rows((fields.size() + 1) / 2);
        for (const Field& field : fields) {
            ui::Box& box = getkey(field.prompt, ui::Format::text(field.width)).initially(field.initial);
            box.places(field.places > 0 ? field.places : field.width + 1);
            rows[m_boxes.size() / 2].push_back(field.hidden ? box.password() : box);
            m_boxes.push_back(&box);
        }
        m_question = new QWidget;
        m_question->setLayout(ui::fields(rows).layout);
        m_question->layout()->setContentsMargins({});
        m_questions->addWidget(m_question);
        m_question->show();
        m_answered = std::move(answered);
        focusFirst();
    }

    void enter() {
        if (activeControl() != m_boxes.back()) {
            if (commit())
                focusOnward(1);
            return;
        }
        QStringList answers;
        for (const ui::Box* box : m_boxes)
            answers << box->text();
        const Answered answered = m_answered; // the next question replaces it while it runs
        answered(answers);
    }

    void showMenu() {
        setWindowTitle(rt::tr("參數設定管理系統", "Parameter settings management system"));
        m_menu.setText(menuText());
        m_result.clear();
        m_footer.setText(rt::tr("系統日期:", "System date:") + rt::now().toString("yyyyMMdd") +
                         rt::tr("   時間:", "   time:") + rt::now().toString("HH:mm:ss"));
        ask({{rt::tr("功能選擇<0->K>:", "function select<0->K>:"), 1, "0"}},
            [this](const QStringList& key) { act(key[0].toUpper().leftJustified(1).front().toLatin1()); });
    }

    void act(char key) {
        if (key >= '1' && key <= '9')
            return askPosition(key);
        switch (key) {
        case 'A':
            return askPosition('0');
        case 'B':
            return askGlobal();
        case 'C':
            return askCommand({});
        case 'G':
            return askTemporaryFolder();
        case 'J':
            return askServer();
        case 'K':
            rt::changeSettings([] { rt::setting::askPageRange.set("1"); });
            tell("頁數選擇設定完成", "Pages to select settings to complete");
            return showMenu();
        case '0':
            return release();
        default:
            return showMenu();
        }
    }

    void askPosition(char string) {
        ask({{rt::tr("輸入參數<1-400>:", "Input parameters<1-400>:"), 3, "1"}}, [=, this](const QStringList& typed) {
            const int position = typed[0].toInt();
            if (position < 1 || position > lastPosition)
                return askPosition(string);
            m_result.setText(rt::tr("參數%1 第%2位", "param%1 position %2").arg(string).arg(position));
            askCharacter({string, position});
        });
    }

    void askCharacter(rt::Setting setting) {
        ask({{rt::tr("改為:", "Replaced:"), 1, setting.text()}}, [=, this](const QStringList& typed) {
            // Half of a Chinese character shows as nothing, and must survive being looked at.
            rt::changeSettings([&] {
                if (typed[0] != setting.text())
                    setting.set(typed[0]);
            });
            rt::show({.kind = 'S', .title = "訊息視窗", .text = "參數設定完成"});
            showMenu();
        });
    }

    void askGlobal() {
        ask({{rt::tr("輸入變數名稱:", "Enter variable name:"), 30}}, [this](const QStringList& typed) {
            const QString name = typed[0].trimmed();
            if (name.isEmpty())
                return release();
            if (rt::textGlobal(name))
                return askValue(name);
            tell("沒有這個文字變數:" + name, "There is no text variable " + name);
            showMenu();
        });
    }

    void askValue(const QString& name) {
        // In a parameter string a blank holds a place like any other character.
        const bool byPosition = name.startsWith("_xsysmark", Qt::CaseInsensitive);
        const QString old = *rt::textGlobal(name);
        ask({{name + rt::tr("改為:", "Replaced:"), longestValue, byPosition ? old : old.trimmed(), valuePlaces}},
            [=, this](const QStringList& typed) {
                rt::changeSettings([&] {
                    *rt::textGlobal(name) =
                        byPosition ? big5::padRight(typed[0], big5::width(old)) : typed[0].trimmed();
                });
                tell("變數設定完成", "Completion variable set");
                showMenu();
            });
    }

    void askCommand(const QString& last) {
        ask({{rt::tr("指令:", "Command:"), longestCommand, last, valuePlaces}}, [this](const QStringList& typed) {
            const QString command = typed[0].trimmed();
            if (command.isEmpty())
                return showMenu();
            m_result.clear();
            ui::guarded([&] { m_result.setText(m_interpreter.run(command).toString()); });
            askCommand(command);
        });
    }

    void askTemporaryFolder() {
        ask({{rt::tr("暫存檔案路徑改為:", "Temp file path to:"), longestValue, rt::saved().tempPath.trimmed(),
              valuePlaces}},
            [this](const QStringList& typed) {
                rt::changeSettings([&] { rt::saved().tempPath = typed[0].trimmed(); });
                tell("暫存檔路徑設定完成", "Temp file path set complete");
                showMenu();
            });
    }

    void askServer() {
        enum { Server, Database, User, Password };
        const auto field = [](const char* prompt, const char* initial = "", bool hidden = false) {
            return Field{.prompt = prompt, .width = 40, .initial = initial, .places = 15, .hidden = hidden};
        };
        ask({field("Server:"), field("Dbc:", "ZQERP"), field("Uid:"), field("Pwd:", "", true)},
            [this](const QStringList& typed) {
                if (typed[Server].trimmed().isEmpty())
                    return release();
                rt::note(rt::tr("連結登入SQL SERVER 中...........", "Connect SQL SERVER............"));
                rt::disconnectServer(rt::connectionId());
                rt::connectionId() = rt::connectServer(typed[Server], typed[Database], typed[User], typed[Password]);
                rt::clearNotes();
                if (rt::connectionId() < 0)
                    tell("通道無法建立,測試失敗", "connection can not be established,Test fails");
                else
                    tell("通道測試成功", "Connection test is successful");
                showMenu();
            });
    }

    ui::Label& m_menu;
    ui::Label& m_result;
    ui::Label& m_footer;
    QBoxLayout* m_questions = new QVBoxLayout;
    QWidget* m_question = nullptr;
    std::vector<ui::Box*> m_boxes;
    Answered m_answered;
    rt::Interpreter m_interpreter;
};

} // namespace

void declareConsole() {
    ui::registerScreen<Console>("zqtool");
}

} // namespace admin
