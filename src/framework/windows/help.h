// `helpzq`: the user's guide. Each topic is a Markdown file of help/, named by its id and titled by its first line.
// Its argument is the topic to show first, with the heading of a section to show behind a '#'.
#pragma once

#include "framework/form/formset.h"

class QTextBrowser;

namespace ui {

class HelpWindow : public FormSet {
public:
    explicit HelpWindow(const Opening& opening);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextBrowser* m_page;
};

} // namespace ui
