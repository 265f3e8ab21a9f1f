#include "runtime/outcome.h"

#include "runtime/settings.h"

namespace rt {

Outcome Outcome::failedWrites(const QString& code) {
    return failed(tr("S存檔不成功!請檢查及重新輸入!(", "SSave unsuccessful,please check and re-input!!(") + code + ")");
}

Outcome Outcome::failedDelete() {
    return failed(tr("S存檔不成功!請重存!", "SSave unsuccessful re-deposit!"));
}

} // namespace rt
