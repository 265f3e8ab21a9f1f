// The sales tiles as widgets: one face draws every kind from its `TileLook`, and a touch runs the tile's routine.
//
//     auto* tile = new touch::thobjp(host);
//     tile->properties.pgoodno = "A001";
//     tile->refreshTile();
#pragma once

#include "touch/tiles/entry.h"
#include "touch/tiles/faces.h"

#include <QFrame>

namespace touch {

/// A tile: its properties, drawn by the rule of its kind; a left touch runs `touched`, a right touch `rightTouched`.
class TileFace : public QFrame {
public:
    TileFace(tiles::TileKind kind, const tiles::SalesHost* host, QWidget* parent = nullptr);
    tiles::TileProperties properties;
    const tiles::TileLook& look() const { return m_look; }
    /// The tile's Refresh: takes the host's flags and redraws.
    void refreshTile();
    QSize sizeHint() const override { return {120, 96}; }

protected:
    virtual void touched() = 0;
    virtual void rightTouched() {}
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    tiles::TileKind m_kind;
    const tiles::SalesHost* m_host;
    tiles::TileLook m_look;
};

/// A tile that enters its goods on the open sale by a profile.
class SellingTile : public TileFace {
public:
    SellingTile(tiles::SalesHost& host, tiles::TileKind kind, const tiles::Profile& profile, QWidget* parent = nullptr)
        : TileFace(kind, &host, parent), m_sales(host), m_profile(profile) {}

protected:
    void touched() override { tiles::enter(m_sales, m_profile, properties.pgoodno); }

    tiles::SalesHost& m_sales;
    const tiles::Profile& m_profile;
};

/// The sales tile.
class thobjp : public SellingTile {
public:
    explicit thobjp(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjp, tiles::profiles::thobjp, parent) {}
};
/// Timed goods.
class thobjmt : public SellingTile {
public:
    explicit thobjmt(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjmt, tiles::profiles::thobjmt, parent) {}
};
/// Paired promotions.
class thobjpst : public SellingTile {
public:
    explicit thobjpst(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjpst, tiles::profiles::thobjpst, parent) {}
};
/// The catty-and-tael weighing counter.
class mnobjps : public SellingTile {
public:
    explicit mnobjps(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::mnobjps, tiles::profiles::mnobjps, parent) {}
};
/// Set goods.
class thobjps : public SellingTile {
public:
    explicit thobjps(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjp, tiles::profiles::thobjps, parent) {}
};

/// The goods tile.
class thobj : public SellingTile {
public:
    explicit thobj(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobj, tiles::profiles::thobj, parent) {}
};
/// The goods tile over the server.
class thobjs : public SellingTile {
public:
    explicit thobjs(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjp, tiles::profiles::thobjs, parent) {}
};
/// Foreign currency.
class thobjtax : public SellingTile {
public:
    explicit thobjtax(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjp, tiles::profiles::thobjtax, parent) {}
};
/// Points.
class thobjmp : public SellingTile {
public:
    explicit thobjmp(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjmp, tiles::profiles::thobjmp, parent) {}
};
/// Rental.
class thobjr : public SellingTile {
public:
    explicit thobjr(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjp, tiles::profiles::thobjr, parent) {}
};

/// Process goods.
class thobjpr : public SellingTile {
public:
    explicit thobjpr(tiles::SalesHost& host, QWidget* parent = nullptr)
        : SellingTile(host, tiles::TileKind::thobjp, tiles::profiles::thobjpr, parent) {}
};

/// The goods picker: a touch fills the host's pick buffer, a right touch opens the goods screen.
class gsobj : public TileFace {
public:
    gsobj(tiles::SalesHost& host, std::function<void(const tiles::GoodsScreenOpening&)> goodsScreen,
          QWidget* parent = nullptr)
        : TileFace(tiles::TileKind::gsobj, &host, parent), m_sales(host), m_goodsScreen(std::move(goodsScreen)) {}

protected:
    void touched() override { tiles::pick(m_sales, properties); }
    void rightTouched() override { tiles::openGoodsScreen(properties, m_goodsScreen); }

private:
    tiles::SalesHost& m_sales;
    std::function<void(const tiles::GoodsScreenOpening&)> m_goodsScreen;
};

/// The label screen's tile.
class thobjpl : public TileFace {
public:
    explicit thobjpl(tiles::LabelHost& host, QWidget* parent = nullptr)
        : TileFace(tiles::TileKind::thobjpl, nullptr, parent), m_label(host) {}

protected:
    void touched() override { tiles::fillLabel(m_label, properties); }

private:
    tiles::LabelHost& m_label;
};

/// The weighing screen's tile.
class thobje : public TileFace {
public:
    explicit thobje(tiles::WeighingHost& host, QWidget* parent = nullptr)
        : TileFace(tiles::TileKind::thobjp, &host.weighing, parent), m_weighing(host) {}

protected:
    void touched() override { tiles::weighGoods(m_weighing, properties); }

private:
    tiles::WeighingHost& m_weighing;
};

/// The lending tile: the goods, and while it is out the member and the return date, each under its caption.
class mgobj : public QFrame {
public:
    mgobj(std::function<tiles::Lending(const tiles::LendingProperties&)> lend,
          std::function<bool(const tiles::LendingProperties&)> takeBack, QWidget* parent = nullptr);
    tiles::LendingProperties properties;
    void refreshTile();
    QSize sizeHint() const override { return {180, 110}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<tiles::Lending(const tiles::LendingProperties&)> m_lend;
    std::function<bool(const tiles::LendingProperties&)> m_takeBack;
    std::vector<QWidget*> m_goods;
    std::vector<QWidget*> m_member;
    class QLineEdit* m_boxes[4];
};

} // namespace touch
