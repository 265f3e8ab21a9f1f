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
    /// At the save of a new document: false, after a message that puts the focus into the date box, when the number
    /// needs a date and there is none.
    bool hasDate();
    /// At the save of a new document, where the screen draws the number: takes it for good, unless it is typed. False,
    /// as `hasDate`, when there is no date for it.
    bool take();
    /// After a save that found the number shown taken: the focus goes into the box, open for another number.
    void refocusTaken();

    Box& number;
    Box& date;

private:
    bool leaveDate();
    bool isStored(const QString& code) const;

    const rt::DocumentNumbering& m_numbering;
    QString m_noDate;
};

} // namespace ui
