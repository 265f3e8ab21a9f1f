/*
 * Shows the page setup dialog and keeps a listing of the chosen printer's settings as table rows.
 * On acceptance setprinter builds a Listing, whose constructor fills the rows in three groups, and
 * stores them in results; csResult hands those out. The listing is shared by the whole program and
 * is empty until a dialog has been accepted.
 */
#include "runtime/reports/printer.h"

#include "runtime/settings.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace rt {
namespace {

// The fields attach themselves to the table through the pointer they are given, so their order
// here is the order of the columns.
struct Result : db::Table {
    Result() : Table("csResult") {}
    db::Text src{this, "src", 20};
    db::Text label{this, "name", 40};
    db::Text value{this, "value", 80};
};
// The one table that the rows are made from. It is defined before results, so that it is destroyed
// after them.
const Result result;
db::Rows results;

/// Lists a printer's settings in the units and codes that printer drivers use for them.
class Listing {
public:
    // The page layout is a copy, so changing its units leaves the printer alone. The units must be
    // set before the groups are listed, because margins and paper sizes are read in them.
    explicit Listing(const QPrinter& printer) : m_printer(printer), m_page(printer.pageLayout()) {
        m_page.setUnits(QPageLayout::Millimeter);
        listPage();
        listDevice();
        listNames();
    }

    db::Rows rows;

private:
    void listPage() {
        // Margins stay in hundredths of a millimetre, so 4.23 mm gives 423. The paper sizes are
        // divided to tenths: 210 mm gives 21000 and then 2100.
        const auto hundredths = [](double mm) { return Decimal(qRound(mm * 100)); };
        const QMarginsF least = m_page.minimumMargins(), margins = m_page.margins();
        m_source = "PAGESETUPDLG";
        add("紙張寬", "Paper width", hundredths(m_page.fullRect().width()) / 10);
        add("紙張高", "Paper height", hundredths(m_page.fullRect().height()) / 10);
        add("最小左邊界", "MinMargin left", hundredths(least.left()));
        add("最小上邊界", "MinMargin top", hundredths(least.top()));
        add("最小右邊界", "MinMargin right", hundredths(least.right()));
        add("最小下邊界", "MinMargin bottom", hundredths(least.bottom()));
        add("左邊界", "Margin left", hundredths(margins.left()));
        add("上編界", "Margin top", hundredths(margins.top()));
        add("右編界", "Margin right", hundredths(margins.right()));
        add("下編界", "Margin bottom", hundredths(margins.bottom()));
    }

    /// 0 stands for what Qt does not tell.
    void listDevice() {
        const auto tenths = [](double mm) { return Decimal(qRound(mm * 10)); };
        // The size of the paper itself, which does not turn with the orientation: A4 on its side
        // still has the length 2970 here, whereas the page group gives 2970 as its width.
        const QSizeF paper = m_page.pageSize().size(QPageSize::Millimeter);
        m_source = "DEVMODE";
        add("印表機名稱", "Device name", m_printer.printerName());
        add("紙張名稱", "Form name", m_page.pageSize().name());
        add("驅動程式版本", "Driver version", 0);
        add({}, "DEVMODE structure size", 156);
        add("方向性", "Orientation", m_page.orientation() == QPageLayout::Portrait ? 1 : 2);
        add("頁號", "Paper size", m_page.pageSize().windowsId());
        add("紙張長", "Paper length", tenths(paper.height()));
        add("紙張寬", "Paper width", tenths(paper.width()) / 10);
        add("度量", "Scale", 100);
        add("列印份數", "Copies", m_printer.copyCount());
        add("預設來源", "Default source", static_cast<int>(m_printer.paperSource()));
        add("列印品質", "Print quality", m_printer.resolution());
        add("Y解析度", "Y resolution", m_printer.logicalDpiY());
        add("媒體", "Media type", 0);
        add({}, "Ditherting type", 0);
    }

    void listNames() {
        const QPrinterInfo info(m_printer);
        m_source = "DEVNAMES";
        add("驅動程式", "Device driver name", info.makeAndModel());
        add("印表機名稱", "Device name", m_printer.printerName());
        add("輸出埠", "Output port", info.location());
        add("預設印表機", "The printer is default", info.isDefault() ? 1 : 0);
    }

    // Files the row under m_source, so a group must set that before its first call. Where there is
    // no Chinese caption the English one serves for both languages.
    void add(const QString& chinese, const QString& inEnglish, const Value& value) {
        rows.push_back(
            db::Row(result)
                .set(result.src, m_source)
                .set(result.label, chinese.isEmpty() ? inEnglish : tr(chinese + '(' + inEnglish + ')', inEnglish))
                .set(result.value, value.kind() == Value::Kind::Number ? value.number().toString(2) : value.text()));
    }

    // Held by reference, so the printer must outlive the listing.
    const QPrinter& m_printer;
    QPageLayout m_page;
    QString m_source;
};

} // namespace

void setprinter(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    // Cancelling keeps the listing of the last accepted dialog. The printer itself ends with this
    // function, and the rows are what remains of the choice.
    if (QPageSetupDialog(&printer, parent).exec() == QDialog::Accepted)
        results = Listing(printer).rows;
}

// Gives a reference to the shared rows, so a later accepted dialog changes what a holder of it
// sees.
const db::Rows& csResult() {
    return results;
}

} // namespace rt
