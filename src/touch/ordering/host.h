// The state of an ordering screen as its buttons see it, with no widget in it.
//
// The host screen owns one `OrderingHost` and places the button widgets on its form; a press runs a routine of
// this folder on the host and then the host's refresh redraws every button from its `ButtonState`. The choice
// windows own a `ChoiceHost` and the flavour window a `FlavourHost` in the same way. The names are those by which
// the buttons reach into the host: `menuctn` is the menu grid, `ptsmenuno` the current menu, and so on.
#pragma once

#include "touch/ordering/display.h"
#include "touch/ordering/tables.h"

#include "platform/db/database.h"

#include <QDateTime>

namespace touch {

/// One button of a grid. Colours are RGB numbers as the menu tables keep them (red + 256 green + 65536 blue).
struct ButtonState {
    bool visible = false;
    QString caption;
    int foreColor = 0; ///< of the caption
    int noteColor = 0; ///< the disabled fore colour of the price and note boxes
    int backColor = 0;
    QString fontName;
    int fontSize = 0;
    int specialEffect = 0; ///< 1 sunken

    QString ptsmenuno;
    int ptskno = 0;
    int ptsgno = 0;
    QString pgoodno;
    QString pgoodname;
    Decimal pprice;
    QString ptsgsno; ///< seasoning or set-meal group
    int ppkno = 0;   ///< item line key
    int pmode = 0;   ///< 0 size, 1 seasoning item, 2 set-meal part
    bool pselect = false;
    Decimal pqty;
    QString ptasteno;
    QString pshowname;
    Decimal paddprice;
    bool pimgmk = false;
    bool pselmk = false;

    // The members the button's own Refresh shows: they keep what it set when the grid is filled again.
    QString image1; ///< file of the picture `Image1` (a goods picture), set by the host; drawn anew without one
    bool image1Shown = false;
    bool selimgShown = false; ///< the selection picture `selimg`
};

struct Pager {
    bool visible = false;
    int ppmode = 0; ///< which grid it pages
};

/// A grid of numbered buttons; button n (from 1) is `grid[n]`. The pager `point1` sits on the last slot.
struct Grid {
    Grid() = default;
    explicit Grid(int count) : buttons(size_t(count)) {}
    std::vector<ButtonState> buttons;
    Pager point1;
    int pages = 0; ///< the pages known so far (ptsmpage, ptskpage, ...): up to the one after the last read, if any
    int page = 0;  ///< the current page (ptsmpagen, ptskpagen, ...)

    int count() const { return int(buttons.size()); }
    ButtonState& operator[](int n) { return buttons.at(size_t(n - 1)); }
    const ButtonState& operator[](int n) const { return buttons.at(size_t(n - 1)); }
};

struct DisplayDefaults {
    QString lcFont_Default_name = "Noto Sans CJK TC";
    int lnFont_Default_size = 12;
    QString lcFont_Default_String;
    QString lcFont_Default_mark = "1"; ///< "1" takes the rows' colours and fonts
    int lnTmbtn_default_color = 0xE0F0FF;
    int lnTkbtn_default_color = 0xC0E0FF;
    int lnTgbtn_default_color = 0xFFFFFF;
    int lnTsmbtn_default_color = 0xF0FFF0;
};

/// The open order: a buffer of lines that is never stored here, with one current line or none (past the end).
class OrderBuffer {
public:
    db::Row header{outp_v};

    const db::Rows& lines() const { return m_lines; }
    int size() const { return int(m_lines.size()); }
    db::Row& line(int index) { return m_lines.at(size_t(index)); }
    /// An index from 0; `size()` stands past the last line.
    int current() const { return m_current; }
    bool pastEnd() const { return m_current >= size(); }
    db::Row& currentLine() { return line(m_current); }
    void goTo(int index) { m_current = std::clamp(index, 0, size()); }
    /// To the last line; past the end when there is none.
    void goLast() { m_current = std::max(0, size() - 1); }
    bool goToKey(int pkno);
    /// The new line becomes current.
    void append(db::Row line);
    void removeCurrent();

    /// Raises `imaxno` and gives the new key.
    int drawKey();
    int drawGroup();

private:
    db::Rows m_lines;
    int m_current = 0;
};

/// The order's boxes on the screen.
struct OrderBoxes {
    Decimal getkey6;    ///< amount
    Decimal getkey7;    ///< tax as the clerk keeps it
    QString getkey11;   ///< tax kind: 三聯 adds the tax
    QString stextbox1;  ///< name of the goods last ordered
    Decimal stextbox10; ///< its quantity
    int stextbox8 = 0;  ///< number of order lines
    Decimal stextbox5;  ///< item count
    Decimal stextbox4;  ///< discount total
    Decimal stextbox3;  ///< total with tax
    Decimal stextbox9;  ///< the total quantity of the sales screen
};

/// The order-line grid `xbrowse1`: its active cell, and what the host does when a button gives it the focus.
struct OrderGrid {
    int pactiverow = 1;
    int pactivecol = 1;
    std::function<void(int column)> focus = [](int) {};
    std::function<void()> refresh = [] {};
};

/// What the goods button's touch shares with its choice windows (lRet, lnSizeprice, lcSmemo, ...).
struct ChoiceMemos {
    bool lRet = false;
    Decimal lnSizeprice;
    QString lcSmemo;
    QString lcSmemon;
    QString lcOmemo;
    QString lcOmemon;
    Decimal lnOaddprice;
    QString lcPmemo;
    QString lcPmemon;
    Decimal lnPaddprice;
};

/// How a choice window is opened: its form, place and the goods line's keys.
struct ChoiceOpening {
    QString form; ///< tsbomadd1, mtsbomadd1, tsbomadd2 or mtsbomadd2
    int top = 0;
    int left = 0;
    int kindKey = 0;
    int goodsKey = 0;
    QString menuKey;
    int mode = 1;
    QString seasoningSource; ///< "0" the goods line's own groups, "1" the kind's
};

/// The quantity promotion's offer in the add-on window `getitemg`.
struct AddOnOffer {
    QString promotedName;
    QString companionName;
    QString companionGoodno;
    Decimal companionPrice;
    Decimal promotionPrice;
    Decimal promotionRate;
    Decimal maximum;
    Decimal lnRet_gqty = 1; ///< the quantity, as the window leaves it
    bool lnRet_ok = false;
};

/// The flavour window's answer to the tab goods button (lcTemp_memo, lcTemp_memon, lnTemp_oaddprice, lTastemark).
struct FlavourAnswer {
    QString lcTemp_memo;
    QString lcTemp_memon;
    Decimal lnTemp_oaddprice;
    bool lTastemark = false;
};
struct FlavourOpening {
    int top = 38;
    int left = 98;
    QString menuKey;
    int goodsKey = 0;
    QString memo;
    QString name;
    QString names;
};

/// The windows that the buttons open and that lie outside the library. Each runs modally within the touch.
class OrderingWindows {
public:
    virtual ~OrderingWindows() = default;
    virtual void sizeAndSeasoning(const ChoiceOpening& opening, ChoiceMemos& memos) = 0;
    virtual void setMeal(const ChoiceOpening& opening, ChoiceMemos& memos) = 0;
    /// `shape7`'s Click: the quantity keypad.
    virtual void quantityKeypad() {}
    virtual void getitemg(AddOnOffer&) {}
    /// The rows of one combination promotion with `chkmark` and `selqty`; the user ticks rows.
    virtual void gettsmenui2(db::Rows&) {}
    /// The quantity window `qtyadd`; 0 is cancelled.
    virtual Decimal qtyadd(int /*top*/, int /*left*/, Decimal start) { return start; }
    /// The promotion picker `getpromo`: a promotion number, or blank.
    virtual QString getpromo(const db::Rows& /*offered*/) { return {}; }
    virtual void flavorform(const FlavourOpening&, FlavourAnswer&) {}
};

/// The scale behind `zqmscomqty`. `readweight` gives 0 when it reads nothing.
class Scale {
public:
    virtual ~Scale() = default;
    virtual Decimal readweight(int port) = 0;
};
/// Readings typed in advance or queued by a test; an empty queue reads 0.
class QueuedScale : public Scale {
public:
    std::vector<Decimal> readings;
    std::vector<int> ports; ///< asked, in order
    Decimal readweight(int port) override;
};

struct OrderingHost {
    explicit OrderingHost(db::Database& database) : data(database) {}

    db::Database& data;
    bool psqlquery = false; ///< reads go to the server twins
    QString ptsmenuno;
    int ptskno = 0;
    int ptsgno = 0;
    int pdispport = 1;
    Grid menuctn; ///< menus, or in the tab layout the tastes
    Grid kindctn; ///< kinds, or the menu tabs
    Grid goodctn;
    DisplayDefaults defaults;
    OrderBoxes boxes;
    OrderBuffer order;
    OrderGrid xbrowse1;
    QString lcGnow_omemo; ///< the taste memo of the current line, as the last taste press left it
    bool mobile = false;  ///< _xMobilemark
    QString _xAttachname = "Attach";
    QString _xService = "Service";
    QString _xDiscountname = "Discount";

    OrderingWindows* windows = nullptr;
    Scale* zqmscomqty = nullptr;
    PoleDisplay pole;
    std::optional<SecondScreen> second;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    /// The form set's Refresh: redraws every button.
    std::function<void()> refresh = [] {};
    /// Refreshes the buttons and the pager of one grid one by one, the rest of the screen as it stands. A host
    /// without it is refreshed whole.
    std::function<void(const Grid&)> refreshGrid;
};

/// The size-and-seasoning window or the set-meal window, as its buttons see it. It lives for one goods touch.
struct ChoiceHost {
    ChoiceHost(db::Database& database, ChoiceMemos& touch) : data(database), memos(touch) {}
    /// As the goods button opens the window: the goods line's keys and where its seasoning groups come from.
    ChoiceHost(const OrderingHost& ordering, ChoiceMemos& touch, const ChoiceOpening& opening)
        : data(ordering.data), memos(touch), psqlquery(ordering.psqlquery), ptsmenuno(opening.menuKey),
          ptskno(opening.kindKey), ptsgno(opening.goodsKey), podatatype(opening.seasoningSource),
          defaults(ordering.defaults), mobile(ordering.mobile) {}

    db::Database& data;
    ChoiceMemos& memos;
    bool psqlquery = false;
    QString ptsmenuno;
    int ptskno = 0;
    int ptsgno = 0;
    QString ptsgsno;
    QString podatatype = "0";
    int ptsgxno = 0;
    Grid menuctn;   ///< sizes
    Grid menuctno;  ///< seasoning groups
    Grid menuctnoi; ///< seasoning items
    Grid menuctnp;  ///< set-meal groups
    Grid menuctnpi; ///< set-meal parts
    QString stextbox1;
    QString stextbox2;
    Decimal stextbox3;
    Decimal stextbox4;
    DisplayDefaults defaults;
    bool mobile = false;
    /// `tqtyadd` (or `mtqtyadd`): the quantity entered, from a starting one.
    std::function<Decimal(const QString& form, Decimal start)> quantityWindow = [](const QString&, Decimal s) {
        return s;
    };
    std::function<void()> refresh = [] {};
};

/// The flavour window `flavorform` as its 35 buttons see it.
struct FlavourHost {
    explicit FlavourHost(db::Database& database) : data(database), buttons(35) {}

    db::Database& data;
    bool psqlquery = false;
    QString pnowthno; ///< the flavour set shown
    QString pmemo;
    QString prem;
    Decimal paddprice;
    Grid buttons; ///< gflavbtn1 to gflavbtn35
    QString stextbox2;
    std::function<void()> refresh = [] {};
};

} // namespace touch
