// Turns the blocks of a layout into strips, in the house style.
#pragma once

#include "platform/report/evaluator.h"
#include "platform/report/layout.h"
#include "platform/report/strip.h"
#include "platform/report/typesetter.h"

namespace report {

/// Every operation throws LayoutError.
class Composer {
public:
    /// Checks every name of the layout against the source.
    Composer(const Layout& layout, const Source& source);

    /// From the left of the body; empty when the layout has no columns.
    const std::vector<double>& columnEdges() const { return m_edges; }
    QString title(const Position& at);
    Value groupKey(const Group& group, const Position& at);

    /// Adds to `strips`, and may tie the last one there to the first one added.
    void compose(const Band& band, const Position& at, Strips& strips);
    Strips compose(const Band& band, const Position& at);
    /// The columns' captions, with what the layout puts under them.
    Strips captions(const Position& at);
    /// The row that stands in a table without rows.
    Strip emptyRow();
    /// The detail band as one label, in smaller type where it would not fit.
    Strip label(const Position& at);
    /// In a sample, the names that stand in place of values, to which the boxes' `standIn` point.
    const QStringList& standIns() const { return m_standIns; }

private:
    void compose(const Block& block, const Position& at, Strips& strips);
    Strip paragraph(const Block& block, const Position& at);
    Strip columnRow(const Block& block, const Position& at);
    Strip ownRow(const Block& block, const Position& at);
    Strip sums(const Block& block, const Position& at);
    void fields(const Block& block, const Position& at, Strips& strips);
    Strip totals(const Block& block, const Position& at);
    Strip signatures(const Block& block, const Position& at);
    void pictures(const Block& block, const Position& at, Strips& strips);
    Strip freeItems(const Block& block, const Position& at);
    Box freeItem(const Item& item, const Block& block, const Position& at);

    /// Boxes from `left` to `right`, as high as their text needs.
    Box textBox(const QString& text, const Style& style, double left, double right);
    Box valueBox(Value value, const Item& item, const Style& style, double left, double right);
    Box itemBox(const Item& item, const Style& outer, double left, double right, const Position& at);
    /// A text whose values stand as they print; in a sample, the text with names in their places is kept aside.
    Box templateBox(const Template& text, const Style& style, double left, double right, const Position& at,
                    const QString& after = {});
    Box withStandIn(Box box, const QString& printed, const QString& named);
    Box pictureBox(const QString& path, const QRectF& rect);
    Font fontOf(const Style& style) const;
    double widestCaption(const std::vector<const Item*>& items, const Style& style, const Position& at);
    std::vector<const Item*> shownItems(const Block& block, const Position& at);
    Strip tableRow(std::vector<Box> cells, const Block& block) const;

    void check(const Item& item);
    void check(const Template& text);
    /// Runs `work`, and lays any failure at `place`.
    template <class Work>
    auto blaming(const QString& place, Work work) const {
        try {
            return work();
        } catch (const LayoutError&) {
            throw;
        } catch (const Error& error) {
            throw LayoutError(m_layout.file, place, error.message());
        }
    }

    const Layout& m_layout;
    const Source& m_source;
    Evaluator m_evaluator;
    std::optional<Evaluator> m_names; ///< in a sample only
    QStringList m_standIns;
    Typesetter m_typesetter;
    double m_width;
    double m_scale = 1; ///< of all type
    std::vector<double> m_edges;
    QHash<QString, QImage> m_pictures;
};

} // namespace report
