// `helpzq`: the user's guide. Each topic is a Markdown file of help/, named by its id and titled by its first line.
#pragma once

#include "framework/form/formset.h"

namespace ui {

class HelpWindow : public FormSet {
public:
    explicit HelpWindow(const Opening& opening);
};

} // namespace ui
