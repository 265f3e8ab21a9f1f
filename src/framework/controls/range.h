// The range boxes of selection screens: `pchoice_x` for dates and other plain values, `pchoice_w` for codes.
#pragma once

#include "framework/controls/box.h"
#include "platform/db/criteria.h"

namespace ui {

/// A start box and an end box. A right click on a label or in the end box copies the start into the end.
class Range : public QWidget {
public:
    /// Made by `pchoice_x` and `pchoice_w`.
    Range(FormSet& form, const QString& kind, Box& start, Box& end);

    Range& initially(const Value& first, const Value& last);
    /// Opens with no lower bound.
    Range& startsBlank();
    /// A right click in either box fills it from that query window, unless that finds nothing.
    Range& queries(const QString& window);

    Value first() const { return xbeginno.value(); }
    Value last() const { return xendno.value(); }
    /// For a rule: db::within(quot.tradedate, dates.span()).
    db::Span span() const { return {first(), last()}; }

    Box& xbeginno;
    Box& xendno;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copyStart();
};

/// Opens on the lowest and the highest stored value of the field. The caption is whole: "估價日期 從"; without one it
/// reads "查詢範圍 從".
Range& pchoice_x(FormSet& form, const QString& caption, const db::Column& field);
Range& pchoice_x(FormSet& form, const db::Column& field);
Range& pchoice_x(FormSet& form, const QString& caption, QDate first, QDate last);
/// Opens on the lowest and the highest code. F2 opens `picker`, and a typed code must exist in `key`. Without a
/// caption it reads "查詢代號 從".
Range& pchoice_w(FormSet& form, const QString& caption, const QString& picker, const db::Column& key);
Range& pchoice_w(FormSet& form, const QString& picker, const db::Column& key);

/// The same over the table of that name on the shared server connection (`psqlview`).
Range& pchoice_wOnServer(FormSet& form, const QString& caption, const QString& picker, const db::Column& key);

/// Puts the answer of a query window into the box; a blank one, or none, leaves the box as it is.
void fillFromQuery(Box& box, const QString& window);

} // namespace ui
