// One workstation of the stress tests:
//
//     stress_clerk <program folder> work <seed> <operations>
//     stress_clerk <program folder> backup|restore <folder>
//     stress_clerk <program folder> update
//     stress_clerk <program folder> collect ...              see collect.h
//
// It writes a diary to its output, a line at a time, so that a kill loses none of it. Its words, with tabs between:
//
//     ready                                                   the program has started
//     began                                                   a backup, a restore or an update begins its work
//     try <mark> save|erase <table> <identity> <fingerprint> <change>... <order>... [@<marks as read>]
//                                                             a change: see `Change` in kinds.h; an order and the
//                                                             marks: see `OpenDocument::orders` and `asRead`
//     cut <mark> <message>                                    the data could not be reached; it will try again
//     done|refused|failed <mark> <message>
//
// A sale paid in cash is saved as any other and then, once it is saved, paid at the counter:
//
//     collect <mark> <sale number> <cash handed>
//     took <mark> <receipt number> <taken> <change>
//     untaken <mark> refused|failed|cut <message>             a cut is not tried again: the cash may have been taken
#include "../tasks.h"
#include "billing/settings.h"
#include "collect.h"
#include "contract/contract.h"
#include "purchasing/settings.h"
#include "quotation/quotation.h"
#include "runtime/maintenance.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "sales/receipts.h"
#include "sales/settings.h"
#include "typing.h"

#include <csignal>
#include <iostream>
#include <thread>

namespace stress {
namespace {

/// How many documents a clerk has open at once. The longer one waits for its save, the staler it is.
constexpr int screens = 10;

volatile std::sig_atomic_t closingTime = 0;

void note(const QStringList& words) {
    std::cout << (words.join(u'\t').replace(u'\n', u' ') + u'\n').toStdString() << std::flush;
}

/// As a user would, who is told that the server is gone or the disk full.
void keepTrying(const QString& mark, const std::function<void()>& action) {
    while (true) {
        try {
            return action();
        } catch (const db::Failure& failure) {
            note({"cut", mark, failure.message()});
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

const QStringList answers{"done", "refused", "failed"};

/// Hands the whole total, more than it, or half of it, for a sale just saved.
void takeCash(const OpenDocument& sale, Dice& dice) {
    const Decimal total = sale.total();
    const Decimal handed = dice.oneIn(3)   ? total
                           : dice.oneIn(2) ? total + dice.below(1000)
                                           : (total / 2).rounded(rt::decimals().amount);
    note({"collect", sale.mark, sale.number(), handed.toString()});
    // The counter draws its receipt numbers, whatever this workstation types elsewhere.
    const QString typed = sales::receiptNumbers.modeSetting.text();
    sales::receiptNumbers.modeSetting.set("0");
    try {
        sales::Collected collected;
        const rt::Outcome outcome = sales::collectCash(sale.number(), handed, &collected);
        if (outcome)
            note({"took", sale.mark, collected.receipt, collected.taken.toString(), collected.change.toString()});
        else
            note({"untaken", sale.mark, answers.at(outcome.kind), outcome.message});
    } catch (const db::Failure& failure) {
        note({"untaken", sale.mark, "cut", failure.message()});
    }
    sales::receiptNumbers.modeSetting.set(typed);
}

/// How often a clerk tries a save, at most, when each save again is refused for yet another clash: the first and
/// three again, each against the entry as the refusal before it rebased it onto what was stored then.
constexpr int tries = 4;

void finish(OpenDocument& document, Dice& dice) {
    const bool erases =
        document.identity() != 0 && dice.oneIn(&document.kind == &contracts || &document.kind == &quotations ? 8 : 6);
    bool saved = false;
    bool clashed = false;
    const auto attempt = [&] {
        note(QStringList{"try", document.mark, erases ? "erase" : "save", document.kind.name(),
                         QString::number(document.identity()), document.fingerprint()} +
             (erases ? QStringList() : document.changes() + document.orders()) +
             (erases || document.asRead().isEmpty() ? QStringList() : QStringList{document.asRead()}));
        keepTrying(document.mark, [&] {
            const rt::Outcome outcome = erases ? document.erase() : document.save();
            note({answers.at(outcome.kind), document.mark, outcome.message});
            saved = !erases && outcome;
            clashed = !erases && outcome.kind == rt::Outcome::Refused && outcome.message.startsWith(u"S存檔不成功");
        });
    };
    attempt();
    // Told what clashed, the clerk sees its changes laid onto what the other stored, and saves that again.
    for (int again = 1; clashed && again < tries && document.saveAgain(document.mark + u'!'); ++again)
        attempt();
    if (saved && document.paidInCash)
        takeCash(document, dice);
}

/// Half of the clerks leave their marks apart from the others', so that their saves and the others' are laid onto
/// each other.
void work(unsigned seed, int operations) {
    const bool typesNumbers = seed % 4 == 0;
    billing::billNumbers.modeSetting.set(typesNumbers ? "1" : "0");
    billing::receiptNumbers.modeSetting.set(typesNumbers ? "1" : "0");
    billing::overBillingSetting.set("2");
    contract::numbering.modeSetting.set("1");
    quotation::numbering.modeSetting.set("1");
    purchasing::purchaseNumbers.modeSetting.set(typesNumbers ? "1" : "0");
    purchasing::paymentNumbers.modeSetting.set(typesNumbers ? "1" : "0");
    sales::saleNumbers.modeSetting.set(typesNumbers ? "1" : "0");
    sales::receiptNumbers.modeSetting.set(typesNumbers ? "1" : "0");
    purchasing::costRestored.set("1");
    rt::setting::priceDecimals.set(QString::number(priceDecimals));

    Dice dice(seed);
    constexpr const Kind* cashSale = nullptr; // a sale, paid at the counter
    const std::array mix{&quotations, &quotations, &contracts, &contracts, &bills, &bills,   &receipts,
                         &receipts,   &purchases,  &purchases, &payments,  &sales, cashSale, &collections};
    std::array<std::optional<OpenDocument>, screens> desk;
    for (int opened = 0; operations > 0 && !closingTime; ++opened) {
        std::optional<OpenDocument>& screen = desk[dice.below(screens)];
        if (screen) {
            finish(*screen, dice);
            --operations;
        }
        const QString mark = QString("%1.%2").arg(seed).arg(opened);
        const Kind* kind = mix[dice.below(mix.size())];
        keepTrying({}, [&] { screen.emplace(kind ? *kind : sales, mark, dice, !kind, seed % 2 == 1); });
    }
}

void maintain(const QString& task, const QString& folder) try {
    note({"began", task});
    carryOut(task, folder);
    note({"done", task});
} catch (const db::InUse&) {
    maintain(task, folder); // a busy server has not yet noticed that the last program has left
}

} // namespace
} // namespace stress

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    std::signal(SIGTERM, [](int) { stress::closingTime = 1; });
    rt::setMessageHandler([](const rt::Message&) { return rt::Answer::Ok; });
    try {
        rt::init(rt::Load::StartUp, {.folder = arguments.value(1)});
        stress::note({"ready"});
        if (arguments.value(2) == "work")
            stress::work(arguments.value(3).toUInt(), arguments.value(4).toInt());
        else if (arguments.value(2) == "collect")
            stress::collect(arguments.mid(3));
        else
            stress::maintain(arguments.value(2), arguments.value(3));
        rt::init(rt::Load::Shutdown);
    } catch (const Error& error) {
        stress::note({"stopped", error.message()});
        rt::init(rt::Load::Shutdown);
        return 1;
    }
}
