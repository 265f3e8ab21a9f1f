// The family of query windows (`*sfmt`), which find one record by what the user remembers of it.
//
//     ui::declare(Query{
//         .name = "quotsfmt",
//         .caption = "估價單資料查詢",
//         .key = quot.quotno,
//         .criteria = [](QueryWindow& ask) {
//             auto& number = ask.code("估價單號", "seekquot");
//             auto& dates = ask.period("查詢估價日期範圍", quot.tradedate, rt::today(), rt::today());
//             auto& name = ask.containing("工程名稱", quot.engename);
//             auto& telephone = ask.beginning("電　　話", quot.tel1);
//             ask.equal("客戶業主", quot.ctmno).picks("seekctm", ctm.ctmno).queries("outpcsfmt", "查詢客戶資料");
//             ask.oneAtATime({number, name, telephone});
//             number.locks({dates}).locksOnLeaving().warnsOnly().showsRecordIn({dates, name, telephone});
//         },
//         .list = "lookquot",
//     });
//
// OK answers a code as it was typed. Otherwise the first criterion that is given decides the search and its order;
// one hit is answered at once, and several are offered in the result list. The criteria stand in the order declared.
#pragma once

#include "framework/controls/range.h"
#include "framework/families/chooser.h"

#include <deque>

namespace ui {

class Criterion;
class QueryWindow;

using Criteria = std::vector<std::reference_wrapper<Criterion>>;

/// A box of a query window with the test that it stands for. In a text that a field must begin with or contain,
/// % is any run of characters and _ any one.
class Criterion {
public:
    enum class Test { Code, Equal, Begins, Contains, ContainsExactly, Period };

    /// Made by the query window.
    Criterion(QueryWindow& window, Test test, const db::Column& field, QWidget& widget);

    /// A match in one of these fields counts too.
    Criterion& orIn(const db::Columns& fields);
    /// The order of its hits, in place of its own field.
    Criterion& orderedBy(db::Order order);
    /// Its result list, in place of the window's.
    Criterion& listedIn(const QString& list);
    /// Answers its first hit without a list, and without the criteria that narrow.
    Criterion& takesFirstHit();
    /// Never decides the search, but narrows whichever is made, as a period does.
    Criterion& narrows();

    /// A reference: F2 opens `picker`, and a typed code must exist in `key`.
    Criterion& picks(const QString& picker, const db::Column& key);
    /// A "....." button behind the box, which fills it from that query window.
    Criterion& queries(const QString& window, const QString& tip = {});
    /// An unknown code gives its two messages, but stays and lets the focus go on.
    Criterion& warnsOnly();
    /// On leaving the code box, these show their fields of the record that it names.
    Criterion& showsRecordIn(const Criteria& others);

    /// These are disabled while typing has left a text in this box. Several calls add up.
    Criterion& locks(const Criteria& others);
    /// These are enabled too when typing has left the box blank.
    Criterion& unlocks(const Criteria& others);
    /// The locks are set on leaving the box too, so that a picked code counts.
    Criterion& locksOnLeaving();

    /// For what else a box can declare: phrases, shownIf, onLeave. A list or a period has none.
    Box& box() const;
    /// Of a period.
    Range& range() const;
    /// Trimmed.
    QString text() const;

private:
    friend class QueryWindow;
    Control& control() const;
    bool isGiven() const;
    db::Condition condition() const;
    void show(const db::Row& record);
    void applyLocks();

    QueryWindow& m_window;
    Test m_test;
    db::Columns m_fields;
    QWidget& m_widget;
    db::Order m_order;
    QString m_list;
    bool m_takesFirstHit = false;
    bool m_narrows = false;
    Criteria m_locked;
    Criteria m_unlocked;
};

struct Query {
    using Window = QueryWindow;

    enum class Search {
        FirstGiven,      ///< by the first criterion that is given, in the order of its field
        FirstGivenFixed, ///< the same, always in `order`
        AllGiven,        ///< by every criterion that is given, in `order`
    };

    QString name;
    QString caption;
    const db::Column& key; ///< what it answers
    db::Query rows;        ///< where not every row of the key's table is searched, or others are joined
    std::function<void(QueryWindow&)> criteria;
    QString list; ///< the registered PickList for the hits; its answer is the window's
    Search search = Search::FirstGiven;
    db::Order order; ///< of a search without a criterion; by the key when empty

    /// With no criterion given, every row is a hit. With this set, none is: a message (the kind letter of `msgbox`
    /// first) is shown and the window stays, or for the empty text the window ends with `onNoHit`.
    std::optional<QString> noCriterion;
    bool alwaysLists = false; ///< also one hit, or none
    QString noHit;            ///< a message, with its kind letter first
    Nothing onNoHit = Nothing::Blank;
    Nothing onQuit = Nothing::NoShow;
    QString formSet; ///< names the site script where `name` does not: "stdforms"
    /// The criteria stand in a frame, each box as wide as its field needs. Without one, they stand on the window
    /// itself as on any form, and their boxes take the window's width: a small search of a few boxes.
    bool framed = true;
};

class QueryWindow : public Chooser {
public:
    QueryWindow(const Opening& opening, Query declaration);

    /// The key itself, with its picker.
    Criterion& code(const QString& caption, const QString& picker);
    Criterion& equal(const QString& caption, const db::Column& field);
    Criterion& beginning(const QString& caption, const db::Column& field);
    Criterion& containing(const QString& caption, const db::Column& field);
    /// With a box of its own format, where the field's is a poor guide.
    Criterion& containing(const QString& caption, const db::Column& field, const Format& format);
    /// The same, but % and _ are only themselves.
    Criterion& containingExactly(const QString& caption, const db::Column& field);
    /// Equal to the item chosen from a list. Choosing sets its locks, as typing does in a box.
    Criterion& oneOf(const QString& caption, const db::Column& field, const QStringList& items);
    /// Two dates behind a heading, with the labels "從" and "至".
    Criterion& period(const QString& heading, const db::Column& field, QDate first, QDate last);
    /// A line that is no criterion, such as a name that is only shown.
    void add(QWidget& line);
    /// The lines that follow stand in a further column.
    void nextColumn();

    /// Each of these locks the others.
    void oneAtATime(const Criteria& criteria);
    /// The order in which they decide, where it is not that of the screen. The code always comes first.
    void precedence(const Criteria& criteria);
    /// Options that choose the order of the hits, in place of the declaration's `order`.
    void orders(const QString& caption, std::vector<std::pair<QString, db::Order>> choices);
    /// The result list of a search without a criterion, in place of the window's.
    void listAllIn(const QString& list) { m_listOfAll = list; }

    /// What OK does. For a search of the member's own, give `sure` another action.
    void search();

    const Query declaration;
    Button& sure;
    Button& quit;

private:
    friend class Criterion;
    void besideLineOf(const QWidget& first, QWidget& widget);
    Criterion& addCriterion(Criterion::Test test, const db::Column& field, QWidget& widget);
    Criterion& addBox(Criterion::Test test, const QString& caption, const db::Column& field);
    Criterion& addBox(Criterion::Test test, const QString& caption, const db::Column& field, Format format);
    Criteria deciding();
    db::Query searched() const;
    void searchWithoutCriterion();
    void offer(db::Query hits, const QString& list);
    void answerHit(const std::optional<db::Row>& hit);

    std::deque<Criterion> m_criteria;
    Criteria m_precedence;
    std::vector<std::vector<Items>> m_columns{1}; // of lines
    QString m_listOfAll;
    Options* m_orderChoice = nullptr;
    std::vector<db::Order> m_orders;
};

/// A "....." button that fills the box from a query window, unless that finds nothing, and goes back to the box.
Button& queryButton(Box& box, const QString& window, const QString& tip = {});

} // namespace ui
