// The small windows of the wage voucher: the two tax dialogs and the bulk load.
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "framework/controls/range.h"
#include "framework/form/formset.h"
#include "wages/amounts.h"
#include "wages/screens/registration.h"
#include "wages/vouchers.h"

namespace wages {
namespace {

using namespace ui;
using sa::sales;
using sa::worktype;

/// The voucher passes its edit mode last. Anything but adding or editing only shows.
Mode modeOf(const Opening& opening, size_t index) {
    const int mode = opening.arguments[index].number().toInt();
    return mode == static_cast<int>(Mode::Add) || mode == static_cast<int>(Mode::Edit) ? Mode::Edit : Mode::Browse;
}

/// `gettaxh` asks a rate for all lines and answers it; `gettax` works out one line's tax from its income and
/// answers the tax. A rate that comes in, however many decimals it has, is held whole until the user types one, so
/// that OK alone changes nothing.
class TaxDialog : public FormSet {
public:
    enum class Answers { Rate, Tax };

    TaxDialog(const Opening& opening, Answers answers)
        : FormSet(opening, "計算稅額顯示視窗", modeOf(opening, answers == Answers::Rate ? 1 : 2)), m_answers(answers),
          m_income(answers == Answers::Tax ? opening.arguments[0].number() : Decimal()),
          m_rate(opening.arguments[answers == Answers::Tax ? 1 : 0].number()) {
        setModal(true);
        const int decimals = rt::decimals().amount;
        Box& rate = getkey("稅率", Format::number(1, 2)).initially(m_rate);
        rate.onChange([this, &rate] { m_rate = rate.number(); });
        Item rateLine = row({rate, slabel("%"), stretch()});
        Items lines{rateLine};
        if (answers == Answers::Tax) {
            Box& income = getkey("所得額", Format::number(decimals)).initially(m_income).locked();
            Box& tax = getkey("稅額", Format::number(decimals)).locked();
            rate.onLeave([this, &tax] { tax.setValue(taxOfIncome(m_income, m_rate)); });
            tax.setValue(taxOfIncome(m_income, m_rate));
            lines = {fields({{income}, {rateLine}, {tax}})};
        }
        lines.push_back(row({stretch(), sureButton([this] { confirm(); }).whileEditing(), quitButton()}));
        form(lines);
    }

private:
    void confirm() { answer((m_answers == Answers::Rate ? m_rate : taxOfIncome(m_income, m_rate)).toString()); }

    const Answers m_answers;
    const Decimal m_income;
    Decimal m_rate;
};

/// `getallqty`: the staff range, the work item and the unit price of a bulk load.
class BulkLoadDialog : public FormSet {
public:
    explicit BulkLoadDialog(const Opening& opening) : FormSet(opening, "帶入計件資料輸入視窗", Mode::Edit) {
        setModal(true);
        const int decimals = rt::decimals().price;
        constexpr int priceWidth = 13; // the whole digits and the decimals of the mask share it
        Range& staff = pchoice_w(*this, "員工代號 從", "seeksales", sales.salesno);
        Box& item = fgetkey("加工項目", worktype.qitemno).unbound().picks("seekwktype", worktype.qitemno);
        Box& price = getkey("單        價", Format::number(decimals, priceWidth - decimals)).initially(0);
        const auto confirm = [this, &staff, &item, &price] {
            answer(bulkAnswer({staff.first().toString(), staff.last().toString(), item.text(), price.number()}));
        };
        form({fields({{staff}, {item}, {price}}), row({stretch(), sureButton(confirm), quitButton()})});
    }
};

} // namespace

void registerDialogs() {
    registerScreen("gettaxh", [](const Opening& opening) {
        return std::make_unique<TaxDialog>(opening, TaxDialog::Answers::Rate);
    });
    registerScreen(
        "gettax", [](const Opening& opening) { return std::make_unique<TaxDialog>(opening, TaxDialog::Answers::Tax); });
    registerScreen<BulkLoadDialog>("getallqty");
}

} // namespace wages
