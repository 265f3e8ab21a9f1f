// The theme's pictures, drawn once and kept in the user's cache folder for the next start, and the style's own.
#include "framework/form/look.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct DrawnPicture : testing::Test {
    DrawnPicture() {
        ui::applyLook();
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        QPixmapCache::clear();
    }
    ~DrawnPicture() override {
        qunsetenv("XDG_CACHE_HOME");
        QPixmapCache::clear();
    }

    static QImage imageOf(const QPixmap& pixmap) {
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    static QStringList keptFiles() {
        const QDir folder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/pictures");
        QStringList files;
        for (const QString& name : folder.entryList(QDir::Files))
            files << folder.filePath(name);
        return files;
    }

    const QTemporaryDir cache;
    const QSize size{26, 26};
};

TEST_F(DrawnPicture, TheKeptCopyIsTheThemesOwnDrawingAtEachSize) {
    const QImage theme = imageOf(ui::picture("document-save").pixmap(size, 1));
    ASSERT_FALSE(theme.isNull()) << "the theme has no document-save";
    EXPECT_EQ(imageOf(ui::drawnPicture("document-save", size, 1)), theme);
    ASSERT_EQ(keptFiles().size(), 1);

    QPixmapCache::clear(); // as at the next start, which finds only the copy
    const QPixmap again = ui::drawnPicture("document-save", size, 1);
    EXPECT_EQ(imageOf(again), theme);
    EXPECT_EQ(again.deviceIndependentSize(), QSizeF(size));

    const QImage sharp = imageOf(ui::picture("document-save").pixmap(size, 2));
    EXPECT_EQ(imageOf(ui::drawnPicture("document-save", size, 2)), sharp);
    EXPECT_EQ(keptFiles().size(), 2);
    QPixmapCache::clear();
    const QPixmap keptSharp = ui::drawnPicture("document-save", size, 2);
    EXPECT_EQ(imageOf(keptSharp), sharp);
    EXPECT_EQ(keptSharp.deviceIndependentSize(), QSizeF(size));
}

TEST_F(DrawnPicture, ADamagedCopyIsDrawnAnewAndAPictureThatNoThemeHasIsNotKept) {
    const QImage theme = imageOf(ui::drawnPicture("document-save", size, 1));
    const QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 1);
    QFile copy(kept.front());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray whole = copy.readAll();
    copy.close();

    // cut short by a full disk, and another program's file under the name
    for (const QByteArray& damaged : {whole.chopped(1), QByteArray("\x89PNG cut short")}) {
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(damaged);
        copy.close();
        QPixmapCache::clear();
        EXPECT_EQ(imageOf(ui::drawnPicture("document-save", size, 1)), theme);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), whole) << "the copy is mended";
        copy.close();
    }
    QPixmapCache::clear();
    EXPECT_EQ(imageOf(ui::drawnPicture("document-save", size, 1)), theme);

    EXPECT_TRUE(ui::drawnPicture("no-such-picture-anywhere", size, 1).isNull());
    EXPECT_EQ(keptFiles(), kept);
}

} // namespace

namespace {

TEST(Look, TheStylesSeldomShownPicturesAreDrawnAsFusionDrawsThem) {
    ui::applyLook();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    for (const auto picture : {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarMinButton,
                               QStyle::SP_TitleBarNormalButton, QStyle::SP_ToolBarHorizontalExtensionButton}) {
        const QIcon ours = QApplication::style()->standardIcon(picture);
        const QIcon theirs = fusion->standardIcon(picture);
        ASSERT_FALSE(theirs.isNull());
        EXPECT_FALSE(ours.isNull());
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << picture;
        for (const int side : {16, 22, 32})
            EXPECT_EQ(ours.pixmap(side).toImage(), theirs.pixmap(side).toImage()) << picture << " at " << side;
    }

    // A window made under one style may draw its pictures after another has taken its place.
    const QIcon early = QApplication::style()->standardIcon(QStyle::SP_TitleBarCloseButton);
    ui::applyLook();
    EXPECT_EQ(early.pixmap(16).toImage(), fusion->standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16).toImage());
}

TEST(Look, ARowsBackgroundIsFusionsOwn) {
    ui::applyLook();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QWidget list;
    const auto drawn = [&](const QStyle& style, const QStyleOptionViewItem& option) {
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, &list);
        return image;
    };
    for (const auto features : {QStyleOptionViewItem::None, QStyleOptionViewItem::Alternate})
        for (const QStyle::State state :
             {QStyle::State(QStyle::State_Enabled | QStyle::State_Active), QStyle::State(QStyle::State_Enabled),
              QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected}) {
            QStyleOptionViewItem option;
            option.initFrom(&list);
            option.rect = QRect(2, 3, 30, 12);
            option.palette = QApplication::palette();
            option.features = features;
            option.state = state;
            EXPECT_EQ(drawn(*QApplication::style(), option), drawn(*fusion, option))
                << features << ' ' << state.toInt();
        }
}

} // namespace

namespace {

/// A control painted by its widget into an image of `ground`, moved by `offset`, the part `part` of it where given.
QImage painted(QWidget& control, qreal ratio, QColor ground, QPoint offset = {}, std::optional<QRegion> part = {}) {
    QImage image(QSize(260, 360) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    control.render(&image, offset, part.value_or(QRegion(control.rect())), QWidget::DrawChildren);
    return image;
}

/// The same control twice, one drawn through the program's style and one by Fusion alone, and changed alike.
template <class Control>
struct Twins {
    template <class... Made>
    explicit Twins(Made... made) : ours(made...), theirs(made...) {
        theirs.setStyle(fusion.get());
    }

    void change(const std::function<void(Control&)>& change) {
        change(ours);
        change(theirs);
    }
    /// Both painted at 1× and 2× over each ground and at each place, twice over, so that ours is copied the second
    /// time: they must come out alike.
    void expectAlike(const char* what, std::initializer_list<QColor> grounds, std::initializer_list<QPoint> places) {
        for (const qreal ratio : {1.0, 2.0})
            for (const QColor ground : grounds)
                for (const QPoint place : places)
                    for (int round = 0; round < 2; ++round)
                        EXPECT_EQ(painted(ours, ratio, ground, place), painted(theirs, ratio, ground, place))
                            << what << " at " << ratio << "x over " << ground.name().toStdString() << " at "
                            << place.x() << "," << place.y() << ", round " << round;
    }

    const std::unique_ptr<QStyle> fusion{QStyleFactory::create("Fusion")};
    Control ours, theirs;
};

} // namespace

// A bar's look is copied where it was drawn before, so each state must come out as the style draws it afresh.
TEST(Look, AScrollBarIsDrawnAsFusionDrawsItInEveryStateAndPlace) {
    ui::applyLook();
    Twins<QScrollBar> bars(Qt::Vertical);
    bars.change([](QScrollBar& bar) {
        bar.resize(16, 300);
        bar.setRange(0, 200);
        bar.setPageStep(20);
    });
    const auto same = [&](const char* what, const std::function<void(QScrollBar&)>& change) {
        bars.change(change);
        bars.expectAlike(what, {Qt::white}, {QPoint(), QPoint(7, 13)});
    };
    same("at the top", [](QScrollBar&) {});
    same("moved", [](QScrollBar& bar) { bar.setValue(120); });
    same("pressed", [](QScrollBar& bar) { bar.setSliderDown(true); });
    same("let go", [](QScrollBar& bar) { bar.setSliderDown(false); });
    same("longer", [](QScrollBar& bar) { bar.setMaximum(2'000); });
    same("disabled", [](QScrollBar& bar) { bar.setEnabled(false); });
    same("enabled", [](QScrollBar& bar) { bar.setEnabled(true); });
    same("across", [](QScrollBar& bar) {
        bar.setOrientation(Qt::Horizontal);
        bar.resize(240, 16);
    });
    same("back at the top", [](QScrollBar& bar) { bar.setValue(0); });

    // Where part of a bar is painted, that part is drawn; and the whole bar afterwards is still the style's own.
    bars.change([](QScrollBar& bar) {
        bar.setOrientation(Qt::Vertical);
        bar.resize(16, 300);
        bar.setValue(77);
    });
    // (the part is drawn where its own top-left would land, so the bar itself stands at the same place both times)
    const QRegion part(0, 40, 16, 50);
    EXPECT_EQ(painted(bars.ours, 1, Qt::white, {30, 40}, part), painted(bars.theirs, 1, Qt::white, {30, 40}, part));
    EXPECT_EQ(painted(bars.ours, 1, Qt::white, {30, 0}), painted(bars.theirs, 1, Qt::white, {30, 0}));
}

// A button is copied only over the same pixels that it was drawn over, for its rounded corners let them show.
TEST(Look, AToolButtonIsDrawnAsFusionDrawsItOverWhateverLiesBelow) {
    ui::applyLook();
    Twins<QToolButton> buttons;
    const auto same = [&](const char* what, const std::function<void(QToolButton&)>& change) {
        buttons.change(change);
        buttons.expectAlike(what, {Qt::white, QColor(40, 90, 160), Qt::white}, {QPoint(5, 9)});
    };
    same("raised", [](QToolButton& button) {
        button.setText("下筆");
        button.resize(64, 32);
    });
    same("pressed", [](QToolButton& button) { button.setDown(true); });
    same("let go", [](QToolButton& button) { button.setDown(false); });
    same("another caption", [](QToolButton& button) { button.setText("上筆"); });
    same("disabled", [](QToolButton& button) { button.setEnabled(false); });
}

// Only a line box's panel is kept: its text, drawn after it, is the box's own at each repaint.
TEST(Look, ALineBoxIsDrawnAsFusionDrawsIt) {
    ui::applyLook();
    Twins<QLineEdit> boxes;
    const auto same = [&](const char* what, const std::function<void(QLineEdit&)>& change) {
        boxes.change(change);
        boxes.expectAlike(what, {Qt::white, QColor(40, 90, 160)}, {QPoint(3, 4)});
    };
    same("as it is", [](QLineEdit& box) {
        box.setText("A0000001");
        box.resize(120, 28);
    });
    same("another text", [](QLineEdit& box) { box.setText("配管工程第17區"); });
    same("read only", [](QLineEdit& box) { ui::showReadOnly(box, true); });
    same("disabled", [](QLineEdit& box) { box.setEnabled(false); });
}
