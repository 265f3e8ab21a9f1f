// `autondx`: maintenance and structure update. It answers UPDATED once an update has completed.
#include "admin/maintenance.h"
#include "admin/screens/groups.h"
#include "data/catalogs.h"
#include "framework/controls/maintenance.h"
#include "runtime/ending.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace admin {
namespace {

class MaintenanceScreen : public ui::FormSet {
public:
    explicit MaintenanceScreen(const ui::Opening& opening)
        : FormSet(opening, "系統資料索引管理系統", ui::Mode::Edit), m_panel(*new ui::MaintenancePanel(*this)) {
        setModal(true);
        m_panel.path.tip("結構更新: BAK\\ 保留現有資料, SMP\\ 換成範例資料, NEW 全部清空");
        m_panel.maintainButton.setAction([this] {
            if (run(maintain, "資料索引完成"))
                release();
        });
        m_panel.updateButton.setAction([this] {
            if (run(updateStructure, "資料結構更新完成"))
                answer("UPDATED");
        });
        m_panel.firstPicture.tip("檢核銷貨單號").setAction([this] { repairSlips(); });
        form({m_panel});
    }

private:
    /// The six databases are in use together, so it is always the first that is found to be.
    void refuse(const QString& advice = {}) {
        rt::warn("資料庫:" + data::catalogs().front()->name.toUpper() + "使用中,請離線後,確認無使用者正在使用" +
                 advice);
        release();
    }

    bool isAlone() {
        const ui::FormSet* other = ui::otherScreenAtWork(*this);
        if (other)
            refuse("\n請先關閉「" + other->windowTitle() + "」");
        return !other;
    }

    bool run(bool (*action)(const QString&, const Progress&), const QString& done) {
        if (!isAlone())
            return false;
        try {
            if (!action(m_panel.answer(), [this](int count, int total) { m_panel.showProgress(count, total); }))
                return false;
        } catch (const db::InUse&) {
            refuse();
            return false;
        } catch (const Error&) {
            m_panel.showProgress(0, 1);
            throw;
        }
        m_panel.showProgress(1, 1);
        rt::clearNotes();
        rt::inform(done);
        return true;
    }

    void repairSlips() {
        if (!rt::ask("確定檢核" + m_panel.answer() + "資料"))
            return;
        if (const QString folder = rt::resolvePath(m_panel.answer()); QFileInfo(folder).isDir()) {
            rt::note("惟一性重整中,請稍後!");
            dropRepeatedSlips(folder);
            rt::inform("資料檢核完成!,請重新進入系統,執行匯入結構更新!");
        } else {
            rt::warn("資料儲存位置錯誤!,請重新進入系統!");
        }
        release();
        rt::endProgram();
    }

    ui::MaintenancePanel& m_panel;
};

} // namespace

void declareMaintenance() {
    ui::registerScreen<MaintenanceScreen>("autondx");
}

} // namespace admin
