/*
 * Turns the blocks of a layout's bands into strips of boxes, measured in millimetres, that can be
 * stacked down a page or a label. The constructor fixes the column edges and checks the layout's
 * expressions. Composing a band then walks its blocks: each evaluates its texts at a position,
 * wraps them into boxes and levels these into strips, with every box placed from the top of its
 * own strip. A scale shared by the type and the spaces lets a label be composed again smaller. For
 * a sample, a second evaluator gives names that stand in for the values.
 */
#include "platform/report/composer.h"

#include <QImageReader>

#include <numeric>

namespace report {
namespace {

constexpr double blockGap = 2.5;
// A free text of fixed height stops shrinking once its type is no larger than this. The steps are
// 0.5, so type of 5.2 still goes to 4.7.
constexpr double smallestType = 5;
// Caps the pixels read for a picture: a frame of 60 by 45 mm takes at most 480 by 360.
constexpr double pictureDotsPerMm = 8;

/// Without control characters, and without blank lines or blanks at its ends. An indent stays.
QString printable(QString text) {
    const auto isControl = [](QChar c) { return (c.unicode() < ' ' && c != '\n') || c.unicode() >= 0xFFFE; };
    // The order matters: CR LF goes before a lone CR, or one line end would become two, and tabs
    // become blanks before the control characters, of which a tab is one, are removed. So
    // "a\r\nb\tc" gives two lines, "a" and "b    c". The test comes first so that ordinary text is
    // not rewritten.
    if (std::ranges::any_of(std::as_const(text), isControl))
        text.replace("\r\n", "\n").replace('\r', '\n').replace('\t', "    ").removeIf(isControl);
    // Half of a surrogate pair has no UTF-8 form, so the round trip puts the replacement character
    // in its place.
    if (!text.isValidUtf16())
        text = QString::fromUtf8(text.toUtf8());
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    // Only line ends go at the front, because blanks there may be the first line's indent.
    while (text.startsWith('\n'))
        text.remove(0, 1);
    return text;
}

/// A code or a telephone number, which reads better a little smaller than on two lines.
bool isOneWord(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) { return c.unicode() > ' ' && c.unicode() < 0x7F; });
}

/// Widths of 0 share what the others leave; when there is none such, all are stretched alike.
std::vector<double> edgesOf(std::vector<double> widths, double whole) {
    // With widths 20, 0, 30 and a whole of 100, the open column gets 50 and the edges are 0, 20,
    // 70, 100. With 20 and 30 alone the stretch is 2 and the edges are 0, 40, 100. When the given
    // widths already exceed the whole, an open column still counts as 1 and everything is
    // squeezed, so the last edge falls on the whole, but for rounding.
    const double given = std::accumulate(widths.begin(), widths.end(), 0.0);
    const auto open = static_cast<double>(std::ranges::count(widths, 0.0));
    const double share = open > 0 ? std::max((whole - given) / open, 1.0) : 0;
    const double stretch = whole / (given + open * share);
    std::vector<double> edges{0};
    for (const double width : widths)
        edges.push_back(edges.back() + (width > 0 ? width : share) * stretch);
    return edges;
}

std::vector<double> edgesOf(const std::vector<Item>& items, double whole) {
    std::vector<double> widths;
    std::ranges::transform(items, std::back_inserter(widths), &Item::width);
    return edgesOf(widths, whole);
}

/// Side by side, all as high as the highest.
Strip levelled(std::vector<Box> boxes, double height = 0) {
    // `height` comes in as the least height, so a block that sets its own height is never lower
    // than that, and higher when a box needs it.
    for (const Box& box : boxes)
        height = std::max(height, box.rect.height());
    for (Box& box : boxes)
        box.rect.setHeight(height);
    return {.height = height, .boxes = std::move(boxes)};
}

Strip gap(double height) {
    return {.height = height, .isGap = true};
}

/// Makes the next strip take the one before it along to a new page, across any gap.
void tieToNext(Strips& strips) {
    // Gaps on the way back are marked too, since an unmarked one would break the chain. The walk
    // ends at the first strip that is not a gap, and does nothing when there are no strips.
    for (auto strip = strips.rbegin(); strip != strips.rend(); ++strip) {
        strip->keepsNext = true;
        if (!strip->isGap)
            break;
    }
}

/// Sets a block off from the table or block above it.
void separate(Strips& strips) {
    // Nothing is added at the start or after another gap, so that two blocks which both ask for
    // space do not get it twice.
    if (!strips.empty() && !strips.back().isGap)
        strips.push_back(gap(blockGap));
}

} // namespace

Composer::Composer(const Layout& layout, const Source& source)
    : m_layout(layout), m_source(source), m_evaluator(source),
      m_width(layout.labels ? layout.labels->size.width() : layout.bodyWidth()) {
    if (source.isSample)
        m_names.emplace(source, Evaluator::Reading::Names);
    // Without columns `m_edges` stays empty, which the code below takes to mean that the layout
    // has no table.
    if (!layout.columns.empty())
        m_edges = edgesOf(layout.columns, m_width);
    blaming("title", [&] { check(layout.title); });
    for (const Item& column : layout.columns)
        check(column);
    for (const Group& group : layout.groups)
        blaming(group.place, [&] { m_evaluator.check(group.by); });
    // Each expression is checked here, whatever its block's condition, so that a bad one shows at
    // once and not only when some row first makes the condition true. An item is checked inside
    // `blaming` with its own place, not its block's, so the fault is laid on the item.
    for (const Band* band : layout.bands()) {
        for (const Block& block : *band) {
            blaming(block.place, [&] {
                check(block.label);
                if (block.when)
                    m_evaluator.check(*block.when);
            });
            for (const Item& item : block.items)
                check(item);
        }
    }
}

void Composer::check(const Item& item) {
    blaming(item.place, [&] {
        check(item.caption);
        check(item.content);
        for (const auto* expression : {&item.when, &item.total, &item.once})
            if (*expression)
                m_evaluator.check(**expression);
        if (item.mask)
            m_evaluator.check(*item.mask);
    });
}

void Composer::check(const Template& text) {
    for (const Template::Piece& piece : text.pieces) {
        if (piece.value)
            m_evaluator.check(*piece.value);
        if (piece.mask)
            m_evaluator.check(*piece.mask);
    }
}

QString Composer::title(const Position& at) {
    return blaming("title", [&] { return printable(m_evaluator.text(m_layout.title, at)); });
}

Value Composer::groupKey(const Group& group, const Position& at) {
    return blaming(group.place, [&] { return m_evaluator.value(group.by, at); });
}

Strips Composer::compose(const Band& band, const Position& at) {
    Strips strips;
    compose(band, at, strips);
    return strips;
}

// Adds to the strips already there, so that a block tied to the one before can reach strips of an
// earlier band in the same list. The other overload starts with an empty list, where such a tie
// reaches no further back than its own band.
void Composer::compose(const Band& band, const Position& at, Strips& strips) {
    for (const Block& block : band) {
        blaming(block.place, [&] {
            if (!m_evaluator.holds(block.when, at))
                return;
            const size_t first = strips.size();
            compose(block, at, strips);
            // A block may add nothing, such as fields with no item shown; the page break is then
            // dropped, as there is no strip to carry it.
            if (block.newPage && first < strips.size())
                strips[first].newPage = true;
        });
    }
}

// Sums, totals and signatures first tie the strip before them, so that they do not stand on a new
// page without what they belong to. The tie must come before the new strip is added, or it would
// mark that strip instead.
void Composer::compose(const Block& block, const Position& at, Strips& strips) {
    switch (block.kind) {
    case Block::Kind::Text:
        return strips.push_back(paragraph(block, at));
    case Block::Kind::Row:
        // A row without items of its own is a row of the table, filled from the layout's columns.
        return strips.push_back(block.items.empty() ? columnRow(block, at) : ownRow(block, at));
    case Block::Kind::Sums:
        tieToNext(strips);
        return strips.push_back(sums(block, at));
    case Block::Kind::Fields:
        return fields(block, at, strips);
    case Block::Kind::Totals:
        tieToNext(strips);
        return strips.push_back(totals(block, at));
    case Block::Kind::Signatures:
        tieToNext(strips);
        return strips.push_back(signatures(block, at));
    case Block::Kind::Pictures:
        return pictures(block, at, strips);
    case Block::Kind::Items:
        return strips.push_back(freeItems(block, at));
    case Block::Kind::Space:
        return strips.push_back(gap(block.height * m_scale));
    }
}

// What `own` leaves unset comes from the layout's style, and then from the defaults. The scale is
// applied here, so the size returned is already scaled.
Font Composer::fontOf(const Style& own) const {
    const Style style = own.over(m_layout.style);
    return {style.face.value_or(Face::Ming), style.size.value_or(Font().size) * m_scale, style.bold.value_or(false)};
}

Box Composer::textBox(const QString& text, const Style& style, double left, double right) {
    Box box{.font = fontOf(style), .align = style.align.value_or(Align::Left)};
    const double oneLine = box.font.lineHeight();
    box.lines = m_typesetter.wrap(printable(text), box.font, right - left - 2 * sidePadding);
    // An empty text still gets the height of one line, so that an empty cell does not flatten its
    // row. The top is 0 until the box is placed in a strip.
    box.rect = {left, 0, right - left, std::max(box.textHeight(), oneLine) + 2 * topPadding};
    return box;
}

Box Composer::valueBox(Value value, const Item& item, const Style& style, double left, double right) {
    const bool isNumber = value.kind() == Value::Kind::Number;
    const bool hidden = isNumber && item.blankZero && value.isBlank();
    const QString text = hidden ? QString() : m_evaluator.format(value, item.mask);
    // The kind of value gives only a default: an alignment set in the style wins.
    Style aligned = style.over({.align = isNumber ? Align::Right : Align::Left});
    Box box = textBox(text, aligned, left, right);

    // A number or a date is never broken or cut: its type shrinks until it fits.
    if (box.lines.size() > 1 && (value.kind() != Value::Kind::Text || isOneWord(text))) {
        // The share of the text's width that fits on one line. With 20 of room, a text 24 wide and
        // type of 11, it is 0.83, and the type becomes 9.1, rounded down to a tenth so that it
        // does not come out too wide again. A one-word text that would need less than 0.7 stays
        // wrapped instead; numbers and dates shrink as far as a size of 1.
        const double fit = (right - left - 2 * sidePadding) / m_typesetter.width(text, box.font);
        constexpr double smallestWord = 0.7;
        if (value.kind() != Value::Kind::Text || fit >= smallestWord) {
            // The height is taken before the type shrinks, so the box stays as high as one line of
            // normal type.
            box.rect.setHeight(box.font.lineHeight() + 2 * topPadding);
            box.font.size = std::max(std::floor(box.font.size * fit * 10) / 10, 1.0);
            box.lines = {text};
        }
    }
    // The number kept with the box is rounded to the decimals that its mask can show, so that it
    // is no finer than the print. A hidden zero leaves it unset.
    if (isNumber && !hidden)
        box.number = item.mask ? value.number().rounded(m_evaluator.resolve(*item.mask).mostDecimals) : value.number();
    return box;
}

Box Composer::itemBox(const Item& item, const Style& outer, double left, double right, const Position& at) {
    return blaming(item.place, [&] {
        const Style style = item.style.over(outer);
        // An item whose condition fails still gives an empty box, so that its cell keeps its place
        // in the row.
        if (!m_evaluator.holds(item.when, at))
            return textBox({}, style, left, right);
        const Expression* sole = item.content.soleValue();
        // A single value without a mask of its own is kept as a value, so that `valueBox` can
        // align, shrink and round it as a number. Anything else is joined into text first.
        const bool plain = sole && !item.content.pieces[0].mask;
        Box box = valueBox(plain ? m_evaluator.value(*sole, at) : m_evaluator.text(item.content, at), item, style, left,
                           right);
        if (!m_names)
            return box;
        // A number stands as a sample of its mask.
        const Value named = !plain      ? Value(m_names->text(item.content, at))
                            : item.mask ? Value(12345.5_d)
                                        : m_names->value(*sole, at);
        if (named.kind() == Value::Kind::Number)
            box.align = style.over({.align = Align::Right}).align.value_or(Align::Right);
        // Read before the call, because the box is moved into it and the order in which arguments
        // are evaluated is not fixed.
        const QString printed = box.text();
        return withStandIn(std::move(box), printed, m_names->format(named, item.mask));
    });
}

Box Composer::templateBox(const Template& text, const Style& style, double left, double right, const Position& at,
                          const QString& after) {
    // `after` is added to the printed text and to the name alike, so that a colon alone never
    // makes the two differ.
    const QString printed = m_evaluator.text(text, at) + after;
    Box box = textBox(printed, style, left, right);
    return m_names ? withStandIn(std::move(box), printed, m_names->text(text, at) + after) : box;
}

Box Composer::withStandIn(Box box, const QString& printed, const QString& named) {
    if (printable(named) != printable(printed)) {
        m_standIns.push_back(printable(named));
        box.standIn = m_standIns.size();
    }
    return box;
}

Box Composer::pictureBox(const QString& path, const QRectF& rect) {
    const QSize most = (rect.size() * pictureDotsPerMm).toSize().boundedTo({4000, 4000});
    // The size is part of the key, since the same file shown in a larger frame needs more pixels.
    // A picture that could not be read is kept too, as a null one, so that a missing file is not
    // tried again for every row.
    const QString key = QString("%1x%2 ").arg(most.width()).arg(most.height()) + path;
    if (!m_pictures.contains(key)) {
        QImageReader reader(m_source.picturePath ? m_source.picturePath(path) : path);
        reader.setAutoTransform(true);
        reader.setDecideFormatFromContent(true);
        // A smaller picture is read as it is, never enlarged. A larger one is scaled while it is
        // read and keeps its shape: 3000 by 2000 within 480 by 360 becomes 480 by 320.
        if (const QSize size = reader.size(); size.width() > most.width() || size.height() > most.height())
            reader.setScaledSize(size.scaled(most, Qt::KeepAspectRatio));
        m_pictures.insert(key, reader.read());
    }
    Box box{.rect = rect, .picture = m_pictures.value(key)};
    // Where there is no picture an outline marks its place.
    box.edges = box.picture.isNull() ? AllEdges : NoEdge;
    return box;
}

Strip Composer::tableRow(std::vector<Box> cells, const Block& block) const {
    for (Box& cell : cells) {
        cell.edges = m_layout.cellEdges;
        cell.shaded = block.shaded;
    }
    Strip row = levelled(std::move(cells), block.height);
    row.inTable = !m_edges.empty();
    return row;
}

Strips Composer::captions(const Position& at) {
    if (m_edges.empty())
        return {};
    std::vector<Box> cells;
    for (size_t index = 0; const Item& column : m_layout.columns) {
        cells.push_back(blaming(column.place, [&] {
            return templateBox(column.caption, {.bold = true, .align = Align::Center}, m_edges[index],
                               m_edges[index + 1], at);
        }));
        cells.back().middle = true;
        ++index;
    }
    Strips strips{tableRow(std::move(cells), {.height = 7.5, .shaded = true})};
    // The blocks of the column head follow in the same list, so one that ties itself to the strip
    // before can hold on to the captions.
    compose(m_layout.columnHead, at, strips);
    return strips;
}

Strip Composer::emptyRow() {
    return tableRow({textBox("（無資料）", {.align = Align::Center}, 0, m_width)}, {});
}

Strip Composer::paragraph(const Block& block, const Position& at) {
    // A text block must have at least one item; only the first is used.
    Box box = templateBox(block.items[0].content, block.style, 0, m_width, at);
    box.edges = block.ruled ? AllEdges : NoEdge;
    box.shaded = block.shaded;
    return levelled({box});
}

Strip Composer::columnRow(const Block& block, const Position& at) {
    std::vector<Box> cells;
    cells.reserve(m_layout.columns.size());
    Position before = at;
    --before.row;
    for (size_t index = 0; const Item& column : m_layout.columns) {
        // `index` is stepped while the right edge is read, so the left edge must be read first.
        const double left = m_edges[index], right = m_edges[++index];
        // A value is left out when it equals that of the row before in the same group. In a group
        // of rows 4 to 6 with one value, row 4 prints it and rows 5 and 6 stay empty. The test
        // against the group's first row comes first, so that `before` is never evaluated outside
        // the group.
        const bool repeats = column.once && at.row > at.group.begin &&
                             m_evaluator.value(*column.once, at) == m_evaluator.value(*column.once, before);
        cells.push_back(repeats ? textBox({}, block.style, left, right)
                                : itemBox(column, block.style, left, right, at));
    }
    return tableRow(std::move(cells), block);
}

Strip Composer::ownRow(const Block& block, const Position& at) {
    // One cell with a width is enough for the row to leave the table's columns and divide the
    // whole width by its own cells; spans then do not count.
    const bool ownWidths =
        m_edges.empty() || std::ranges::any_of(block.items, [](const Item& cell) { return cell.width > 0; });
    const std::vector<double> edges = ownWidths ? edgesOf(block.items, m_width) : m_edges;
    std::vector<Box> cells;
    size_t first = 0;
    for (const Item& cell : block.items) {
        // The last cell runs to the right edge whatever its span: over five columns, spans of 2
        // and 1 cover columns 0 to 2 and 2 to 5. The spans before it must stay within the columns.
        const size_t end = &cell == &block.items.back() ? edges.size() - 1 : first + (ownWidths ? 1 : cell.span);
        cells.push_back(itemBox(cell, block.style, edges[first], edges[end], at));
        first = end;
    }
    return tableRow(std::move(cells), block);
}

Strip Composer::sums(const Block& block, const Position& at) {
    const Style style = block.style.over({.bold = true});
    const auto& columns = m_layout.columns;
    const auto isTotalled = [](const Item& column) { return column.summed || column.total; };
    // The label takes all columns before the first that has a total. When none has one, `first` is
    // the number of columns, and the label fills the row; when the very first column has one,
    // there is no room and no label.
    const size_t first = std::ranges::find_if(columns, isTotalled) - columns.begin();
    std::vector<Box> cells;
    if (first > 0 || columns.empty())
        cells.push_back(templateBox(block.label, style.over({.align = Align::Right}), 0,
                                    columns.empty() ? m_width : m_edges[first], at));
    for (size_t index = first; index < columns.size(); ++index) {
        const Item& column = columns[index];
        const Value total = blaming(column.place, [&]() -> Value {
            // A total of its own goes before the plain sum. A summed column must hold a single
            // value, as that is what is added up.
            if (column.total)
                return m_evaluator.value(*column.total, at);
            return column.summed ? m_evaluator.sum(*column.content.soleValue(), at) : Value();
        });
        // Only the mask is taken from the column, so its condition and its `blankZero` have no say
        // over a total. A column without a total gets no mask for its blank value.
        const Item shown{.mask = isTotalled(column) ? column.mask : std::nullopt};
        Box box = valueBox(total, shown, style.over(column.style), m_edges[index], m_edges[index + 1]);
        if (m_names && isTotalled(column)) {
            const QString printed = box.text();
            box = withStandIn(std::move(box), printed, m_names->format(12345.5_d, shown.mask));
        }
        cells.push_back(std::move(box));
    }
    return tableRow(std::move(cells), block);
}

std::vector<const Item*> Composer::shownItems(const Block& block, const Position& at) {
    std::vector<const Item*> items;
    // The pointers lead into the block's own items, so the list must not outlive the block.
    for (const Item& item : block.items)
        if (m_evaluator.holds(item.when, at))
            items.push_back(&item);
    return items;
}

double Composer::widestCaption(const std::vector<const Item*>& items, const Style& style, const Position& at) {
    double widest = 0;
    for (const Item* item : items)
        widest = std::max(widest, m_typesetter.width(m_evaluator.text(item->caption, at), fontOf(style)));
    return widest + 2 * sidePadding;
}

void Composer::fields(const Block& block, const Position& at, Strips& strips) {
    const auto items = shownItems(block, at);
    if (items.empty())
        return;
    const QString colon = block.ruled ? "" : "：";
    // All captions of the block get the width of the widest, so that the values line up below each
    // other. It includes room for the colon, or for a blank when the block is ruled.
    const double captionWidth = std::max(widestCaption(items, block.style, at), block.ruled ? 16.6 : 0) +
                                m_typesetter.width(block.ruled ? u" " : u"：", fontOf(block.style));
    const std::vector<double> edges = edgesOf(block.across, m_width);
    const size_t across = block.across.size();
    if (block.ruled)
        separate(strips);

    std::vector<Box> line;
    size_t first = 0;
    for (size_t index = 0; index < items.size(); ++index) {
        const Item& item = *items[index];
        // A field is widened to the end of the line when it is the last or the next does not fit
        // beside it. With four across and spans 1, 2, 2, the first takes 0 to 1, the second 1 to
        // 4, as the third would end at 5, and the third a whole new line.
        size_t end = std::min(first + item.span, across);
        if (index + 1 == items.size() || end + items[index + 1]->span > across)
            end = across;
        double left = edges[first];
        if (!item.caption.empty()) {
            // The caption takes at most half of the field, so that a long one cannot leave the
            // value without room.
            left = std::min(left + captionWidth, (left + edges[end]) / 2);
            line.push_back(templateBox(item.caption, block.style, edges[first], left, at, colon));
            line.back().shaded = block.ruled;
        }
        line.push_back(itemBox(item, block.style.over({.align = Align::Left}), left, edges[end], at));
        // Becomes 0 exactly when the line is full, which ends it; the last field always reaches
        // the end, so no line is left over. `across` must not be empty.
        first = end % across;
        if (first == 0) {
            for (Box& box : line)
                box.edges = block.ruled ? AllEdges : NoEdge;
            strips.push_back(levelled(std::exchange(line, {}), block.height));
        }
    }
    strips.push_back(gap(block.ruled ? blockGap : 1));
}

Strip Composer::totals(const Block& block, const Position& at) {
    const auto items = shownItems(block, at);
    // Both dividing lines continue a line of the table above, where one is near.
    const auto edgeBefore = [&](double limit, double needed) {
        constexpr double mostSurplus = 22;
        // Finds the last table edge that leaves at least `needed` before `limit`. With edges 0,
        // 60, 100, 130, 160, 190, a limit of 190 and 24 needed, that is 160. The left border does
        // not count, nor does an edge that wastes 22 or more; the place is then reckoned from the
        // width needed, but never left of half the limit.
        const auto beyond = std::ranges::upper_bound(m_edges, limit - needed);
        const bool near = beyond - m_edges.begin() > 1 && *(beyond - 1) > limit - needed - mostSurplus;
        return near ? *(beyond - 1) : std::max(limit - needed - 4, limit / 2);
    };
    const double valueLeft = edgeBefore(m_width, 24);
    const double captionLeft = edgeBefore(valueLeft, widestCaption(items, block.style, at));

    Strip strip;
    for (const Item* item : items) {
        const Style style = item->style.over(block.style).over({.bold = item == items.back()});
        Strip line =
            levelled({templateBox(item->caption, style.over({.align = Align::Center}), captionLeft, valueLeft, at),
                      itemBox(*item, style.over({.align = Align::Right}), valueLeft, m_width, at)});
        line.boxes[0].shaded = true;
        // Kept aside because the line is moved from before its height is added.
        const double height = line.height;
        std::move(line).moveTo(strip.boxes, {0, strip.height});
        strip.height += height;
    }
    for (Box& box : strip.boxes)
        box.edges = AllEdges;
    if (!block.label.empty()) {
        const Style style = block.style.over({.face = Face::Kai, .size = fontOf(block.style).size + 2});
        Box words = templateBox(block.label, style, 0, captionLeft, at);
        strip.height = std::max(strip.height, words.rect.height());
        words.rect.setHeight(strip.height);
        words.middle = true;
        words.edges = AllEdges;
        strip.boxes.insert(strip.boxes.begin(), words);
    }
    return strip;
}

Strip Composer::signatures(const Block& block, const Position& at) {
    constexpr double customaryHeight = 18, betweenLines = 5;
    Strip strip{.height = block.height > 0 ? block.height : customaryHeight};
    const double share = m_width / static_cast<double>(std::max<size_t>(block.items.size(), 1));
    for (double left = 0; const Item& item : block.items) {
        const QString text = m_evaluator.text(item.caption, at) + "：";
        // A caption takes at most 0.7 of its share, to leave a line to sign on. Three signatures
        // over 180 have shares of 60, so captions of at most 42 and lines that end at 55, 115 and
        // 180.
        const double width = std::min(m_typesetter.width(text, fontOf(block.style)) + 2 * sidePadding, share * 0.7);
        Box caption = templateBox(item.caption, block.style, left, left + width, at, "：");
        strip.height = std::max(strip.height, caption.rect.height());
        caption.rect.moveBottom(strip.height);
        left += share;
        const double lineEnd = &item == &block.items.back() ? m_width : left - betweenLines;
        // The line is the bottom edge of a box beside the caption; its right end is never left of
        // the caption's, so the box has no negative width.
        const QRectF line(caption.rect.topRight(), QPointF(std::max(lineEnd, caption.rect.right()), strip.height));
        strip.boxes.insert(strip.boxes.end(), {caption, {.rect = line, .edges = BottomEdge}});
    }
    return strip;
}

void Composer::pictures(const Block& block, const Position& at, Strips& strips) {
    const std::vector<double> edges = edgesOf(block.across, m_width);
    constexpr double photoShape = 0.75;
    const double height = block.height > 0 ? block.height : edges[1] * photoShape;
    std::vector<Box> frames, captions;
    const auto endLine = [&] {
        Strip line = levelled(std::exchange(frames, {}));
        // The row of captions is added only when one of them has text, so pictures without
        // captions stand directly above each other.
        if (std::ranges::any_of(captions, [](const Box& caption) { return !caption.lines.isEmpty(); })) {
            Strip under = levelled(captions);
            line.height += under.height;
            std::move(under).moveTo(line.boxes, {0, height});
        }
        captions.clear();
        for (Box& box : line.boxes)
            box.edges = AllEdges;
        strips.push_back(std::move(line));
    };
    for (const Item* item : shownItems(block, at)) {
        const QString path = m_evaluator.text(item->content, at).trimmed();
        if (path.isEmpty())
            continue;
        // The number of frames in the line is also the next free place. An item without a path
        // takes none, so the pictures after it move up.
        const double left = edges[frames.size()], right = edges[frames.size() + 1];
        frames.push_back(pictureBox(path, {left, 0, right - left, height}));
        const Style style = item->style.over(block.style).over({.align = Align::Center});
        captions.push_back(templateBox(item->caption, style, left, right, at));
        if (frames.size() == block.across.size())
            endLine();
    }
    if (!frames.empty())
        endLine();
}

Box Composer::freeItem(const Item& item, const Block& block, const Position& at) {
    // A line with a height but no width stands upright. For everything else a width of 0 means as
    // far as the right edge: at 150 of 190 that is 40.
    const bool upright = item.kind == Item::Kind::Line && item.width == 0 && item.height > 0;
    const double width = item.width > 0 || upright ? item.width : std::max(m_width - item.position.x(), 1.0);
    const QRectF rect(item.position, QSizeF(width, item.height));
    if (item.kind == Item::Kind::Line)
        return {.rect = rect, .edges = upright ? LeftEdge : TopEdge};
    if (item.kind == Item::Kind::Frame)
        return {.rect = rect, .edges = AllEdges};
    if (item.kind == Item::Kind::Picture) {
        const QString path = m_evaluator.text(item.content, at).trimmed();
        // An empty box is returned rather than none, since `freeItems` matches boxes to items by
        // their index.
        return path.isEmpty() ? Box{.rect = rect} : pictureBox(path, rect);
    }

    Box box = itemBox(item, block.style, rect.left(), rect.right(), at);
    if (item.height > 0 && !item.grows) {
        const QString text = box.text();
        while (box.textHeight() > item.height && box.font.size > smallestType) {
            box.font.size -= 0.5;
            // Smaller type lets more words onto a line, so the text is wrapped again at each step.
            box.lines = m_typesetter.wrap(text, box.font, width - 2 * sidePadding);
        }
        box.middle = box.lines.size() == 1 || box.textHeight() + 2 * topPadding > item.height;
        // A text that is still too high at the smallest type makes the box higher instead of being
        // cut.
        box.rect.setHeight(std::max(item.height, box.textHeight()));
    }
    box.rect = {rect.topLeft(), QSizeF(width, std::max(box.rect.height(), item.height))};
    return box;
}

Strip Composer::freeItems(const Block& block, const Position& at) {
    auto items = shownItems(block, at);
    // From the top down, so that the growth of the texts above is known when an item is placed.
    std::ranges::stable_sort(items, {}, [](const Item* item) { return item->position.y(); });

    // Whatever lies below a text that has grown moves down with it, and a line or frame that passes it grows too.
    std::vector<std::pair<double, double>> pushes; // from this height on, by so much
    const auto pushed = [&](double y) {
        double by = 0;
        // The largest push counts, not their sum, because each is measured from the planned bottom
        // and so includes what moved the text itself. A text planned to end at 15 that ends at 22
        // pushes by 7; the next, planned to end at 25, is moved by that and grows by 3, and pushes
        // by 10.
        for (const auto& [from, amount] : pushes)
            by = y >= from ? std::max(by, amount) : by;
        return y + by;
    };
    Strip strip;
    for (const Item* item : items) {
        Box box = freeItem(*item, block, at);
        box.pen = item->pen;
        box.shaded = item->shaded;
        box.edges |= item->framed ? AllEdges : NoEdge;
        box.rect.moveTop(pushed(item->position.y()));
        if (item->kind == Item::Kind::Text) {
            const double height = item->height > 0 ? item->height : box.font.lineHeight();
            // A text without a height is planned as one line without padding, so the padding is
            // taken off again; otherwise a single line would already push what lies below.
            const double padding = item->height > 0 ? 0 : 2 * topPadding;
            const double bottom = item->position.y() + height;
            pushes.emplace_back(bottom, box.rect.bottom() - padding - bottom);
        }
        strip.boxes.push_back(std::move(box));
    }
    strip.height = block.height > 0 ? pushed(block.height) : 0;
    // A second pass, as a frame comes before the texts inside it and their growth is known only
    // now. A frame from 10 to 60 around a text that grew by 7 keeps its top and ends at 67.
    for (size_t index = 0; Box & box : strip.boxes) {
        const Item& item = *items[index++];
        if (item.height > 0 && (item.kind == Item::Kind::Line || item.kind == Item::Kind::Frame))
            box.rect.setBottom(pushed(item.position.y() + item.height));
        strip.height = std::max(strip.height, box.rect.bottom());
    }
    return strip;
}

Strip Composer::label(const Position& at) {
    constexpr double smallestScale = 0.5, scaleStep = 0.05;
    Strip label{.height = m_layout.labels->size.height()};
    Strips strips = compose(m_layout.detail, at);
    // Composes the whole label again at each smaller scale, since smaller type also wraps
    // differently. It stops at about half size even if the strips are still too high. Widths and
    // the heights set for rows are not scaled.
    while (heightOf(strips) > label.height && m_scale > smallestScale) {
        m_scale -= scaleStep;
        strips = compose(m_layout.detail, at);
    }
    // The scale is shared by everything composed here, so it must go back to 1 before the next
    // label.
    m_scale = 1;
    for (double top = 0; Strip & strip : strips) {
        const double height = strip.height;
        std::move(strip).moveTo(label.boxes, {0, top});
        top += height;
    }
    return label;
}

} // namespace report
