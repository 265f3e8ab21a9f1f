// The layout designer: a site changes a report layout on screen, with no data open, and sees its pages at once.
//
//     rt::designLayout("rpquot2");   // edits the site's rpt/rpquot2.json; the shipped layout stays as it is
#pragma once

#include <QDialog>
#include <QJsonObject>

class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace rt {

class BandEditor;
class PageView;

/// Opens the modal designer on a layout and waits until it is closed. A layout that does not exist starts blank.
void designLayout(const QString& name);

class LayoutDesigner : public QDialog {
    Q_OBJECT

public:
    explicit LayoutDesigner(const QString& name, QWidget* parent = nullptr);
    ~LayoutDesigner() override;

    const QJsonObject& layout() const { return m_history[m_now]; }
    /// Takes the layout as an edit leaves it: the step can be undone, and the pages are checked and drawn again.
    void change(const QJsonObject& layout);
    void undo();
    void redo();
    /// Writes the site's copy. A layout that the checker refuses is not written; false then.
    bool save();
    /// What the checker says of the layout as it stands, with the place of the mistake; empty when it is sound.
    const QString& problem() const { return m_problem; }
    int pageCount() const { return m_pageCount; }
    /// The pages as they are drawn beside the editors; only those in view are painted.
    const PageView& pages() const { return *m_view; }

    void reject() override;

protected:
    /// The pages keep to the width of their room.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pagePanel();
    QWidget* columnPanel();
    QWidget* groupPanel();
    QWidget* bandPanel();
    QWidget* tableButtons(QTableWidget* table, const QString& key, const std::function<QJsonObject()>& blank);

    /// Shows the layout in every editor again, as after an undo.
    void load();
    void loadColumns();
    void loadGroups();
    /// The band chosen under 區段, and the choice of bands, which include the groups' heads and feet.
    void loadBlocks();
    void chooseBand(const QString& key, int group = -1);
    /// Its blocks; a group's head or foot given as a text is the one block that prints it.
    QJsonArray band() const;
    void setBand(const QJsonArray& blocks);
    /// "detail", or "groups[1].head", where a fault is told.
    QString bandPlace() const;
    /// Whether a column has a total, which a group's foot prints by itself.
    bool totalled() const;
    void preview();
    void fitPages();
    void columnEdited(int row, int column);
    void groupEdited(int row, int column);
    /// The array under `key` changed as `edit` says.
    void changeList(const QString& key, const std::function<void(QJsonArray&)>& edit);
    /// Moves an entry of the array under `key` up or down; gives where it went, or -1 when it cannot go.
    int moveItem(const QString& key, int from, int by, int count);
    void refuse(const QString& why);

    QString m_name;
    QString m_path;
    std::vector<QJsonObject> m_history;
    size_t m_now = 0;
    size_t m_saved = 0;
    QString m_problem;
    int m_pageCount = 0;
    int m_fittedTo = 0; ///< the width of the room that the pages were fitted to
    bool m_loading = false;

    QTabWidget* m_tabs;
    QTableWidget* m_columns;
    QTableWidget* m_groups;
    BandEditor* m_blocks;
    QComboBox* m_bandBox;
    QString m_band = "detail"; ///< the key of a band of the layout, or "head" or "foot" of a group
    int m_group = -1;          ///< that group, from 0
    QLabel* m_status;
    PageView* m_view;
    std::vector<std::function<void()>> m_loaders; ///< of the page panel's editors
};

} // namespace rt
