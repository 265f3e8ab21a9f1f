/*
 * Decides in steps whether the program may go on to the login. Each step returns false once the
 * user has seen a message or declined, and a caller must then stop. The steps share the saved
 * settings, which are corrected here where the search path is too short.
 */
#include "shell/startup.h"

#include "framework/form/formset.h"
#include "platform/os/machine.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "shell/settings.h"

namespace shell {
namespace {

constexpr int shortestSearchPath = 12;

void recordVersion() {
    rt::changeSettings([] { rt::saved().oldVersion = rt::programVersion; });
}

} // namespace

bool isSupportedSystem(const QString& system) {
    return system.trimmed().toUpper() <= "WINDOWS 6.02"; // as text, so that 10.00 passes
}

bool prepareWorkstation() {
    if (!hasMarker(marker::anySystem) && !isSupportedSystem(os::systemVersion())) {
        rt::warn("本版本與作業系統有相容性問題,無法使用,必須升級才能使用!");
        return false;
    }
    if (!rt::setting::callerIdMode.is('0'))
        rt::user().extension = rt::setting::extension.trimmed();
    if (rt::saved().searchPath.trimmed().size() < shortestSearchPath)
        rt::saved().searchPath = "data;jpg;prg;rpt;form;upt;lib";
    // The first two characters of the saved value take no part in the comparison.
    if (rt::saved().program.mid(2).trimmed() != rt::programCode) {
        rt::warn("版本不符,無法使用");
        return false;
    }
    return true;
}

bool offerUpdate(const std::function<bool()>& update) {
    if (!rt::setting::skipVersionCheck.is('0') || rt::saved().oldVersion.trimmed() == rt::programVersion)
        return true;
    if (!rt::ask("請確認已先作備份及所有使用者已離線,是否繼續")) {
        rt::inform("請重新確認後再執行本系統!");
        return false;
    }
    // An update that is not completed still lets the program go on, but oldVersion stays as it
    // was, so the question comes back at the next start.
    if (update()) {
        recordVersion();
        rt::inform("版本已更新為" + rt::programVersion);
    }
    return true;
}

bool offeringRestore(const std::function<bool()>& work) {
    try {
        return work();
    } catch (const db::Damaged& damage) {
        if (rt::ask(damage.message() + "\n\n是否現在開啟「資料還原處理」?"))
            ui::create({.name = "preduce", .arguments = {"DAMAGED"}})->exec();
        return false;
    }
}

bool openData() {
    // finishStartUp() gives no verdict of its own: returning normally counts as success, and
    // db::Damaged becomes false.
    return offeringRestore([] { return (rt::finishStartUp(), true); });
}

QString mainWindowTitle() {
    return systemName + " 公司名稱:" + companyName() + "   軟體版本:V" + rt::programVersion;
}

} // namespace shell
