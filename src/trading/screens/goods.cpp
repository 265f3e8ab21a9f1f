/*
 * Finds goods in two ways: a query window that answers one code, and a bulk picker that fills a
 * buffer the caller owns. The search names its result list `lookgetg`, which registerGoodsWindows
 * declares, so the registration has to come before a search that lists its hits. The picker
 * appends what it loads to the caller's buffer and empties it again unless the clerk leaves with
 * OK.
 */
#include "trading/screens/goods.h"

#include "data/eg/codes.h"
#include "data/st/goods.h"
#include "framework/controls/choices.h"
#include "framework/controls/range.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "framework/grid/grid.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "trading/goods.h"

namespace trading {
namespace {

using namespace ui;
using st::goods;

Query goodsSearch(const GoodsSearchWords& words) {
    return {
        .caption = "貨品資料查詢選擇",
        .key = goods.goodno,
        .criteria =
            [words](QueryWindow& ask) {
                QStringList kinds;
                for (const db::Row& kind : ask.database().rows(db::from(eg::gkind_eg).orderBy({eg::gkind_eg.kindno})))
                    kinds << kind[eg::gkind_eg.kindno].trimmed();
                ask.oneAtATime({
                    ask.equal(words.makerCode, goods.sgoodno).takesFirstHit(),
                    ask.equal(words.barcode, goods.gbarcode).takesFirstHit(),
                    ask.oneOf(words.kind, goods.kindno, kinds).orderedBy({goods.goodno}),
                    ask.containing(words.name, goods.goodname, Format::text(50))
                        .orderedBy({goods.goodname, goods.goodno}),
                });
            },
        .list = "lookgetg",
        .noCriterion = "",
        .framed = false,
    };
}

class BulkPickerWindow : public FormSet {
public:
    // The range and the name box are made on this form in the initialiser list, which works
    // because the base FormSet is built before the members.
    BulkPickerWindow(FormSet& opener, db::Buffer& list, const BulkPicker& picker)
        : FormSet(opener.child(picker.name), "貨品基本檔整批代入", Mode::Edit), m_list(list),
          m_codes(pchoice_w(*this, "貨品代號從", "seekgood", goods.goodno)),
          m_name(getkey("貨品名稱", Format::text(40))) {
        const rt::Decimals d = rt::decimals();
        Cells cells{Cell("選擇", bulkGoods.chktype).tick(),
                    Cell("貨品代號", bulkGoods.goodno).readOnly(),
                    Cell("貨品名稱", bulkGoods.goodname).readOnly(),
                    Cell("目前庫存", bulkGoods.quantity).decimals(d.quantity).readOnly(),
                    Cell(picker.quantityWord, bulkGoods.tradeqty).decimals(d.quantity),
                    Cell("單位", bulkGoods.unit).readOnly(),
                    Cell("標準售價", bulkGoods.listprice).decimals(d.price).readOnly()};
        Grid& grid = xbrowse(*this, m_list, std::move(cells)).fixedLines().rowsWanted(14);
        // `m_source` and `m_dates` are set together or stay null together, so a test of `m_source`
        // covers both.
        if (picker.earlierLines) {
            m_source = &opkey("資料選擇方式", {"貨品基本檔", picker.earlierWord}).initially(1);
            m_dates = &pchoice_x(*this, picker.earlierDatesWord, rt::today(), rt::today());
        }
        // The button keeps its own copy of `picker`; the inner handler refers to that copy and not
        // to the constructor's argument.
        Button& load = button("資料代入&L", [this, &grid, picker] {
            grid.runTool([this, &picker] {
                // Rows already in the list stay in front and the new ones go behind them: 3 rows
                // there and 5 found make 8.
                db::Rows rows = m_list.rows();
                for (db::Row& row : loaded(picker))
                    rows.push_back(std::move(row));
                m_list.load(std::move(rows));
                m_list.setCurrentIndex(0);
            });
        });
        Button& sure = sureButton([this] {
            m_list.setCurrentIndex(0);
            // The answer carries no value; that there is one is what pickGoodsInBulk takes as OK.
            answer({});
        });
        Button& quit = button("放棄&Q", [this] {
            m_list.removeAll();
            release();
        });
        quit.key(Qt::Key_Escape);
        // The choice of earlier lines gets a row of its own, so that the window stays narrow.
        Items layout{row({m_codes, m_name, load})};
        if (m_source)
            layout.push_back(row({*m_source, *m_dates, stretch()}));
        layout.push_back(grown(grid));
        layout.push_back(row({stretch(), sure, quit}));
        form(layout);
    }

private:
    // Choice 1, the one set at the start, reads the goods file, as does a picker without earlier
    // lines; the other choice asks `earlierLines`.
    db::Rows loaded(const BulkPicker& picker) {
        if (!m_source || m_source->chosen() == 1)
            return goodsForBulkAdd(database(), m_codes.span(), m_name.text());
        db::Rows rows = picker.earlierLines(database(), m_codes.span(), m_dates->span());
        // `earlierLines` is given codes and dates but no name, so the name is matched here; a
        // blank name keeps every row.
        if (const QString part = m_name.text().trimmed(); !part.isEmpty())
            std::erase_if(rows, [&](const db::Row& row) { return !row[bulkGoods.goodname].contains(part); });
        return rows;
    }

    db::Buffer& m_list;
    Range& m_codes;
    Box& m_name;
    Options* m_source = nullptr;
    Range* m_dates = nullptr;
};

} // namespace

QString searchGoods(FormSet& opener, const QString& name, const GoodsSearchWords& words) {
    QueryWindow window(opener.child(name), goodsSearch(words));
    // No answer becomes an empty string, so a caller tests one case for both a cancelled search
    // and one without a result.
    return window.exec().value_or(QString());
}

void pickGoodsInBulk(FormSet& opener, db::Buffer& list, const BulkPicker& picker) {
    BulkPickerWindow window(opener, list, picker);
    // Covers a window that closes without an answer by another way than the cancel button, so the
    // caller never takes rows that were not confirmed.
    if (!window.exec())
        list.removeAll();
}

void registerGoodsWindows() {
    declare(PickList{.name = "lookgetg",
                     .caption = "貨品資料瀏覽視窗",
                     .cells =
                         [] {
                             return Cells{{"貨品代號", goods.goodno},
                                          {"貨品名稱", goods.goodname},
                                          {"規     格", goods.spec},
                                          {"主供應商", goods.supno},
                                          {"原廠貨號", goods.sgoodno},
                                          {"條碼編號", goods.gbarcode},
                                          Cell("目前庫存", goods.quantity).decimals(rt::decimals().quantity)};
                         },
                     .onQuit = Nothing::Blank});
}

} // namespace trading
