// Every shipped layout, laid out on its own paper and measured in the print fonts: no caption of a column breaks, and
// no code, date or accounting month is broken or shrunk at its full width.
#include "data/catalogs.h"
#include "platform/core/dates.h"
#include "platform/os/files.h"
#include "platform/report/composer.h"
#include "runtime/reports/layouts.h"
#include "runtime/reports/runner.h"
#include "runtime/workstation.h"

#include <QDir>

namespace {

using report::Font;
using report::Item;
using report::Layout;

const QString accountingMonth = "monthsec";

/// The stored field that a column shows by name, from the table that holds most of the layout's fields: that is the
/// one its rows come from, or a copy of them.
class StoredFields {
public:
    explicit StoredFields(const Layout& layout) {
        std::vector<std::pair<int, const db::Table*>> matches;
        for (const db::Catalog* catalog : data::catalogs())
            for (const db::Table* table : catalog->tables) {
                const auto held = std::ranges::count_if(layout.columns, [&](const Item& column) {
                    return fieldName(column) && table->findColumn(*fieldName(column));
                });
                matches.emplace_back(static_cast<int>(held), table);
            }
        std::ranges::stable_sort(matches, std::ranges::greater{}, &std::pair<int, const db::Table*>::first);
        std::ranges::transform(matches, std::back_inserter(m_tables), &std::pair<int, const db::Table*>::second);
    }

    const db::Column* find(const QString& name) const {
        for (const db::Table* table : m_tables)
            if (const db::Column* field = table->findColumn(name))
                return field;
        return nullptr;
    }

    /// Of a column that shows a field and nothing else.
    static std::optional<QString> fieldName(const Item& column) {
        const report::Expression* sole = column.content.soleValue();
        if (!sole || sole->op != report::Expression::Op::Name || column.content.pieces[0].mask)
            return std::nullopt;
        return sole->name;
    }

private:
    std::vector<const db::Table*> m_tables;
};

/// The widest text that the field can print, when it is one that must stay whole on its line: a code or number, a date,
/// or an accounting month.
std::optional<QString> widestValue(const db::Column& field, const QString& caption, report::Typesetter& typesetter,
                                   const Font& font) {
    if (field.type() == db::Type::Date) {
        QString widest;
        for (const DateFormat format : {DateFormat::Roc, DateFormat::Mdy, DateFormat::Ymd, DateFormat::Dmy})
            if (const QString date = formatDate({2028, 12, 28}, format);
                typesetter.width(date, font) > typesetter.width(widest, font))
                widest = date;
        return widest;
    }
    // A code is named so; a column of kinds (類別) may show a category's name, or a movement's kind in place of its
    // goods.
    const bool isCode = field.name().endsWith("no") && !caption.contains("類別");
    if (field.type() != db::Type::Text || !(isCode || field.name() == accountingMonth))
        return std::nullopt;
    // A Chinese character takes two of the width, and is as wide as two letters or digits.
    QChar widest = u'0';
    for (const QChar character : QString("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        if (typesetter.width(QString(character), font) > typesetter.width(QString(widest), font))
            widest = character;
    return QString(field.width(), widest);
}

Font fontOf(const report::Style& style, bool bold = false) {
    return {style.face.value_or(report::Face::Ming), style.size.value_or(Font().size),
            bold || style.bold.value_or(false)};
}

TEST(ShippedLayouts, EveryColumnHoldsItsCaptionOnOneLineAndItsCodesDatesAndMonthsWhole) {
    const QFileInfoList files = QDir(rt::shippedPath("rpt")).entryInfoList({"*.json"});
    ASSERT_GT(files.size(), 100);
    report::Typesetter typesetter;
    report::Source names = rt::sourceOf({}), blanks;
    names.isSample = true;
    report::Evaluator evaluator(blanks);
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const Layout layout = Layout::read(os::readFile(file.filePath()), file.fileName());
        const report::Composer composer(layout, names);
        const std::vector<double>& edges = composer.columnEdges();
        const StoredFields stored(layout);
        for (size_t index = 0; index < layout.columns.size(); ++index) {
            const Item& column = layout.columns[index];
            const double room = edges[index + 1] - edges[index] - 2 * report::sidePadding;
            const QString caption = evaluator.text(column.caption, {});
            const std::string place =
                column.place.toStdString() + " " + QString(caption).replace(u'\n', u'/').toStdString();
            // The caption's lines are those it breaks itself.
            for (const QString& line : caption.split(u'\n'))
                EXPECT_LE(typesetter.wrap(line, fontOf(layout.style, true), room).size(), 1)
                    << place << ": " << room + 2 * report::sidePadding << " mm";

            const auto name = StoredFields::fieldName(column);
            const db::Column* field = name ? stored.find(*name) : nullptr;
            const Font font = fontOf(column.style.over(layout.style));
            if (const auto widest = field ? widestValue(*field, caption, typesetter, font) : std::nullopt)
                EXPECT_LE(typesetter.width(*widest, font), room)
                    << place << " (" << name->toStdString() << "): " << room + 2 * report::sidePadding << " mm, needs "
                    << typesetter.width(*widest, font) + 2 * report::sidePadding;
        }
    }
}

} // namespace

TEST(ShippedLayouts, NestedGroupsLabelTheirSubtotalsApart) {
    report::Source blanks;
    report::Evaluator evaluator(blanks);
    for (const QFileInfo& file : QDir(rt::shippedPath("rpt")).entryInfoList({"*.json"})) {
        const Layout layout = Layout::read(os::readFile(file.filePath()), file.fileName());
        QStringList labels;
        for (const report::Group& group : layout.groups)
            for (const report::Block& block : group.foot)
                if (block.kind == report::Block::Kind::Sums)
                    labels << evaluator.text(block.label, {});
        EXPECT_EQ(labels.removeDuplicates(), 0)
            << file.fileName().toStdString() << ": " << labels.join(u' ').toStdString();
    }
}
