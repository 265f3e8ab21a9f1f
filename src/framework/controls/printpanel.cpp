/*
 * Builds the buttons from which a print screen starts its report. In PrintPanel the output buttons
 * go through output(), which shows a running sign and hands a print request to the screen's
 * ReportAction; printPages() asks for a page range first and calls the same action directly.
 * pchoice_p() is the plainer form, where one OK button sends whichever output is chosen at that
 * moment.
 */
#include "framework/controls/printpanel.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"
#include "runtime/messages.h"
#include "runtime/reports/page_range.h"
#include "runtime/reports/printer.h"
#include "runtime/settings.h"

#include <QBoxLayout>
#include <QScopeGuard>

namespace ui {
namespace {

constexpr rt::Setting exporting{'1', 108}; ///< '!' hides the export button

/// The characters of the rights string, as the report panel reads them.
enum PanelRight { MayPrint = 2, MayPreview, MayConvert, MaySetUp, MayExport, MayAdjust };

// Appends the access key to the caption in either language: "Print" with 'W' becomes "Print&W".
QString caption(const QString& chinese, const QString& english, char accessKey) {
    return rt::tr(chinese, english) + u'&' + QChar(accessKey);
}

} // namespace

PrintPanel::PrintPanel(FormSet& form, ReportAction run)
    : ButtonBar(form, "prtseter1"),
      prtbtn(add("prtbtn", caption("印表列印", "Print", 'W'),
                 rt::tr("按左鍵列印至印表機,按右鍵可選擇列印頁數",
                        "Press the left button to print to a printer, right-click to select print pages"),
                 "zqprinter.bmp")),
      prvbtn(add("prvbtn", caption("螢幕預視", "Preview", 'V'), {}, "zqprtview.bmp")),
      trsbtn(add("trsbtn", caption("報表轉檔", "Convert", 'T'), {}, "zqfile.bmp")),
      exportbtn(add("exportbtn", caption("資料匯出", "DataExprot", 'E'), {}, "zqexport.bmp")),
      prtsetbtn(add("prtsetbtn", caption("印表機設定", "Print Set", 'X'), {}, "zqsetprt.bmp")),
      prgsetbtn(add("prgsetbtn", caption("程式調整", "Modify", 'G'), {}, "zqsetprg.bmp")),
      exitbtn(add("exitbtn", caption("結束離開", "Exit", 'H'), {}, "zqexit.bmp")),
      runbtn(add("runbtn", QStringLiteral("執行程序"), {}, {})), m_run(std::move(run)),
      m_exportProgram("ex_" + form.name()), m_runboy(new QLabel(this)) {
    // The setting is read once, when the panel is built, so a later change does not show until the
    // screen is opened anew.
    exportbtn.shownIf(!exporting.is('!'));
    prgsetbtn.shownIf(!rt::setting::noAdjusting.is('1')).when([this] { return m_form.canAdjust(); });

    // A left click prints without a page range; a right click asks for one.
    prtbtn.right(MayPrint).onRightClick([this] { printPages(); }).setAction([this] { output(rt::Output::Printer); });
    prvbtn.right(MayPreview).setAction([this] { output(rt::Output::Preview); });
    trsbtn.right(MayConvert).setAction([this] { output(rt::Output::Convert); });
    exportbtn.right(MayExport).setAction([this] { output(rt::Output::Export); });
    prtsetbtn.right(MaySetUp).onRightClick([this] { rt::choosePrinter(&m_form); }).setAction([this] {
        rt::setUpPrinter(&m_form);
    });
    prgsetbtn.right(MayAdjust).setAction([this] { m_form.adjust(); });
    exitbtn.abandonsInput().setAction([this] { exit(); });
    runbtn.noTabStop().shownIf(false).setAction([this] { output(rt::Output::Preview); });

    m_runboy->setObjectName("runboy");
    m_runboy->setPixmap(picture("zqrun.gif").pixmap(24));
    QSizePolicy keepsItsRoom = m_runboy->sizePolicy();
    // The hidden sign keeps its place in the layout, so the buttons do not shift when it comes and
    // goes.
    keepsItsRoom.setRetainSizeWhenHidden(true);
    m_runboy->setSizePolicy(keepsItsRoom);
    m_runboy->hide();
    layout()->addWidget(m_runboy);
}

void PrintPanel::output(rt::Output output) {
    m_runboy->show();
    // Hides the sign even when the report action throws. The QPointer is needed because the action
    // may close the screen, and the label with it.
    const auto done = qScopeGuard([runboy = QPointer(m_runboy)] {
        if (runboy)
            runboy->hide();
    });
    // Gives the sign a chance to appear before the report occupies the thread.
    rt::keepPainting();
    // The export program is named only for an export; the other outputs get an empty name.
    m_run({.output = output, .exportProgram = output == rt::Output::Export ? m_exportProgram : QString()});
}

void PrintPanel::printPages() {
    // When no range comes back, nothing is printed.
    if (const auto pages = rt::askPageRange(&m_form))
        m_run({.output = rt::Output::Printer, .pages = *pages});
}

void PrintPanel::exit() {
    m_form.log(rt::tr("離開列印", "Quit print"), "exitbtn");
    m_form.release();
}

QWidget& pchoice_p(FormSet& form, ReportAction run) {
    // The position in this list is cast to rt::Output and back, so the entries must stand in the
    // order of that enum's values.
    Options& devset = form.opkey("輸出方式", QStringList{"印表機", "螢光幕", "檔  案"}).named("devset").alwaysOpen();
    devset.initially(static_cast<int>(rt::Output::Preview));
    // The choice is read at the press, not when the panel is built.
    const auto go = [&devset, run = std::move(run)] { run({.output = static_cast<rt::Output>(devset.chosen())}); };

    auto* panel = new QWidget(&form);
    panel->setObjectName("pchoice_p1");
    panel->setLayout(row({devset, stretch(), form.button("確 定", go).named("goprnbtn"),
                          form.button("設 定", [&form] { rt::setUpPrinter(&form); }).named("prnsetbtn"),
                          form.button("結 束", [&form] { form.release(); }).named("exitbtn").abandonsInput()})
                         .layout);
    panel->layout()->setContentsMargins({});
    return *panel;
}

} // namespace ui
