#include "trading/screens/goods.h"

#include "data/eg/codes.h"
#include "data/st/goods.h"
#include "framework/controls/choices.h"
#include "framework/controls/range.h"
#include "framework/families/picklist.h"
#include "framework/grid/grid.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "trading/goods.h"

namespace trading {
namespace {

using namespace ui;
using st::goods;

class GoodsSearchWindow : public FormSet {
public:
    GoodsSearchWindow(FormSet& opener, const QString& name, const GoodsSearchWords& words)
        : FormSet(opener.child(name), "貨品資料查詢選擇", Mode::Edit) {
        QStringList kinds{QString()};
        for (const db::Row& kind : database().rows(db::from(eg::gkind_eg).orderBy({eg::gkind_eg.kindno})))
            kinds << kind[eg::gkind_eg.kindno].trimmed();
        m_maker = &getkey(words.makerCode, Format::text(30));
        m_barcode = &getkey(words.barcode, Format::text(25));
        m_kind = &combo(words.kind, kinds);
        m_name = &getkey(words.name, Format::text(50));
        // The input in use shuts the others until it is emptied again.
        const auto free = [this](const Control* input) {
            return [this, input] {
                const Control* used = inUse();
                return !used || used == input;
            };
        };
        for (Box* box : {m_maker, m_barcode, m_name})
            box->when(free(box));
        m_kind->when(free(m_kind));
        for (Box* box : {m_maker, m_barcode, m_name})
            box->onTyping([this] { refresh(); });
        m_kind->onChange([this] { refresh(); });
        form({fields({{*m_maker}, {*m_barcode}, {*m_kind}, {*m_name}}),
              row({stretch(), sureButton([this] { search(); }), quitButton()})});
    }

private:
    Control* inUse() const {
        for (Control* input : std::initializer_list<Control*>{m_maker, m_barcode, m_kind, m_name})
            if (!input->text().trimmed().isEmpty())
                return input;
        return nullptr;
    }

    void search() {
        const GoodsSearch wanted{
            .makerCode = m_maker->text(), .barcode = m_barcode->text(), .kind = m_kind->text(), .name = m_name->text()};
        const db::Rows found = goodsSearched(database(), wanted);
        if (found.empty())
            return answer({});
        if (found.size() == 1)
            return answer(found.front()[goods.goodno]);
        answer(pickFrom(*this, "lookgetg", found).value_or(QString()));
    }

    Box* m_maker = nullptr;
    Box* m_barcode = nullptr;
    Combo* m_kind = nullptr;
    Box* m_name = nullptr;
};

class BulkPickerWindow : public FormSet {
public:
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
        if (picker.earlierLines) {
            m_source = &opkey("資料選擇方式", {"貨品基本檔", picker.earlierWord}).initially(1);
            m_dates = &pchoice_x(*this, picker.earlierDatesWord, rt::today(), rt::today());
        }
        Button& load = button("資料代入&L", [this, &grid, picker] {
            grid.runTool([this, &picker] {
                db::Rows rows = m_list.rows();
                for (db::Row& row : loaded(picker))
                    rows.push_back(std::move(row));
                m_list.load(std::move(rows));
                m_list.setCurrentIndex(0);
            });
        });
        Button& sure = sureButton([this] {
            m_list.setCurrentIndex(0);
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
    db::Rows loaded(const BulkPicker& picker) {
        if (!m_source || m_source->chosen() == 1)
            return goodsForBulkAdd(database(), m_codes.span(), m_name.text());
        db::Rows rows = picker.earlierLines(database(), m_codes.span(), m_dates->span());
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
    GoodsSearchWindow window(opener, name, words);
    return window.exec().value_or(QString());
}

void pickGoodsInBulk(FormSet& opener, db::Buffer& list, const BulkPicker& picker) {
    BulkPickerWindow window(opener, list, picker);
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
