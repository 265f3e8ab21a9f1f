// The touch sales screen as its tiles see it, with no widget in it.
//
// The host screen owns one `SalesHost` and places the tile widgets on its form; a touch runs the tile's entry on
// the host, which rewrites the open sale, the total boxes and the customer display, and then the host redraws. The
// windows that a touch opens (`lookpgood`, `bomadd`, `peopleadd`, `getpromo`, `gettare`) are the host's callbacks.
#pragma once

#include "touch/ordering/display.h"
#include "touch/ordering/host.h"
#include "touch/tiles/tables.h"

#include "platform/db/database.h"

#include <QDateTime>

#include <array>

namespace touch::tiles {

/// The open sale: its one header and its lines, never stored here, with one current line or none.
class SaleSlip {
public:
    db::Row header{outp_v};

    const db::Rows& lines() const { return m_lines; }
    int size() const { return int(m_lines.size()); }
    db::Row& line(int index) { return m_lines.at(size_t(index)); }
    int current() const { return m_current; }
    bool hasCurrent() const { return m_current >= 0 && m_current < size(); }
    db::Row& currentLine() { return line(m_current); }
    void goTo(int index) { m_current = std::clamp(index, -1, size() - 1); }
    void goLast() { m_current = size() - 1; }
    /// To the line of that key; false (and the view unmoved) when there is none.
    bool goToKey(int pkno);
    /// The new line becomes current.
    void append(db::Row line);
    void remove(int index);
    /// Raises `imaxno` and gives the new key.
    int drawKey();

private:
    db::Rows m_lines;
    int m_current = -1;
};

/// The boxes of the host form that the tiles read and write, by their names on the form.
struct SalesBoxes {
    QString fgetkey2; ///< customer code
    Decimal getkey6;  ///< amount
    Decimal getkey7;  ///< tax
    Decimal getkey8;  ///< foreign total
    QString getkey11; ///< invoice kind: 三聯 adds the tax
    QString getkey1;  ///< the sale's date, as the points tile's same-day check reads it
    QString stextbox1;
    QString stextbox2;
    QString stextbox3;
    QString stextbox8;
    QString stextbox9;
    QString stextbox10;
    QString stextbox11;
};

/// One slot of the goods picker's buffer (gtempno<n>, gtempname<n>, gtemppath<n>, gtempqty<n>).
struct PickSlot {
    QString gtempno;
    QString gtempname;
    QString gtemppath;
    Decimal gtempqty;
    bool used() const { return !gtempno.trimmed().isEmpty(); }
};

/// The scale behind `zqmscomqty`. The answer is the weight as text, or in the catty-and-tael form
/// "<weight>,<catty>.<tael>.<rest>"; an empty answer is no reading. A reading waits at most `withinMs`.
class WeighingScale {
public:
    virtual ~WeighingScale() = default;
    virtual QString readweight(int port, int withinMs) = 0;
    /// The tries of one weighing are over.
    virtual void weighed() {}
};
/// Answers queued in advance; an empty queue reads nothing.
class QueuedWeighingScale : public WeighingScale {
public:
    std::vector<QString> answers;
    std::vector<int> ports; ///< asked, in order
    QString readweight(int port, int withinMs) override;
};

/// A scale on a serial port that sends its reading as a line of text, again and again or once when it is ready: the
/// port is opened for the first reading of a weighing and closed when the weighing is over. A port that will not open,
/// or a scale that sends no whole line in time or one too long, gives no reading; the start of a line without its end
/// is none, and so is the end of a line that was under way when the port opened.
class SerialWeighingScale : public WeighingScale {
public:
    /// The device of a port number, as the host configures it.
    std::function<QString(int port)> device = [](int port) { return QString("/dev/ttyS%1").arg(port - 1); };
    os::SerialPort::LineLimits limits; ///< of one reading, which `withinMs` may shorten
    QString readweight(int port, int withinMs) override;
    void weighed() override;

private:
    os::SerialPort m_serial;
    int m_port = 0; ///< the one that `m_serial` has open
};

/// The windows a touch opens, modally, each answering through its return value.
/// What the step form of a process goods reads and sets while the touch waits (lnCancelmk, lnPrtradeqty, ...).
struct StepAnswer {
    int lnCancelmk = 0; ///< not 0 = confirmed
    Decimal lnTradeqty = 1;
    Decimal lnSaleprice;
    Decimal lnPrtradeqty; ///< quantity of the main line
    Decimal lnPramount;   ///< its price
    QString lcPklist1;
    QString lcPklist2;
    QString lcPklist3;
};

struct SalesWindows {
    /// `lookpgood` over the pack units (goodno, goodname, unit, pgoodno, pqty, ounit): the goods code to enter.
    std::function<QString(const db::Rows& units, const QString& goodno)> lookpgood =
        [](const db::Rows&, const QString& goodno) { return goodno; };
    /// `bomadd`, in place of the new line of a set goods; the key it may use is already drawn.
    std::function<void(const QString& goodno, Decimal price, Decimal cost, int pkno)> bomadd =
        [](const QString&, Decimal, Decimal, int) {};
    /// `peopleadd`: the people count (lnPeopkeqty), 0 when none is given.
    std::function<Decimal()> peopleadd = [] { return Decimal(); };
    /// `getpromo` over the promotions found: a promotion number, or blank.
    std::function<QString(const db::Rows& offered)> getpromo = [](const db::Rows&) { return QString(); };
    /// `gettare`: the tare of this weighing, 0 when closed without one.
    std::function<Decimal()> gettare = [] { return Decimal(); };
    /// `getitemg`: the add-on goods a quantity promotion offers, and how many the customer takes.
    std::function<void(AddOnOffer& offer)> getitemg = [](AddOnOffer&) {};
    /// The step form `prbom1` or `prbom1k` over the work rows of `stepChoice`, which it marks with `chomk` 1.
    std::function<void(const QString& form, db::Rows& steps, StepAnswer& answer)> prbom = [](const QString&, db::Rows&,
                                                                                             StepAnswer&) {};
};

struct SalesHost {
    explicit SalesHost(db::Database& database) : data(database) {}

    db::Database& data;
    bool psqlquery = false;
    bool pshowpic = false;
    bool pshowpri = false;
    bool pnoweight = false;
    int pdispport = 1;
    std::array<PickSlot, 10> gtemp; ///< slot n is gtemp[n - 1]
    SaleSlip sale;
    SalesBoxes boxes;
    SalesWindows windows;
    WeighingScale* zqmscomqty = nullptr;
    /// The most that all the tries of one weighing wait together, however many the settings ask for: the window
    /// does not paint while they run.
    int scaleWaitMs = 6000;
    PoleDisplay pole;
    std::optional<SecondScreen> second;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    /// The follow-up actions: Click of `shape9` (and `shape64` of the paired-promotion tile).
    std::function<void()> shape9 = [] {};
    std::function<void()> shape64 = [] {};
    std::function<void()> shape48 = [] {}; ///< marked goods
    /// The goods photo frame `gphoto`: with `nPshowipicx` 1 its `image3` shows the goods touched.
    std::optional<int> nPshowipicx;
    QString image3;
    /// The foreign currency's decimals of unit prices and amounts (cOpridec, cOamodec).
    int foreignPriceDecimals = 2;
    int foreignAmountDecimals = 2;
    /// The focus goes to `scmdbtn28` before a paired promotion is looked up.
    std::function<void()> focusScmdbtn28 = [] {};
    /// The line grid `xbrowse1` and the whole form set.
    std::function<void()> refreshGrid = [] {};
    std::function<void()> refresh = [] {};
};

} // namespace touch::tiles
