// A button whose work a site supplies.
#pragma once

#include <QPushButton>

namespace rt {

/// `udfbtn`: a click runs the script prg/<object name>_click.js.
class UdfButton : public QPushButton {
public:
    explicit UdfButton(const QString& name, QWidget* parent = nullptr);
};

} // namespace rt
