// What the scenarios share: the sample firm, and ways to go through screens of any kind.
#pragma once

#include "data/catalogs.h"
#include "framework/families/print.h"
#include "platform/db/copier.h"
#include "runtime/maintenance.h"
#include "support/office/office.h"

namespace test {

/// Replaces the data and the company's lines by the sample firm's, and makes it the last day of that firm's year.
inline void loadSampleFirm(Office& office) {
    db::replaceData(office.data(), data::catalogs(), *db::DataSet::inFolder(rt::shippedPath("SMP")));
    office.setToday({2026, 12, 31});
    for (const auto& [name, text] : rt::sampleCompanyLines("SMP\\"))
        *rt::textGlobal(name) = text;
}

inline bool isPrintScreen(const QString& name) {
    return name.startsWith(u'p') && dynamic_cast<ui::PrintWindow*>(ui::create({.name = name}).get());
}

/// All that a search or a print may say when it finds nothing.
inline bool saysThereIsNothing(const QString& message) {
    return Said{"無資料",
                "查無資料",
                "無此資料",
                "查無此資料",
                "無此期間資料",
                "資料不在檔內",
                "此資料不在檔內",
                "工程代號未輸入",
                "查無資料!",
                "無此薪資資料",
                "工程代號未輸入!",
                "請輸入工程代號",
                "報價單號未輸入，請確認",
                "無此查詢資料",
                "查無此銷貨資料",
                "貨品代號未輸入!",
                "查無此工程資料!",
                "此期間內沒有資料"}
        .contains(message);
}

/// Saves the window by F3, which must say just the message, and leaves it.
inline void saveAndLeave(Office& office, Screen screen, const QString& message) {
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{message});
    screen.press("離開");
}

/// Types the rows of a code table into it and saves them.
inline void fillCodeTable(Office& office, const QString& name, const QString& typed) {
    office.run(name, {}, [&](Screen table) { saveAndLeave(office, table.press("修改").type(typed), "存檔完畢!"); });
}

template <class Kind>
std::vector<Kind*> controlsOf(const ui::FormSet& form) {
    std::vector<Kind*> found;
    for (ui::Control* control : form.controls())
        if (auto* ofKind = dynamic_cast<Kind*>(control))
            found.push_back(ofKind);
    return found;
}

} // namespace test
