// `advmark`: the settings of the add-on modules, a page for each. Its argument is the page to show, from 1.
#include "admin/screens/groups.h"
#include "admin/screens/settings_form.h"
#include "data/cr/counters.h"
#include "data/eg/counters.h"
#include "data/sa/counters.h"
#include "data/st/counters.h"
#include "runtime/configuration.h"
#include "runtime/sms.h"
#include "runtime/telephone.h"

#include <QTabBar>
#include <QTabWidget>

namespace admin {
namespace {

using ui::Items;

constexpr int reservedPages = 5;

// Purchasing and sales share these.
constexpr rt::Setting usesCurrency{'4', 11};
constexpr rt::Setting goodsMatching{'4', 13};
constexpr rt::Setting homeCurrency{'4', 18, 3};

const QStringList noYes{"否", "是"};
const QStringList yesNo{"是", "否"};
const QStringList allNumberModes{"流水號", "自定", "年月日", "年月"};

/// Empty also when this workstation cannot read it, which typing it again mends.
QString savedSmsPassword() {
    try {
        return rt::secret(rt::smsPasswordKey);
    } catch (const Error&) {
        return {};
    }
}

class ModuleSettings : public SettingsForm {
public:
    explicit ModuleSettings(const ui::Opening& opening) : SettingsForm(opening, "進階系統參數設定") {
        std::vector<ui::Page> modules{
            {"ruda", callerId()},      {"郵件精靈", mail()},    {"簡訊精靈", sms()},      {"待辦精靈", toDo()},
            {"工資精靈", wages()},     {"請款精靈", billing()}, {"沖帳精靈", receipts()}, {"匯入精靈", importing()},
            {"進貨精靈", purchases()}, {"成本精靈", nothing()}, {"銷貨精靈", sales()},
        };
        for (int page = 0; page < reservedPages; ++page)
            modules.push_back({"預留精靈", nothing()});

        QTabWidget& pages = ui::stdpage(modules);
        // Every module's tab shows; the reserved ones may scroll out of sight on a display narrower than them all.
        QTabBar& tabs = *pages.tabBar();
        tabs.setUsesScrollButtons(true);
        int modulesWidth = 2 * tabs.tabRect(0).height(); // the scroll buttons
        for (int tab = 0; tab < pages.count() - reservedPages; ++tab)
            modulesWidth += tabs.tabRect(tab).width();
        pages.setMinimumWidth(modulesWidth);
        pages.setCurrentIndex(std::max(arguments()[0].integer() - 1, 0));
        arrange(pages, "進階參數更新完成,請關閉本系統,重新進入");
        m_pages = &pages;
    }

    /// Wide enough for every tab, where the display has room.
    QSize sizeHint() const override {
        const QSize laidOut = SettingsForm::sizeHint();
        if (!m_pages)
            return laidOut;
        const int besidePages = laidOut.width() - m_pages->sizeHint().width();
        return laidOut.expandedTo({m_pages->tabBar()->sizeHint().width() + besidePages, 0});
    }

private:
    Items callerId() {
        constexpr rt::Setting outsideLines{'5', 146};
        ui::Spin& lineCount = digit(outsideLines, "[05]顯示版外線電話支數", 1, 4);
        onSave([=] {
            if (outsideLines.is('0'))
                outsideLines.set("1");
        });
        return {numbers({{"[01]留言單號", {'5', 49}, allNumberModes, {'5', 50}, cr::crseqno.sveventno}}),
                lines({
                    {choice(rt::setting::callerIdMode, "[01]ruda",
                            {"不使用", "啟動(留言版)", "啟動(顯示版)", "啟動(撥號版)"})},
                    {text({'5', 2, 40}, "[02]伺服器位置"), hint("(伺服器位置設定如:Z:\\ZQCTI\\DATA\\,最長40碼)")},
                    {choice(rt::setting::extensionByUser, "[03]分機號碼設定方式", {"依參數", "依帳號"})},
                    {text(rt::setting::extension, "[04]參數分機號碼"), hint("(最長5碼)")},
                    {lineCount, hint("(1-4支)")},
                    {choice({'5', 48}, "[06]自動接聽電話", noYes)},
                    {text({'5', 147, 2}, "[07]顯示版來電視窗保留"), hint("秒(最長2碼)")},
                })};
    }

    Items mail() { return {lines({{choice({'5', 94}, "[02]發送郵件出現郵件視窗", noYes)}})}; }

    Items sms() {
        const QString twenty = "最長輸入20碼英數字";
        return {lines({
            {choice(rt::setting::smsProvider, "[02]簡訊ISP", {"ISP1", "ISP2", "ISP3"})},
            {text(rt::setting::smsAccount, "[03]簡訊帳號"), hint(twenty)},
            {smsPassword("　　簡訊密碼"), hint(twenty)},
            {button("簡訊餘額查詢", rt::querysms), hint("以已存檔的帳號查詢")},
        })};
    }

    Items toDo() { return {numbers({{"[01]待辦單號", {'5', 97}, allNumberModes, {'5', 98}, cr::crseqno.wkmsgno}})}; }

    Items wages() {
        return {numbers({{"[01]計件單號", {'5', 100}, {"流水號", "自行輸入"}, {'5', 101}, sa::saseqno.qtyseqno}}),
                lines({{text({'5', 102, 4}, "[02]計件薪資代扣所得稅率"), hint("%(含小數點僅能輸入4位數)")}})};
    }

    Items billing() {
        return {numbers({{"[01]請款單號", {'4', 4}, {"流水號", "自訂"}, {'4', 5}, eg::egseqno.getdno}}),
                lines({
                    {choice({'4', 6}, "[02]請款單處理明細請款額為零", {"刪除", "保留"})},
                    {choice({'4', 7}, "[03]請款單存檔時是否檢查請款數不可大於合約數", {"否", "提示", "不可存檔"})},
                })};
    }

    Items receipts() {
        return {numbers({{"[01]沖帳單號", {'4', 2}, {"流水號", "自訂"}, {'4', 3}, eg::egseqno.cashinno}})};
    }

    Items importing() {
        const auto field = [this](const char* number, const char* name, int start, const char* standard) -> Items {
            return {slabel(number), slabel(name), text({'1', start, 3}), text({'1', start + 3, 3}), hint(standard)};
        };
        const ui::Item layout = table({
            {heading("項次"), heading("欄位名稱"), heading("啟始位置"), heading("長度"), heading("標準")},
            field("1.", "工程種類", 209, "(01,12)"),
            field("2.", "大項", 215, "(13,06)"),
            field("3.", "細目", 221, "(19,120)"),
            field("4.", "數量", 227, "(139,13)"),
            field("5.", "單價", 233, "(152,13)"),
            field("6.", "備註", 239, "(165,50)"),
        });
        return {ui::group("[02]估價單及合約單匯入格式", {layout})};
    }

    Items purchases() {
        return {numbers({
                    {"[01]進貨單號", {'4', 21}, allNumberModes, {'4', 22}, st::stseqno.inpseqno},
                    {"[02]付款單號", {'4', 23}, {"流水號", "自定"}, {'4', 24}, st::stseqno.icashseqno},
                }),
                lines({
                    currency("[02]進貨"),
                    {choice({'4', 12}, "[03]進貨單單價", {"平均成本", "最近進貨價格"})},
                    {choice(goodsMatching, "[04]單據明細輸入時,貨品比對的方式", {"標準", "依貨品條碼"})},
                    {choice({'4', 14}, "[05]進貨貨品資料是否線上新增", noYes)},
                    {choice({'4', 15}, "[06]進貨單列印格式", {"標準", "A5(橫式)", "300型"})},
                    {choice({'4', 16}, "[07]自動計算移動加權平均修改/刪除是否還原", noYes)},
                    {choice({'4', 17}, "[08]稅金是否可輸入", noYes)},
                    {choice({'4', 40}, "[09]進貨單代合約，是否檢查已進數", {"否", "提示", "提示不可存檔"})},
                })};
    }

    Items sales() {
        return {numbers({
                    {"[01]銷貨單號", {'4', 36}, allNumberModes, {'4', 37}, st::stseqno.outseqno},
                    {"[02]收款單號", {'4', 38}, {"流水號", "自定"}, {'4', 39}, st::stseqno.ocashseqno},
                }),
                lines({
                    currency("[02]銷貨"),
                    {choice(goodsMatching, "[03]單據明細輸入時,貨品比對的方式", {"標準", "依貨品條碼"})},
                    {choice({'4', 27}, "[04]銷貨貨品資料是否線上新增", noYes)},
                    {choice({'4', 28}, "[05]銷貨單單價依", {"標準售價", "最近銷貨售價", "盤商價"})},
                    {choice({'4', 29}, "[06]銷貨處理單位成本", {"無", "有"})},
                    {choice({'4', 30}, "[07]單位成本規則", {"依標準成本", "依移動加權平均"})},
                    {choice({'4', 31}, "[08]銷貨單列印格式", {"標準", "A5(橫式)", "300型", "A4"})},
                    {choice({'4', 32}, "[09]銷貨時庫存小於安全庫存是否提示", yesNo)},
                    {choice({'4', 33}, "[10]銷貨單價小於單位成本是否提示", yesNo)},
                    {choice({'4', 34}, "[11]庫存不足是否出貨", yesNo)},
                    {choice({'4', 35}, "[12]稅金是否可輸入", noYes)},
                })};
    }

    Items nothing() { return {hint("此精靈沒有需要設定的參數")}; }

    Items currency(const QString& caption) {
        return {choice(usesCurrency, caption, {"無幣別", "有幣別"}), text(homeCurrency, "母幣別")};
    }

    ui::Box& smsPassword(const QString& caption) {
        const int width = rt::setting::smsAccount.length;
        const QString saved = savedSmsPassword();
        ui::Box& box = getkey(caption, ui::Format::text(width)).places(width + 2).password().initially(saved);
        onSave([&box, saved] {
            if (box.text() != saved)
                rt::setSecret(rt::smsPasswordKey, box.text().trimmed());
        });
        return box;
    }

    QTabWidget* m_pages = nullptr;
};

} // namespace

void declareModuleSettings() {
    ui::registerScreen<ModuleSettings>("advmark");
}

} // namespace admin
