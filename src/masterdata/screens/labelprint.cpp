// The mailing labels: the print screen, and the window in which their list is checked before printing.
#include "framework/families/print.h"
#include "framework/grid/grid.h"
#include "masterdata/labels.h"
#include "masterdata/screens/groups.h"
#include "runtime/messages.h"

#include <QLineEdit>

namespace masterdata {
namespace {

using st::ctm;
using ui::Cell;

/// `plabbroc`. It answers when the list is to be printed.
class LabelList : public ui::FormSet {
public:
    // The list belongs to the caller and is edited in place, so LabelPrint::run() finds the
    // corrected rows in its own buffer after exec().
    LabelList(const ui::Opening& opening, db::Buffer& list)
        : FormSet(opening, "客戶標籤列印", ui::Mode::Edit), m_list(list) {
        // The list is a buffer of the ctm table, so the number of labels for each customer travels
        // in the credit column. Address codes such as #1 are expanded when the address cell is
        // left.
        ui::Grid& grid =
            xbrowse(*this, list,
                    {Cell("客 戶 代 號", ctm.ctmno).upperCase(),
                     Cell("  客       戶       名       稱", ctm.ctmname).places(30),
                     Cell("列印次數", ctm.credit).places(8).check([this] { return countIsSane(); }),
                     Cell(" 地             址", ctm.addressc)
                         .places(46)
                         .tip(addressCodes)
                         .onLeave([this] { m_list.set(ctm.addressc, expandedAddress(database(), m_list.current())); })
                         .onRightClick([this] { appendAddress(); }),
                     Cell("連絡人", ctm.attention).places(14)});
        form({grid,
              ui::row({remark(*this, addressCodes), ui::stretch(), sureButton([this] { answer({}); }), quitButton()})});
    }

private:
    static constexpr auto addressCodes = "#1公司地址 #2發票地址 #3送貨地址1 #4貨送地址2 #5送貨地址3";

    bool countIsSane() const {
        // A count equal to the limit passes; one more brings the warning and fails the check.
        if (m_list[ctm.credit] <= mostLabelsEach)
            return true;
        rt::warn(QString("列印次數不可超過 %1").arg(mostLabelsEach));
        return false;
    }

    void appendAddress() {
        // Leaving the picker without a choice changes nothing. Otherwise the text is added behind
        // what the cell already holds.
        if (const auto composed = pick("getaddr"))
            m_list.set(ctm.addressc, m_list[ctm.addressc] + composed->trimmed());
        // The house number is typed next, and must not replace the cell.
        if (auto* editor = qobject_cast<QLineEdit*>(focusWidget()))
            editor->end(false);
    }

    db::Buffer& m_list;
};

struct Paper {
    const char* caption;
    const char* layout;
    const char* size;
    // True sends the job to xReport2() with the whole request, false to printLabels() with just
    // its output.
    bool isReport = false;
};
// The order counts: run() uses the chosen number less one as the index, so the fifth option reads
// papers[4], the one report. Captions and sizes are drawn from this array too, which keeps them in
// step.
constexpr std::array papers{
    Paper{"連續標籤紙", "lplabelt", "1排(10.10*3.8)cm, 版面配置(10.10*3.8)cm"},
    Paper{"A4 標籤紙", "lplabelc", "2排(10*3.8cm,前留1.8cm), 版面配置(A4)"},
    Paper{"自定標籤  ", "lplabelm", "1排(11*7.7)cm, 版面配置(11*7.7)cm"},
    Paper{"制式標籤", "lplabelm1", "1排(11*7.4)cm, 版面配置(11*7.4)cm"},
    Paper{"大宗郵件", "rppost2", "A4", true},
};

QStringList ofEachPaper(const char* Paper::*text) {
    QStringList texts;
    for (const Paper& paper : papers)
        texts << paper.*text;
    return texts;
}

/// `plabelc`
class LabelPrint : public ui::PrintWindow {
public:
    explicit LabelPrint(const ui::Opening& opening) : PrintWindow(opening, "郵寄標籤列印處理") {
        m_paper.remarks(ofEachPaper(&Paper::size));
        panel.trsbtn.hide();
        panel.exportbtn.hide();
        arrange();
    }

protected:
    void run(const rt::PrintRequest& request) override {
        const CustomerSelection wanted{
            .codes = m_codes.span(), .address = m_address.text(), .category = m_category.text()};
        // LabelList keeps a reference to this buffer, so it must outlive that window. Quitting the
        // window ends the run without printing.
        db::Buffer list(ctm, labelList(database(), wanted, m_addressKind.chosen()));
        if (!LabelList(child("plabbroc"), list).exec())
            return;

        const Paper& paper = papers.at(m_paper.chosen() - 1);
        // Built after the list window has closed, so counts and addresses changed there reach the
        // labels. If no label results, nothing is sent to the printer.
        const rt::ReportJob job{.layout = paper.layout, .rows = labelsOf(list.rows())};
        if (job.rows.empty())
            return;
        if (paper.isReport)
            rt::xReport2(request, job);
        else
            rt::printLabels(request.output, job);
    }

private:
    // These members are initialised in the order written, once PrintWindow exists, and their
    // controls are made in that order. The constructor body can therefore already use m_paper.
    ui::Range& m_codes = codes("客戶代號 從", "seekctm", ctm.ctmno);
    ui::Box& m_address = text("地        址", ctm.addressc);
    ui::Combo& m_category = choice("類別", customerCategories(database()));
    // run() passes on the number of the chosen option, not its text, so the order of these
    // captions has to fit what labelList() expects.
    ui::Options& m_addressKind = options("地址選擇", {"公司地址", "發票地址", "送貨一  ", "送貨二", "送貨三"});
    ui::Options& m_paper = options("紙張格式", ofEachPaper(&Paper::caption));
};

} // namespace

void declareLabelPrint() {
    ui::registerScreen<LabelPrint>("plabelc");
}

} // namespace masterdata
