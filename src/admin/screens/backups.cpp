// `pbackup` and `preduce`, which copy the data between two folders, and the weekday backup of the main screen.
#include "admin/backup.h"
#include "admin/screens/groups.h"
#include "admin/weekday_backup.h"
#include "framework/controls/maintenance.h"
#include "runtime/dialogs.h"
#include "runtime/maintenance.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace admin {
namespace {

constexpr int longestPath = 1024;
constexpr int pathPlaces = 50;

struct FolderBox {
    QString caption;
    QString (*preset)();
    QString whenMissing;
};

class CopyWindow;

struct Copy {
    using Window = CopyWindow;

    QString name;
    QString caption;
    QString picture;
    FolderBox source;
    FolderBox target;
    /// False when the clerk has chosen not to go on.
    bool (*run)(const QString& source, const QString& target);
    bool replacesData;
    char kind;    ///< of the message that the source is in use
    QString done; ///< with its kind, an information
};

/// With the argument DAMAGED it stands in for a start that has failed, and touches the data only to restore it.
class CopyWindow : public ui::FormSet {
public:
    CopyWindow(const ui::Opening& opening, const Copy& copy)
        : FormSet(opening, copy.caption, ui::Mode::Edit), m_copy(copy), m_source(folderBox(copy.source)),
          m_target(folderBox(copy.target)) {
        setModal(true);
        if (arguments()[0].toString() == "DAMAGED")
            setBare();
        const QStringList warning{"注意", "1.執行本功能,系統必需於專用狀況下",
                                  "2.請確認無其他使用者，以免造成資料的流失"};
        form({ui::warningBox(*this, ui::ornament(copy.picture), warning), ui::fields({{m_source}, {m_target}}),
              ui::row({ui::stretch(), sureButton([this] { confirm(); }), closeButton()})});
    }

private:
    ui::Box& folderBox(const FolderBox& declared) {
        ui::Box& box = getkey(declared.caption, ui::Format::text(longestPath)).places(pathPlaces).upperCase(false);
        const auto browse = [&box] {
            box.setValue(QDir::toNativeSeparators(rt::chooseFolder("請選擇一磁碟目錄", rt::programFolder())));
        };
        box.with(button("瀏覽", browse).compact().noTabStop()).onDoubleClick(browse);
        return box.initially(QDir::toNativeSeparators(declared.preset() + u'/'));
    }

    /// A firm on a server may have no data folder.
    static std::optional<QString> existing(const ui::Box& box, const FolderBox& declared) {
        const QString folder = rt::resolvePath(box.text());
        if (QFileInfo(folder).isDir() || rt::isSameFolder(folder, rt::dataFolder()))
            return folder;
        rt::warn(declared.whenMissing);
        return std::nullopt;
    }

    void confirm() {
        if (!rt::ask("請確定其他人員已離開系統，以免造成資料的流失"))
            return;
        if (m_source.text().trimmed().isEmpty() || m_target.text().trimmed().isEmpty())
            return rt::warn("目錄不可為空白，請輸入");
        const auto source = existing(m_source, m_copy.source);
        const auto target = source ? existing(m_target, m_copy.target) : std::nullopt;
        if (!target)
            return;
        checkFolders(*source, *target);
        if (const ui::FormSet* other = m_copy.replacesData ? ui::otherScreenAtWork(*this) : nullptr)
            return sayInUse("\n請先關閉「" + other->windowTitle() + "」");
        if (wouldEmptyBackup(*source, *target) && !rt::ask("目前沒有任何資料,原有的備份會被空白的資料取代,是否繼續"))
            return;
        if (!holdsOtherFiles(*target) ||
            rt::ask(QDir::toNativeSeparators(*target) + " 內原有的檔案都會被刪除,是否繼續"))
            copy(*source, *target);
    }

    void copy(const QString& source, const QString& target) const {
        try {
            if (!m_copy.run(source, target))
                return;
        } catch (const db::Refusal& refusal) {
            return rt::warn(refusal.message());
        } catch (const db::Damaged& damage) {
            return rt::warn(damage.message());
        } catch (const db::InUse&) {
            return sayInUse({});
        } catch (const Error& error) {
            return sayInUse(u'\n' + error.message());
        }
        rt::inform(m_copy.done);
    }

    void sayInUse(const QString& reason) const {
        rt::msgbox(m_copy.kind + m_source.text().trimmed() + "資料被暫用，請確定其他人都退出系統" + reason);
    }

    const Copy m_copy;
    ui::Box& m_source;
    ui::Box& m_target;
};

/// Lets a procedure be opened by name like a screen. It never shows.
class Procedure : public ui::FormSet {
public:
    Procedure(const ui::Opening& opening, bool (*body)()) : FormSet(opening, {}), m_body(body) {
        setModal(true);
        setBare();
    }

private:
    void opened() override {
        ui::guarded(m_body);
        rt::clearNotes();
        release();
    }

    bool (*m_body)();
};

void declareProcedure(const QString& name, bool (*body)()) {
    ui::registerScreen(name, [body](const ui::Opening& opening) { return std::make_unique<Procedure>(opening, body); });
}

} // namespace

void declareBackups() {
    const FolderBox backups{"資料存放目錄", rt::backupFolder, "資料庫存放目錄不存在，請先建立"};
    ui::declare(Copy{
        .name = "pbackup",
        .caption = "資料庫備份",
        .picture = "document-save-all",
        .source = {"資料庫來源", rt::dataFolder, "資料庫來源目錄不存在，請先建立"},
        .target = backups,
        .run =
            [](const QString& source, const QString& target) {
                backUp(source, target);
                return true;
            },
        .replacesData = false,
        .kind = 'S',
        .done = "資料庫備份完成，請重新進入系統",
    });
    ui::declare(Copy{
        .name = "preduce",
        .caption = "資料庫還原",
        .picture = "document-revert",
        .source = backups,
        .target = {"資料還原目錄", rt::dataFolder, "資料庫還原目錄不存在，請先建立"},
        .run = restore,
        .replacesData = true,
        .kind = 'W',
        .done = "資料庫還原成功，請重新進入系統",
    });
    declareProcedure("backup7", backup7);
    declareProcedure("backupcld", backupcld);
}

} // namespace admin
