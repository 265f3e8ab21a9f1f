/*
 * Packs, empties and rebuilds the tables of one database from an administrator's panel. The text
 * of the path box steers both buttons: maintain() runs it as a command after '@' or leaves it to
 * maintainTables(), and updateStructure() takes it as the place the rows come from. Both jobs on
 * the tables pass through runAlone(), which refuses when pcheckdbf() finds one of the tables open,
 * takes exclusive use of the database, and closes the form set after success.
 */
#include "framework/controls/maintenance.h"

#include "data/catalogs.h"
#include "framework/form/backdrop.h"
#include "framework/form/look.h"
#include "platform/db/copier.h"
#include "runtime/maintenance.h"
#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"

#include <QProgressBar>
#include <QToolButton>

namespace ui {
namespace {

constexpr int answerWidth = 64;
constexpr QSize pictureSize{48, 48};

/// Keeps the copier from the other databases' tables that a source holds too.
class ListedOnly : public db::DataSet {
public:
    // Lists the source's own tables, not the catalog's, in the catalog's order; a table that the
    // source lacks is skipped.
    ListedOnly(std::unique_ptr<db::DataSet> whole, const db::Catalog& catalog) : m_whole(std::move(whole)) {
        for (const db::Table* listed : catalog.tables) {
            if (const db::Table* found = m_whole->findTable(listed->name()))
                m_tables.push_back(found);
        }
    }

    const rt::Tables& tables() const override { return m_tables; }
    void read(const db::Table& table, const PageReader& eachPage) override { m_whole->read(table, eachPage); }
    const db::Location* location() const override { return m_whole->location(); }

private:
    std::unique_ptr<db::DataSet> m_whole;
    rt::Tables m_tables;
};

} // namespace

FormSet* otherScreenAtWork(const FormSet& asking) {
    for (FormSet* screen : openScreens()) {
        if (screen != &asking && !isBackdrop(*screen))
            return screen;
    }
    return nullptr;
}

// Needs at least one line, because the first is taken as the heading and styled apart from the
// rest.
Item warningBox(FormSet& form, QWidget& leftPicture, const QStringList& lines) {
    Items labels;
    for (const QString& line : lines)
        labels.emplace_back(form.slabel(line));
    labels.front().widget->setStyleSheet("color: #b3261e; font-weight: bold; font-size: 18px");
    return group({}, {row({leftPicture, stretch(), column(labels), stretch(), ornament("zqstop.gif")})});
}

QWidget& ornament(const QString& name) {
    auto* label = new QLabel;
    label->setPixmap(picture(name).pixmap(pictureSize));
    return *label;
}

// Without `pTablelist` both action buttons must be given other work, since calling an empty
// std::function throws std::bad_function_call.
MaintenancePanel::MaintenancePanel(FormSet& form, std::function<const db::Catalog&()> pTablelist)
    : QWidget(&form), path(form.getkey(rt::tr("暫存目錄", "Temp path"), Format::text(answerWidth))),
      maintainButton(form.button(rt::tr("執行維護&M", "Maintain&M"), [this] { maintain(); })),
      updateButton(form.button(rt::tr("結構更新&U", "Data update&U"), [this] { updateStructure(); })),
      firstPicture(form.button({}, [] {})), m_form(form), m_tableList(std::move(pTablelist)),
      m_progress(new QProgressBar) {
    setObjectName("gendbc1");
    path.places(40).upperCase(false).initially("BAK\\");
    maintainButton.picture("zqindex2.bmp").named("Scmdbtn1");
    updateButton.picture("zqcopy5.bmp").named("Scmdbtn3");
    firstPicture.picture("zqwork2.gif").named("Image1").onlyTabStops();
    auto* pictureButton = static_cast<QToolButton*>(firstPicture.editor());
    pictureButton->setAutoRaise(true);
    pictureButton->setIconSize(pictureSize);
    pictureButton->setMinimumSize(pictureSize);
    Button& exit = form.quitButton().picture("zqexit.bmp");
    exit.setCaption(rt::tr("離     開", "Quit"));
    m_progress->setObjectName("Stextbox1");
    m_progress->setValue(0);

    const QStringList warning{rt::tr("注   意", "NOTE"),
                              rt::tr("執行本功能,系統必需於專用狀況下,", "run the function,need for Exclusive"),
                              rt::tr("請確認無使用者,進入本系統,否則會", "please check no user enter the system"),
                              rt::tr("造成資料遺失,產生系統程式錯誤.", "Cause loss of data,result system errors")};
    const Item buttons = row({stretch(), maintainButton, updateButton, exit});
    setLayout(column({warningBox(form, firstPicture, warning), path, *m_progress, buttons}).layout);
    layout()->setContentsMargins({});
}

QString MaintenancePanel::answer() const {
    return path.text().trimmed();
}

void MaintenancePanel::showProgress(int done, int total) {
    // Whole percent, rounded down: 3 of 7 tables give 300 / 7 = 42. A total of zero counts as
    // finished and shows 100, which also avoids dividing by zero.
    m_progress->setValue(total > 0 ? done * 100 / total : 100);
    rt::keepPainting();
}

// Looks for a buffer over any of the listed tables. The panel's own form set is not left out, so a
// buffer of its own blocks the work too.
bool MaintenancePanel::pcheckdbf() const {
    return std::ranges::any_of(openScreens(), [this](const FormSet* screen) {
        return std::ranges::any_of(m_tableList().tables,
                                   [screen](const db::Table* table) { return screen->bufferOf(*table) != nullptr; });
    });
}

void MaintenancePanel::maintain() {
    // A typed command bypasses runAlone(): "@QUIT" goes on as "QUIT", with no check for open
    // tables, no exclusive use and no closing of the screen.
    if (answer().startsWith(u'@'))
        runTypedCommand(answer().mid(1));
    else
        runAlone([this] { maintainTables(); }, rt::tr("資料索引完成", "Completion of the data index"));
}

void MaintenancePanel::runTypedCommand(const QString& command) {
    if (command.toUpper() == "QUIT")
        return rt::inform(rt::tr("結束資料維護", "Complete the data maintenance"));
    rt::runCommand(command);
    rt::inform(rt::tr("完成%1指令,請繼續<@QUIT結束>", "Complete %1 command,please continue<@QUIT>").arg(command));
    m_form.focus(path);
}

void MaintenancePanel::maintainTables() {
    const QString text = answer();
    const rt::Tables& tables = m_tableList().tables;
    // Compared as typed, and the box is set not to raise input to capitals, so "zap" does not
    // empty anything.
    if (text == "ZAP") {
        rt::Tables emptied = tables;
        // HELPZQ keeps its rows, yet is still packed below if it is listed.
        std::erase_if(emptied, [](const db::Table* table) { return table->name().toUpper() == "HELPZQ"; });
        rt::emptyTables(emptied);
    }
    rt::packAndReindex(tables, [&](int done) {
        if (text == "DEMO")
            rt::ask(rt::tr("範例資料產生", "Sample data generation")); // sample rows come only by a structure update
        // `done` counts from 1, hence the index. "#ORDERS@" before a command runs that command
        // once ORDERS has had its turn; the name must be typed in capitals to match.
        if (const QString head = '#' + tables[done - 1]->name().toUpper() + '@'; text.startsWith(head))
            rt::runCommand(text.mid(head.size()));
        showProgress(done, static_cast<int>(tables.size()));
    });
}

void MaintenancePanel::updateStructure() {
    // Asked before anyone is held out.
    std::unique_ptr<db::DataSet> other;
    // Another source is sought only when the present rows are not to be kept; if none comes back,
    // the update ends here with nothing changed.
    if (!rt::keepsPresentRows(answer()) && !(other = rt::updateSource(answer())))
        return;
    const auto update = [this, &other] {
        db::Database& database = m_form.database();
        const db::Catalog& catalog = m_tableList();
        rt::note(rt::tr("資料整理中,請稍後!", "Data compilation, please wait!"));
        // Must come before replaceData(): when there is no other source, the rows are read back
        // from this very copy.
        db::saveCopy(database, rt::backupFolder());
        ListedOnly source(other ? std::move(other) : db::DataSet::inFolder(rt::backupFolder()), catalog);
        rt::note(rt::tr("資料回覆中請稍後!", "Please wait data reply!"));
        db::replaceData(database, {&catalog}, source,
                        {.progress = [this](int done, int total) { showProgress(done, total); }});
        db::createMissing(database, data::catalogs()); // the copier carries other tables over without their tags
    };
    runAlone(update, rt::tr("資料結構更新完成", "Data structure update is complete"));
}

void MaintenancePanel::runAlone(const Action& work, const QString& done) {
    const QString inUse = rt::tr("本系統目前有使用使用中,請使用者離線後,再執行",
                                 "This system users, the user is offline, and then perform");
    if (pcheckdbf())
        return rt::warn(inUse);
    try {
        // Lives only within the try block, so exclusive use has ended before the message is shown
        // and the form set released.
        const db::ExclusiveUse exclusive(m_form.database());
        // Exceptions other than db::InUse pass through to the caller, skipping the message and the
        // release.
        work();
    } catch (const db::InUse&) {
        return rt::warn(inUse);
    }
    rt::clearNotes();
    rt::inform(done);
    m_form.release();
}

} // namespace ui
