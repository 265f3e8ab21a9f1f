// `setmark`: the general settings.
#include "admin/screens/groups.h"
#include "admin/screens/settings_form.h"
#include "admin/users.h"
#include "data/eg/counters.h"
#include "data/st/counters.h"
#include "runtime/messages.h"

#include <QColorDialog>

namespace admin {
namespace {

namespace setting = rt::setting;
using ui::Items;

// How much a path box accepts; pathPlaces is only how wide it is drawn.
constexpr int longestPath = 1024;
constexpr int pathPlaces = 36;
// Five names of length 2 from position 177 of string 2 fill it up to 186, and the next setting
// starts at 187. A sixth would run into it.
constexpr int dealerPrices = 5;
// Fields beyond this number start another column: the thirty goods fields take three, the five
// customer fields one.
constexpr int userFieldsPerColumn = 10;

/// Settings of one length that follow each other.
std::vector<rt::Setting> series(rt::Setting first, int count) {
    // `first` is a copy that steps along by its own length: {'2', 177, 2} with a count of 5 gives
    // the positions 177, 179, 181, 183 and 185. A count of 0 gives an empty list.
    std::vector<rt::Setting> all;
    for (; count > 0; --count, first.position += first.length)
        all.push_back(first);
    return all;
}

/// String 1 has room for fourteen of them.
std::vector<rt::Setting> goodsFieldNames() {
    // Fourteen names of length 8 from position 283 end at 394, and 395 already belongs to the
    // numbering page. The other sixteen therefore go on in string 2, at positions 1 to 128.
    std::vector<rt::Setting> names = series({'1', 283, 8}, 14);
    std::ranges::copy(series({'2', 1, 8}, 16), std::back_inserter(names));
    return names;
}

QColor savedColour() {
    // The lowest byte is red: 0x030201 reads as red 1, green 2, blue 3. The writer in colour()
    // packs the bytes in the same order, and the two must change together.
    const int rgb = rt::saved().formColor;
    return {rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF};
}

// The screen with four pages, all built in the constructor. Building them queues the writers;
// general() also sets m_login, which maySave() needs, and m_colour, which the colour's writer
// needs.
class SystemSettings : public SettingsForm {
public:
    explicit SystemSettings(const ui::Opening& opening) : SettingsForm(opening, "系統參數設定處理") {
        arrange(ui::stdpage({{"系統參數設定", {general()}},
                             {"單號設定", {numbering()}},
                             {"操作參數設定", {operation()}},
                             {"自訂欄位設定", {userFields()}}}),
                "系統參數更新完成");
    }

private:
    ui::Item general() {
        // Kept in a member so that maySave() can read the choice before anything is stored and put
        // the focus on it.
        m_login = &choice(setting::rightsControl, "[02]密碼檢查", {"不使用", "啟動密碼"});
        return lines({
            {choice(setting::dateFormat, "[01]日期型態", {"台灣年", "月日年", "年月日", "日月年"})},
            {*m_login},
            {colour("[03]背景顏色")},
            {temporaryFolder("[04]暫存目錄")},
            {digit(setting::quantityDecimals, "[05]數量小數", 0, 4), hint("位(0..4)")},
            {digit(setting::priceDecimals, "[06]單價小數", 0, 4), hint("位(0..4)")},
            {digit(setting::amountDecimals, "[07]總價小數", 0, 4), hint("位(0..4)")},
            {path(&rt::SavedGlobals::backupDisk, "[08]備份磁碟"), hint("[例如 C ]"),
             hint("或一個資料夾,「.」是程式所在處")},
            {path(&rt::SavedGlobals::backupFolder, "　　備份目錄"), hint("[例如 ZQ_BACK ]")},
        });
    }

    ui::Item numbering() {
        // The place in the list is what gets stored: 流水號 is 0, 自訂 is 1. Reordering a list would
        // change the meaning of settings that are already saved.
        const QStringList documents{"流水號", "自訂", "年月日"};
        const QStringList codes{"流水號", "自行輸入", "群組輸入"};
        return numbers({
            {"[01]估價單號", {'1', 201}, documents, {'1', 202}, eg::egseqno.quotno},
            {"[02]合約工程", {'1', 203}, documents, {'1', 204}, eg::egseqno.cont1no},
            {"[03]客戶代號", {'1', 207}, codes, {'1', 208}, st::baseqno.ctmseqno, rt::Setting{'1', 395}},
            {"[04]貨品代號", {'1', 205}, codes, {'1', 206}, st::baseqno.goodseqno, rt::Setting{'1', 396}},
        });
    }

    ui::Item operation() {
        return lines({
            {choice({'2', 176}, "[01]貨品檔有無盤商價", {"無", "有"})},
            dealerPriceNames("[02]盤商價名稱", {'2', 177, 2}),
            {choice({'2', 187}, "[03]統計分析報表金額採", {"未稅", "含稅"})},
            {choice({'2', 188}, "[04]估價單明細單價是否依細項目加總預設", {"否", "是"})},
        });
    }

    Items dealerPriceNames(const QString& caption, rt::Setting first) {
        Items line{slabel(caption)};
        // The label is already in the line when the first box is added, so the size of the line
        // gives the captions (1) to (5).
        for (const rt::Setting name : series(first, dealerPrices))
            line.push_back(text(name, QString("(%1)").arg(line.size())));
        line.push_back(hint("(一個中文字或2個英文字)"));
        return line;
    }

    ui::Item userFields() {
        return ui::row({userFieldBlock("貨   品   自   定", goodsFieldNames(), {'1', 253}),
                        userFieldBlock("客   戶   自   定", series({'2', 135, 8}, 5), {'2', 130})});
    }

    // Names and flags are matched by index: field C12 uses names[11] and flags[11]. Both series
    // must have the same length, which is why the flags are counted from the names.
    ui::Item userFieldBlock(const QString& title, const std::vector<rt::Setting>& names, rt::Setting firstFlag) {
        const int count = static_cast<int>(names.size());
        const std::vector<rt::Setting> flags = series(firstFlag, count);
        Items columns;
        for (int first = 0; first < count; first += userFieldsPerColumn) {
            std::vector<Items> rows{{heading("自定欄位"), heading("名    稱"), heading("顯示")}};
            // min ends the last column at the last field, so five fields give one table of five
            // rows and do not read past the list.
            for (int field = first; field < std::min(count, first + userFieldsPerColumn); ++field)
                rows.push_back({slabel(QString("自定(C%1)").arg(field + 1)), text(names[field]), tick(flags[field])});
            // The empty first cell moves the hint under the names.
            rows.push_back({{}, hint("(英文8位)")});
            columns.push_back(table(rows));
        }
        const ui::Item block = ui::row(columns);
        block.layout->setSpacing(28);
        return ui::group(title, {block, ui::stretch()});
    }

    ui::Box& path(QString rt::SavedGlobals::*global, const QString& caption) {
        // The value is a text of its own in the saved globals rather than a place in a setting
        // string, so it does not go through edits() and brings its own writer and caption.
        ui::Box& box = getkey(caption, ui::Format::text(longestPath)).places(pathPlaces).initially(rt::saved().*global);
        onSave([&box, global] { rt::saved().*global = box.text().trimmed(); });
        names(global, caption);
        return box;
    }

    ui::Box& temporaryFolder(const QString& caption) {
        ui::Box& box = path(&rt::SavedGlobals::tempPath, caption);
        // Queued after the writer from path(), so it works on the text just stored: C:\TEMP
        // becomes C:\TEMP\, while a path that ends in either kind of slash stays as it is. Queued
        // earlier, its change would be overwritten.
        onSave([] {
            if (QString& folder = rt::saved().tempPath; !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
                folder += u'\\';
        });
        return box;
    }

    /// A sample of the colour, and the button that changes it.
    ui::Box& colour(const QString& caption) {
        ui::Box& sample = shown(caption, ui::Format::text(8), [] { return "背 景"; });
        // A cancelled colour dialog returns an invalid colour, and the sample then goes back to
        // the saved one.
        const auto paint = [this, &sample](const QColor& chosen) {
            m_colour = chosen.isValid() ? chosen : savedColour();
            sample.editor()->setStyleSheet("background: " + m_colour.name());
        };
        // Gives m_colour a valid value at once, so that a save without a use of the button writes
        // the saved colour back.
        paint(savedColour());
        onSave([this] { rt::saved().formColor = m_colour.red() | m_colour.green() << 8 | m_colour.blue() << 16; });
        names(caption);
        ui::Button& change =
            button("更改顏色", [this, paint] { paint(QColorDialog::getColor(savedColour(), this, "更改顏色")); });
        sample.layout()->addWidget(&change.compact());
        return sample;
    }

    // Refuses the save when password checking is chosen but nobody could log in afterwards. It
    // asks the control, not the setting, because the writers have not run yet; the database is
    // queried only if the checking is chosen.
    bool maySave() override {
        if (m_login->chosen() != loginOn || someoneCanLogIn(database()))
            return true;
        rt::warn("尚未建立使用者,啟動密碼後將無人能登入;請先到「系統密碼設定」新增使用者");
        focus(*m_login);
        return false;
    }

    // Options count from 1, so this is 啟動密碼, which is stored as '1'.
    static constexpr int loginOn = 2;
    ui::Options* m_login = nullptr;
    QColor m_colour;
};

} // namespace

void declareSystemSettings() {
    ui::registerScreen<SystemSettings>("setmark");
}

} // namespace admin
