/*
 * Reads a layout from JSON into Layout, and refuses it with the file, the place and the reason at
 * the first thing that does not fit. layoutObject() parses and bounds the size; Node then wraps
 * each value, checks its type and range, and passes formulas, templates and masks on to their
 * parsers. The readers build on each other through the Layout being filled: labels decide the
 * margins, paper and margins the room for the columns, and the columns what rows and sums may
 * hold. Layout::read() keeps that order.
 */
#include "platform/report/layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {
namespace {

// The upper bound of lengths in a layout, in millimetres.
constexpr double longestSide = 2000;
// What a column counts for at the least when the widths are added up, also when it gives none.
constexpr double narrowestColumn = 4;

/// The house style's head and foot of a page.
constexpr auto letterhead = R"json([
  {"text": "{xTitle}", "when": "xTitle", "font": "kai", "size": 18, "bold": true, "align": "center"},
  {"text": "{join('　', xAddress, xTel && '電話：' + xTel, xFax && '傳真：' + xFax)}",
   "when": "xAddress || xTel || xFax", "size": 9, "align": "center"},
  {"items": [{"line": true, "y": 0.6, "pen": 0.45}], "height": 2.6, "when": "xTitle || xAddress || xTel || xFax"}
])json";
// Passes through the same readers as the blocks of a file, so a key or formula that these refuse
// would make every layout with a letterhead unreadable.
constexpr auto letterfoot = R"json([
  {"space": 2},
  {"size": 8, "items": [
    {"text": "列印日期：{xToday}{xUser && '　製表：' + xUser}"},
    {"text": "第 {page} 頁，共 {pages} 頁", "align": "right"}
  ]}
])json";

/// A value of the file that knows its place, so that whatever is wrong with it can be pointed at.
class Node {
public:
    // The root has an empty place, and errors about it name the file alone.
    Node(QJsonValue value, QString file, QString place = {})
        : m_value(std::move(value)), m_file(std::move(file)), m_place(std::move(place)) {}

    // False only for a missing key. A null in the file counts as given, and the typed readers then
    // refuse it.
    explicit operator bool() const { return !m_value.isUndefined(); }
    const QJsonValue* operator->() const { return &m_value; }
    const QString& place() const { return m_place; }
    // A missing key still gives a node that knows its place, so it can be asked for a default or
    // be pointed at in an error. Places read like "groups[1].by".
    Node operator[](const char* key) const {
        return {m_value[QLatin1String(key)], m_file, m_place.isEmpty() ? key : m_place + '.' + key};
    }

    [[noreturn]] void fail(const QString& what) const { throw LayoutError(m_file, m_place, what); }

    /// An object with no keys but these, which blanks separate.
    void allow(const QString& keys) const {
        if (!m_value.isObject())
            fail("應為 { } 物件");
        const QStringList known = keys.split(' ');
        for (const QString& key : m_value.toObject().keys())
            if (!known.contains(key))
                fail(QString("沒有 \"%1\" 這個設定,可用的有:%2").arg(key, keys));
    }

    // A missing list is an empty one, while any other value than an array is refused. Places count
    // from 1.
    std::vector<Node> list() const {
        if (*this && !m_value.isArray())
            fail("應為 [ ] 清單");
        std::vector<Node> nodes;
        for (const QJsonValue element : m_value.toArray())
            nodes.emplace_back(element, m_file, m_place + QString("[%1]").arg(nodes.size() + 1));
        return nodes;
    }

    // Refuses a missing value as well, which is what makes a setting compulsory, such as the "by"
    // of a group.
    QString string() const {
        if (!m_value.isString())
            fail("應為文字");
        return m_value.toString();
    }

    bool flag(bool otherwise = false) const {
        if (*this && !m_value.isBool())
            fail("應為 true 或 false");
        return m_value.toBool(otherwise);
    }

    // The default applies to a missing value only and is not checked against the bounds, which are
    // both allowed themselves. Without a default the value is compulsory.
    double number(double least, double most, std::optional<double> otherwise = {}) const {
        if (!*this && otherwise)
            return *otherwise;
        if (!m_value.isDouble() || m_value.toDouble() < least || m_value.toDouble() > most)
            fail(QString("應為 %1 至 %2 的數字").arg(least).arg(most));
        return m_value.toDouble();
    }
    double length(double otherwise = 0) const { return number(0, longestSide, otherwise); }
    // Cuts off a fraction, so 2.9 becomes 2. The bounds are checked before, so the conversion to
    // int cannot overflow.
    int whole(int least, int most, int otherwise) const { return static_cast<int>(number(least, most, otherwise)); }

    // Nothing when the key is missing. Names must match in case; a value that is not text reads as
    // an empty name and so ends among the refused ones.
    template <class T>
    std::optional<T> oneOf(const std::map<QString, T>& choices) const {
        if (!*this)
            return {};
        if (const auto found = choices.find(m_value.toString()); found != choices.end())
            return found->second;
        QStringList names;
        for (const auto& choice : choices)
            names << choice.first;
        fail(QString("應為 %1 之一").arg(names.join("、")));
    }

    /// An Expression, a Template or a Mask.
    template <class T>
    T parsed() const {
        // Fetched outside the try, because its failure is already a LayoutError, itself an Error,
        // and the catch would wrap it in a second one.
        const QString source = string();
        try {
            return T::parse(source);
        } catch (const Error& error) {
            fail(error.message());
        }
    }
    template <class T>
    std::optional<T> ifGiven() const {
        return *this ? std::optional(parsed<T>()) : std::nullopt;
    }
    // Missing and empty text both give a template without pieces.
    Template text() const { return *this ? parsed<Template>() : Template(); }

private:
    QJsonValue m_value;
    QString m_file;
    QString m_place;
};

const QString styleKeys = "font size bold align";
// Must stay below styleKeys: constants of a file are initialized from top to bottom, and this one
// is built from the other.
const QString contentKeys = "field text mask blankZero when " + styleKeys;

// Leaves unset what the node does not give, so that Style::over() can fill it from the style
// around it.
Style readStyle(const Node& node) {
    Style style{.face = node["font"].oneOf<Face>({{"ming", Face::Ming}, {"kai", Face::Kai}}),
                .align = node["align"].oneOf<Align>(
                    {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}})};
    if (node["size"])
        style.size = node["size"].number(4, 96);
    if (node["bold"])
        style.bold = node["bold"].flag();
    return style;
}

// The part that columns, cells and free items share. Caption, width and span are read for all of
// them: where ownKeys does not list one, allow() has already refused it, and the default is taken.
Item readItem(const Node& node, const QString& ownKeys) {
    node.allow(ownKeys + ' ' + contentKeys);
    Item item{.place = node.place(),
              .caption = node["caption"].text(),
              .content = node["text"].text(),
              .mask = node["mask"].ifGiven<Mask>(),
              .when = node["when"].ifGiven<Expression>(),
              .style = readStyle(node),
              .blankZero = node["blankZero"].flag(),
              .width = node["width"].length(),
              .span = node["span"].whole(1, 99, 1)};
    if (node["field"] && node["text"])
        node.fail("field 與 text 只能擇一");
    // Wrapped as a template with nothing else in it, so that soleValue() finds the expression
    // again, as readColumn() needs.
    if (node["field"])
        item.content = Template::of(node["field"].parsed<Expression>());
    return item;
}

// Both "total" and "once" take either true, which means the column's own value, or a formula of
// their own.
Item readColumn(const Node& node) {
    Item column = readItem(node, "caption width total once");
    if (node["total"]->isString())
        column.total = node["total"].parsed<Expression>();
    else
        column.summed = node["total"].flag();
    // The test for text comes first because flag() refuses text.
    const bool onceByItself = !node["once"]->isString() && node["once"].flag();
    // Asks for a single value rather than for the key "field": the text "{nQty}" will do, but
    // "{nQty} 個" has no one value to add or compare. This also guards the dereference below.
    if ((column.summed || onceByItself) && !column.content.soleValue())
        node.fail("total 與 once 需要 field");
    if (onceByItself)
        column.once = *column.content.soleValue();
    else if (node["once"]->isString())
        column.once = node["once"].parsed<Expression>();
    return column;
}

// The first of "line", "box" and "picture" that is set decides the kind; an item with none of them
// keeps the default kind.
Item readFreeItem(const Node& node) {
    Item item = readItem(node, "x y width height line box picture grow frame shade pen");
    item.position = {node["x"].length(), node["y"].length()};
    item.height = node["height"].length();
    item.pen = node["pen"].number(0.05, 5, thinPen);
    item.grows = node["grow"].flag();
    item.framed = node["frame"].flag();
    item.shaded = node["shade"].flag();
    if (node["line"].flag()) {
        item.kind = Item::Kind::Line;
    } else if (node["box"].flag()) {
        item.kind = Item::Kind::Frame;
    } else if (node["picture"]) {
        item.kind = Item::Kind::Picture;
        item.content = Template::of(node["picture"].parsed<Expression>());
        // Read again without a default, so that a picture must state its height.
        item.height = node["height"].number(1, longestSide);
    }
    return item;
}

std::vector<Item> readItems(const Node& list, const QString& ownKeys) {
    std::vector<Item> items;
    for (const Node& node : list.list())
        items.push_back(readItem(node, ownKeys));
    return items;
}

// A plain number stands for that many equal shares, 3 for {1, 1, 1}; a missing one gives two. A
// list gives each share itself and may not be empty.
std::vector<double> readAcross(const Node& node) {
    if (!node->isArray())
        return std::vector<double>(node.whole(1, 8, 2), 1);
    std::vector<double> shares;
    for (const Node& share : node.list())
        shares.push_back(share.number(0.1, longestSide));
    if (shares.empty())
        node.fail("不可為空");
    return shares;
}

// A missing node gives a block with one empty item, which is how a layout without a title passes.
Block textBlock(const Node& text, Block::Kind kind = Block::Kind::Text) {
    return {.place = text.place(), .kind = kind, .items = {{.place = text.place(), .content = text.text()}}};
}

// Text makes a single cell, a list makes its own cells, and true leaves the items empty. Needs the
// columns to have been read already.
void readRow(const Node& node, const Layout& layout, Block& block) {
    if (node->isString()) {
        block.items = textBlock(node).items;
    } else if (node->isArray()) {
        block.items = readItems(node, "span width");
        int spanned = 0;
        for (const Item& cell : block.items)
            spanned += cell.span;
        const bool ownWidths = std::ranges::any_of(block.items, [](const Item& cell) { return cell.width > 0; });
        // Spans are compared with the columns only when no cell brings its own width. With four
        // columns, spans of 2 + 1 + 1 fit, while 2 + 1 + 2 = 5 are refused.
        if (!ownWidths && !layout.columns.empty() && spanned > std::ssize(layout.columns))
            node.fail("格數多於 columns 的欄數");
    } else if (!node.flag()) {
        node.fail("應為 true、文字或 [ ] 清單");
    }
}

// The key found first decides the kind of block. The options that kind lacks are refused there and
// then, so the common part at the end can read every option and gets defaults for the rest.
Block readBlock(const Node& node, const Layout& layout) {
    if (node->isString())
        return textBlock(node);
    Block block{.place = node.place()};
    // Also keeps a block from having two kinds: with "text" and "row" both given, "text" is found
    // first, and allow() then refuses "row".
    const auto is = [&](const char* key, Block::Kind kind, const QString& options = {}) {
        if (!node[key])
            return false;
        // Without simplified(), empty options would leave two blanks in a row, and splitting at
        // them would make an empty key a known one.
        node.allow(QString("%1 %2 when newPage %3").arg(key, options, styleKeys).simplified());
        block.kind = kind;
        return true;
    };
    if (is("text", Block::Kind::Text, "ruled shade")) {
        block.items = textBlock(node["text"]).items;
    } else if (is("row", Block::Kind::Row, "shade height")) {
        readRow(node["row"], layout, block);
    } else if (is("sums", Block::Kind::Sums, "shade")) {
        block.label = node["sums"].text();
    } else if (is("fields", Block::Kind::Fields, "across ruled height")) {
        block.items = readItems(node["fields"], "caption span");
    } else if (is("totals", Block::Kind::Totals, "words")) {
        block.items = readItems(node["totals"], "caption");
        block.label = node["words"].text();
    } else if (is("signatures", Block::Kind::Signatures, "height")) {
        for (const Node& caption : node["signatures"].list())
            block.items.push_back({.place = caption.place(), .caption = caption.text()});
    } else if (is("pictures", Block::Kind::Pictures, "across height")) {
        block.items = readItems(node["pictures"], "caption");
    } else if (is("items", Block::Kind::Items, "height")) {
        std::ranges::transform(node["items"].list(), std::back_inserter(block.items), readFreeItem);
    } else if (!is("space", Block::Kind::Space)) {
        node.fail("應有 text、row、sums、fields、totals、signatures、pictures、items、space 之一");
    }
    block.when = node["when"].ifGiven<Expression>();
    block.style = readStyle(node);
    block.across = readAcross(node["across"]);
    // A space has its height as the value of its own key.
    block.height = node[block.kind == Block::Kind::Space ? "space" : "height"].length();
    block.ruled = node["ruled"].flag(block.kind == Block::Kind::Fields);
    block.shaded = node["shade"].flag();
    block.newPage = node["newPage"].flag();
    return block;
}

// Appends, so that a band can begin with built-in blocks and go on with those of the file.
void readBand(const Node& list, const Layout& layout, Band& band) {
    for (const Node& node : list.list())
        band.push_back(readBlock(node, layout));
}

/// A row of sums under the text given, or under `customary` when nothing is given and some column has a total.
Band readSums(const Node& node, const Layout& layout, QStringView customary) {
    const bool totalled =
        std::ranges::any_of(layout.columns, [](const Item& column) { return column.summed || column.total; });
    // true brings the row even where no column has a total, and false drops it even where one has.
    if (!node->isString() && !node.flag(totalled))
        return {};
    return {{.place = node.place(),
             .kind = Block::Kind::Sums,
             .label = node->isString() ? node.text() : Template::parse(customary)}};
}

// A head given as text becomes a bold row of one cell. A foot given as a list replaces the row of
// sums, so an empty list leaves the group without a foot.
Group readGroup(const Node& node, const Layout& layout) {
    node.allow("by head foot newPage");
    Group group{.place = node.place(), .by = node["by"].parsed<Expression>(), .newPage = node["newPage"].flag()};
    if (node["head"]->isString()) {
        group.head = {textBlock(node["head"], Block::Kind::Row)};
        group.head[0].style.bold = true;
    } else {
        readBand(node["head"], layout, group.head);
    }
    if (node["foot"]->isArray())
        readBand(node["foot"], layout, group.foot);
    else
        group.foot = readSums(node["foot"], layout, u"小計");
    return group;
}

// Needs exactly two sides, so a missing size is refused too.
QSizeF readSize(const Node& node, double least) {
    const auto sides = node.list();
    if (sides.size() != 2)
        node.fail("應為 [寬, 高]");
    return {sides[0].number(least, longestSide), sides[1].number(least, longestSide)};
}

// Reads layout.labels, which must be filled before: sheets of labels have no margins unless the
// file gives some.
void readPaper(const Node& root, Layout& layout) {
    static const std::map<QString, QSizeF> papers{{"A3", {297, 420}}, {"A4", {210, 297}}, {"A5", {148, 210}},
                                                  {"B4", {257, 364}}, {"B5", {182, 257}}, {"Letter", {215.9, 279.4}}};
    const Node paper = root["paper"];
    layout.paper = paper->isArray() ? readSize(paper, 10) : paper.oneOf(papers).value_or(papers.at("A4"));
    // Turns upright paper only, so a size already given as [297, 210] stays as it is.
    if (root["landscape"].flag() && layout.paper.width() < layout.paper.height())
        layout.paper.transpose();
    layout.copies = root["copies"].whole(0, 999, 0);
    layout.paperSource = root["paperSource"].whole(0, 99, 0);

    layout.margins = layout.labels ? QMarginsF() : QMarginsF(12, 12, 12, 10);
    if (const Node margins = root["margins"]) {
        const auto sides = margins.list();
        if (sides.size() != 4)
            margins.fail("應為 [左, 上, 右, 下]");
        layout.margins = {sides[0].length(), sides[1].length(), sides[2].length(), sides[3].length()};
    }
    const QSizeF body = layout.paper.shrunkBy(layout.margins);
    if (body.width() < 10 || body.height() < 10)
        root["margins"].fail("邊界大於紙張");
    if (const auto& labels = layout.labels) {
        // Gaps lie only between labels: three of 60 mm with gaps of 5 mm need 3 * 65 - 5 = 190 mm.
        // The 0.01 added to the limits takes up rounding errors.
        const double width = labels->across * (labels->size.width() + labels->gap.width()) - labels->gap.width();
        if (width > body.width() + 0.01 || labels->size.height() > body.height() + 0.01)
            root["labels"].fail("標籤大於紙張");
    }
}

Labels readLabels(const Node& node) {
    node.allow("across size gap");
    // The size is compulsory; the gap is asked for first, since readSize() would refuse a missing
    // one.
    return {.across = node["across"].whole(1, 20, 1),
            .size = readSize(node["size"], 10),
            .gap = node["gap"] ? readSize(node["gap"], 0) : QSizeF(0, 0)};
}

// Needs the paper and the margins, which set the body width. Widths of 100, none and 50 count as
// 100 + 4 + 50 = 154 mm.
void readColumns(const Node& list, Layout& layout) {
    std::ranges::transform(list.list(), std::back_inserter(layout.columns), readColumn);
    double needed = 0;
    for (const Item& column : layout.columns)
        needed += std::max(column.width, narrowestColumn);
    if (needed > layout.bodyWidth() + 0.01)
        list.fail(QString("欄寬合計 %1 mm,超過可印的 %2 mm").arg(needed).arg(layout.bodyWidth()));
}

// Puts the house style on the outside: its head and the title come before the layout's own page
// head, its foot after the own page foot. Labels go without it unless the file asks for it.
void readPageBands(const Node& root, Layout& layout) {
    const auto builtIn = [&](const char* json) {
        return Node(QJsonDocument::fromJson(json).array(), layout.file, "letterhead");
    };
    const bool housed = root["letterhead"].flag(!layout.labels);
    if (housed) {
        readBand(builtIn(letterhead), layout, layout.pageHead);
        Block title = textBlock(root["title"]);
        title.style = {.face = Face::Kai, .size = 16, .bold = true, .align = Align::Center};
        layout.pageHead.push_back(title);
        layout.pageHead.push_back({.kind = Block::Kind::Space, .height = 1.5});
    }
    readBand(root["pageHead"], layout, layout.pageHead);
    readBand(root["pageFoot"], layout, layout.pageFoot);
    if (housed)
        readBand(builtIn(letterfoot), layout, layout.pageFoot);
}

/// The blocks, items, cells and other listed parts of a layout, all told. A print keeps every part and every page in
/// memory, some kilobytes for each part; the bound keeps a layout that the file bound allows within some hundred MB.
constexpr qsizetype mostParts = 120'000;

// Counts the elements of arrays at every depth, and not the keys of objects: a "detail" with one
// block whose "row" has two cells makes 1 + 2 = 3.
qsizetype partsIn(const QJsonValue& value) {
    qsizetype parts = 0;
    if (value.isArray()) {
        for (const QJsonValue& part : value.toArray())
            parts += 1 + partsIn(part);
    } else if (value.isObject()) {
        for (const QJsonValue& part : value.toObject())
            parts += partsIn(part);
    }
    return parts;
}

} // namespace

LayoutError::LayoutError(const QString& file, const QString& place, const QString& what)
    : Error(QString("報表格式檔 %1 有誤\n%2").arg(file, place.isEmpty() ? what : place + ": " + what)) {}

// Each setting falls back by itself, so a style that gives just a size keeps the outer face.
Style Style::over(const Style& outer) const {
    return {face ? face : outer.face, size ? size : outer.size, bold ? bold : outer.bold, align ? align : outer.align};
}

QJsonObject layoutObject(const QByteArray& json, const QString& file) {
    QJsonParseError failure;
    const QJsonDocument document = QJsonDocument::fromJson(json, &failure);
    if (!document.isObject())
        throw LayoutError(file, QString("第 %1 行").arg(json.left(failure.offset).count('\n') + 1),
                          document.isNull() ? failure.errorString() : "應為 { } 物件");
    // Checked on the bare JSON, before any block or item is built from it.
    if (partsIn(document.object()) > mostParts)
        throw LayoutError(file, {}, QString("區塊太多,一個格式最多 %L1 個區塊、欄位與格子").arg(mostParts));
    return document.object();
}

Layout Layout::read(const QByteArray& json, const QString& file) {
    const QJsonObject object = layoutObject(json, file);
    const Node root(object, file);
    root.allow("title note paper landscape margins copies paperSource font size rules letterhead labels pageHead head "
               "columns columnHead groups detail total summary pageFoot");
    Layout layout{.file = file, .title = root["title"].text(), .style = readStyle(root)};
    // Comes before the paper, whose default margins depend on whether there are labels.
    if (root["labels"])
        layout.labels = readLabels(root["labels"]);
    readPaper(root, layout);
    layout.cellEdges = root["rules"]
                           .oneOf<quint8>({{"grid", AllEdges}, {"rows", TopEdge | BottomEdge}, {"none", NoEdge}})
                           .value_or(AllEdges);
    // Comes after the paper, which limits the widths, and before every band, as rows are checked
    // against the columns and sums depend on their totals.
    readColumns(root["columns"], layout);
    readPageBands(root, layout);
    readBand(root["head"], layout, layout.head);
    readBand(root["columnHead"], layout, layout.columnHead);
    for (const Node& group : root["groups"].list())
        layout.groups.push_back(readGroup(group, layout));
    constexpr size_t mostGroups = 20;
    if (layout.groups.size() > mostGroups)
        root["groups"].fail("層數太多");
    readBand(root["detail"], layout, layout.detail);
    // A layout with columns but no "detail" prints one plain row of them. An empty list is a given
    // "detail" and so leaves the band empty.
    if (!root["detail"] && !layout.columns.empty())
        layout.detail = {{.place = "columns", .kind = Block::Kind::Row}};
    layout.summary = readSums(root["total"], layout, u"總計");
    // Runs before the file's own summary is appended, so that only the built-in row of totals is
    // shaded here.
    for (Block& total : layout.summary)
        total.shaded = true;
    readBand(root["summary"], layout, layout.summary);
    return layout;
}

// Page, body and summary bands come first and those of the groups last, so this is not the order
// of printing. The pointers lead into this layout and hold as long as it and its groups stay in
// place.
std::vector<const Band*> Layout::bands() const {
    std::vector all{&pageHead, &head, &columnHead, &detail, &summary, &pageFoot};
    for (const Group& group : groups)
        all.insert(all.end(), {&group.head, &group.foot});
    return all;
}

} // namespace report
