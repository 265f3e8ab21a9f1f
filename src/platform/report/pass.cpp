/*
 * Lays a report out in two stages. `Roll` walks the groups and rows and composes every band into
 * one long run of strips, noting for each strip the row and the group heading it came from.
 * `Paginator` then moves those strips onto pages in order, splitting the tall ones and repeating
 * captions and headings, and adds page heads and feet last, when the number of pages is known.
 * Layouts with labels skip both stages and are set out as a plain grid. A sample takes the same
 * path with rows that have no fields, and its names are written in afterwards.
 */
#include "platform/report/pass.h"

#include "platform/report/composer.h"

namespace report {
namespace {

// In millimetres. Heights are sums of doubles, so a strip that exactly fills the page may come out
// a hair too high; up to this much still counts as fitting.
constexpr double tolerance = 0.01;
constexpr int rowsBetweenReports = 200;

/// The body of the report as one long roll, before it is cut into pages.
class Roll {
public:
    struct Origin {
        int row;
        int heading; ///< of the innermost group that the strip lies in, or -1
    };
    /// The table rows of a group's head, which come again when the group goes on over a page.
    struct Heading {
        Strips strips;
        int outer;
    };

    // The order of the calls is the order in print. The strip for an empty report is pushed
    // without an origin and gets one from the `resize` in the next `add`. With no rows the summary
    // is composed at row -1. Gaps at the very end are dropped, so that they take no room after the
    // last strip.
    Roll(const Layout& layout, Composer& composer, int rows, const Progress& progress)
        : m_layout(layout), m_composer(composer), m_rows(rows), m_progress(progress) {
        const RowRange all{0, rows};
        add(layout.head, {.row = 0, .group = all});
        if (rows == 0 && !layout.columns.empty())
            strips.push_back(composer.emptyRow());
        addGroups(0, all);
        add(layout.summary, {.row = rows - 1, .group = all});
        while (!strips.empty() && strips.back().isGap)
            strips.pop_back();
    }

    Strips strips;
    std::vector<Origin> origins; ///< one for each strip
    std::vector<Heading> headings;

private:
    // `compose` may append several strips or none; `resize` gives all new ones the same origin,
    // which keeps `origins` in step with `strips`.
    void add(const Band& band, const Position& at) {
        m_composer.compose(band, at, strips);
        origins.resize(strips.size(), {at.row, m_heading});
    }

    // A group is a run of neighbouring rows with equal keys, so the rows must come sorted: keys A
    // A B A give the three groups 0–2, 2–3 and 3–4 (ends excluded). `++end` comes before the first
    // comparison, so that each group has at least one row and the loop moves on.
    void addGroups(size_t level, RowRange range) {
        if (level == m_layout.groups.size())
            return addDetails(range);
        const Group& group = m_layout.groups[level];
        const auto keyOf = [&](int row) { return m_composer.groupKey(group, {.row = row, .group = range}); };
        for (int begin = range.begin, end = begin; begin < range.end; begin = end) {
            const Value key = keyOf(begin);
            do
                ++end;
            while (end < range.end && keyOf(end) == key);
            const size_t first = strips.size();
            addGroup(level, {begin, end});
            // The first group stays under the head of the group around it, and a group that
            // printed nothing has no strip to mark.
            if (group.newPage && begin > range.begin && first < strips.size())
                strips[first].newPage = true;
        }
    }

    // The head is composed while `m_heading` still names the outer group, so a head that opens a
    // page is not preceded by a copy of itself. Details and foot lie under the new heading. A
    // heading is recorded even without table rows, since inner groups reach the outer ones through
    // its `outer` index.
    void addGroup(size_t level, RowRange range) {
        const Group& group = m_layout.groups[level];
        const size_t first = strips.size();
        add(group.head, {.row = range.begin, .group = range});
        Heading heading{.outer = m_heading};
        for (Strip& strip : std::span(strips).subspan(first)) {
            // The heads of nested groups thus form a chain down to the first detail row, and none
            // of them is left alone at the foot of a page.
            strip.keepsNext = true;
            // A copy, because `Paginator` moves the original's boxes away while the heading may be
            // needed on many later pages.
            if (strip.inTable)
                heading.strips.push_back(strip);
        }
        headings.push_back(std::move(heading));
        const int outer = std::exchange(m_heading, static_cast<int>(headings.size()) - 1);
        addGroups(level + 1, range);
        add(group.foot, {.row = range.end - 1, .group = range});
        m_heading = outer;
    }

    void addDetails(RowRange range) {
        for (int row = range.begin; row < range.end; ++row) {
            const size_t first = strips.size();
            add(m_layout.detail, {.row = row, .group = range});
            if (strips.size() > first + 1) // a row takes at least the beginning of what is printed under it along
                strips[first].keepsNext = true;
            if (m_progress && row % rowsBetweenReports == 0)
                m_progress(row, m_rows);
        }
    }

    const Layout& m_layout;
    Composer& m_composer;
    int m_rows;
    const Progress& m_progress;
    int m_heading = -1;
};

/// Cuts a roll into pages, and gives each its head and foot.
class Paginator {
public:
    // `m_captions` is composed from `m_all`, so `m_all` must stay declared before it: members are
    // initialised in the order of their declaration.
    Paginator(const Layout& layout, Composer& composer, Roll roll, int rows)
        : m_layout(layout), m_composer(composer), m_roll(std::move(roll)), m_all{0, rows},
          m_captions(composer.captions({.group = m_all})) {}

    // Uses up the paginator. All strips must be placed before the first `frame`, since only then
    // does `m_pages.size()` give the final count.
    std::vector<Page> pages() && {
        startPage(0);
        for (size_t index = 0; index < m_roll.strips.size(); ++index)
            place(index);
        for (size_t index = 0; index < m_pages.size(); ++index)
            frame(index);
        return std::move(m_pages);
    }

private:
    void place(size_t index) {
        Strip& strip = m_roll.strips[index];
        const Roll::Origin origin = m_roll.origins[index];
        // The strip before has already asked for room for the whole chain. A tied strip asks only
        // for its own, so a chain longer than a page breaks inside instead of moving on again.
        const bool tied = index > 0 && m_roll.strips[index - 1].keepsNext;
        // Without body on the page no new one is started, which avoids blank pages, also where a
        // strip asks for a new page.
        if (m_hasBody && (strip.newPage || (!strip.isGap && needed(index, !tied) > room() + tolerance)))
            startPage(origin.row);
        // A gap vanishes at the top of a page, except at the start of the report. It also ends the
        // table, so the next table row gets captions again.
        if (strip.isGap) {
            m_top += m_hasBody || index == 0 ? strip.height : 0;
            m_captionsShown = false;
            return;
        }
        openTable(strip, origin);
        // Captions and repeated headings have already taken their room here. Each turn leaves on
        // the page what fits and carries the rest over. If an otherwise empty page takes less than
        // 1 mm of the strip, another page would do no better, and the loop would not end without
        // the exception.
        while (strip.height > room() + tolerance) {
            const double whole = strip.height;
            Strip rest = strip.split(std::max(room(), 0.0));
            if (rest.height > whole - 1 && !m_hasBody) // no page would take more of it
                throw LayoutError(m_layout.file, {}, "有一段內容比一頁還高");
            put(std::exchange(strip, std::move(rest)));
            startPage(origin.row);
            openTable(strip, origin);
        }
        put(std::move(strip));
        m_hasBody = true;
    }

    /// The room that a strip needs before it may begin, with those that it keeps or without.
    double needed(size_t index, bool withKept) const {
        // Only a long text is parted between pages, and then some lines of it stay together.
        const double longStrip = m_layout.paper.height() / 4, firstLines = 20;
        // Goes through the strips as `place` would, including the captions that would be put above
        // them. With captions of 8 mm, a head row of 7 and a detail row of 6, the head needs 21 mm
        // and goes to the next page if only 20 are left.
        double height = 0;
        bool captioned = m_captionsShown;
        for (const Strip& strip : std::span(m_roll.strips).subspan(index)) {
            if (strip.newPage && height > 0)
                break;
            if (strip.inTable && !captioned)
                height += heightOf(m_captions);
            captioned = strip.inTable || (captioned && !strip.isGap);
            // On paper 297 mm high, a strip over 74.25 mm with a text over 37.125 mm counts as 20
            // mm: it may begin near the foot of a page and be split there.
            const bool isLong = strip.height > longStrip && std::ranges::any_of(strip.boxes, [&](const Box& box) {
                                    return box.textHeight() > longStrip / 2;
                                });
            height += isLong ? firstLines : strip.height;
            if (isLong || !withKept || !strip.keepsNext)
                break;
        }
        return height;
    }

    /// Puts the columns' captions above a row that lacks them, and on a new page the heads of the groups that go on.
    void openTable(const Strip& strip, const Roll::Origin& origin) {
        if (!strip.inTable || m_captionsShown)
            return;
        // Captions count as repeated only at the top of a page after they have been shown once;
        // those that follow a gap further down open a table of their own.
        for (const Strip& caption : m_captions)
            put(caption, m_everCaptioned && !m_hasBody);
        if (!m_hasBody)
            repeatHeading(origin.heading);
        m_captionsShown = m_everCaptioned = true;
    }

    // Calls itself for the outer group first, so headings appear from the outermost inwards. The
    // first page has nothing to continue.
    void repeatHeading(int index) {
        if (index < 0 || m_pages.size() == 1)
            return;
        const Roll::Heading& heading = m_roll.headings[index];
        repeatHeading(heading.outer);
        for (Strip strip : heading.strips) {
            // Measured against the room still left, which shrinks with each heading: with 90 mm
            // free a head of 31 mm is left out. Rows are thus not crowded off the page by repeated
            // heads.
            if (strip.height > room() / 3)
                continue;
            if (strip.boxes.size() == 1 && strip.boxes[0].lines.size() == 1)
                strip.boxes[0].lines[0] += "（續）";
            put(std::move(strip), true);
        }
    }

    void put(Strip strip, bool repeated = false) {
        for (Box& box : strip.boxes)
            box.repeated = repeated;
        const double top = std::exchange(m_top, m_top + strip.height);
        std::move(strip).moveTo(m_pages.back(), {m_layout.margins.left(), top});
    }

    double room() const { return m_bottom - m_top; }

    // Head and foot are composed here only to measure them; `frame` composes them again and places
    // them. The page and its first row must be stored before `positionOf` reads them.
    void startPage(int row) {
        m_pages.emplace_back();
        m_firstRows.push_back(row);
        const Position at = positionOf(m_pages.size() - 1);
        m_top = m_layout.margins.top() + heightOf(m_composer.compose(m_layout.pageHead, at));
        m_bottom = footEnd() - heightOf(m_composer.compose(m_layout.pageFoot, at));
        m_hasBody = m_captionsShown = false;
        constexpr double smallestBody = 10;
        // Room for the captions and 10 mm of body is demanded of every page, whether or not a
        // table follows.
        if (room() - heightOf(m_captions) < smallestBody - tolerance)
            throw LayoutError(m_layout.file, "pageHead", "頁首與頁尾佔滿了整頁");
    }

    /// Heads and feet are composed anew once the number of pages is known.
    void frame(size_t index) {
        const Position at = positionOf(index);
        Page& page = m_pages[index];
        Page framed;
        const auto stack = [&](Strips strips, double top) {
            for (Strip& strip : strips) {
                const double corner = std::exchange(top, top + strip.height);
                std::move(strip).moveTo(framed, {m_layout.margins.left(), corner});
            }
        };
        stack(m_composer.compose(m_layout.pageHead, at), m_layout.margins.top());
        // A head that says something new, as on the statement of the next customer, belongs in a workbook too.
        for (Box& box : framed)
            box.repeated = !m_headTexts.insert(box.text()).second && index > 0;
        std::ranges::move(page, std::back_inserter(framed));
        const size_t firstOfFoot = framed.size();
        const Strips foot = m_composer.compose(m_layout.pageFoot, at);
        stack(foot, footEnd() - heightOf(foot));
        for (Box& box : std::span(framed).subspan(firstOfFoot))
            box.repeated = true;
        page = std::move(framed);
    }

    double footEnd() const { return m_layout.paper.height() - m_layout.margins.bottom(); }
    // `page` counts from 0, the number in print from 1. The total is only the pages so far until
    // all strips are placed.
    Position positionOf(size_t page) const {
        return {m_firstRows[page], m_all, static_cast<int>(page) + 1, static_cast<int>(m_pages.size())};
    }

    const Layout& m_layout;
    Composer& m_composer;
    Roll m_roll;
    RowRange m_all;
    Strips m_captions;
    std::vector<Page> m_pages;
    std::vector<int> m_firstRows;
    std::set<QString> m_headTexts;
    double m_top = 0;
    double m_bottom = 0;
    bool m_hasBody = false;
    bool m_captionsShown = false;
    bool m_everCaptioned = false;
};

// Needs `layout.labels` to be set. Labels fill a line from left to right, then the next line, then
// the next sheet; without rows there is still one empty sheet.
std::vector<Page> labelSheets(const Layout& layout, Composer& composer, int rows, const Progress& progress) {
    const Labels& labels = *layout.labels;
    const QSizeF pitch = labels.size + labels.gap;
    // The last line of labels needs no gap below it, so one gap is added to the room. Labels of 50
    // mm with gaps of 5 on 270 mm: 275.02 / 55 gives 5 lines, where 270 / 55 would give 4.
    const double room = layout.paper.shrunkBy(layout.margins).height() + labels.gap.height() + 2 * tolerance;
    const int perPage = labels.across * std::max(static_cast<int>(room / pitch.height()), 1);
    std::vector<Page> pages(std::max((rows + perPage - 1) / perPage, 1));
    for (int row = 0; row < rows; ++row) {
        const int page = row / perPage, line = row % perPage / labels.across, place = row % labels.across;
        const QPointF corner(layout.margins.left() + place * pitch.width(),
                             layout.margins.top() + line * pitch.height());
        composer.label({row, {0, rows}, page + 1, static_cast<int>(pages.size())}).moveTo(pages[page], corner);
        if (progress && row % rowsBetweenReports == 0)
            progress(row, rows);
    }
    return pages;
}

/// The pages, and in a sample the names that stand in place of values.
std::pair<Document, QStringList> laidOut(const Layout& layout, const Source& source, const Progress& progress) {
    const int rows = static_cast<int>(source.rows.size());
    Composer composer(layout, source);
    Document document{.title = composer.title({.group = {0, rows}}),
                      .paper = layout.paper,
                      .copies = layout.copies,
                      .paperSource = layout.paperSource};
    // Shifted by the left margin, as the boxes are, so that the edges too are measured from the
    // paper's edge.
    for (const double edge : composer.columnEdges())
        document.columnEdges.push_back(layout.margins.left() + edge);
    document.pages = layout.labels ? labelSheets(layout, composer, rows, progress)
                                   : Paginator(layout, composer, Roll(layout, composer, rows, progress), rows).pages();
    return {std::move(document), composer.standIns()};
}

/// Writes a name into the room that its value takes in print, in smaller type where it needs more, so that the page
/// keeps the shape of the print.
void standIn(Box& box, const QString& name, Typesetter& typesetter) {
    constexpr double smallest = 5, step = 0.9;
    const double width = std::max(box.rect.width() - 2 * sidePadding, 1.0);
    const double room = std::max(box.rect.height() - 2 * topPadding, box.font.lineHeight()) + tolerance;
    QString text = name;
    box.lines = typesetter.wrap(text, box.font, width);
    // Line breaks go first, all at once, then the type shrinks by a tenth at a time, rounded down:
    // 10, 9, 8.1, 7.2 and so on to 5. At 5 the loop ends even if the name is still too high.
    while (box.textHeight() > room && box.font.size > smallest) {
        if (text.contains('\n'))
            text.replace('\n', "　");
        else
            box.font.size = std::max(std::floor(box.font.size * step * 10) / 10, smallest);
        box.lines = typesetter.wrap(text, box.font, width);
    }
}

} // namespace

Document layOut(const Layout& layout, const Source& source, const Progress& progress) {
    return laidOut(layout, source, progress).first;
}

Document layOutSample(const Layout& layout, Source source) {
    static const db::Table noFields("sample");
    // Three rows, or two full lines of labels, are enough to show how the layout repeats.
    const db::Rows rows(layout.labels ? 2 * layout.labels->across : 3, db::Row(noFields));
    source.rows = rows;
    source.shape = nullptr;
    source.otherShapes.clear();
    source.isSample = true;
    auto [document, names] = laidOut(layout, source, {});
    Typesetter typesetter;
    for (Page& page : document.pages)
        for (Box& box : page)
            if (box.standIn > 0)
                standIn(box, names[static_cast<qsizetype>(box.standIn) - 1], typesetter);
    // `document` is a structured binding, which a plain `return` would copy.
    return std::move(document);
}

} // namespace report
