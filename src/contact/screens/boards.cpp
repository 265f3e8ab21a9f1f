// The boards of open items, registry for messages and wkregistry for to-do items: one board that lists, filters and
// colours, and the quick edit through which an item is worked on and closed.
#include "contact/messages.h"
#include "contact/screens.h"
#include "contact/screens/records.h"
#include "contact/todos.h"
#include "data/sa/employees.h"
#include "framework/controls/box.h"
#include "framework/controls/button.h"
#include "framework/controls/choices.h"
#include "framework/form/formset.h"
#include "framework/form/layout.h"
#include "framework/form/registry.h"
#include "framework/grid/showgrid.h"
#include "platform/core/big5.h"
#include "platform/db/buffer.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace contact {
namespace {

using namespace ui;
using cr::svevent;
using cr::wkmsg;
using sa::sales;

/// What tells the two boards apart.
struct BoardKind {
    QString caption;
    QString quickEdit; ///< the window that opens on a row
    QString adjusting; ///< the board's script window
    RightsCell entry;  ///< the cell of the entry form, whose adjust right the script window obeys
    QString firstText; ///< the caption of the first text filter
    QString secondText;
    QString staff; ///< the caption of the staff filter
    std::function<Cells()> cells;
    std::function<db::Query(const QString& staff, const QString& first, const QString& second, int days)> rows;
    std::function<QColor(const db::Row&)> colour;
};

Cell beginning(const QString& header, const db::Column& memo, int width) {
    return Cell(header, Format::text(width), [&memo, width](const db::Row& row) {
        return Value(big5::left(row.value(memo).toString().trimmed(), width));
    });
}

const BoardKind& messageBoard() {
    static const BoardKind kind{
        .caption = "電話留言查詢系統",
        .quickEdit = "newsvevent",
        .adjusting = "scr_registry",
        .entry = {6, 28},
        .firstText = "電話號碼",
        .secondText = "客戶名稱",
        .staff = "業務人員",
        .cells =
            [] {
                return Cells{Cell("結案", svevent.clsmark).tick(),
                             {"處理狀況", svevent.datatype},
                             {"日    期", svevent.tradedate},
                             {"時間", svevent.tradetime},
                             {"留言單號", svevent.tradeno},
                             staffName("建檔人員", svevent.tsalesno),
                             staffName("留言業務", svevent.psalesno),
                             Cell("來電客戶/廠商名稱", svevent.ctmname).places(20),
                             {"來電電話", svevent.tel},
                             beginning("留  言  內  容", svevent.askmemo, 100)};
            },
        .rows =
            [](const QString& staff, const QString& phone, const QString& name, int days) {
                return openMessages({.staff = staff, .phone = phone, .name = name, .days = days, .today = rt::today()});
            },
        .colour =
            [](const db::Row& row) {
                return urgencyColour(row[svevent.impmark], row[svevent.askmemo].startsWith(missedCall));
            },
    };
    return kind;
}

const BoardKind& todoBoard() {
    static const BoardKind kind{
        .caption = "待辦事項查詢系統",
        .quickEdit = "newwkmsg",
        .adjusting = "scr_wkregistry",
        .entry = {6, 38},
        .firstText = "待辦主旨",
        .secondText = "待辦類別",
        .staff = "處理人員",
        .cells =
            [] {
                return Cells{Cell("結案", wkmsg.okmark).tick(),
                             {"處理狀況", wkmsg.msgtype},
                             {"日    期", wkmsg.tradedate},
                             {"時間", wkmsg.tradetime},
                             {"待辦單號", wkmsg.tradeno},
                             staffName("建檔人員", wkmsg.tsalesno),
                             staffName("處理人員", wkmsg.salesno),
                             Cell("待辦主旨", wkmsg.wksub).places(24),
                             beginning("待辦內容", wkmsg.wkmemo, 100)};
            },
        .rows =
            [](const QString& handler, const QString& subject, const QString& category, int days) {
                return openTodos(
                    {.handler = handler, .subject = subject, .category = category, .days = days, .today = rt::today()});
            },
        .colour = [](const db::Row& row) { return urgencyColour(row[wkmsg.impmark], false); },
    };
    return kind;
}

QStringList staffChoices(db::Database& data) {
    QStringList choices{QString()};
    for (const db::Row& member : data.rows(db::from(sales).orderBy({sales.salesno})))
        choices << member[sales.salesno] + " " + member[sales.salesname];
    return choices;
}

class Board : public FormSet {
public:
    Board(const Opening& opening, const BoardKind& kind)
        : FormSet(opening, kind.caption, Mode::Edit), m_kind(kind), m_grid(showgrid(*this, kind.cells())) {
        setModal(true);
        Box& today = getkey("今天日期", Format::date()).initially(rt::today()).locked();
        m_days = &getkey("查詢天數", Format::number(0, 4)).initially(0);
        m_first = &getkey(kind.firstText, Format::text(40));
        m_second = &getkey(kind.secondText, Format::text(40));
        m_staff = &combo(kind.staff, staffChoices(database())).editable();
        m_grid.rowColour(kind.colour).onClick([this](int column) {
            if (column == 0)
                editCurrent();
        });
        Button& query = button("查詢資料&Q", [this] { list(); });
        Button& dial = button("撥電話&D", [this] { open("phonecall"); }).needs("phonecall");
        dial.setVisible(&kind == &messageBoard());
        Button& adjusting = button("程式調整&G", [this] { open(m_kind.adjusting); }).needs(kind.adjusting);
        adjusting.setVisible(mayAdjust());
        Button& close = button("結束作業&C", [this] { release(); }).key(Qt::Key_Escape);
        form({fields({{today, *m_days, *m_staff}, {*m_first, *m_second}}), grown(m_grid),
              row({query, dial, stretch(), adjusting, close})});
        list();
    }

    ShowGrid& grid() const { return m_grid; }

private:
    /// The script window obeys the setting that hides adjusting and the adjust right of the entry form's cell.
    bool mayAdjust() const {
        if (rt::setting::noAdjusting.is('1'))
            return false;
        if (!rt::setting::rightsControl.is('1'))
            return true;
        const QString cell = rt::rights(m_kind.entry.column, m_kind.entry.row).value_or("1111111111");
        return cell.size() < 7 || cell[6] != u'0';
    }

    void list() {
        const QString staff = m_staff->text().section(u' ', 0, 0);
        m_grid.list(m_kind.rows(staff, m_first->text(), m_second->text(), m_days->number().toInt()));
    }

    void editCurrent() {
        const db::Row listed = m_grid.current() ? *m_grid.current() : db::Row(m_grid.cells().front().field()->table());
        if (listed.id() == 0)
            return; // the blank row of an empty board opens nothing
        ui::create({.name = m_kind.quickEdit, .opener = this, .arguments = {"EDI"}})->exec();
        setMode(Mode::Edit);
        list();
        focus(m_grid); // the clerk goes on down the list
    }

    const BoardKind& m_kind;
    ShowGrid& m_grid;
    Box* m_days = nullptr;
    Box* m_first = nullptr;
    Box* m_second = nullptr;
    Combo* m_staff = nullptr;
};

/// The quick edit of the board's current row, around the panel that the entry screen shows: it writes that row back,
/// or drops it from the board.
template <class Panel>
class QuickEdit : public FormSet {
public:
    QuickEdit(const Opening& opening, const QString& caption, const db::Table& table,
              std::function<void(db::Database&, const db::Row&, const db::Row&)> write)
        : FormSet(opening, caption, Mode::Edit), m_write(std::move(write)) {
        setModal(true);
        auto* board = dynamic_cast<Board*>(opening.opener);
        if (board && board->grid().current())
            m_listed = *board->grid().current();
        if (!m_listed)
            m_listed = db::Row(table);
        m_buffer = std::make_unique<db::Buffer>(table, db::Rows{*m_listed});
        use(*m_buffer);
        m_panel = std::make_unique<Panel>(*this, *m_buffer, Host::QuickEdit);
        Button& save = button("存檔&S", [this] { saveIt(); }).key(Qt::Key_F3);
        Button& cancel = button("取消&C", [this] { release(); }).abandonsInput().key(Qt::Key_Escape);
        form({m_panel->fields(), grown(m_panel->memos()), row({stretch(), save, cancel})});
    }

private:
    void saveIt() {
        if (!commit())
            return;
        try {
            m_write(database(), *m_listed, m_buffer->at(0));
        } catch (const Error& error) {
            return rt::warn(error.message());
        }
        rt::inform("處理完成");
        release();
    }

    std::function<void(db::Database&, const db::Row&, const db::Row&)> m_write;
    std::optional<db::Row> m_listed;
    std::unique_ptr<db::Buffer> m_buffer;
    std::unique_ptr<Panel> m_panel;
};

} // namespace

void registerBoards() {
    registerScreen("registry", [](const Opening& opening) { return std::make_unique<Board>(opening, messageBoard()); });
    registerScreen("wkregistry", [](const Opening& opening) { return std::make_unique<Board>(opening, todoBoard()); });
    registerScreen("newsvevent", [](const Opening& opening) {
        return std::make_unique<QuickEdit<MessagePanel>>(opening, "客服記錄單建立系統", svevent, writeOpenMessage);
    });
    registerScreen("newwkmsg", [](const Opening& opening) {
        return std::make_unique<QuickEdit<TodoPanel>>(opening, "待辦事項建立系統", wkmsg, writeOpenTodo);
    });
}

} // namespace contact
