/*
 * Writes the chosen pages as one HTML text that needs no other files: styles stand in its head and
 * pictures are embedded as base64. Each page becomes a `section` of the paper's size, and each box
 * a `div` placed in it by millimetres. Lines are kept as the layout broke them, so the browser
 * does not wrap them anew.
 */
#include "platform/report/outputs.h"
#include "platform/report/workbook.h"

namespace report {
namespace {

// Borders are solid but of width 0 here; each box sets the widths of the edges it shows.
constexpr auto styleSheet = R"css(
body { margin: 0; background: #888; }
section { position: relative; margin: 5mm auto; background: #fff; overflow: hidden; break-inside: avoid; }
div { position: absolute; box-sizing: border-box; white-space: pre; line-height: 1.28; border: 0 solid #000;
      font-family: 新細明體, PMingLiU, "AR PL UMing TW", serif; }
img { width: 100%; height: 100%; object-fit: contain; }
.kai { font-family: 標楷體, DFKai-SB, "AR PL UKai TW", serif; }
.bold { font-weight: bold; }
.center { text-align: center; }
.right { text-align: right; }
.shaded { background: #ececec; print-color-adjust: exact; }
@media print { body { background: none; } section { margin: 0; } }
)css";

QString mm(double length) {
    return QString::number(length, 'f', 2) + "mm";
}

QString contentOf(const Box& box) {
    if (!box.picture.isNull())
        return "<img alt=\"\" src=\"data:image/png;base64," + pngOf(box.picture).toBase64() + "\">";
    // A line may hold its own line break, and `join` adds one after each line but the last, so
    // those within are removed first to avoid blank lines.
    QStringList lines = box.lines;
    return lines.replaceInStrings("\n", "").join('\n').toHtmlEscaped();
}

QString paddingOf(const Box& box) {
    if (box.lines.isEmpty())
        return box.picture.isNull() ? "0" : mm(topPadding);
    // A box 10 mm high with 4 mm of text gets 3 mm above it; text higher than its box starts at
    // the top.
    const double top = box.middle ? std::max(box.rect.height() - box.textHeight(), 0.0) / 2 : topPadding;
    return mm(top) + ' ' + mm(sidePadding - thinPen) + " 0";
}

QString elementOf(const Box& box) {
    const std::pair<bool, const char*> looks[] = {{box.font.face == Face::Kai, "kai"},
                                                  {box.font.bold, "bold"},
                                                  {box.align == Align::Center, "center"},
                                                  {box.align == Align::Right, "right"},
                                                  {box.shaded, "shaded"}};
    QStringList classes, borders;
    for (const auto& [applies, name] : looks)
        if (applies)
            classes << name;
    // The order that CSS expects in `border-width`: top, right, bottom, left.
    for (const Edge edge : {TopEdge, RightEdge, BottomEdge, LeftEdge})
        borders << (box.edges & edge ? mm(box.pen) : "0");
    // One pixel wider and higher, so that the borders of neighbours lie on each other.
    constexpr double pixel = 25.4 / 96;
    // One `arg` call fills all places at once, so a "%1" within the box's text is left as it is.
    return QString("<div class=\"%1\" style=\"left:%2;top:%3;width:%4;height:%5;padding:%6;"
                   "border-width:%7;font-size:%8pt\">%9</div>\n")
        .arg(classes.join(' '), mm(box.rect.left()), mm(box.rect.top()), mm(box.rect.width() + pixel),
             mm(box.rect.height() + pixel), paddingOf(box), borders.join(' '), QString::number(box.font.size),
             contentOf(box));
}

} // namespace

QByteArray toHtml(const Document& document, PageRange range) {
    const QString width = mm(document.paper.width()), height = mm(document.paper.height());
    QString html = QString("<!DOCTYPE html>\n<html lang=\"zh-Hant-TW\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<title>%1</title>\n<style>%2section { width: %3; height: %4; }\n"
                           "@page { size: %3 %4; margin: 0; }\n</style>\n</head>\n<body>\n")
                       .arg(document.title.toHtmlEscaped(), styleSheet, width, height);
    for (const Page& page : document.select(range)) {
        html += "<section>\n";
        for (const Box& box : page)
            html += elementOf(box);
        html += "</section>\n";
    }
    return (html + "</body>\n</html>\n").toUtf8();
}

} // namespace report
