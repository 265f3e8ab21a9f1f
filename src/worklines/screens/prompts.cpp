/*
 * Asks short questions in small windows built on the spot. Each function creates its window as a
 * local object, runs it with `exec`, and then reads the answer from its controls or from a
 * variable that a button has set. The controls belong to the window, so answers must be taken out
 * before the function ends.
 */
#include "worklines/screens/prompts.h"

#include "runtime/dialogs.h"
#include "runtime/messages.h"

namespace worklines {

using ui::Format;
using ui::FormSet;
using ui::row;
using ui::stretch;

QString askDetailToFind(FormSet& opener) {
    FormSet window(opener.child("getquotfmt"), "查詢細項視窗", ui::Mode::Edit);
    ui::Box& text = window.getkey("查詢細項", Format::text(120)).places(40);
    window.form({text, row({stretch(), window.closeButton()})});
    window.exec();
    // The text is returned however the window was closed, and is empty when nothing was typed.
    return text.text();
}

std::optional<ImportFile> askImportFile(FormSet& opener) {
    constexpr int longestPath = 1000;
    FormSet window(opener.child("quotin"), "資料匯入視窗", ui::Mode::Edit);
    ui::Options& format = window.opkey("匯入格式", {"Excel", "TXT", "CSV"});
    ui::Box& path = window.getkey("匯入檔案名稱", Format::text(longestPath)).places(50).initially("C:\\TEMP\\");
    const auto browse = [&path] { path.setValue(rt::chooseFile("請選擇欲匯入之資料檔", {}, {}, "開啟")); };
    path.onDoubleClick(browse).with(window.button("瀏覽&B", browse));

    // Set only by a successful press of the import button; leaving the window in another way
    // answers nothing.
    std::optional<ImportFile> chosen;
    ui::Button& import = window.button("匯入&I", [&] {
        // The chosen number is cast directly, so the options above must keep the order of
        // `ImportFile::Format`: Excel, TXT, CSV.
        const ImportFile file{static_cast<ImportFile::Format>(format.chosen()), path.text().trimmed()};
        // Returns without releasing the window, so that the path or the format can be corrected
        // and tried again.
        if (!file.isNamedForItsFormat())
            return rt::inform("所選擇匯入的檔案,與選擇的匯入格式不一致,無法匯入");
        chosen = file;
        window.release();
    });
    window.form(
        {ui::fields({{format}, {path}}), row({stretch(), import.picture("document-import"), window.quitButton()})});
    window.exec();
    return chosen;
}

void showDetail(FormSet& opener, const QString& name, const QString& caption, db::Buffer& lines,
                const db::Text& edname) {
    // Takes over the opener's mode, unlike the two prompts above, which open for editing
    // regardless.
    FormSet window(opener.child(name), caption, opener.mode());
    window.use(lines);
    window.form({window.getkey("細目內容", edname).places(edname.width()), row({stretch(), window.closeButton()})});
    window.exec();
}

} // namespace worklines
