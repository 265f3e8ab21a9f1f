// The ordering buttons as widgets: each draws its `ButtonState` and runs its routine when touched.
//
//     auto* button = new gmenubtn(host, host.goodctn, 3);   // gbtn3 of the goods grid
#pragma once

#include "touch/ordering/choices.h"
#include "touch/ordering/common.h"
#include "touch/ordering/goods.h"

#include <QFrame>
#include <QPushButton>

namespace touch {

/// A touch button over button `n` of a grid. The touch surface covers it; the press runs `touched`.
class ButtonFace : public QFrame {
public:
    ButtonFace(Grid& grid, int n, QWidget* parent = nullptr);
    const ButtonState& state() const { return m_grid[m_n]; }
    const Grid& grid() const { return m_grid; }
    int number() const { return m_n; }
    /// Shows or hides the button and repaints it from its state.
    void refreshFace();
    QSize sizeHint() const override { return {110, 72}; }

protected:
    virtual void touched() = 0;
    /// The price text under the caption.
    virtual QString priceLine() const { return {}; }
    virtual bool showsCheck() const { return false; }
    /// English screens draw this button's texts in Arial.
    virtual bool arialInEnglish() const { return false; }
    /// A touch on the caption itself only sinks the button (a taste).
    virtual bool captionOnlySinks() const { return false; }
    /// One of its grid is chosen at a time, as the menus, kinds, tabs and groups are: a touch anywhere on it, its
    /// caption too, presses it, and it alone of its grid shows sunken.
    virtual bool choosesOne() const { return false; }
    /// The button's own Refresh of what its state does not draw directly: its pictures `Image1` and `selimg`, and
    /// for a taste its sunken look.
    virtual void refreshPictures(ButtonState&) {}
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    Grid& m_grid;
    int m_n;
    QRect m_caption; ///< where the caption's text was drawn
};

/// A button of a host of kind `Host`.
template <class Host>
class HostedFace : public ButtonFace {
public:
    HostedFace(Host& host, Grid& grid, int n, QWidget* parent = nullptr) : ButtonFace(grid, n, parent), m_host(host) {}

protected:
    Host& m_host;
};

/// A menu: its kinds and the goods of the first.
class mmenubtn : public HostedFace<OrderingHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { pressMenu(m_host, state()); }
    bool choosesOne() const override { return true; }
};

/// A kind of the menu: its goods.
class kmenubtn : public HostedFace<OrderingHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { pressKind(m_host, state()); }
    bool choosesOne() const override { return true; }
};

/// A menu tab: its goods.
class tmenubtn : public HostedFace<OrderingHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { pressTab(m_host, state()); }
    bool choosesOne() const override { return true; }
    bool arialInEnglish() const override { return true; }
    void refreshPictures(ButtonState& s) override { s.image1Shown = s.image1Shown || s.pimgmk; }
};

/// A goods line of the kind: a line of the order.
class gmenubtn : public HostedFace<OrderingHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { touchGoods(m_host, state()); }
    QString priceLine() const override { return priceText(state().pprice); }
};

/// A goods line of the tab.
class tgmenubtn : public HostedFace<OrderingHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { touchTabGoods(m_host, state()); }
    QString priceLine() const override { return priceText(state().pprice); }
    bool arialInEnglish() const override { return true; }
    void refreshPictures(ButtonState& s) override { s.image1Shown = s.image1Shown || s.pimgmk; }
};

/// A taste, put on or taken off the current line.
class tamenubtn : public HostedFace<OrderingHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { touchTaste(m_host, m_n); }
    QString priceLine() const override { return addOnText(state().paddprice); }
    bool captionOnlySinks() const override { return true; }
    bool arialInEnglish() const override { return true; }
    /// Sunken exactly while picked; `selimg` follows the pick only on a button that asks for it, otherwise it stays
    /// as it was.
    void refreshPictures(ButtonState& s) override {
        s.specialEffect = s.pselect ? 1 : 0;
        if (s.pselmk)
            s.selimgShown = s.pselect;
        s.image1Shown = s.image1Shown || s.pimgmk;
    }
};

/// A size, seasoning item or set-meal part, by its mode.
class gmenubtns : public HostedFace<ChoiceHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override;
    QString priceLine() const override;
    bool showsCheck() const override { return true; }
};

/// A seasoning group: its items.
class gmenubtno : public HostedFace<ChoiceHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { pressSeasoningGroup(m_host, state()); }
    bool choosesOne() const override { return true; }
};

/// A set-meal group: its parts.
class gmenubtnp : public HostedFace<ChoiceHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { pressSetMealGroup(m_host, state()); }
    bool choosesOne() const override { return true; }
};

/// A flavour of the flavour window.
class gflavbtn : public HostedFace<FlavourHost> {
public:
    using HostedFace::HostedFace;

protected:
    void touched() override { pickFlavour(m_host, m_n); }
    QString priceLine() const override { return addOnText(state().paddprice); }
    bool arialInEnglish() const override { return true; }
    void refreshPictures(ButtonState& s) override { s.selimgShown = s.pselect; }
};

/// A pager in the last slot of its grid: `backbtn` 上頁 and `nextbtn` 下頁, with pictures of their own.
class PagerFace : public QFrame {
public:
    PagerFace(Pager& pager, QWidget* parent = nullptr);
    void refreshFace();
    const Pager& pager() const { return m_pager; }
    QPushButton* backbtn;
    QPushButton* nextbtn;

protected:
    virtual void page(PageStep step) = 0;
    virtual bool english() const { return false; }
    Pager& m_pager;
};

template <class Host>
class HostedPager : public PagerFace {
public:
    HostedPager(Host& host, Pager& pager, QWidget* parent = nullptr) : PagerFace(pager, parent), m_host(host) {
        refreshFace();
    }

protected:
    Host& m_host;
};

/// The menus (`ppmode` 1), kinds (2) and goods (3).
class pointbtn : public HostedPager<OrderingHost> {
public:
    using HostedPager::HostedPager;

protected:
    void page(PageStep step) override { pageMenus(m_host, m_pager.ppmode, step); }
};

/// The menu tabs (1) and tab goods (2); PgUp and PgDn on English screens.
class pointbtnt : public HostedPager<OrderingHost> {
public:
    using HostedPager::HostedPager;

protected:
    void page(PageStep step) override { pageTabs(m_host, m_pager.ppmode, step); }
    bool english() const override { return true; }
};

/// The seasoning groups (2) and items (3).
class pointbtns : public HostedPager<ChoiceHost> {
public:
    using HostedPager::HostedPager;

protected:
    void page(PageStep step) override { pageSeasonings(m_host, m_pager.ppmode, step); }
};

/// The set-meal groups (2) and parts (3).
class pointbtnp : public HostedPager<ChoiceHost> {
public:
    using HostedPager::HostedPager;

protected:
    void page(PageStep step) override { pageSetMeal(m_host, m_pager.ppmode, step); }
};

/// The tastes.
class tapointbtn : public HostedPager<OrderingHost> {
public:
    using HostedPager::HostedPager;

protected:
    void page(PageStep step) override { pageTastes(m_host, step); }
    bool english() const override { return true; }
};

/// A QColor of an RGB number as the tables keep it.
QColor colourOf(int rgb);
/// The pictures that the pagers, buttons and table buttons name: the site's jpg/ file when there is one, else drawn
/// here. A full path (a goods picture) is taken as it stands.
QPixmap picture(const QString& name, QSize size);

} // namespace touch
