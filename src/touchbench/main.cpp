// touch_bench [--postgres URL] [--server] [--pictures FOLDER]
//
// Opens the bench's ordering screen, table map and sales tiles over a scratch restaurant and shop: a new SQLite file,
// or the empty schema of a PostgreSQL URL. --server reads the server twins; --pictures saves a picture of each screen
// and ends.
#include "touchbench/sales.h"
#include "touchbench/scratch.h"
#include "touchbench/screens.h"
#include "touchbench/shop.h"

#include "masterdata/screens.h"
#include "runtime/workstation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTabWidget>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption postgres("postgres", "Keep the scratch restaurant in this PostgreSQL schema.", "url");
    const QCommandLineOption server("server", "Read the server tables.");
    const QCommandLineOption pictures("pictures", "Save a picture of each screen here and end.", "folder");
    options.addOptions({postgres, server, pictures});
    options.process(application);

    const QTemporaryDir scratch;
    const db::Location location = options.isSet(postgres) ? db::Location::postgres(options.value(postgres))
                                                          : db::Location::sqlite(scratch.filePath("restaurant.sqlite"));
    db::Database data(location, db::Database::IfMissing::Create);
    bench::makeRestaurant(data);

    // The per-area table file has the local name of the table map's, so it lies in data of its own.
    const QTemporaryDir areaScratch;
    db::Database areaData(db::Location::sqlite(areaScratch.filePath("areas.sqlite")), db::Database::IfMissing::Create);
    bench::makeAreaTables(areaData);

    // The shop of the sales tiles has goods and customer tables of its own, so it too lies in data of its own.
    const QTemporaryDir shopScratch;
    db::Database shopData(db::Location::sqlite(shopScratch.filePath("shop.sqlite")), db::Database::IfMissing::Create);
    bench::makeShop(shopData);

    // The goods picker opens the product's goods screen, over a program folder and data of the bench's own.
    const QTemporaryDir programScratch;
    rt::init(rt::Load::StartUp, {.folder = programScratch.path()});
    masterdata::registerScreens();

    QTabWidget window;
    window.setWindowTitle("點餐與桌位測試台");
    auto* ordering = new bench::OrderingScreen(data, bench::OrderingScreen::Layout::Menu);
    auto* tabs = new bench::OrderingScreen(data, bench::OrderingScreen::Layout::Tabs);
    auto* map = new bench::TableMapScreen(data, "A");
    for (auto* screen : {ordering, tabs}) {
        screen->host.psqlquery = options.isSet(server);
        screen->host.second.emplace(scratch.path());
    }
    auto* simple = new bench::TableMapScreen(areaData, "A", bench::TableMapScreen::Buttons::Simple);
    for (auto* each : {map, simple})
        each->host.psqlquery = options.isSet(server);
    window.addTab(ordering, "點餐(菜單)");
    window.addTab(tabs, "點餐(頁籤)");
    window.addTab(map, "桌位圖");
    window.addTab(simple, "簡易桌位圖");
    auto* sales = new bench::SalesScreen(shopData);
    sales->host.psqlquery = options.isSet(server);
    sales->host.second.emplace(shopScratch.path());
    window.addTab(sales, "觸控銷售");
    window.addTab(new bench::PickerScreen(shopData), "選購");
    window.addTab(new bench::LabelScreen(shopData, shopScratch.filePath("label.pdf")), "標籤");
    window.addTab(new bench::WeighingScreen(shopData), "秤重");
    window.addTab(new bench::LendingScreen, "借還");
    window.resize(1200, 720);
    if (options.isSet(pictures)) {
        const QDir folder(options.value(pictures));
        window.show();
        for (int tab = 0; tab < window.count(); ++tab) {
            window.setCurrentIndex(tab);
            QApplication::processEvents();
            window.widget(tab)->grab().save(folder.filePath(window.widget(tab)->objectName() + ".png"));
        }
        rt::init(rt::Load::Shutdown);
        return 0;
    }
    window.show();
    const int ended = application.exec();
    rt::init(rt::Load::Shutdown);
    return ended;
}
