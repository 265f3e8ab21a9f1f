// The ordering buttons as widgets: each draws its `ButtonState` and runs its routine when touched.
//
//     auto* button = new gmenubtn(host, host.goodctn, 3);   // gbtn3 of the goods grid
#pragma once

#include "touch/ordering/choices.h"
#include "touch/ordering/goods.h"

#include <QFrame>
#include <QPushButton>

namespace touch {

/// A touch button over button `n` of a grid. The touch surface covers it; the press runs `touched`.
class ButtonFace : public QFrame {
public:
    ButtonFace(Grid& grid, int n, QWidget* parent = nullptr);
    const ButtonState& state() const { return m_grid[m_n]; }
    int number() const { return m_n; }
    /// Shows or hides the button and repaints it from its state.
    void refreshFace();
    QSize sizeHint() const override { return {110, 72}; }

protected:
    virtual void touched() = 0;
    /// The price text under the caption.
    virtual QString priceLine() const { return {}; }
    virtual bool showsCheck() const { return false; }
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    Grid& m_grid;
    int m_n;
};

#define TOUCH_BUTTON(name, Host)                                                                                       \
    class name : public ButtonFace {                                                                                   \
    public:                                                                                                            \
        name(Host& host, Grid& grid, int n, QWidget* parent = nullptr) : ButtonFace(grid, n, parent), m_host(host) {   \
            setObjectName(#name);                                                                                      \
        }                                                                                                              \
                                                                                                                       \
    protected:                                                                                                         \
        void touched() override;                                                                                       \
        QString priceLine() const override;                                                                            \
        bool showsCheck() const override;                                                                              \
        Host& m_host;                                                                                                  \
    };

TOUCH_BUTTON(mmenubtn, OrderingHost)  // a menu
TOUCH_BUTTON(kmenubtn, OrderingHost)  // a kind of the menu
TOUCH_BUTTON(tmenubtn, OrderingHost)  // a menu tab
TOUCH_BUTTON(gmenubtn, OrderingHost)  // a goods line of the kind
TOUCH_BUTTON(tgmenubtn, OrderingHost) // a goods line of the tab
TOUCH_BUTTON(tamenubtn, OrderingHost) // a taste for the current line
TOUCH_BUTTON(gmenubtns, ChoiceHost)   // a size, seasoning item or set-meal part, by its mode
TOUCH_BUTTON(gmenubtno, ChoiceHost)   // a seasoning group
TOUCH_BUTTON(gmenubtnp, ChoiceHost)   // a set-meal group
TOUCH_BUTTON(gflavbtn, FlavourHost)   // a flavour
#undef TOUCH_BUTTON

/// A pager in the last slot of its grid: `backbtn` 上頁 and `nextbtn` 下頁, with pictures of their own.
class PagerFace : public QFrame {
public:
    PagerFace(Pager& pager, QWidget* parent = nullptr);
    void refreshFace();
    QPushButton* backbtn;
    QPushButton* nextbtn;

protected:
    virtual void page(PageStep step) = 0;
    virtual bool english() const { return false; }
    Pager& m_pager;
};

#define TOUCH_PAGER(name, Host, English)                                                                               \
    class name : public PagerFace {                                                                                    \
    public:                                                                                                            \
        name(Host& host, Pager& pager, QWidget* parent = nullptr) : PagerFace(pager, parent), m_host(host) {           \
            setObjectName(#name);                                                                                      \
            refreshFace();                                                                                             \
        }                                                                                                              \
                                                                                                                       \
    protected:                                                                                                         \
        void page(PageStep step) override;                                                                             \
        bool english() const override { return English; }                                                              \
        Host& m_host;                                                                                                  \
    };

TOUCH_PAGER(pointbtn, OrderingHost, false)  // the menus, kinds and goods
TOUCH_PAGER(pointbtnt, OrderingHost, true)  // the menu tabs and tab goods
TOUCH_PAGER(pointbtns, ChoiceHost, false)   // the seasoning groups and items
TOUCH_PAGER(pointbtnp, ChoiceHost, false)   // the set-meal groups and parts
TOUCH_PAGER(tapointbtn, OrderingHost, true) // the tastes
#undef TOUCH_PAGER

/// A QColor of an RGB number as the tables keep it.
QColor colourOf(int rgb);
/// The pictures that the pagers and table buttons name: the site's jpg/ file when there is one, else drawn here.
QPixmap picture(const QString& name, QSize size);

} // namespace touch
