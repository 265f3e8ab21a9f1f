/*
 * Builds five bench screens that run the touch tiles against scratch data, with small dialogs
 * standing in for the windows a tile may call. Four of them own a host: the constructor sets its
 * callbacks, creates the tiles over it and ends with refreshAll. A touch then changes the host
 * through the tiles library, and the host's callback leads back to refreshAll, which has each tile
 * work out its look again and copies the host's fields into the widgets. The lending screen has no
 * host; its tiles get two functions and refresh themselves.
 */
#include "touchbench/sales.h"

#include "touchbench/shop.h"

#include "touch/ordering/common.h"

#include "framework/form/formset.h"
#include "framework/form/registry.h"
#include "platform/os/files.h"
#include "platform/report/outputs.h"
#include "platform/report/pass.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bench {

namespace {

using host::opitem_v;
using host::outp_v;

// Finds the tiles at any depth below root. TileFace declares no Q_OBJECT, so findChildren cannot
// tell it from another QFrame such as a QLabel; the dynamic_cast does that. The widgets still
// belong to their parents, not to the returned vector.
template <class T>
std::vector<T*> facesIn(QWidget* root) {
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* face = dynamic_cast<T*>(child))
            found.push_back(face);
    return found;
}

/// A small modal window named as the tile calls it: a caption, a list or a number, OK and Cancel.
class SmallWindow : public QDialog {
public:
    // The object name is what a caller can find the open window by. Widgets stack in the order
    // they are added: the caption here, then the list or number, then the buttons of ask.
    SmallWindow(const QString& name, const QString& caption) {
        setObjectName(name);
        setWindowTitle(caption);
        m_layout = new QVBoxLayout(this);
        m_layout->addWidget(new QLabel(caption, this));
    }
    QListWidget* list(const QStringList& items) {
        auto* list = new QListWidget(this);
        list->setObjectName("list");
        list->addItems(items);
        m_layout->addWidget(list);
        return list;
    }
    QLineEdit* number() {
        auto* edit = new QLineEdit(this);
        edit->setObjectName("number");
        m_layout->addWidget(edit);
        return edit;
    }
    // Adds the buttons under everything added so far and blocks until the window closes. Call it
    // last and once, since each call adds another row of buttons. Escape and the close box count
    // as Cancel and give false.
    bool ask() {
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton("確定", QDialogButtonBox::AcceptRole);
        buttons->addButton("取消", QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        m_layout->addWidget(buttons);
        return exec() == QDialog::Accepted;
    }

private:
    QVBoxLayout* m_layout;
};

// Cancel, an empty box and text that does not parse all give the default Decimal, so the caller
// cannot tell them apart.
Decimal askNumber(const QString& name, const QString& caption) {
    SmallWindow window(name, caption);
    QLineEdit* edit = window.number();
    return window.ask() ? Decimal::parse(edit->text().trimmed()).value_or(Decimal()) : Decimal();
}

QString money(Decimal value) {
    const int d = touch::places().amount;
    return value.rounded(d).toString(d);
}

} // namespace

// The host is prepared before the tiles, which keep a reference to it. Its callbacks capture this,
// and refreshAll writes to m_lines and m_boxes, so host.refresh must not run until both have been
// created; hence the one direct call at the very end.
SalesScreen::SalesScreen(db::Database& data, QWidget* parent) : QWidget(parent), host(data) {
    using namespace touch::tiles;
    setObjectName("touchsales");
    setWindowTitle("觸控銷售");
    host.zqmscomqty = &scale;
    host.pshowpri = true;
    host.sale.header.set(outp_v.tradeno, "S0001").set(outp_v.taxrate, 5);
    host.sale.header.set(outp_v.tradedate, QDate::currentDate())
        .set(outp_v.tradetime, QTime::currentTime().toString("HH:mm"));
    host.boxes.getkey11 = "三聯";
    host.refresh = host.refreshGrid = [this] { refreshAll(); };
    // Both hooks do no more than raise one shared counter, so followUps does not tell which of
    // them ran.
    host.shape9 = host.shape64 = [this] { ++followUps; };

    // List rows are added in the order of units, so the selected row is also the index into units.
    // Cancel returns the goods number that came in. So does OK on an empty list, where
    // setCurrentRow(0) selects nothing and currentRow stays at -1.
    host.windows.lookpgood = [](const db::Rows& units, const QString& goodno) {
        const Goods& g = shop::goods.local;
        QStringList items;
        for (const db::Row& unit : units)
            items << unit[g.goodno].trimmed() + "  " + unit[g.goodname].trimmed() + "  " + unit[g.unit].trimmed();
        SmallWindow window("lookpgood", "選擇單位");
        QListWidget* list = window.list(items);
        list->setCurrentRow(0);
        if (!window.ask() || list->currentRow() < 0)
            return goodno;
        return units.at(size_t(list->currentRow()))[g.goodno].trimmed();
    };
    host.windows.bomadd = [this](const QString& goodno, Decimal price, Decimal cost, int pkno) {
        // The set goes on the sale as one line under the key the tile drew; its parts stay on the goods master.
        db::Row line(opitem_v);
        Decimal next;
        for (const db::Row& each : host.sale.lines())
            next = std::max(next, each[opitem_v.line_no]);
        line.set(opitem_v.line_no, next + 1).set(opitem_v.goodno, goodno).set(opitem_v.tradeqty, Decimal(1));
        line.set(opitem_v.saleprice, price).set(opitem_v.saleprice2, price).set(opitem_v.cost, cost);
        line.set(opitem_v.pkno, pkno);
        host.sale.append(line);
    };
    host.windows.peopleadd = [] { return askNumber("peopleadd", "人數"); };
    host.windows.gettare = [] { return askNumber("gettare", "載具重(斤)"); };
    // Cancel returns early and leaves both steps and answer as they were passed in. On OK every
    // step is written, 1 for selected and 0 for the rest, so marks from an earlier pass are
    // cleared. Mind the name lnCancelmk: it is set to 1 on the OK path.
    host.windows.prbom = [](const QString& form, db::Rows& steps, StepAnswer& answer) {
        SmallWindow window(form, "加工程序");
        QStringList names;
        for (const db::Row& step : steps)
            names << step[stepChoice.mkname].trimmed();
        QListWidget* list = window.list(names);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        QLineEdit* quantity = window.number();
        quantity->setText("1");
        // Built by hand because number() would name a second box "number" as well, and the two
        // could not be told apart by object name. It has to be in the layout before ask adds the
        // buttons.
        auto* price = new QLineEdit(&window);
        price->setObjectName("price");
        window.layout()->addWidget(price);
        if (!window.ask())
            return;
        for (int i = 0; i < list->count(); ++i)
            steps[size_t(i)].set(stepChoice.chomk, list->item(i)->isSelected() ? 1 : 0);
        // Text that does not parse counts as a quantity of 1, while a price that does not parse
        // falls back to the default Decimal.
        answer.lnPrtradeqty = Decimal::parse(quantity->text().trimmed()).value_or(Decimal(1));
        answer.lnPramount = Decimal::parse(price->text().trimmed()).value_or(Decimal());
        answer.lnCancelmk = 1;
    };
    host.windows.getitemg = [](touch::AddOnOffer& offer) {
        SmallWindow window(
            "getitemg",
            QString("%1 加購 %2(最多 %3)").arg(offer.promotedName, offer.companionName, offer.maximum.toString(0)));
        QLineEdit* quantity = window.number();
        quantity->setText("1");
        // On Cancel neither lnRet field is touched, so the offer keeps the values the caller gave
        // it.
        if (!window.ask())
            return;
        // The typed number is capped at what the promotion allows: with a maximum of 3, typing 5
        // gives 3.
        offer.lnRet_gqty = std::min(offer.maximum, Decimal::parse(quantity->text().trimmed()).value_or(Decimal()));
        offer.lnRet_ok = true;
    };
    // Cancel, or OK with nothing offered, gives an empty string. The chosen number is returned as
    // the row holds it, untrimmed, unlike the goods number from lookpgood; the trimming here is
    // for display.
    host.windows.getpromo = [](const db::Rows& offered) {
        const PairedPromotion& pr = shop::promo;
        QStringList items;
        for (const db::Row& row : offered)
            items << row[pr.promono].trimmed() + "  " + row[pr.promname].trimmed();
        SmallWindow window("getpromo", "搭配促銷");
        QListWidget* list = window.list(items);
        list->setCurrentRow(0);
        if (!window.ask() || list->currentRow() < 0)
            return QString();
        return offered.at(size_t(list->currentRow()))[pr.promono];
    };

    auto* tiles = new QFrame(this);
    tiles->setObjectName("tiles");
    auto* grid = new QGridLayout(tiles);
    // One tile and the values it starts with. Minutes and points default to 0, so most rows leave
    // them out; a row that needs points has to give minutes first, as thobjmp1 does with 0 and 5.
    struct Placed {
        touch::TileFace* face;
        const char* name;
        QString goodno;
        const char* caption;
        int price;
        int minutes = 0;
        int points = 0;
    };
    // The raw pointers are owned by the tiles frame, their parent. Prices are written here, not
    // read from the shop's tables, so they do not follow a change in that data. Two entries are
    // deliberate edge cases: thobjp3 carries a number captioned as not on file, and thobjp4 has
    // neither number nor caption.
    const std::vector<Placed> placed{
        {new touch::thobjp(host, tiles), "thobjp1", bench::wares::rice, "池上白米", 100},
        {new touch::thobjp(host, tiles), "thobjp2", bench::wares::ticket, "園區門票", 250},
        {new touch::thobjp(host, tiles), "thobjp3", "X999", "新品(未建檔)", 0},
        {new touch::thobjp(host, tiles), "thobjp4", {}, {}, 0},
        {new touch::thobjp(host, tiles), "thobjp5", bench::wares::porkCode, "五花肉(條碼)", 180},
        {new touch::thobjpst(host, tiles), "thobjpst1", bench::wares::pork, "五花肉", 180},
        {new touch::thobjpst(host, tiles), "thobjpst2", bench::wares::rice, "白米配醬油", 100},
        {new touch::thobjpst(host, tiles), "thobjpst3", bench::wares::sauce, "壺底醬油", 80},
        {new touch::thobjps(host, tiles), "thobjps1", bench::wares::rice, "白米(組合)", 100},
        {new touch::mnobjps(host, tiles), "mnobjps1", bench::wares::tea, "阿里山高山茶", 1600},
        {new touch::thobjmt(host, tiles), "thobjmt1", bench::wares::massage, "腳底按摩", 400, 30},
        {new touch::thobj(host, tiles), "thobj1", bench::wares::water, "礦泉水", 20},
        {new touch::thobj(host, tiles), "thobj2", bench::wares::giftBox, "年節禮盒", 500},
        {new touch::thobj(host, tiles), "thobj3", bench::wares::stopped, "蛋黃酥", 45},
        {new touch::thobjs(host, tiles), "thobjs1", bench::wares::water, "礦泉水(主機)", 20},
        {new touch::thobjtax(host, tiles), "thobjtax1", bench::wares::rice, "白米(外幣)", 100},
        {new touch::thobjmp(host, tiles), "thobjmp1", bench::wares::coffee, "美式咖啡", 60, 0, 5},
        {new touch::thobjr(host, tiles), "thobjr1", bench::wares::tent, "露營帳篷", 300},
        {new touch::thobjpr(host, tiles), "thobjpr1", bench::wares::suit, "訂製西裝", 6000},
        {new touch::thobj(host, tiles), "thobj4", bench::wares::greenTea, "綠茶", 30},
        {new touch::thobj(host, tiles), "thobj5", bench::wares::lunchBox, "排骨便當", 90},
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        touch::TileFace* face = placed[i].face;
        face->setObjectName(placed[i].name);
        face->properties.pgoodno = placed[i].goodno;
        face->properties.pgoodname = placed[i].caption;
        face->properties.pprice = placed[i].price;
        face->properties.ptunitqty = placed[i].minutes;
        face->properties.ppoint = placed[i].points;
        // Six tiles to a row, filled from the left: thobj3 at index 13 lands in row 2, column 1.
        // Inserting an entry shifts all that follow it.
        grid->addWidget(face, int(i) / 6, int(i) % 6);
    }

    m_lines = new QTableWidget(0, 6, this);
    m_lines->setObjectName("xbrowse1");
    m_lines->setHorizontalHeaderLabels({"序", "貨號", "品名", "數量", "單價", "備註"});
    m_lines->verticalHeader()->hide();
    m_lines->horizontalHeader()->setStretchLastSection(true);
    m_lines->setColumnWidth(2, 150);
    m_customer = new QLineEdit(this);
    m_customer->setObjectName("fgetkey2");
    m_customer->setPlaceholderText("客戶編號");
    // The host gets the customer number at each change of the text, so a touch finds it without
    // the box being confirmed first. This does not refresh the screen.
    connect(m_customer, &QLineEdit::textChanged, this, [this](const QString& text) { host.boxes.fgetkey2 = text; });
    m_boxes = new QLabel(this);
    m_boxes->setObjectName("boxes");
    m_boxes->setWordWrap(true);
    m_boxes->setMinimumWidth(200);
    QFont larger = m_boxes->font();
    larger.setPointSize(larger.pointSize() + 2);
    m_boxes->setFont(larger);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel("客戶", this));
    side->addWidget(m_customer);
    side->addWidget(m_boxes);
    side->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lines, 1);
    bottom->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tiles);
    layout->addLayout(bottom, 1);
    refreshAll();
}

// Looks a tile up by object name and gives null when there is none. The const_cast is there
// because facesIn takes a non-const root; nothing is changed through it.
touch::TileFace* SalesScreen::tile(const QString& name) const {
    for (touch::TileFace* face : facesIn<touch::TileFace>(const_cast<SalesScreen*>(this)))
        if (face->objectName() == name)
            return face;
    return nullptr;
}

// Redraws everything from the host instead of tracking what changed, so it may be called after any
// touch. The table is resized to the sale's lines, which also drops rows of removed lines, and
// setItem takes ownership of the new cell and deletes the one it replaces.
void SalesScreen::refreshAll() {
    for (touch::TileFace* face : facesIn<touch::TileFace>(this))
        face->refreshTile();
    const auto& lines = host.sale.lines();
    m_lines->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r) {
        const db::Row& line = lines[size_t(r)];
        // The order of the cells has to match the column headings set in the constructor.
        const QStringList cells{line[opitem_v.line_no].toString(1),
                                line[opitem_v.goodno].trimmed(),
                                touch::tiles::goodsName(host, line[opitem_v.goodno]),
                                line[opitem_v.tradeqty].toString(3),
                                line[opitem_v.saleprice].toString(2),
                                line[opitem_v.rem].trimmed()};
        for (int c = 0; c < cells.size(); ++c)
            m_lines->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    const touch::tiles::SalesBoxes& b = host.boxes;
    // Passing all the texts to one arg call fills the places in a single pass, so a goods name
    // that contains something like %3 is shown as it is. That form takes strings only, which is
    // why the amounts go through money first.
    m_boxes->setText(
        QString("發票:%1\n品名:%2\n筆數:%3  數量:%4\n金額:%5\n稅額:%6\n合計:%7")
            .arg(b.getkey11, b.stextbox1, b.stextbox8, b.stextbox9, money(b.getkey6), money(b.getkey7), b.stextbox3));
}

// Does nothing while no screen is registered under "goods", so the picker can also run in a
// program that has not registered it. The screen receives the goods number first and the mode
// second.
void openGoodsScreen(const touch::tiles::GoodsScreenOpening& opening) {
    if (ui::isRegistered("goods"))
        ui::open({.name = "goods",
                  .cell = ui::RightsCell{opening.column, opening.row},
                  .arguments = {Value(opening.goodno), Value(opening.mode)}});
}

// Follows the same order as the sales screen: host callback, tiles, the label that refreshAll
// writes to, then the first refresh.
PickerScreen::PickerScreen(db::Database& data, QWidget* parent) : QWidget(parent), host(data) {
    setObjectName("goodspicker");
    setWindowTitle("選購");
    host.refresh = [this] { refreshAll(); };
    auto* tiles = new QFrame(this);
    auto* grid = new QGridLayout(tiles);
    const std::vector<std::pair<QString, QString>> goods{{bench::wares::rice, "池上白米"},
                                                         {bench::wares::pork, "五花肉"},
                                                         {bench::wares::sauce, "壺底醬油"},
                                                         {bench::wares::tea, "阿里山高山茶"}};
    int n = 0;
    for (const auto& [goodno, name] : goods) {
        auto* tile = new touch::gsobj(
            host,
            [this](const touch::tiles::GoodsScreenOpening& opening) {
                // Recorded before the screen is opened, so goodsOpened has the request even when
                // openGoodsScreen finds no screen to open.
                goodsOpened.push_back(opening);
                openGoodsScreen(opening);
            },
            tiles);
        tile->setObjectName("gsobj" + QString::number(++n));
        tile->properties.pgoodno = goodno;
        tile->properties.pgoodname = name;
        // Read from the goods master once, while the tile is built; a later price change in the
        // data does not reach the tile.
        tile->properties.pprice =
            data.lookUp(touch::tiles::shop::goods.local.listprice, touch::tiles::shop::goods.local.goodno, goodno);
        // n was raised when the tile was named, so gsobj1 goes into column 0.
        grid->addWidget(tile, 0, n - 1);
    }
    m_slots = new QLabel(this);
    m_slots->setObjectName("gtemp");
    m_slots->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tiles);
    layout->addWidget(m_slots, 1);
    refreshAll();
}

void PickerScreen::refreshAll() {
    for (touch::TileFace* face : facesIn<touch::TileFace>(this))
        face->refreshTile();
    QStringList shown;
    // Unused slots are skipped but the numbers are not closed up: with the first and third slots
    // in use, the lines read 1 and 3. The number is filled in by an arg call of its own because
    // the form with several arguments takes strings only.
    for (size_t i = 0; i < host.gtemp.size(); ++i)
        if (host.gtemp[i].used())
            shown << QString("%1. %2 %3 × %4")
                         .arg(i + 1)
                         .arg(host.gtemp[i].gtempno.trimmed(), host.gtemp[i].gtempname.trimmed(),
                              host.gtemp[i].gtempqty.toString(0));
    m_slots->setText(shown.isEmpty() ? "(尚未選購)" : shown.join('\n'));
}

namespace {

/// The bench's label: the goods, its weight and price and the expiry date, 6 by 4 centimetres.
const char* labelLayout = R"({
  "paper": [60, 40],
  "margins": [0, 0, 0, 0],
  "letterhead": false,
  "size": 10,
  "detail": [
    {"items": [
      {"field": "goodname", "size": 12, "bold": true, "x": 3, "y": 3, "width": 54, "height": 6},
      {"field": "spec", "x": 3, "y": 10, "width": 54, "height": 5},
      {"text": "重量:{weight} {wunit}", "x": 3, "y": 16, "width": 54, "height": 5},
      {"text": "單價:{price}/{wunit}", "x": 3, "y": 21, "width": 54, "height": 5},
      {"text": "有效日期:{expiry}", "x": 3, "y": 26, "width": 54, "height": 5},
      {"field": "goodno", "x": 3, "y": 32, "width": 54, "height": 5}
    ]}
  ]
})";

// The shape of the single row a label is printed from. Each column name must match a "field" or a
// {name} in labelLayout, so a rename has to be made in both. Weight and price are text because
// printLabel formats them itself, and the 10 characters of expiry just hold a date as yyyy/MM/dd.
struct LabelRow : db::Table {
    LabelRow() : Table("label") {}
    db::Text goodno{this, "goodno", 20};
    db::Text goodname{this, "goodname", 40};
    db::Text spec{this, "spec", 40};
    db::Text wunit{this, "wunit", 4};
    db::Text weight{this, "weight", 14};
    db::Text price{this, "price", 14};
    db::Text expiry{this, "expiry", 10};
};
const LabelRow labelRow;

} // namespace

LabelScreen::LabelScreen(db::Database& data, QString file, QWidget* parent)
    : QWidget(parent), host(data), pdfFile(std::move(file)) {
    setObjectName("touchlabel");
    setWindowTitle("標籤列印");
    host.weighing.zqmscomqty = &scale;
    host.getkey6 = QDate::currentDate();
    // The counter rises only when printLabel got as far as writing a label; a print with no goods
    // chosen leaves it alone.
    host.scmdbtn2 = [this] {
        if (printLabel())
            ++printed;
    };
    auto* tiles = new QFrame(this);
    auto* grid = new QGridLayout(tiles);
    const std::vector<std::pair<QString, QString>> goods{{bench::wares::pork, "五花肉"}, {bench::wares::tea, "高山茶"}};
    int n = 0;
    for (const auto& [goodno, name] : goods) {
        auto* tile = new touch::thobjpl(host, tiles);
        tile->setObjectName("thobjpl" + QString::number(++n));
        tile->properties.pgoodno = goodno;
        tile->properties.pgoodname = name;
        // Takes wgprice from the goods master, where the picker's tiles take listprice.
        tile->properties.pprice =
            data.lookUp(touch::tiles::shop::goods.local.wgprice, touch::tiles::shop::goods.local.goodno, goodno);
        tile->properties.pwunit = "斤";
        tile->properties.pshowcolor = 0xE0F0D0;
        grid->addWidget(tile, 0, n - 1);
    }
    auto* print = new QPushButton("列印", this);
    print->setObjectName("scmdbtn2");
    // The comma operator runs the assignment first, so printchotype is already "0" when scmdbtn2
    // is called. The button goes through the host's callback, not straight to printLabel, so that
    // the print is counted too.
    connect(print, &QPushButton::clicked, this, [this] { host.printchotype = "0", host.scmdbtn2(); });
    m_fields = new QLabel(this);
    m_fields->setObjectName("fields");
    m_fields->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    host.focusGetkey1 = [this] { refreshAll(); }; // the focus comes back after every touch
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tiles);
    layout->addWidget(m_fields, 1);
    layout->addWidget(print);
    refreshAll();
}

// Shows the host's fields as they stand. printLabel formats weight, price and date on its own with
// the same patterns, so a change of format has to be made in both places for screen and label to
// agree.
void LabelScreen::refreshAll() {
    for (touch::TileFace* face : facesIn<touch::TileFace>(this))
        face->refreshTile();
    m_fields->setText(QString("貨號:%1\n品名:%2  規格:%3\n重量:%4  單價:%5\n有效日期:%6")
                          .arg(host.getkey1.trimmed(), host.stextbox1.trimmed(), host.stextbox2.trimmed(),
                               host.getkey2.toString(3), host.getkey3.toString(2),
                               host.getkey5.toString("yyyy/MM/dd")));
}

// Turns the host's fields into one row, lays it out by labelLayout and writes the pages to pdfFile
// as PDF. It refreshes first, so the screen shows the same values that are printed. With a blank
// goods number it returns false before the file is touched.
bool LabelScreen::printLabel() {
    refreshAll();
    if (host.getkey1.trimmed().isEmpty())
        return false;
    db::Rows rows{db::Row(labelRow)};
    rows[0]
        .set(labelRow.goodno, host.getkey1.trimmed())
        .set(labelRow.goodname, host.stextbox1.trimmed())
        .set(labelRow.spec, host.stextbox2.trimmed())
        .set(labelRow.wunit, host.stextbox4.trimmed())
        .set(labelRow.weight, host.getkey2.toString(3))
        .set(labelRow.price, host.getkey3.toString(2))
        .set(labelRow.expiry, host.getkey5.toString("yyyy/MM/dd"));
    const report::Layout layout = report::Layout::read(labelLayout, "bench label");
    // The row, the keys it is filled by and the shape given to the report all come from the same
    // labelRow object.
    const report::Document pages = report::layOut(layout, {.rows = rows, .shape = &labelRow});
    os::writeFile(pdfFile, report::toPdf(pages));
    return true;
}

// The tiles here get a number and a name but no price; the weight, unit and price on the screen
// come from the host's fields, which refreshAll reads after each touch.
WeighingScreen::WeighingScreen(db::Database& data, QWidget* parent) : QWidget(parent), host(data) {
    setObjectName("weighing");
    setWindowTitle("秤重");
    host.weighing.zqmscomqty = &scale;
    auto* tiles = new QFrame(this);
    auto* grid = new QGridLayout(tiles);
    int n = 0;
    for (const auto& [goodno, name] :
         std::vector<std::pair<QString, QString>>{{bench::wares::pork, "五花肉"}, {bench::wares::tea, "高山茶"}}) {
        auto* tile = new touch::thobje(host, tiles);
        tile->setObjectName("thobje" + QString::number(++n));
        tile->properties.pgoodno = goodno;
        tile->properties.pgoodname = name;
        grid->addWidget(tile, 0, n - 1);
    }
    m_fields = new QLabel(this);
    m_fields->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    host.focusStextbox4 = [this] { refreshAll(); }; // the focus comes back after every touch
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tiles);
    layout->addWidget(m_fields, 1);
    refreshAll();
}

void WeighingScreen::refreshAll() {
    for (touch::TileFace* face : facesIn<touch::TileFace>(this))
        face->refreshTile();
    // The places are numbered by position on the screen, not by the host's field names, so the
    // order of the arguments is what ties a value to its caption.
    m_fields->setText(QString("貨號:%1  品名:%2\n規格:%3  單位:%4\n重量:%5 %6  單價:%7")
                          .arg(host.fgetkey2.trimmed(), host.getkey4.trimmed(), host.getkey1.trimmed(),
                               host.getkey3.trimmed(), host.getkey6.toString(3), host.getkey5.trimmed(),
                               host.getkey8.toString(2)));
}

LendingScreen::LendingScreen(QWidget* parent) : QWidget(parent) {
    setObjectName("lending");
    setWindowTitle("借還");
    // Cancel or a blank member number returns a Lending without setting done. Otherwise the loan
    // runs 14 days from today and its number is L plus the date, so one made on 5 March 2026 gets
    // L260305 and is due on 19 March.
    lend = [](const touch::tiles::LendingProperties&) {
        SmallWindow window("lendform", "借出");
        QLineEdit* member = window.number();
        if (!window.ask() || member->text().trimmed().isEmpty())
            return touch::tiles::Lending{};
        return touch::tiles::Lending{.done = true,
                                     .ctmno = member->text().trimmed(),
                                     .tradeno = "L" + QDate::currentDate().toString("yyMMdd"),
                                     .bedate = QDate::currentDate().addDays(14)};
    };
    // A window with neither list nor number box, used as a plain yes or no question; the temporary
    // lives until ask has returned.
    takeBack = [](const touch::tiles::LendingProperties&) { return SmallWindow("returnform", "歸還").ask(); };
    auto* grid = new QGridLayout(this);
    // B001 starts without a member and B002 with a member, a trade number and a return date, so
    // the screen opens with one item of each sort.
    const std::vector<touch::tiles::LendingProperties> items{
        {.pgoodno = "B001", .pgoodname = "露營燈", .pgstatus = true, .prgb = "220,240,200"},
        {.pgoodno = "B002",
         .pgoodname = "睡袋",
         .pctmno = "V01",
         .pctmname = "王小姐",
         .ptradeno = "L0001",
         .pbedate = QDate(2026, 12, 31)},
    };
    int n = 0;
    for (const auto& item : items) {
        // The tile is given lambdas that look lend and takeBack up through this at each touch, not
        // copies of them, so replacing either member later also takes effect on tiles already
        // built.
        auto* tile = new touch::mgobj([this](const auto& p) { return lend(p); },
                                      [this](const auto& p) { return takeBack(p); }, this);
        tile->setObjectName("mgobj" + QString::number(++n));
        tile->properties = item;
        // mgobj does not refresh in its constructor, so this call has to come after properties is
        // set or the boxes would stay empty.
        tile->refreshTile();
        grid->addWidget(tile, 0, n - 1);
    }
    // Row 1 holds nothing; letting it take the spare height keeps the tiles at the top.
    grid->setRowStretch(1, 1);
}

} // namespace bench
