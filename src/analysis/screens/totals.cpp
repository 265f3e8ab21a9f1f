// The project totals export, which no menu bar opens: it runs when it is opened by its name.
#include "analysis/screens/registration.h"
#include "analysis/screens/windows.h"
#include "data/eg/project.h"
#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/workstation.h"

namespace analysis {
namespace {

using namespace ui;

/// Opens the script in the editor and compiles it, or says that it is missing.
void adjustScript(const QString& name, const QString& missing) {
    const QString path = rt::scriptPath(name);
    if (!rt::findFile(path))
        return rt::inform(missing + "(" + path + "),不存在");
    rt::editScript(path);
    rt::inform("請按確定鈕開始編譯程式!");
    rt::compileScript(path);
}

Gather totalsConditions(PrintWindow& ask) {
    auto& projects = ask.codes("工程代號 從", "seekenge", eg::enge.engeno);
    ask.add(ask.button("匯出", [&ask] { ask.panel.exportbtn.press(); }));
    ask.beside(ask.button("調整", [] {
        adjustScript("scr_ptcontexl", "欄位名稱調整檔");
        adjustScript("ex_ptcontexl", "匯出檔");
    }));
    ask.beside(ask.button("離開", [&ask] { ask.release(); }));
    return [&] {
        // The export script writes the spreadsheet; the other outputs print the same rows as a plain list.
        rt::ReportJob job =
            projectTotals(ask.database(), projects.span(), static_cast<const TotalsWindow&>(ask).columns());
        job.layout = "rptcontexl";
        return job;
    };
}

} // namespace

CategoryColumns TotalsWindow::columns() const {
    CategoryColumns columns;
    for (std::size_t index = 0; index < columns.names.size(); ++index)
        columns.names[index] = property(CategoryColumns::properties[index]).toString();
    return columns;
}

void registerProjectTotals() {
    const Print declaration{.name = "ptcontexl", .caption = "工程總表Excel匯出", .conditions = totalsConditions};
    registerScreen("ptcontexl", [declaration](const Opening& opening) {
        return std::make_unique<TotalsWindow>(opening, declaration);
    });
}

} // namespace analysis
