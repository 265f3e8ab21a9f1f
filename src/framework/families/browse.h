// The family of browse windows (`look*brs`): a whole table in an order that the user chooses, with a quick seek.
//
//     ui::declare(Browse{
//         .name = "lookquotbrs",
//         .caption = "估價單資料瀏覽",
//         .rows = db::from(quot).leftJoin(ctm, db::same(ctm.ctmno, quot.ctmno)),
//         .cells = [] { return Cells{{"估價單號", quot.quotno}, {"估價日期", quot.tradedate}, {"業主名稱",
//         ctm.ctmname}}; }, .sorts = {{"估價單號", quot.quotno}, {"估價日期", quot.tradedate}, {"業主名稱",
//         ctm.ctmname}}, .remembers = Remembers::Record,
//     });
//
// It is given the key of the opener's record and answers with the first column, which must be a field.
#pragma once

#include "framework/families/chooser.h"
#include "framework/grid/showgrid.h"

namespace ui {

class BrowseWindow;

/// A choice of the sort box. It highlights the column that shows its field. A date sorts by its text.
struct SortChoice {
    QString caption;
    db::ColumnRef field;
};

/// The row to which the list returns when its order changes.
enum class Remembers {
    Nothing, ///< always the first
    Click,   ///< the one whose key was last clicked
    Record,  ///< at first the opener's, on which the window opens; then the one last clicked or sought
};

struct Browse {
    using Window = BrowseWindow;

    QString name;
    QString caption;
    db::Query rows; ///< in no order; join what is sorted by, and see `lookedUp` for what is only shown
    /// Asked at every opening, so that masks and columns follow the settings and the user's rights.
    std::function<Cells()> cells;
    std::vector<SortChoice> sorts; ///< it opens in the first
    Remembers remembers = Remembers::Nothing;
    Nothing onQuit = Nothing::NoShow; ///< also the answer of OK without a current row
    QString seekCaption = "速        查";
    QString formSet; ///< names the site script where `name` does not: "stdforms"
    /// A double click picks in this many columns from the left; in all when it is not given.
    std::optional<int> pickingColumns;
    bool offersNoSort = false; ///< a blank choice ends the sort box
    /// Further choices of the sort box, after `sorts`, that keep the order as it is and mark no column.
    QStringList keepingOrder;
};

class BrowseWindow : public Chooser {
public:
    BrowseWindow(const Opening& opening, Browse declaration);

private:
    const db::Column& key() const;
    int sortColumn() const;
    void orderBy(const db::Column& field);
    void changeOrder();
    void quickSeek();
    bool seekDate(const QString& text);
    void remember();
    void choose();

    const Browse m_declaration;
    ShowGrid& m_grid;
    Combo& m_sortBox;
    Box& m_seekBox;
    const db::Column* m_order = nullptr;
    std::vector<QDate> m_dates; // those of the list in its order, while that is one that no index gives
    Value m_remembered;
};

} // namespace ui
