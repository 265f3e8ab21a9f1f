// What the guest sees of a touch: the pole display on a serial port, and the second screen's two tables.
//
// The layouts are pure functions from a line and a total to the bytes sent, in Big5, where every width counts
// bytes. `PoleDisplay` frames them on a real serial port; `SecondScreen` writes the tables that the second-screen
// program reads from its own process. The sales tiles send through the same functions.
#pragma once

#include "platform/core/value.h"
#include "platform/os/serial.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace touch {

/// Each single-byte character, blank included, in its double-byte full-width form; the rest as it is.
QString fullWidth(QStringView text);

/// What one output shows: the line's name, quantity and unit price, and the order's total with tax.
struct ShownLine {
    QString name;
    Decimal quantity;
    Decimal price;
    Decimal total;
};
struct Places {
    int quantity = 0;
    int price = 0;
    int amount = 0;
};

/// The texts of a line and its order, each right-aligned in its field and rounded to its decimals.
QString quantityText(const ShownLine& line, const Places& places);   ///< 5 characters
QString lineAmountText(const ShownLine& line, const Places& places); ///< 7 characters
QString totalText(Decimal total, int width, const Places& places);   ///< formatted in `width`, then trimmed

/// Text rows as they go to the port: Big5 bytes, each padded or cut to its width. A cut never splits a character.
using PoleRows = std::vector<QByteArray>;
PoleRows twoRows(const ShownLine& line, const Places& places, int width);
PoleRows fullWidthThreeRows(const ShownLine& line, const Places& places, int width);
PoleRows fullWidthFourRows(const ShownLine& line, const Places& places, int width);
/// "PRICE:" and "TOTAL:" rows of `width` characters, sent as built. `totalWidth` shortens row 2 and `totalTail`
/// blanks follow it, as one caller asks.
PoleRows priceAndTotal(const ShownLine& line, const Places& places, int width, int totalWidth = -1, int totalTail = 0);
/// The eight-digit display's two commands: ESC Q A, the number, CR; then ESC s and '1' for a price or amount,
/// '2' for a total, quantity or weight.
QByteArray eightDigit(const QString& number, char digit);
/// The weight text of a remark of catties (斤) and taels (兩): "  10   5" and so on, trimmed.
QString weightText(const QString& remark);

/// The host's pole display controls: `zqmscom` opened around each output on the port `pdispport` names, and
/// `zqmscom2`, the eight-digit display that the host keeps open.
///
/// An output that a display does not take within a second fails, and the display is then left alone for `restMs`:
/// outputs meanwhile fail at once without touching it, so that a display that has stopped reading costs a sale one
/// wait rather than one on every line. The log says so when it stops, and again only after it has worked since.
class PoleDisplay {
public:
    /// The device of a port number, as the host configures it ("/dev/ttyS0" for port 1 on this machine).
    std::function<QString(int port)> device = [](int port) { return QString("/dev/ttyS%1").arg(port - 1); };
    /// The eight-digit display; null when the host has none.
    os::SerialPort* zqmscom2 = nullptr;
    int zqmscomHandshaking = 2; ///< kept for the host across each output
    int restMs = 30'000;        ///< how long a display that did not take an output is left alone

    /// Whether the port opens; it is closed again at once.
    bool probe(int port) const;
    /// Form feed, then the rows; the handshaking is off while they go. False when the port would not open or the
    /// output did not leave in time, in which case what had not left is dropped, or while the display rests.
    bool send(int port, const PoleRows& rows);
    bool sendEightDigit(const QByteArray& commands);

private:
    /// A display's rest after an output it did not take.
    struct Rest {
        std::optional<std::chrono::steady_clock::time_point> until;
        bool said = false; ///< the log has it since the display last worked
    };
    bool resting(const Rest& rest) const;
    /// Notes how an output went, and gives `sent`.
    bool after(Rest& rest, bool sent, const QString& display);

    Rest m_poleRest;
    Rest m_eightDigitRest;
};

/// The second screen's tables in the working folder: `scr2_data`, one row of the current line and the total, and
/// `scr2_datai`, one row per order line. Each operation opens the file, writes and closes it again, so that the
/// second-screen program can read it meanwhile. Only `start` creates the file.
class SecondScreen {
public:
    explicit SecondScreen(QString folder) : m_folder(std::move(folder)) {}
    QString file() const;
    const QString& folder() const { return m_folder; }

    /// A row of `scr2_datai`, by field name; the fields not named stay blank.
    using Fields = std::vector<std::pair<QString, Value>>;
    struct Summary {
        QString line1;
        QString line2;
        int itemcount = 0;
        Decimal tamount;
        Fields more; ///< further fields of the row, by name
    };
    /// Rewrites the one row; cash paid and change become 0.
    bool update(const Summary& summary);
    static QString summaryLine(const ShownLine& line, const Places& places);

    bool append(const Fields& fields);
    /// Rewrites the first row of that line key; nothing when there is none.
    bool refresh(int pkno, const Fields& fields);
    /// Rewrites or appends a row for each line, then marks `delmark` on every row whose line is gone.
    bool resynchronise(const std::vector<std::pair<int, Fields>>& lines);

    /// Creates the file when it is missing and starts `program` without a shell and without waiting when the
    /// second-screen program is not running (`autoexit` below 0). True when it started it.
    bool start(const QString& program);

private:
    QString m_folder;
};

} // namespace touch
