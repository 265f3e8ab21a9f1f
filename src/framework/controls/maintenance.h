// `gendbc`: the administrator's panel that packs, empties and rebuilds the tables of one database.
#pragma once

#include "framework/form/formset.h"

class QProgressBar;

namespace ui {

/// A window of this workstation, other than `asking`, that may hold rows; null when there is none. Data must not be
/// replaced under it, or it would write what it holds into the rows that have taken their place.
FormSet* otherScreenAtWork(const FormSet& asking);

/// Its form set must be in edit mode. A screen may give the two action buttons and the first picture other work.
class MaintenancePanel : public QWidget {
public:
    /// `pTablelist` gives the database that the panel's own actions work on.
    MaintenancePanel(FormSet& form, std::function<const db::Catalog&()> pTablelist = {});

    /// The text of the path box, which steers every action.
    QString answer() const;
    void showProgress(int done, int total);
    /// Whether a screen of this workstation has one of the tables open.
    bool pcheckdbf() const;

    Box& path;
    Button& maintainButton;
    Button& updateButton;
    Button& firstPicture;

private:
    void maintain();
    void runTypedCommand(const QString& command);
    void maintainTables();
    void updateStructure();
    /// Runs `work` with exclusive use, and then says `done` and closes the screen.
    void runAlone(const Action& work, const QString& done);

    FormSet& m_form;
    std::function<const db::Catalog&()> m_tableList;
    QProgressBar* m_progress;
};

/// A heading and the lines below it, framed between a picture and a stop sign.
Item warningBox(FormSet& form, QWidget& leftPicture, const QStringList& lines);
/// A picture that only adorns its window.
QWidget& ornament(const QString& name);

} // namespace ui
