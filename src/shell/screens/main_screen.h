// `funeg3`: the map of the work that lies under every other window. Its site script is prg/Scr_funeg.js.
#pragma once

#include "framework/form/formset.h"

namespace contact {
class CallWatch;
}

namespace shell {

class PictureSlot;

class MainScreen : public ui::FormSet {
    Q_OBJECT
    // The commands of the seven buttons that a site's script can show.
    Q_PROPERTY(QString pcmd1 MEMBER m_command1)
    Q_PROPERTY(QString pcmd2 MEMBER m_command2)
    Q_PROPERTY(QString pcmd3 MEMBER m_command3)
    Q_PROPERTY(QString pcmd4 MEMBER m_command4)
    Q_PROPERTY(QString pcmd5 MEMBER m_command5)
    Q_PROPERTY(QString pcmd6 MEMBER m_command6)
    Q_PROPERTY(QString pcmd7 MEMBER m_command7)

public:
    explicit MainScreen(const ui::Opening& opening);

protected:
    void opened() override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget& header();
    QLayout* quickIcons();
    QLayout* footer();
    ui::Label& namedLabel(const QString& name, const QString& text);
    /// The screen's font, such that its map fills `room`.
    QFont fittedFont(QSize room) const;
    QFont titleFont() const;
    void showBranding();
    void setAnchors();
    void runSiteCommand(int number);
    void editSiteScript();

    PictureSlot* m_logo;
    PictureSlot* m_banner;
    PictureSlot* m_showPicture;
    QWidget* m_lastTile; // where the keyboard was
    QLabel* m_title = nullptr;
    QPixmap m_background;
    bool m_painted = false;
    contact::CallWatch* m_calls;
    QString m_command1, m_command2, m_command3, m_command4, m_command5, m_command6, m_command7;
};

} // namespace shell
