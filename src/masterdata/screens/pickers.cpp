// The pickers behind the key fields of every folder, and the phrase lists.
#include "data/ck/banks.h"
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/eg/inquiries.h"
#include "data/eg/quotation.h"
#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/references.h"
#include "data/st/suppliers.h"
#include "framework/families/picklist.h"
#include "framework/form/look.h"
#include "masterdata/phrases.h"
#include "masterdata/screens/groups.h"
#include "masterdata/userfields.h"
#include "platform/core/big5.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <ranges>

namespace masterdata {
namespace {

using namespace eg;
using namespace st;
using ck::account;
using ui::Cell;
using ui::Cells;
using ui::PickList;

/// The first two goods user fields, which the goods picker may show.
std::vector<UserField> pickerUserFields() {
    // The result is kept in a local so that begin() and the end position belong to the same
    // vector. There must be at least two goods user fields, as the range is not checked.
    const std::vector<UserField> fields = goodsUserFields();
    return {fields.begin(), fields.begin() + 2};
}

/// Code, description and unit, then the two spare columns. Each user field that is switched on and named takes the
/// next spare column; one that none takes is dropped, so the stock, over which the first lies, is never listed.
Cells goodsCells() {
    // Name and specification are trimmed before they are joined, so the padding of the name does
    // not push the specification out of the column.
    const auto description = [](const db::Row& item) {
        return item[goods.goodname].trimmed() + u' ' + item[goods.spec].trimmed();
    };
    Cells cells{
        {"料件代號", goods.goodno}, {"料件名稱／料件規格", ui::Format::text(60), description}, {"單位", goods.unit}};
    // If the first field is off and the second is on and named, the second becomes the fourth
    // column. With both in use there are five columns.
    for (const UserField& own : pickerUserFields()) {
        if (own.shown && !own.name.isEmpty())
            cells.push_back(Cell(own.name, own.field));
    }
    // Three cells mean that no user field took a column. The stock is then added as a hidden
    // fourth, which matches the `pickingColumns` of 4 given for "seekgood".
    if (cells.size() == 3)
        cells.push_back(Cell("目前庫存量", goods.quantity).decimals(rt::decimals().quantity).shownIf(false));
    return cells;
}

/// F7 chooses and F8 quits. The window is a column wider for each of the two user fields that is switched on, also
/// for one that has no name and so no column of its own.
void setUpGoodsPicker(ui::PickListWindow& window) {
    window.onKey(Qt::Key_F7, [&window] { window.choose(); });
    window.onKey(Qt::Key_F8, [&window] { window.quit(); });
    constexpr int userFieldPlaces = 22;
    // Counting is fine on the temporary vector, since a number comes back and not an iterator into
    // it. Named fields are left out of the count because goodsCells() already gives them a column.
    const auto unnamed =
        std::ranges::count_if(pickerUserFields(), [](const UserField& own) { return own.shown && own.name.isEmpty(); });
    // One unnamed field adds the width of 22 places and two add 44. With none the window keeps its
    // own width.
    if (unnamed > 0)
        window.setMinimumWidth(window.sizeHint().width() +
                               static_cast<int>(unnamed) * ui::widthOf(window, userFieldPlaces));
}

// Shared by "seekdeti" and "seekdeti1", so that both show the same columns and differ only in the
// view they read.
Cells detailCells() {
    return {{"工程細目", engdeti.edname}, {"工程種類", engdeti.etname}, {"代號", engdeti.no}};
}

// The last two columns are not taken from the inquiry itself. They are looked up in `cont1` by the
// work number that the inquiry holds.
Cells inquiryCells() {
    return {{"詢價單號", egsquot.tradeno},
            {"建檔日期", egsquot.datadate},
            {"工程代號", egsquot.engeno},
            ui::lookedUp("工程名稱", cont1.engename, cont1.engeno, egsquot.engeno),
            ui::lookedUp("工      程        地       址", cont1.address, cont1.engeno, egsquot.engeno)};
}

ui::Listing inquiries(const db::Arguments& given) {
    // The table has to be ensured before the query reads it. That is why "seekegsq" names this
    // function as its rows, where other pickers name a view directly.
    rt::database().ensureTable(egsquot);
    return egsquot_sv.query(given);
}

Cells placeCells() {
    const auto remark = [](const db::Row& place) { return place[addr.scoop].trimmed(); };
    return {{"縣市名稱", addr.name}, {"備註", ui::Format::text(40), remark}};
}

/// The name, the number and the postal code, each at its field's full width.
QString placeAnswer(const db::Row& place) {
    // The three values run together without a separator, so the full widths are what tells them
    // apart: the number starts where the width of the name ends, and the postal code after the
    // widths of both. Trimming any part would shift those behind it.
    QString answer;
    for (const db::Text* field : {&addr.name, &addr.serno, &addr.areano})
        answer += big5::padRight(place[*field], field->width());
    return answer;
}

ui::Listing offeredPhrases(const db::Arguments& given) {
    // The enumerators are the positions of the picker's arguments, counted from 0, so whoever
    // opens "lookphrase" has to pass them in this order. `Text` is not read here.
    enum Argument { Text, Group, SharedGroup, ServerTable, Reference, FromServer };
    // The last argument chooses the source. Local phrases need just the two groups; the server
    // table and the reference matter only for phrases from the server.
    if (!given[FromServer].logical())
        return localPhrases(given[Group].text(), given[SharedGroup].text());
    return serverPhrases(given[ServerTable].text(), given[Group].text(), given[SharedGroup].text(),
                         given[Reference].text());
}

// Each picker is given its columns as a function and not as a finished list. For goods this
// matters, because goodsCells() reads the user fields whenever it is called, and a list built here
// would be fixed at the time of declaration.
void declareRecordPickers() {
    ui::declare(PickList{
        .name = "seekctm",
        .caption = "客戶查詢視窗",
        .rows = ctm_sv,
        .cells =
            [] {
                return Cells{{"客戶代號", ctm.ctmno}, {"客  戶  名  稱", ctm.ctmname}, {"*", ctm.outside}};
            },
        .pickingColumns = ui::everyColumn,
    });
    // Four picking columns cover code, description, unit and the first spare column. goodsCells()
    // makes sure that a fourth cell exists even when no user field is in use.
    ui::declare(PickList{
        .name = "seekgood",
        .caption = "料件查詢視窗",
        .rows = goods_sv,
        .cells = goodsCells,
        .pickingColumns = 4,
        .setUp = setUpGoodsPicker,
    });
    ui::declare(PickList{
        .name = "seeksup",
        .caption = "廠商選擇視窗",
        .rows = sup_sv,
        .cells =
            [] {
                return Cells{{"廠商代號", sup.supno}, {"廠  商  名  稱", sup.supname}};
            },
    });
    ui::declare(PickList{
        .name = "seekaccount",
        .caption = "銀行查詢視窗",
        .rows = ck::account_sv,
        .cells =
            [] {
                return Cells{
                    {"銀行代號", account.accno}, {"銀   行  名  稱", account.accname}, {"帳號", account.bkaccno}};
            },
    });
    ui::declare(PickList{
        .name = "seekquot",
        .caption = "估價單選擇視窗",
        .rows = quot_sv,
        .cells =
            [] {
                return Cells{{"估價單號", quot.quotno}, {"工  程  名  稱", quot.engename}};
            },
    });
    ui::declare(
        PickList{.name = "seekegsq", .caption = "工程詢價單查詢視窗", .rows = inquiries, .cells = inquiryCells});
}

void declareCodePickers() {
    ui::declare(PickList{
        .name = "seektype",
        .caption = "工程種類選擇視窗",
        .rows = etype_sv,
        .cells =
            [] {
                return Cells{{"工程種類", engtype.etname}, {"代號", engtype.no}};
            },
    });
    ui::declare(PickList{
        .name = "seekkind",
        .caption = "工程大項選擇視窗",
        .rows = ekind_sv,
        .cells =
            [] {
                return Cells{{"工程大項", engkind.ekname}, {"代號", engkind.no}};
            },
    });
    ui::declare(PickList{.name = "seekdeti", .caption = "工程細目選擇視窗", .rows = edeti_sv, .cells = detailCells});
    // Its second argument is the work type.
    ui::declare(PickList{.name = "seekdeti1", .caption = "工程細目選擇視窗", .rows = edeti1_sv, .cells = detailCells});
    // The cell is written out as `Cell(...)` because a width is set on it, which a plain brace
    // list cannot do.
    ui::declare(PickList{
        .name = "seekunit",
        .caption = "單位選擇視窗",
        .rows = unit_sv,
        .cells =
            [] {
                return Cells{Cell("單位", engunit.unitname).places(28), {"代號", engunit.no}};
            },
    });
    ui::declare(PickList{
        .name = "seekegtkind",
        .caption = "單據類別選擇視窗",
        .rows = egtkind_sv,
        .cells =
            [] {
                return Cells{{"類別代號", egtkind.tkindno}, {"類 別 名 稱", egtkind.tkindname}};
            },
    });
    ui::declare(PickList{
        .name = "seekdept",
        .caption = "部門資料選擇視窗",
        .rows = ga::dept_sv,
        .cells =
            [] {
                return Cells{{"部門代號", ga::dept.deptno}, {"部  門  名  稱", ga::dept.deptname}};
            },
    });
    ui::declare(PickList{
        .name = "seekegsales",
        .caption = "工程業務選擇視窗",
        .rows = egsales_sv,
        .cells =
            [] {
                return Cells{{"業務代號", egsales.salesno}, {"業務名稱", egsales.salesname}};
            },
    });
}

void declareTextPickers() {
    // Its opener gives it one level of the address dictionary with `pickFrom`.
    ui::declare(PickList{.name = "seekcity1", .caption = "縣市資料瀏覽", .cells = placeCells, .answer = placeAnswer});
    // Reads its view directly and sets no `answer` of its own, unlike "lookphrase" below.
    ui::declare(PickList{
        .name = "seekphra",
        .caption = "片語選擇視窗",
        .rows = phrase_sv,
        .cells =
            [] {
                return Cells{{"片  語  內  容", phrase.phrasename}, {"代號", phrase.phraseno}};
            },
    });
    // The rows come from offeredPhrases(), so the arguments decide between local and server
    // phrases. The answer is the trimmed text of the phrase and not its code, so it carries no
    // padding.
    ui::declare(PickList{
        .name = "lookphrase",
        .caption = "片語參考檔查詢視窗",
        .rows = offeredPhrases,
        .cells =
            [] {
                return Cells{{"片      語       內        容", phrase.phrasename}, {"片語代號", phrase.phraseno}};
            },
        .answer = [](const db::Row& chosen) { return chosen[phrase.phrasename].trimmed(); },
    });
}

} // namespace

// Other screens reach these pickers by the strings in `name`: "seekctm", for example, is used by
// the customer print and the customer query. The compiler does not check them, so a picker that is
// renamed has to be renamed at each of its users too.
void declarePickers() {
    declareRecordPickers();
    declareCodePickers();
    declareTextPickers();
}

} // namespace masterdata
