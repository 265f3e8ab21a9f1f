// The figures of a document that are worked out from others, declared once for each kind: a bill's amounts from its
// lines, a tax from an amount, a total, what is still unpaid. The screen (ui::FollowingFigures), the save and the merge
// (rt::Posting) all work them out by that one declaration, as a spreadsheet works out its formula cells.
//
//     const rt::Figures billFigures{
//         {debt.satamo, "應請金額", rt::sumOf(debtitem, dueOfLine), rt::typable},
//         {debt.payamt, "本次請款", [](const db::Row& b) { return b[debt.satamo] - b[debt.saprice]; }, rt::typable},
//         {debt.price, "請款合計", [](const db::Row& b) { return (b[debt.payamt] + b[debt.tax]).rounded(); }}};
//
// The figures are worked out in the order declared, each from the document with the figures before it as they stand.
// A figure that is not typable is always what its rule gives. A typable one is *typed over* where its value differs
// from what its rule gives, the figures before it as they stand: a clerk typed it, or a tool set it so, as an
// instalment sets what is due. Typed over, it stays; the screen lets it follow its rule again once what the rule gives
// has changed on that screen (ui::FollowingFigures), and a save keeps it, merged with another workstation's save as a
// field that its clerk changed (rt::Posting::figures). A figure typed as 0 stays 0.
#pragma once

#include "platform/db/row.h"

#include <functional>
#include <map>
#include <optional>
#include <type_traits>

namespace rt {

struct Document;

/// The rows of each table of a document's lines.
using Lines = std::map<const db::Table*, const db::Rows*>;

/// A document as its figures are worked out from it: the header, with the figures before the one being worked out as
/// they stand, and the rows of each table of lines. It holds no copy of either.
class Sheet {
public:
    Sheet(const db::Row& header, Lines lines) : m_header(header), m_lines(std::move(lines)) {}
    explicit Sheet(const Document& document);

    const db::Row& header() const { return m_header; }
    /// Empty for a table that the document has no lines of.
    const db::Rows& linesIn(const db::Table& table) const;

private:
    const db::Row& m_header;
    Lines m_lines;
};

/// Whether a clerk may type over a figure.
enum class Typing { WorkedOut, Typable };
inline constexpr Typing typable = Typing::Typable;

/// One figure: the header's field that holds it, the caption by which a message names it, and its rule. The rule is
/// given the sheet, or the header alone where that is all it reads. Its result goes into the field rounded to the
/// field's scale, which is also how a stored value is compared with it.
struct Figure {
    using Rule = std::function<Decimal(const Sheet&)>;

    template <class F>
    Figure(const db::Number& field, QString caption, F rule, Typing typing = Typing::WorkedOut)
        : field(&field), caption(std::move(caption)), rule(asRule(std::move(rule))),
          typable(typing == Typing::Typable) {}

    /// What the rule gives on `sheet`, rounded to the field's scale.
    Decimal workedOut(const Sheet& sheet) const;

    const db::Number* field;
    QString caption;
    Rule rule;
    bool typable;

private:
    template <class F>
    static Rule asRule(F rule) {
        if constexpr (std::is_invocable_r_v<Decimal, F, const db::Row&>)
            return [rule = std::move(rule)](const Sheet& sheet) { return rule(sheet.header()); };
        else
            return rule;
    }
};

/// The rule of a sum over one table's lines of what `ofLine` gives for each.
Figure::Rule sumOf(const db::Table& lines, std::function<Decimal(const db::Row&)> ofLine);

/// A kind's worked-out figures, in the order in which they are worked out.
class Figures {
public:
    Figures(std::initializer_list<Figure> figures) : m_figures(figures) {}

    const std::vector<Figure>& all() const { return m_figures; }
    auto begin() const { return m_figures.begin(); }
    auto end() const { return m_figures.end(); }
    /// The figure held in `field`, or null.
    const Figure* find(const db::Column& field) const;

    /// Of each figure in turn, the value that a save keeps, or nothing where it is worked out.
    using Kept = std::vector<std::optional<Decimal>>;
    /// What a document keeps as it stands: the typable figures that are typed over in it.
    Kept typedOverIn(const Document& document) const;
    /// Whether the figure is typed over in `sheet`: typable, and unlike what its rule gives there.
    bool isTypedOver(const Figure& figure, const Sheet& sheet) const;
    /// Works out every figure of `header` in order, from `lines` and the figures before it; a figure that `kept`
    /// holds a value for takes that value instead.
    void workOut(db::Row& header, const Lines& lines, const Kept& kept) const;
    void workOut(Document& document, const Kept& kept) const;

    /// What a save keeps of each figure where this entry (`entry`, read as `asRead`) is laid onto what another
    /// workstation has stored since (`stored`): a figure typed over here and changed here stays as typed; one that
    /// the other typed over since the reading stays as the other stored it, unless this entry typed it over too; one
    /// typed over before the reading stays typed over where neither changed it. Everything else is worked out
    /// afresh from the document that the save stores. A figure that both typed over, to different values, goes into
    /// `clashes` with the other's value: the one of the save that came later is kept.
    struct Clash {
        const Figure* figure;
        Decimal stored;
    };
    Kept keptOnMerge(const db::Row& asRead, const Document& stored, const Document& entry,
                     std::vector<Clash>* clashes = nullptr) const;
    /// "本次請款 4,200 與現在明細加總的 5,000 不符" for each figure that this entry (read as `asRead`) typed over and
    /// `kept` keeps so, where what its rule gives in `merged` is no longer what it gave in `entry` nor what the entry
    /// holds. Empty when all add up.
    QStringList noLongerAddingUp(const db::Row& asRead, const Document& entry, const Document& merged,
                                 const Kept& kept) const;

private:
    std::vector<Figure> m_figures;
};

/// The figures of a document while a clerk edits it, as ui::FollowingFigures shows them: which are typed over, and
/// what their rule gave when they were. It knows no widget, and is told of every change.
class Following {
public:
    explicit Following(const Figures& figures) : m_figures(figures), m_states(figures.all().size()) {}

    /// Takes the figures as they stand, each typed over where it is unlike its rule, and changes none: a document
    /// shown, or one that is not being edited.
    void take(const db::Row& header, const Lines& lines);
    /// After any change of the document: a typable figure that something else has set since the last pass (the
    /// clerk, a tool, a loader) is typed over where it is unlike its rule; every other follows its rule, but one typed
    /// over stays as long as its rule, and the rules of the figures before it, give what they gave when it was typed.
    /// In order, each from the figures before it as they stand. Tells whether it changed `header`.
    bool follow(db::Row& header, const Lines& lines);
    /// Every figure follows its rule again at the next pass, whatever was typed over it.
    void forgetTyped();

private:
    struct State {
        bool typedOver = false;
        /// When it was typed over: what its rule gave, then what the rules of the figures before it gave.
        std::vector<Decimal> sources;
        Decimal set; ///< what the last pass left in the field
    };
    const Figures& m_figures;
    std::vector<State> m_states;
};

} // namespace rt
