/*
 * Takes cash for stored sales through sales::collectCash and prints each outcome as a line. A
 * refusal or a failure uses up an attempt, while an unreachable database is reported and the same
 * attempt repeated until an outcome comes.
 */
#include "collect.h"

#include "platform/db/database.h"
#include "sales/receipts.h"

#include <QFile>

#include <iostream>
#include <thread>

namespace stress {
namespace {

void write(const QStringList& words) {
    // A line break within a message would split the entry in two, so it becomes a space.
    std::cout << (words.join(u'\t').replace(u'\n', u' ') + u'\n').toStdString() << std::flush;
}

} // namespace

void collect(const QStringList& task) {
    const QString gate = task.value(0);
    const Decimal handed = Decimal::leading(task.value(1));
    // A missing or unreadable number gives 0, and then no cash is handed for any sale.
    const int tries = task.value(2).toInt();
    // All cashiers start at once, so that they stand at the same sale together.
    while (!QFile::exists(gate))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (const QString& sale : task.mid(3)) {
        for (int attempt = 0; attempt < tries; ++attempt) {
            while (true) {
                try {
                    sales::Collected collected;
                    const rt::Outcome outcome = sales::collectCash(sale, handed, &collected);
                    if (outcome)
                        write({"took", sale, collected.taken.toString(), collected.change.toString()});
                    else
                        write({outcome.kind == rt::Outcome::Refused ? "refused" : "failed", sale, outcome.message});
                    break;
                } catch (const db::Failure& failure) {
                    write({"cut", sale, failure.message()});
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        }
    }
    write({"closed"});
}

} // namespace stress
