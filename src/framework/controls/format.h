// How a value is shown, typed and checked, in a box and in a grid cell alike.
#pragma once

#include "platform/db/schema.h"

#include <optional>

class QLineEdit;

namespace ui {

class FormSet;

struct Format {
    static Format of(const db::Column& field);
    static Format text(int width) { return {db::Type::Text, width}; }
    /// With `decimals` places, as under a mask of 13.
    static Format number(int decimals = 0, int wholeDigits = 13);
    static Format date() { return {db::Type::Date}; }

    db::Type type = db::Type::Text;
    int width = 20;      ///< Big5 places of text, whole digits of a number
    int decimals = 0;    ///< to which a typed number is rounded
    bool masked = false; ///< always shows all its decimals, and thousands apart
    int kept = 0;        ///< the decimals that its field keeps: a value is shown with those it has, whatever the mask
    bool upperCase = false;

    bool isNumber() const { return type == db::Type::Number || type == db::Type::Integer; }
    /// The places that it needs on screen.
    int places() const;
    Value blank() const;
    QString display(const Value& value) const;
    /// The value of typed text; nothing when it is none, for which `complaint` gives the message.
    std::optional<Value> parse(const QString& typed) const;
    QString complaint() const;
    /// Makes the editor take only what this format can hold.
    void applyTo(QLineEdit& editor) const;
};

/// What makes a box or a cell a key field: its picker, and the table in which its code must exist.
struct KeyRule {
    /// Given the text so far; gives the chosen code, or nothing.
    using Picker = std::function<std::optional<QString>(const QString& typed)>;

    QString window;                                  ///< `pshowform`
    const db::Column* key = nullptr;                 ///< `pshowselect` and `pshowkey`; null checks nothing
    bool acceptsUnknown = false;                     ///< `pexitcond`
    bool isRecordKey = false;                        ///< `pmainkey`
    Picker picker;                                   ///< in place of `window`
    std::function<bool(const QString& code)> exists; ///< in place of the look-up in `key`, as on a server

    bool canPick() const { return picker || !window.isEmpty(); }
    std::optional<QString> pick(FormSet& form, const QString& typed) const;
    /// Checks a code that is being left, and says why when it refuses. A reference that was just picked is trusted.
    bool accepts(FormSet& form, const QString& code, bool justPicked) const;
};

/// Says that a new record's key exists already.
void sayKeyTaken();
QString keyTakenText();
QString keyFieldTip();
bool keysAreUpperCase();
/// On a touch screen, where a wrong code is hard to mend.
bool refusedKeysAreCleared();

} // namespace ui
