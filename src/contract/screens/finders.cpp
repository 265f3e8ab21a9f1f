// The windows that find a contract: the pickers, the query windows and the browse window.
#include "contract/screens/windows.h"
#include "data/eg/project.h"
#include "data/eg/quotation.h"
#include "data/st/customers.h"
#include "framework/families/browse.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "runtime/workstation.h"
#include "worklines/screens/header.h"

namespace contract {
namespace {

using st::ctm;
using ui::Cells;

// The rows shared by the picker and the query window for added contracts: contype 1 marks an added
// one, and those with dmark 2 are left out.
db::Query openAddedContracts() {
    return db::from(cont1).where(cont1.contype == 1 && cont1.dmark != 2);
}

/// `contad_sv`
ui::Listing addedContractsFrom(const db::Arguments& given) {
    // The list runs upwards from the code given, so a code that does not exist opens it at the
    // next higher number.
    return openAddedContracts().where(cont1.engeno >= given[0]).orderBy({cont1.engeno});
}

// The cells callback keeps references to code and project, so both must outlive the declaration,
// as the table fields passed here do. The defaults suit lists of contracts; seekenge names the
// project's own columns.
void declarePicker(const QString& name, const QString& caption, ui::RowSource rows, const db::Text& code = cont1.engeno,
                   const db::Text& project = cont1.engename) {
    ui::declare(ui::PickList{
        .name = name,
        .caption = caption,
        .rows = std::move(rows),
        .cells =
            [&code, &project] {
                return Cells{{"工程代號", code}, ui::Cell("工  程  名  稱", project).places(project.width())};
            },
        .formSet = "stdforms"});
}

/// What the query windows do differently.
struct ContractQuery {
    enum class Owner { NotAsked, Asked, AskedWithButton };

    QString name;
    QString caption;
    db::Query rows;
    QString picker = "seekcont";
    Owner owner = Owner::NotAsked;
    db::Order ownerOrder = {cont1.ctmno};
    db::Order order = {cont1.fax1}; ///< without a criterion
    QString fromCaption = "查詢簽約日期範圍 從";
    QString toCaption = "至";
    bool startsToday = true; ///< otherwise the dates have no lower bound
    QString formSet = "stdforms";
};

// Builds the criteria in two lists: keys holds the codes matched exactly, others the text searches
// with those codes appended. The contract number joins both near the end, and the period stays
// outside them.
void askForContract(ui::QueryWindow& ask, const ContractQuery& member) {
    auto& code = ask.code("工程代號", member.picker);
    ui::Criteria keys{ask.equal("估價單號", cont1.quotno).picks("seekquot", eg::quot.quotno)};
    if (member.owner != ContractQuery::Owner::NotAsked) {
        auto& owner = ask.equal("客戶代號", cont1.ctmno).picks("seekctm", ctm.ctmno).orderedBy(member.ownerOrder);
        if (member.owner == ContractQuery::Owner::AskedWithButton)
            owner.queries("outpcsfmt", "查詢客戶資料");
        // Goes ahead of the quotation number, which also fixes its place in the precedence below.
        keys.insert(keys.begin(), owner);
    }
    ui::Criteria others{ask.containing("工程名稱", cont1.engename), ask.containing("工程地址", cont1.address),
                        ask.containing("聯  絡  人", cont1.contact).orderedBy({cont1.address}),
                        ask.beginning("電　　話", cont1.tel1), ask.beginning("傳　　真", cont1.fax1)};
    others.insert(others.end(), keys.begin(), keys.end());
    // Called before code is added to others, so the contract number has no place in this order.
    ask.precedence(others);

    // Without startsToday the null QDate leaves the start open. The end is today in either case,
    // so a contract dated later lies outside the range first offered.
    auto& dates = ask.period({}, cont1.tradedate, member.startsToday ? rt::today() : QDate(), rt::today());
    dates.range().xbeginno.setCaption(member.fromCaption);
    dates.range().xendno.setCaption(member.toCaption);

    code.locks({dates}).warnsOnly().showsRecordIn(others).showsRecordIn({dates});
    others.push_back(code);
    ask.oneAtATime(others);
    keys.push_back(code);
    // By now keys includes the contract number, so its box is set up like those of the other
    // codes.
    for (ui::Criterion& key : keys)
        key.locksOnLeaving().box().upperCase(false).places(15);
}

void declareQuery(const ContractQuery& member) {
    // The criteria callback holds its own copy of member, because it is used after this call, when
    // the temporary passed in is gone.
    ui::declare(ui::Query{.name = member.name,
                          .caption = member.caption,
                          .key = cont1.engeno,
                          .rows = member.rows,
                          .criteria = [member](ui::QueryWindow& ask) { askForContract(ask, member); },
                          .list = "lookcont1",
                          .order = member.order,
                          .formSet = member.formSet});
}

// The owner's name is a column of ctm, so rows shown with these cells must join that table.
Cells browseCells() {
    const Cells cells{{"合約單號", cont1.engeno},  {"合約日期", cont1.tradedate}, {"估價單號", cont1.quotno},
                      {"客戶業主", cont1.ctmno},   {"業主名稱", ctm.ctmname},     {"工程名稱", cont1.engename},
                      {"工程地址", cont1.address}, {"聯絡人", cont1.contact},     {"電話", cont1.tel1},
                      {"傳真", cont1.fax1}};
    return worklines::withRemarkAndTotals(cells, documentFields.header);
}

} // namespace

// Windows are referred to by these names as plain strings, as the contract screen does with
// contsfmt and lookcont1brs, so a renamed window needs the same change wherever its name is used.
void registerFinders() {
    declarePicker("seekcont", "工程合約資料選擇視窗", eg::cont1_sv);
    declarePicker("seekcont2", "合約成交選擇視窗", eg::cont1_sv2);
    declarePicker("seekcontad", "合約追加選擇視窗", addedContractsFrom);
    declarePicker("seekcona", "工程資料選擇視窗", eg::conta_sv);
    declarePicker("seekenge", "工程選擇視窗", eg::enge_sv, eg::enge.engeno, eg::enge.engename);

    declareQuery({.name = "contsfmt",
                  .caption = "工程合約資料查詢",
                  .rows = eg::cont1_v.query(),
                  .owner = ContractQuery::Owner::AskedWithButton,
                  .startsToday = false});
    declareQuery({.name = "contsfmtad",
                  .caption = "合約追加異動資料查詢",
                  .rows = openAddedContracts(),
                  .picker = "seekcontad",
                  .fromCaption = "查詢簽約日期範圍 從:",
                  .toCaption = "至:"});
    // These rows carry no condition, so added contracts and all others are searched together.
    declareQuery({.name = "contsfmtall",
                  .caption = "合約成交查詢查詢視窗(全)",
                  .rows = db::from(cont1),
                  .owner = ContractQuery::Owner::Asked,
                  .ownerOrder = {cont1.fax1},
                  .order = {cont1.tradedate},
                  .fromCaption = "簽約日期 從",
                  .formSet = "contsfmtall"});

    // Only the condition of cont1_v is reused, because the browse needs its own join for the
    // owner's name. The left join keeps a contract whose owner has no customer record.
    ui::declare(ui::Browse{
        .name = "lookcont1brs",
        .caption = "工程合約資料瀏覽",
        .rows = db::from(cont1).leftJoin(ctm, db::same(ctm.ctmno, cont1.ctmno)).where(eg::cont1_v.query().condition),
        .cells = browseCells,
        .sorts = {{"合約單號", cont1.engeno},
                  {"合約日期", cont1.tradedate},
                  {"估價單號", cont1.quotno},
                  {"工程名稱", cont1.engename},
                  {"工程地址", cont1.address},
                  {"聯絡人", cont1.contact},
                  {"電話", cont1.tel1},
                  {"傳真", cont1.fax1},
                  {"客戶業主", cont1.ctmno},
                  {"業主名稱", ctm.ctmname}},
        .remembers = ui::Remembers::Record});
}

} // namespace contract
