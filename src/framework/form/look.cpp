#include "framework/form/look.h"

#include "runtime/workstation.h"

#include <QApplication>
#include <QCommonStyle>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyleOption>
#include <QWidget>
#include <QtEndian>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <unordered_map>

namespace ui {
namespace {

/// The theme's icons for the pictures that screens name.
const QHash<QString, QString>& themeNames() {
    static const QHash<QString, QString> names{
        {"zqadd", "document-new"},
        {"zqlocate", "edit-find"},
        {"zqseek", "edit-find"},
        {"zqedit", "document-edit"},
        {"zqdelete", "edit-delete"},
        {"zqclose", "application-exit"},
        {"zqclose2", "dialog-close"},
        {"zqexit", "application-exit"},
        {"zqsave", "document-save"},
        {"zqundo", "edit-undo"},
        {"zqprint", "document-print"},
        {"zqprinter", "document-print"},
        {"zqprtview", "document-print-preview"},
        {"zqfile", "document-save-as"},
        {"zqexport", "document-export"},
        {"zqsetprt", "settings-configure"},
        {"zqsetprg", "code-context"},
        {"zqsource", "configure"},
        {"zqrun", "system-run"},
        {"zqtop", "go-first"},
        {"zqback", "go-previous"},
        {"zqnext", "go-next"},
        {"zqend", "go-last"},
        {"zqbrowse", "view-list-details"},
        {"zqsure", "dialog-ok-apply"},
        {"zqquit", "dialog-cancel"},
        {"zqyes", "dialog-ok-apply"},
        {"zqno", "dialog-cancel"},
        {"zqexit4", "application-exit"},
        {"zqinst", "edit-table-insert-row-below"},
        {"zqcutter", "edit-table-delete-row"},
        {"zqcopy", "edit-copy"},
        {"zqcalc2", "accessories-calculator"},
        {"zqcala2", "view-calendar"},
        {"zqhelp2", "help-contents"},
        {"zqemail", "mail-send"},
        {"zqadjust", "configure"},
        {"zqindex2", "view-refresh"},
        {"zqcopy5", "system-upgrade"},
        {"zqwork2", "server-database"},
        {"zqstop", "dialog-warning"},
    };
    return names;
}

/// An icon that is made only when it is first drawn or measured.
class Deferred : public QIconEngine {
public:
    explicit Deferred(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& place, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, place, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; } // only pictures that the style always has are deferred
    QString key() const override { return "deferred"; }
    QIconEngine* clone() const override { return new Deferred(*this); }

private:
    const QIcon& icon() {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

/// Qt gives each widget a palette of its own, equal to the application's but with a key of its own, and the base style
/// keeps the pictures of its buttons and frames by that key, so each new window drew them all again. While the base
/// style draws, an option whose palette equals the application's carries the application's, and a new window's
/// buttons come from pictures already drawn.
class ApplicationPalette {
public:
    explicit ApplicationPalette(const QStyleOption* option) {
        if (!option)
            return;
        const QPalette application = QApplication::palette();
        if (option->palette.cacheKey() == application.cacheKey() || !isEqual(option->palette, application))
            return;
        // The options that a widget or the base style hands over are its own, made for this drawing.
        m_option = const_cast<QStyleOption*>(option);
        m_own = std::exchange(m_option->palette, application);
        m_option->palette.setCurrentColorGroup(m_own.currentColorGroup());
    }
    ~ApplicationPalette() {
        if (m_option)
            m_option->palette = std::move(m_own);
    }
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    /// Each widget's key stays the same as long as its palette does; what was found is kept until the application's
    /// palette changes.
    static bool isEqual(const QPalette& palette, const QPalette& application) {
        static qint64 applicationKey = 0;
        static QHash<qint64, bool> found;
        if (std::exchange(applicationKey, application.cacheKey()) != application.cacheKey() || found.size() > 10'000)
            found.clear(); // or it would grow with every widget made over a day
        const auto known = found.constFind(palette.cacheKey());
        return known != found.cend() ? *known : *found.insert(palette.cacheKey(), palette == application);
    }

    QStyleOption* m_option = nullptr;
    QPalette m_own;
};

/// What the base style drew for a scroll bar, a tool button or a line box's panel, straight into a window's image, kept
/// and copied when the same control in the same state is drawn at the same place over the same pixels again. A tall
/// bar's groove is filled and its edges drawn through Qt's other threads in pieces of rows, and waking them costs more
/// than the drawing; a button's caption is laid out anew each time, and a button is painted at its press and again at
/// its release. A control is drawn from what it is given and from the pixels below it alone, so the copy is the style's
/// own drawing.
class KeptDrawings {
public:
    /// Draws the control of `look` that fills `rect` with `draw`, or copies what it drew before.
    void paint(QByteArray look, const QRect& rect, QPainter& painter, const std::function<void()>& draw) {
        const std::optional<Place> place = placeOf(rect, painter);
        if (!place)
            return draw();
        QDataStream out(&look, QIODevice::Append);
        out << place->inImage.topLeft() << place->ratio << painter.renderHints().toInt();
        if (const auto known = m_kept.find(look); known != m_kept.end()) {
            const auto same = std::ranges::find_if(known->second, [&](const Kept& one) { return below(one, *place); });
            if (same != known->second.end())
                return painter.drawImage(rect.topLeft(), same->drawn);
        }
        QImage before = place->wholeInView ? place->image->copy(place->inImage) : QImage();
        draw();
        if (before.isNull())
            return;
        if (m_bytes > mostBytes) {
            m_kept.clear();
            m_bytes = 0;
            return;
        }
        QImage drawn = place->image->copy(place->inImage);
        drawn.setDevicePixelRatio(place->ratio);
        m_bytes += look.size() + before.sizeInBytes() + drawn.sizeInBytes();
        std::vector<Kept>& into = m_kept[look];
        if (into.size() >= mostBelow) {
            m_bytes -= into.front().below.sizeInBytes() + into.front().drawn.sizeInBytes();
            into.erase(into.begin());
        }
        into.push_back({std::move(before), std::move(drawn)});
    }

private:
    /// Where a control lands in the image that the painter draws into, a pixel of it on whole pixels of the image,
    /// when what is painted lies within the control.
    struct Place {
        const QImage* image;
        QRect inImage;
        qreal ratio;
        bool wholeInView; ///< no part of the control is clipped away
    };
    struct Kept {
        QImage below, drawn;
    };
    static constexpr qsizetype mostBytes = 16 << 20;
    static constexpr size_t mostBelow = 2;

    static std::optional<Place> placeOf(const QRect& rect, const QPainter& painter) {
        const QPaintEngine* engine = painter.paintEngine();
        if (rect.isEmpty() || !painter.isActive() || !engine || engine->type() != QPaintEngine::Raster ||
            !engine->paintDevice() || engine->paintDevice()->devType() != QInternal::Image || painter.opacity() != 1 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return std::nullopt;
        const auto* image = static_cast<const QImage*>(engine->paintDevice());
        if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
            return std::nullopt;
        const qreal ratio = image->devicePixelRatio();
        const QTransform toImage = painter.deviceTransform();
        const auto whole = [](qreal value) { return value == std::round(value); };
        if (!whole(ratio) || toImage.type() > QTransform::TxScale || toImage.m11() != ratio || toImage.m22() != ratio ||
            !whole(toImage.dx()) || !whole(toImage.dy()))
            return std::nullopt;
        const QRect inImage = toImage.mapRect(QRectF(rect)).toRect();
        if (!image->rect().contains(inImage))
            return std::nullopt;
        // The style draws a little beyond a control's rectangle, which only the widget's own edges cut off.
        const QRegion view = engine->systemClip();
        if (painter.hasClipping() || view.isEmpty() || !inImage.contains(view.boundingRect()))
            return std::nullopt;
        return Place{image, inImage, ratio, (QRegion(inImage) - view).isEmpty()};
    }

    /// Whether the pixels below the control now are those that it was drawn over.
    static bool below(const Kept& kept, const Place& place) {
        if (kept.below.size() != place.inImage.size() || kept.below.format() != place.image->format())
            return false;
        const qsizetype bytes = qsizetype{place.inImage.width()} * 4;
        for (int y = 0; y < place.inImage.height(); ++y)
            if (std::memcmp(kept.below.constScanLine(y),
                            place.image->constScanLine(place.inImage.top() + y) + qsizetype{place.inImage.left()} * 4,
                            bytes) != 0)
                return false;
        return true;
    }

    std::unordered_map<QByteArray, std::vector<Kept>> m_kept;
    qsizetype m_bytes = 0;
};

/// What the base style draws a scroll bar, a tool button or a line box's panel from: the whole of its option, and the
/// kinds of the widget and of what holds it, which the style asks about (a box in a spin box has no panel of its own).
QByteArray lookOf(const QStyleOption& option, int what, const QWidget* widget) {
    QByteArray look;
    QDataStream out(&look, QIODevice::WriteOnly);
    const QWidget* holder = widget ? widget->parentWidget() : nullptr;
    out << what << QByteArray(widget ? widget->metaObject()->className() : "")
        << QByteArray(holder ? holder->metaObject()->className() : "") << option.rect.size() << option.state.toInt()
        << option.direction << option.palette.cacheKey() << int(option.palette.currentColorGroup());
    if (const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(&option))
        out << complex->subControls.toInt() << complex->activeSubControls.toInt();
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(&option))
        out << int(bar->orientation) << bar->minimum << bar->maximum << bar->sliderPosition << bar->sliderValue
            << bar->singleStep << bar->pageStep << bar->upsideDown;
    if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(&option))
        out << button->text << button->icon.cacheKey() << button->iconSize << int(button->toolButtonStyle)
            << int(button->arrowType) << int(button->features) << button->font.key() << button->font.pixelSize()
            << button->font.pointSizeF() << button->pos;
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option))
        out << frame->lineWidth << frame->midLineWidth << int(frame->features) << int(frame->frameShape);
    return look;
}

struct Style : QProxyStyle {
    Style() : QProxyStyle("Fusion") {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const ApplicationPalette shared(option);
        // a bar that fades in and out changes its look while it does
        const bool kept = (control == CC_ScrollBar && !styleHint(SH_ScrollBar_Transient, option, widget, nullptr)) ||
                          control == CC_ToolButton;
        if (kept && option && painter)
            return m_kept.paint(lookOf(*option, control, widget), option->rect, *painter,
                                [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    /// Every child window and the menu bar ask for these, although they are seldom shown. The style reads them from
    /// files of which it learns the format by loading every image plugin, so they are read when first drawn.
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override {
        static const std::set<StandardPixmap> seldomShown{SP_TitleBarMinButton,
                                                          SP_TitleBarMaxButton,
                                                          SP_TitleBarCloseButton,
                                                          SP_TitleBarNormalButton,
                                                          SP_TitleBarMenuButton,
                                                          SP_ToolBarHorizontalExtensionButton,
                                                          SP_ToolBarVerticalExtensionButton};
        if (option || !seldomShown.contains(picture))
            return QProxyStyle::standardIcon(picture, option, widget);
        // A style that has since been replaced hands the work to the one in its place.
        return QIcon(
            new Deferred([style = QPointer<const Style>(this), picture, widget = QPointer<const QWidget>(widget)] {
                return style ? style->QProxyStyle::standardIcon(picture, nullptr, widget)
                             : QApplication::style()->standardIcon(picture, nullptr, widget);
            }));
    }

    /// A grid asks for the background of each of its cells. The base style works out the colours of its frames
    /// before it looks at what it is asked to draw, and then leaves a row's background to the common style.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        auto* common = dynamic_cast<QCommonStyle*>(baseStyle());
        if (element == PE_PanelItemViewRow && common)
            return common->QCommonStyle::drawPrimitive(element, option, painter, widget);
        const ApplicationPalette shared(option);
        // The panel of every line box that a refresh repaints, drawn with rounded edges, costs more than its text.
        if (element == PE_PanelLineEdit && option && painter)
            return m_kept.paint(lookOf(*option, primitiveLook + element, widget), option->rect, *painter,
                                [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        return hint == SH_LineEdit_PasswordCharacter ? '*' : QProxyStyle::styleHint(hint, option, widget, returned);
    }

    /// A picture and its caption stand in the middle of their button, as a caption alone does.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const ApplicationPalette shared(option);
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (element != CE_ToolButtonLabel || !button || button->toolButtonStyle != Qt::ToolButtonTextBesideIcon)
            return QProxyStyle::drawControl(element, option, painter, widget);
        constexpr int aroundPicture = 6;
        const int caption = button->fontMetrics.size(Qt::TextShowMnemonic, button->text).width();
        QStyleOptionToolButton centred = *button;
        const int spare = centred.rect.width() - button->iconSize.width() - aroundPicture - caption;
        centred.rect.adjust(std::max(spare / 2, 0), 0, 0, 0);
        QProxyStyle::drawControl(element, &centred, painter, widget);
    }

private:
    static constexpr int primitiveLook = 1 << 16; ///< apart from the numbers of complex controls
    mutable KeptDrawings m_kept;
};

std::array<std::jthread, 2>& helpers() {
    static std::array<std::jthread, 2> threads;
    return threads;
}

/// The file of the platform plugin that Qt is to load, where the display is plainly X.
QByteArray displayPlugin() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x = platform == "xcb" || (platform.isEmpty() && qEnvironmentVariableIsSet("DISPLAY") &&
                                         qgetenv("XDG_SESSION_TYPE") != "wayland");
    return x ? QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so")
             : QByteArray();
}

} // namespace

void prepareAhead() {
    if (helpers()[0].joinable())
        return;
    // Fontconfig reads its configuration once per process and is safe to call from any thread; Qt's font database
    // then finds it read.
    helpers()[0] = std::jthread([] { FcInit(); });
    // The plugin takes about as long to load as the rest of QApplication's start. When Qt asks for it, the loader
    // hands it the loaded library, which stays for as long as the program runs, as Qt keeps it.
    if (const QByteArray plugin = displayPlugin(); !plugin.isEmpty())
        helpers()[1] = std::jthread([plugin] { dlopen(plugin.constData(), RTLD_LAZY); });
}

void applyLook() {
    for (std::jthread& helper : helpers())
        if (helper.joinable())
            helper.join();
    QApplication::setStyle(new Style);
    QFont font("Noto Sans CJK TC");
    font.setPixelSize(14);
    QApplication::setFont(font);
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    QIcon::setThemeName("breeze");

    QPalette palette(QColor(238, 241, 245), QColor(238, 241, 245));
    palette.setColor(QPalette::Highlight, colour::accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(249, 250, 252));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor(28, 33, 40));
        palette.setColor(QPalette::Disabled, role, QColor(150, 156, 165));
    }
    QApplication::setPalette(palette);
}

namespace {

QIcon findPicture(const QString& name) {
    const QFileInfo file(name);
    if (!file.suffix().isEmpty())
        if (const QString own = rt::programPath("jpg/" + name); QFileInfo::exists(own))
            return QIcon(own);
    if (name == "morvesk.ico")
        return QIcon(rt::shippedPath("jpg/quentrel.svg"));
    // A picture that the program ships drawn anew, where the site has none of its own.
    if (const QString drawn = rt::shippedPath("jpg/" + file.completeBaseName().toLower() + ".svg");
        !file.suffix().isEmpty() && QFileInfo::exists(drawn))
        return QIcon(drawn);
    return QIcon::fromTheme(themeNames().value(file.completeBaseName().toLower(), file.completeBaseName()));
}

} // namespace

// Every screen's buttons ask for the same few pictures, and finding one means searching folders in any case of
// letters. A site's pictures are in place before the program starts, so each is found once for its program folder,
// and the icon found, with the sizes it has drawn, is shared.
QIcon picture(const QString& name) {
    static QHash<QString, QIcon> found;
    const QString key = rt::programFolder() + u'\n' + name;
    if (const auto known = found.constFind(key); known != found.cend())
        return *known;
    return *found.insert(key, findPicture(name));
}

namespace {

/// What changes when the theme's icons do: the files that describe it, which an upgrade writes anew.
QString themeVersion(const QString& name) {
    for (const QString& folder : QIcon::themeSearchPaths()) {
        const QString theme = folder + '/' + name + '/';
        if (!QFileInfo::exists(theme + "index.theme"))
            continue;
        QString version = theme + ' ' + qVersion();
        for (const char* file : {"index.theme", "icon-theme.cache"})
            version += ' ' + QFileInfo(theme + file).lastModified().toString(Qt::ISODateWithMs);
        return version;
    }
    return {};
}

/// Where a drawn theme icon is kept, or nothing for a picture that is no theme's.
QString keptFile(const QString& name, QSize size, qreal ratio) {
    static QHash<QString, QString> versions; // of each theme, which is set once and seldom changes
    const QString theme = QIcon::themeName();
    const auto known = versions.constFind(theme);
    const QString version = known != versions.cend() ? *known : *versions.insert(theme, themeVersion(theme));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!QFileInfo(name).suffix().isEmpty() || version.isEmpty() || folder.isEmpty())
        return {};
    const QString key = QString("%1\n%2\n%3x%4@%5").arg(version, name).arg(size.width()).arg(size.height()).arg(ratio);
    return folder + "/pictures/" + QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex() +
           ".pixels";
}

// A copy is kept as its bare pixels, which read back at once: decoding even a small compressed picture costs more
// than the rest of drawing a tile, and the main screen shows dozens. A few kilobytes each are no matter in a cache.
const QByteArray keptMark = "Quentrel pixels 1\n";
constexpr int largestKept = 1024;

QImage readKept(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype head = keptMark.size() + 2 * qsizetype{sizeof(quint32)};
    if (bytes.size() < head || !bytes.startsWith(keptMark))
        return {};
    const auto width = qFromLittleEndian<quint32>(bytes.constData() + keptMark.size());
    const auto height = qFromLittleEndian<quint32>(bytes.constData() + keptMark.size() + sizeof(quint32));
    if (width == 0 || height == 0 || width > largestKept || height > largestKept ||
        bytes.size() != head + qsizetype{width} * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(image.scanLine(row), bytes.constData() + head + qsizetype{row} * width * 4, width * 4);
    return image;
}

bool writeKept(const QString& path, const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (path.isEmpty() || image.isNull() || image.width() > largestKept || image.height() > largestKept ||
        !QDir().mkpath(QFileInfo(path).path()))
        return false;
    QByteArray bytes = keptMark;
    for (const int side : {image.width(), image.height()}) {
        char little[sizeof(quint32)];
        qToLittleEndian<quint32>(side, little);
        bytes.append(little, sizeof little);
    }
    for (int row = 0; row < image.height(); ++row)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(row)), qsizetype{image.width()} * 4);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QPixmap drawnPicture(const QString& name, QSize size, qreal ratio) {
    const QString key = QString("drawn %1 %2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QString kept = keptFile(name, size, ratio);
    if (QImage image = readKept(kept); !image.isNull()) {
        pixmap = QPixmap::fromImage(std::move(image));
        pixmap.setDevicePixelRatio(ratio);
    } else {
        pixmap = picture(name).pixmap(size, ratio);
        // Only a quicker start depends on the copy, so a folder that cannot take it is no failure.
        if (!pixmap.isNull())
            writeKept(kept, pixmap);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Asked of every box whenever a screen is refreshed: the editors' own answer is quicker than the property's by name.
void showReadOnly(QWidget& editor, bool readOnly) {
    const auto* line = qobject_cast<const QLineEdit*>(&editor);
    const bool shown = line ? line->isReadOnly() : editor.property("readOnly").toBool();
    if (shown == readOnly)
        return;
    editor.setProperty("readOnly", readOnly);
    QPalette palette;
    if (readOnly)
        palette.setColor(QPalette::Base, colour::readOnly);
    editor.setPalette(palette);
}

int widthOf(const QWidget& widget, int places) {
    return places * widget.fontMetrics().horizontalAdvance(u'0');
}

} // namespace ui
