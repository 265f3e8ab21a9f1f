// Plain texts set without the shaper: the same glyphs, width and pixels as the shaper's, or left to the shaper.
#include "framework/grid/glyphs.h"
#include "framework/grid/stamps.h"

#include "framework/form/look.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Shaper {
    Shaper(const QString& text, const QFont& font, QPaintDevice* device) : layout(text, font, device) {
        QTextOption oneLine;
        oneLine.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(oneLine);
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }
    QTextLayout layout;
    QTextLine line;
};

QImage blank(qreal ratio) {
    QImage image(QSize(260, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

struct Fonts : testing::TestWithParam<bool> {
    Fonts() {
        ui::applyLook();
        font = QApplication::font();
        font.setBold(GetParam());
    }
    QFont font;
};

// Codes, names, numbers, dates and the punctuation of a firm's papers; texts of Latin letters, other scripts, glyphs
// the font lacks, pairs the font kerns and spaces at either end.
const QStringList texts{"配管工程第1區",
                        "1,234,567.50",
                        "-12.5%",
                        "115.12.29",
                        "（股）公司「台北」",
                        "02-2345-6789",
                        "0",
                        "A0000001",
                        "AVA fi",
                        "مرحبا",
                        "配管\u0301",
                        "1.'\"*",
                        ",*",
                        "  12",
                        "12 ",
                        "ㄅㄆㄇ",
                        "😀一",
                        "第 3 期"};

TEST_P(Fonts, APlainSetIsTheShapersGlyphsWidthAndPixels) {
    for (const qreal ratio : {1.0, 2.0}) {
        QImage device = blank(ratio);
        ui::PlainGlyphs& glyphs = ui::PlainGlyphs::of(font, &device);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(ratio));
            const std::optional<ui::PlainGlyphs::Set> set = glyphs.set(text);
            if (!set)
                continue;
            const Shaper shaper(text, font, &device);
            EXPECT_EQ(set->width, shaper.line.naturalTextWidth());
            EXPECT_EQ(glyphs.height(), shaper.line.height());
            EXPECT_EQ(set->glyphs.glyphIndexes(), shaper.line.glyphRuns().value(0).glyphIndexes());
            for (const QPointF at : {QPointF(3, 4), QPointF(10.3, 7), QPointF(20.77, 2.5)}) {
                QImage shaped = blank(ratio), plain = blank(ratio);
                {
                    QPainter painter(&shaped);
                    painter.setPen(QColor(28, 33, 40));
                    shaper.line.draw(&painter, at);
                }
                {
                    QPainter painter(&plain);
                    painter.setPen(QColor(28, 33, 40));
                    glyphs.draw(painter, at, *set);
                }
                EXPECT_EQ(plain, shaped) << "at " << at.x() << ", " << at.y();
            }
        }
    }
}

TEST_P(Fonts, OnlyTextsTheShaperWouldSetAloneAreSetPlainly) {
    QImage device = blank(1);
    ui::PlainGlyphs& glyphs = ui::PlainGlyphs::of(font, &device);
    for (const QString& text : {"配管工程第1區", "1,234,567.50", "-12.5%", "115.12.29", "（股）公司「台北」", "0",
                                "  12", "ㄅㄆㄇ", "第 3 期"})
        EXPECT_TRUE(glyphs.set(text)) << text.toStdString();
    for (const QString& text : {"A0000001", "AVA fi", "مرحبا", "配管\u0301", "12 ", "😀一", ""})
        EXPECT_FALSE(glyphs.set(text)) << text.toStdString();
    // A pair the font kerns goes to the shaper, whatever its characters do elsewhere.
    int kerned = 0;
    for (const QString& pair : {",*", ".'", "1.", "配1"}) {
        const QList<QPointF> shaped = Shaper(pair, font, &device).line.glyphRuns().value(0).positions();
        if (shaped.size() == 2 && shaped[1].x() != QFontMetricsF(font, &device).horizontalAdvance(pair.front())) {
            ++kerned;
            EXPECT_FALSE(glyphs.set(pair)) << pair.toStdString();
        }
    }
    EXPECT_GT(kerned, 0) << "the font kerns none of these pairs, and the test shows nothing";
}

// A grid's backgrounds: rows and alternate rows, a tinted cell, a line down and a fading strip, where no copy may be.
QImage grid() {
    QImage image(QSize(420, 150), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 1; row < 6; row += 2)
        painter.fillRect(0, row * 25, 420, 25, QColor(242, 245, 248));
    painter.fillRect(200, 50, 90, 25, QColor(255, 244, 206));
    painter.fillRect(150, 0, 1, 150, QColor(208, 212, 218));
    QLinearGradient fading(300, 0, 420, 0);
    fading.setColorAt(0, Qt::white);
    fading.setColorAt(1, QColor(200, 220, 255));
    painter.fillRect(300, 100, 120, 50, fading);
    return image;
}

TEST_P(Fonts, GlyphsCopiedOverTheirBackgroundAreThePaintersOwnPixels) {
    QImage stamped = grid(), painted = grid();
    ui::PlainGlyphs& glyphs = ui::PlainGlyphs::of(font, &stamped);
    ui::GlyphStamps stamps;
    const auto both = [&](const QPointF& at, const QString& text, const QColor& ink,
                          const std::function<void(QPainter&)>& set) {
        const std::optional<ui::PlainGlyphs::Set> plain = glyphs.set(text);
        ASSERT_TRUE(plain) << text.toStdString();
        const QPointF origin(at.x(), at.y() + glyphs.ascent());
        QPainter onStamped(&stamped), onPainted(&painted);
        for (QPainter* painter : {&onStamped, &onPainted}) {
            painter->setPen(ink);
            set(*painter);
        }
        stamps.draw(onStamped, origin, plain->glyphs);
        onPainted.drawGlyphRun(origin, plain->glyphs);
    };
    const auto plainly = [](QPainter&) {};
    // Twice over, the second time also over the first's ink, a little to the right: where glyphs meet, the painter
    // blends one over the other.
    for (const qreal shift : {0.0, 2.5}) {
        for (int row = 0; row < 6; ++row)
            for (const QString& text : {QString("配管工程第1區"), QString("1,234,567.50"), QString("115.12.29")})
                for (const qreal left : {3.0, 120.3, 205.77, 310.2421875}) // the last half a 64th off one
                    both({left + shift, row * 25 + 5.0}, text, row % 2 ? QColor(28, 33, 40) : QColor(0, 70, 160),
                         plainly);
    }
    // Painters that move by whole pixels and by fractions, that clip, or that blend otherwise.
    both({10, 3}, "第 3 期", Qt::black, [](QPainter& painter) { painter.translate(7, 30); });
    both({10, 3}, "第 3 期", Qt::black, [](QPainter& painter) { painter.translate(0.5, 55); });
    both({10, 3}, "第 3 期", Qt::black, [](QPainter& painter) { painter.setClipRect(0, 0, 30, 200); });
    both({10, 3}, "第 3 期", Qt::black, [](QPainter& painter) { painter.setOpacity(0.5); });
    both({40, 80}, "（股）公司", QColor(28, 33, 40, 128), plainly);
    EXPECT_EQ(stamped, painted);
    EXPECT_GT(stamps.copied(), 50) << "hardly a glyph was copied, and the test shows little";
}

// Thin fills set straight into the image, and the fills that are left to the painter, over the same backgrounds.
TEST(Fills, AFillSetsThePixelsThatThePaintersOwnFillSets) {
    struct Case {
        QRect area;
        QColor colour;
        std::function<void(QPainter&)> set;
    };
    const auto plainly = [](QPainter&) {};
    const std::vector<Case> cases{
        {{37, 0, 1, 150}, QColor(208, 212, 218), plainly},
        {{0, 49, 420, 1}, QColor(208, 212, 218), plainly},
        {{150, 20, 4, 100}, QColor(0, 70, 160), plainly},
        {{-2, 140, 3, 30}, Qt::black, plainly}, // partly outside the image
        {{10, 10, 1, 60}, Qt::black, [](QPainter& painter) { painter.translate(5, 7); }},
        {{12, 10, 1, 60}, Qt::black, [](QPainter& painter) { painter.translate(0.5, 0); }},
        {{14, 10, 1, 140}, Qt::black, [](QPainter& painter) { painter.setClipRect(0, 0, 100, 40); }},
        {{16, 10, 1, 60}, QColor(0, 0, 0, 100), plainly},     // translucent
        {{200, 60, 100, 50}, QColor(255, 244, 206), plainly}, // not thin
    };
    // As a widget paints a part of itself into a window's picture, which the system clip keeps it to.
    class Painted : public QWidget {
    public:
        explicit Painted(std::function<void(QPainter&)> paint) : m_paint(std::move(paint)) { resize(420, 150); }
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.drawImage(0, 0, grid());
            m_paint(painter);
        }

    private:
        std::function<void(QPainter&)> m_paint;
    };
    const auto fillAll = [&](bool plainly) {
        return [&cases, plainly](QPainter& painter) {
            for (const Case& each : cases) {
                painter.save();
                each.set(painter);
                if (plainly)
                    ui::fillPlainly(painter, each.area, each.colour);
                else
                    painter.fillRect(each.area, each.colour);
                painter.restore();
            }
        };
    };
    const QRegion part = QRegion(0, 0, 420, 75) + QRegion(100, 75, 50, 75);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage plain(440, 160, format), filled(440, 160, format);
        plain.fill(Qt::gray);
        filled.fill(Qt::gray);
        Painted(fillAll(true)).render(&plain, {7, 4}, part);
        Painted(fillAll(false)).render(&filled, {7, 4}, part);
        EXPECT_EQ(plain, filled) << format;
    }
}

INSTANTIATE_TEST_SUITE_P(RegularAndBold, Fonts, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Bold" : "Regular"; });

} // namespace
