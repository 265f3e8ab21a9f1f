// `versview`: the about box.
#include "admin/screens/groups.h"
#include "framework/controls/pictures.h"
#include "framework/form/formset.h"
#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace admin {
namespace {

bool hasMarker(const QString& name) {
    return QFileInfo::exists(rt::programPath(name));
}

/// A dealer's edition leaves the brand out.
bool isUnbranded() {
    return hasMarker("ODM.INI");
}

QWidget& banner() {
    const QString name = isUnbranded() ? "jpg/odm_setup01" : "jpg/setup01";
    auto* frame = new ui::PictureFrame(Qt::IgnoreAspectRatio);
    frame->showFile(rt::findFile(name + ".bmp").value_or(rt::shippedPath(name + ".svg")));
    frame->setFixedSize(480, 160);
    return *frame;
}

class AboutBox : public ui::FormSet {
public:
    explicit AboutBox(const ui::Opening& opening)
        : FormSet(opening, isUnbranded() ? "關於ERP系統" : "關於QuentrelERP管理系統") {
        setModal(true);
        ui::Button& adjust = button({}, [this] { editScript(); }).picture("zqadjust.bmp").tip("調整劃面");
        form({banner(),
              ui::fields({{line("軟體名稱", isUnbranded() ? "工程估價管理系統[dor]" : "Quentrel工程估價管理系統[dor]")},
                          {line("版        序", "Ver " + rt::programVersion)},
                          {line("本軟體使用授權于", QString(rt::saved().title).remove(u' '))}}),
              ui::row({adjust.noTabStop().shownIf(hasMarker("sysinit.set")), ui::stretch(),
                       quitButton().picture("zqexit4.gif")})});
    }

private:
    void opened() override { setPalette(QPalette()); }

    ui::Box& line(const QString& caption, const QString& text) {
        return shown(caption, ui::Format::text(60), [text] { return text; });
    }

    void editScript() {
        const QString path = rt::scriptPath("scr_" + name());
        if (!rt::findFile(path))
            return rt::inform("欄位名稱調整檔(" + path + "),不存在");
        rt::editScript(path);
        rt::inform("請按確定鈕開始編譯程式!");
        rt::compileScript(path);
    }
};

} // namespace

void declareAboutBox() {
    ui::registerScreen<AboutBox>("versview");
}

} // namespace admin
