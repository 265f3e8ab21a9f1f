// `settitle`: the company's lines, which head every print.
#include "admin/screens/groups.h"
#include "framework/form/formset.h"
#include "platform/core/big5.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace admin {
namespace {

using Globals = rt::SavedGlobals;

struct CompanyLine {
    const char* caption;
    int width;
    QString Globals::*global;
};

constexpr CompanyLine companyLines[] = {
    {"公司名稱", 60, &Globals::title},
    {"公司地址", 70, &Globals::address},
    {"英文名稱", 70, &Globals::englishTitle},
    {"英文地址", 70, &Globals::englishAddress1},
    {" ", 70, &Globals::englishAddress2},
    {"公司電話", 30, &Globals::telephone},
    {"傳真", 30, &Globals::fax},
    {"電子信箱", 70, &Globals::mail},
    {"公司網址 ", 70, &Globals::web},
};

class CompanyTitle : public ui::FormSet {
public:
    explicit CompanyTitle(const ui::Opening& opening) : FormSet(opening, "公司抬頭設定", ui::Mode::Edit) {
        setModal(true);
        setAdjustName("Scr_stdforms");
        ui::guarded(rt::rereadSettings);
        std::vector<ui::Items> rows;
        for (const CompanyLine& line : companyLines) {
            ui::Box& box = getkey(line.caption, ui::Format::text(line.width)).places(line.width);
            m_boxes.push_back(&box.initially(big5::trimEnd(big5::left(rt::saved().*line.global, line.width))));
            m_names.texts.emplace_back(line.global, line.caption);
            rows.push_back({ui::row({box, ui::stretch()})});
        }
        ui::Button& abandon = quitButton().picture("zqno.bmp");
        abandon.setCaption("放棄");
        form(
            {ui::fields(rows), ui::row({ui::stretch(), sureButton([this] { save(); }).picture("zqyes.bmp"), abandon})});
    }

private:
    void save() {
        rt::changeSettings(
            [this] {
                auto box = m_boxes.begin();
                for (const CompanyLine& line : companyLines)
                    rt::saved().*line.global = big5::padRight((*box++)->text(), line.width);
            },
            m_names);
        rt::inform("更新完成");
        release();
    }

    std::vector<ui::Box*> m_boxes;
    rt::SettingNames m_names;
};

} // namespace

void declareCompanyTitle() {
    ui::registerScreen<CompanyTitle>("settitle");
}

} // namespace admin
