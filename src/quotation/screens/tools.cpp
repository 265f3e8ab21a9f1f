// The modal windows behind the quotation screen's buttons "種類", "複製" and "詳細備註".
#include "framework/controls/pictures.h"
#include "framework/grid/grid.h"
#include "quotation/quotation.h"
#include "quotation/screens/windows.h"

namespace quotation {
namespace {

using ui::Cell;
using ui::FormSet;
using ui::row;
using ui::stretch;

/// In the list of details, the item number serves as the tick.
const db::Number& tick = qitem.sortno;

class DetailsWindow : public FormSet {
public:
    // The grid is built on m_details, which this list does not name. It is ready all the same,
    // because members are initialised in the order of their declaration and m_details stands
    // first.
    explicit DetailsWindow(FormSet& opener)
        : FormSet(opener.child("quotadd"), "種類資料代入視窗", ui::Mode::Edit),
          m_type(getkey("工程種類", qitem.etname).picks("seektype")),
          m_majorItem(getkey("預設大項", qitem.ekname).picks("seekkind")),
          m_grid(ui::xbrowse(*this, m_details,
                             {Cell("選", tick).tick(),
                              {"工程種類", qitem.etname},
                              {"大項", qitem.ekname},
                              Cell("規格", qitem.edname).places(50)})) {
        ui::Button& quit = quitButton();
        quit.setCaption("放棄代入");
        m_grid.fixedLines()
            .rowsWanted(15)
            .with(tickButton("全選&A", [](bool) { return true; }))
            .with(tickButton("全不選&N", [](bool) { return false; }))
            .with(tickButton("反向&R", [](bool ticked) { return !ticked; }))
            .atEnd(button("取回明細&S", [this] { answer({}); }).picture("zqsure.bmp").key(Qt::Key_F3))
            .atEnd(quit);
        form({row({m_type, m_majorItem, button("代入細目&L", [this] { list(); }).picture("zqlocate.bmp")}),
              ui::grown(m_grid)});
    }

    // The tick sits in sortno, so each copy is set back to 0; otherwise every new line would
    // arrive with 1 as its item number. The rows in the window keep their ticks.
    db::Rows ticked() const {
        db::Rows lines;
        for (const db::Row& detail : m_details)
            if (!detail[tick].isZero())
                lines.emplace_back(detail).set(tick, 0);
        return lines;
    }

private:
    void list() {
        m_grid.runTool([this] { m_details.load(detailsOfType(database(), m_type.text(), m_majorItem.text())); });
    }

    ui::Button& tickButton(const QString& caption, bool (*becomes)(bool ticked)) {
        // The function pointer is copied into the lambda, since the parameter is gone by the time
        // the button is pressed. Only lambdas without captures convert to such a pointer. With
        // ticks 1, 0, 1 the button 反向 leaves 0, 1, 0.
        return button(caption, [this, becomes] {
            m_details.editAll(
                [becomes](db::Row& detail) { detail.set(tick, becomes(!detail[tick].isZero()) ? 1 : 0); });
        });
    }

    db::Buffer m_details{qitem};
    ui::Box& m_type;
    ui::Box& m_majorItem;
    ui::Grid& m_grid;
};

void showLarge(FormSet& opener, const QString& name, db::Buffer& header, const db::Text& path) {
    FormSet window(opener.child(name), "圖片放大檢視視窗", opener.mode());
    window.use(header);
    ui::ImageField& picture = ui::getimage(window, path, ui::largePictureFit());
    picture.frame.setMinimumSize(760, 520);
    window.form({ui::grown(picture), row({stretch(), window.closeButton()})});
    window.exec();
}

} // namespace

db::Rows chooseDetails(FormSet& opener) {
    DetailsWindow window(opener);
    // The test asks whether there is an answer, not what it says: 取回明細 answers with an empty text
    // and still counts. The ticks are read here because the window is gone once this function
    // returns.
    return window.exec() ? window.ticked() : db::Rows();
}

QString askSourceNumber(FormSet& opener) {
    FormSet window(opener.child("quotref"), "估價單拷貝資料輸入", ui::Mode::Edit);
    ui::Box& number = window.getkey("估價單號", ui::Format::text(20)).picks("seekquot", quot.quotno);
    window.form(
        {number, row({stretch(), window.sureButton([&] { window.answer(number.text()); }), window.quitButton()})});
    // Quitting gives no answer, which becomes an empty text. Blanks around the number are cut off,
    // so an entry of blanks alone also ends up empty and copyAnother copies nothing.
    return window.exec().value_or(QString()).trimmed();
}

void showRemarks(FormSet& opener, db::Buffer& header) {
    FormSet window(opener.child("qeditrem"), "詳細備註", opener.mode());
    window.use(header);
    const auto picture = [&](const db::Text& path, const QString& largeWindow) -> ui::ImageField& {
        ui::ImageField& field = ui::getimage(window, path, Qt::KeepAspectRatio);
        field.frame.setMinimumSize(380, 240);
        // largeWindow is captured by value because the parameter refers to a temporary made from
        // the literal, which is gone before a double click can come. path can stay a reference, as
        // it names a column of quot, and window and header outlast the exec() below.
        return field.onDoubleClick([&, largeWindow] { showLarge(window, largeWindow, header, path); });
    };
    window.form({window.textget({}, quot.rem2).lines(10),
                 ui::grown(row({picture(quot.photofile, "quotphoto1"), picture(quot.photofile2, "quotphoto2")})),
                 row({stretch(), window.sureButton([&] { window.release(); }).key(Qt::Key_Escape)})});
    // The result is not used: the button above releases the window without an answer, and there is
    // nothing to hand back to the opener.
    window.exec();
}

} // namespace quotation
