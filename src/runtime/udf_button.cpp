/*
 * Ties a button's click to a script named after the button, and warns when that script is missing
 * or fails.
 */
#include "runtime/udf_button.h"

#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/workstation.h"

namespace rt {

UdfButton::UdfButton(const QString& name, QWidget* parent) : QPushButton("Command1", parent) {
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] {
        // Read at the click, so a later change of the object name changes the script.
        const QString program = objectName() + "_click";
        if (!findFile(scriptPath(program)))
            return warn("程式檔" + program + "未建立,請先建立!");
        try {
            runScript(scriptPath(program));
        } catch (const Error& error) {
            warn(error.message());
        }
    });
}

} // namespace rt
