// A second program on the same data, for the tests to race and to kill: db_workstation ADDRESS COMMAND [FOLDER]
// ("present" takes FOLDER for the name it is present under)
#include "../shop.h"

#include "platform/db/copier.h"

#include <iostream>
#include <thread>

using namespace db;
using namespace shop;

namespace {

void say(const char* word) {
    std::cout << word << std::endl;
}

/// Until the test closes our input, or kills us.
void linger() {
    say("ready");
    std::cin.get();
}

/// Adds a line, and counts it in the one order.
void post(Database& database) {
    Transaction transaction(database);
    if (!database.find(orders.no, "A"))
        transaction.insert(order("A"));
    transaction.updateAll(orders, orders.no == "A", [](Row& row) { row.add(orders.amount, 1); });
    transaction.insert(line("A", database.lookUp(orders.amount, orders.no, "A").toInt()));
    transaction.commit();
}

void run(const QString& address, const QString& command, const QString& folder) {
    const Location location =
        address.startsWith("postgresql:") ? Location::postgres(address) : Location::sqlite(address);
    if (command == "start-and-post")
        linger();
    Database database(location, Database::IfMissing::Create);
    createMissing(database, {&catalog});

    if (command == "idle") {
        linger();
    } else if (command == "maintain") {
        const ExclusiveUse exclusive(database);
        linger();
    } else if (command == "present") {
        const NamedPresence present(database, folder);
        linger();
    } else if (command == "hold-write") {
        Transaction transaction(database);
        transaction.insert(order("HELD"));
        linger();
        transaction.commit();
    } else if (command == "start-and-post") {
        for (int i = 0; i < 15; ++i)
            post(database);
    } else if (command == "keep-posting") {
        post(database);
        for (say("ready");; std::this_thread::sleep_for(std::chrono::milliseconds(2)))
            post(database);
    } else if (command == "keep-restoring") {
        for (say("ready");;)
            replaceData(database, {&catalog}, *DataSet::inFolder(folder));
    } else if (command == "keep-backing-up") {
        for (say("ready");;)
            saveCopy(database, folder);
    }
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    try {
        run(arguments.value(1), arguments.value(2), arguments.value(3));
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
