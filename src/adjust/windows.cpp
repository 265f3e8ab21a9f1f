/*
 * Holds, as data, what every adjustment window offers, and looks the rows up. Small builders make
 * the usual kinds of row and `with` alters one where it departs from them; what a row leaves empty
 * is filled in by `shownCaption` and `shownChoices`. `windows` and `commonWindowOf` build their
 * tables once, on first use, and keep them, so references and pointers to rows stay good. The slip
 * functions at the end turn the site's settings into the name of a layout.
 */
#include "adjust/windows.h"

#include "runtime/settings.h"

#include <QRegularExpression>

namespace adjust {
namespace {

constexpr rt::Setting weighedQuantities{'5', 96}; ///< '1' on
constexpr rt::Setting purchaseSlip{'4', 15};      ///< '0' standard, '1' A5 landscape, else the 300 form
constexpr rt::Setting salesSlip{'4', 31};         ///< '0' standard, '1' A5 landscape, '2' the 300 form, '3' A4

using By = Choosing::By;

// The window's name is put in lower case but the screen keeps its spelling: "KIND" gives the name
// "scr_kind" and the screen "KIND".
Window entry(const QString& screen, const QString& caption = {}) {
    return {.name = "scr_" + screen.toLower(), .screen = screen, .kind = Kind::Entry, .caption = caption};
}

/// A print screen's window that opens its one layout.
Window print(const QString& screen, const QString& layout) {
    // With neither option group nor tick in the window, `chosenLayout` takes this first target.
    return {.name = "scr_" + screen, .screen = screen, .choosing = {.targets = {layout}}};
}

/// One whose option group chooses among the layouts, in the order of the print screen's own choice.
Window print(const QString& screen, const QStringList& captions, const QStringList& layouts,
             const QString& label = {}) {
    // Captions and layouts are matched by position, so both lists must keep the same order and
    // length: in `scr_pdayci` the second caption opens "rpdayci2".
    return {.name = "scr_" + screen,
            .screen = screen,
            .choosing = {.by = By::Options, .label = label, .captions = captions, .targets = layouts}};
}

/// One whose tick chooses between the layout printed while it is clear and the one printed while it is ticked.
Window ticked(const QString& screen, const QString& tick, const QString& clear, const QString& ticked) {
    // The order of the two targets is the rule that `chosenLayout` relies on: index 0 while clear,
    // 1 while ticked. `scr_ptcont1` gives "rptcont1" until its box is ticked, then "rptcont12".
    return {.name = "scr_" + screen,
            .screen = screen,
            .choosing = {.by = By::Tick, .captions = {tick}, .targets = {clear, ticked}}};
}

/// The slip print screens are adjusted for their export and script only; their layouts are reached from the slips.
Window slipPrint(const QString& screen) {
    // The choices given here replace the usual three, so there is no Report, and the window starts
    // on the second, the script. As `printScreen` is set, the window does not take the name from
    // its opener's arguments.
    return {.name = "scr_" + screen,
            .screen = screen,
            .caption = "調整劃面",
            .choices = {{"匯出程式調整(Export)", Action::Export}, {"欄位名稱調整(Screen)", Action::Screen}},
            .firstChoice = 2,
            .printScreen = screen};
}

// Works on a copy and returns it, so that a row can be altered in place inside the braced list of
// `table`.
Window with(Window window, const std::function<void(Window&)>& change) {
    change(window);
    return window;
}

// `registerScreens` registers a screen for each of these rows under its `name`, and `windowNamed`
// gives the first match, so a name should stand here once.
std::vector<Window> table() {
    // Shared by `scr_pcont1` and `scr_pquot`, each of which must give four layouts in this order.
    // Contracts open "rpcont1" for both of the first two.
    const QStringList documentForms{"標準", "標準+細目", "標準+附件", "標準+細目+附件"};
    const QStringList byKind{"大項表", "細項表"};
    return {
        // Master data, quotations and contracts
        entry("account"),
        with(entry("cont1"),
             [](Window& w) {
                 // The first choice names no script and so edits the row's own; the second names
                 // the one it edits.
                 w.choices = {{"欄位名稱調整(Screen)", Action::Screen},
                              {"聯絡資料畫面調整(Screen)", Action::Screen, "scr_attentionc"}};
             }),
        entry("ctm"),
        entry("ctmcase"), // no screen bears the name
        entry("egdept"),
        entry("egsales"),
        entry("engdeti"),
        entry("engkind"),
        entry("engtype"),
        entry("engunit"), // its screen hides the adjust button
        entry("goods"),
        entry("KIND"),
        print("pcont1", documentForms, {"rpcont1", "rpcont1", "rpcont12", "rpcont13"}, "列表格式"),
        print("pcont1i", byKind, {"rpcont1i1", "rpcont1i2"}),
        print("pcont1iadd", byKind, {"rpcont1iadd1", "rpcont1iadd2"}),
        print("pcont1ip", "rpcont1ip"),
        print("pctm", {"一般", "地址", "區域別"}, {"rpctm", "rpctm1", "rpctm2"}),
        print("pctmcase", "rpctmcase"),
        print("pctmhist", "rpctmhist"),
        // No screen bears the name, and none prints its layouts.
        with(print("pegsquot", {"總表", "詢價表"}, {"rpegsquot1", "rpegsquot2"}),
             [](Window& w) { w.formSet = "scr_pcondocp"; }),
        print("pegsquoti", "rpegsquoti"),
        print("pgcont1i", "rpgcont1i"),
        print("pgoods", {"一般表格", "規格表", "包裝表", "圖片表", "單價表", "成本表", "圖片表(含成本)"},
              {"rpgoods", "rpgood1", "rpgood2", "rpgood3", "rpgood4", "rpgood5", "rpgood6"}),
        print("pgquoti", "rpgquoti"),
        with(print("plabelc", {"連續標籤紙", "A4 標籤紙", "自定標籤  ", "制式標籤", "大宗郵件"},
                   {"lplabelt", "lplabelc", "lplabelm", "lplabelm1", "rppost2"}),
             [](Window& w) {
                 // Five notes for the five captions, in the same order.
                 w.choosing.notes = {"1排(10.10*3.8)cm, 版面配置(10.10*3.8)cm", "2排(10*3.8cm,前留1.8cm), 版面配置(A4)",
                                     "1排(11*7.7)cm, 版面配置(11*7.7)cm", "1排(11*7.4)cm, 版面配置(11*7.4)cm", "A4"};
                 // The label print screen has no export.
                 w.choices = w.shownChoices();
                 // The usual choices had to be copied into the row first, because its own list was
                 // empty. Index 2 is Export in the order that `shownChoices` gives; now that the
                 // list is filled, `shownChoices` returns it with the mark kept.
                 w.choices[2].hidden = true;
             }),
        print("pquot", documentForms, {"rpquot", "rpquot4", "rpquot2", "rpquot3"}, "列表格式"),
        print("pquoti", byKind, {"rpquoti1", "rpquoti2"}),
        print("pquotitot", "rpquotitot"),
        ticked("ptcont1", "依業務+日期", "rptcont1", "rptcont12"),
        entry("quot"),
        entry("sup"),

        // Billing, purchasing and sales
        entry("cashin"),
        entry("cashout", "應付沖帳管理調整劃面"),
        entry("debt"),
        with(entry("input", "進貨單管理調整劃面"),
             [](Window& w) {
                 w.choices = {{"進貨單格式調整(Report)", Action::Report}, {"欄位名稱調整(Screen)", Action::Screen}};
                 // The function is kept, not its result, so the setting is read again whenever the
                 // layout is asked for.
                 w.layoutBySetting = purchaseSlipLayout;
             }),
        with(entry("output", "銷貨單管理調整劃面"),
             [](Window& w) {
                 w.choices = {{"銷貨單格式調整(Report)", Action::Report}, {"欄位名稱調整(Screen)", Action::Screen}};
                 w.layoutBySetting = salesSlipLayout;
                 // Adds the tick and the name box to the window; a name typed there goes before
                 // the layout of the setting.
                 w.typedLayout = true;
             }),
        print("pcashin", "rpcashin"),
        print("pcashout", "rpcashout"),
        print("pctmde", "rpctmdel"),
        print("pdayci", {"總表", "明細"}, {"rpdayci", "rpdayci2"}),
        print("pdaycist", {"一般", "票據"}, {"rpdaycist", "rpdaycck"}),
        print("pdayckin", "rpdayckin"),
        ticked("pdaydeb", "列印稅額", "rpdaydeb", "rpdaydeb2"),
        ticked("pdaydebt", "依客戶做統計", "rpdaydebt2", "rpdaydebt1"),
        print("pdayia", "rpdayia"),
        print("pdayig", "rpdayig"),
        print("pdayoc", "rpdayoc"),
        // The print screen offers the first three; the other two are the site's own.
        print("pdebt", {"單張", "印收款明細", "印請款明細", "明細+附件", "附件"},
              {"rpdebt2", "rpdebt", "rpdebt4", "rpdebt5", "rpdebt6"}),
        print("pdebta", "rpdebta"),
        print("pdgqty", {"庫存表", "重量表", "不印小計"}, {"rpdgqty", "rpdgqtyw", "rpdgqty2"}),
        print("pgio", "rpgio"),
        print("pgqty", "rpgqty"),
        slipPrint("pinput"),
        slipPrint("poutput"),
        print("psupde", "rpsupde"),
        print("ptctmde1", {"格式一", "格式二"}, {"rptctmde2", "rptctmde3"}),
        entry("stcashin", "應收沖帳管理調整劃面"),

        // Contact centre, wages, analysis and users
        with(entry("sales", "員工資料調整劃面"),
             [](Window& w) {
                 // Neither choice names a script, so both edit the row's own and differ in caption
                 // alone.
                 w.choices = {{"欄位名稱調整", Action::Screen}, {"欄位名稱調整(Screen)", Action::Screen}};
             }),
        print("psaleslist", "rpsaleslist"),
        entry("worktype"), // its screen hides the adjust button
        entry("qty"),
        print("pqty", "rpqty"),
        print("pdqty", {"依日期", "員工+日期", "工程+日期", "員工+工程"}, {"rpdqty1", "rpdqty2", "rpdqty3", "rpdqty4"}),
        print("pdqtytot", "rpdqtytot"),
        print("psaldqty", "rpsaldqty"),
        entry("wkmsg"),
        print("pdwkmsg", "rpdwkmsg"),
        entry("svevent"),
        print("psvevent", "rpsvevent"),
        print("pdaymsg", "rpdaymsg"),
        with(entry("wkregistry"),
             [](Window& w) {
                 // A cell in the row does two things: `registerScreens` puts it in place of the
                 // opener's cell, and `opened` then checks the right to adjust.
                 w.rightsCell = ui::RightsCell{6, 38};
             }),
        print("pconttot", "rpconttot"),
        print("pctmtotc", "rpctmtotc"),
        print("pqtot", "rpqtot"),
        print("psalestot", "rpsalestot"),
        print("ptcitemi", "rptcitemi"),
        // The user sheet's script is only opened, never compiled.
        with(print("pusermark", "rpumark"), [](Window& w) { w.compilesScript = false; }),
        with(entry("registry"),
             [](Window& w) {
                 // The record window that the board opens to close a message has a script of its own.
                 w.choosing = {.by = By::Options,
                               .label = "報表格式",
                               .captions = {"掛號", "瀏覽"},
                               .targets = {"scr_newsvevent", {}},
                               .picksScript = true};
                 w.rightsCell = ui::RightsCell{6, 28};
             }),
        ticked("pqprofit", "細目利潤", "rpqprofit", "rpqprofit2"),
        print("pengtot", {"標準", "格式二"}, {"rpengtot", "rpengtot1"}, "報表格式"),
        print("pengtot2", "rpengtot2"),
        print("pdaytkcost", "rpdaytkcost"),
        print("pgconi", "rpgconi"),
        print("ptegio", "rptegio"),
    };
}

// Rows for screens that share the window "scr_stdadj". They are not registered under their own
// names: `commonWindow` finds one by its screen, copies it and overwrites the name. A row without
// targets, such as "ptcontexl", has its Report hidden there and starts on the second choice.
std::vector<Window> commonWindows() {
    return {
        print("psup", {"一 般", "地 址", "E-mail"}, {"rpsup", "rpsup1", "rpsup2"}),
        print("pdaysis", {"依日小計", "依廠商做小計", "一般", "票據"},
              {"rpdaysid", "rpdaysis", "rpdaysig", "rpdaysick"}),
        // It only exports.
        {.name = "scr_ptcontexl", .screen = "ptcontexl"},
    };
}

// `key` says which member is compared, so one search serves both names and screens; case does not
// matter and the first match wins. The pointer leads into `among`, which must therefore outlive
// it: both callers pass a static vector.
const Window* named(const std::vector<Window>& among, const QString& name, QString Window::*key) {
    const auto found = std::ranges::find_if(
        among, [&](const Window& window) { return (window.*key).compare(name, Qt::CaseInsensitive) == 0; });
    return found == among.end() ? nullptr : &*found;
}

} // namespace

QString Window::shownCaption() const {
    if (!caption.isEmpty())
        return caption;
    return kind == Kind::Print ? "調整處理視窗" : "調整視窗";
}

// A row's own list replaces the usual one whole; nothing is merged.
std::vector<Choice> Window::shownChoices() const {
    if (!choices.empty())
        return choices;
    if (kind == Kind::Entry)
        return {{"欄位名稱調整(Screen)", Action::Screen}, {"欄位名稱調整(Screen)", Action::Screen}};
    // Other code counts on this order: the label row hides index 2 as Export, and `commonWindow`
    // hides index 0 as Report and then starts on option 2.
    return {{"報表格式調整(Report)", Action::Report},
            {"欄位名稱調整(Screen)", Action::Screen},
            {"匯出程式調整(Export)", Action::Export}};
}

// The functions registered by `registerScreens` hold references to these rows, so the vector must
// live as long as the program and must not be changed.
const std::vector<Window>& windows() {
    static const std::vector<Window> all = table();
    return all;
}

const Window* windowNamed(const QString& name) {
    return named(windows(), name, &Window::name);
}

// Null when the screen has no row of its own here; `commonWindow` then makes one from the screen's
// name.
const Window* commonWindowOf(const QString& screen) {
    static const std::vector<Window> common = commonWindows();
    return named(common, screen, &Window::screen);
}

// Accepts letters of any script, digits, underscores and hyphens, at least one, after trimming.
// "udf_outp" comes back as it is; "rpt/udf_outp", "udf_outp.json" and a blank give an empty name,
// so what is typed cannot carry a folder or an extension.
QString bareLayoutName(const QString& typed) {
    static const QRegularExpression bare("^[\\w\\-]+$", QRegularExpression::UseUnicodePropertiesOption);
    const QString name = typed.trimmed();
    return bare.match(name).hasMatch() ? name : QString();
}

// Weighed quantities go first: while that setting is '1' the slip's own setting is not read.
// Otherwise '1' in the slip's setting gives "rpinpfmta5", and a character other than '0' or '1'
// gives the 300 form.
QString purchaseSlipLayout() {
    if (weighedQuantities.is('1'))
        return "rpinpfmtc";
    switch (purchaseSlip.character()) {
    case '0':
        return "rpinpfmt2";
    case '1':
        return "rpinpfmta5";
    default:
        return "rpinpfmt300";
    }
}

QString salesSlipLayout() {
    switch (salesSlip.character()) {
    case '0':
        return "rpoutfmt7";
    case '1':
        return "rpoutfmta5";
    case '2':
        return "rpoutfmts300";
    case '3':
        return "rpoutfmta4";
    // Unlike the purchase slip, an unlisted character gives no layout. `adjustedFiles` then leaves
    // it out, and Report opens nothing unless a layout's name is typed.
    default:
        return {};
    }
}

} // namespace adjust
