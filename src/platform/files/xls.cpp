// The cells of an Excel 97-2003 workbook ([MS-XLS], "BIFF8").
//
// This is not left to FreeXL because that library passes over formulas: a computed price would be imported as 0.
#include "platform/files/formats.h"

#include <bit>

namespace files {
namespace {

// The values are the record numbers as they stand in the stream. A number that is not listed still
// fits the type, and is passed over by whoever reads the record.
enum class Kind : quint16 {
    Formula = 0x06,
    End = 0x0A,
    Password = 0x2F,
    Continue = 0x3C,
    SheetEntry = 0x85,
    PackedNumbers = 0xBD,
    RichText = 0xD6,
    SharedTexts = 0xFC,
    SharedText = 0xFD,
    Number = 0x203,
    Text = 0x204,
    TruthOrError = 0x205,
    FormulaText = 0x207,
    PackedNumber = 0x27E,
    Begin = 0x809,
};

/// Walks the records of the workbook's stream. One that is too long goes on in records of the kind Continue.
class Reader {
public:
    Reader(QByteArrayView stream, qint64 at) : m_stream(stream), m_next(at) {}

    // A record is two bytes of kind, two of length, then the content. `m_next` leaps over the
    // whole content at once, so a caller may leave a record half read. A record at 100 with 10
    // bytes of content has it at 104, and the next record begins at 114.
    Kind nextRecord() {
        const auto kind = static_cast<Kind>(littleEndian<quint16>(m_stream, m_next));
        m_rest = slice(m_stream, m_next + headSize, littleEndian<quint16>(m_stream, m_next + 2));
        m_next += headSize + m_rest.size();
        return kind;
    }
    qsizetype bytesLeft() const { return m_rest.size(); }
    // Looks at the kind of the following record without moving to it: a used-up piece with a
    // Continue after it is not the end.
    bool atEndOfRecord() const {
        return m_rest.isEmpty() && static_cast<Kind>(littleEndian<quint16>(m_stream, m_next)) != Kind::Continue;
    }

    // Moves on to a Continue record only when the current piece is used up. A number is read from
    // one piece, never joined from two.
    template <class Number>
    Number take() {
        continueIfNeeded();
        const auto number = littleEndian<Number>(m_rest, 0);
        m_rest = m_rest.sliced(sizeof(Number));
        return number;
    }
    // Goes byte by byte through `take`, so that the skipped part may stretch over several Continue
    // records.
    void skip(qint64 bytes) {
        for (; bytes > 0; --bytes)
            take<quint8>();
    }

    QString takeText() {
        enum Flag { Wide = 1, Phonetic = 4, Rich = 8 };
        constexpr qint64 formatRunSize = 4;
        const auto length = take<quint16>();
        auto flags = take<quint8>();
        // The number of format runs comes before the phonetic size, so these two reads must keep
        // their order. Both count bytes that lie behind the characters: 3 runs make 12.
        qint64 trailing = flags & Rich ? take<quint16>() * formatRunSize : 0;
        trailing += flags & Phonetic ? take<quint32>() : 0;
        QString text;
        while (text.size() < length) {
            if (m_rest.isEmpty()) // each piece of a text says anew how wide its characters are
                flags = take<quint8>();
            text += QChar(flags & Wide ? take<quint16>() : take<quint8>());
        }
        // Without this the next shared text would be read from the middle of this one's
        // formatting.
        skip(trailing);
        return text;
    }

private:
    void continueIfNeeded() {
        // A loop, because a Continue record may itself be empty. Any other kind here means that
        // the content ended too early.
        while (m_rest.isEmpty()) {
            if (nextRecord() != Kind::Continue)
                damaged();
        }
    }

    static constexpr int headSize = 4;
    QByteArrayView m_stream;
    qint64 m_next;
    QByteArrayView m_rest;
};

/// What the records before the sheets tell.
struct Workbook {
    // Counted in bytes from the start of the stream; unset while no visible worksheet has been
    // met.
    std::optional<quint32> firstSheetAt;
    QStringList sharedTexts;
};

// Stops at the first End, which closes the records about the workbook as a whole, before those of
// any sheet.
Workbook readWorkbookRecords(QByteArrayView stream) {
    Workbook workbook;
    Reader reader(stream, 0);
    for (Kind kind = reader.nextRecord(); kind != Kind::End; kind = reader.nextRecord()) {
        if (kind == Kind::Password)
            throw Error("檔案設有密碼,請取消密碼後再試");
        if (kind == Kind::SheetEntry && !workbook.firstSheetAt) {
            const auto at = reader.take<quint32>();
            const bool visible = (reader.take<quint8>() & 3) == 0;
            const bool worksheet = reader.take<quint8>() == 0;
            if (visible && worksheet)
                workbook.firstSheetAt = at;
        } else if (kind == Kind::SharedTexts) {
            reader.skip(sizeof(quint32)); // how often they are used
            // The count comes from the file, so the end of the record also ends the loop.
            for (auto count = reader.take<quint32>(); count > 0 && !reader.atEndOfRecord(); --count) {
                workbook.sharedTexts += reader.takeText();
                checkCells(workbook.sharedTexts.size()); // no sheet could show more
            }
        }
    }
    return workbook;
}

/// An "RK" number: a whole number or the upper bits of a double, either of them perhaps in hundredths.
Cell packedNumber(quint32 bits) {
    enum Flag : quint32 { Hundredths = 1, Whole = 2, Both = 3 };
    // The two lowest bits are flags. 22 is 5 * 4 + Whole and gives 5; 23 has Hundredths too and
    // gives 0.05. The shift is on a signed number, so negative ones keep their sign. Without
    // Whole, the other 30 bits become the top of a double whose lower half is zero: 0x3FF00000
    // gives 1.
    const double value =
        bits & Whole ? static_cast<qint32>(bits) >> 2 : std::bit_cast<double>(quint64{bits & ~Both} << 32);
    return numberCell(bits & Hundredths ? value / 100 : value);
}

Cell errorCell(quint8 code) {
    static const QHash<int, QString> names{{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"},
                                           {0x17, "#REF!"},  {0x1D, "#NAME?"},  {0x24, "#NUM!"}};
    return {names.value(code, "#N/A")};
}

/// A result that is text comes in a later record, and is blank here.
Cell formulaResult(quint64 bits) {
    enum Type : quint8 { Truth = 1, Fault = 2 };
    // Sixteen set bits at the top mark a result that is no number. The lowest byte then tells its
    // type and the third lowest its value: 0xFFFF000000010001 is the truth value true.
    if (bits >> 48 != 0xFFFF)
        return numberCell(std::bit_cast<double>(bits));
    const auto type = static_cast<quint8>(bits);
    const auto value = static_cast<quint8>(bits >> 16);
    return type == Truth ? truthCell(value != 0) : type == Fault ? errorCell(value) : Cell();
}

class SheetReader {
public:
    // Keeps a reference to the shared texts, so the workbook must outlive the reader. `value()`
    // throws if no sheet was found, which the caller has to rule out first.
    SheetReader(QByteArrayView stream, const Workbook& workbook)
        : m_reader(stream, workbook.firstSheetAt.value()), m_sharedTexts(workbook.sharedTexts) {}

    // Can be called only on a temporary, because it moves the sheet out. The sheet's own Begin
    // makes the depth 1, a chart's Begin 2, the chart's End 1 again, and the sheet's End 0.
    Sheet read() && {
        if (m_reader.nextRecord() != Kind::Begin)
            damaged();
        // A chart on the sheet lies between a Begin and an End of its own, and has cells that are not the sheet's.
        for (int depth = 1; depth > 0;) {
            const Kind kind = m_reader.nextRecord();
            if (kind == Kind::Begin || kind == Kind::End)
                depth += kind == Kind::Begin ? 1 : -1;
            else if (depth == 1)
                readRecord(kind);
        }
        return std::move(m_sheet);
    }

private:
    void readRecord(Kind kind) {
        switch (kind) {
        case Kind::Number:
            takePlace();
            return put(numberCell(m_reader.take<double>()));
        case Kind::PackedNumber:
        // A single packed number is read as a run of one: nothing is left after it, so the loop
        // there does not start.
        case Kind::PackedNumbers:
            takePlace();
            return readPackedNumbers();
        case Kind::SharedText:
            takePlace();
            return put(sharedText(m_reader.take<quint32>()));
        case Kind::Text:
        case Kind::RichText:
            takePlace();
            return put({m_reader.takeText()});
        case Kind::TruthOrError:
            takePlace();
            return readTruthOrError();
        case Kind::Formula:
            takePlace();
            return put(formulaResult(m_reader.take<quint64>()));
        // This record has no place of its own, so `m_row` and `m_column` must still be those that
        // the formula set.
        case Kind::FormulaText: // belongs to the formula before it
            return put({m_reader.takeText()});
        default:
            return;
        }
    }

    void takePlace() {
        m_row = m_reader.take<quint16>();
        m_column = m_reader.take<quint16>();
        m_reader.skip(formatIndexSize);
    }

    void readPackedNumbers() {
        put(packedNumber(m_reader.take<quint32>()));
        // Behind the last number stand two more bytes, the last column, which must not be taken
        // for another format index. With two numbers, 8 bytes are left after the first and 2 after
        // the second, which ends the loop.
        while (m_reader.bytesLeft() > formatIndexSize) {
            ++m_column;
            m_reader.skip(formatIndexSize);
            put(packedNumber(m_reader.take<quint32>()));
        }
    }

    void readTruthOrError() {
        // The value comes before the byte that tells how to understand it, so both are read before
        // choosing.
        const auto value = m_reader.take<quint8>();
        const bool isError = m_reader.take<quint8>() != 0;
        put(isError ? errorCell(value) : truthCell(value != 0));
    }

    Cell sharedText(quint32 index) const {
        // The index comes from the file and is checked before the list is touched.
        if (index >= m_sharedTexts.size())
            damaged();
        return {m_sharedTexts[index]};
    }

    void put(Cell cell) { place(m_sheet, m_row, m_column, std::move(cell), m_cells); }

    static constexpr int formatIndexSize = 2;
    Reader m_reader;
    const QStringList& m_sharedTexts;
    Sheet m_sheet;
    int m_row = 0;
    int m_column = 0;
    qsizetype m_cells = 0;
};

} // namespace

Sheet parseXlsRecords(QByteArrayView stream) {
    const Workbook workbook = readWorkbookRecords(stream);
    if (!workbook.firstSheetAt)
        throw Error("活頁簿中沒有工作表");
    return SheetReader(stream, workbook).read();
}

Sheet parseXls(QByteArrayView file) {
    const auto stream = compoundStream(file, u"Workbook");
    if (!stream)
        throw Error("這不是 Excel 97 以後的活頁簿,請用 Excel 另存新檔後再試");
    return parseXlsRecords(*stream);
}

} // namespace files
