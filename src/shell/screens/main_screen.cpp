/*
 * Builds the backdrop from a header band, a map of tiles and a footer, and scales them together
 * through one font whose size follows the window. The constructor makes and names the widgets, and
 * later steps find some of them again by those names. Then opened() applies the branding, sets the
 * anchors and starts the call watch. The first paint queues the opening of the data. Throughout,
 * m_lastTile remembers which tile gets the keyboard back.
 */
#include "shell/screens/main_screen.h"

#include "contact/screens/watch.h"
#include "platform/os/desktop.h"
#include "runtime/configuration.h"
#include "runtime/ending.h"
#include "runtime/menu.h"
#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "shell/branding.h"
#include "shell/screens/tiles.h"
#include "shell/screens/work_map.h"
#include "shell/settings.h"
#include "shell/startup.h"

#include <QTimer>
#include <QUrl>

namespace shell {
namespace {

// Matches the properties pcmd1 to pcmd7 that runSiteCommand() reads by number, so both must change
// together.
constexpr int siteButtons = 7;
/// The screen's size in ems of its font.
constexpr QSize sizeInEms{80, 42};

// One icon at the head of the screen. A non-empty screen must be registered for the icon to be
// enabled, even when an action replaces the plain opening.
struct Quick {
    const char* name;
    const char* labelName;
    const char* caption;
    const char* picture;
    const char* hoverPicture;
    QString screen = {};
    ui::Action action = {}; ///< in place of simply opening the screen; neither, for an icon that does nothing
};

void openAboutBox() {
    const rt::MenuEntry& entry = rt::menuEntryOf("versview");
    ui::open({.name = entry.screen, .cell = ui::RightsCell{entry.column, entry.row}});
}

void openMessageBoard() {
    if (rt::setting::callerIdMode.character() >= '1')
        ui::open({.name = "registry"});
    else
        rt::inform("來電顯示功能尚未啟動");
}

std::vector<Quick> quicks() {
    return {
        {"Shape61", "Slabel2", "啟動", "documentinfo", "zq_img01.jpg", "versview", openAboutBox},
        {"Shape24", "Slabel3", "客服", "headphones", "zq_img02.jpg"},
        {"Shape25", "Slabel4", "待辦", "view-task", "zq_img03.jpg", "wkregistry"},
        {"Shape26", "Slabel5", "郵件", "mail-message", "zq_img04.jpg", "addmail"},
        {"Shape27", "Slabel6", "簡訊", "dialog-messages", "zq_img05.jpg", "addmsg2"},
        {"Shape28", "Slabel7", "來電", "call-start", "zq_img06.jpg", "registry", openMessageBoard},
        {"Shape29", "Slabel8", "備份", "document-save-all", "zq_img07.jpg", "backup7"},
        {"Shape08", "SLABEL1", "結束", "system-shutdown", "zq_img08.jpg", {}, rt::endProgram},
    };
}

// The tests run from left to right, so the warning comes only when there is an address, the marker
// does not forbid the link and the system still failed to open it.
void openHomePage() {
    const QString address = rt::configuration("supplier/homepage");
    if (!address.isEmpty() && !hasMarker(marker::noLogoLink) && !os::openUrl(QUrl::fromUserInput(address)))
        rt::warn("網路無法連接或網路未設定完成,請洽硬體管理人員");
}

// The form set is called funeg whatever name the screen was opened under; startWork() opens it as
// funeg3.
ui::Opening asFormSet(ui::Opening opening) {
    opening.name = "funeg";
    return opening;
}

} // namespace

MainScreen::MainScreen(const ui::Opening& opening)
    : FormSet(asFormSet(opening), {}), m_logo(new PictureSlot("viplogo", 3)), m_banner(new PictureSlot("M1", 3)),
      m_showPicture(new PictureSlot("morvesk", 3)), m_calls(new contact::CallWatch(this)) {
    setPlacement(ui::Placement::Backdrop);
    setHelpTopic("CH01#主畫面與功能表");
    // Qt then does not clear the area before a paint, so paintEvent() must cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Fitted to the screen from the start, its captions are not first measured in a font that they will not keep.
    setFont(fittedFont(screen()->availableGeometry().size()));
    if (const auto picture = rt::findFile("zq_egv503.jpg"))
        m_background.load(*picture);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 20, 24, 8);
    body->setSpacing(8);
    body->addLayout(workMap(), 1);
    body->addLayout(footer());

    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins({});
    whole->setSpacing(0);
    whole->setSizeConstraint(QLayout::SetNoConstraint);
    whole->addWidget(&header());
    // Joining the outer layout makes the widgets of body children of this screen, which
    // findChild() below depends on.
    whole->addLayout(body, 1);

    // The keyboard goes on to the tile that last had it, which so shows it even before the window has the keyboard.
    m_lastTile = findChild<Tile*>("Shape11");
    if (m_lastTile->isEnabled())
        setFocusProxy(m_lastTile);
    // When the program loses the keyboard, now is null and the cast lets that pass. Tiles outside
    // this screen are left out by isAncestorOf(), so the proxy stays with one of its own.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (qobject_cast<Tile*>(now) && isAncestorOf(now))
            setFocusProxy(m_lastTile = now);
    });
}

// Plain text keeps a name with < or & in it from being read as markup. The label has no parent
// yet; the layout that takes it provides one.
ui::Label& MainScreen::namedLabel(const QString& name, const QString& text) {
    auto* label = new ui::Label(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return *label;
}

QWidget& MainScreen::header() {
    m_title = new QLabel(systemName);
    m_title->setFont(titleFont());
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addStretch();
    names->addWidget(m_title);
    ui::Label& company = namedLabel("company", companyName());
    names->addWidget(&company);
    if (company.text().isEmpty())
        company.hide();
    rt::whenSettingsChange(company, [&company] {
        company.setText(companyName());
        company.setVisible(!company.text().isEmpty());
    });
    setTextColour(company, colour::page);
    setTextColour(*m_title, Qt::white);
    names->addStretch();

    auto* band = new Band;
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(24, 10, 24, 10);
    layout->setSpacing(16);
    layout->addWidget(m_showPicture);
    layout->addLayout(names);
    layout->addStretch();
    layout->addWidget(m_logo);
    layout->addWidget(m_banner);
    layout->addLayout(quickIcons());

    m_showPicture->setPicture(rt::findFile("morvesk.gif").value_or(rt::shippedPath("jpg/quentrel.svg")));
    connect(m_showPicture, &QAbstractButton::clicked, openHomePage);
    return *band;
}

QLayout* MainScreen::quickIcons() {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(2);
    // The list is a temporary that ends with the loop, so the click handler below copies its
    // entry.
    for (const Quick& quick : quicks()) {
        ui::Label& caption = namedLabel(quick.labelName, quick.caption);
        auto* icon = new QuickIcon(caption, quick.picture, quick.hoverPicture);
        icon->setObjectName(quick.name);
        icon->setEnabled(quick.screen.isEmpty() || ui::isRegistered(quick.screen));
        // The keyboard passes by an icon that does nothing, so that Enter opens whatever it stops on.
        if (!quick.action && quick.screen.isEmpty())
            icon->setFocusPolicy(Qt::NoFocus);
        else
            connect(icon, &QAbstractButton::clicked,
                    [quick] { ui::guarded(quick.action ? quick.action : [&] { ui::open({.name = quick.screen}); }); });
        layout->addWidget(icon);
    }
    return layout;
}

QLayout* MainScreen::footer() {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(4);
    const auto addLabel = [&](const QString& name, const QString& text) {
        ui::Label& label = namedLabel(name, text);
        setTextColour(label, colour::faint);
        QFont small;
        small.setPixelSize(QApplication::font().pixelSize()); // stays as it is while the map grows
        label.setFont(small);
        layout->addWidget(&label);
    };
    layout->addWidget(&m_calls->panel());
    addLabel("Slabel12", "系統:");
    addLabel("Slabel13", systemName);
    layout->addSpacing(20);
    addLabel("Slabel14", "設計:");
    addLabel("Slabel15", "Quentrel科技有限公司");
    layout->addSpacing(20);
    addLabel("Slabel16", "電話:");
    addLabel("Slabel17", rt::configuration("supplier/telephone"));
    layout->addStretch();

    // The buttons exist from the start but hidden, each with its number captured by value: the
    // third is named mainscrudf3 and runs pcmd3.
    for (int number = 1; number <= siteButtons; ++number)
        layout->addWidget(&button("Command1", [this, number] { runSiteCommand(number); })
                               .named(QString("mainscrudf%1").arg(number))
                               .shownIf(false));
    layout->addWidget(&button({}, [this] { editSiteScript(); })
                           .named("Image6")
                           .shownIf(hasMarker(marker::adjustIcon))
                           .picture("zqadjust.bmp")
                           .tip("調整劃面"));
    layout->addSpacing(20);
    addLabel("Slabel10", "Ver " + rt::programVersion);
    return layout;
}

void MainScreen::opened() {
    setAutoFillBackground(false); // it paints its own
    showBranding();
    setAnchors();
    m_calls->start();
}

// Logo and banner are set in any case, and one whose file is not found hides its slot. The
// optional parts leave what was there before. The labels are found by the names that footer() gave
// them, so those names must stay in step.
void MainScreen::showBranding() {
    const Branding shown = branding();
    m_logo->setPicture(shown.logo);
    m_banner->setPicture(shown.banner);
    if (shown.showPicture)
        m_showPicture->setPicture(*shown.showPicture);
    if (shown.name)
        findChild<QLabel*>("Slabel15")->setText(*shown.name);
    if (shown.telephone)
        findChild<QLabel*>("Slabel17")->setText(*shown.telephone);
    if (shown.hidesContact)
        for (const char* name : {"Slabel14", "Slabel16"})
            findChild<QLabel*>(name)->hide();
}

void MainScreen::setAnchors() {
    const QFontMetricsF metrics(QApplication::font());
    const auto at = [&](double column, double row) {
        return QPointF(column * metrics.horizontalAdvance('0'), row * metrics.height()).toPoint();
    };
    ui::setAnchor(ui::Placement::Anchor1, at(0, 0));
    ui::setAnchor(ui::Placement::Anchor2, at(0.8, 3.75));
    ui::setAnchor(ui::Placement::Anchor3, at(10.63, 4.8));
    ui::setAnchor(ui::Placement::Anchor4, at(0, 10));
}

// Number 3 reads the property pcmd3, thus m_command3, which a site's script can fill. The command
// gets this screen as ooKey, and an Error ends as a warning that names the command.
void MainScreen::runSiteCommand(int number) {
    const QString command = property(qPrintable(QString("pcmd%1").arg(number))).toString().trimmed();
    try {
        rt::runCommand(command, {{"ooKey", this}});
    } catch (const Error&) {
        rt::warn("程式檔" + command + "未建立,請先建立!");
    }
}

void MainScreen::editSiteScript() {
    const QString path = rt::scriptPath(adjustName());
    if (!rt::findFile(path)) {
        rt::inform("欄位名稱及程式調整檔(" + path + "),不存在");
        return;
    }
    const bool sound = ui::guarded([&] {
        rt::editScript(path);
        rt::inform("按確定編譯程式" + path);
    });
    // When guarded() returns false the compiling is skipped, since || stops at the first true
    // side; both cases give the same warning.
    if (!sound || !rt::compileScript(path))
        rt::warn("程式" + path + "編寫錯誤,請修正");
}

/// The tiles are plain buttons without rules, so Qt's own order serves.
bool MainScreen::focusNextPrevChild(bool next) {
    // The focus chain is a ring through the whole window, so the walk ends when it is back at its
    // start. With no other candidate the focus stays where it is.
    QWidget* const start = focusWidget() ? focusWidget() : this;
    const auto step = next ? &QWidget::nextInFocusChain : &QWidget::previousInFocusChain;
    for (QWidget* widget = (start->*step)(); widget != start; widget = (widget->*step)()) {
        if (isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            widget->focusPolicy() & Qt::TabFocus) {
            widget->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // True even when nothing was found, so that Tab does not carry on out of this screen.
    return true;
}

void MainScreen::focusInEvent(QFocusEvent*) {
    if (m_lastTile->isEnabled())
        m_lastTile->setFocus();
}

// The children inherit the new font and measure themselves by it. The title has a font of its own
// that would keep its old size, and titleFont() reads font(), so the screen's font is set first.
void MainScreen::resizeEvent(QResizeEvent*) {
    setFont(fittedFont(size()));
    m_title->setFont(titleFont());
}

// Whole-number division, and the tighter side decides: 1920 by 1040 gives min(24, 24) = 24 pixels,
// while 800 by 400 gives min(10, 9) = 9, raised to 11.
QFont MainScreen::fittedFont(QSize room) const {
    constexpr int smallestFont = 11;
    QFont fitted = font();
    fitted.setPixelSize(
        std::max(smallestFont, std::min(room.width() / sizeInEms.width(), room.height() / sizeInEms.height())));
    return fitted;
}

QFont MainScreen::titleFont() const {
    return scaled(font(), 1.5, QFont::Bold);
}

// The flag turns true at the first paint, so later ones do not open the data again. The zero timer
// waits for the event loop, which lets this paint finish first.
void MainScreen::paintEvent(QPaintEvent*) {
    // The clerk sees the screen before the data is opened, which follows at once.
    if (!std::exchange(m_painted, true))
        QTimer::singleShot(0, this, [] {
            if (!openData())
                rt::endProgram();
        });
    QPainter painter(this);
    painter.fillRect(rect(), colour::page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_background);
}

} // namespace shell
