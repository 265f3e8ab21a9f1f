// A firm to maintain, back up and restore, and ways to see what became of it.
#pragma once

#include "data/catalogs.h"
#include "data/st/customers.h"
#include "platform/db/copier.h"
#include "runtime/configuration.h"
#include "runtime/ending.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

// Each test starts with one customer, K1, on a fixed date. The end of the program is only noted in
// a flag, so a test can check for it.
struct UpkeepTest : testing::Test {
    UpkeepTest() {
        office.setToday({2026, 6, 17}); // a Wednesday
        addCustomer("K1");
        rt::onEndProgram([this] { ended = true; });
    }
    // The handler refers to this object, so it is replaced by an empty one before the object goes.
    ~UpkeepTest() override { rt::onEndProgram({}); }

    void addCustomer(const QString& code) { office.store(db::Row(st::ctm).set(st::ctm.ctmno, code)); }

    static QStringList valuesOf(db::Database& database, const db::Text& field) {
        QStringList values;
        for (const db::Row& row : database.rows(db::from(field.table())))
            values << row[field];
        return values;
    }
    QStringList customers() { return valuesOf(office.data(), st::ctm.ctmno); }
    // Opens the database in that folder separately from the one in use, and closes it on return.
    QStringList customersIn(const QString& folder) {
        db::Database copy(db::Location::inFolder(office.path(folder)));
        return valuesOf(copy, st::ctm.ctmno);
    }

    QStringList entries(const QString& folder, QDir::Filters kind = QDir::Files) const {
        return QDir(office.path(folder)).entryList(kind | QDir::NoDotAndDotDot);
    }

    /// Types the answer, presses the button, and gives what the screen answered.
    std::optional<QString> maintain(const QString& button, const QString& answer) {
        return office.run("autondx", {}, [&](test::Screen screen) {
            screen.control("暫存目錄").setValue(answer);
            // Some buttons close the screen themselves; it is left by hand only when it is still
            // open.
            if (screen.press(button).isOpen())
                screen.press("離開");
        });
    }

    test::Office office;
    bool ended = false;
};
