/*
 * Formats an order line and the running total as byte rows for a customer pole display, and
 * mirrors the order into a shared SQLite file for a second-screen program. The row functions only
 * build text; `PoleDisplay` writes it to a serial port and, after a failed write, stays silent for
 * a while. `SecondScreen::start` creates the file and its tables, and the other methods return
 * false until these exist. Each of them opens the file anew and writes in one transaction, and a
 * database error caught there becomes a false result.
 */
#include "touch/ordering/display.h"

#include "platform/core/big5.h"
#include "platform/db/database.h"
#include "platform/os/programs.h"

#include <QDir>
#include <QFile>

namespace touch {

QString fullWidth(QStringView text) {
    QString wide;
    for (const QChar c : text) {
        // The blank has its own full-width form outside the shifted range. The other printable
        // ASCII characters move by a fixed distance: "A", 0x41, becomes 0xFF21. Anything else,
        // Chinese text included, passes unchanged.
        if (c == u' ')
            wide += QChar(0x3000);
        else if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            wide += QChar(c.unicode() - 0x21 + 0xFF01);
        else
            wide += c;
    }
    return wide;
}

/// A number too wide for its field shows asterisks rather than lose digits.
static QString rightAligned(Decimal number, int decimals, int width) {
    const QString text = number.rounded(decimals).toString(decimals);
    return text.size() > width ? QString(width, u'*') : text.rightJustified(width);
}

QString quantityText(const ShownLine& line, const Places& places) {
    return rightAligned(line.quantity, places.quantity, 5);
}

QString lineAmountText(const ShownLine& line, const Places& places) {
    return rightAligned((line.quantity * line.price).rounded(places.amount), places.amount, 7);
}

QString totalText(Decimal total, int width, const Places& places) {
    // The width acts only as a limit here: the blanks are trimmed off again, but a total that does
    // not fit still comes back as asterisks.
    return rightAligned(total, places.amount, width).trimmed();
}

/// Leading and trailing single-byte blanks off, then padded or cut to `width` bytes.
static QByteArray row(const QString& text, int width) {
    QString trimmed = text;
    // Only single-byte blanks go, so a full-width blank at the start keeps its place. Padding is
    // done before encoding because the width is measured in Big5 bytes, two for a Chinese
    // character.
    while (trimmed.startsWith(u' '))
        trimmed.remove(0, 1);
    return big5::encode(big5::padRight(big5::trimEnd(trimmed), width));
}

// The 14 bytes kept from the name are "X", 5 for the quantity, a blank and 7 for the amount. A
// change to either field width must change this number too.
PoleRows twoRows(const ShownLine& line, const Places& places, int width) {
    // A name cut inside a double-byte character keeps a blank in its place, so that the figures stay in their columns.
    const int nameWidth = std::max(0, width - 14);
    const QString name = big5::width(line.name) > nameWidth ? big5::padRight(line.name, nameWidth) : line.name;
    const QString first = name + "X" + quantityText(line, places) + " " + lineAmountText(line, places);
    const QString total = totalText(line.total, 14, places);
    // The label takes 5 bytes, two double-byte characters and a colon. At width 20 a total of
    // "350" gets 12 blanks: 5 + 12 + 3 = 20.
    const QString second = "小計:" + QString(std::max(0, width - 5 - big5::width(total)), u' ') + total;
    return {row(first, width), row(second, width)};
}

PoleRows fullWidthThreeRows(const ShownLine& line, const Places& places, int width) {
    const QByteArray first = big5::encode(big5::padRight(fullWidth(line.name), width));
    // `width` counts bytes and each full-width character takes two, so the row has width / 2
    // places, 13 of them for "X", quantity and amount. At width 32 that leaves 3 blanks: 1 + 5 + 3
    // + 7 = 16.
    const QString second = fullWidth("X" + quantityText(line, places) + QString(std::max(0, width / 2 - 13), u' ') +
                                     lineAmountText(line, places));
    const QString total = totalText(line.total, 7, places);
    // The label is three full-width characters here, its colon included. At width 32 a total of
    // "350" gets 10 blanks: 3 + 10 + 3 = 16.
    const QString third = "小計：" + fullWidth(QString(std::max(0, width / 2 - 3 - int(total.size())), u' ') + total);
    return {first, big5::encode(big5::padRight(second, width)), big5::encode(big5::padRight(third, width))};
}

PoleRows fullWidthFourRows(const ShownLine& line, const Places& places, int width) {
    PoleRows rows = fullWidthThreeRows(line, places, width);
    // The blank row is joined to the name's entry, so the result still has three entries but fills
    // four rows. This works because `send` writes the entries one after another without a
    // separator.
    rows.front() += QByteArray(width, ' ');
    return rows;
}

PoleRows priceAndTotal(const ShownLine& line, const Places& places, int width, int totalWidth, int totalTail) {
    // Pushes the head to the left edge and the tail to the right. Texts that together exceed the
    // width are joined without a gap and not cut.
    auto spread = [](const QString& head, const QString& tail, int wide) {
        return (head + QString(std::max(0, wide - int(head.size()) - int(tail.size())), u' ') + tail).toLatin1();
    };
    // The total keeps its 14 places, so "TOTAL:" and the number fill 20 characters by themselves.
    // A negative `totalWidth` means the row's own width, and `totalTail` adds blanks behind it.
    QByteArray second =
        spread("TOTAL:", rightAligned(line.total, places.amount, 14), totalWidth < 0 ? width : totalWidth);
    second += QByteArray(totalTail, ' ');
    return {spread("PRICE:", lineAmountText(line, places).trimmed(), width), second};
}

QByteArray eightDigit(const QString& number, char digit) {
    // Two commands in a row: ESC Q A with the number, closed by a carriage return, then ESC s with
    // the digit. A hex escape in C++ runs on over hex digits, so "\x1b" ends correctly only
    // because Q and s are not hex digits.
    return QByteArray("\x1bQA") + number.toLatin1() + '\r' + QByteArray("\x1bs") + digit;
}

QString weightText(const QString& remark) {
    auto field = [](const QString& digits) {
        // Text that is no number reads as 0 and, like a real 0, becomes four blanks. Above four
        // digits only the last four stay.
        const int value = digits.trimmed().toInt();
        return value == 0 ? QString(4, u' ') : QString::number(value).rightJustified(4).right(4);
    };
    const qsizetype catty = remark.indexOf(u'斤');
    const qsizetype tael = remark.indexOf(u'兩');
    QString text;
    if (catty >= 0) {
        // "3斤8兩" gives "   3" and "   8", which end as "3   8" after the trim. Without 兩, or with
        // it before 斤, the second field is blank.
        const QString taels = tael > catty ? remark.mid(catty + 1, tael - catty - 1) : QString();
        text = field(remark.left(catty)) + field(taels);
    } else if (tael >= 0) {
        text = QString(4, u' ') + field(remark.left(tael));
    } else {
        text = QString(8, u' ');
    }
    return text.trimmed();
}

bool PoleDisplay::probe(int port) const {
    os::SerialPort serial;
    // Only the opening of the port is tested; nothing is written, and a running rest period is
    // neither checked nor changed.
    return serial.open(device(port));
}

bool PoleDisplay::resting(const Rest& rest) const {
    // An empty `until` means no failed write is pending. The steady clock keeps the pause right
    // when the system time is changed.
    return rest.until && std::chrono::steady_clock::now() < *rest.until;
}

bool PoleDisplay::after(Rest& rest, bool sent, const QString& display) {
    if (sent) {
        // A success clears the warning flag along with the pause, so the next breakdown is logged
        // again. Repeated failures each restart the pause but log only the first time.
        rest = {};
        return true;
    }
    rest.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(restMs);
    if (!rest.said)
        qWarning("%s",
                 qUtf8Printable(QString("%1沒有收下送出的文字,%2 秒內不再送出").arg(display).arg(restMs / 1000.0)));
    rest.said = true;
    return false;
}

bool PoleDisplay::send(int port, const PoleRows& rows) {
    if (resting(m_poleRest))
        return false;
    os::SerialPort serial;
    const QString path = device(port);
    // A port that does not open starts no rest, so the next call tries it again; only a failed
    // write leads to a pause.
    if (!serial.open(path))
        return false;
    // Handshaking is off just for this write, and the value held in `zqmscomHandshaking` is put
    // back before the port closes.
    const int kept = zqmscomHandshaking;
    serial.setHandshaking(0);
    // A form feed goes first and the rows follow without line ends. Each row must therefore
    // already fill its width, or the next one would start in the wrong column.
    QByteArray bytes("\f");
    for (const QByteArray& row : rows)
        bytes += row;
    const bool sent = serial.write(bytes);
    serial.setHandshaking(kept);
    serial.close();
    return after(m_poleRest, sent, QString("顧客顯示器 %1 ").arg(path));
}

bool PoleDisplay::sendEightDigit(const QByteArray& commands) {
    // This display uses a port opened elsewhere; if it is absent or closed, no rest begins. Its
    // rest is separate from the pole's, so a failure of one does not silence the other.
    if (!zqmscom2 || !zqmscom2->isOpen() || resting(m_eightDigitRest))
        return false;
    return after(m_eightDigitRest, zqmscom2->write(commands), "八位數顯示器");
}

namespace {

// The state row shared with the second-screen program. `fill` matches fields by these names, so
// renaming one here makes values passed under the old name drop out silently.
struct Scr2Data : db::Table {
    Scr2Data() : Table("scr2_data") {}
    db::Date datadate{this, "datadate"};
    db::Text scr_line1{this, "scr_line1", 100};
    db::Text scr_line2{this, "scr_line2", 100};
    db::Text scr_line3{this, "scr_line3", 100};
    db::Integer itemcount{this, "itemcount"};
    db::Number tamount{this, "tamount", 14, 4};
    db::Number cashpay{this, "cashpay", 14, 4};
    db::Number retcash{this, "retcash", 14, 4};
    db::Integer autoexit{this, "autoexit"}; // below 0: the program is not running; 1: started
    // The customer of a timed sale, which its summary shows.
    db::Text ctmno{this, "ctmno", 10};
    db::Text vipno{this, "vipno", 20};
    db::Text mobtel{this, "mobtel", 20};
    db::Date enddate{this, "enddate"};
    db::Text ctmname{this, "ctmname", 50};
    db::Text attention{this, "attention", 30};
    db::Number prepay{this, "prepay", 14, 4};
    db::Text photopath{this, "photopath", 50};
};
const Scr2Data scr2_data;

/// Also the order line's other fields by name, so that a whole line can be appended.
struct Scr2Datai : db::Table {
    Scr2Datai() : Table("scr2_datai") {}
    // The order line's key, by which `refresh` and `resynchronise` find the row again.
    db::Integer pkno{this, "pkno"};
    db::Integer bpkno{this, "bpkno"};
    db::Text goodname2{this, "goodname2", 60};
    db::Text okind{this, "okind", 4};
    db::Text gnote2{this, "gnote2", 40};
    db::Text rem{this, "rem", 60};
    db::Number tradeqty{this, "tradeqty", 13, 3};
    db::Number saleprice{this, "saleprice", 14, 4};
    db::Integer prtmark{this, "prtmark"};
    db::Number tunitqty{this, "tunitqty", 13, 3};
    db::Integer delmark{this, "delmark"}; // 1 = the order line is gone
};
const Scr2Datai scr2_datai;

std::optional<db::Database> openShared(const QString& file, bool create = false) {
    // Unless creation is asked for, a missing file ends here without an attempt to open it, so a
    // station with no second screen gets a plain false from the callers.
    if (!create && !QFile::exists(file))
        return std::nullopt;
    try {
        return std::make_optional<db::Database>(db::Location::sqlite(file), create ? db::Database::IfMissing::Create
                                                                                   : db::Database::IfMissing::Fail);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void fill(db::Row& row, const SecondScreen::Fields& fields) {
    // Names that the table does not have are skipped, which lets a caller pass more fields than
    // are shared. When a name occurs twice the later value stands.
    for (const auto& [name, value] : fields)
        if (const db::Column* column = row.table().findColumn(name))
            row.setValue(*column, value);
}

} // namespace

QString SecondScreen::file() const {
    return QDir(m_folder).filePath("scr2_data.sqlite");
}

QString SecondScreen::summaryLine(const ShownLine& line, const Places& places) {
    // A quantity of 2 at 60 gives "2 X 60=120" when no decimals are set.
    return rightAligned(line.quantity, places.quantity, 13).trimmed() + " X " +
           rightAligned(line.price, places.price, 14).trimmed() + "=" +
           rightAligned((line.quantity * line.price).rounded(places.amount), places.amount, 14).trimmed();
}

bool SecondScreen::update(const Summary& summary) {
    auto data = openShared(file());
    if (!data || !data->hasTable(scr2_data))
        return false;
    try {
        db::Transaction writing(*data);
        writing.updateAll(scr2_data, {}, [&](db::Row& row) {
            row.set(scr2_data.scr_line1, summary.line1)
                .set(scr2_data.scr_line2, summary.line2)
                .set(scr2_data.scr_line3, "")
                .set(scr2_data.itemcount, summary.itemcount)
                .set(scr2_data.tamount, summary.tamount)
                .set(scr2_data.cashpay, 0)
                .set(scr2_data.retcash, 0);
            // The extra fields come last so that they can replace the values set above, such as
            // the zero in `cashpay`.
            fill(row, summary.more);
        });
        writing.commit();
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool SecondScreen::append(const Fields& fields) {
    auto data = openShared(file());
    if (!data || !data->hasTable(scr2_datai))
        return false;
    try {
        db::Row row(scr2_datai);
        // Fields not given keep the blank value of a new row. No existing row with the same `pkno`
        // is looked for.
        fill(row, fields);
        db::Transaction writing(*data);
        writing.insert(row);
        writing.commit();
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool SecondScreen::refresh(int pkno, const Fields& fields) {
    auto data = openShared(file());
    if (!data || !data->hasTable(scr2_datai))
        return false;
    try {
        const auto found = data->first(db::from(scr2_datai).where(scr2_datai.pkno == pkno));
        // A line that was never mirrored counts as success: nothing is added.
        if (!found)
            return true;
        // The update takes the row as read and the row as wanted, so the edit must be made on a
        // copy.
        db::Row edited = *found;
        fill(edited, fields);
        db::Transaction writing(*data);
        writing.update(*found, edited);
        writing.commit();
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool SecondScreen::resynchronise(const std::vector<std::pair<int, Fields>>& lines) {
    auto data = openShared(file());
    if (!data || !data->hasTable(scr2_datai))
        return false;
    try {
        db::Transaction writing(*data);
        std::vector<Value> keys;
        for (const auto& [pkno, fields] : lines) {
            keys.emplace_back(pkno);
            const auto found = data->first(db::from(scr2_datai).where(scr2_datai.pkno == pkno));
            // A known line keeps the stored values of fields that were not given; an unknown one
            // starts from a blank row.
            db::Row edited = found.value_or(db::Row(scr2_datai));
            fill(edited, fields);
            // The key is set after the fill so that a `pkno` among the fields cannot override it.
            edited.set(scr2_datai.pkno, pkno);
            if (found)
                writing.update(*found, edited);
            else
                writing.insert(edited);
        }
        writing.updateAll(scr2_datai, {}, [&](db::Row& row) {
            const bool kept = std::find(keys.begin(), keys.end(), row.value(scr2_datai.pkno)) != keys.end();
            row.set(scr2_datai.delmark, kept ? 0 : 1);
        });
        writing.commit();
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool SecondScreen::start(const QString& program) {
    auto data = openShared(file(), true);
    if (!data)
        return false;
    try {
        data->ensureTable(scr2_data);
        data->ensureTable(scr2_datai);
        db::Transaction writing(*data);
        // A new file gets its one state row as "not running", which also guarantees that the read
        // below finds a row.
        if (!data->exists(db::from(scr2_data)))
            writing.insert(db::Row(scr2_data).set(scr2_data.autoexit, -1));
        const db::Row first = *data->first(db::from(scr2_data));
        // A value of 0 or more means the program was already started, so false is returned here
        // without a second launch.
        if (first[scr2_data.autoexit] >= 0) {
            writing.commit();
            return false;
        }
        writing.updateAll(scr2_data, {}, [](db::Row& row) {
            row.set(scr2_data.autoexit, 1)
                .set(scr2_data.scr_line1, "")
                .set(scr2_data.scr_line2, "")
                .set(scr2_data.scr_line3, "")
                .set(scr2_data.itemcount, 0)
                .set(scr2_data.tamount, 0)
                .set(scr2_data.cashpay, 0)
                .set(scr2_data.retcash, 0);
        });
        writing.commit();
    } catch (const Error&) {
        return false;
    }
    // The launch waits until the cleared row is committed, so the program finds it when it first
    // reads the file. It gets the folder, not the file's name, as its argument.
    return os::launch(program, {QDir::toNativeSeparators(m_folder)});
}

} // namespace touch
