/*
 * Makes pairs of boxes that bound a query by a first and a last value. plainRange() builds boxes
 * for typed values and codeRange() boxes with a key's picker; the public functions then fill in
 * the lowest and highest stored values, or given dates. Range joins the two boxes in a strip and
 * copies the start to the end on a right click on the end box or on either label.
 */
#include "framework/controls/range.h"

#include "framework/form/formset.h"
#include "framework/server/remote.h"
#include "runtime/messages.h"
#include "runtime/server.h"

#include <QBoxLayout>
#include <QEvent>

namespace ui {
namespace {

// Takes the first row in ascending and in descending order: with codes A01, B07 and C12 the ends
// are A01 and C12. An empty table gives the field's value in a new row.
Range& withStoredEnds(Range& range, const db::Column& field) {
    const db::Query ordered = db::from(field.table()).orderBy({field});
    const auto firstOf = [&](const db::Query& query) {
        return range.xbeginno.form().database().first(query).value_or(db::Row(field.table())).value(field);
    };
    return range.initially(firstOf(ordered), firstOf(ordered.reversed()));
}

Range& plainRange(FormSet& form, const QString& caption, const Format& format) {
    // Made in a statement of its own, because C++ does not fix the order in which arguments are
    // evaluated; the start box thus surely exists before the end box.
    Box& start = form.getkey(caption, format);
    return *new Range(form, "pchoice_x", start, form.getkey(QStringLiteral("至"), format));
}

// `rule.key` must not be null here, as both boxes are built from it.
Range& codeRange(FormSet& form, const QString& caption, const KeyRule& rule) {
    Box& start = form.fgetkey(caption, *rule.key).unbound().picks(rule).onRightClick([] {});
    return *new Range(form, "pchoice_w", start, form.fgetkey(QStringLiteral("至"), *rule.key).unbound().picks(rule));
}

} // namespace

Range::Range(FormSet& form, const QString& kind, Box& start, Box& end) : QWidget(&form), xbeginno(start), xendno(end) {
    const auto isOfKind = [&](const QObject* other) { return other->objectName().startsWith(kind); };
    // Numbers the ranges of one kind within the form set: after two named pchoice_x1 and
    // pchoice_x2, the next is pchoice_x3. This range is a child already, but has no name yet and
    // is not counted.
    setObjectName(kind + QString::number(std::ranges::count_if(form.findChildren<QWidget*>(), isOfKind) + 1));
    xbeginno.named("xbeginno");
    xendno.named("xendno").onRightClick([this] { copyStart(); });

    auto* strip = new QHBoxLayout(this);
    strip->setContentsMargins({});
    for (Box* box : {&xbeginno, &xendno}) {
        strip->addWidget(box);
        if (box->label())
            box->label()->installEventFilter(this);
    }
    strip->addStretch();
}

Range& Range::initially(const Value& first, const Value& last) {
    xbeginno.setValue(first);
    xendno.setValue(last);
    return *this;
}

// The end keeps the value that it has, so this belongs after the call that fills the range.
Range& Range::startsBlank() {
    return initially(xbeginno.format().blank(), last());
}

Range& Range::queries(const QString& window) {
    for (Box* box : {&xbeginno, &xendno})
        box->onRightClick([box, window] { fillFromQuery(*box, window); });
    return *this;
}

void Range::copyStart() {
    // An end box that is disabled or takes no input keeps its value.
    if (xendno.isEnabled() && xendno.acceptsInput())
        xendno.setValue(first());
}

// Installed on the labels of the two boxes; events other than a context menu go on to the label
// untouched.
bool Range::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::ContextMenu)
        return false;
    copyStart();
    event->accept();
    return true;
}

Range& pchoice_x(FormSet& form, const QString& caption, const db::Column& field) {
    return withStoredEnds(plainRange(form, caption, Format::of(field)), field);
}

Range& pchoice_x(FormSet& form, const db::Column& field) {
    return pchoice_x(form, QStringLiteral("查詢範圍 從"), field);
}

Range& pchoice_x(FormSet& form, const QString& caption, QDate first, QDate last) {
    return plainRange(form, caption, Format::date()).initially(first, last);
}

Range& pchoice_w(FormSet& form, const QString& caption, const QString& picker, const db::Column& key) {
    return withStoredEnds(codeRange(form, caption, {.window = picker, .key = &key}), key);
}

Range& pchoice_w(FormSet& form, const QString& picker, const db::Column& key) {
    return pchoice_w(form, QStringLiteral("查詢代號 從"), picker, key);
}

Range& pchoice_wOnServer(FormSet& form, const QString& caption, const QString& picker, const db::Column& key) {
    // The lowest key among those equal to the code is asked for; any result at all means that the
    // code exists.
    const auto exists = [&key](const QString& code) {
        return remoteKey(rt::server(), Extreme::Lowest, key, key == code).has_value();
    };
    const auto end = [&key](Extreme which) { return remoteKey(rt::server(), which, key, {}).value_or(key.blank()); };
    Range& range = codeRange(form, caption, {.window = picker, .key = &key, .exists = exists});
    try {
        range.initially(end(Extreme::Lowest), end(Extreme::Highest));
    } catch (const odbc::Failure&) {
        // Without a connection the screen still opens, with the ends not filled in.
        rt::warn(noChannelText());
    }
    return range;
}

void fillFromQuery(Box& box, const QString& window) {
    const QString found = box.form().pick(window).value_or(QString());
    // A cancelled or blank choice leaves the box as it was. Trimming serves the test only; the
    // code is set as it was found.
    if (!found.trimmed().isEmpty())
        box.setValue(found);
}

} // namespace ui
