// The contract screen must be no slower in a firm with 100,000 contracts than in one with 1,000.
// Links: test_office test_data contract
#include "harness/bare.h"
#include "harness/firm.h"

#include "contract/contract.h"
#include "data/eg/project.h"
#include "data/ga/cases.h"

using namespace eg;

namespace {

// Builds lines with keys 1 to count, the sort number equal to the key. The firm's fill passes a
// contract number; the screen trials pass an empty one, as the contract is not saved yet.
db::Rows linesOf(const QString& number, int count) {
    db::Rows lines;
    for (int key = 1; key <= count; ++key) {
        db::Row& line = lines.emplace_back(citem).set(citem.engeno, number).set(citem.pkno, key).set(citem.sortno, key);
        line.set(citem.edname, "配管工程").set(citem.tradeqty, 2.5_d).set(citem.saleprice, 333);
    }
    return lines;
}

// Each contract has three lines, and imaxno is set to 3 to match the highest key that linesOf
// gives them.
bench::Firm firmWith(int contracts) {
    constexpr int lines = 3;
    return bench::Firm([&](db::Transaction& transaction) {
        for (int serial = 0; serial < contracts; ++serial) {
            const QString number = bench::codeOf('A', serial);
            transaction.insert(db::Row(cont1).set(cont1.engeno, number).set(cont1.imaxno, lines));
            for (const db::Row& line : linesOf(number, lines))
                transaction.insert(line);
            // The other tables get one row for each contract, under the same number, so they grow
            // along with it.
            transaction.insert(db::Row(citemi).set(citemi.engeno, number).set(citemi.pkno, 1));
            transaction.insert(db::Row(citemip).set(citemip.engeno, number));
            transaction.insert(db::Row(enge).set(enge.engeno, number));
            transaction.insert(db::Row(ga::case_).set(ga::case_.caseno, number));
        }
    });
}

// Makes a trial that edits or adds a contract, depending on the button, and times the press of F3
// alone.
bench::Trial saving(const QString& button, int newLines) {
    return [=] {
        rt::Setting{'6', 101}.set("1"); // the case is written too
        // The name is made of seconds and milliseconds, such as 07.345, so an edit has a real
        // change to store and the check below can tell this save from an earlier one.
        const QString name = rt::now().toString("ss.zzz");
        test::Screen screen = bench::show("cont1").press(button).type("工程名稱", name);
        screen.form().bufferOf(citem)->append(linesOf({}, newLines));
        QCoreApplication::processEvents();
        // Counted before the save and not taken from newLines, because an edited contract keeps
        // its old lines: three and no new ones make three.
        const auto lines = static_cast<qint64>(screen.form().bufferOf(citem)->rows().size());
        const bench::Seconds time = bench::timeOf([&] { screen.key(Qt::Key_F3); });
        if (screen.mode() != ui::Mode::Browse)
            throw Error("The contract was not saved");
        const QString number = (*screen.form().bufferOf(cont1))[cont1.engeno];
        // Number and name must match in one row; the number alone would also find an edited
        // contract whose change was lost.
        bench::expectStored(rt::database(), db::from(cont1).where(cont1.engeno == number && cont1.engename == name), 1,
                            "the contract " + number);
        bench::expectStored(rt::database(), db::from(citem).where(citem.engeno == number), lines,
                            "the lines of " + number);
        return time;
    };
}

} // namespace

// Opening is compared first, and the edit comes before the trial that adds contracts.
void bench::measure() {
    prepareScreens("存檔完成,是否繼續");
    const Growth contracts(firmWith);
    contracts.compareFirst("contract_open", timed([] { show("cont1"); }));
    contracts.compare("contract_next", pressing("cont1", "下筆"));
    contracts.compare("contract_last", pressing("cont1", "尾筆"));
    contracts.compare("contract_save_edited", saving("修改", 0));
    contracts.compare("contract_save_new", saving("新增", 10));
}
