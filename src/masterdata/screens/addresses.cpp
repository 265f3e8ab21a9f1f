// The window that composes an address, and the windows that keep the address dictionary.
#include "masterdata/addresses.h"

#include "data/st/references.h"
#include "framework/controls/aids.h"
#include "framework/families/picklist.h"
#include "framework/grid/grid.h"
#include "masterdata/screens/groups.h"
#include "platform/core/big5.h"
#include "runtime/dialogs.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace masterdata {
namespace {

using st::addr;
using ui::Cell;
using ui::row;
using ui::stretch;

// convertList() writes this file and the import window proposes it, so a conversion can be
// followed by an import without choosing a file.
const QString importFile = "oaddr.dbf";
const QString postalListFile = "rall1.dbf";

// One node of the address dictionary as the picker returned it. `number` is the node's serno,
// which serves as the parent when the next level down is picked.
struct Place {
    QString name;
    QString number;
    QString postalCode; ///< at its field's full width
};

// Offers the nodes under `parent`, or the top level when it is empty. The picker answers with one
// text in which name, serno and areano stand side by side at their field widths, and this cuts it
// apart again. A cancelled or blank answer gives nullopt.
std::optional<Place> pickPlace(ui::FormSet& opener, const QString& parent) {
    const auto answer = ui::pickFrom(opener, "seekcity1", placesUnder(parent));
    if (!answer || answer->trimmed().isEmpty())
        return std::nullopt;
    // Positions count from 1. std::exchange hands out the old position and moves on by the field's
    // width: with fields 20 and 6 wide, the three pieces would start at 1, 21 and 27.
    int position = 1;
    const auto next = [&](const db::Text& field) {
        return big5::mid(*answer, std::exchange(position, position + field.width()), field.width());
    };
    // Braces evaluate their elements from left to right, which the shared position relies on. The
    // order must stay that of the picker's text; a constructor call in parentheses would not
    // guarantee it.
    return Place{next(addr.name).trimmed(), next(addr.serno).trimmed(), next(addr.areano)};
}

// Builds an address in one text box, from dictionary picks and from buttons that add a single
// character. A pick narrows the next level through m_city and m_district, and the confirm button
// answers with the text as it then stands.
class AddressComposer : public ui::FormSet {
public:
    explicit AddressComposer(const ui::Opening& opening) : FormSet(opening, "地址輸入法", ui::Mode::Edit) {
        setModal(true);
        form({m_text,
              row({button("縣   市&1", [this] { addLevel({}, &m_city); }).noTabStop(),
                   button("鄉鎮市區&2", [this] { addLevel(m_city, &m_district); }).noTabStop(),
                   button("路 村 街&3", [this] { addLevel(m_district, nullptr); }).noTabStop(), stretch()}),
              ui::group({}, {keys("縣市鄉鎮區村里街路段巷弄號樓室"), keys("一二三四五六七八九十佰仟"),
                             keys("0123456789之零拾萬")}),
              row({stretch(), sureButton([this] { answer(m_text.text()); }), quitButton()})});
    }

private:
    // Makes one button per character of the string, so a key is added by adding its character.
    ui::Item keys(const QString& characters) {
        constexpr QSize keySize{36, 32};
        ui::Items buttons;
        for (const QChar character : characters) {
            // The loop variable is captured by value because the handler runs long after the loop.
            // Trimming first lets the character join the text directly, without blanks between.
            ui::Button& key = button(
                character, [this, character] { ui::continueTyping(m_text, m_text.text().trimmed() + character); });
            key.onlyTabStops().compact().editor()->setFixedSize(keySize);
            buttons.push_back(key);
        }
        buttons.push_back(stretch());
        return row(buttons);
    }

    /// A city or a district is remembered; a road is not, and puts its postal code in front.
    void addLevel(const QString& parent, QString* remembered) {
        const auto place = pickPlace(*this, parent);
        // After a cancelled pick the text stays as it was and typing goes on in the box.
        if (!place)
            return ui::continueTyping(m_text, m_text.text());
        if (remembered)
            *remembered = place->number;
        // A null `remembered` marks the road level. With 台北市中正區 in the box, picking 忠孝東路 with code
        // 100 gives 100, padded to its field's width, then 台北市中正區忠孝東路.
        ui::continueTyping(m_text,
                           (remembered ? QString() : place->postalCode) + m_text.text().trimmed() + place->name);
    }

    // Member initialisers run before the constructor's body, so the box exists when form() places
    // it.
    ui::Box& m_text = getkey({}, ui::Format::text(100));
    QString m_city;
    QString m_district;
};

/// Asks for a table file and works on it. It answers once `work` has succeeded.
class FilePrompt : public ui::FormSet {
public:
    // What tells one file window from another. `work` returns whether it succeeded; on false the
    // window stays open, so the user can try another file.
    struct Job {
        QString caption;
        QString action;
        QString proposedFile;
        QString remark;
        std::function<bool(const QString& file)> work;
    };

    FilePrompt(const ui::Opening& opening, const Job& job) : FormSet(opening, job.caption, ui::Mode::Edit) {
        setModal(true);
        // The box takes up to 1000 characters but shows 50 places. It starts with the proposed
        // file in the program's folder.
        ui::Box& path =
            getkey("全省地址資料檔", ui::Format::text(1000)).places(50).initially(rt::programPath(job.proposedFile));
        const auto browse = [&path] {
            path.setValue(rt::chooseFile("請選擇欲匯入之資料檔", "DBF (*.dbf *.DBF)", {}, "開啟"));
        };
        // `work` is copied into the handler, since `job` is a reference that need not outlive the
        // constructor. A blank path does nothing, and a file that is not found leaves the window
        // open with a warning.
        const auto run = [this, &path, work = job.work] {
            if (path.value().isBlank())
                return;
            const auto file = rt::findFile(path.text().trimmed());
            if (!file)
                rt::warn("找不到檔案");
            else if (work(*file))
                answer(*file);
        };
        form({ui::group({}, {row({ui::grown(path), button("瀏覽", browse).picture("document-open")})}),
              row({slabel(job.remark), stretch(), button(job.action, run).picture("zqrun.bmp"), quitButton()})});
    }
};

/// A note that shows for as long as the work in its scope lasts.
struct Busy {
    explicit Busy(const QString& text) { rt::note(text); }
    // Clearing in the destructor also removes the note when the work ends with an exception.
    ~Busy() { rt::clearNotes(); }
};

// The inner block ends the note before the success message appears. If importPlaces() throws,
// neither the message nor the answer is reached.
bool importDictionary(const QString& file) {
    {
        const Busy busy("匯入資料中");
        importPlaces(rt::database(), file);
    }
    rt::inform("匯入資料成功。");
    return true;
}

bool convertList(const QString& file) {
    const bool converted = convertPostalList(file, rt::programPath(importFile));
    rt::msgbox(converted ? "S地址轉檔處理完成。" : "D錯誤");
    return converted;
}

// The job is captured by value, because the registered factory is called after the caller's
// temporary has gone.
void declareFilePrompt(const QString& name, const FilePrompt::Job& job) {
    ui::registerScreen(name, [job](const ui::Opening& opening) { return std::make_unique<FilePrompt>(opening, job); });
}

// An address node with a tick beside it. The tick exists in the window's rows and steers store();
// the node's own fields come from st::addr.
struct WorkNode : db::Table {
    WorkNode() : Table("work_node", {&addr}) {}
    db::Number tranmk{this, "tranmk", 1}; // 1 when the node is to be written
};
const WorkNode workNode;

// Edits the nodes under one parent. Double-clicking the boxes picks the parent, load() fills the
// grid with its children, the user changes names and codes and ticks rows, and save() writes the
// ticked ones. m_loaded links the steps by enabling the save button.
class DictionaryScreen : public ui::FormSet {
public:
    explicit DictionaryScreen(const ui::Opening& opening) : FormSet(opening, "全省地址維護處理", ui::Mode::Edit) {
        m_cityBox.onDoubleClick([this] {
            // Focus moves on to the district only after a city has been picked.
            if (choose(m_cityBox, {}, m_city))
                focus(m_districtBox);
        });
        // m_city is read at the moment of the click, so the list follows the city picked last.
        m_districtBox.onDoubleClick([this] { choose(m_districtBox, m_city, m_district); });
        ui::Grid& grid = ui::xbrowse(*this, m_nodes,
                                     {Cell("序號", addr.serno).readOnly(),
                                      Cell("上層代號", addr.fatherno).readOnly(),
                                      {"名稱", addr.name},
                                      {"區域號碼", addr.areano},
                                      Cell("更新", workNode.tranmk).tick(),
                                      {"備註", addr.scoop}});
        // The import window answers only after a successful import, and this window then closes. A
        // cancelled import leaves it open.
        const auto import = [this] {
            if (pick("addrtran"))
                release();
        };
        form(
            {row({m_cityBox, m_districtBox, button("代入資料", [this] { load(); }).picture("zqbrowse.bmp"), stretch()}),
             ui::group({}, {slabel("代入資料說明：1.當[縣市][鄉鎮市區]空白,則代入[縣市]。"),
                            slabel("2.當[縣市]有輸入,而[鄉鎮市區]空白,則代入此[縣市]項下的[鄉鎮市區]。"),
                            slabel("3.當[縣市]及[鄉鎮市區]皆有輸入,則代入此[縣市]及[鄉鎮市區]項下的[路村街]。")}),
             grid.rowsWanted(11),
             row({button("匯入地址", import).picture("document-import"),
                  button("地址轉檔", [this] { pick("addrtran2"); }).picture("zqrun.bmp"), stretch(),
                  button("存檔", [this] { save(); }).picture("zqsave.bmp").key(Qt::Key_F3).when([this] {
                      return m_loaded;
                  }),
                  button("離開", [this] { release(); }).picture("zqclose.bmp").named("closebtn").abandonsInput()})});
    }

private:
    // The deepest pick wins. With neither picked the number is empty and load() brings the cities;
    // with a city alone it brings that city's districts, and with a district its roads.
    QString parentNumber() const { return m_district.isEmpty() ? m_city : m_district; }

    // A cancelled pick leaves both the box and the stored number untouched and returns false.
    bool choose(ui::Box& box, const QString& parent, QString& chosen) {
        const auto place = pickPlace(*this, parent);
        if (place) {
            box.setValue(place->name);
            chosen = place->number;
        }
        return place.has_value();
    }

    void load() {
        db::Rows nodes;
        // Each node is widened to a workNode row, which gives the grid its tick column.
        for (const db::Row& node : database().rows(placesUnder(parentNumber())))
            nodes.push_back(db::Row(workNode).fill(node));
        m_nodes.load(std::move(nodes));
        if (m_nodes.empty()) {
            rt::warn("無此期間資料");
            focus(m_cityBox);
            return;
        }
        m_loaded = true;
        refresh();
    }

    // Passes on the ticked rows alone, so edits in a row without a tick are not written. An Error
    // becomes false for save() to report; other exceptions pass through.
    bool store() {
        db::Rows ticked;
        std::ranges::copy_if(m_nodes, std::back_inserter(ticked),
                             [](const db::Row& node) { return node[workNode.tranmk] != 0; });
        const Busy busy("存檔中,請稍候!!!!");
        try {
            savePlaces(database(), parentNumber(), ticked);
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    void save() {
        m_loaded = false;
        if (!store()) {
            rt::inform("存檔不成功,請重存!");
            if (!m_nodes.empty())
                m_nodes.setCurrentIndex(0);
        } else if (rt::ask("存檔完成,是否繼續")) {
            // Going on empties the grid and returns to the city box, so the next step is a new
            // load.
            m_nodes.load({});
            focus(m_cityBox);
        } else {
            release();
        }
        refresh();
    }

    db::Buffer m_nodes{workNode};
    ui::Box& m_cityBox = getkey("縣  市", ui::Format::of(addr.name));
    ui::Box& m_districtBox = getkey("鄉鎮市區", ui::Format::of(addr.name));
    QString m_city; // the numbers of the nodes picked; typing in their boxes does not change them
    QString m_district;
    // Set by load() once there are rows and cleared at the start of save().
    bool m_loaded = false;
};

} // namespace

// DictionaryScreen opens the two file windows by the names "addrtran" and "addrtran2", so a rename
// must be made in both places.
void declareAddresses() {
    ui::registerScreen<AddressComposer>("getaddr");
    ui::registerScreen<DictionaryScreen>("addredit");
    declareFilePrompt(
        "addrtran",
        {.caption = "全省地址匯入系統", .action = "匯入資料", .proposedFile = importFile, .work = importDictionary});
    declareFilePrompt("addrtran2", {.caption = "全省地址轉檔處理",
                                    .action = "地址轉檔",
                                    .proposedFile = postalListFile,
                                    .remark = "*此處理可產生全省地址匯入所需的檔案",
                                    .work = convertList});
}

} // namespace masterdata
