// The windows for the header's fields that have no room on the contract screen. They type straight into its buffer.
#include "contract/screens/windows.h"
#include "data/st/suppliers.h"
#include "runtime/settings.h"

namespace contract {
namespace {

constexpr int contactCount = 9;

/// `attention`, `attention2` and so on.
const db::Column& contactField(const db::Text& first, int number) {
    return number == 1 ? first : *cont1.findColumn(first.name() + QString::number(number));
}

/// `cont1m`. Its argument is the edit mode. Opened from a screen without a contract, it is blank and only browses.
class DealWindow : public ui::FormSet {
public:
    explicit DealWindow(const ui::Opening& opening) : FormSet(opening, "合約成交處理系統") {
        setModal(true);
        if (db::Buffer* header = opening.opener ? opening.opener->bufferOf(cont1) : nullptr) {
            use(*header);
            setMode(static_cast<ui::Mode>(arguments()[0].integer()));
        }
        const auto amount = [this](const QString& caption, const db::Number& field) -> ui::Box& {
            return getkey(caption, field).decimals(rt::decimals().amount);
        };
        const auto supplier = [this](const QString& caption, const db::Text& field) -> ui::Box& {
            return fgetkey(caption, field).picks("seeksup", st::sup.supno);
        };
        form({ui::fields({
                  {getkey("建  字  號", cont1.buwno)},
                  {amount("保證票金額", cont1.ckproamo), supplier("處理費廠商", cont1.wsupno)},
                  {amount("預收款金額", cont1.preamo), supplier("證明費廠商", cont1.ssupno)},
                  {amount("證明費金額", cont1.proamo).with(slabel("(單價)")), supplier("進　貨廠商", cont1.supno)},
              }),
              ui::row({ui::stretch(), sureButton([this] { release(); }).key(Qt::Key_Escape)})});
    }
};

} // namespace

void showContacts(ui::FormSet& opener, db::Buffer& header) {
    ui::FormSet window(opener.child("attentionc"), "聯絡人資料", opener.mode());
    window.use(header);
    std::vector<ui::Items> contacts;
    for (int number = 1; number <= contactCount; ++number)
        contacts.push_back({window.getkey("聯 絡 人", contactField(cont1.attention, number)).phrases().places(20),
                            window.getkey("電   話", contactField(cont1.atel, number)).phrases(),
                            window.getkey("地　址", contactField(cont1.ataddr, number)).phrases().places(50)});
    window.form({ui::fields(contacts), ui::row({ui::stretch(), window.closeButton()})});
    window.exec();
}

void registerDealWindow() {
    ui::registerScreen<DealWindow>("cont1m");
}

} // namespace contract
