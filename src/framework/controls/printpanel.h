// The buttons of print screens: the report panel `prtseter`, and the plainer output choice `pchoice_p`.
#pragma once

#include "framework/controls/choices.h"
#include "framework/controls/toolbars.h"
#include "runtime/reports/runner.h"

namespace ui {

/// `runbtn`: gathers the screen's rows and hands them, with the request, to the report runner.
using ReportAction = std::function<void(const rt::PrintRequest&)>;

/// `prtseter`. The settings and the screen's rights hide its buttons; a screen may hide more.
class PrintPanel : public ButtonBar {
public:
    PrintPanel(FormSet& form, ReportAction run);

    /// "ex_" and the form set's name unless set.
    void setExportProgram(const QString& name) { m_exportProgram = name; }

    Button& prtbtn;
    Button& prvbtn;
    Button& trsbtn;
    Button& exportbtn;
    Button& prtsetbtn;
    Button& prgsetbtn;
    Button& exitbtn;
    /// Hidden. The one way to the screen's report action; shown by a site script, it previews.
    Button& runbtn;

private:
    void output(rt::Output output);
    void printPages();
    void exit();

    ReportAction m_run;
    QString m_exportProgram;
    QLabel* m_runboy;
};

/// `pchoice_p`: printer, screen or file, with OK, printer set-up and exit.
QWidget& pchoice_p(FormSet& form, ReportAction run);

} // namespace ui
