/*
 * Puts together the bench's ordering and table map screens from the touch buttons and opens the
 * dialogs those buttons ask for. Each screen owns a host with the state, and the widgets are
 * redrawn from it: the touch code reaches the screen through host.windows and the refresh
 * callbacks set in the constructors. Grids must have their size before their buttons are built,
 * and widgets and callbacks must exist before the first fill. The choice dialogs run modally on a
 * host of their own on the stack and hand their result back through the memo or answer the caller
 * passed in.
 */
#include "touchbench/screens.h"

#include "touch/ordering/common.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bench {

namespace {

/// A grid container of `columns` across: buttons 1 to N, and the pager in the last slot.
template <class Button, class PagerClass, class Host>
QWidget* gridOf(Host& host, touch::Grid& grid, int columns, const QString& name, const QString& prefix,
                QWidget* parent) {
    // The buttons keep references to the grid, so host and grid must outlive the container. The
    // container itself belongs to `parent`.
    auto* container = new QFrame(parent);
    container->setObjectName(name);
    container->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(container);
    layout->setSpacing(4);
    // Buttons count from 1 and cells from 0: with five columns, button 6 lands in row 1, column 0.
    // The count is read here, so resizing the grid later adds no buttons.
    for (int n = 1; n <= grid.count(); ++n) {
        auto* button = new Button(host, grid, n, container);
        button->setObjectName(prefix + QString::number(n));
        layout->addWidget(button, (n - 1) / columns, (n - 1) % columns);
    }
    // The pager shares the cell of the last button: with 8 buttons in 4 columns both are in row 1,
    // column 3, and the pager, created later, lies on top. Passing void as PagerClass leaves it
    // out.
    if constexpr (!std::is_same_v<PagerClass, void>) {
        auto* pager = new PagerClass(host, grid.point1, container);
        pager->setObjectName("point1");
        layout->addWidget(pager, (grid.count() - 1) / columns, (grid.count() - 1) % columns);
    }
    return container;
}

/// The touch classes carry no meta-object of their own, so they are told apart by their C++ type.
template <class T>
std::vector<T*> facesIn(QWidget* root) {
    // The search goes through all levels below `root`. The result is a separate list, so a caller
    // may delete faces while walking it, as TableMapScreen::refreshAll does.
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* face = dynamic_cast<T*>(child))
            found.push_back(face);
    return found;
}

// The choice windows are children of their screen, so a refresh of the whole screen also reaches
// the faces of a window that is open.
void refreshFaces(QWidget* root) {
    for (auto* face : facesIn<touch::ButtonFace>(root))
        face->refreshFace();
    for (auto* pager : facesIn<touch::PagerFace>(root))
        pager->refreshFace();
}

QLabel* box(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setMinimumWidth(160);
    return label;
}

} // namespace

OrderingScreen::OrderingScreen(db::Database& data, Layout layout, QWidget* parent) : QWidget(parent), host(data) {
    setObjectName(layout == Layout::Menu ? "ordering" : "tabordering");
    setWindowTitle("點餐作業");
    host.windows = this;
    host.zqmscomqty = &scale;
    // The sizes are set before gridOf runs, since it reads the count and binds the buttons to
    // these very objects.
    host.menuctn = touch::Grid(5);
    host.kindctn = touch::Grid(5);
    host.goodctn = touch::Grid(8);
    // T0001 is the order that the scratch restaurant keeps open at table A2.
    host.order.header.set(touch::outp_v.tradeno, "T0001").set(touch::outp_v.taxrate, 5);
    host.order.header.set(touch::outp_v.sendtype, "內用").set(touch::outp_v.tradedate, QDate::currentDate());
    host.boxes.getkey11 = "三聯";
    host.refresh = [this] { refreshAll(); };

    auto* whole = new QHBoxLayout(this);
    auto* buttons = new QVBoxLayout;
    whole->addLayout(buttons, 3);
    // The layouts use the same three grids differently. In the second one kindctn holds the tabs
    // and menuctn the tastes, placed below the goods instead of on top.
    if (layout == Layout::Menu) {
        buttons->addWidget(gridOf<touch::mmenubtn, touch::pointbtn>(host, host.menuctn, 5, "menuctn", "mbtn", this), 1);
        buttons->addWidget(gridOf<touch::kmenubtn, touch::pointbtn>(host, host.kindctn, 5, "kindctn", "kbtn", this), 1);
        buttons->addWidget(gridOf<touch::gmenubtn, touch::pointbtn>(host, host.goodctn, 4, "goodctn", "gbtn", this), 3);
    } else {
        for (touch::ButtonState& taste : host.menuctn.buttons)
            taste.pselmk = true; // the tastes on the current line show the selection picture
        buttons->addWidget(gridOf<touch::tmenubtn, touch::pointbtnt>(host, host.kindctn, 5, "kindctn", "kbtn", this),
                           1);
        buttons->addWidget(gridOf<touch::tgmenubtn, touch::pointbtnt>(host, host.goodctn, 4, "goodctn", "gbtn", this),
                           3);
        buttons->addWidget(gridOf<touch::tamenubtn, touch::tapointbtn>(host, host.menuctn, 5, "menuctn", "mbtn", this),
                           1);
    }
    auto* side = new QVBoxLayout;
    whole->addLayout(side, 2);
    m_lines = new QTableWidget(0, 5, this);
    m_lines->setObjectName("xbrowse1");
    m_lines->setHorizontalHeaderLabels({"項次", "品名", "數量", "單價", "備註"});
    m_lines->verticalHeader()->hide();
    m_lines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    side->addWidget(m_lines, 1);
    m_boxes = box(this, "totals");
    side->addWidget(m_boxes);
    // `column` counts from 1 and the table widget from 0, hence the minus one.
    host.xbrowse1.focus = [this](int column) {
        m_lines->setFocus();
        // With no rows the grid gets just the keyboard focus, because std::clamp needs an upper
        // bound that is not below the lower. Otherwise the current line is held within the rows: 5
        // with three rows selects row 2.
        if (m_lines->rowCount() > 0)
            m_lines->setCurrentCell(std::clamp(host.order.current(), 0, m_lines->rowCount() - 1), column - 1);
    };
    host.xbrowse1.refresh = [this] { refreshAll(); };
    // Redraws a single grid. Faces are matched by the address of their grid, and pagers by that of
    // its point1, so the argument must be the host's own grid; a copy would match nothing.
    host.refreshGrid = [this](const touch::Grid& grid) {
        for (auto* face : facesIn<touch::ButtonFace>(this))
            if (&face->grid() == &grid)
                face->refreshFace();
        for (auto* pager : facesIn<touch::PagerFace>(this))
            if (&pager->pager() == &grid.point1)
                pager->refreshFace();
    };
    // Comes after the buttons, the line grid and the callbacks, so a refresh during the fill finds
    // all it touches. The refreshAll that follows draws the filled state in any case.
    if (layout == Layout::Menu)
        touch::fillFirstMenus(host);
    else
        touch::fillFirstTabs(host), touch::fillFirstTastes(host);
    refreshAll();
}

// Counts its own runs, including the one from the constructor, and rebuilds the line grid in full
// from host.order.
void OrderingScreen::refreshAll() {
    ++screenRefreshes;
    refreshFaces(this);
    const auto& lines = host.order.lines();
    m_lines->setRowCount(int(lines.size()));
    const touch::Places p = touch::places();
    for (int i = 0; i < int(lines.size()); ++i) {
        const db::Row& line = lines[size_t(i)];
        // The order must follow the five header labels set in the constructor; the alignment below
        // also goes by position, with columns 0, 2 and 3 as the numbers.
        const QStringList cells{line[touch::opitem_v.line_no].toString(1), line[touch::opitem_v.goodname2],
                                line[touch::opitem_v.tradeqty].toString(p.quantity),
                                line[touch::opitem_v.saleprice].toString(p.price), line[touch::opitem_v.rem]};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0 || c == 2 || c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table widget takes ownership of the item and deletes the one that was in the
            // cell before.
            m_lines->setItem(i, c, item);
        }
    }
    // The tax shown is not stored but worked out as total less amount: a stextbox3 of 105 and a
    // getkey6 of 100 show 5.
    const touch::OrderBoxes& b = host.boxes;
    // All texts go into one arg call, which replaces the places in a single pass. With chained
    // calls, a percent sign and digit inside a goods name could be taken for a place.
    m_boxes->setText(QString("金額 %1    稅額 %2    合計 %3\n折讓 %4    件數 %5    筆數 %6\n最後點選 %7 × %8")
                         .arg(b.getkey6.toString(p.amount), (b.stextbox3 - b.getkey6).toString(p.amount),
                              b.stextbox3.toString(p.amount), b.stextbox4.toString(p.amount), b.stextbox5.toString(0),
                              QString::number(b.stextbox8), b.stextbox1, b.stextbox10.toString(0)));
}

namespace {

/// The frame of the choice windows: what the buttons fill, two summary lines, and 確定 and 取消.
class ChoiceWindow : public QDialog {
public:
    // The summary exists from the start, so a refresh callback can write to it, but finish puts it
    // into the layout.
    ChoiceWindow(const QString& name, const QString& title, QWidget* parent) : QDialog(parent) {
        setObjectName(name);
        setWindowTitle(title);
        layout = new QVBoxLayout(this);
        summary = box(this, "stextbox1");
    }
    // Call it once, after the buttons have been added, so that the summary and the answer buttons
    // come below them.
    void finish() {
        layout->addWidget(summary);
        auto* answer = new QDialogButtonBox(this);
        answer->addButton("確定", QDialogButtonBox::AcceptRole);
        answer->addButton("取消", QDialogButtonBox::RejectRole);
        connect(answer, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(answer, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(answer);
        resize(720, 560);
    }
    QVBoxLayout* layout;
    QLabel* summary;
};

} // namespace

// `choice` is declared before `window`, so the window and its buttons, which refer to it, are
// destroyed first. Keep this order; the other two choice windows depend on it as well.
void OrderingScreen::sizeAndSeasoning(const touch::ChoiceOpening& opening, touch::ChoiceMemos& memos) {
    touch::ChoiceHost choice(host, memos, opening);
    choice.menuctn = touch::Grid(4);
    choice.menuctno = touch::Grid(4);
    choice.menuctnoi = touch::Grid(6);
    ChoiceWindow window("tsbomadd1", "份量與調味", this);
    window.layout->addWidget(new QLabel("份量", &window));
    // The sizes have no pager, while the two seasoning grids below have one each. Sizes and
    // seasoning items share a button class and differ in their grid and name prefix.
    window.layout->addWidget(gridOf<touch::gmenubtns, void>(choice, choice.menuctn, 4, "menuctn", "gbtns", &window));
    window.layout->addWidget(new QLabel("調味", &window));
    window.layout->addWidget(
        gridOf<touch::gmenubtno, touch::pointbtns>(choice, choice.menuctno, 4, "menuctno", "gbtno", &window));
    window.layout->addWidget(
        gridOf<touch::gmenubtns, touch::pointbtns>(choice, choice.menuctnoi, 3, "menuctnoi", "gbtnoi", &window));
    window.finish();
    // Captures locals by reference, which holds because exec returns before this method does.
    choice.refresh = [&] {
        refreshFaces(&window);
        window.summary->setText(
            QString("份量 %1  %2    調味 %3  +%4")
                .arg(choice.stextbox1, choice.stextbox3.toString(0), choice.stextbox2, choice.stextbox4.toString(0)));
    };
    touch::openSizeAndSeasoning(choice);
    choice.refresh();
    // Cancelling leaves the other memos as they are, so lRet is what tells the caller whether to
    // use them.
    memos.lRet = window.exec() == QDialog::Accepted;
}

void OrderingScreen::setMeal(const touch::ChoiceOpening& opening, touch::ChoiceMemos& memos) {
    touch::ChoiceHost choice(host, memos, opening);
    choice.menuctnp = touch::Grid(4);
    choice.menuctnpi = touch::Grid(6);
    ChoiceWindow window("tsbomadd2", "套餐內容", this);
    // The field opens with at least 1, but cancelling returns `start` itself: a start of 0 is
    // shown as 1 and comes back as 0.
    choice.quantityWindow = [&window](const QString& form, Decimal start) {
        bool given = false;
        // Its memo entry holds five digits, so the window takes no more.
        const int quantity =
            QInputDialog::getInt(&window, form, "數量", std::max(1, start.toInt()), 1, 99999, 1, &given);
        return given ? Decimal(quantity) : start;
    };
    window.layout->addWidget(
        gridOf<touch::gmenubtnp, touch::pointbtnp>(choice, choice.menuctnp, 4, "menuctnp", "gbtnp", &window));
    window.layout->addWidget(
        gridOf<touch::gmenubtns, touch::pointbtnp>(choice, choice.menuctnpi, 3, "menuctnpi", "gbtnpi", &window));
    window.finish();
    choice.refresh = [&] {
        refreshFaces(&window);
        window.summary->setText(QString("套餐 %1  +%2").arg(choice.stextbox1, choice.stextbox3.toString(0)));
    };
    touch::openSetMeal(choice);
    choice.refresh();
    // There is no lRet here: a cancelled or closed window is reported by emptying both memos and
    // the extra price, so that no half-made choice stays behind.
    if (window.exec() != QDialog::Accepted) {
        memos.lcPmemo.clear();
        memos.lcPmemon.clear();
        memos.lnPaddprice = 0;
    }
}

void OrderingScreen::flavorform(const touch::FlavourOpening& opening, touch::FlavourAnswer& answer) {
    touch::FlavourHost flavours(host.data);
    // Takes over the screen's psqlquery, as this host is built from the database alone and knows
    // nothing of the ordering host.
    flavours.psqlquery = host.psqlquery;
    flavours.pmemo = opening.memo;
    ChoiceWindow window("flavorform", "口味", this);
    auto* grid = new QWidget(&window);
    auto* layout = new QGridLayout(grid);
    // Five rows of seven, without a pager: button 8 starts the second row.
    for (int n = 1; n <= 35; ++n) {
        auto* button = new touch::gflavbtn(flavours, flavours.buttons, n, grid);
        button->setObjectName("gflavbtn" + QString::number(n));
        layout->addWidget(button, (n - 1) / 7, (n - 1) % 7);
    }
    window.layout->addWidget(grid);
    window.finish();
    // Must be set before openFlavours, since this method never calls it itself, unlike the other
    // two choice windows.
    flavours.refresh = [&] {
        refreshFaces(&window);
        window.summary->setText(flavours.stextbox2);
    };
    touch::openFlavours(flavours, opening.menuKey, opening.goodsKey);
    // On cancel `answer` is left untouched, so the caller sees whatever it put there. The final
    // true marks an accepted choice.
    if (window.exec() == QDialog::Accepted)
        answer = {flavours.pmemo, flavours.prem, flavours.paddprice, true};
}

// The kind of buttons is kept in m_buttons because refreshAll creates table buttons later as well
// and must pick the same class.
TableMapScreen::TableMapScreen(db::Database& data, const QString& area, Buttons buttons, QWidget* parent)
    : QWidget(parent), host(data), m_buttons(buttons) {
    setObjectName(buttons == Buttons::Tables ? "tablemap" : "simpletablemap");
    setWindowTitle("桌位圖");
    host.windows = this;
    host.pnowareano = area;
    host.terminalName = "BENCH";
    host.runId = "_BENCHRUN1";
    host._xnowuser = "ADMIN";
    host.refresh = [this] { refreshAll(); };
    auto* layout = new QVBoxLayout(this);
    auto* commands = new QHBoxLayout;
    // The position in this list is the number written to pcmdtype, from 0 for 點餐 to 6 for 結帳併桌.
    // Moving a name changes what its button does.
    const QStringList names{"點餐", "清桌", "保留", "換桌", "拆桌", "併桌", "結帳併桌"};
    for (int command = 0; command < names.size(); ++command) {
        auto* button = new QPushButton(names[command], this);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        // Marks the first command without writing pcmdtype, because setChecked sends no clicked
        // signal; the host's starting value must agree with it.
        button->setChecked(command == 0);
        connect(button, &QPushButton::clicked, this, [this, command] { host.pcmdtype = command; });
        commands->addWidget(button);
    }
    layout->addLayout(commands);
    m_tablectn = new QFrame(this);
    m_tablectn->setObjectName("tablectn");
    m_tablectn->setMinimumSize(560, 320);
    layout->addWidget(m_tablectn, 1);
    // The standard answer of the split window, replaceable from outside. It cuts the table into an
    // upper and a lower half with a gap of 4: at a height of 120 each half is 58 high and the
    // second starts 62 lower, so A2 at top 20 gives A2 at 20 and A2-1 at 82.
    splitPlan = [this](const QString& table, db::Rows& work) {
        const touch::Tstable& t = touch::tablemap::tstable(host.psqlquery);
        const auto mother = std::find_if(host.tablectn.begin(), host.tablectn.end(),
                                         [&](const auto& each) { return each.second.pnowtableno == table; });
        // A table that is not on the map is treated as one of 140 by 120 at the origin.
        const QRectF place = mother == host.tablectn.end() ? QRectF(0, 0, 140, 120) : mother->second.place;
        const QRectF half(place.left(), place.top(), place.width(), place.height() / 2 - 2);
        const std::vector<std::pair<QString, QRectF>> plan{{table, half},
                                                           {table + "-1", half.translated(0, half.height() + 4)}};
        // The rows are appended to `work`, which is not emptied first. Fractions of a place are
        // cut off by the int conversion.
        for (const auto& [number, at] : plan) {
            db::Row row(t);
            row.set(t.tableno, number).set(t.tbleft, Decimal(int(at.left()))).set(t.tbtop, Decimal(int(at.top())));
            row.set(t.tbwidth, Decimal(int(at.width()))).set(t.tbHeight, Decimal(int(at.height())));
            work.push_back(row);
        }
        return true;
    };
    // The drawing fills host.tablectn; the table buttons themselves are first created by the
    // refreshAll that follows.
    if (buttons == Buttons::Tables)
        touch::drawArea(host);
    else
        touch::drawSimpleArea(host);
    refreshAll();
}

// Finds a button by its object name, which tablebtn has to set itself as nothing here does. The
// result is null when there is none, and refreshAll creates the button on that sign.
touch::tablebtn* TableMapScreen::button(int key) const {
    return dynamic_cast<touch::tablebtn*>(m_tablectn->findChild<QWidget*>("Tablebtn" + QString::number(key)));
}

// Brings the buttons in line with host.tablectn: those whose key has gone are deleted, missing
// ones are created, and the ones that stay are kept and redrawn.
void TableMapScreen::refreshAll() {
    for (auto* each : facesIn<touch::tablebtn>(m_tablectn))
        if (!host.tablectn.contains(each->key()))
            delete each;
    for (const auto& [key, state] : host.tablectn) {
        touch::tablebtn* shown = button(key);
        if (!shown) {
            shown = m_buttons == Buttons::Tables ? new touch::tablebtn(host, key, m_tablectn)
                                                 : new touch::zqtablebtn(host, key, m_tablectn);
            // A child added to a parent that is already visible stays hidden until it is shown.
            shown->show();
        }
        shown->refreshFace();
    }
}

// Asks nobody: the argument is ignored and staffCode is returned as the verified person, so a test
// sets that member beforehand.
touch::Verification TableMapScreen::verify(const QString&) {
    return {staffCode, {}};
}

// The opening is recorded before whileOrdering runs, so that hook already finds it as the last
// entry of `opened`.
void TableMapScreen::output4(int, int, const QString& table, const QString&, const QString& area, const QString& staff,
                             bool) {
    opened.push_back({table, area, staff});
    whileOrdering();
}

// Hands over to splitPlan, whose return value becomes the window's answer; a test swaps that
// member to split differently or to refuse.
bool TableMapScreen::sptable(const QString& table, const QString&, int, db::Rows& work) {
    return splitPlan(table, work);
}

} // namespace bench
