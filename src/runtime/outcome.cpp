/*
 * Builds the standard messages for saves and deletes that failed.
 */
#include "runtime/outcome.h"

#include "runtime/settings.h"

namespace rt {

Outcome Outcome::failedWrites(const QString& code) {
    constexpr int codeLength = 11; // the header and ten line views
    // Padding with ones makes "10" into "10111111111", so places without a write read as
    // succeeded; a longer code is not cut.
    return failed(tr("S存檔不成功!請檢查及重新輸入!(", "SSave unsuccessful,please check and re-input!!(") +
                  code.leftJustified(codeLength, u'1') + ")");
}

Outcome Outcome::failedWrites(const std::vector<bool>& written) {
    QString code;
    for (const bool succeeded : written)
        code += succeeded ? u'1' : u'0';
    return failedWrites(code);
}

Outcome Outcome::failedDelete() {
    return failed(tr("S存檔不成功!請重存!", "SSave unsuccessful re-deposit!"));
}

} // namespace rt
