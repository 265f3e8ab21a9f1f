// The number and the date of a document that is being added: the number's preview, and its drawing at the save.
#pragma once

#include "framework/controls/box.h"
#include "runtime/numbering.h"

namespace ui {

/// It gives the two boxes their rules: an empty date box takes the working date when it is entered, and leaving it
/// previews a number that depends on it.
class DocumentNumber {
public:
    /// `noDate` is what is said of an empty date under numbering by day or month: "估價日期未輸入".
    DocumentNumber(const rt::DocumentNumbering& numbering, Box& number, Box& date, QString noDate);
    DocumentNumber(const DocumentNumber&) = delete;
    DocumentNumber& operator=(const DocumentNumber&) = delete;

    /// After New: the working date, the focus on it, and the number box open, locked or showing the next serial.
    void startNew();
    /// At the save of a new document: takes the number for good, unless it is typed. False, after a message, when that
    /// needs a date and there is none.
    bool take();
    /// Whether a stored document has the number shown. If so, it says `message` and puts the focus into the box.
    bool refuseIfStored(const QString& message);

    Box& number;
    Box& date;

private:
    bool leaveDate();
    bool isStored(const QString& code) const;

    const rt::DocumentNumbering& m_numbering;
    QString m_noDate;
};

} // namespace ui
